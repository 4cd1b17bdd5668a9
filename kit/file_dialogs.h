#pragma once
// File selection: open, save with an overwrite prompt, must-exist.

namespace kit {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
};

}  // namespace kit
