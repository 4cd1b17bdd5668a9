// The text viewer of dialog 102: shown at the remembered place, its page
// buttons off for a single text and turning pages when a caller gives the
// way to, the place taken at every button, close requests passed on.
#include <gtest/gtest.h>

#include <vector>

#include "kit/scripted/scripted_kit.h"
#include "resources/dialog_templates.h"
#include "screens/text_viewer.h"

namespace zv {
namespace {

class CloseRequests : public EventHandler {
 public:
  void WINCHECK(int*, int*, int*, bool) override {}
  void CLOSEWARNING(int IWINDOW) override { seen.push_back(IWINDOW); }
  std::vector<int> seen;
};

class Viewer : public ::testing::Test {
 protected:
  void run(const std::string& script, const ViewerTurn& turn = {}) {
    k = std::make_unique<kit::ScriptedKit>(script);
    k->kit().dialogs->load(DIALOG_TEMPLATE(IDD_DIALOG02));
    c.HELPWINXPOS = 640;
    c.HELPWINYPOS = 12;
    PlotContext p{d, c, fd, k->kit(), &handler};
    TEXTVIEWER(p, {"Page 1", "one\ntwo"}, turn);
  }
  ZELVANE_DATA d;
  ZV_CTRL c;
  FORMATDATA fd;
  CloseRequests handler;
  std::unique_ptr<kit::ScriptedKit> k;
};

TEST_F(Viewer, ASingleTextWithItsPageButtonsOff) {
  run("close 0\nclose 5\nkey G\nbutton 1003\nbutton 2\n");
  EXPECT_EQ(handler.seen, (std::vector<int>{0, 5}));
  const kit::Record& r = k->record;
  EXPECT_TRUE(r.contains("dialog 102 state 1042 off"));
  EXPECT_TRUE(r.contains("dialog 102 state 1003 off"));
  EXPECT_TRUE(r.contains("dialog 102 put 1002 one\\ntwo"));
  EXPECT_TRUE(r.contains("dialog 102 show 640 12 focus 0"));
  EXPECT_EQ(r.starting("dialog 102 title ").size(), 1u);  // the page button turned nothing
  EXPECT_EQ(r.starting("dialog 102 position").size(), 2u);
  EXPECT_FALSE(k->dialogs.visible(102));
}

TEST_F(Viewer, PagesTurnWithTheButtonsWhenTheCallerTurnsThem) {
  std::vector<int> steps;
  run("button 1003\nbutton 1042\nbutton 1042\nbutton 1\n", [&](int step) -> std::optional<ViewerPage> {
    steps.push_back(step);
    if (steps.size() == 3) return std::nullopt;  // no page there: the page stays
    return ViewerPage{"Page " + std::to_string(steps.size() + 1), "text " + std::to_string(step)};
  });
  EXPECT_EQ(steps, (std::vector<int>{1, -1, -1}));
  const kit::Record& r = k->record;
  EXPECT_TRUE(r.contains("dialog 102 state 1042 on"));
  EXPECT_EQ(r.starting("dialog 102 title "),
            (std::vector<std::string>{"dialog 102 title Page 1", "dialog 102 title Page 2", "dialog 102 title Page 3"}));
  EXPECT_TRUE(r.contains("dialog 102 put 1002 text -1"));
  EXPECT_EQ(c.HELPWINXPOS, 640);
}

}  // namespace
}  // namespace zv
