/*
 * Looks up a menu item's command code in COMMAND_ITEMS; an unknown id gives 0.
 */
#include "resources/command_items.h"

#include <algorithm>

namespace zv {

int commandCodeForItem(int id) {
  const auto it = std::find_if(COMMAND_ITEMS.begin(), COMMAND_ITEMS.end(), [id](const CommandItem& c) { return c.id == id; });
  return it == COMMAND_ITEMS.end() ? 0 : static_cast<unsigned char>(it->code);
}

}  // namespace zv
