#pragma once
// The event queue: wait for the next event or peek without waiting.

namespace kit {

class Events {
 public:
  virtual ~Events() = default;
};

}  // namespace kit
