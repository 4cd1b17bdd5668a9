// The table of the dialog templates, built once.
#include "resources/dialog_templates.h"

#include <map>

namespace zv {

const kit::DialogTemplate& DIALOG_TEMPLATE(int id) {
  static const std::map<int, kit::DialogTemplate> dialogs{
      {IDD_INPUTTEXT, DIALOG_101()}, {IDD_DIALOG02, DIALOG_102()},  {IDD_DIALOG03, DIALOG_103()},
      {IDD_DIALOG04, DIALOG_105()},  {IDD_DIALOG005, DIALOG_107()}, {IDD_DIALOG006, DIALOG_111()},
      {IDD_ELEMENTNUMBERS, DIALOG_116()}};
  return dialogs.at(id);
}

}  // namespace zv
