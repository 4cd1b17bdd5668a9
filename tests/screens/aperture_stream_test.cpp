// The aperture file's stream over writes that fail part way: the element of
// the last row on disk when the failing write holds no whole row, nothing
// written after a failure although the disk has room again, and rows that
// fill the buffer many times over reaching the file in order; a target that
// is no plain file refused at once, with its kind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "screens/aperture_stream.h"
#include "tests/app/temp_folder.h"
#include "tests/support/process_limit.h"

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
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ::alarm(20);
    ApertureStream s;
    const std::string said = (s.open(path) ? "1" : "0") + s.whyNotOpened();
    const ssize_t n = ::write(out[1], said.data(), said.size());
    ::_exit(n == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  ::close(out[1]);
  std::string said;
  char buf[256];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;)
    if (n > 0) said.append(buf, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Opened r;
  r.returned = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !said.empty();
  if (r.returned) {
    r.open = said[0] == '1';
    r.why = said.substr(1);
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

}  // namespace
}  // namespace zv
