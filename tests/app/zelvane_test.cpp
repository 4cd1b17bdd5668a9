// The main program on a scripted kit: where the window opens, which file is
// read first and what each failed choice offers, the texts it writes itself,
// and the command table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "app/zelvane.h"
#include "tests/app/winchecker_fixture.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using testing::ProgramOnScript;

// The steps of other parts, recorded by name; reads answer from a queue.
class RecordingSteps : public ProgramSteps {
 public:
  // Every step is written to the record passed here, which is kept by reference and is separate
  // from the kit's record. Tests read steps from this record, and boxes, menus, titles and file
  // dialogs from the kit's.
  explicit RecordingSteps(kit::Record& r) : record_(r) {}
  // Each READNEWDATA takes its status from the front of this queue, and returns 0 once the queue
  // is empty. A test that sets {3} makes only the first read fail.
  std::deque<int> readStatus;  // empty: every read succeeds
  // READNEWDATA marks NT(1) to NT(elements) as drifts and the rest up to NELMAX as ends. With 3
  // and a NELMAX of 20, NT(4) to NT(20) are ends.
  int elements = 3;            // line length the "read" leaves
  // When set, each read puts a rotation element at NT(2). With 2 or more elements, that replaces a
  // drift.
  bool rotation = false;
  // Fills p.FD with FILLCHN before recording the step; no settings file is read.
  void READZVINI(Program& p) override {
    FILLCHN(p.FD);
    record_.add("step READZVINI");
  }
  void RDZVLASTRUNINFO(Program&) override { record_.add("step RDZVLASTRUNINFO"); }
  void WRZVLASTRUNINFO(Program&) override { record_.add("step WRZVLASTRUNINFO"); }
  LastRun lastRun(Program&) override { return {}; }
  // Clears both the remembered directory and the remembered file, so the browse dialog proposes
  // nothing. The first Zelvane test checks this through its empty "proposed=".
  void ZVLASTDIRECTORY(Program&, const std::string&, std::string& d, std::string& f) override {
    d.clear();
    f.clear();
  }
  void logStart(Program&) override { record_.add("step logStart"); }
  // Opens nothing. It copies the name the program chose into FILPATH and records that name, so
  // tests can see whether ".zvx" was added or a full path kept.
  void OPENNEWFILE(Program& p) override {
    p.C.FILPATH = p.C.FILNAM;
    record_.add("step OPENNEWFILE " + p.C.FILNAM);
  }
  // Pops the queued status first. It then refills the element table even when the status reports
  // an error, so the line afterwards has the same length whichever way the read went.
  int READNEWDATA(Program& p) override {
    record_.add("step READNEWDATA");
    const int s = readStatus.empty() ? 0 : readStatus.front();
    if (!readStatus.empty()) readStatus.pop_front();
    for (int n = 1; n <= p.D.NELMAX; ++n) p.D.NT(n) = n <= elements ? NT_DRIFT : NT_END;
    if (rotation) p.D.NT(2) = NT_ROTATE;
    return s;
  }
  void closeScratch(Program&) override { record_.add("step closeScratch"); }
  void EDITWINDOWOPEN(Program&) override { record_.add("step EDITWINDOWOPEN"); }
  // The edit window is reported as never closed.
  bool EDITWINDOWCLOSED(Program&) override { return false; }
  void BKGND(Program&, int icntr) override { record_.add("step BKGND " + std::to_string(icntr)); }
  TraceResult FOLLOW(Program&, int) override {
    record_.add("step FOLLOW");
    return {};
  }
  void FINGRAF(Program&, int icntr) override { record_.add("step FINGRAF " + std::to_string(icntr)); }
  void POSITN(Program&) override { record_.add("step POSITN"); }
  // Records each positioned text as "line x y text" and drops the last argument.
  // CommandsOfTheTable compares these lines for the radius line and the K notice.
  void WRTSS(Program& p, int x, int y, const std::string& t, int) override {
    record_.add("line " + std::to_string(x) + " " + std::to_string(y) + " " + t);
    (void)p;
  }

