#pragma once
// Drawing on the scripted kit: the display lists of the window and the
// pictures are kept as on a real kit, and every call is recorded as one line:
//   units X0 Y0 X1 Y1 | select window | select picture H
//   colour N | move X Y | line X Y | point X Y | marker X Y K
//   charsize W H | justify J | text X Y TEXT | endpage
//   picture create W H = H | picture destroy H | picture put H
// Numbers are written in their shortest form (100, 100.5); the position of a
// text is the current point, truncated toward zero.
#include <string>

#include "kit/picture_drawing.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedDrawing : public PictureDrawing {
 public:
  explicit ScriptedDrawing(Record& record) : record_(record) {}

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

 private:
  Record& record_;
};

// The shortest text of a plot coordinate: "100", "100.5", "-3.25".
std::string plotNumber(double v);

}  // namespace kit
