// The last-run file shared with the sibling program: the 548-byte layout
// byte for byte, our slot written with the sibling's kept, damaged files
// ignored whole, where the file is looked for and written, and the return
// to the last file's folder.
#include "app/last_run_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "kit/scripted/scripted_kit.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/other_copy.h"
#include "tests/app/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The file as the layout describes it, built without the code under test.
std::string golden(const std::int32_t ints[8], const std::string& name1, const std::string& name2) {
  std::string b;
  b += '\x81';
  b += '\x08';
  for (int i = 0; i < 8; ++i) {
    const auto u = static_cast<std::uint32_t>(ints[i]);
    for (int k = 0; k < 4; ++k) b += static_cast<char>((u >> (8 * k)) & 0xFF);
  }
  for (const std::string* n : {&name1, &name2}) b += *n + std::string(256 - n->size(), ' ');
  b += '\x08';
  b += '\x89';
  return b;
}

class LastRunFile : public testing::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    k.windows.main = {1024, 700, 10, 20};  // width, height, x, y
  }
  void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  kit::ScriptedKit k;
  FILEINFORMATION FI;
  ZVLASTRUNDATA R;
};

// Sibling slot 1 at (1, 2) of 3 x 4 naming its own file; our slot 2 at (-1 ...) none.
const std::int32_t SIBLING[8] = {1, -1, 2, -1, 3, -1, 4, -1};

TEST_F(LastRunFile, TheWrittenFileMatchesTheLayoutByteForByte) {
  const std::string prf = at("share/ZV95.PRF");
  writeFile(prf, golden(SIBLING, "/qx/beam.hvx", ""));
  k.os.environment["ZVDIR"] = at("share");
  RDZVLASTRUNINFO(R, FI, k.os);
  ASSERT_EQ(R.LASTRUNPRFFILE, prf);
  EXPECT_EQ(R.LASTFILEOPENED[1], "/qx/beam.hvx");
  EXPECT_EQ(R.MAINWINDOWHEIGHT[1], 4);

  const std::string data = put("data/line1.zvx");
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, data, 2));
  const std::int32_t after[8] = {1, 10, 2, 20, 3, 1024, 4, 700};
  const std::string bytes = read(prf);
  ASSERT_EQ(bytes.size(), 548U);
  EXPECT_EQ(bytes, golden(after, "/qx/beam.hvx", data));
}

TEST_F(LastRunFile, OurSlotRoundTripsAndTheSiblingsSlotIsUntouched) {
  const std::string prf = at("ZV95.PRF");
  const std::int32_t negatives[8] = {-5, 0, -6, 0, 640, 0, 480, 0};
  writeFile(prf, golden(negatives, "/qx/halvorn input.hvx", "/old/file.zvx"));
  k.os.environment["QXDIR"] = root;  // where a first write would go
  k.os.environment["PATH"] = "/nonexistent:" + root;
  RDZVLASTRUNINFO(R, FI, k.os);
  ASSERT_EQ(R.LASTRUNPRFFILE, prf);
  EXPECT_EQ(R.LASTFILEOPENED[2], "/old/file.zvx");
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("new.zvx"), 2));

  ZVLASTRUNDATA again;
  RDZVLASTRUNINFO(again, FI, k.os);
  EXPECT_EQ(again.MAINWINDOWX[1], -5);
  EXPECT_EQ(again.MAINWINDOWY[1], -6);
  EXPECT_EQ(again.MAINWINDOWWIDTH[1], 640);
  EXPECT_EQ(again.MAINWINDOWHEIGHT[1], 480);
  EXPECT_EQ(again.LASTFILEOPENED[1], "/qx/halvorn input.hvx");
  EXPECT_EQ(again.MAINWINDOWX[2], 10);
  EXPECT_EQ(again.MAINWINDOWY[2], 20);
  EXPECT_EQ(again.MAINWINDOWWIDTH[2], 1024);
  EXPECT_EQ(again.MAINWINDOWHEIGHT[2], 700);
  EXPECT_EQ(again.LASTFILEOPENED[2], at("new.zvx"));
}

