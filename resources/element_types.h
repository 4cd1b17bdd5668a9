#pragma once
// The element types 1 to 16 as the screens show them: the label of the
// aperture rows, the count of parameters the maps read (the bend's drawn
// flag included), the name the element query shows, the name the help pages
// list, and per parameter its symbol, unit and meaning. The texts say what
// the element maps do with each parameter; a parameter beyond the count is
// stored and saved but read by no map, and has no text.
#include <array>
#include <string_view>

namespace zv {

struct ElementParameterText {
  std::string_view symbol;
  std::string_view unit;     // "[mm]" and so on; blank for a number without a unit
  std::string_view meaning;  // one line
};

struct ElementTypeEntry {
  int code = 0;
  std::string_view label;  // 4 characters, as the trace labels its aperture rows
  int parameters = 0;      // A(1) .. A(parameters) are read
  std::string_view name;      // the element query's name, "DRFT - Drift"
  std::string_view helpName;  // the help pages' name, "DRIFT"
  std::array<ElementParameterText, 5> parameter{};  // A(1) .. A(5)
};

inline constexpr int ELEMENT_TYPE_COUNT = 16;

// The entry of type `code`, or nullptr for 0 (the end of the line) and
// every code outside 1 to 16.
const ElementTypeEntry* ELEMENTTYPE(int code);

// The cell codes of an RFQ cell's A(5) (type 11), one line each.
struct RfqCellCode {
  std::string_view code;
  std::string_view meaning;
};
inline constexpr std::array<RfqCellCode, 8> RFQ_CELL_CODES{{
    {"0", "standard cell without acceleration"},
    {"1", "standard cell with acceleration"},
    {"2", "exit fringe field without acceleration"},
    {"3", "exit fringe field with acceleration"},
    {"-2", "entry fringe field without acceleration"},
    {"-3", "entry fringe field with acceleration"},
    {"4", "final cell, ending with quadrupole symmetry"},
    {"-4", "entry cell, beginning with quadrupole symmetry"},
}};

}  // namespace zv
