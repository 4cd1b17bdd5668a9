#include <gtest/gtest.h>

#include <vector>

#include "kit/scripted/scripted_kit.h"

namespace {

using kit::PictureOp;

TEST(PictureDrawing, PictureZeroAndUnknownHandlesDrawIntoTheWindow) {
  kit::PictureDrawing g;
  g.putPicture(0);  // no picture yet: nothing happens
  g.selectPicture(0);
  g.moveTo(1, 2);
  g.lineTo(3, 4);
  ASSERT_EQ(g.windowPicture().ops.size(), 1u);
  g.selectPicture(7);
  g.point(5, 5);
  EXPECT_EQ(g.windowPicture().ops.size(), 2u);
}

TEST(PictureDrawing, OpsCarryTheirStateAndPutCopiesThePictureIntoTheWindow) {
  kit::PictureDrawing g;
  g.colour(159);  // set while the window is the target
  const int h = g.createPicture(800, 600);
  EXPECT_EQ(h, 1);
  g.selectPicture(h);
  g.charSize(0.5, 0.5);
  g.moveTo(100, 200);
  g.textOut("AB ");
  g.lineTo(0, 0);  // from the point past the text
  const kit::Picture* p = g.picture(h);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->ops.size(), 2u);
  EXPECT_EQ(p->ops[0].kind, PictureOp::Kind::Text);
  EXPECT_EQ(p->ops[0].colour, 159);
  EXPECT_DOUBLE_EQ(p->ops[1].x0, 100 + 3 * 30);  // three cells of 30 units
  EXPECT_TRUE(g.windowPicture().ops.empty());
  g.selectWindow();
  g.putPicture(h);
  EXPECT_EQ(g.windowPicture().ops.size(), 2u);
  // End page clears only the current target.
  g.selectPicture(h);
  g.endPage();
  EXPECT_TRUE(g.picture(h)->ops.empty());
  EXPECT_EQ(g.windowPicture().ops.size(), 2u);
  // A destroyed picture that was the target sends drawing to the window.
  g.destroyPicture(h);
  EXPECT_EQ(g.picture(h), nullptr);
  g.point(1, 1);
  EXPECT_EQ(g.windowPicture().ops.size(), 3u);
  EXPECT_EQ(g.createPicture(10, 10), 2);  // handles are never reused
}

// The window's list equals the picture's, op for op.
void expectWindowShows(const kit::PictureDrawing& g, int handle) {
  const std::vector<PictureOp>& want = g.picture(handle)->ops;
  const std::vector<PictureOp>& got = g.windowPicture().ops;
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].kind, want[i].kind) << i;
    EXPECT_EQ(got[i].x0, want[i].x0) << i;
    EXPECT_EQ(got[i].y0, want[i].y0) << i;
    EXPECT_EQ(got[i].x1, want[i].x1) << i;
    EXPECT_EQ(got[i].y1, want[i].y1) << i;
    EXPECT_EQ(got[i].colour, want[i].colour) << i;
    EXPECT_EQ(got[i].text, want[i].text) << i;
  }
}

// n segments of a profile in colour c, from x on.
void profile(kit::PictureDrawing& g, int n, double x, int c) {
  g.colour(c);
  g.moveTo(x, 100);
  for (int i = 1; i <= n; ++i) g.lineTo(x + i, 100 + i % 7);
}

// A trace copies its picture to the window again and again while it draws
// (a copy then adds only what is new): the window shows the whole picture
// every time, also when something else was drawn or cleared in between.
TEST(PictureDrawing, EveryCopyShowsThePictureAsItIsNow) {
  kit::PictureDrawing g;
  const int h = g.createPicture(800, 600);
  const int other = g.createPicture(800, 600);
  g.selectPicture(other);
  profile(g, 5, 0, 3);
  g.selectPicture(h);
  g.moveTo(10, 20);
  g.textOut("first");
  for (int round = 0; round < 4; ++round) {
    profile(g, 150, 200.0 * round, 2);
    g.selectWindow();
    g.putPicture(h);
    g.selectPicture(h);
    expectWindowShows(g, h);
  }
  // Drawn into the window between two copies: the next copy replaces it.
  g.selectWindow();
  g.point(1, 1);
  g.textOut("window");
  g.putPicture(h);
  expectWindowShows(g, h);
  // Another picture in between, then this one again.
  g.putPicture(other);
  expectWindowShows(g, other);
  g.putPicture(h);
  expectWindowShows(g, h);
  // The picture cleared and drawn again, shorter than before.
  g.selectPicture(h);
  g.endPage();
  profile(g, 3, 0, 5);
  g.selectWindow();
  g.putPicture(h);
  expectWindowShows(g, h);
  // The window cleared after a copy: the next copy is whole again.
  g.endPage();
  g.selectPicture(h);
  profile(g, 2, 50, 6);
  g.selectWindow();
  g.putPicture(h);
  expectWindowShows(g, h);
  // A destroyed picture's handle is never copied from again.
  g.destroyPicture(h);
  g.putPicture(h);
  EXPECT_EQ(g.windowPicture().ops.size(), 5u);
}

TEST(ScriptedDrawing, RecordsEveryCallAsOneLine) {
  kit::ScriptedKit k;
  kit::Drawing& g = *k.kit().drawing;
  const int h = g.createPicture(640, 480);
  g.selectPicture(h);
  g.colour(223);
  g.moveTo(100.5, 2125);
  g.lineTo(100.5, 3025);
  g.moveTo(1200.9, 7);
  g.textOut("NP1=1");
  g.endPage();
  const std::vector<std::string> want{"picture create 640 480 = 1", "select picture 1", "colour 223",
                                      "move 100.5 2125",            "line 100.5 3025",  "move 1200.9 7",
                                      "text 1200 7 NP1=1",          "endpage"};
  EXPECT_EQ(k.record.lines(), want);
}

}  // namespace
