#pragma once
// The colour each kit colour number stands for, shared by the screen and by
// every plot file, so that a plot file shows the colours of the window.

namespace kit {

struct Rgb {
  int r = 0, g = 0, b = 0;  // 0..255 each
  bool operator==(const Rgb&) const = default;
};

// The colour of a kit colour number (0..255; others wrap).
Rgb colourRgb(int kitColour);

}  // namespace kit
