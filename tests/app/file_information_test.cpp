// File names and folders: splitting a path, joining a folder and a name,
// finding a file in the current folder or along PATH, dates, folder changes
// and creation, each in a fresh folder with PATH set through the kit.
#include "app/file_information.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>

#include "kit/scripted/scripted_kit.h"
#include "tests/app/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

struct NameCase {
  const char* full;
  const char* name;
  int len;
  const char* ext;
};

// FILENAME_ONLY splits only the last path component at its last dot. len is the length of the
// whole path without the dot and extension: "/beams.v2/line1.zvx" gives 15, the length of
// "/beams.v2/line1".
TEST(FilenameOnly, SplitsTheLastComponentAtItsLastDot) {
  const NameCase cases[] = {
      {"/beams.v2/line1.zvx", "line1", 15, "zvx"},  // a dot in a folder is no extension
      {"/beams.v2/line1", "line1", 15, ""},
      {"line1.old.zvx", "line1.old", 9, "zvx"},
      {"LINE1.ZVX", "LINE1", 5, "ZVX"},
      {"line1", "line1", 5, ""},
      {"/data/", "", 6, ""},
      {"", "", 0, ""},
  };
  for (const NameCase& c : cases) {
    // len and ext start as -1 and "junk". Each row therefore shows that the call overwrites both,
    // even when the expected values are 0 or "".
    int len = -1;
    std::string ext = "junk";
    EXPECT_EQ(FILENAME_ONLY(c.full, len, ext), c.name) << c.full;
    EXPECT_EQ(len, c.len) << c.full;
    EXPECT_EQ(ext, c.ext) << c.full;
  }
}

class FileInformation : public testing::TempFolder {
 protected:
  kit::ScriptedKit k;
  FILEINFORMATION FI;
};

// The current folder is root/a/b/c. A relative folder is resolved from it, so "../x" gives
// root/a/b/x/f.zvx. An empty folder means the current one, and repeated trailing slashes collapse
// to one.
TEST_F(FileInformation, BuildnameJoinsByTheFormOfTheFolder) {
  const std::string cwd = mkdir("a/b/c");
  fs::current_path(cwd);
  struct Case {
    std::string folder, expected;
  };
  const Case cases[] = {
      {"", cwd + "/f.zvx"},
      {"/", "/f.zvx"},
      {"/data/", "/data/f.zvx"},
      {"/data//", "/data/f.zvx"},
      {"/data", "/data/f.zvx"},
      {"..", root + "/a/b/f.zvx"},
      {"../..", root + "/a/f.zvx"},
      {"../../..", root + "/f.zvx"},
      {"../x", root + "/a/b/x/f.zvx"},  // the folder below the parent is kept
      {"sub", cwd + "/sub/f.zvx"},
      {"sub/", cwd + "/sub/f.zvx"},
      {"./sub", cwd + "/sub/f.zvx"},
  };
  for (const Case& c : cases) EXPECT_EQ(BUILDNAME(c.folder, "f.zvx"), c.expected) << "folder " << c.folder;
}

// From "/", ".." would climb above the root, so BUILDNAME returns an empty string rather than a
// path.
TEST_F(FileInformation, BuildnameAboveTheRootGivesNoName) {
  fs::current_path("/");
  EXPECT_EQ(BUILDNAME("", "f"), "/f");
  EXPECT_EQ(BUILDNAME("..", "f"), "");
}

TEST_F(FileInformation, FindfileSearchesTheCurrentFolderThenPathForBareNamesOnly) {
  put("here.zvx");
  put("sub/in.zvx");
  put("bin/onpath.zvx");
  put("bin/here.zvx");
  // The first PATH entry names a folder that was never made, so the search must pass over it to
  // reach bin.
  k.os.environment["PATH"] = at("none") + ":" + at("bin");
  struct Case {
    std::string name, expected;
  };
  // here.zvx exists both in the current folder and in bin, and the current folder's copy must win.
  const Case cases[] = {
      {"here.zvx", at("here.zvx")},  // the current folder comes before PATH
      {"onpath.zvx", at("bin/onpath.zvx")},
      {"sub/in.zvx", at("sub/in.zvx")},
      {"sub/onpath.zvx", ""},  // a name with a folder is not searched along PATH
      {at("sub/in.zvx"), at("sub/in.zvx")},
      {"sub", ""},  // a folder is no file
      {"missing.zvx", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FINDFILE(FI, k.os, c.name), c.expected) << c.name;
}

TEST_F(FileInformation, PathIsSearchedInItsOrder) {
  put("p1/tool");
  put("p2/tool");
  // The empty entry between "::" finds nothing. The first folder holding the name wins, so
  // swapping the order swaps the result, and with no PATH at all the search gives "".
  k.os.environment["PATH"] = at("p1") + "::" + at("p2");
  EXPECT_EQ(FINDONPATH(FI, k.os, "tool"), at("p1/tool"));
  k.os.environment["PATH"] = at("p2") + ":" + at("p1");
  EXPECT_EQ(FINDONPATH(FI, k.os, "tool"), at("p2/tool"));
  k.os.environment.erase("PATH");
  EXPECT_EQ(FINDONPATH(FI, k.os, "tool"), "");
}

TEST_F(FileInformation, FileinfoGivesSizeAndTheDateOfTheFile) {
  const std::string f = put("data/line1.zvx", "0123456789");
  // 5 March 2006, 9:07:04 local time, set and read back through mktime.
  std::tm when{};
  when.tm_year = 2006 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_sec = 4;
  when.tm_isdst = -1;
  // With tm_isdst set to -1, mktime decides daylight saving itself, so the time stamped on the
  // file and the text read back are both local time.
  const std::time_t t = std::mktime(&when);
  fs::last_write_time(f, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)));
  std::string full, date;
  int size = -1;
  FILEINFO(FI, k.os, "data/line1.zvx", full, date, size);
  EXPECT_EQ(full, f);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(date, " 3-05-2006   9:07:04");

  // For a missing file, the full name and the date come back empty; the size is not checked.
  FILEINFO(FI, k.os, "data/none.zvx", full, date, size);
  EXPECT_EQ(full, "");
  EXPECT_EQ(date, "");
}

