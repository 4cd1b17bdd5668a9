#include "kit/picture_colours.h"

#include <array>
#include <cmath>

namespace kit {

namespace {

// The colour numbers the program uses, each its own clearly different colour
// on white (frame and texts black, x plane red, y plane blue ...); 0, the
// colour current before any is chosen, is the black foreground.
struct Entry {
  int number;
  Rgb rgb;
};
constexpr std::array<Entry, 18> PALETTE{{
    {0, {0, 0, 0}},         {254, {0, 0, 0}},     {223, {0, 0, 0}},     {159, {200, 0, 0}},
    {31, {0, 0, 210}},      {96, {0, 120, 0}},    {64, {0, 160, 60}},   {192, {190, 0, 190}},
    {239, {110, 110, 110}}, {128, {230, 120, 0}}, {129, {0, 140, 150}}, {191, {140, 80, 20}},
    {63, {100, 0, 160}},    {16, {130, 130, 0}},  {95, {0, 90, 140}},   {127, {170, 40, 90}},
    {100, {60, 60, 140}},   {255, {0, 0, 0}},
}};

// Hue in degrees, saturation and value 0..255, as colour pickers give them.
Rgb fromHsv(int hue, int saturation, int value) {
  const double s = saturation / 255.0, v = value / 255.0;
  const double h = hue / 60.0;
  const double c = v * s, x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0)), m = v - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  const auto byte = [m](double f) { return static_cast<int>(std::lround((f + m) * 255.0)); };
  return {byte(r), byte(g), byte(b)};
}

}  // namespace

Rgb colourRgb(int n) {
  for (const Entry& e : PALETTE)
    if (e.number == n) return e.rgb;
  // Numbers the program does not use: spread over the hues.
  const int k = ((n % 256) + 256) % 256;
  return fromHsv((k * 47) % 360, 200, 180);
}

}  // namespace kit
