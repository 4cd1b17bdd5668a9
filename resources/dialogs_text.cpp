// The text dialogs: 101 the general text entry, 102 the text viewer, 116 the
// two element numbers.
#include "resources/dialog_controls.h"
#include "resources/dialog_templates.h"

namespace zv {

using namespace dlg;

// The entry takes up to 64000 characters and scrolls vertically. Its text starts empty here, so
// callers fill or clear it before showing the dialog.
kit::DialogTemplate DIALOG_101() {
  return dialog(IDD_INPUTTEXT, "InputText", 321, 110,
                {label(IDF_LABEL1, 14, 4, 290, 8, "Enter new values for input parameters. When done, Press OK."),
                 multiLine(IDF_STRING1, 12, 16, 296, 56, 64000, kit::CS_VSCROLL),
                 button(IDOK, 109, 84, 40, 14, "OK", kit::CS_DEFAULT), button(IDCANCEL, 169, 84, 40, 14, "Cancel")});
}

kit::DialogTemplate DIALOG_102() {
  // The viewer's text is read-only and monospaced, scrolls both ways and holds up to 70000
  // characters.
  kit::Control text = multiLine(IDF_STRING2, 3, 8, 335, 324, 70000,
                                kit::CS_READONLY | kit::CS_VSCROLL | kit::CS_HSCROLL | kit::CS_MONOSPACE);
  // tabStop is set after construction because multiLine takes no argument for it.
  text.tabStop = 8;
  return dialog(
      IDD_DIALOG02, "Help screen", 341, 365,
      {text, button(IDF_LASTPAGE, 110, 345, 50, 14, "Previous Page"),
       button(IDF_NEXTPAGE, 180, 345, 50, 14, "Next Page"), button(IDOK, 276, 345, 40, 14, "Close", kit::CS_DEFAULT)});
}

kit::DialogTemplate DIALOG_116() {
  // The element labels are right-aligned and end at x 110, just before the integer fields at x
  // 113.
  return dialog(
      IDD_ELEMENTNUMBERS, "Elements", 142, 86,
      {label(IDF_ELEMENT1LABEL, 2, 14, 108, 8, "Element 1", kit::CS_RIGHT), integerField(IDF_ELEMENT1, 113, 12, 26, 12),
       label(IDF_ELEMENT2LABEL, 2, 34, 108, 8, "Element 2", kit::CS_RIGHT), integerField(IDF_ELEMENT2, 113, 32, 26, 12),
       button(IDOK, 22, 62, 44, 14, "OK", kit::CS_DEFAULT), button(IDCANCEL, 76, 62, 44, 14, "Cancel")});
}

}  // namespace zv