 private:
  kit::Record& record_;
};

// A program with recorded steps, run in a folder of its own.
class Zelvane : public ::testing::Test {
 protected:
  // Each test gets a fresh folder named from the process id and the test name, so runs and tests
  // do not share files. The working folder moves there so that relative names such as LINE1.zvx
  // resolve inside it.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zv_main_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  // The working folder is restored before the folder is removed, so the removal does not take the
  // folder the process stands in.
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Builds a fresh program for the given kit script, wired to steps_. Each call replaces the kit
  // and its record, while steps_ and stepRecord_ carry over from call to call. MAXELEMENTS is 20
  // for every program made here.
  void make(const std::string& script) {
    s_ = std::make_unique<ProgramOnScript>(script, steps_);
    s_->p.C.MAXELEMENTS = 20;
  }
  // Writes a minimal group file. The recording steps never read it, so only its existence matters,
  // for the "does not exist" checks.
  void touch(const std::string& name) { std::ofstream(dir_ / name) << "&DATA\n&END\n"; }
  // Runs until the process ends; the exit code.
  int run() {
    try {
      ZELVANE(s_->p);
    } catch (const kit::ExitRequested& e) {
      return e.code;
    }
    return -1;
  }
  // The kit's record of the current program, which is replaced on each make.
  const kit::Record& record() { return s_->k.record; }
  // The box lines in the order they were shown. Tests search each line for its title and text.
  std::vector<std::string> boxes() { return record().starting("box "); }

  fs::path dir_, old_;
  // Declared before steps_, which holds a reference to it. Members are built in declaration order,
  // so the record exists before the steps that use it.
  kit::Record stepRecord_;
  std::unique_ptr<ProgramOnScript> s_;
  RecordingSteps steps_{stepRecord_};
};

TEST(MainWindowPlace, RememberedSmallScreenOrKitPlaced) {
  // Each row gives the remembered x, y, width and height, then the screen width and height, then
  // the expected place. A result of -1, -1, 0, 0 leaves the placing to the kit. The result 0, 5,
  // 800, 600 with a large text cell appears only for an 800 by 600 screen with no usable
  // remembered place; an 801-wide screen in the same state gets the kit's placing.
  struct Case {
    int rx, ry, rw, rh, sw, sh;
    MainWindowPlace want;
  } cases[] = {
      {100, 50, 800, 600, 1280, 1024, {100, 50, 800, 600, false}},
      {1280, 1024, 640, 480, 1280, 1024, {1280, 1024, 640, 480, false}},  // limits are inclusive
      {100, 50, 700, 500, 800, 600, {100, 50, 700, 500, false}},          // remembered: small cell
      {-1, -1, -1, -1, 800, 600, {0, 5, 800, 600, true}},
      {1281, 0, 640, 480, 800, 600, {0, 5, 800, 600, true}},
      {10, 10, -1, 480, 1280, 1024, {-1, -1, 0, 0, false}},
      {-1, -1, -1, -1, 801, 600, {-1, -1, 0, 0, false}},
      // A remembered size that does not fit the screen counts as none.
      {0, 0, 100000, 100000, 1280, 1024, {-1, -1, 0, 0, false}},
      {0, 0, 100000, 100000, 800, 600, {0, 5, 800, 600, true}},
      {10, 10, 1281, 1024, 1280, 1024, {-1, -1, 0, 0, false}},
      {10, 10, 1280, 1025, 1280, 1024, {-1, -1, 0, 0, false}},
      {10, 10, 1280, 1024, 1280, 1024, {10, 10, 1280, 1024, false}},  // the whole screen fits
      {10, 10, 0, 480, 1280, 1024, {-1, -1, 0, 0, false}},
      {10, 10, 640, -7, 1280, 1024, {-1, -1, 0, 0, false}},
      // A place off the screen, with a size that fits.
      {-5000, 10, 640, 480, 1280, 1024, {-1, -1, 0, 0, false}},
      {10, 99999, 640, 480, 1280, 1024, {-1, -1, 0, 0, false}},
  };
  for (const Case& c : cases) {
    const MainWindowPlace got = mainWindowPlace(c.rx, c.ry, c.rw, c.rh, c.sw, c.sh);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
    // The failure message names a row only by its remembered x and its screen width, which several
    // rows share.
    EXPECT_EQ(got.largeTextCell, c.want.largeTextCell) << c.rx << " " << c.sw;
  }
}

