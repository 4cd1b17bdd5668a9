#include "kit/picture.h"

namespace kit {

double textStart(double x, int n, double charWidth, char justify) {
  const double len = n * cellWidth(charWidth);
  if (justify == 'C') return x - len / 2.0;
  if (justify == 'R') return x - len;
  return x;
}

}  // namespace kit
