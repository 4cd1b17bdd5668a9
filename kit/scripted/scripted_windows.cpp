#include "kit/scripted/scripted_windows.h"

namespace kit {

void ScriptedWindows::openMain(const WIN_STYLE& s, const MenuBar&) {
  main = {s.WIDTH, s.HEIGHT, s.X, s.Y};
  record_.add("window open x=" + std::to_string(s.X) + " y=" + std::to_string(s.Y) + " width=" +
              std::to_string(s.WIDTH) + " height=" + std::to_string(s.HEIGHT) + " title=" + s.TITLE);
}

void ScriptedWindows::menuEnable(int id, bool on) {
  record_.add("menu enable " + std::to_string(id) + (on ? " on" : " off"));
}

void ScriptedWindows::menuCheck(int id, bool on) {
  record_.add("menu check " + std::to_string(id) + (on ? " on" : " off"));
}

int ScriptedWindows::openEditor(int x, int y, int width, int height, const std::string& title,
                                const std::string& file) {
  record_.add("editor open x=" + std::to_string(x) + " y=" + std::to_string(y) + " width=" + std::to_string(width) +
              " height=" + std::to_string(height) + " title=" + title + " file=" + file);
  // Handles of child windows start above the main window's 0.
  return ++editors_;
}

}  // namespace kit
