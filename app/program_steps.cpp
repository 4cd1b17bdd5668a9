#include "app/program_steps.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/program.h"
#include "engine/follow.h"
#include "engine/trace_hooks.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

// The trace's reach into the window: the range box and the copy of the
// picture; the profile and ellipse drawing comes with the graph routines.
class WindowTracePlot final : public TracePlot {
 public:
  explicit WindowTracePlot(Program& p) : p_(p) {}
  void profileStep(ZELVANE_DATA&) override {}
  void DRWLIP(ZELVANE_DATA&, int) override {}
  void notInGraphicRange() override {
    p_.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::None, 1, " N1 --> N2 NOT IN GRAPHIC RANGE",
                             "Information");
  }
  void copyPicture() override { COPYPICTURE(p_); }

 private:
  Program& p_;
};

// The aperture/profile file (unit 4) as the trace writes it.
class ApertureFile final : public ApertureSink {
 public:
  explicit ApertureFile(std::ofstream& f) : f_(f) {}
  void line(std::string_view text) override {
    if (f_.is_open()) f_ << text << '\n';
  }

 private:
  std::ofstream& f_;
};

class PendingSteps : public ProgramSteps {
 public:
  void READZVINI(Program& p) override { FILLCHN(p.FD); }  // the settings reader fills the number texts first
  void RDZVLASTRUNINFO(Program&) override {}
  void WRZVLASTRUNINFO(Program&) override {}
  LastRun lastRun(Program&) override { return {}; }
  void ZVLASTDIRECTORY(Program&, const std::string&, std::string& LASTDIR, std::string& LASTFILE) override {
    LASTDIR.clear();
    LASTFILE.clear();
  }
  void logStart(Program&) override {}
  void OPENNEWFILE(Program& p) override {
    std::error_code ec;
    const fs::path full = fs::absolute(p.C.FILNAM, ec);
    p.C.FILPATH = full.string();
    p.C.FILNAM = full.filename().string();
    p.C.FILDIR = full.parent_path().string();
    fs::current_path(full.parent_path(), ec);
  }
  int READNEWDATA(Program& p) override {
    std::ifstream in(p.C.FILPATH);
    return in ? 0 : 3;
  }
  void closeScratch(Program&) override {}
  void EDITWINDOWOPEN(Program&) override {}
  bool EDITWINDOWCLOSED(Program&) override { return false; }
  void BKGND(Program&, int) override {}
  void FOLLOW(Program& p, int iplot) override {
    WindowTracePlot plot(p);
    ApertureFile aperture(p.APERFILE);
    TraceContext t{p.D, p.C, plot, aperture};
    zv::FOLLOW(t, iplot);
  }
  void FINGRAF(Program&, int) override {}
  void POSITN(Program&) override {}
  void WRTSS(Program& p, int x, int y, const std::string& text, int colour) override {
    p.kit.drawing->colour(p.D.COLOR[static_cast<std::size_t>(colour - 1)]);
    p.kit.drawing->moveTo(x, y);
    p.kit.drawing->textOut(text);
  }
};

}  // namespace

ProgramSteps& pendingSteps() {
  static PendingSteps steps;  // stateless
  return steps;
}

}  // namespace zv
