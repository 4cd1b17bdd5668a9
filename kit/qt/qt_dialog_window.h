#pragma once
// One dialog on Qt, built from its template: a top-level window of fixed
// size whose controls stand where the template puts them, in dialog units
// of the template's font, the whole scaled down (font too) when it would
// not fit on the screen. It turns what the user does into queued events
// (see kit/dialogs.h) and never closes or hides itself.
#include <QWidget>
#include <map>
#include <utility>
#include <vector>

#include "kit/dialogs.h"

namespace kit {

class QtEventQueue;
class QtGrid;

class QtDialogWindow : public QWidget {
 public:
  // Room for a window frame and its title bar around the client area, kept
  // free until the window system tells the frame's size.
  static constexpr int FRAME_WIDTH = 16, FRAME_HEIGHT = 40;

  // `screen` is the area the dialog must fit in (pixels).
  QtDialogWindow(QtEventQueue& queue, const DialogTemplate& t, const QRect& screen);

  int id() const { return t_.id; }
  const DialogTemplate& dialogTemplate() const { return t_; }
  // The widget and template control of a field, or nullptr.
  QWidget* field(int id) const;
  const Control* control(int id) const { return t_.control(id); }
  QtGrid* grid(int id) const;
  // The factor the dialog was scaled by to fit the screen (1 when it fits).
  double scale() const { return scale_; }

  // Shows it raised and active with its top-left corner at (x, y), or
  // centred on `over` (the screen when null) for -1, -1, kept within
  // `screen`.
  void showAt(int x, int y, const QWidget* over, const QRect& screen);
  // The template's width, or the width at which the multi-line text `id`
  // shows lines of `columns` characters, within `screen` (see
  // Dialogs::fitColumns).
  void fitColumns(int id, int columns, const QRect& screen);
  // Commits what an open cell editor holds.
  void commitEditors();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build(const QRect& screen);
  void watch(QWidget* w);
  // The window frame around the dialog: as the window system tells it once
  // shown, else the room kept for it.
  QSize frameExtent() const;
  // The top-left corner nearest to `at` at which the dialog lies within `screen`.
  QPoint onScreen(QPoint at, const QRect& screen) const;
  // The width fitColumns asked for, within `screen`.
  void applyColumns(const QRect& screen);
  // The key's meaning in the dialog; true when it was taken.
  bool key(QObject* target, int key);
  void pushButton(int id);
  void fieldChanged(int field, int row, int column);

  QtEventQueue& queue_;
  DialogTemplate t_;
  double scale_ = 1.0;
  QSize built_;                                  // the size the template gives
  int columnsField_ = 0, columns_ = 0;            // what fitColumns asked for last
  std::vector<std::pair<QWidget*, QRect>> placed_;  // each control where the template puts it
  std::map<int, QWidget*> fields_;
  std::map<int, QtGrid*> grids_;
  int defaultButton_ = 0;
};

}  // namespace kit
