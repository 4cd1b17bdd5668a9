#pragma once
// Drawing in plot units (4000 x 3100, y up) into the current target, and off-screen pictures.

namespace kit {

class Drawing {
 public:
  virtual ~Drawing() = default;
};

}  // namespace kit