// In the second case the blank at column 28 stays at the end of the first line. The third has no
// blank in columns 25 to 33, so it is cut after column 30. In each two-line case the two lines add
// up to 60 characters; the 28-character comment gives a single line of 29.
TEST(MainTexts, TheFileCommentBreaksAtABlankOfColumns25To33) {
  struct Case {
    std::string comment;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {"File comment is blank."}},
      {std::string(27, 'a') + " " + std::string(20, 'b'),
       {"File comment:", std::string(27, 'a') + " ", std::string(20, 'b') + std::string(12, ' ')}},
      {std::string(40, 'c'), {"File comment:", std::string(30, 'c'), std::string(10, 'c') + std::string(20, ' ')}},
      {std::string(28, 'd'), {"File comment:", std::string(28, 'd') + " "}},
  };
  for (const Case& c : cases) EXPECT_EQ(commentLines(c.comment), c.lines) << c.comment;
}

TEST(MainTexts, CentroidVariablesAndMinimumRadius) {
  ZELVANE_DATA d;
  // The tables are sized by hand: NT to the 10 elements of NELMAX, and A to 50 entries.
  d.NELMAX = 10;
  d.NT.v.resize(10);
  d.A.v.resize(50);
  d.BEAMC(1) = 1.23456;
  d.BEAMC(2) = -0.5;
  d.BEAMC(3) = 123456.0;  // too wide for F10.4
  d.BEAMC(4) = 0.0;
  // Each centre value fills a 10-wide field with 4 decimals, so 1.23456 shows as "    1.2346".
  // 123456.0000 needs 11 characters, so its field is ten asterisks instead.
  EXPECT_EQ(centroidLines(d), (std::vector<std::string>{" BEAM OUTPUT", " CENTER:x=    1.2346   -0.5000",
                                                         "        y=**********    0.0000"}));
  d.AFCTOR = 1.5;
  d.APRMAX = 12.345;
  // AFCTOR takes 7 columns with three decimals and APRMAX takes 8 with two, so 12.345 shows as
  // 12.35.
  EXPECT_EQ(minimumRadiusLine(d), "  Minimum Beampipe Radius Req'd (Factor=  1.500)  R=   12.35 mm");

  // Two variables. MP rows 1 and 2 hold the two indices of the A entry each variable names, and
  // the entry's value is printed in its shortest form.
  d.NC = 2;
  d.MP(1, 1) = 1;
  d.MP(2, 1) = 3;
  d.A(1, 3) = 0.25;
  d.MP(1, 2) = 2;
  d.MP(2, 2) = 5;
  d.A(2, 5) = -12.5;
  // Only the second variable is coupled. MVC rows 1 and 2 name A(2,7), and, as the expected line
  // shows, the -1 in row 3 gives the word "inversely".
  d.MVC(1, 2) = 2;
  d.MVC(2, 2) = 7;
  d.MVC(3, 2) = -1;
  FORMATDATA fd;
  FILLCHN(fd);
  EXPECT_EQ(variableLines(d, fd),
            (std::vector<std::string>{"A(1,3) = 0.25", "A(2,5) = -12.5 coupled inversely to A(2,7)"}));
  d.MP(2, 2) = 11;  // an element outside the table reads nothing
  // The coupling text is still written when the variable's own entry has no value.
  EXPECT_EQ(variableLines(d, fd)[1], "A(2,11) = (no such parameter) coupled inversely to A(2,7)");
}

