#pragma once
// The main window with its menu, the screen, and the text-editor child window.
#include <string>

#include "kit/files/held_file.h"
#include "kit/menu.h"

namespace kit {

// Main-window style flags.
enum WindowFlags : int { WF_SYSMENU = 1, WF_MINIMISE = 2, WF_MAXIMISE = 4, WF_STATUSBAR = 32 };

struct WIN_STYLE {
  int FLAGS = 0;
  int X = -1, Y = -1;           // -1, -1: the kit places the window
  int WIDTH = 0, HEIGHT = 0;    // 0, 0: the kit sizes it
  int MENUID = 0;
  std::string TITLE;
};

struct WindowGeometry {
  int width = 0, height = 0, x = 0, y = 0;  // in the units openMain takes
};

class Windows {
 public:
  virtual ~Windows() = default;
  virtual int screenWidth() = 0;   // pixels
  virtual int screenHeight() = 0;
  virtual void openMain(const WIN_STYLE& style, const MenuBar& menu) = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void clear() = 0;
  virtual WindowGeometry mainGeometry() = 0;

  // Menu items: enable or grey (a popup's id greys the whole popup), check
  // or uncheck. An unknown id does nothing.
  virtual void menuEnable(int id, bool on) = 0;
  virtual void menuCheck(int id, bool on) = 0;

  // The text editor: a child window with its own save. Closing it does not
  // destroy it but queues a close request carrying its handle. x, y, width
  // or height of -1 (or 0 for the size) ask for a default. Returns the handle.
  virtual int openEditor(int x, int y, int width, int height, const std::string& title,
                         const std::string& file) = 0;
  virtual void closeEditor(int handle) = 0;
  virtual WindowGeometry editorGeometry(int handle) = 0;
  // Before the program ends with editor `handle` open: when it holds
  // unsaved changes, asks as its own close does, to save them (a save that
  // fails is shown and counts as Cancel), discard them, or cancel. False
  // when the end is cancelled; true otherwise, and at once when nothing is
  // unsaved or there is no such editor (as for a kit whose editor keeps no
  // text).
  virtual bool editorLetsClose(int /*handle*/) { return true; }
  // The file the program holds open now (none: its file does not exist): the editor's
  // save refuses it, by any name or link, with its words.
  virtual void holdFile(const HeldFile& /*held*/) {}
};

}  // namespace kit
