// Dialog 111: the exchange of the beams with the 14 beam slots of the hold
// store.
#include "resources/dialog_controls.h"
#include "resources/dialog_templates.h"

namespace zv {

using namespace dlg;

// The hold grid has fourteen rows, the same count as the spin's range of 1 to 14.
kit::DialogTemplate DIALOG_111() {
  // The row headings name the arrays each row shows: three beams, one centroid row and two
  // emittance rows, while the hold rows are numbered. Each grid has its own heading width (50, 30
  // and 40 units). The five transfer buttons are stacked 16 units apart, starting at y 114.
  return dialog(
      IDD_DIALOG006, "exchange I O F with one of 14 hold arrays", 467, 249,
      {label(-1, 7, 2, 260, 8, "Ellipse Parameters."),
       grid(IDF_GRID1, 7, 10, 270, 43, GRID_LAYOUT(IDD_GRID_BEAMS), 3, {"BEAMI", "BEAMF", "BEAMO"}, 50),
       label(-1, 7, 55, 260, 8, "Beam Centroid Offsets (mm,mrad)."),
       grid(IDF_GRID2, 7, 63, 270, 23, GRID_LAYOUT(IDD_GRID_CENTROID), 1, {"BEAMCI"}, 50),
       label(-1, 7, 88, 260, 8, "HOLD ellipse parameters."),
       grid(IDF_GRID3, 7, 96, 343, 150, GRID_LAYOUT(IDD_GRID_HOLD), 14, numbered(14), 30),
       label(-1, 284, 2, 176, 8, "Initial emittances in proper phase spaces."),
       grid(IDF_GRID5, 284, 10, 176, 33, GRID_LAYOUT(IDD_GRID_EMITTANCES), 2, {"EMITI", "EMITO"}, 40),
       label(-1, 284, 46, 176, 48,
             "To transfer to or from the \"hold\" arrays, first set the hold # to the appropriate number. Then "
             "edit the coment field. You may also edit any entry in the \"hold\" arrays. In addition, the SIG, "
             "XI, EMITI, and WI arrays are saved or restored as appropriate."),
       label(-1, 356, 98, 30, 8, "HOLD #"), spin(IDF_INTEGER1, 388, 96, 40, 12, 1, 14, 1),
       button(IDF_ITOH, 356, 114, 104, 14, "TRANSFER BEAMI to HOLD #"),
       button(IDF_HTOI, 356, 130, 104, 14, "TRANSFER HOLD # to BEAMI"),
       button(IDF_OTOH, 356, 146, 104, 14, "TRANSFER BEAM0 to HOLD #"),
       button(IDF_FTOH, 356, 162, 104, 14, "TRANSFER BEAMF to HOLD #"),
       button(IDF_HTOF, 356, 178, 104, 14, "TRANSFER HOLD # to BEAMF"),
       button(IDOK, 356, 212, 50, 14, "OK", kit::CS_DEFAULT), button(IDF_CANCEL, 410, 212, 50, 14, "CANCEL")});
}

}  // namespace zv
