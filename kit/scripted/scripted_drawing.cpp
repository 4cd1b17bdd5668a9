/*
 * Records each drawing call as one text line and then hands the call to out(), which is `inner`
 * when set and the drawing's own display lists otherwise. add() drops every line while textsOnly
 * is set, but textOut writes to the record directly, so text lines are kept either way. moveTo,
 * lineTo, charSize and charJustify keep the current point and text state that textOut needs to
 * write a text's position and move past it. createPicture records after the call, so the handle
 * out() gives can appear in the line.
 */
#include "kit/scripted/scripted_drawing.h"

#include <charconv>
#include <cmath>

namespace kit {

std::string plotNumber(double v) {
  // Comparing equal to 0.0 is also true for -0.0, so both print "0" and never "-0".
  if (v == 0.0) return "0";  // also -0
  char buf[32];
  // With no format given, to_chars writes the shortest text that reads back as the same double:
  // 100.0 gives "100" and 100.5 gives "100.5".
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {
std::string xy(double x, double y) { return plotNumber(x) + " " + plotNumber(y); }
}  // namespace

void ScriptedDrawing::add(std::string line) {
  // Only lines that go through add() are filtered here; textOut bypasses this so texts are still
  // recorded when textsOnly is set.
  if (!textsOnly) record_.add(std::move(line));
}

void ScriptedDrawing::units(double x0, double y0, double x1, double y1) {
  add("units " + xy(x0, y0) + " " + xy(x1, y1));
  out().units(x0, y0, x1, y1);
}

void ScriptedDrawing::selectWindow() {
  add("select window");
  out().selectWindow();
}

void ScriptedDrawing::selectPicture(int handle) {
  add("select picture " + std::to_string(handle));
  out().selectPicture(handle);
}

void ScriptedDrawing::colour(int kitColour) {
  add("colour " + std::to_string(kitColour));
  out().colour(kitColour);
}

void ScriptedDrawing::moveTo(double x, double y) {
  add("move " + xy(x, y));
  x_ = x;
  y_ = y;
  out().moveTo(x, y);
}

void ScriptedDrawing::lineTo(double x, double y) {
  add("line " + xy(x, y));
  x_ = x;
  y_ = y;
  out().lineTo(x, y);
}

// A point or a marker leaves x_ and y_ where they are, so a later text is still placed from the
// last move or line.
void ScriptedDrawing::point(double x, double y) {
  add("point " + xy(x, y));
  out().point(x, y);
}

void ScriptedDrawing::marker(double x, double y, int kind) {
  add("marker " + xy(x, y) + " " + std::to_string(kind));
  out().marker(x, y, kind);
}

void ScriptedDrawing::charSize(double width, double height) {
  add("charsize " + xy(width, height));
  charW_ = width;
  out().charSize(width, height);
}

void ScriptedDrawing::charJustify(char justify) {
  add(std::string("justify ") + justify);
  justify_ = justify;
  out().charJustify(justify);
}

void ScriptedDrawing::textOut(const std::string& text) {
  // Integer positions, as the text lines of scripted runs have always read.
  record_.add("text " + plotNumber(std::trunc(x_)) + " " + plotNumber(std::trunc(y_)) + " " + text);
  const int n = static_cast<int>(text.size());
  // x_ becomes textStart's value for these n characters plus n cell widths, and y_ stays the same,
  // so a second textOut with no move in between is placed after the first.
  x_ = textStart(x_, n, charW_, justify_) + n * cellWidth(charW_);
  out().textOut(text);
}

void ScriptedDrawing::endPage() {
  add("endpage");
  out().endPage();
}

int ScriptedDrawing::createPicture(int width, int height) {
  // The handle is taken from out() before recording, so the line can end with "= H".
  const int h = out().createPicture(width, height);
  add("picture create " + std::to_string(width) + " " + std::to_string(height) + " = " + std::to_string(h));
  return h;
}

void ScriptedDrawing::destroyPicture(int handle) {
  add("picture destroy " + std::to_string(handle));
  out().destroyPicture(handle);
}

void ScriptedDrawing::putPicture(int handle) {
  add("picture put " + std::to_string(handle));
  out().putPicture(handle);
}

}  // namespace kit
