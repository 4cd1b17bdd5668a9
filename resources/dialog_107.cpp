// Dialog 107: the R-matrix screen with the initial, current and held
// transfer matrices.
#include "resources/dialog_controls.h"
#include "resources/dialog_templates.h"

namespace zv {

using namespace dlg;

// All three matrix grids share one size, the x position 7, six numbered rows and a 14-unit heading
// column. The lambda fixes these, so each grid differs only in its id, its top edge and its column
// layout.
kit::DialogTemplate DIALOG_107() {
  // Sizes are in dialog units. A grid spans x 7 to 217, and the buttons and labels at x 224 sit
  // just right of it, so a larger GW needs those controls moved too.
  constexpr int GW = 210, GH = 73;  // a 6 x 6 matrix grid with its headings
  const auto matrix = [](int id, int y, int layout) {
    // Six rows headed "1" to "6" over the layout's six columns give a full 6 x 6 matrix.
    return grid(id, 7, y, GW, GH, GRID_LAYOUT(layout), 6, numbered(6), 14);
  };
  // Labels with id -1 are never addressed by the program. The hold-number spin keeps its value
  // between 15 and 40 and starts at 15, and the IBS check box starts unchecked.
  return dialog(
      IDD_DIALOG005, "View RM matrix and Intial RM matrix = IM", 399, 382,
      {label(-1, 7, 4, 385, 16,
             "INITIAL R-MATRIX: This matrix is normally the Idenity matrix. It can be loaded from the hold matrix "
             "or the directly from the R matix."),
       matrix(IDF_GRID3, 22, IDD_GRID_RRRI),
       button(IDRESET, 224, 30, 48, 14, "Reset"),
       label(-1, 276, 28, 116, 18, "This Resets the INITIAL R-MATRIX to a Idenity matrix."),
       button(IDTRAN1, 224, 62, 48, 14, "TRANSFER"),
       label(-1, 276, 60, 116, 18, "Transfer R-matrix to INITIAL R-MATRIX."),
       label(-1, 7, 102, 385, 8, "R MATRIX: This matrix is the current R matrix."),
       matrix(IDF_GRID4, 112, IDD_GRID_RM),
       button(IDTRAN2, 224, 120, 48, 14, "TRANSFER"),
       label(-1, 276, 118, 116, 18, "Transfer R-matrix to Hold matrix #"),
       button(IDTRAN3, 224, 152, 48, 14, "TRANSFER"),
       label(-1, 276, 150, 116, 18, "Transfer Hold matrix # to INITIAL R-MATRIX"),
       matrix(IDF_GRID5, 194, IDD_GRID_HRM),
       label(-1, 224, 194, 168, 26,
             "This matrix can store R matrixs for later use. It can be used to intialize the idenity matrix."),
       button(IDF_NEXT, 224, 224, 100, 14, "Current hold # (15-40)"),
       spin(IDF_INTEGER1, 330, 225, 40, 12, 15, 40, 15),
       textField(IDF_STRING11, 224, 246, 168, 12, 64),
       checkBox(IDF_CHECK1, 7, 284, 385, 10, "Check to set IBS to current #; unchecking sets IBS to ZERO.",
                false),
       label(IDF_LABEL1, 7, 300, 385, 34,
             "If IBS is set to the current #, the saved sigma matrix will be transfered to the initial sigma "
             "matrix when the hold R-matrix # is transfered to the INITIAL MATRIX. The initial sigma matrix will "
             "then be used for the starting beam. If IBS=0 BEAMI is used."),
       button(ID_OK, 172, 356, 55, 14, "OK", kit::CS_DEFAULT)});
}

}  // namespace zv
