// What the reading steps derive from a file the real reader has read: the
// file comment under its other name, the plot limits the file leaves at 0,
// and the next text block started six lines lower at every read.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/file_read_fixture.h"

namespace zv {
namespace {

class ReadingSteps : public testing::FileRead {};

TEST_F(ReadingSteps, CommentFromItsOtherNameLimitsFromXmAndXpmAndTheTextSixLinesLower) {
  read(std::string(ZV_FIXTURES) + "/app/comment_and_plot_limits.zvx");
  const ZELVANE_DATA& d = s_.p.D;
  EXPECT_EQ(d.COMENT.substr(0, 18), "Taken from COMMENT");
  EXPECT_EQ(d.XMI, 4.0);    // given
  EXPECT_EQ(d.XMF, 12.5);   // XM
  EXPECT_EQ(d.XPMI, 7.25);  // XPM
  EXPECT_EQ(d.XPMF, 3.5);   // given
  ASSERT_EQ(d.ICSV, 50);
  EXPECT_EQ(d.LOWR, 300);
  s_.p.steps.OPENNEWFILE(s_.p);
  READINGSTEPS(s_.p);
  EXPECT_EQ(d.LOWR, 600);
}

}  // namespace
}  // namespace zv
