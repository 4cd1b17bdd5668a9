#include "kit/picture_drawing.h"

namespace kit {

void PictureDrawing::units(double x0, double y0, double x1, double y1) {
  ux0_ = x0;
  uy0_ = y0;
  ux1_ = x1;
  uy1_ = y1;
}

void PictureDrawing::selectWindow() { target_ = &window_; }

void PictureDrawing::selectPicture(int handle) {
  // Picture 0, or one that does not exist: drawing goes to the window.
  auto it = pictures_.find(handle);
  target_ = it == pictures_.end() ? &window_ : &it->second;
}

void PictureDrawing::colour(int kitColour) { colour_ = kitColour; }

void PictureDrawing::moveTo(double x, double y) {
  x_ = x;
  y_ = y;
}

// An operation at (x, y) with the state it is drawn with.
PictureOp PictureDrawing::op(PictureOp::Kind kind, double x, double y) const {
  PictureOp o;
  o.kind = kind;
  o.x0 = x;
  o.y0 = y;
  o.colour = colour_;
  o.charWidth = charW_;
  o.charHeight = charH_;
  o.justify = justify_;
  return o;
}

void PictureDrawing::lineTo(double x, double y) {
  PictureOp o = op(PictureOp::Kind::Line, x_, y_);
  o.x1 = x;
  o.y1 = y;
  target_->ops.push_back(std::move(o));
  x_ = x;
  y_ = y;
}

void PictureDrawing::point(double x, double y) { target_->ops.push_back(op(PictureOp::Kind::Point, x, y)); }

void PictureDrawing::marker(double x, double y, int kind) {
  PictureOp o = op(PictureOp::Kind::Marker, x, y);
  o.markerKind = kind;
  target_->ops.push_back(std::move(o));
}

void PictureDrawing::charSize(double width, double height) {
  charW_ = width;
  charH_ = height;
}

void PictureDrawing::charJustify(char justify) { justify_ = justify; }

void PictureDrawing::textOut(const std::string& text) {
  PictureOp o = op(PictureOp::Kind::Text, x_, y_);
  o.text = text;
  target_->ops.push_back(std::move(o));
  const int n = static_cast<int>(text.size());
  x_ = textStart(x_, n, charW_, justify_) + n * cellWidth(charW_);
}

void PictureDrawing::endPage() {
  target_->ops.clear();
  copied_ = {};
}

int PictureDrawing::createPicture(int width, int height) {
  const int h = nextHandle_++;
  Picture& p = pictures_[h];
  p.width = width;
  p.height = height;
  return h;
}

void PictureDrawing::destroyPicture(int handle) {
  auto it = pictures_.find(handle);
  if (it == pictures_.end()) return;
  if (target_ == &it->second) target_ = &window_;
  if (copied_.handle == handle) copied_ = {};
  pictures_.erase(it);
}

void PictureDrawing::putPicture(int handle) {
  auto it = pictures_.find(handle);
  if (it == pictures_.end()) return;  // no picture yet: nothing to copy
  const std::vector<PictureOp>& from = it->second.ops;
  // Drawing only appends to a list, so the window still holds the start of
  // this picture when nothing has been drawn into it since: keep that start
  // and copy the rest.
  const bool same = copied_.handle == handle && window_.ops.size() == copied_.ops && copied_.ops <= from.size();
  const std::size_t keep = same ? copied_.ops : 0;
  window_.ops.resize(keep);
  window_.ops.insert(window_.ops.end(), from.begin() + static_cast<std::ptrdiff_t>(keep), from.end());
  copied_ = {handle, from.size()};
}

const Picture* PictureDrawing::picture(int handle) const {
  auto it = pictures_.find(handle);
  return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace kit
