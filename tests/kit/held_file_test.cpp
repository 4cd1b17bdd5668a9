// Whether two names reach one file: by device and inode where both exist
// (hard links too, which no path comparison sees), by the resolved path
// where one does not exist yet.
#include "kit/files/held_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/app/temp_folder.h"
#include "tests/support/names_of_a_file.h"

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

// Files of two file systems may share an inode number (a tmpfs file's may
// match an ext4 file's): the device tells them apart, for the hold and for
// the names compared alike. The statuses as the system would give them.
TEST_F(SameFile, AnInodeNumberOfAnotherFileSystemIsAnotherFile) {
  struct stat ext4 {}, tmpfs {}, again {};
  ext4.st_dev = makedev(254, 0);
  ext4.st_ino = 1234567;
  tmpfs.st_dev = makedev(0, 27);
  tmpfs.st_ino = 1234567;
  again.st_dev = makedev(254, 0);
  again.st_ino = 1234567;
  EXPECT_FALSE(sameFile(ext4, tmpfs));
  EXPECT_FALSE(sameFile(tmpfs, ext4));
  EXPECT_TRUE(sameFile(ext4, again));
  again.st_ino = 1234568;
  EXPECT_FALSE(sameFile(ext4, again));

  HeldFile held;
  held.file = fileStamp(ext4);
  EXPECT_TRUE(isHeldFile(&held, ext4));
  EXPECT_FALSE(isHeldFile(&held, tmpfs));
  held.file = fileStamp(tmpfs);
  EXPECT_TRUE(isHeldFile(&held, tmpfs));
  EXPECT_FALSE(isHeldFile(&held, ext4));
}

// Every kind of name of a held file, and of the names compared: those that
// reach the file are it, a name not yet created and a file of the same name
// and bytes on another file system are not.
TEST_F(SameFile, EveryKindOfNameOfTheFile) {
  const std::string a = put("aper.txt", "a table\n");
  const int fd = ::open(a.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const HeldFile h = heldFileOf(fd, "held");
  zv::test::NamesOfAFile names(root, a);
  for (const zv::test::NameOfAFile& n : names.names) {
    SCOPED_TRACE(n.what);
    EXPECT_EQ(isHeldFile(&h, n.path), n.reaches);
    EXPECT_EQ(sameFile(n.path, a), n.reaches);
    EXPECT_EQ(sameFile(a, n.path), n.reaches);
  }
  ::close(fd);
}

}  // namespace
}  // namespace kit
