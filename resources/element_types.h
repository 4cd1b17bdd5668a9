#pragma once
// The element types 1 to 16 as the screens show them: the label of the
// aperture rows and the count of parameters the maps read (the bend's drawn
// flag included). The element query fills in each type's name and, per
// parameter, its symbol, unit and meaning.
#include <array>
#include <string_view>

namespace zv {

struct ElementParameterText {
  std::string_view symbol;
  std::string_view unit;
  std::string_view meaning;
};

struct ElementTypeEntry {
  int code = 0;
  std::string_view label;  // 4 characters, as the trace labels its aperture rows
  int parameters = 0;      // A(1) .. A(parameters) are read
  std::string_view name;
  std::array<ElementParameterText, 5> parameter{};  // A(1) .. A(5)
};

inline constexpr int ELEMENT_TYPE_COUNT = 16;

// The entry of type `code`, or nullptr for 0 (the end of the line) and
// every code outside 1 to 16.
const ElementTypeEntry* ELEMENTTYPE(int code);

}  // namespace zv