TEST_F(LastRunFile, ADamagedFileGivesTheDefaults) {
  const std::int32_t ints[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::string good = golden(ints, "/a", "/b");
  std::string badHeader = good;
  badHeader[1] = '\x09';
  std::string badTrailer = good;
  badTrailer[547] = '\x88';
  std::string shortRecord = good.substr(0, 300);
  // A whole frame of a shorter record: 16 data bytes, markers 16 and 17.
  const std::string smallLength = std::string("\x40") + good.substr(2, 16) + "\x44";
  const std::string cases[] = {"", good.substr(0, 547), shortRecord, badHeader, badTrailer, smallLength,
                               std::string(548, '\0')};
  k.os.environment["ZVDIR"] = root;
  for (const std::string& bytes : cases) {
    writeFile(at("ZV95.PRF"), bytes);
    ZVLASTRUNDATA r;
    RDZVLASTRUNINFO(r, FI, k.os);
    EXPECT_EQ(r.LASTRUNPRFFILE, "") << bytes.size();
    for (int s = 1; s <= 2; ++s) {
      EXPECT_EQ(r.MAINWINDOWX[static_cast<std::size_t>(s)], -1);
      EXPECT_EQ(r.MAINWINDOWHEIGHT[static_cast<std::size_t>(s)], -1);
      EXPECT_EQ(r.LASTFILEOPENED[static_cast<std::size_t>(s)], "");
    }
  }
  // The undamaged file is taken, so the cases above failed for their damage.
  writeFile(at("ZV95.PRF"), good);
  RDZVLASTRUNINFO(R, FI, k.os);
  EXPECT_EQ(R.MAINWINDOWHEIGHT[2], 8);
  EXPECT_EQ(R.LASTFILEOPENED[1], "/a");
}

// After every write the file holds the 548-byte record alone, whatever it
// held before: a longer file loses its tail, a shorter (unreadable) one and
// a missing one get the record with the defaults in the sibling's slot.
struct BeforeTheWrite {
  const char* name;
  int length;  // -1: no file
};

TEST_F(LastRunFile, TheFileHoldsTheRecordAloneAfterEveryWrite) {
  const std::string sibling = golden(SIBLING, "/qx/beam.hvx", "/old.zvx");
  const std::int32_t none[8] = {-1, 10, -1, 20, -1, 1024, -1, 700};
  const std::int32_t kept[8] = {1, 10, 2, 20, 3, 1024, 4, 700};
  for (const BeforeTheWrite& c : {BeforeTheWrite{"longer", 1000}, BeforeTheWrite{"shorter", 300},
                                  BeforeTheWrite{"one byte short", 547}, BeforeTheWrite{"missing", -1}}) {
    SCOPED_TRACE(c.name);
    const std::string prf = at(std::string(c.name) + "/ZV95.PRF");
    mkdir(c.name);
    if (c.length >= 0) {
      std::string before = sibling + std::string(452, '\x7f');
      writeFile(prf, before.substr(0, static_cast<std::size_t>(c.length)));
    }
    k.os.environment["ZVDIR"] = k.os.environment["QXDIR"] = at(c.name);
    ZVLASTRUNDATA r;
    RDZVLASTRUNINFO(r, FI, k.os);
    ASSERT_TRUE(WRZVLASTRUNINFO(r, FI, k.os, k.windows, "/data/line1.zvx", 2));
    EXPECT_EQ(r.LASTRUNPRFFILE, prf);
    const bool wasRead = c.length >= 548;
    EXPECT_EQ(read(prf), golden(wasRead ? kept : none, wasRead ? "/qx/beam.hvx" : "", "/data/line1.zvx"));
    EXPECT_EQ(fs::directory_iterator(at(c.name))->path(), prf);  // and nothing beside it
  }
}

// A writable ZV95.PRF that cannot be replaced by another file (shown
// through the calls: a test run as root may write any folder and replace
// any file) is written in place and cut to the record: in a folder the user
// may not write, on a file system that takes no file, and in a shared
// folder with the sticky bit, where another user's file, though writable,
// is not ours to replace. A folder that takes the temporary file and lets
// it be renamed gets the file replaced whole. Nothing stays beside it.
struct Refusal {
  const char* name;
  kit::testing::FailingCalls::Step step;
  int err;
};

TEST_F(LastRunFile, AFileThatCannotBeReplacedIsWrittenInPlace) {
  using Step = kit::testing::FailingCalls::Step;
  const std::int32_t kept[8] = {1, 10, 2, 20, 3, 1024, 4, 700};
  const std::string prf = at("ZV95.PRF");
  k.os.environment["ZVDIR"] = root;
  for (const Refusal& c : {Refusal{"replaced", Step::None, 0}, Refusal{"folder not writable", Step::OpenUnnamed, EACCES},
                           Refusal{"read-only file system", Step::OpenUnnamed, EROFS},
                           Refusal{"sticky folder, another's file", Step::Rename, EPERM}}) {
    SCOPED_TRACE(c.name);
    writeFile(prf, golden(SIBLING, "/qx/beam.hvx", "/old.zvx") + std::string(452, 'x'));
    const auto inode = [&prf] {
      struct stat st {};
      ::stat(prf.c_str(), &st);
      return st.st_ino;
    };
    const ino_t before = inode();
    ZVLASTRUNDATA r;
    RDZVLASTRUNINFO(r, FI, k.os);
    kit::testing::FailingCalls calls;
    calls.failing = c.step;
    calls.err = c.err;
    ASSERT_TRUE(WRZVLASTRUNINFO(r, FI, k.os, k.windows, "/data/line1.zvx", 2, nullptr, calls));
    EXPECT_EQ(read(prf), golden(kept, "/qx/beam.hvx", "/data/line1.zvx"));
    EXPECT_EQ(inode() == before, c.step != Step::None);
    EXPECT_EQ(fs::directory_iterator(root)->path(), prf);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
  }
}

// A failure of the write itself, or a rename that fails for another reason
// than a refusal, where the folder took the temporary file, leaves the old
// file as it was: it is not written in place instead.
TEST_F(LastRunFile, AFailedWriteLeavesTheOldFile) {
  using Step = kit::testing::FailingCalls::Step;
  const std::string old = golden(SIBLING, "/qx/beam.hvx", "/old.zvx");
  k.os.environment["ZVDIR"] = root;
  for (const Refusal& c : {Refusal{"write", Step::Write, ENOSPC}, Refusal{"rename", Step::Rename, EIO}}) {
    SCOPED_TRACE(c.name);
    writeFile(at("ZV95.PRF"), old);
    RDZVLASTRUNINFO(R, FI, k.os);
    kit::testing::FailingCalls calls;
    calls.failing = c.step;
    calls.err = c.err;
    EXPECT_FALSE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, "/data/line1.zvx", 2, nullptr, calls));
    EXPECT_EQ(read(at("ZV95.PRF")), old);
  }
}

