/*
 * Holds the table of the sixteen element types and looks up an entry by its code.
 */
#include "resources/element_types.h"

namespace zv {

namespace {

// Entries are in code order, so entry i has code i + 1. Only the code, label and parameter count
// are given; the names are given as empty and the parameter texts are left at their defaults.
constexpr std::array<ElementTypeEntry, ELEMENT_TYPE_COUNT> TYPES{{
    {1, "Drft", 1, {}, {}},
    {2, "Lens", 2, {}, {}},
    {3, "Quad", 2, {}, {}},
    {4, "PMQ ", 4, {}, {}},
    {5, "Sol ", 4, {}, {}},
    {6, "Doub", 3, {}, {}},
    {7, "Trip", 5, {}, {}},
    {8, "Bend", 4, {}, {}},
    {9, "Edge", 5, {}, {}},
    {10, "Col ", 5, {}, {}},
    {11, "RFQ ", 5, {}, {}},
    {12, " dI ", 1, {}, {}},
    {13, "Brmp", 3, {}, {}},
    {14, "Wigg", 5, {}, {}},
    {15, "Rot ", 1, {}, {}},
    {16, "RFQ ", 5, {}, {}},
}};

}  // namespace

const ElementTypeEntry* ELEMENTTYPE(int code) {
  // Code 3 returns TYPES[2], the Quad entry. Codes 0, negatives and 17 up return nullptr.
  if (code < 1 || code > ELEMENT_TYPE_COUNT) return nullptr;
  return &TYPES[static_cast<std::size_t>(code - 1)];
}

}  // namespace zv
