#pragma once
// Hard copy: driver choice, options, start and stop of a plot file.

namespace kit {

class HardCopy {
 public:
  virtual ~HardCopy() = default;
};

}  // namespace kit
