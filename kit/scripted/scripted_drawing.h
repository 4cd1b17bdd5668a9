#pragma once
// Drawing on the scripted kit: every call is recorded as one line:
//   units X0 Y0 X1 Y1 | select window | select picture H
//   colour N | move X Y | line X Y | point X Y | marker X Y K
//   charsize W H | justify J | text X Y TEXT | endpage
//   picture create W H = H | picture destroy H | picture put H
// Numbers are written in their shortest form (100, 100.5); the position of a
// text is the current point, truncated toward zero.
//
// After it is recorded, a call goes on to the drawing's own display lists
// (the window's and one per picture, as on a real kit), or to `inner` when
// one is given (a scripted run of the program shown in a real window).
// With `textsOnly` only the text lines are recorded, so that a long run's
// record stays small.
#include <string>

#include "kit/picture_drawing.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedDrawing : public Drawing {
 public:
  explicit ScriptedDrawing(Record& record) : record_(record) {}

  Drawing* inner = nullptr;
  bool textsOnly = false;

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

  // The own display lists (empty while an inner drawing takes the calls).
  const PictureDrawing& lists() const { return lists_; }
  const Picture& windowPicture() const { return lists_.windowPicture(); }
  const Picture* picture(int handle) const { return lists_.picture(handle); }

 private:
  Drawing& out() { return inner != nullptr ? *inner : lists_; }
  void add(std::string line);
  Record& record_;
  PictureDrawing lists_;
  // The current point and the text state, for the positions of text lines.
  double x_ = 0, y_ = 0, charW_ = 0.5;
  char justify_ = 'L';
};

// The shortest text of a plot coordinate: "100", "100.5", "-3.25".
std::string plotNumber(double v);

}  // namespace kit
