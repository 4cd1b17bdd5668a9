// The close request: only the main window's ends the run, after the
// question when it is asked for; the last-run file is written first.
#include "app/close_warning.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/temp_folder.h"
#include "tests/app/winchecker_fixture.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class CloseWarning : public testing::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    f.p.kit.os = &f.k.os;  // the environment set by the test
    f.k.os.environment["QXDIR"] = root;
    f.p.C.FILPATH = put("line.zvx");
  }
  int exitCode() {
    try {
      CLOSEWARNING(f.p, 0);
    } catch (const kit::ExitRequested& e) {
      return e.code;
    }
    return -1;  // returned to the loop
  }
  testing::ProgramOnScript f;
};

TEST_F(CloseWarning, WithoutTheWarningTheRunEndsAtOnceAfterTheLastRunFile) {
  EXPECT_EQ(exitCode(), 0);
  EXPECT_TRUE(f.k.record.starting("box").empty());
  EXPECT_EQ(fs::file_size(at("ZV95.PRF")), 548U);
}

TEST_F(CloseWarning, WithTheWarningCancelGoesOnAndOkEnds) {
  f.p.C.CLOSEREQUESTWARNING = true;
  f.k.script.push("box", "0");
  EXPECT_EQ(exitCode(), -1);
  EXPECT_FALSE(fs::exists(at("ZV95.PRF")));
  const auto boxes = f.k.record.starting("box");
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0],
            "box buttons=1 icon=3 default=2 title=Close Request text=If you really intend to quit, press OK.  Or, "
            "press Cancel to continue.\\r\\rTo disable this warning, set CloseRequestWarning = No in the\\r"
            "[Zelvane] section of file ZV.INI.  The setting affects the close\\rbutton on the upper right corner "
            "and the Alt-F4 command.");
  f.k.script.push("box", "1");
  EXPECT_EQ(exitCode(), 0);
}

TEST_F(CloseWarning, OtherWindowsRequestsAreIgnored) {
  f.p.C.CLOSEREQUESTWARNING = true;
  CLOSEWARNING(f.p, 3);
  EXPECT_TRUE(f.k.record.starting("box").empty());
  EXPECT_FALSE(fs::exists(at("ZV95.PRF")));
}

}  // namespace
}  // namespace zv
