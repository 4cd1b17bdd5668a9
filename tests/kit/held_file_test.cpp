// Whether two names reach one file: by device and inode where both exist
// (hard links too, which no path comparison sees), by the resolved path
// where one does not exist yet.
#include "kit/files/held_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/app/temp_folder.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

class SameFile : public zv::testing::TempFolder {};

TEST_F(SameFile, NamesOfOneFileAndOfOthers) {
  const std::string a = put("a.txt"), b = put("b.txt", "x\n");  // same bytes, another file
  ASSERT_EQ(::link(a.c_str(), at("second.txt").c_str()), 0);
  fs::create_symlink("a.txt", at("to-a.txt"));
  mkdir("sub");
  struct Case {
    std::string one, other;
    bool same;
  } cases[] = {
      {a, a, true},
      {a, at("second.txt"), true},
      {at("to-a.txt"), at("second.txt"), true},
      {"a.txt", at("sub/../a.txt"), true},
      {a, b, false},
      {at("new.txt"), at("sub/../new.txt"), true},  // neither exists yet: one path
      {at("new.txt"), at("sub/new.txt"), false},
      {a, at("new.txt"), false},
      {a, "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.one + " | " + c.other);
    EXPECT_EQ(sameFile(c.one, c.other), c.same);
    EXPECT_EQ(sameFile(c.other, c.one), c.same);
  }
}

TEST_F(SameFile, AHeldFileIsKnownByItsInodeNotByItsName) {
  const std::string a = put("aper.txt");
  ASSERT_EQ(::link(a.c_str(), at("keep.txt").c_str()), 0);
  const int fd = ::open(a.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const HeldFile h = heldFileOf(fd, "held");
  EXPECT_TRUE(isHeldFile(&h, at("keep.txt")));
  EXPECT_FALSE(isHeldFile(&h, put("other.txt")));
  EXPECT_FALSE(isHeldFile(nullptr, a));
  // Its name given to a new file: that file is not the one held.
  ASSERT_EQ(::unlink(a.c_str()), 0);
  put("aper.txt");
  EXPECT_FALSE(isHeldFile(&h, a));
  EXPECT_TRUE(isHeldFile(&h, at("keep.txt")));
  ::close(fd);
  EXPECT_FALSE(heldFileOf(-1, "none").file.exists);
  const HeldFile none;
  EXPECT_FALSE(isHeldFile(&none, at("keep.txt")));
}

}  // namespace
}  // namespace kit
