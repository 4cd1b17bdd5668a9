#pragma once
// Drawing on Qt: the display lists of kit/picture_drawing, the main window
// repainted from the window's list whenever it changes (a put picture, or
// drawing with the window selected), and, while hard copy records, every
// drawing call handed to the plot file too, whatever the target.
#include <QImage>

#include "kit/picture_drawing.h"
#include "kit/qt/picture_raster.h"

namespace kit {

class QtHardCopy;
class QtWindows;

class QtDrawing : public Drawing {
 public:
  // `units` is the kit's plot space, which units() sets (the window maps the
  // pointer through it too).
  QtDrawing(QtWindows& windows, QtHardCopy& hardcopy, PlotRect& units);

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

  // Empties the window's list (the window's own clear).
  void clearWindow();
  const PictureDrawing& lists() const { return lists_; }
  // Picture `handle` rendered at a size; a null image when there is none.
  QImage pictureImage(int handle, const QSize& size) const;

 private:
  bool onWindow() const { return &lists_.target() == &lists_.windowPicture(); }
  // Drawing changed the window's list: show it.
  void windowChanged();
  // The hard-copy recorder, brought up to the current state when recording
  // has started since the last call; nullptr when not recording.
  Drawing* plotFile();

  QtWindows& windows_;
  QtHardCopy& hardcopy_;
  PlotRect& units_;
  PictureDrawing lists_;
  int target_ = 0;  // picture handle drawn into, 0 the window
  int colour_ = 0;
  double charW_ = 0.5, charH_ = 0.5;
  char justify_ = 'L';
  int primed_ = 0;  // the recording the recorder was brought up to date for
};

}  // namespace kit
