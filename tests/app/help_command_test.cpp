// The help pages of the Help menu: built at the first call, shown in the
// text viewer from the chosen page, leafed through in a ring, sharing the
// viewer's place and page buttons with the report of command C.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/winchecker.h"
#include "kit/scripted/scripted_boxes.h"
#include "screens/help.h"
#include "tests/app/input_fixture.h"

namespace zv {
namespace {

constexpr int V = IDD_DIALOG02;

class Help : public testing::CommandRun {
 protected:
  // The menu events of the script, each taken as the command loop takes it.
  void menuChoices(int count) {
    for (int i = 0; i < count; ++i) {
      int key = -1;
      WINCHECK(P(), {.KEY = &key, .WAIT = true});
      EXPECT_EQ(key, 0);
    }
  }
  std::vector<std::string> pageStates() const { return record().starting("dialog 102 state "); }
};

TEST_F(Help, TheFirstCallFromPageThreeBuildsEveryPageAndShowsPageThree) {
  start("menu 40025\nbutton 1\n");
  EXPECT_FALSE(P().HELPSTATE.SETUPDONE);
  menuChoices(1);
  const HELP_STATE& s = P().HELPSTATE;
  EXPECT_TRUE(s.SETUPDONE);
  for (const std::string& page : s.PAGE) EXPECT_FALSE(page.empty());
  EXPECT_EQ(titles(V), std::vector<std::string>{"Zelvane Help, Page 3"});
  EXPECT_TRUE(record().contains("dialog 102 put 1002 " + kit::escapeControl(s.PAGE[2])));
  EXPECT_TRUE(record().contains("menu check 40025 on"));
  EXPECT_FALSE(run->k.dialogs.visible(V));
}

TEST_F(Help, ThePagesTurnInARing) {
  start("menu 40026\nbutton 1003\nbutton 1042\nbutton 1042\nbutton 1003\nbutton 1003\nbutton 2\n");
  menuChoices(1);
  EXPECT_EQ(titles(V), (std::vector<std::string>{"Zelvane Help, Page 4", "Zelvane Help, Page 1", "Zelvane Help, Page 4",
                                                  "Zelvane Help, Page 3", "Zelvane Help, Page 4",
                                                  "Zelvane Help, Page 1"}));
  // The check mark follows the item only, not the leafing.
  EXPECT_TRUE(record().contains("menu check 40026 on"));
  EXPECT_FALSE(record().contains("menu check 40024 on"));
}

TEST_F(Help, AfterTheReportOfCThePageButtonsAreEnabledAgain) {
  start("button 1\nmenu 40023\nbutton 1\n");
  command('C');
  menuChoices(1);
  EXPECT_EQ(pageStates(), (std::vector<std::string>{"dialog 102 state 1042 off", "dialog 102 state 1003 off",
                                                    "dialog 102 state 1042 on", "dialog 102 state 1003 on"}));
}

TEST_F(Help, TheHelpOpensWhereTheReportWasLeftAndTheReportWhereTheHelpWas) {
  start("move 120 340\nbutton 1\nmenu 40024\nmove 610 45\nbutton 1003\nbutton 1\nbutton 1\n");
  command('C');
  EXPECT_EQ(P().C.HELPWINXPOS, 120);
  EXPECT_EQ(P().C.HELPWINYPOS, 340);
  menuChoices(1);
  command('C');
  const auto shows = record().starting("dialog 102 show ");
  EXPECT_EQ(shows, (std::vector<std::string>{"dialog 102 show 0 0 focus 0", "dialog 102 show 120 340 focus 0",
                                             "dialog 102 show 610 45 focus 0"}));
}

// The widest line of a text as shown, tabs at every eighth column.
int widestShown(const std::string& text) {
  int widest = 0, column = 0;
  for (char ch : text) {
    if (ch == '\n') column = 0;
    else column = ch == '\t' ? column + 8 - column % 8 : column + 1;
    widest = std::max(widest, column);
  }
  return widest;
}

// The viewer opens as wide as the page shown asks, before it is shown, and
// follows the pages as they turn; the report of command C keeps the
// template's width.
TEST_F(Help, TheViewerIsAsWideAsThePageShownAndTheReportAsItsTemplate) {
  start("menu 40026\nbutton 1003\nbutton 1\nbutton 1\n");
  menuChoices(1);
  command('C');
  const auto& pages = P().HELPSTATE.PAGE;
  std::vector<std::string> sizing;
  for (const std::string& line : record().lines())
    if (line.starts_with("dialog 102 columns ") || line.starts_with("dialog 102 show ")) sizing.push_back(line);
  EXPECT_EQ(sizing, (std::vector<std::string>{"dialog 102 columns 1002 " + std::to_string(widestShown(pages[3])),
                                              "dialog 102 show 0 0 focus 0",
                                              "dialog 102 columns 1002 " + std::to_string(widestShown(pages[0])),
                                              "dialog 102 columns 1002 0", "dialog 102 show 0 0 focus 0"}));
  EXPECT_NE(widestShown(pages[3]), widestShown(pages[0]));
}

TEST_F(Help, ACloseRequestAnsweredWithCancelLeavesTheHelpUp) {
  start("menu 40023\nclose 0\nbox 0\nbutton 1003\nbutton 1\n");
  P().C.CLOSEREQUESTWARNING = true;
  menuChoices(1);
  EXPECT_EQ(record().starting("box ").size(), 1u);
  EXPECT_EQ(titles(V), (std::vector<std::string>{"Zelvane Help, Page 1", "Zelvane Help, Page 2"}));
  EXPECT_FALSE(record().contains("exit 0"));
}

// A help page chosen while a command runs shows at once; the command then goes on.
TEST_F(Help, APageChosenDuringACommandShowsBeforeTheCommandGoesOn) {
  start("pending menu 40024\nbutton 1\n");
  command('*');
  EXPECT_EQ(titles(V), std::vector<std::string>{"Zelvane Help, Page 2"});
  EXPECT_EQ(texts().front(), " BEAM OUTPUT");
}

}  // namespace
}  // namespace zv
