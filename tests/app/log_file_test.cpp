// The log lines column for column with a fixed clock, appending across
// writers, and a new log per run with StartNewLog.
#include "app/log_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>

#include "tests/app/temp_folder.h"
#include "tests/support/other_copy.h"

namespace zv {
namespace {

using LogFile = testing::TempFolder;

TEST(LogLines, TheStartLineColumnForColumn) {
  ZV_CTRL C;
  const struct {
    kit::ClockTime t;
    const char* line;
  } cases[] = {
      {{2006, 12, 14, 0, 9, 5, 3, 0}, "12-14-2006  09:05:03  Starting Zelvane 2006.02, revision date 1-12-2006"},
      {{2027, 1, 2, 60, 23, 59, 58, 999}, "01-02-2027  23:59:58  Starting Zelvane 2006.02, revision date 1-12-2006"},
  };
  for (const auto& c : cases) {
    const std::string line = LOGSTARTLINE(C, c.t);
    EXPECT_EQ(line, c.line);
    // month 1-2, "-" 3, day 4-5, "-" 6, year 7-10, blanks 11-12, time 13-20
    EXPECT_EQ(line.substr(2, 1), "-");
    EXPECT_EQ(line.substr(10, 2), "  ");
    EXPECT_EQ(line.substr(14, 1), ":");
    EXPECT_EQ(line.substr(20, 11), "  Starting ");
  }
  C.VERSION = "2006.02   ";  // texts are written without their trailing blanks
  C.RELEASED = "1-12-2006   ";
  EXPECT_EQ(LOGSTARTLINE(C, cases[0].t), cases[0].line);
}

TEST(LogLines, SettingsAndOpeningLines) {
  ZV_CTRL C;
  EXPECT_EQ(LOGSETTINGSLINE(C), "No ZV.INI file found.");
  C.INIFILE = "ZV.INI";
  C.INIPATH = "/home/u/ZV.INI";
  C.INIDATE = " 3-05-2006   9:07:04";
  EXPECT_EQ(LOGSETTINGSLINE(C), "ZV.INI file: /home/u/ZV.INI  3-05-2006   9:07:04");
  C.FILPATH = "/data/line1.zvx";
  C.FILDATE = "12-25-2006  23:59:58";
  EXPECT_EQ(LOGOPENINGLINE(C), "Opening /data/line1.zvx  12-25-2006  23:59:58");
}

TEST_F(LogFile, WritersAppendAndStartNewLogBeginsAgain) {
  ZV_CTRL C;
  C.LOGFILE = at("Zelvane.log");
  const kit::ClockTime t{2006, 12, 14, 0, 9, 5, 3, 0};
  const std::string start = "12-14-2006  09:05:03  Starting Zelvane 2006.02, revision date 1-12-2006\n"
                            "No ZV.INI file found.\n";
  ASSERT_TRUE(LOGSTART(C, t));
  C.FILPATH = "/data/a.zvx";
  C.FILDATE = " 3-05-2006   9:07:04";
  ASSERT_TRUE(LOGOPENING(C));
  const std::string opening = "Opening /data/a.zvx   3-05-2006   9:07:04\n";
  EXPECT_EQ(read(C.LOGFILE), start + opening);
  // Off: the next run appends.
  ASSERT_TRUE(LOGSTART(C, t));
  EXPECT_EQ(read(C.LOGFILE), start + opening + start);
  // On: each run begins a new log.
  C.STARTNEWLOG = true;
  ASSERT_TRUE(LOGSTART(C, t));
  EXPECT_EQ(read(C.LOGFILE), start);
}

TEST_F(LogFile, ALogThatCannotBeWrittenIsReported) {
  put("plain");
  ZV_CTRL C;
  C.LOGFILE = at("plain/Zelvane.log");
  EXPECT_FALSE(LOGSTART(C, {}));
  EXPECT_FALSE(LOGOPENING(C));
  C.STARTNEWLOG = true;
  EXPECT_FALSE(LOGSTART(C, {}));
}

// A log that is another running copy's aperture file gets no line, and a
// new log begun there cuts nothing; another copy writing its log lines
// there at the same moment (a shared lock) refuses nothing.
TEST_F(LogFile, AnotherCopysApertureFileGetsNoLogLine) {
  ZV_CTRL C;
  C.LOGFILE = put("Zelvane.log", " FILENAME: a.zvx\n");
  const kit::ClockTime t{2006, 12, 14, 0, 9, 5, 3, 0};
  {
    zv::test::OtherCopy other(C.LOGFILE, LOCK_EX);
    ASSERT_TRUE(other.locked);
    EXPECT_FALSE(LOGSTART(C, t));
    C.STARTNEWLOG = true;
    EXPECT_FALSE(LOGSTART(C, t));
    EXPECT_FALSE(LOGOPENING(C));
    EXPECT_EQ(read(C.LOGFILE), " FILENAME: a.zvx\n");
  }
  zv::test::OtherCopy writing(C.LOGFILE, LOCK_SH);
  ASSERT_TRUE(writing.locked);
  C.STARTNEWLOG = false;
  C.FILPATH = "/data/a.zvx";
  C.FILDATE = " 3-05-2006   9:07:04";
  EXPECT_TRUE(LOGOPENING(C));
  EXPECT_EQ(read(C.LOGFILE), " FILENAME: a.zvx\nOpening /data/a.zvx   3-05-2006   9:07:04\n");
}

}  // namespace
}  // namespace zv
