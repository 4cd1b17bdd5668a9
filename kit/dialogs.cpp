/*
 * Finds a template's control by id and makes a number cell's default text.
 */
#include "kit/dialogs.h"

#include <charconv>

namespace kit {

const Control* DialogTemplate::control(int controlId) const {
  for (const Control& c : controls)
    if (c.id == controlId) return &c;
  return nullptr;
}

std::string Dialogs::defaultCellText(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace kit
