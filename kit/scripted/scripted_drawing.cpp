#include "kit/scripted/scripted_drawing.h"

#include <charconv>
#include <cmath>

namespace kit {

std::string plotNumber(double v) {
  if (v == 0.0) return "0";  // also -0
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {
std::string xy(double x, double y) { return plotNumber(x) + " " + plotNumber(y); }
}  // namespace

void ScriptedDrawing::units(double x0, double y0, double x1, double y1) {
  record_.add("units " + xy(x0, y0) + " " + xy(x1, y1));
  PictureDrawing::units(x0, y0, x1, y1);
}

void ScriptedDrawing::selectWindow() {
  record_.add("select window");
  PictureDrawing::selectWindow();
}

void ScriptedDrawing::selectPicture(int handle) {
  record_.add("select picture " + std::to_string(handle));
  PictureDrawing::selectPicture(handle);
}

void ScriptedDrawing::colour(int kitColour) {
  record_.add("colour " + std::to_string(kitColour));
  PictureDrawing::colour(kitColour);
}

void ScriptedDrawing::moveTo(double x, double y) {
  record_.add("move " + xy(x, y));
  PictureDrawing::moveTo(x, y);
}

void ScriptedDrawing::lineTo(double x, double y) {
  record_.add("line " + xy(x, y));
  PictureDrawing::lineTo(x, y);
}

void ScriptedDrawing::point(double x, double y) {
  record_.add("point " + xy(x, y));
  PictureDrawing::point(x, y);
}

void ScriptedDrawing::marker(double x, double y, int kind) {
  record_.add("marker " + xy(x, y) + " " + std::to_string(kind));
  PictureDrawing::marker(x, y, kind);
}

void ScriptedDrawing::charSize(double width, double height) {
  record_.add("charsize " + xy(width, height));
  PictureDrawing::charSize(width, height);
}

void ScriptedDrawing::charJustify(char justify) {
  record_.add(std::string("justify ") + justify);
  PictureDrawing::charJustify(justify);
}

void ScriptedDrawing::textOut(const std::string& text) {
  // Integer positions, as the text lines of scripted runs have always read.
  record_.add("text " + plotNumber(std::trunc(currentX())) + " " + plotNumber(std::trunc(currentY())) + " " + text);
  PictureDrawing::textOut(text);
}

void ScriptedDrawing::endPage() {
  record_.add("endpage");
  PictureDrawing::endPage();
}

int ScriptedDrawing::createPicture(int width, int height) {
  const int h = PictureDrawing::createPicture(width, height);
  record_.add("picture create " + std::to_string(width) + " " + std::to_string(height) + " = " + std::to_string(h));
  return h;
}

void ScriptedDrawing::destroyPicture(int handle) {
  record_.add("picture destroy " + std::to_string(handle));
  PictureDrawing::destroyPicture(handle);
}

void ScriptedDrawing::putPicture(int handle) {
  record_.add("picture put " + std::to_string(handle));
  PictureDrawing::putPicture(handle);
}

}  // namespace kit
