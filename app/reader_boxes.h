#pragma once
// The data-file reader's error boxes shown through the kit; Cancel in the box
// of a data file quits as every quit does.
#include "app/program.h"
#include "datafile/namelist_error_box.h"

namespace zv {

class ReaderBoxes final : public NamelistErrorBox {
 public:
  explicit ReaderBoxes(Program& p) : p_(p) {}
  int showReaderBox(const ReaderBox& b) override {
    return p_.kit.boxes->messageBox(
        b.buttons == ReaderBox::Buttons::OkCancel ? kit::BoxButtons::OkCancel : kit::BoxButtons::Ok,
        b.icon == ReaderBox::Icon::Exclamation ? kit::BoxIcon::Exclamation : kit::BoxIcon::None, 1, b.text, b.title);
  }
  void quitAfterReadError(int) override { ENDQUIT(p_); }

 private:
  Program& p_;
};

}  // namespace zv
