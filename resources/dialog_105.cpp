// Dialog 105: the element query and mini help.
#include <climits>

#include "resources/dialog_controls.h"
#include "resources/dialog_templates.h"

namespace zv {

using namespace dlg;

// The element spin runs from 0 to INT_MAX and starts at 0. The type spin is held to 1 to 16, the
// codes ELEMENTTYPE accepts, and starts at 1.
kit::DialogTemplate DIALOG_105() {
  // The query grid gets five rows and no row headings, since grid's heading list defaults to
  // empty.
  return dialog(
      IDD_DIALOG04, "Query Command and Mini Help", 435, 192,
      {label(IDF_LABEL1, 7, 4, 421, 18, ""), label(IDF_LABEL_ELEMENT, 7, 28, 40, 8, "Element #"),
       spin(IDF_INTEGER1, 48, 26, 70, 12, 0, INT_MAX, 0), label(IDF_STRING2, 126, 28, 28, 8, "type #"),
       spin(IDF_INTEGER2, 156, 26, 36, 12, 1, 16, 1), textField(IDF_STRING5, 200, 26, 228, 12, 60, kit::CS_READONLY),
       grid(IDF_GRID1, 7, 46, 421, 63, GRID_LAYOUT(IDD_GRID_QUERY), 5),
       button(IDOK, 190, 170, 55, 14, "OK", kit::CS_DEFAULT)});
}

}  // namespace zv
