#pragma once
// Dialog and field numbers of the dialog templates 101 to 116. Field numbers
// are per dialog: one number may name fields of several dialogs.

namespace zv {

enum DialogId : int {
  IDD_INPUTTEXT = 101,       // general text entry
  IDD_DIALOG02 = 102,        // text viewer: the sibling-units report and the help pages
  IDD_DIALOG03 = 103,        // emittance from three widths
  IDD_DIALOG04 = 105,        // element query
  IDD_DIALOG005 = 107,       // R-matrix screen
  IDD_DIALOG006 = 111,       // hold-store exchange
  IDD_ELEMENTNUMBERS = 116,  // how many elements, and where
};

// The column layouts of the grids.
enum GridLayoutId : int {
  IDD_GRID_LOCATIONS = 104,  // grid 1007 of 103
  IDD_GRID_QUERY = 106,      // grid 1005 of 105
  IDD_GRID_RRRI = 108,       // grid 1029 of 107
  IDD_GRID_RM = 109,         // grid 1028 of 107
  IDD_GRID_HRM = 110,        // grid 1017 of 107
  IDD_GRID_BEAMS = 112,      // grid 1005 of 111
  IDD_GRID_CENTROID = 113,   // grid 1007 of 111
  IDD_GRID_HOLD = 114,       // grid 1029 of 111
  IDD_GRID_EMITTANCES = 115, // grid 1017 of 111
};

enum FieldId : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDF_STRING1 = 1001,  // 101: the multi-line text
  IDF_STRING2 = 1002,  // 102: the viewer's text; 105: the label "type #"
  IDF_NEXTPAGE = 1003,
  IDF_LABEL1 = 1004,   // the prompt or instructions of 101, 103, 105, 107
  IDF_GRID1 = 1005,
  IDF_GRID2 = 1007,
  IDF_INTEGER1 = 1011,
  IDF_INTEGER2 = 1012,
  IDF_LABEL_ELEMENT = 1013,  // 105: "Element #"
  IDF_STRING5 = 1014,
  IDF_GRID5 = 1017,
  IDF_NEXT = 1018,
  IDRESET = 1019,
  IDTRAN1 = 1022,
  IDTRAN2 = 1025,
  IDTRAN3 = 1026,
  ID_OK = 1027,
  IDF_GRID4 = 1028,
  IDF_GRID3 = 1029,
  IDF_CANCEL = 1034,
  IDF_ITOH = 1035,
  IDF_FTOH = 1036,
  IDF_HTOI = 1037,
  IDF_OTOH = 1038,
  IDF_HTOF = 1039,
  IDF_CHECK1 = 1040,
  IDF_STRING11 = 1041,
  IDF_LASTPAGE = 1042,
  IDF_EMITLABEL = 1043,  // 103: "X , Y emittance (mm-mrad):"
  IDF_EMITTANCES = 1044, // 103: the two emittances
  IDF_ELEMENT1 = 1045,
  IDF_ELEMENT1LABEL = 1046,
  IDF_ELEMENT2LABEL = 1047,
  IDF_ELEMENT2 = 1048,
};

}  // namespace zv