TEST(MainTexts, NoFrequencyGivesNoWavelength) {
  ZELVANE_DATA d;
  ZV_CTRL c;
  d.FREQ = 425.0;
  SETWAVEL(d, c);
  // With FREQ 425 the wavelength is 299792.458 / 425, about 705.4.
  EXPECT_NEAR(d.WAVEL, 299792.458 / 425.0, 1e-9);
  d.FREQ = 0.0;
  SETWAVEL(d, c);
  // A zero frequency sets WAVEL to exactly 0 instead of dividing by zero.
  EXPECT_EQ(d.WAVEL, 0.0);
}

// An empty script and no argument: the program browses at once, the queued nullopt cancels the
// browse, and the run ends with 70. No file was read, so no last-run file is written, but the
// scratch files are still closed.
TEST_F(Zelvane, NoArgumentAndACancelledBrowseQuitsWithSeventy) {
  make("");
  s_->files.answers.push_back(std::nullopt);
  EXPECT_EQ(run(), 70);
  EXPECT_TRUE(record().contains("file 2 title=Select file proposed= filters=2"));
  EXPECT_FALSE(stepRecord_.contains("step WRZVLASTRUNINFO"));
  EXPECT_TRUE(stepRecord_.contains("step closeScratch"));
  EXPECT_TRUE(stepRecord_.starting("step OPENNEWFILE").empty());
}

// The E key shows a box, which is answered 1, and the run ends with 0. The argument has no
// extension and LINE1.zvx exists, so that name is opened; the third argument plays no part.
TEST_F(Zelvane, AWordWithoutExtensionIsTriedWithZvxThenTheMenuIsEnabledAndEKeyEnds) {
  touch("LINE1.zvx");
  make("key E\nbox 1\n");
  s_->os.args = {"zelvane", "LINE1", "ignored"};
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(stepRecord_.contains("step OPENNEWFILE LINE1.zvx"));
  EXPECT_TRUE(stepRecord_.contains("step WRZVLASTRUNINFO"));
  // Greyed at start-up, enabled after the read.
  const auto& l = record().lines();
  const auto off = std::find(l.begin(), l.end(), "menu enable 40009 off");
  const auto on = std::find(l.begin(), l.end(), "menu enable 40009 on");
  ASSERT_NE(off, l.end());
  ASSERT_NE(on, l.end());
  // In the kit's record, the greying of 40009 must come before its enabling.
  EXPECT_LT(off, on);
  EXPECT_TRUE(record().contains("menu enable 42010 off"));
  EXPECT_TRUE(record().contains("window title Zelvane 2006.02 --- Interactive beam transport file LINE1.zvx"));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("title=\"E\" key pressed."), std::string::npos);
}

// The script answers OK to the not-found box for LINE1.DAT, which has an extension and is not
// tried with .zvx. The first browse picks missing.zvx, whose not-found box gets OK again. The
// second browse picks good.zvx by full path, which is opened, and the E key and its box end the
// run with 0.
TEST_F(Zelvane, AMissingCommandLineFileShowsTheBoxThenBrowses) {
  touch("good.zvx");
  make("box 1\nbox 1\nkey E\nbox 1\n");
  s_->os.args = {"zelvane", "LINE1.DAT"};
  s_->files.answers.push_back(std::string("missing.zvx"));  // chosen but gone: the box again
  s_->files.answers.push_back((dir_ / "good.zvx").string());
  EXPECT_EQ(run(), 0);
  ASSERT_GE(boxes().size(), 2u);
  EXPECT_NE(boxes()[0].find("title=LINE1.DAT text=This file does not exist"), std::string::npos);
  EXPECT_NE(boxes()[1].find("title=missing.zvx text=This file does not exist"), std::string::npos);
  EXPECT_TRUE(stepRecord_.contains("step OPENNEWFILE " + (dir_ / "good.zvx").string()));
}

