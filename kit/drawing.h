#pragma once
// Drawing in plot units into the current target (the window or an off-screen
// picture), and the pictures themselves.
//
// The plot space is declared once with units(0, 0, 4000, 3100): it maps onto
// the whole target, y up, for the window and for pictures alike. A picture is
// a display list of these calls in plot units; putPicture copies it into the
// window, scaled to the window's client area.
#include <string>

namespace kit {

class Drawing {
 public:
  virtual ~Drawing() = default;

  virtual void units(double x0, double y0, double x1, double y1) = 0;

  // Target: the main window, or picture `handle`. Selecting picture 0 (none
  // made yet) draws into the window.
  virtual void selectWindow() = 0;
  virtual void selectPicture(int handle) = 0;

  // Kit colour number (0..255); the program maps its colour indices to these.
  virtual void colour(int kitColour) = 0;
  virtual void moveTo(double x, double y) = 0;
  virtual void lineTo(double x, double y) = 0;   // from the current point, which moves
  virtual void point(double x, double y) = 0;    // one pixel
  virtual void marker(double x, double y, int kind) = 0;  // sized from the character size

  // Character size factors: 1.0 is a cell of 60 x 100 plot units, so 0.5 is
  // the 30 x 50 text cell. Text has a monospaced advance of one cell width,
  // glyphs stay inside the cell, y is the baseline.
  virtual void charSize(double width, double height) = 0;
  virtual void charJustify(char justify) = 0;  // 'L', 'C' or 'R'
  // Transparent text at the current point (trailing blanks wipe nothing);
  // the current point advances past it.
  virtual void textOut(const std::string& text) = 0;

  // Clears the current target; while a hard copy records, also a page break.
  virtual void endPage() = 0;

  // Off-screen pictures of width x height pixels. Handles start at 1.
  virtual int createPicture(int width, int height) = 0;
  virtual void destroyPicture(int handle) = 0;
  // Copies picture `handle` into the window; handle 0 does nothing.
  virtual void putPicture(int handle) = 0;
};

}  // namespace kit
