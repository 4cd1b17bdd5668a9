#pragma once
// The aperture/profile file (unit 4) as every trace writes it, plotted,
// silent or an evaluation of a match: each line appended while it is open.
#include <fstream>
#include <string_view>

#include "engine/step/trace_hooks.h"

namespace zv {

class ApertureFile final : public ApertureSink {
 public:
  explicit ApertureFile(std::ofstream& f) : f_(f) {}
  void line(std::string_view text) override {
    if (f_.is_open()) f_ << text << '\n';
  }

 private:
  std::ofstream& f_;
};

}  // namespace zv
