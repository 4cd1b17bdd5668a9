#pragma once
// The number rules of the line tokeniser: which words are integers, which are
// reals, and their values.
#include <string_view>

namespace zv {

struct NumberWord {
  char type = ' ';     // 'I' integer, 'R' real, ' ' not a number
  int numb = 0;        // integer value (a real truncated toward zero, 0 beyond the int32 range)
  double anumb = 0.0;  // real value
};

// Classifies one word. Letters are compared without case; "D" is an exponent
// letter like "E". A word that passes the rules but gives no finite double
// (no digit before its exponent, or too large) is not a number.
NumberWord classifyNumber(std::string_view word);

}  // namespace zv