// Cancel (0) in the first not-found box quits with 70 without browsing.
TEST_F(Zelvane, AMissingCommandLineFileAndCancelQuits) {
  make("box 0\n");
  s_->os.args = {"zelvane", "LINE1.DAT"};
  EXPECT_EQ(run(), 70);
}

// Both answers to the read-error box. With 0 the run quits with 70 after one read and writes no
// last-run file. With 1 it browses to good.zvx, whose read finds the queue empty and succeeds, so
// there are two reads and the last-run file is written.
TEST_F(Zelvane, AReadErrorOffersQuitOrBrowse) {
  touch("bad.zvx");
  touch("good.zvx");
  for (int answer : {0, 1}) {
    // The step record lives in the fixture and survives make, so it is cleared on each pass; the
    // kit record is new with each program.
    stepRecord_.clear();
    make(answer == 0 ? "box 0\n" : "box 1\nkey E\nbox 1\n");
    // Only the first read returns 3, the read-error status.
    steps_.readStatus = {3};
    s_->os.args = {"zelvane", "bad.zvx"};
    if (answer == 1) s_->files.answers.push_back(std::string("good.zvx"));
    EXPECT_EQ(run(), answer == 0 ? 70 : 0);
    EXPECT_NE(boxes()[0].find("title=bad.zvx text=An error has occurred reading this file."), std::string::npos);
    EXPECT_EQ(stepRecord_.starting("step READNEWDATA").size(), answer == 0 ? 1u : 2u);
    EXPECT_EQ(stepRecord_.contains("step WRZVLASTRUNINFO"), answer == 1);
  }
}

// The file opened and read by the program's own routines, with the reader's
// own error box; every other step recorded as before.
class ReadingSteps : public RecordingSteps {
 public:
  using RecordingSteps::RecordingSteps;
  // Both steps forward to pendingSteps(), so no "step OPENNEWFILE" or "step READNEWDATA" line is
  // recorded.
  void OPENNEWFILE(Program& p) override { pendingSteps().OPENNEWFILE(p); }
  int READNEWDATA(Program& p) override { return pendingSteps().READNEWDATA(p); }
};

TEST_F(Zelvane, CancelInTheReadersBoxQuitsWithSeventyWritingNoLastRunFile) {
  std::ofstream(dir_ / "bad.zvx") << "&DATA\n W=2.0\n NOSUCHNAME=1.0\n&END\n";
  // Built here instead of through make, because make always uses steps_. MAXELEMENTS is set just
  // as make sets it.
  ReadingSteps reading{stepRecord_};
  s_ = std::make_unique<ProgramOnScript>("box 0\n", reading);
  s_->p.C.MAXELEMENTS = 20;
  s_->os.args = {"zelvane", "bad.zvx"};
  // The unknown name NOSUCHNAME makes the reader show its own error box, and the script's Cancel
  // (0) there quits with 70.
  EXPECT_EQ(run(), 70);
  // The reader's box alone: its Cancel ends the run before the read-error box.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("buttons=1 icon=3 default=1 title=Input data error text=The line \" NOSUCHNAME=1.0\""),
            std::string::npos);
  EXPECT_FALSE(stepRecord_.contains("step WRZVLASTRUNINFO"));
  EXPECT_TRUE(stepRecord_.contains("step closeScratch"));
}

TEST_F(Zelvane, RangesComeFromTheLineAndTheRotationBoxShowsOnce) {
  touch("rot.zvx");
  // OK closes the rotation box. After "#", the queued browse answer leads to a second read of the
  // same file, and then E and its box end the run.
  make("box 1\nkey #\nkey E\nbox 1\n");
  steps_.elements = 12;
  steps_.rotation = true;
  s_->os.args = {"zelvane", "rot.zvx"};
  s_->files.answers.push_back((dir_ / "rot.zvx").string());  // the second read of the same file
  EXPECT_EQ(run(), 0);
  // The bounds cover elements 1 to 12, the twelve entries before the first end in NT.
  EXPECT_EQ(s_->p.D.NEL1, 1);
  EXPECT_EQ(s_->p.D.NP1, 1);
  EXPECT_EQ(s_->p.D.NEL2, 12);
  EXPECT_EQ(s_->p.D.NP2, 12);
  // Both reads put the rotation at NT(2), yet its box appears after only one of them.
  EXPECT_EQ(stepRecord_.starting("step READNEWDATA").size(), 2u);
  ASSERT_EQ(boxes().size(), 2u);  // the rotation box once, then the E box
  EXPECT_NE(boxes()[0].find("text=This file uses element 15"), std::string::npos);
}

