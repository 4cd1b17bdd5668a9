#pragma once
// The operating system as the program sees it through the kit: the command
// line, the environment and the clock. Files and folders are reached with
// std::filesystem directly.
#include <array>
#include <optional>
#include <string>

namespace kit {

struct ClockTime {
  int year = 0, month = 0, day = 0, zoneMinutes = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class OperatingSystem {
 public:
  virtual ~OperatingSystem() = default;
  virtual int argumentCount() = 0;              // arguments after the program's own path
  virtual std::string argument(int i) = 0;      // 0 is the program's own path
  virtual std::optional<std::string> variable(const std::string& name) = 0;  // nullopt when unset
  virtual ClockTime now() = 0;
};

}  // namespace kit
