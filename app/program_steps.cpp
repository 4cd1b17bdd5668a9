#include "app/program_steps.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/program.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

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
  void FOLLOW(Program&, int) override {}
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
