#pragma once
// A menu bar as data, handed to the kit when the main window opens.
#include <string>
#include <vector>

namespace kit {

struct MenuItem {
  int id = 0;              // 0 for a separator
  std::string text;        // "&" marks the mnemonic; "\t" precedes a shortcut text
  bool checkable = false;
  bool checked = false;    // initial check mark of a checkable item
  std::vector<MenuItem> items;  // a popup when not empty
};

struct MenuBar {
  int id = 0;
  std::vector<MenuItem> popups;
};

}  // namespace kit
