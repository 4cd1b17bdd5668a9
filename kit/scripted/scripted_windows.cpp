#include "kit/scripted/scripted_windows.h"

namespace kit {

void ScriptedWindows::openMain(const WIN_STYLE& s, const MenuBar& menu) {
  record_.add("screen " + std::to_string(screenWidth()) + " " + std::to_string(screenHeight()));
  record_.add("window open x=" + std::to_string(s.X) + " y=" + std::to_string(s.Y) + " width=" +
              std::to_string(s.WIDTH) + " height=" + std::to_string(s.HEIGHT) + " title=" + s.TITLE);
  main = {s.WIDTH, s.HEIGHT, s.X, s.Y};
  if (inner != nullptr) inner->openMain(s, menu);
}

void ScriptedWindows::setTitle(const std::string& title) {
  record_.add("window title " + title);
  if (inner != nullptr) inner->setTitle(title);
}

void ScriptedWindows::clear() {
  record_.add("window clear");
  if (inner != nullptr) inner->clear();
}

void ScriptedWindows::menuEnable(int id, bool on) {
  record_.add("menu enable " + std::to_string(id) + (on ? " on" : " off"));
  if (inner != nullptr) inner->menuEnable(id, on);
}

void ScriptedWindows::menuCheck(int id, bool on) {
  record_.add("menu check " + std::to_string(id) + (on ? " on" : " off"));
  if (inner != nullptr) inner->menuCheck(id, on);
}

int ScriptedWindows::openEditor(int x, int y, int width, int height, const std::string& title,
                                const std::string& file) {
  record_.add("editor open x=" + std::to_string(x) + " y=" + std::to_string(y) + " width=" + std::to_string(width) +
              " height=" + std::to_string(height) + " title=" + title + " file=" + file);
  // Handles of child windows start above the main window's 0.
  lastEditor = inner != nullptr ? inner->openEditor(x, y, width, height, title, file) : lastEditor + 1;
  return lastEditor;
}

void ScriptedWindows::closeEditor(int handle) {
  record_.add("editor close " + std::to_string(handle));
  if (inner != nullptr) inner->closeEditor(handle);
}

}  // namespace kit
