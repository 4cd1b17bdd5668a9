#pragma once
// Numbers as plot files write them: a decimal point whatever the locale, no
// exponent, trailing zeros dropped ("12.5", "100", "-0.25").
#include <string>

namespace kit {

// At most `decimals` places; a value that is not a number is written as 0.
std::string decimalText(double v, int decimals);

}  // namespace kit
