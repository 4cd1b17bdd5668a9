#include <gtest/gtest.h>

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
