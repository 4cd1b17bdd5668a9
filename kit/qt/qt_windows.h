#pragma once
// Windows on Qt: the screen, the main window and its menu, the editor
// windows. Geometry is the frame's position and the client size, which is
// what openMain takes, so mainGeometry round-trips through it.
#include <QImage>
#include <QSize>
#include <functional>
#include <map>
#include <memory>

#include "kit/qt/plot_space.h"
#include "kit/windows.h"

namespace kit {

class QtEventQueue;
class QtMainWindow;
class QtEditorWindow;

class QtWindows : public Windows {
 public:
  QtWindows(QtEventQueue& queue, const PlotRect& space);
  ~QtWindows() override;

  int screenWidth() override;
  int screenHeight() override;
  void openMain(const WIN_STYLE& style, const MenuBar& menu) override;
  void setTitle(const std::string& title) override;
  void clear() override;
  WindowGeometry mainGeometry() override;
  void menuEnable(int id, bool on) override;
  void menuCheck(int id, bool on) override;
  int openEditor(int x, int y, int width, int height, const std::string& title, const std::string& file) override;
  void closeEditor(int handle) override;
  WindowGeometry editorGeometry(int handle) override;
  bool editorLetsClose(int handle) override;
  void holdFile(const HeldFile& held) override { held_ = held; }

  // What the main window shows, rendered at its client size, and how the
  // window's own list is cleared (the drawing group owns both). The window
  // shows it from openMain on; refreshPicture repaints after a change, at
  // the next turn of the event loop or, with `now`, before it returns (a
  // picture copied in the middle of a long command shows at once).
  void setPicture(std::function<QImage(const QSize&)> source, std::function<void()> clearList);
  void refreshPicture(bool now = false);

  // nullptr until openMain.
  QtMainWindow* main() { return main_.get(); }
  QtEditorWindow* editor(int handle);

 private:
  QtEventQueue& queue_;
  const PlotRect& space_;
  std::function<QImage(const QSize&)> source_;
  std::function<void()> clearList_;
  std::unique_ptr<QtMainWindow> main_;
  std::map<int, std::unique_ptr<QtEditorWindow>> editors_;
  int nextEditor_ = 1;  // 0 is the main window
  HeldFile held_;       // what every editor's save refuses
};

}  // namespace kit