TEST_F(LastRunFile, AWriteThatCannotBeMadeFailsCleanly) {
  put("plain");
  k.os.environment["QXDIR"] = at("plain");  // a regular file where a folder should be
  EXPECT_FALSE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("x.zvx"), 2));
  EXPECT_EQ(R.LASTRUNPRFFILE, "");
  EXPECT_EQ(R.LASTFILEOPENED[2], at("x.zvx"));  // still remembered for this run
  EXPECT_FALSE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("x.zvx"), 3));  // no such slot
}

TEST_F(LastRunFile, APathTooLongForItsFieldIsStoredBlank) {
  k.os.environment["QXDIR"] = root;
  const std::string longName = "/" + std::string(300, 'a') + "/line.zvx";
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, longName, 2));
  const std::string bytes = read(at("ZV95.PRF"));
  ASSERT_EQ(bytes.size(), 548U);
  EXPECT_EQ(bytes.substr(290, 256), std::string(256, ' '));
}

// A name that fills its 256 bytes exactly is kept; one byte more and it is
// stored blank.
TEST_F(LastRunFile, ANameOfExactly256BytesIsKeptAnd257StoredBlank) {
  k.os.environment["QXDIR"] = root;
  for (const std::size_t length : {std::size_t{256}, std::size_t{257}}) {
    SCOPED_TRACE(length);
    const std::string name = "/" + std::string(length - 10, 'a') + "/line.zvx";
    ASSERT_EQ(name.size(), length);
    ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, name, 2));
    EXPECT_EQ(read(at("ZV95.PRF")).substr(290, 256), length == 256 ? name : std::string(256, ' '));
  }
}

// The sibling's slot goes back byte for byte as it was read: its numbers and
// its name with the NULs it is padded with, not blanks. Our own slot's new
// name is blank-padded.
TEST_F(LastRunFile, TheSiblingsSlotIsWrittenBackByteForByte) {
  const std::string prf = at("ZV95.PRF");
  const std::int32_t sibling[8] = {-7, -1, 123456, -1, 0x7fffffff, -1, -2147483647 - 1, -1};
  std::string bytes = golden(sibling, "", "/old.zvx");
  const std::string nulPadded = std::string("/qx/beam.hvx") + std::string(244, '\0');
  bytes.replace(34, 256, nulPadded);
  writeFile(prf, bytes);
  k.os.environment["ZVDIR"] = root;
  RDZVLASTRUNINFO(R, FI, k.os);
  ASSERT_EQ(R.LASTFILEOPENED[1], "/qx/beam.hvx");
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, "/data/line1.zvx", 2));
  const std::int32_t after[8] = {-7, 10, 123456, 20, 0x7fffffff, 1024, -2147483647 - 1, 700};
  std::string want = golden(after, "", "/data/line1.zvx");
  want.replace(34, 256, nulPadded);
  EXPECT_EQ(read(prf), want);
}

