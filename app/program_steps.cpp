#include "app/program_steps.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/program.h"
#include "datafile/read_zvx_namelist.h"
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

// The reader's error boxes shown through the kit; Cancel in the box of a
// data file quits as every quit does.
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

// The state a data file starts from: the beam line, the beam and matching
// cleared; labels, hold comments and matrices, plot geometry and the rest
// keep their values.
void clearForRead(ZELVANE_DATA& d) {
  std::fill(d.NT.v.begin(), d.NT.v.end(), 0);
  std::fill(d.A.v.begin(), d.A.v.end(), 0.0);
  d.RM = Mat5{};
  d.SIG = Mat5{};
  d.SIGI = Mat5{};
  d.SIGS.fill(Mat5{});
  d.HOLD = {};
  d.BEAMCS = {};
  d.WS = {};
  d.XXI = {};
  d.BEAMI = {};
  d.BEAMO = {};
  d.BEAMF = {};
  d.BEAMCI = {};
  d.BEAMC = {};
  d.EMITI = {};
  d.EMITO = {};
  d.EXTRA = {};
  d.MP = {};
  d.MVC = {};
  d.IJPRIN = {};
  d.N1 = d.N2 = d.NEL1 = d.NEL2 = d.NP1 = d.NP2 = 0;
  d.MT = d.NC = d.NPRIN = d.NXTRA = d.ICHROM = d.IBS = 0;
  d.XI = d.FREQ = d.ER = d.Q = d.W = d.SMAX = d.PQSMAX = d.PQEXT = d.DELTA = 0.0;
  d.XM = d.XPM = d.YM = d.XMI = d.XPMI = d.XMF = d.XPMF = d.XC = d.BETAX = d.BETAY = 0.0;
  d.COMENT.clear();
  d.COMMENT.clear();
}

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
    clearForRead(p.D);
    std::ifstream in(p.C.FILPATH, std::ios::binary);
    // A file that was found but cannot be opened counts as a failed read:
    // the read-error box then offers the browse or the quit.
    if (!in) return 3;
    LineSource unit(in, p.C.FILPATH);
    ReaderBoxes boxes(p);
    int status = 0;
    READZVXNAMELIST(p.D, p.C, p.LP, p.FD, unit, DATAUNIT, status, boxes);
    return status;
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
