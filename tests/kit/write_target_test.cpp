// The lock between running copies of the program and the open every write
// onto a file makes under it. Another copy is stood for by a second open of
// the test's own (other_copy.h; a test below shows a real second process
// too). What is refused keeps every byte; the program's own held file is
// told as itself; a file system that keeps no lock is written as before.
#include "kit/files/write_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "kit/files/file_lock.h"
#include "tests/app/temp_folder.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/names_of_a_file.h"
#include "tests/support/other_copy.h"
#include "tests/support/said_in_a_child.h"

namespace kit {
namespace {

using testing::FailingCalls;
using Step = FailingCalls::Step;

const std::string TABLE = " FILENAME: fodo.zvx\n    1  Drft     1.00     0.50\n";

using zv::test::lockable;
using zv::test::OtherCopy;

class WriteTargetTest : public zv::testing::TempFolder {};

// The aperture file of another copy, by every kind of name: a write that
// replaces what the file holds is refused before it cuts anything, and the
// holder's next row follows its table; the names that reach another file
// are opened, cut and locked.
TEST_F(WriteTargetTest, AnotherCopysFileIsRefusedByEveryNameThatReachesIt) {
  const std::string aper = put("aper.txt", TABLE);
  OtherCopy other(aper, LOCK_EX);
  ASSERT_TRUE(other.locked);
  zv::test::NamesOfAFile names(root, aper);
  for (const zv::test::NameOfAFile& n : names.names) {
    SCOPED_TRACE(n.what);
    WriteTarget t = openWriteTarget(n.path, {.flags = O_WRONLY | O_CREAT, .cut = true});
    if (n.reaches) {
      EXPECT_EQ(t.fd, -1);
      EXPECT_EQ(t.why, HELD_BY_ANOTHER_COPY);
    } else {
      ASSERT_GE(t.fd, 0) << t.why;
      EXPECT_EQ(t.why, "");
      EXPECT_EQ(read(n.path), "");
      EXPECT_FALSE(lockable(n.path, LOCK_EX));  // held while the write goes on
      t.close();
      EXPECT_TRUE(lockable(n.path, LOCK_EX));
    }
  }
  ASSERT_EQ(::lseek(other.fd, 0, SEEK_END), static_cast<off_t>(TABLE.size()));
  ASSERT_EQ(::write(other.fd, "    2  Quad\n", 12), 12);
  EXPECT_EQ(read(aper), TABLE + "    2  Quad\n");
}

// Shared locks (the other writes of two copies) never refuse each other;
// the aperture file's exclusive lock refuses and is refused by any other.
TEST_F(WriteTargetTest, SharedWritesGoTogetherAndTheApertureFileGoesAlone) {
  struct Case {
    const char* what;
    int holder;  // 0: nobody holds the file
    bool exclusive;
    bool refused;
  } cases[] = {
      {"shared, nobody holds it", 0, false, false},
      {"exclusive, nobody holds it", 0, true, false},
      {"shared under a shared lock", LOCK_SH, false, false},
      {"exclusive under a shared lock", LOCK_SH, true, true},
      {"shared under an exclusive lock", LOCK_EX, false, true},
      {"exclusive under an exclusive lock", LOCK_EX, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = put("target.txt", TABLE);
    std::optional<OtherCopy> other;
    if (c.holder != 0) {
      other.emplace(file, c.holder);
      ASSERT_TRUE(other->locked);
    }
    WriteTarget t = openWriteTarget(file, {.flags = O_WRONLY | O_CREAT, .exclusive = c.exclusive, .cut = true});
    EXPECT_EQ(t.fd < 0, c.refused);
    EXPECT_EQ(t.why, c.refused ? HELD_BY_ANOTHER_COPY : "");
    EXPECT_EQ(read(file), c.refused ? TABLE : "");
    if (!c.refused) {
      EXPECT_EQ(lockable(file, LOCK_SH), !c.exclusive);
    }
  }
}

// The program's own held file is known by its identity before any lock is
// tried: its own words, by every name, even while it holds the file
// exclusively (a lock would call it another copy's); nothing of it changes.
TEST_F(WriteTargetTest, TheProgramsOwnHeldFileIsToldAsItself) {
  const std::string aper = put("aper.txt", TABLE);
  OtherCopy own(aper, LOCK_EX);
  ASSERT_TRUE(own.locked);
  const HeldFile held = heldFileOf(own.fd, "It is the open aperture file.");
  zv::test::NamesOfAFile names(root, aper);
  for (const zv::test::NameOfAFile& n : names.names) {
    SCOPED_TRACE(n.what);
    const WriteTarget t = openWriteTarget(n.path, {.flags = O_RDWR | O_CREAT, .held = &held, .cut = true});
    EXPECT_EQ(t.fd < 0, n.reaches);
    EXPECT_EQ(t.why, n.reaches ? "It is the open aperture file." : "");
  }
  EXPECT_EQ(read(aper), TABLE);
}

// The lock's answer as the calls give it: only EWOULDBLOCK refuses; a file
// system without locks (ENOLCK, EINVAL, EBADF of NFS for a file opened for
// writing alone) is written as before; an interrupted call is made again.
TEST_F(WriteTargetTest, OnlyAFileAnotherHoldsIsRefused) {
  struct Case {
    const char* what;
    int err;
    int times;
    bool refused;
    bool locked;  // the file is locked afterwards
  } cases[] = {
      {"held by another", EWOULDBLOCK, -1, true, false},
      {"no locks kept", ENOLCK, -1, false, false},
      {"no locks on this file", EINVAL, -1, false, false},
      {"a lock the open's mode does not allow", EBADF, -1, false, false},
      {"interrupted once", EINTR, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = put("target.txt", TABLE);
    FailingCalls calls;
    calls.failing = Step::Lock;
    calls.err = c.err;
    calls.times = c.times;
    WriteTarget t = openWriteTarget(file, {.flags = O_WRONLY | O_CREAT, .cut = true, .calls = &calls});
    EXPECT_EQ(t.fd < 0, c.refused);
    EXPECT_EQ(t.why, c.refused ? HELD_BY_ANOTHER_COPY : "");
    EXPECT_EQ(read(file), c.refused ? TABLE : "");
    EXPECT_EQ(!c.refused && !lockable(file, LOCK_EX), c.locked);
  }
}

// Another running process holding the file exclusively (as its aperture
// file) refuses this one's write; once it has ended, the write goes ahead.
TEST_F(WriteTargetTest, ALockOfAnotherProcessRefuses) {
  const std::string aper = put("aper.txt", TABLE);
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::close(done[1]);  // so that the parent's close ends the wait
    ::alarm(30);       // a hang guard
    WriteTarget held = openWriteTarget(aper, {.flags = O_WRONLY, .exclusive = true});
    const char said = held.fd >= 0 ? '1' : '0';
    char byte = 0;
    const bool told = ::write(ready[1], &said, 1) == 1;
    const bool waited = ::read(done[0], &byte, 1) >= 0;
    ::_exit(told && waited ? 0 : 1);
  }
  ::close(ready[1]);
  ::close(done[0]);
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  EXPECT_EQ(said, '1');
  const WriteTarget refused = openWriteTarget(aper, {.flags = O_WRONLY, .cut = true});
  EXPECT_EQ(refused.why, HELD_BY_ANOTHER_COPY);
  EXPECT_EQ(read(aper), TABLE);
  ::close(done[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  const WriteTarget after = openWriteTarget(aper, {.flags = O_WRONLY, .cut = true});
  EXPECT_GE(after.fd, 0) << after.why;
  EXPECT_EQ(read(aper), "");
}

// What a plot file's open made of a target, told by a child process, so
// that an open that waits for ever is ended by the child's alarm and fails
// the test rather than hanging it: refused and why, else whether the
// descriptor still would not wait (as a write should) and whether "page"
// went into it whole.
struct DeviceOpen {
  bool hung = false;
  bool refused = false;
  std::string why;
  bool nonBlocking = false;
  bool written = false;
};

DeviceOpen openedInAChild(const std::string& path) {
  const zv::test::ChildSaid child = zv::test::saidInAChild([&] {
    WriteTarget t = openWriteTarget(path, {.flags = O_WRONLY | O_CREAT, .devices = true, .cut = true});
    std::string said = t.fd < 0 ? "R" : "O";
    if (t.fd >= 0) {
      said += (::fcntl(t.fd, F_GETFL) & O_NONBLOCK) != 0 ? "N" : "-";
      said += ::write(t.fd, "page", 4) == 4 ? "W" : "-";
    }
    return said + t.why;
  });
  DeviceOpen r;
  r.hung = child.hung;
  const std::string& said = child.said;
  if (!child.told || said.empty()) return r;
  r.refused = said[0] == 'R';
  if (r.refused) {
    r.why = said.substr(1);
  } else if (said.size() >= 3) {
    r.nonBlocking = said[1] == 'N';
    r.written = said[2] == 'W';
    r.why = said.substr(3);
  }
  return r;
}

// A plot file may be a device or a FIFO (a plotter's, a spooler's), but its
// open never waits: a FIFO that no program reads from, by its name or a
// symbolic link, is refused at once with what it is, and stays a FIFO; one
// being read, and a device, are opened and written with ordinary waiting
// writes, as before, whatever lock another program holds on them (an
// aperture file is always a plain file, so theirs is no copy's).
TEST_F(WriteTargetTest, APlotFileOpenNeverWaitsForAFifosReader) {
  const std::string fifo = at("trace000-2.SVG"), beingRead = at("read.SVG");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(beingRead.c_str(), 0644), 0);
  std::filesystem::create_symlink(fifo, at("linked.SVG"));
  const std::string plain = put("plain.SVG", TABLE);
  // The reader's end, open before the write's (it does not wait either).
  const int reader = ::open(beingRead.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::flock(reader, LOCK_EX | LOCK_NB), 0);
  // The device locked too; should some other process hold a lock on it
  // already, that one stands in for ours.
  const int device = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(device, 0);
  ::flock(device, LOCK_EX | LOCK_NB);
  struct Case {
    const char* what;
    std::string path;
    bool refused;
    const char* why;
  } cases[] = {
      {"a FIFO nobody reads", fifo, true, FIFO_WITHOUT_READER},
      {"a symbolic link to it", at("linked.SVG"), true, FIFO_WITHOUT_READER},
      {"a FIFO being read", beingRead, false, ""},
      {"a device", "/dev/null", false, ""},
      {"a plain file", plain, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DeviceOpen got = openedInAChild(c.path);
    ASSERT_FALSE(got.hung) << "the open waited";
    EXPECT_EQ(got.refused, c.refused);
    EXPECT_EQ(got.why, c.why);
    if (!c.refused) {
      EXPECT_FALSE(got.nonBlocking);
      EXPECT_TRUE(got.written);
    }
  }
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 4);
  EXPECT_EQ(std::string(got, 4), "page");
  ::close(reader);
  ::close(device);
  EXPECT_EQ(read(plain), "page");
}

}  // namespace
}  // namespace kit
