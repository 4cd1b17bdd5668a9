#pragma once
// A main window of a fixed size and nothing else, for drawing without a
// display: ERACE takes the picture's size from mainGeometry().
#include <string>

#include "kit/windows.h"

namespace zv::test {

class SizedWindows : public kit::Windows {
 public:
  SizedWindows() = default;
  SizedWindows(int w, int h, int screenW, int screenH) : width(w), height(h), screenW_(screenW), screenH_(screenH) {}
  int width = 800, height = 620;
  int screenWidth() override { return screenW_; }
  int screenHeight() override { return screenH_; }
  void openMain(const kit::WIN_STYLE&, const kit::MenuBar&) override {}
  void setTitle(const std::string&) override {}
  void clear() override {}
  kit::WindowGeometry mainGeometry() override { return {width, height, 0, 0}; }
  void menuEnable(int, bool) override {}
  void menuCheck(int, bool) override {}
  int openEditor(int, int, int, int, const std::string&, const std::string&) override { return 0; }
  void closeEditor(int) override {}
  kit::WindowGeometry editorGeometry(int) override { return {}; }

 private:
  int screenW_ = 1024, screenH_ = 768;
};

}  // namespace zv::test
