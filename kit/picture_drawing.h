#pragma once
// Drawing into display lists, with no display: the window's own list and one
// list per off-screen picture. Kits build on it: the scripted kit adds a
// record of every call, the Qt kit repaints the window from windowPicture().
#include <cstddef>
#include <map>

#include "kit/drawing.h"
#include "kit/picture.h"

namespace kit {

class PictureDrawing : public Drawing {
 public:
  void units(double x0, double y0, double x1, double y1) override;
  void selectWindow() override;
  void selectPicture(int handle) override;
  void colour(int kitColour) override;
  void moveTo(double x, double y) override;
  void lineTo(double x, double y) override;
  void point(double x, double y) override;
  void marker(double x, double y, int kind) override;
  void charSize(double width, double height) override;
  void charJustify(char justify) override;
  void textOut(const std::string& text) override;
  void endPage() override;
  int createPicture(int width, int height) override;
  void destroyPicture(int handle) override;
  void putPicture(int handle) override;

  // The window's list (what the window shows) and picture `handle`'s list
  // (nullptr when there is no such picture).
  const Picture& windowPicture() const { return window_; }
  const Picture* picture(int handle) const;
  // The target drawing goes to now.
  const Picture& target() const { return *target_; }
  // The current point.
  double currentX() const { return x_; }
  double currentY() const { return y_; }
  // Plot-space rectangle declared by units().
  double unitX0() const { return ux0_; }
  double unitY0() const { return uy0_; }
  double unitX1() const { return ux1_; }
  double unitY1() const { return uy1_; }

 private:
  PictureOp op(PictureOp::Kind kind, double x, double y) const;
  Picture window_;
  // The picture the window's list was last copied from and how many of its
  // operations it took, so that copying the same picture again appends what
  // was drawn since instead of copying the whole list (a trace copies its
  // picture every hundred elements). Cleared by anything that could make the
  // window's list differ from that picture's start: endPage, destroying it.
  struct WindowCopy {
    int handle = 0;
    std::size_t ops = 0;
  };
  WindowCopy copied_;
  std::map<int, Picture> pictures_;
  Picture* target_ = &window_;
  int nextHandle_ = 1;
  double ux0_ = 0, uy0_ = 0, ux1_ = 4000, uy1_ = 3100;
  double x_ = 0, y_ = 0;
  int colour_ = 0;  // the kit's first colour, its foreground
  double charW_ = 0.5, charH_ = 0.5;
  char justify_ = 'L';
};

}  // namespace kit