// Menu 40003 browses while a file is open. The chosen gone.zvx does not exist, so its box,
// answered 1, leads to a second browse that picks b.zvx. The missing name never reaches
// OPENNEWFILE.
TEST_F(Zelvane, OpeningAFileThatDoesNotExistShowsTheNotFoundBox) {
  touch("a.zvx");
  touch("b.zvx");
  make("menu 40003\nbox 1\nkey E\nbox 1\n");
  s_->os.args = {"zelvane", "a.zvx"};
  s_->files.answers.push_back(std::string("gone.zvx"));
  s_->files.answers.push_back(std::string("b.zvx"));
  EXPECT_EQ(run(), 0);
  EXPECT_NE(boxes()[0].find("title=gone.zvx text=This file does not exist"), std::string::npos);
  EXPECT_TRUE(stepRecord_.contains("step OPENNEWFILE b.zvx"));
  EXPECT_TRUE(stepRecord_.starting("step OPENNEWFILE gone").empty());
}

TEST_F(Zelvane, CommandsOfTheTable) {
  touch("a.zvx");
  // g as G; T overlays with ICNTR 2; K its line; E cancelled then off; H nothing.
  make("key g\nkey T\nkey K 300 2000\nkey H\nkey e\nbox 0\nmenu 40015\nbox 1\n");
  s_->os.args = {"zelvane", "a.zvx"};
  s_->p.C.IAPER = 1;
  EXPECT_EQ(run(), 0);
  // The radius line under the final values: with no column drawn (the
  // steps here draw none), from the column's top line (3025 + 50 / 4) at the
  // x of its emittance lines (2000 - 8 x 30 - 9 x 30), in two pieces that
  // end by x = 2900.
  const std::vector<std::string> want{"step BKGND 0", "step FOLLOW", "step POSITN", "step FINGRAF 0",
                                      "line 1490 3037   Minimum Beampipe Radius Req'd",
                                      "line 1490 2987   (Factor=  1.000)  R=    0.00 mm", "step BKGND 2"};
  // After the first BKGND 0, these seven steps must come in this order: the two radius pieces are
  // written after FINGRAF 0 and before the T key's BKGND 2, with the second piece 50 below the
  // first. The size check keeps the copy inside the record.
  const auto& l = stepRecord_.lines();
  const auto first = std::find(l.begin(), l.end(), "step BKGND 0");
  ASSERT_NE(first, l.end());
  ASSERT_GE(l.end() - first, 7);
  EXPECT_EQ(std::vector<std::string>(first, first + 7), want);
  // K writes its notice at the position given with the key, 300 by 2000.
  EXPECT_TRUE(stepRecord_.contains("line 300 2000  GENERATE PERIODIC SYSTEM --- NOT YET IMPLEMENTED!"));
  // Two boxes: the one cancelled after e, and the one answered 1 at the end of the script.
  EXPECT_EQ(boxes().size(), 2u);
}

// With the E key switched off, the key shows no box, and menu 40002 ends the run with 0.
TEST_F(Zelvane, EKeyOffDoesNothing) {
  touch("a.zvx");
  make("key E\nmenu 40002\n");
  s_->os.args = {"zelvane", "a.zvx"};
  s_->p.C.KEYBOARDEKEYACTIVE = false;
  EXPECT_EQ(run(), 0);  // File/Exit ends it, without a box
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace zv
