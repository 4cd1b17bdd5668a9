#pragma once
// The main window, its menu states, geometry and the text-editor child window.

namespace kit {

class Windows {
 public:
  virtual ~Windows() = default;
};

}  // namespace kit
