/*
 * Builds the main window's menu bar as data. item and popup fill kit::MenuItem values, and
 * MENU_30001 lays out File, Hard Copy, Driver, Options, Commands and Help in bar order. The
 * Commands popup is filled from COMMAND_ITEMS in table order, so that table alone decides its ids
 * and texts.
 */
#include "resources/menu_30001.h"

#include "resources/command_items.h"
#include "resources/menu_ids.h"

namespace zv {

namespace {

kit::MenuItem item(int id, const char* text, bool checkable = false, bool checked = false) {
  kit::MenuItem m;
  m.id = id;
  m.text = text;
  m.checkable = checkable;
  m.checked = checked;
  return m;
}

// A popup is built through item, so it has an id and text but is neither checkable nor checked.
kit::MenuItem popup(int id, const char* text, std::vector<kit::MenuItem> items) {
  kit::MenuItem m = item(id, text);
  m.items = std::move(items);
  return m;
}

}  // namespace

kit::MenuBar MENU_30001() {
  std::vector<kit::MenuItem> commands;
  // Each table row becomes a plain, uncheckable item; the row's code is not stored in the menu.
  for (const CommandItem& c : COMMAND_ITEMS) commands.push_back(item(c.id, c.text));

  kit::MenuBar bar;
  bar.id = IDR_MENU1;
  // Driver items are IDBASE plus the driver number, so HP-GL is 42001. Stop starts checked and
  // Start does not, and of the Help pages only page 1 starts checked. Options is a bar item with
  // no popup.
  bar.popups = {
      popup(POPUP_FILE, "&File",
            {item(ID_OPEN, "&Open"), item(ID_SAVE, "&Save"), item(ID_EDIT, "&Edit"), item(ID_EXIT, "E&xit")}),
      popup(POPUP_HARDCOPY, "Hard &Copy", {item(ID_START, "Start", true), item(ID_STOP, "Stop", true, true)}),
      popup(POPUP_DRIVER, "&Driver",
            {item(IDBASE + 1, "&HP-GL", true), item(IDBASE + 2, "&PostScript", true), item(IDBASE + 3, "&SVG", true),
             item(IDBASE + 4, "HP PCL/&Epson/IBM", true), item(IDBASE + 6, "&BMP/PCX/PNG bit image", true),
             item(IDBASE + 8, "AutoCAD &DXF format", true), item(IDBASE + 9, "&CGM format", true),
             item(ID_PRINTMAN, "&Windows Print Manager", true), item(ID_WMF, "Windows &Metafile", true),
             item(IDBASE + 12, "HP-GL/&2", true)}),
      item(ID_OPTIONS, "&Options"),
      popup(POPUP_COMMANDS, "Co&mmands", std::move(commands)),
      popup(POPUP_HELP, "&Help",
            {item(ID_PAGE1, "Page &1 Namelist entries", true, true), item(40024, "Page &2 Commands, elements", true),
             item(40025, "Page &3 Element parameters", true), item(ID_PAGE4, "Page &4 Types of matching", true),
             item(ID_MINHELP, "MinHelp")}),
  };
  return bar;
}

}  // namespace zv
