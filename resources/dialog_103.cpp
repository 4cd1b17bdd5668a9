// Dialog 103: the three places and half widths of the emittance command.
#include "resources/dialog_controls.h"
#include "resources/dialog_templates.h"

namespace zv {

using namespace dlg;

kit::DialogTemplate DIALOG_103() {
  return dialog(
      IDD_DIALOG03, "Emittance", 219, 186,
      {label(IDF_LABEL1, 7, 4, 205, 72, ""), grid(IDF_GRID2, 17, 80, 185, 44, GRID_LAYOUT(IDD_GRID_LOCATIONS), 3),
       label(IDF_EMITLABEL, 7, 136, 102, 8, "X , Y emittance (mm-mrad):"),
       textField(IDF_EMITTANCES, 110, 134, 102, 12, 30, kit::CS_READONLY),
       button(IDOK, 45, 162, 55, 14, "Calculate", kit::CS_DEFAULT), button(IDCANCEL, 119, 162, 55, 14, "Cancel")});
}

}  // namespace zv
