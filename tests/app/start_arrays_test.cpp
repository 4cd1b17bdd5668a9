// Start-up with an element table the machine cannot hold: the box, exit 70,
// and nothing else done.
#include <gtest/gtest.h>

#include "app/start_arrays.h"
#include "kit/scripted/scripted_kit.h"

namespace zv {
namespace {

TEST(StartArrays, ATableTooLargeShowsTheBoxAndEndsWithSeventy) {
  ZELVANE_DATA d;
  ZV_CTRL c;
  c.MAXELEMENTS = 2000000000;
  FORMATDATA fd;
  FILLCHN(fd);
  kit::ScriptedKit k("box 1\n");
  try {
    startArrays(d, c, fd, k.kit(), physicalMemoryBytes());
    FAIL() << "start-up went on";
  } catch (const kit::ExitRequested& e) {
    EXPECT_EQ(e.code, 70);
  }
  ASSERT_EQ(k.record.lines().size(), 2u);  // the box and the exit, nothing else
  EXPECT_EQ(k.record.lines()[0].rfind("box buttons=0 icon=3 default=1 title=Zelvane text=There is not enough", 0), 0u);
  EXPECT_NE(k.record.lines()[0].find("with 2000000000 elements."), std::string::npos);
  EXPECT_EQ(k.record.lines()[1], "exit 70");
}

TEST(StartArrays, AnOrdinaryTableStartsSilently) {
  ZELVANE_DATA d;
  ZV_CTRL c;
  c.MAXELEMENTS = 10;
  FORMATDATA fd;
  FILLCHN(fd);
  kit::ScriptedKit k;
  startArrays(d, c, fd, k.kit());
  EXPECT_TRUE(k.record.lines().empty());
  EXPECT_EQ(d.NT.size(), 10);
}

}  // namespace
}  // namespace zv
