#pragma once
// Dialogs and grids built from the templates in resources/.

namespace kit {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
};

}  // namespace kit
