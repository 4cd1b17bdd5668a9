#include "app/input_command.h"

#include "app/reader_boxes.h"

namespace zv {

namespace {

// The typed text goes to the run's scratch file and is read back from the
// open file itself, never by its name.
class ScratchText final : public TypedTextFile {
 public:
  explicit ScratchText(ScratchFile& f) : f_(f) {}
  bool write(const std::string& text) override { return f_.write(text); }
  std::string readBack() override { return f_.readBack(); }

 private:
  ScratchFile& f_;
};

}  // namespace

bool INPUTCOMMAND(Program& p) {
  ScratchText scratch(p.SF.SCRATCH);
  ReaderBoxes boxes(p);
  InputContext x{p.PC, p.LP, p.INPUTSTATE, scratch, boxes};
  return INPUT(x);
}

}  // namespace zv
