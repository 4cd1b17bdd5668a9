/*
 * Sends each drawing call to the display lists and, while hard copy records, to the recorder, then
 * repaints the window when its list was drawn on. Colour, character size and justify are kept
 * here, beside the shared plot space, so a recorder that starts mid-drawing can first be brought
 * to the same state.
 */
#include "kit/qt/qt_drawing.h"

#include "kit/qt/qt_hardcopy.h"
#include "kit/qt/qt_windows.h"

namespace kit {

QtDrawing::QtDrawing(QtWindows& windows, QtHardCopy& hardcopy, PlotRect& units)
    : windows_(windows), hardcopy_(hardcopy), units_(units) {
  // The window renders its own list at whatever size it asks for, against the shared plot space,
  // and its clear empties that list.
  windows_.setPicture([this](const QSize& size) { return rasterPicture(lists_.windowPicture(), size, units_); },
                      [this] { clearWindow(); });
}

Drawing* QtDrawing::plotFile() {
  Drawing* r = hardcopy_.recorder();
  // Primes once per recording: a serial other than primed_ means a new recording, which first gets
  // the units, colour, character settings and pen position.
  if (r != nullptr && primed_ != hardcopy_.recordingSerial()) {
    primed_ = hardcopy_.recordingSerial();
    r->units(units_.x0, units_.y0, units_.x1, units_.y1);
    r->colour(colour_);
    r->charSize(charW_, charH_);
    r->charJustify(justify_);
    r->moveTo(lists_.currentX(), lists_.currentY());
  }
  return r;
}

void QtDrawing::windowChanged() {
  if (onWindow()) windows_.refreshPicture();
}

void QtDrawing::units(double x0, double y0, double x1, double y1) {
  units_ = {x0, y0, x1, y1};
  lists_.units(x0, y0, x1, y1);
  if (Drawing* f = plotFile()) f->units(x0, y0, x1, y1);
  windows_.refreshPicture();
}

void QtDrawing::selectWindow() {
  target_ = 0;
  lists_.selectWindow();
}

void QtDrawing::selectPicture(int handle) {
  lists_.selectPicture(handle);
  target_ = onWindow() ? 0 : handle;
}

void QtDrawing::colour(int kitColour) {
  colour_ = kitColour;
  lists_.colour(kitColour);
  if (Drawing* f = plotFile()) f->colour(kitColour);
}

void QtDrawing::moveTo(double x, double y) {
  lists_.moveTo(x, y);
  if (Drawing* f = plotFile()) f->moveTo(x, y);
}

void QtDrawing::lineTo(double x, double y) {
  // The recorder is fetched before the lists move the pen, so a new recording is primed with the
  // line's start, not its end.
  if (Drawing* f = plotFile()) f->lineTo(x, y);
  lists_.lineTo(x, y);
  windowChanged();
}

void QtDrawing::point(double x, double y) {
  if (Drawing* f = plotFile()) f->point(x, y);
  lists_.point(x, y);
  windowChanged();
}

void QtDrawing::marker(double x, double y, int kind) {
  if (Drawing* f = plotFile()) f->marker(x, y, kind);
  lists_.marker(x, y, kind);
  windowChanged();
}

void QtDrawing::charSize(double width, double height) {
  charW_ = width;
  charH_ = height;
  lists_.charSize(width, height);
  if (Drawing* f = plotFile()) f->charSize(width, height);
}

void QtDrawing::charJustify(char justify) {
  justify_ = justify;
  lists_.charJustify(justify);
  if (Drawing* f = plotFile()) f->charJustify(justify);
}

void QtDrawing::textOut(const std::string& text) {
  if (Drawing* f = plotFile()) f->textOut(text);
  lists_.textOut(text);
  windowChanged();
}

void QtDrawing::endPage() {
  if (plotFile() != nullptr) hardcopy_.endPage();
  lists_.endPage();
  windowChanged();
}

int QtDrawing::createPicture(int width, int height) { return lists_.createPicture(width, height); }

void QtDrawing::destroyPicture(int handle) {
  lists_.destroyPicture(handle);
  // Dropping the picture being drawn into makes the window the target, so clearWindow never
  // reselects a handle that is gone.
  if (target_ == handle) target_ = 0;
}

void QtDrawing::putPicture(int handle) {
  if (lists_.picture(handle) == nullptr) return;  // no picture yet: nothing to copy
  lists_.putPicture(handle);
  windows_.refreshPicture(true);
}

void QtDrawing::clearWindow() {
  // Clears the window's list whatever is targeted: it switches to the window, ends its page, then
  // returns to the picture being drawn into.
  const int back = target_;
  lists_.selectWindow();
  lists_.endPage();
  if (back != 0) lists_.selectPicture(back);
}

QImage QtDrawing::pictureImage(int handle, const QSize& size) const {
  const Picture* p = lists_.picture(handle);
  return p ? rasterPicture(*p, size, units_) : QImage();
}

}  // namespace kit
