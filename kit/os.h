#pragma once
// Arguments, environment, directories, file dates and names.

namespace kit {

class OperatingSystem {
 public:
  virtual ~OperatingSystem() = default;
};

}  // namespace kit
