// The aperture file's stream over writes that fail part way: the element of
// the last row on disk when the failing write holds no whole row, nothing
// written after a failure although the disk has room again, and rows that
// fill the buffer many times over reaching the file in order; a target that
// is no plain file refused at once, with its kind; a file another running
// copy holds refused, and one another program replaced, moved or removed
// told.
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "screens/aperture_stream.h"
#include "tests/app/temp_folder.h"
#include "kit/files/file_lock.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/names_of_a_file.h"
#include "tests/support/other_copy.h"
#include "tests/support/process_limit.h"
#include "tests/support/said_in_a_child.h"

namespace zv {
namespace {

class ApertureStreamTest : public testing::TempFolder {
 protected:
  std::string file() const { return at("aper.txt"); }
  std::string read() const { return TempFolder::read(file()); }
  // A row of 20 characters, the element's number in its first four.
  static std::string rowText(int n) {
    std::string t = std::to_string(n);
    t.resize(20, 'r');
    return t;
  }
};

TEST_F(ApertureStreamTest, AFailureAfterTheRowsNamesTheLastRowAndNothingFollowsIt) {
  ApertureStream s;
  ASSERT_TRUE(s.open(file()));
  for (int n = 1; n <= 3; ++n) s.row(n, rowText(n));
  s.flush();  // 63 bytes: three rows
  {
    // Room for the empty line and 10 bytes of the maxima line.
    const zv::test::ProcessLimit limit(RLIMIT_FSIZE, 63 + 1 + 10);
    ASSERT_TRUE(limit.set());
    s.line("");
    s.line(" MAX VALUES: 1.00 2.00 3.00");
    s.flush();
  }
  // The disk has room again: no later line stands after the gap.
  s.row(4, rowText(4));
  s.line("after");
  s.flush();
  const std::string line = s.takeFailureLine();
  EXPECT_EQ(line, " The aperture file could not be written: File too large: rows after element 3 are missing.");
  EXPECT_EQ(s.takeFailureLine(), "");  // told once
  s.close();
  EXPECT_EQ(s.incompleteText(), "The file is incomplete: rows after element 3 are missing (File too large).");
  EXPECT_EQ(read(), rowText(1) + "\n" + rowText(2) + "\n" + rowText(3) + "\n\n");

  // Opened again, the file starts afresh and nothing has failed.
  ASSERT_TRUE(s.open(file()));
  s.row(1, rowText(1));
  s.close();
  EXPECT_EQ(s.incompleteText(), "");
  EXPECT_EQ(read(), rowText(1) + "\n");
}

TEST_F(ApertureStreamTest, RowsOfALongLineReachTheFileInOrderAcrossManyBuffers) {
  // 20000 rows of 21 bytes: 420000 bytes, several times the buffer.
  std::string want;
  {
    ApertureStream s;
    ASSERT_TRUE(s.open(file()));
    for (int n = 1; n <= 20000; ++n) {
      s.row(n, rowText(n));
      want += rowText(n) + "\n";
    }
  }  // closed as it goes
  EXPECT_EQ(read(), want);

  // The disk full at a byte inside row 9001 of the long line.
  ApertureStream s;
  ASSERT_TRUE(s.open(file()));
  {
    const zv::test::ProcessLimit limit(RLIMIT_FSIZE, 9000 * 21 + 5);
    ASSERT_TRUE(limit.set());
    for (int n = 1; n <= 20000; ++n) s.row(n, rowText(n));
    s.flush();
  }
  EXPECT_EQ(s.takeFailureLine(),
            " The aperture file could not be written: File too large: rows after element 9000 are missing.");
  s.close();
  EXPECT_EQ(read(), want.substr(0, 9000 * 21));
}

// What an open of the stream gave, found in a child process, so that an
// open that waits (for the reader of a FIFO) fails the test rather than
// stalling it.
struct Opened {
  bool returned = false;
  bool open = false;
  std::string why;
};

Opened openInChild(const std::string& path) {
  const zv::test::ChildSaid child = zv::test::saidInAChild([&] {
    ApertureStream s;
    return (s.open(path) ? "1" : "0") + s.whyNotOpened();
  });
  Opened r;
  r.returned = child.told && !child.said.empty();
  if (r.returned) {
    r.open = child.said[0] == '1';
    r.why = child.said.substr(1);
  }
  return r;
}

// A FIFO (with or without a reader, or through a link), a device, a folder
// or a socket is no file for the table: refused at once with its kind, left
// as it is, nothing written into it. A plain file is cut to nothing and
// written from its start.
TEST_F(ApertureStreamTest, ATargetThatIsNoPlainFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(at("read-pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("pipe", at("to-pipe"));
  mkdir("folder");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = at("sock");
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  // A reader waiting on the second FIFO: an open for writing would succeed there.
  const int reader = ::open(at("read-pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  put("old.txt", "the text of an earlier table\n");

  struct Case {
    std::string path;
    bool open;
    std::string why;
  } cases[] = {
      {at("pipe"), false, "It is a FIFO, not a plain file"},
      {at("read-pipe"), false, "It is a FIFO, not a plain file"},
      {at("to-pipe"), false, "It is a FIFO, not a plain file"},
      {"/dev/null", false, "It is a character device, not a plain file"},
      {at("folder"), false, "It is a folder, not a plain file"},
      {sockPath, false, "It is a socket, not a plain file"},
      {at("no/such/aper.txt"), false, std::strerror(ENOENT)},
      {at("old.txt"), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Opened o = openInChild(c.path);
    ASSERT_TRUE(o.returned) << "the open did not return";
    EXPECT_EQ(o.open, c.open);
    EXPECT_EQ(o.why, c.why);
  }
  char byte = 0;
  EXPECT_EQ(::read(reader, &byte, 1), 0);  // no writer ever wrote into it
  ::close(reader);
  ::close(sock);
  EXPECT_TRUE(std::filesystem::is_fifo(at("pipe")));
  EXPECT_TRUE(std::filesystem::is_fifo(at("read-pipe")));
  EXPECT_TRUE(std::filesystem::is_symlink(at("to-pipe")));
  EXPECT_TRUE(std::filesystem::is_empty(at("folder")));
  EXPECT_TRUE(std::filesystem::is_socket(sockPath));
  EXPECT_FALSE(std::filesystem::exists(at("no")));
  EXPECT_EQ(testing::TempFolder::read(at("old.txt")), "");

  // In this process too: the reason goes with the failed open, and a good
  // open clears it.
  ApertureStream s;
  EXPECT_FALSE(s.open("/dev/null"));
  EXPECT_FALSE(s.is_open());
  EXPECT_EQ(s.whyNotOpened(), "It is a character device, not a plain file");
  ASSERT_TRUE(s.open(file()));
  EXPECT_EQ(s.whyNotOpened(), "");
  s.line("first");
  s.close();
  EXPECT_EQ(read(), "first\n");
}

// Another running copy's aperture file (held exclusively), or a file
// another copy is writing just then (a shared lock), by every kind of name:
// not opened, with the reason, and its table keeps every byte. A file
// another file system or name reaches is opened, cut and held exclusively
// until it is closed.
TEST_F(ApertureStreamTest, AFileAnotherCopyHoldsIsNotOpenedAndKeepsItsTable) {
  const std::string table = " FILENAME: fodo.zvx\n    1  Drft     1.00\n";
  for (const int holder : {LOCK_EX, LOCK_SH}) {
    SCOPED_TRACE(holder == LOCK_EX ? "its aperture file" : "another write");
    const std::string folder = mkdir(holder == LOCK_EX ? "ex" : "sh");
    const std::string aper = put(std::string(holder == LOCK_EX ? "ex" : "sh") + "/aper.txt", table);
    zv::test::OtherCopy other(aper, holder);
    ASSERT_TRUE(other.locked);
    zv::test::NamesOfAFile names(folder, aper);
    for (const zv::test::NameOfAFile& n : names.names) {
      SCOPED_TRACE(n.what);
      ApertureStream s;
      EXPECT_EQ(s.open(n.path), !n.reaches);
      EXPECT_EQ(s.whyNotOpened(), n.reaches ? kit::HELD_BY_ANOTHER_COPY : "");
      if (n.reaches) continue;
      EXPECT_EQ(testing::TempFolder::read(n.path), "");
      EXPECT_FALSE(zv::test::lockable(n.path, LOCK_SH));
      s.line("row");
      s.close();
      EXPECT_TRUE(zv::test::lockable(n.path, LOCK_EX));
      EXPECT_EQ(testing::TempFolder::read(n.path), "row\n");
    }
    EXPECT_EQ(testing::TempFolder::read(aper), table);
  }
}

// The lock as the calls answer it: EWOULDBLOCK refuses and cuts nothing; a
// file system without locks (ENOLCK) gets the table as before.
TEST_F(ApertureStreamTest, OnlyALockHeldElsewhereKeepsTheFileFromTheTable) {
  for (const int err : {EWOULDBLOCK, ENOLCK}) {
    SCOPED_TRACE(std::strerror(err));
    put("aper.txt", "an earlier table\n");
    kit::testing::FailingCalls calls;
    calls.failing = kit::testing::FailingCalls::Step::Lock;
    calls.err = err;
    ApertureStream s;
    const bool opened = s.open(file(), calls);
    EXPECT_EQ(opened, err == ENOLCK);
    EXPECT_EQ(s.whyNotOpened(), err == ENOLCK ? "" : kit::HELD_BY_ANOTHER_COPY);
    s.line("row");
    s.close();
    EXPECT_EQ(read(), err == ENOLCK ? "row\n" : "an earlier table\n");
  }
}

// Another program replaces, moves or removes the open file: once something
// was written after that, the stream tells it (once), and the closing box
// says it again, naming the file, as it does when that happens just before
// the close; a name that reaches the file again by the close, and a file
// left alone, tell nothing.
TEST_F(ApertureStreamTest, ANameThatNoLongerReachesTheFileIsTold) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const std::string& aper)> meanwhile;
    bool gone;
  } cases[] = {
      {"left alone", [](const std::string&) {}, false},
      {"another file renamed over it",
       [this](const std::string& aper) { fs::rename(put("other.txt", "theirs\n"), aper); }, true},
      {"removed", [](const std::string& aper) { fs::remove(aper); }, true},
      {"removed, a second link left", [this](const std::string& aper) {
         fs::create_hard_link(aper, at("keep.txt"));
         fs::remove(aper);
       }, true},
      {"renamed away", [this](const std::string& aper) { fs::rename(aper, at("moved.txt")); }, true},
      {"its folder removed", [](const std::string& aper) { fs::remove_all(fs::path(aper).parent_path()); }, true},
      {"renamed away and back", [this](const std::string& aper) {
         fs::rename(aper, at("moved.txt"));
         fs::rename(at("moved.txt"), aper);
       }, false},
  };
  const std::string told = " The aperture file " + at("tables/aper.txt") +
                           " was replaced, moved or removed by another program:"
                           " the rows written since are not in the file of that name.";
  // Each case between two traces, and after the last command's look at the
  // name, right before the close (0 pressed just as the other program
  // acted): the close looks again.
  for (const bool beforeTheClose : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(beforeTheClose ? "before the close" : "between traces");
      const std::string aper = put("tables/aper.txt", "");
      ApertureStream s;
      ASSERT_TRUE(s.open(aper));
      s.row(1, rowText(1));
      s.flush();
      EXPECT_EQ(s.takeGoneLine(), "");
      c.meanwhile(aper);
      if (!beforeTheClose) {
        EXPECT_EQ(s.takeGoneLine(), "");  // nothing written since: nothing lost yet
        s.row(2, rowText(2));
        s.flush();
        EXPECT_EQ(s.takeGoneLine(), c.gone ? told : "");
        s.row(3, rowText(3));
        s.flush();
        EXPECT_EQ(s.takeGoneLine(), "");  // told once
        EXPECT_EQ(s.takeFailureLine(), "");
      }
      s.close();
      EXPECT_EQ(s.goneText(), c.gone ? told.substr(1) : "");
      EXPECT_EQ(s.incompleteText(), "");
      std::error_code ec;
      fs::remove_all(at("tables"), ec);
      fs::remove(at("keep.txt"), ec);
      fs::remove(at("moved.txt"), ec);
    }
  }
}

}  // namespace
}  // namespace zv
