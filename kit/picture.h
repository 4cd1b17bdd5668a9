#pragma once
// A picture as a display list: the drawing calls made into it, in plot units,
// each carrying the state it was drawn with (colour, character size and
// justification), so that a list can be replayed on its own at any size.
#include <array>
#include <string>
#include <vector>

namespace kit {

struct PictureOp {
  enum class Kind { Line, Point, Marker, Text };
  Kind kind = Kind::Line;
  double x0 = 0, y0 = 0;  // line start; point, marker and text position
  double x1 = 0, y1 = 0;  // line end
  int colour = 0;         // kit colour number
  int markerKind = 0;
  double charWidth = 0.5, charHeight = 0.5;  // size factors: 1.0 is a 60 x 100 cell
  char justify = 'L';
  std::string text;
};

struct Picture {
  int width = 0, height = 0;  // pixel size it was made for
  std::vector<PictureOp> ops;
};

// The plot space as units(x0, y0, x1, y1) declares it.
struct PlotRect {
  double x0 = 0.0, y0 = 0.0, x1 = 4000.0, y1 = 3100.0;
};

// Width and height of one text cell in plot units for the size factors.
inline double cellWidth(double charWidth) { return 60.0 * charWidth; }
inline double cellHeight(double charHeight) { return 100.0 * charHeight; }

// Plot x of the first character of a text of n characters drawn at x.
double textStart(double x, int n, double charWidth, char justify);

// The two strokes of a marker's cross, half a text cell wide each way from
// its point, as plot files draw it.
struct Stroke {
  double x0, y0, x1, y1;
};
std::array<Stroke, 2> markerStrokes(const PictureOp& marker);

// A text of blanks only: it shows nothing (blanks are transparent).
bool blankText(const PictureOp& text);

}  // namespace kit
