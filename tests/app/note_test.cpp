// Command Y: the note typed in dialog 101 and drawn at the text cursor in
// colour 1 at the screen-text size, or nothing; close requests meanwhile go
// to the close warning.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/input_fixture.h"

namespace zv {
namespace {

class Note : public testing::CommandRun {
 protected:
  std::vector<std::string> drawn() { return record().starting("text "); }
};

TEST_F(Note, CancelAndABlankNoteDrawNothing) {
  start("button 2\ntext 1001    \nbutton 1\n");
  command('Y');
  command('Y');
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(titles(101), (std::vector<std::string>{"write note on screen", "write note on screen"}));
  EXPECT_EQ(record().starting("dialog 101 put 1001 ").size(), 2u);  // a single blank each time
  EXPECT_TRUE(record().contains("dialog 101 put 1001  "));
}

TEST_F(Note, TwoLinesAreDrawnAsOneInColourOneAtTheScreenTextSize) {
  start("text 1001 beam waist\\nat the quadrupole\nbutton 1\n");
  run->k.drawing.textsOnly = false;
  D().SIZELAST = 0.1;  // a marker size left by an earlier command
  D().IX = 1234;
  D().IY = 567;
  command('Y');
  std::string note = "beam waist at the quadrupole";
  note.resize(60, ' ');
  EXPECT_EQ(drawn(), std::vector<std::string>{"text 1234 567 " + note});
  const auto& lines = record().lines();
  const auto text = std::find(lines.begin(), lines.end(), "text 1234 567 " + note);
  ASSERT_NE(text, lines.end());
  EXPECT_NE(std::find(lines.begin(), text, "charsize 0.5 0.5"), text);
  EXPECT_NE(std::find(lines.begin(), text, "colour " + std::to_string(D().COLOR[0])), text);
  EXPECT_EQ(D().SIZELAST, 0.5);
}

TEST_F(Note, OnASmallScreenTheLargerSizeAndOnlySixtyCharacters) {
  start("text 1001 " + std::string(70, 'x') + "\nbutton 1\n");
  run->k.drawing.textsOnly = false;
  P().C.IWINWID = 800;
  command('Y');
  EXPECT_EQ(drawn(), std::vector<std::string>{"text 1000 2000 " + std::string(60, 'x')});
  EXPECT_TRUE(record().contains("charsize 0.6 0.6"));
  EXPECT_EQ(D().SIZELAST, 0.6);
}

// A note typed at the page's top edge moves down just enough that its cell
// (50 high, 60 on a small screen) ends at 3100; one that fits stays.
TEST_F(Note, ANoteAtThePagesTopEdgeStaysOnThePage) {
  struct Case {
    int width, y, drawnAt;
  };
  for (const Case c : {Case{1280, 3090, 3050}, Case{800, 3090, 3040}, Case{1280, 3050, 3050}, Case{800, 3039, 3039}}) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.y));
    start("text 1001 top\nbutton 1\n");
    P().C.IWINWID = c.width;
    D().IX = 100;
    D().IY = c.y;
    command('Y');
    std::string note = "top";
    note.resize(60, ' ');
    EXPECT_EQ(drawn(), std::vector<std::string>{"text 100 " + std::to_string(c.drawnAt) + " " + note});
  }
}

TEST_F(Note, ACloseRequestAnsweredWithCancelLeavesTheNoteWaiting) {
  start("close 0\nbox 0\nkey G\ntext 1001 kept\nbutton 1\n");
  P().C.CLOSEREQUESTWARNING = true;
  command('Y');
  EXPECT_EQ(record().starting("box ").size(), 1u);
  std::string note = "kept";
  note.resize(60, ' ');
  EXPECT_EQ(drawn(), std::vector<std::string>{"text 1000 2000 " + note});
}

// A note typed right under the final-values column after G: the line a
// stopped T writes under the column goes below the note's cell, not over it.
TEST_F(Note, ALineUnderTheColumnGoesBelowANote) {
  start("text 1001 waist here\nbutton 1\n");
  command('G');
  int columnEnd = 0;
  for (const std::string& l : drawn())
    if (l.find(" TIME: ") != std::string::npos) columnEnd = std::stoi(l.substr(l.find(' ', 5) + 1));
  ASSERT_GT(columnEnd, 0);
  // Its cell from 87 below the column's last line to 37 below it: the rows
  // 50 and 100 below that line reach into it.
  D().IX = 1520;
  D().IY = columnEnd - 87;
  command('Y');
  D().NT(2) = NT_SOLENOID;
  D().A(1, 2) = 1E300;
  command('T');
  const std::string stop = " The beam is no longer finite after element 2";
  std::vector<std::string> at;
  for (const std::string& l : drawn())
    if (l.ends_with(stop)) at.push_back(l);
  EXPECT_EQ(at, std::vector<std::string>{"text 1490 " + std::to_string(columnEnd - 150) + " " + stop});
}

}  // namespace
}  // namespace zv
