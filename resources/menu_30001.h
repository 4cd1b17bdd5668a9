#pragma once
// Menu 30001, the main window's menu bar, as data.
#include "kit/menu.h"

namespace zv {

kit::MenuBar MENU_30001();

}  // namespace zv
