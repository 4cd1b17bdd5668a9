/*
 * Tests how WRTSS draws a text and echoes it to a log file, how POSITN places the next block of
 * lines below the last one or at the pointer, how CURSOR waits for a code, and how DATIME formats
 * a clock time. The ScreenText fixture points c.LOGFILE at a file of its own in the temporary
 * directory. It removes that file before and after each test, so every test reads only the log
 * lines it wrote itself.
 */
#include "plot/screen_text.h"

#include <filesystem>
#include <fstream>

#include "tests/plot/plot_fixture.h"

namespace zv::test {
namespace {

// Gives the file's lines without their line ends; a file that cannot be opened gives an empty
// vector, since the first getline already fails.
std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class ScreenText : public PlotTest {
 protected:
  ScreenText() {
    // The test's name keeps each test's log path apart; the removal clears a file an earlier run
    // may have left.
    log = (std::filesystem::temp_directory_path() /
           ("zv_log_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log"))
              .string();
    std::filesystem::remove(log);
    c.LOGFILE = log;
  }
  ~ScreenText() override { std::filesystem::remove(log); }
  std::string log;
};

TEST_F(ScreenText, BlankTextsAreSkippedAndTrailingBlanksDrawnButNotLogged) {
  c.LOGON = true;
  WRTSS(p, 100, 200, "   ", 1);
  WRTSS(p, 100, 200, "", 1);
  EXPECT_TRUE(k.record.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(log));
  // The drawn text keeps its trailing blanks while the logged line loses them ("A  " logs as "A");
  // leading blanks stay in both.
  WRTSS(p, 100, 200, "A  ", 2);
  WRTSS(p, 100, 150, " B C", 1);
  EXPECT_TRUE(hasText("100 200 A  "));
  EXPECT_EQ(fileLines(log), (std::vector<std::string>{"A", " B C"}));
  c.LOGON = false;  // the echo is off again: drawn, not logged
  WRTSS(p, 100, 100, "D", 1);
  EXPECT_TRUE(hasText("100 100 D"));
  EXPECT_EQ(fileLines(log).size(), 2u);
}

TEST_F(ScreenText, LogLinesAreAppendedToWhatTheFileHolds) {
  { std::ofstream(log) << "Opening x\n"; }
  c.LOGON = true;
  WRTSS(p, 0, 0, "Length=  100.00mm", 1);
  EXPECT_EQ(fileLines(log), (std::vector<std::string>{"Opening x", "Length=  100.00mm"}));
}

TEST_F(ScreenText, AnUnwritableLogLosesOnlyTheEcho) {
  // The folder does not exist, so the log cannot be opened; the text must be drawn all the same.
  c.LOGFILE = "/nonexistent-folder/Zelvane.log";
  c.LOGON = true;
  WRTSS(p, 10, 20, "text", 1);
  EXPECT_TRUE(hasText("10 20 text"));
}

TEST_F(ScreenText, CharacterSizeOnceOnWideScreensAndEveryTimeOnSmallOnes) {
  c.IWINWID = 1024;
  WRTSS(p, 0, 0, "a", 1);
  WRTSS(p, 0, 0, "b", 1);
  EXPECT_EQ(k.record.starting("charsize").size(), 1u);
  EXPECT_TRUE(k.record.contains("charsize 0.5 0.5"));
  k.record.clear();
  // SIZELAST is reset so the size set on the wide screen does not count for the narrow one.
  d.SIZELAST = 0.0;
  c.IWINWID = 800;
  WRTSS(p, 0, 0, "a", 1);
  WRTSS(p, 0, 0, "b", 1);
  EXPECT_EQ(k.record.starting("charsize 0.6 0.6").size(), 2u);
}

// A text whose cell (50 high, 60 on screens at most 800 pixels wide) would
// reach above the page's top edge (3100) moves down just enough; one whose
// cell ends exactly there, or lower, stays.
TEST_F(ScreenText, ATextReachingAboveThePageMovesDownJustEnough) {
  struct Case {
    int screen, y, wantY;
  };
  // With the 50-high cell the top row is 3100 - 50 = 3050, so 3060 and 5000 become 3050 while 3049
  // stays; with the 60-high cell it is 3040, so 3065 and 3041 become 3040.
  for (const Case t : {Case{1024, 3060, 3050}, Case{1024, 3050, 3050}, Case{1024, 3049, 3049}, Case{1024, 5000, 3050},
                       Case{800, 3065, 3040}, Case{800, 3040, 3040}, Case{800, 3041, 3040}, Case{800, 200, 200}}) {
    k.record.clear();
    c.IWINWID = t.screen;
    d.SIZELAST = 0.0;
    WRTSS(p, 300, t.y, "Beam at NEL1=1", 1);
    EXPECT_EQ(texts(), std::vector<std::string>{"300 " + std::to_string(t.wantY) + " Beam at NEL1=1"})
        << t.screen << " " << t.y;
  }
}

struct PositnCase {
  const char* name;
  bool first;          // the first call of the run
  int ixxx, iyyy;      // where the chain began (later calls)
  int ix, iy, lowr;    // cursor and LOWR before the call
  int wantIY, wantLOWR;
};

class Positn : public PlotTest, public ::testing::WithParamInterface<PositnCase> {};

// Each case sets the remembered chain start and first-call flag, then the cursor and LOWR, and
// checks the line the block starts on and that the move goes to the cursor's x and that line.
TEST_P(Positn, PlacesTheBlock) {
  const PositnCase& t = GetParam();
  p.positn.FIRST = t.first;
  p.positn.IXXX = t.ixxx;
  p.positn.IYYY = t.iyyy;
  d.IX = t.ix;
  d.IY = t.iy;
  d.LOWR = t.lowr;
  POSITN(p);
  EXPECT_EQ(d.IY, t.wantIY);
  EXPECT_EQ(d.LOWR, t.wantLOWR);
  EXPECT_TRUE(c.LOGON);
  EXPECT_EQ(handler.peeks, 1);  // pending events handled once, without waiting
  EXPECT_TRUE(k.record.contains("move " + std::to_string(t.ix) + " " + std::to_string(t.wantIY)));
}

// Traced: a first call at 3000 starts at 2525 with LOWR 475 = 3000 - 2525; an unmoved cursor at
// 2000 with LOWR 300 continues at 1700; an offset of 25 up or 15 sideways still counts as unmoved,
// one unit more restarts with LOWR 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Positn,
    ::testing::Values(PositnCase{"FirstHighIsLowered", true, 0, 0, 1200, 3000, 0, 2525, 475},
                      PositnCase{"FirstLowStays", true, 0, 0, 1200, 1000, 0, 1000, 0},
                      PositnCase{"FirstAtTop", true, 0, 0, 1200, 2525, 0, 2525, 0},
                      PositnCase{"UnmovedContinuesBelow", false, 1200, 2000, 1200, 2000, 300, 1700, 300},
                      PositnCase{"UnmovedNearBottomStartsAgain", false, 1200, 400, 1200, 400, 350, 400, 0},
                      PositnCase{"HalfCellUpIsNoMove", false, 1200, 2000, 1200, 2025, 100, 1925, 100},
                      PositnCase{"MoreThanHalfCellUpIsAMove", false, 1200, 2000, 1200, 2026, 100, 2026, 0},
                      PositnCase{"HalfCellSidewaysIsNoMove", false, 1200, 2000, 1215, 2000, 100, 1900, 100},
                      PositnCase{"MoreThanHalfCellSidewaysIsAMove", false, 1200, 2000, 1184, 2000, 100, 2000, 0},
                      // A block at the pointer whose first line would reach above
                      // the page (3100) starts a cell (50) below it; one just
                      // inside stays.
                      PositnCase{"MovedToThePagesTopEdgeStartsACellBelowIt", false, 1200, 2000, 1200, 3090, 100, 3050,
                                 0},
                      PositnCase{"MovedToACellBelowTheTopEdgeStays", false, 1200, 2000, 1200, 3050, 100, 3050, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotTest, PositnChainStartsWhereTheCursorMoved) {
  d.IX = 1200;
  d.IY = 1000;
  POSITN(p);
  // This change to IY is undone at once; only LOWR, now 100, carries to the next call, which goes
  // on at 1000 - 100 = 900.
  d.IY -= 2 * d.ICSV;  // two lines written
  d.LOWR += 2 * d.ICSV;
  d.IY = 1000;         // the cursor as the handler left it, unmoved
  POSITN(p);
  EXPECT_EQ(d.IY, 900);
  d.IX = 2000;  // moved: the chain starts again at the pointer
  d.IY = 1500;
  POSITN(p);
  EXPECT_EQ(d.IY, 1500);
  EXPECT_EQ(d.LOWR, 0);
  EXPECT_EQ(p.positn.IXXX, 2000);
}

TEST_F(PlotTest, CursorWaitsUntilACodeComes) {
  // The first two steps carry code 0, which CURSOR passes over; it returns with the third, and
  // every step is used.
  handler.steps = {{0, 5, 6}, {0, 7, 8}, {'G', 1200, 3000}};
  int ich = -1, x = 0, y = 0;
  CURSOR(p, ich, x, y);
  EXPECT_EQ(ich, 'G');
  EXPECT_EQ(x, 1200);
  EXPECT_EQ(y, 3000);
  EXPECT_TRUE(handler.steps.empty());
}

TEST(Datime, DateAndTimeTexts) {
  kit::ClockTime t;
  t.year = 2006;
  t.month = 3;
  t.day = 5;
  t.hour = 14;
  t.minute = 7;
  t.second = 9;
  t.millisecond = 123;
  std::string db, tb;
  // The date comes as month/day/year with zero padding, the time with milliseconds to three
  // digits.
  DATIME(t, db, tb);
  EXPECT_EQ(db, "03/05/2006");
  EXPECT_EQ(tb, "14:07:09.123");
}

}  // namespace
}  // namespace zv::test
