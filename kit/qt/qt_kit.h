#pragma once
// The real kit on Qt 6 Widgets. One QtKit per run: it makes the QApplication
// when none exists yet, owns every group and hands them out as a kit::Kit.
// Under QT_QPA_PLATFORM=offscreen it runs without a display.
#include <QApplication>
#include <memory>
#include <string>

#include "kit/kit.h"
#include "kit/qt/picture_raster.h"
#include "kit/qt/qt_dialogs.h"
#include "kit/qt/qt_drawing.h"
#include "kit/qt/qt_event_queue.h"
#include "kit/qt/qt_file_dialogs.h"
#include "kit/qt/qt_hardcopy.h"
#include "kit/qt/qt_message_boxes.h"
#include "kit/qt/qt_os.h"
#include "kit/qt/qt_windows.h"

namespace kit {

class QtKit {
 public:
  // argc and argv must outlive the kit (Qt keeps them). With offscreen set,
  // Qt draws into memory only (on an 800 x 800 screen, or the screens of
  // QT_QPA_PLATFORM=offscreen:configfile=FILE.json); it must be asked before
  // the first QtKit.
  QtKit(int& argc, char** argv, bool offscreen = false);
  ~QtKit();
  QtKit(const QtKit&) = delete;
  QtKit& operator=(const QtKit&) = delete;

  Kit& kit() { return kit_; }

  // A kit that draws, shows its windows and records hard copy with Qt but
  // takes its events and its answers (message boxes, file dialogs, dialogs,
  // the hard-copy options dialog) from `scripted`: the script mode of the
  // real program. Groups `scripted` leaves null stay the Qt ones. From then
  // on this kit's hard-copy options dialog is answered by `scripted` too.
  Kit withScripted(const Kit& scripted);

  // Writes the main window's client area, as shown, to a PNG file; false
  // when there is no window or the file cannot be written.
  bool grabWindow(const std::string& pngFile);
  // Writes picture `handle` at a size in pixels to a PNG file; false when
  // there is no such picture or the file cannot be written.
  bool grabPicture(int handle, int width, int height, const std::string& pngFile);

  QtEventQueue& events() { return events_; }
  QtWindows& windows() { return windows_; }
  QtHardCopy& hardcopy() { return hardcopy_; }
  QtDrawing& drawing() { return drawing_; }
  QtDialogs& dialogs() { return dialogs_; }

 private:
  QWidget* mainWidget();

  std::unique_ptr<QApplication> app_;  // only when this kit made it
  PlotRect space_;
  QtEventQueue events_;
  QtWindows windows_{events_, space_};
  QtHardCopy hardcopy_{space_};
  QtDrawing drawing_{windows_, hardcopy_, space_};
  QtMessageBoxes boxes_{[this] { return mainWidget(); }};
  QtFileDialogs files_{[this] { return mainWidget(); }};
  QtDialogs dialogs_{events_, [this] { return mainWidget(); }};
  QtOperatingSystem os_;
  QtProcess process_{[this] { hardcopy_.stop(); }};
  Kit kit_;
};

}  // namespace kit
