#pragma once
// Item and popup numbers of the main window's menu 30001.

namespace zv {

enum MenuId : int {
  IDR_MENU1 = 30001,
  // Popups (greying one greys all its items).
  POPUP_FILE = 40001,
  POPUP_HARDCOPY = 40004,
  POPUP_DRIVER = 40006,
  POPUP_COMMANDS = 40009,
  POPUP_HELP = 40007,
  // File.
  ID_OPEN = 40003,
  ID_SAVE = 40022,
  ID_EDIT = 40005,
  ID_EXIT = 40002,
  // Hard copy.
  ID_START = 40020,
  ID_STOP = 40021,
  // Drivers: item 42000 + driver number.
  IDBASE = 42000,
  ID_PRINTMAN = 42010,
  ID_WMF = 42011,
  // Units items would be 41000 + units code; the menu has none.
  IUBASE = 41000,
  // The bar item Options.
  ID_OPTIONS = 40008,
  // Help.
  ID_PAGE1 = 40023,
  ID_PAGE4 = 40026,
  ID_MINHELP = 40012,
};

}  // namespace zv