// The text is always 20 characters wide. The month and hour are padded to two places with a blank,
// the day, minutes and seconds with a zero, and two blanks separate the date from the hour.
TEST(FileDateText, PadsMonthAndHourWithBlanksTheRestWithZeros) {
  const struct {
    int y, mo, d, h, mi, s;
    const char* text;
  } cases[] = {
      {2006, 3, 5, 9, 7, 4, " 3-05-2006   9:07:04"},
      {2006, 12, 25, 23, 59, 58, "12-25-2006  23:59:58"},
      {1999, 1, 1, 0, 0, 0, " 1-01-1999   0:00:00"},
  };
  for (const auto& c : cases) {
    std::tm when{};
    when.tm_year = c.y - 1900;
    when.tm_mon = c.mo - 1;
    when.tm_mday = c.d;
    when.tm_hour = c.h;
    when.tm_min = c.mi;
    when.tm_sec = c.s;
    when.tm_isdst = -1;
    EXPECT_EQ(FILEDATETEXT(std::mktime(&when)), c.text);
  }
}

// Both a missing folder and a plain file set ISTAT to 1 and leave the current folder where it was;
// only a real folder gives 0 and moves there.
TEST_F(FileInformation, ChangedirReportsAMissingFolderAndStays) {
  const std::string d = mkdir("data");
  put("plain.txt");
  int ISTAT = -1;
  CHANGEDIR(at("missing"), ISTAT);
  EXPECT_EQ(ISTAT, 1);
  CHANGEDIR(at("plain.txt"), ISTAT);
  EXPECT_EQ(ISTAT, 1);
  EXPECT_EQ(cwd(), root);
  CHANGEDIR(d, ISTAT);
  EXPECT_EQ(ISTAT, 0);
  EXPECT_EQ(cwd(), d);
}

// MKDIRS makes every missing level. A folder that already exists counts as success, while a
// relative path or a level blocked by a plain file gives ISTAT 1.
TEST_F(FileInformation, MkdirsSucceedsOnlyWhenTheFolderIsThere) {
  int ISTAT = -1;
  MKDIRS(at("plots/run1"), ISTAT);
  EXPECT_EQ(ISTAT, 0);
  EXPECT_TRUE(fs::is_directory(at("plots/run1")));
  MKDIRS(at("plots/run1"), ISTAT);  // already there
  EXPECT_EQ(ISTAT, 0);
  MKDIRS(at("plots/run2/"), ISTAT);  // a trailing "/" makes its last level too
  EXPECT_EQ(ISTAT, 0);
  EXPECT_TRUE(fs::is_directory(at("plots/run2")));
  MKDIRS("plots", ISTAT);  // not absolute
  EXPECT_EQ(ISTAT, 1);
  put("file");
  MKDIRS(at("file/sub"), ISTAT);  // a level that cannot be made
  EXPECT_EQ(ISTAT, 1);
}

// FEXIST accepts relative and absolute names, but only regular files. A folder, an empty name and
// a missing file all give false.
TEST_F(FileInformation, FexistTakesRegularFilesOnly) {
  put("f");
  mkdir("d");
  EXPECT_TRUE(FEXIST("f"));
  EXPECT_TRUE(FEXIST(at("f")));
  EXPECT_FALSE(FEXIST("d"));
  EXPECT_FALSE(FEXIST(""));
  EXPECT_FALSE(FEXIST("g"));
}

}  // namespace
}  // namespace zv