TEST_F(LastRunFile, TheFileIsChosenInItsOrder) {
  // Nothing anywhere: nothing is written.
  EXPECT_FALSE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("a.zvx"), 2));
  // The settings file along PATH: the record goes beside it.
  put("qx/ZV.INI");
  k.os.environment["PATH"] = at("bin") + ":" + at("qx");
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("a.zvx"), 2));
  EXPECT_EQ(R.LASTRUNPRFFILE, at("qx/ZV95.PRF"));
  // A record along PATH comes before it once LASTRUNPRFFILE is gone.
  put("bin/ZV95.PRF", "");
  fs::remove(at("qx/ZV95.PRF"));
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("a.zvx"), 2));
  EXPECT_EQ(R.LASTRUNPRFFILE, at("bin/ZV95.PRF"));
  // QXDIR, with or without its "/", before PATH.
  R.LASTRUNPRFFILE.clear();
  k.os.environment["QXDIR"] = mkdir("share") + "/";
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("a.zvx"), 2));
  EXPECT_EQ(R.LASTRUNPRFFILE, at("share/ZV95.PRF"));
  // Later writes of the run go to the same file while it exists.
  k.os.environment["QXDIR"] = mkdir("other");
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, "rel.zvx", 2));
  EXPECT_EQ(R.LASTRUNPRFFILE, at("share/ZV95.PRF"));
  EXPECT_EQ(R.LASTFILEOPENED[2], at("rel.zvx"));  // made whole in the current folder
}

// The file the program holds open (the aperture file, made along PATH after
// the run found no record anywhere) is where the next write would go; it is
// left as it is, and the record is written there once the hold ends.
TEST_F(LastRunFile, TheFileTheProgramHoldsIsNotWritten) {
  k.os.environment["PATH"] = at("bin");
  const std::string held = put("bin/ZV95.PRF", " FILENAME: line1.zvx\n");
  const int fd = ::open(held.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  const kit::HeldFile h = kit::heldFileOf(fd, "held");
  EXPECT_FALSE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("a.zvx"), 2, &h));
  EXPECT_EQ(read(held), " FILENAME: line1.zvx\n");
  ::close(fd);
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("a.zvx"), 2));
  EXPECT_EQ(R.LASTRUNPRFFILE, held);
}

TEST_F(LastRunFile, TheLastFilesFolderBecomesCurrent) {
  const std::string f = put("data/run/line1.zvx");
  std::string dir, file;
  ZVLASTDIRECTORY(f, dir, file);
  EXPECT_EQ(dir, at("data/run/"));
  EXPECT_EQ(file, "line1.zvx");
  EXPECT_EQ(cwd(), at("data/run"));

  // Its folder removed: the nearest parent, and no file proposed, not even
  // one of the same name standing there.
  put("data/line1.zvx");
  fs::current_path(root);
  ZVLASTDIRECTORY(at("data/gone/deeper/line1.zvx"), dir, file);
  EXPECT_EQ(dir, at("data"));
  EXPECT_EQ(file, "");
  EXPECT_EQ(cwd(), at("data"));

  // The folder is there but the file is not.
  ZVLASTDIRECTORY(at("data/run/other.zvx"), dir, file);
  EXPECT_EQ(dir, at("data/run/"));
  EXPECT_EQ(file, "");

  // A name that does not say where it was: nothing changes.
  fs::current_path(root);
  ZVLASTDIRECTORY("line1.zvx", dir, file);
  EXPECT_EQ(dir, "");
  EXPECT_EQ(file, "");
  EXPECT_EQ(cwd(), root);
}

// Another running copy's aperture file is where the record would go: it is
// left as it is and nothing is said (the write is silent whatever becomes of
// it); another copy writing its own record there at the same moment (a
// shared lock) refuses nothing.
TEST_F(LastRunFile, AnotherCopysApertureFileIsNotWrittenAndNothingIsSaid) {
  k.os.environment["PATH"] = at("bin");
  const std::string file = put("bin/ZV95.PRF", " FILENAME: line1.zvx\n");
  {
    zv::test::OtherCopy other(file, LOCK_EX);
    ASSERT_TRUE(other.locked);
    EXPECT_FALSE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("a.zvx"), 2));
    EXPECT_EQ(read(file), " FILENAME: line1.zvx\n");
    EXPECT_EQ(R.LASTRUNPRFFILE, "");
    EXPECT_TRUE(k.record.starting("box ").empty());
  }
  zv::test::OtherCopy writing(file, LOCK_SH);
  ASSERT_TRUE(writing.locked);
  ASSERT_TRUE(WRZVLASTRUNINFO(R, FI, k.os, k.windows, at("a.zvx"), 2));
  EXPECT_EQ(R.LASTRUNPRFFILE, file);
  EXPECT_EQ(read(file).size(), 2u + 8u * 4u + 512u + 2u);
}

}  // namespace
}  // namespace zv
