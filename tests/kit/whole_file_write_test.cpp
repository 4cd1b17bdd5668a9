// The save every window shares: what the file is afterwards (bytes, owner,
// group, mode, inode, the names beside it) where another file replaces it,
// where it is written in place with its old bytes kept, where a step of that
// fails or the process is killed, where the target is no plain file, where
// the file was changed on disk since the caller read it, and where another
// running copy of the program holds it. Failures come
// through the calls, so a run as root proves them too; what needs root to
// set up (another user's file) is skipped otherwise and says so.
#include "kit/files/whole_file_write.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kit/files/file_lock.h"
#include "tests/app/temp_folder.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/every_hold_and_name.h"
#include "tests/support/other_copy.h"

namespace kit {
namespace {

namespace fs = std::filesystem;
using testing::FailingCalls;
using Step = FailingCalls::Step;

struct Status {
  ino_t inode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  nlink_t links = 0;
};

Status statusOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777), st.st_nlink};
}

// The calls with the copy's file refused, as a folder that takes no new file does.
struct CopyRefused : FailingCalls {
  bool refuseCopy = true;
  int open(const char* path, int flags, mode_t mode) override {
    if (refuseCopy && std::string(path).ends_with(".before-save")) {
      errno = EACCES;
      return -1;
    }
    return FailingCalls::open(path, flags, mode);
  }
};

FileWriteResult save(const std::string& target, const std::string& text, FileWriteCalls& calls) {
  FileWriteOptions how;
  how.calls = &calls;
  return WRITEWHOLEFILE(target, text, how);
}

const std::string OLD = "&DATA\n N1=1, N2=17\n BEAMI= 0.0 0.764 0.0 0.327\n&END\n";  // 53 bytes
const std::string SHORTER = "&DATA\n N1=2\n&END\n";
const std::string LONGER = OLD + "! matched on the bench, twice as long as before it was\n";

class WholeFileWrite : public zv::testing::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    file = put("line.zvx", OLD);
    ::chmod(file.c_str(), 0640);
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string file;
};

// Root only: another user's file in a shared folder keeps its owner, group
// and mode (set-id bits too, which a change of owner clears) when a new file
// replaces it.
TEST_F(WholeFileWrite, AnotherUsersFileReplacedKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: giving the file another user's owner and group";
  ASSERT_EQ(::chown(file.c_str(), 1001, 3000), 0);
  ASSERT_EQ(::chmod(file.c_str(), 06750), 0);
  const ino_t before = statusOf(file).inode;
  FailingCalls calls;
  const FileWriteResult r = save(file, LONGER, calls);
  ASSERT_TRUE(r.written()) << r.why;
  EXPECT_EQ(read(file), LONGER);
  const Status after = statusOf(file);
  EXPECT_NE(after.inode, before);  // replaced whole
  EXPECT_EQ(after.owner, 1001u);
  EXPECT_EQ(after.group, 3000u);
  EXPECT_EQ(after.mode, 06750u);
  EXPECT_FALSE(calls.wroteInPlace);
  EXPECT_EQ(entries(), std::vector<std::string>{"line.zvx"});
}

// Root only, to set it up: in a shared folder (root:3000, 0770) user 1002 of
// group 3000 saves user 1001's file (1001:3000, 0660). The new file could
// not take 1001 as its owner, so the file is written in place: its owner,
// group, mode and inode stay, and its owner can still read it.
TEST_F(WholeFileWrite, ASaveByAnotherMemberOfASharedFolderKeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: a shared folder with files of other users";
  ASSERT_EQ(::chmod(root.c_str(), 0711), 0);
  const std::string shared = mkdir("shared");
  ASSERT_EQ(::chown(shared.c_str(), 0, 3000), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0770), 0);
  const std::string theirs = put("shared/line.zvx", OLD);
  ASSERT_EQ(::chown(theirs.c_str(), 1001, 3000), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0660), 0);
  const ino_t before = statusOf(theirs).inode;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(3000) != 0 || ::setuid(1002) != 0) ::_exit(2);
    ::_exit(WRITEWHOLEFILE(theirs, LONGER).written() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(theirs), LONGER);
  const Status after = statusOf(theirs);
  EXPECT_EQ(after.inode, before);
  EXPECT_EQ(after.owner, 1001u);
  EXPECT_EQ(after.group, 3000u);
  EXPECT_EQ(after.mode, 0660u);
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

// One's own file with its set-id bits keeps them, replaced whole or written
// in place (a second link): the owner and the text are given first, each
// of which clears them for any user but root, and the mode after. Run as
// root, the save is made by the user nobody, whose writes clear them.
TEST_F(WholeFileWrite, TheSetIdBitsOfOnesOwnFileAreKept) {
  constexpr uid_t NOBODY = 65534;
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace);
    if (inPlace) fs::create_hard_link(file, at("other.zvx"));
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(root.c_str(), NOBODY, NOBODY), 0);
      ASSERT_EQ(::chown(file.c_str(), NOBODY, NOBODY), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), 06750), 0);
    ASSERT_EQ(statusOf(file).mode, 06750u) << "the file's group is not the user's";
    const auto saveIt = [&] {
      FailingCalls calls;
      const FileWriteResult r = save(file, inPlace ? SHORTER : LONGER, calls);
      return r.written() && calls.wroteInPlace == inPlace && r.stamp == fileStamp(file);
    };
    if (::geteuid() == 0) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) ::_exit(2);
        ::_exit(saveIt() ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
      EXPECT_TRUE(saveIt());
    }
    EXPECT_EQ(read(file), inPlace ? SHORTER : LONGER);
    EXPECT_EQ(statusOf(file).mode, 06750u);
  }
}

// Where another file cannot replace this one without a loss, it is written
// in place: the same inode, owner, group and mode, every link reading the
// new bytes, and nothing left beside it. Where nothing stands in the way, a
// new file with the same owner, group and mode replaces it whole (the
// atomic way).
struct WayCase {
  const char* name;
  Step step;  // the call that refuses the replacing write
  int err;
  bool secondLink;
  bool inPlace;
};

class SaveWay : public WholeFileWrite, public ::testing::WithParamInterface<WayCase> {};

TEST_P(SaveWay, KeepsTheOwnerGroupModeAndLinks) {
  const WayCase& c = GetParam();
  if (c.secondLink) fs::create_hard_link(file, at("other.zvx"));
  const Status before = statusOf(file);
  FailingCalls calls;
  calls.failing = c.step;
  calls.err = c.err;
  const FileWriteResult r = save(file, SHORTER, calls);
  ASSERT_TRUE(r.written()) << r.why;
  EXPECT_EQ(calls.wroteInPlace, c.inPlace);
  EXPECT_EQ(calls.copyAtWrite, c.inPlace);
  EXPECT_EQ(read(file), SHORTER);
  const Status after = statusOf(file);
  EXPECT_EQ(after.inode == before.inode, c.inPlace);
  EXPECT_EQ(after.owner, before.owner);
  EXPECT_EQ(after.group, before.group);
  EXPECT_EQ(after.mode, 0640u);
  EXPECT_EQ(after.links, c.secondLink ? 2u : 1u);
  EXPECT_EQ(r.stamp, fileStamp(file));
  if (c.secondLink) {
    EXPECT_EQ(read(at("other.zvx")), SHORTER);
    EXPECT_EQ(entries(), (std::vector<std::string>{"line.zvx", "other.zvx"}));
  } else {
    EXPECT_EQ(entries(), std::vector<std::string>{"line.zvx"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SaveWay,
    ::testing::Values(WayCase{"nothing in the way", Step::None, 0, false, false},
                      WayCase{"second link", Step::None, 0, true, true},
                      WayCase{"owner change refused", Step::Fchown, EPERM, false, true},
                      WayCase{"attributes not copied", Step::Attributes, ENOTSUP, false, true},
                      WayCase{"folder takes no new file", Step::OpenUnnamed, EACCES, false, true},
                      WayCase{"read-only folder entry", Step::OpenUnnamed, EROFS, false, true},
                      WayCase{"sticky folder, another's file", Step::Rename, EPERM, false, true}));

// An extended attribute of the old file (an ACL is one) goes to the new one.
TEST_F(WholeFileWrite, ExtendedAttributesGoToTheNewFile) {
  const std::string value = "bench 7";
  if (::setxattr(file.c_str(), "user.zv.note", value.data(), value.size(), 0) != 0)
    GTEST_SKIP() << "this file system takes no user attributes: " << std::strerror(errno);
  FailingCalls calls;
  ASSERT_TRUE(save(file, LONGER, calls).written());
  EXPECT_FALSE(calls.wroteInPlace);
  char got[64] = {};
  const ssize_t n = ::getxattr(file.c_str(), "user.zv.note", got, sizeof got);
  ASSERT_GE(n, 0) << std::strerror(errno);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(n)), value);
}

// The mode an existing file has is kept also where the umask would change
// it, on both ways of making the temporary file; a new file gets the umask's.
TEST_F(WholeFileWrite, TheModeIsKeptWhateverTheUmask) {
  ::chmod(file.c_str(), 0664);
  const mode_t before = ::umask(022);
  for (const int refused : {0, EOPNOTSUPP}) {
    SCOPED_TRACE(refused);
    FailingCalls calls;
    calls.refuseUnnamed = refused;
    EXPECT_TRUE(save(file, LONGER, calls).written());
    EXPECT_EQ(statusOf(file).mode, 0664u);
    EXPECT_FALSE(calls.wroteInPlace);
    EXPECT_FALSE(calls.tempSeen.empty());
    const std::string fresh = at("fresh" + std::to_string(refused) + ".zvx");
    EXPECT_TRUE(save(fresh, "x\n", calls).written());
    EXPECT_EQ(statusOf(fresh).mode, 0644u);
  }
  ::umask(before);
}

// A folder or file system short of room or means (a full disk, a spent
// quota, a failing device) is no reason to write into the file itself: the
// replacing write failed cleanly, and an in-place write there could be cut
// short with nothing to put back. The save fails with the reason, and the
// file stays as it was.
struct ShortCase {
  const char* name;
  Step step;
  int err;
};

class ShortOfRoom : public WholeFileWrite, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortOfRoom, FailsAndLeavesTheFileAsItWas) {
  const ShortCase& c = GetParam();
  const FileStamp before = fileStamp(file);
  FailingCalls calls;
  calls.failing = c.step;
  calls.err = c.err;
  const FileWriteResult r = save(file, LONGER, calls);
  EXPECT_EQ(r.why, std::strerror(c.err));
  EXPECT_FALSE(calls.wroteInPlace);
  EXPECT_EQ(read(file), OLD);
  EXPECT_EQ(fileStamp(file), before);
  EXPECT_EQ(damageText(r), "");
  EXPECT_EQ(entries(), std::vector<std::string>{"line.zvx"});
}

INSTANTIATE_TEST_SUITE_P(
    Shortages, ShortOfRoom,
    ::testing::Values(ShortCase{"no room for a new file", Step::OpenUnnamed, ENOSPC},
                      ShortCase{"quota spent", Step::OpenUnnamed, EDQUOT},
                      ShortCase{"device failing", Step::OpenUnnamed, EIO},
                      ShortCase{"too many open files", Step::OpenUnnamed, EMFILE},
                      ShortCase{"no room for the attributes", Step::Attributes, ENOSPC},
                      ShortCase{"quota spent on the attributes", Step::Attributes, EDQUOT}));

// The question about a file changed on disk may stand a long time: what the
// save does is decided by the file as it is after the answer. A second link
// made meanwhile gets the file written in place (the link reads the new
// text) with the mode it has now; a FIFO put in its place is refused.
TEST_F(WholeFileWrite, TheFileIsLookedAtAgainAfterTheQuestion) {
  const FileStamp known = fileStamp(file);
  std::ofstream(file, std::ios::app | std::ios::binary) << "!";  // changed on disk
  FileWriteOptions how;
  how.known = &known;
  how.replaceChanged = [&] {
    fs::create_hard_link(file, at("other.zvx"));
    ::chmod(file.c_str(), 0604);
    return true;
  };
  const ino_t before = statusOf(file).inode;
  const FileWriteResult r = WRITEWHOLEFILE(file, LONGER, how);
  ASSERT_TRUE(r.written()) << r.why;
  EXPECT_EQ(read(file), LONGER);
  EXPECT_EQ(read(at("other.zvx")), LONGER);
  EXPECT_EQ(statusOf(file).inode, before);
  EXPECT_EQ(statusOf(file).mode, 0604u);
  EXPECT_EQ(r.stamp, fileStamp(file));

  const std::string pipe = at("pipe.zvx");
  const std::string regular = put("pipe.zvx", OLD);
  const FileStamp plain = fileStamp(regular);
  std::ofstream(regular, std::ios::app | std::ios::binary) << "!";
  how.known = &plain;
  how.replaceChanged = [&] {
    fs::remove(pipe);
    return ::mkfifo(pipe.c_str(), 0644) == 0;
  };
  EXPECT_EQ(WRITEWHOLEFILE(pipe, LONGER, how).why, "It is a FIFO, not a plain file");
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// The file written in place is the one the save looked at: one put in its
// place meanwhile (another program's save, or another user's file in a
// shared folder) is not written into, and the save says so.
TEST_F(WholeFileWrite, AFileReplacedBeforeTheInPlaceWriteIsLeftAlone) {
  fs::create_hard_link(file, at("other.zvx"));  // so that it is written in place
  const std::string theirs = "&DATA\n N1=9\n&END\n";
  put("swap.zvx", theirs);
  struct ReplacedAtOpen : FailingCalls {
    std::string file, swap;
    int open(const char* path, int flags, mode_t mode) override {
      if (path == file && !swap.empty()) {
        fs::rename(swap, file);
        swap.clear();
      }
      return FailingCalls::open(path, flags, mode);
    }
  } calls;
  calls.file = file;
  calls.swap = at("swap.zvx");
  const FileWriteResult r = save(file, SHORTER, calls);
  EXPECT_EQ(r.why, "It was replaced by another file while it was being saved");
  EXPECT_FALSE(calls.wroteInPlace);
  EXPECT_EQ(read(file), theirs);
  EXPECT_EQ(read(at("other.zvx")), OLD);
  EXPECT_EQ(damageText(r), "");
  EXPECT_EQ(entries(), (std::vector<std::string>{"line.zvx", "other.zvx"}));
}

// A folder with a default access list gives every new file in it that list.
// The file replaced had none (its owner removed it): the new one gets none
// either, so nobody the list names gains access by a save.
TEST_F(WholeFileWrite, AnAccessListTheOldFileLacksIsNotGivenToTheNewOne) {
  // user::rwx user:1001:rwx group::r-x mask::rwx other::---, as the kernel stores it.
  const std::uint16_t tags[5][2] = {{0x01, 7}, {0x02, 7}, {0x04, 5}, {0x10, 7}, {0x20, 0}};
  const std::uint32_t ids[5] = {0xffffffffu, 1001u, 0xffffffffu, 0xffffffffu, 0xffffffffu};
  std::string acl(4, '\0');
  acl[0] = 2;  // version
  for (int k = 0; k < 5; ++k) {
    char e[8];
    std::memcpy(e, tags[k], 4);
    std::memcpy(e + 4, &ids[k], 4);
    acl.append(e, 8);
  }
  const std::string folder = mkdir("listed");
  if (::setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "this file system takes no access lists: " << std::strerror(errno);
  const std::string target = put("listed/line.zvx", OLD);
  ASSERT_EQ(::removexattr(target.c_str(), "system.posix_acl_access"), 0) << std::strerror(errno);
  ::chmod(target.c_str(), 0640);
  FailingCalls calls;
  const FileWriteResult r = save(target, LONGER, calls);
  ASSERT_TRUE(r.written()) << r.why;
  EXPECT_EQ(read(target), LONGER);
  EXPECT_EQ(::getxattr(target.c_str(), "system.posix_acl_access", nullptr, 0), -1);
  EXPECT_EQ(errno, ENODATA);
  EXPECT_EQ(statusOf(target).mode, 0640u);
}

// A new file in a folder that takes none cannot be written in place: the
// folder's reason, and nothing made.
TEST_F(WholeFileWrite, ANewFileInAFolderThatTakesNoneFailsWithItsReason) {
  FailingCalls calls;
  calls.failing = Step::OpenUnnamed;
  calls.err = EACCES;
  const FileWriteResult r = save(at("new.zvx"), "x\n", calls);
  EXPECT_EQ(r.why, "Permission denied");
  EXPECT_FALSE(calls.wroteInPlace);
  EXPECT_EQ(entries(), std::vector<std::string>{"line.zvx"});
}

// A file its user may write but not read (mode 0200; the calls refuse its
// opening for reading as the system does for any user but root): replaced
// as ever, still locked against another copy; written in place it would
// have to be read, and is refused as before, both names keeping their bytes.
TEST_F(WholeFileWrite, AFileItsUserMayWriteButNotReadIsSavedAsBefore) {
  struct WriteOnly : FailingCalls {
    std::string target;
    int open(const char* path, int flags, mode_t mode) override {
      if (path == target && (flags & O_ACCMODE) != O_WRONLY) {
        errno = EACCES;
        return -1;
      }
      return FailingCalls::open(path, flags, mode);
    }
  };
  struct Case {
    const char* what;
    bool hardLink, heldByAnother;
    std::string why;  // empty: saved
  } cases[] = {
      {"one link: replaced", false, false, ""},
      {"two links: to be written in place", true, false, "Permission denied"},
      {"another copy's aperture file", false, true, HELD_BY_ANOTHER_COPY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("line.zvx", OLD);
    if (c.hardLink) fs::create_hard_link(file, at("other.zvx"));
    std::optional<zv::test::OtherCopy> other;
    if (c.heldByAnother) {
      other.emplace(file, LOCK_EX);
      ASSERT_TRUE(other->locked);
    }
    ::chmod(file.c_str(), 0200);
    WriteOnly calls;
    calls.target = file;
    const FileWriteResult r = save(file, LONGER, calls);
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(r.why, c.why);
    EXPECT_EQ(read(file), c.why.empty() ? LONGER : OLD);
    EXPECT_FALSE(calls.wroteInPlace);
    if (c.hardLink) {
      EXPECT_EQ(read(at("other.zvx")), OLD);
    }
    fs::remove(at("other.zvx"));
  }
}

// A FIFO, a device or a folder is no file to save into: refused before
// anything opens it (a FIFO would block the open), nothing written.
TEST_F(WholeFileWrite, ATargetThatIsNoPlainFileIsRefused) {
  ASSERT_EQ(::mkfifo(at("pipe.zvx").c_str(), 0644), 0);
  mkdir("folder.zvx");
  fs::create_symlink("pipe.zvx", at("to-pipe.zvx"));
  struct Case {
    std::string target, why;
  } cases[] = {{at("pipe.zvx"), "It is a FIFO, not a plain file"},
               {at("to-pipe.zvx"), "It is a FIFO, not a plain file"},
               {"/dev/null", "It is a character device, not a plain file"},
               {at("folder.zvx"), "It is a folder, not a plain file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    FailingCalls calls;
    const FileWriteResult r = save(c.target, "x\n", calls);
    EXPECT_EQ(r.why, c.why);
    EXPECT_TRUE(calls.tempSeen.empty());
    EXPECT_FALSE(calls.wroteInPlace);
  }
  EXPECT_TRUE(fs::is_fifo(at("pipe.zvx")));
  EXPECT_TRUE(fs::is_empty(at("folder.zvx")));
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder.zvx", "line.zvx", "pipe.zvx", "to-pipe.zvx"}));
}

// The file the program holds open and writes at its own offset is refused
// by every name that reaches it: its own, a second (hard) link, a symbolic
// link and a path through "..". Nothing is written anywhere, and what the
// holder writes next follows its earlier bytes. Another file is saved as
// ever with the hold in place.
TEST_F(WholeFileWrite, TheHeldFileIsRefusedByEveryNameThatReachesIt) {
  const std::string held = put("aper.txt", "header\n");
  const int fd = ::open(held.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::link(held.c_str(), at("keep.txt").c_str()), 0);
  fs::create_symlink("aper.txt", at("to-aper.txt"));
  mkdir("sub");
  const HeldFile h = heldFileOf(fd, "It is held.");
  const ino_t inode = statusOf(held).inode;
  for (const std::string& name : {held, at("keep.txt"), at("to-aper.txt"), at("sub/../aper.txt")}) {
    SCOPED_TRACE(name);
    FailingCalls calls;
    FileWriteOptions how;
    how.calls = &calls;
    how.held = &h;
    const FileWriteResult r = WRITEWHOLEFILE(name, "&DATA\n&END\n", how);
    EXPECT_FALSE(r.written());
    EXPECT_EQ(r.why, "It is held.");
    EXPECT_TRUE(calls.tempSeen.empty());
    EXPECT_FALSE(calls.wroteInPlace);
  }
  ASSERT_EQ(::write(fd, "row 1\n", 6), 6);
  ::close(fd);
  EXPECT_EQ(read(held), "header\nrow 1\n");
  EXPECT_EQ(statusOf(held).inode, inode);
  EXPECT_EQ(statusOf(at("keep.txt")).inode, inode);

  FileWriteOptions how;
  how.held = &h;
  EXPECT_TRUE(WRITEWHOLEFILE(file, LONGER, how).written());
  EXPECT_EQ(read(file), LONGER);
}

// The program's own held file (told by its own words, although it holds
// the file locked as its aperture file) and another running copy's aperture
// file, by every kind of name and either way a save goes (one link: another
// file would replace it; two: it would be written in place): refused before
// anything of the file changes, so the holder's next row follows its table
// in the file its name reaches. The names that reach other files are saved.
TEST_F(WholeFileWrite, AHeldFileIsRefusedByEveryNameThatReachesIt) {
  for (const bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "two links" : "one link");
    zv::test::forEveryHoldAndName(
        at(hardLink ? "two" : "one"), " FILENAME: fodo.zvx\n    1  Drft     1.00\n",
        [&](const zv::test::NameOfAFile& n, const HeldFile& hold, const std::string& why) {
          FailingCalls calls;
          FileWriteOptions how;
          how.calls = &calls;
          how.held = &hold;
          const FileWriteResult r = WRITEWHOLEFILE(n.path, LONGER, how);
          if (n.reaches) {
            EXPECT_EQ(r.why, why);
            EXPECT_TRUE(calls.tempSeen.empty());
            EXPECT_FALSE(calls.wroteInPlace);
            EXPECT_EQ(damageText(r), "");
          } else {
            EXPECT_TRUE(r.written()) << r.why;
            EXPECT_EQ(read(n.path), LONGER);
          }
        },
        hardLink);
  }
}

// What another copy does to the save, either way: its aperture file (a lock
// the calls refuse with EWOULDBLOCK, or one it holds) is refused; another
// copy's save meanwhile (a shared lock), and a file system that keeps no
// locks, let the file be saved.
TEST_F(WholeFileWrite, OnlyAnotherCopysApertureFileRefusesTheSave) {
  struct Case {
    const char* what;
    int holder;  // the other copy's lock, 0 for none
    int err;     // the lock call fails so, 0 when it does not fail
    bool written;
  } cases[] = {
      {"held by another copy", LOCK_EX, 0, false},
      {"refused by the calls", 0, EWOULDBLOCK, false},
      {"another copy's save meanwhile", LOCK_SH, 0, true},
      {"no locks kept", 0, ENOLCK, true},
      {"no locks on this file system", 0, EINVAL, true},
  };
  for (const bool hardLink : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(hardLink ? "two links" : "one link");
      put("line.zvx", OLD);
      if (hardLink) fs::create_hard_link(file, at("other.zvx"));
      std::optional<zv::test::OtherCopy> other;
      if (c.holder != 0) other.emplace(file, c.holder);
      FailingCalls calls;
      if (c.err != 0) {
        calls.failing = Step::Lock;
        calls.err = c.err;
      }
      const FileWriteResult r = save(file, LONGER, calls);
      EXPECT_EQ(r.written(), c.written) << r.why;
      EXPECT_EQ(r.why, c.written ? "" : HELD_BY_ANOTHER_COPY);
      EXPECT_EQ(read(file), c.written ? LONGER : OLD);
      if (hardLink) {
        EXPECT_EQ(read(at("other.zvx")), read(file));
      }
      fs::remove(at("other.zvx"));
    }
  }
}

// The save holds its lock from before it changes anything until the file is
// written or replaced: at each write (into the file itself or into the file
// that replaces it) and at the rename, another copy could take no lock on
// the file; afterwards it can.
TEST_F(WholeFileWrite, TheLockIsHeldUntilTheFileIsWrittenOrReplaced) {
  struct Probe : FailingCalls {
    std::string target;
    int looks = 0, free = 0;
    void look() {
      ++looks;
      if (zv::test::lockable(target, LOCK_EX)) ++free;
    }
    ssize_t write(int fd, const void* data, size_t n) override {
      look();
      return FailingCalls::write(fd, data, n);
    }
    int rename(const char* from, const char* to) override {
      look();
      return FailingCalls::rename(from, to);
    }
  };
  for (const bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "written in place" : "replaced");
    put("line.zvx", OLD);
    if (hardLink) fs::create_hard_link(file, at("other.zvx"));
    Probe calls;
    calls.target = file;
    ASSERT_TRUE(save(file, LONGER, calls).written());
    EXPECT_EQ(calls.wroteInPlace, hardLink);
    EXPECT_GE(calls.looks, 2);  // the copy and the text; the text and the rename
    EXPECT_EQ(calls.free, 0);
    EXPECT_TRUE(zv::test::lockable(file, LOCK_EX));
    fs::remove(at("other.zvx"));
  }
}

// The question about a file changed on disk may stand while another copy
// takes the file as its aperture file: the lock is tried after the answer,
// and the save is refused.
TEST_F(WholeFileWrite, AFileAnotherCopyTookDuringTheQuestionIsRefused) {
  const FileStamp known = fileStamp(file);
  std::ofstream(file, std::ios::app | std::ios::binary) << "!";  // changed on disk
  std::optional<zv::test::OtherCopy> other;
  FileWriteOptions how;
  how.known = &known;
  how.replaceChanged = [&] {
    other.emplace(file, LOCK_EX);
    return other->locked;
  };
  const FileWriteResult r = WRITEWHOLEFILE(file, LONGER, how);
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(r.why, HELD_BY_ANOTHER_COPY);
  EXPECT_EQ(read(file), OLD + "!");
}

// Each step of the in-place write that fails puts the old bytes back (and
// their modification time, so the file's stamp is as before): the copy kept
// in a file or, where none can be made, in memory. A failure of the copy
// file itself leaves the copy in memory, and the save goes on.
struct StepCase {
  const char* name;
  Step step;
  int err;
  bool copyFile;      // the folder takes the copy's file
  bool longer;        // the new text is longer than the old
  bool written;       // the save succeeded all the same
};

class InPlaceStep : public WholeFileWrite, public ::testing::WithParamInterface<StepCase> {};

TEST_P(InPlaceStep, FailingPutsTheOldBytesBack) {
  const StepCase& c = GetParam();
  fs::create_hard_link(file, at("other.zvx"));  // so that it is written in place
  const FileStamp before = fileStamp(file);
  CopyRefused seq;
  seq.failing = c.step;
  seq.err = c.err;
  seq.times = 1;  // the put-back's own calls succeed
  seq.refuseCopy = !c.copyFile;
  const std::string text = c.longer ? LONGER : SHORTER;
  const FileWriteResult r = save(file, text, seq);
  EXPECT_TRUE(seq.wroteInPlace || c.step == Step::InPlaceOpen);
  const bool copyFailed = c.step == Step::CopyOpen || c.step == Step::CopyWrite || c.step == Step::CopySync;
  EXPECT_EQ(seq.copyAtWrite, c.copyFile && !copyFailed && c.step != Step::InPlaceOpen);
  EXPECT_EQ(r.written(), c.written);
  if (c.written) {
    EXPECT_EQ(read(file), text);
  } else {
    EXPECT_EQ(r.why, std::strerror(c.err));
    EXPECT_EQ(read(file), OLD);
    EXPECT_EQ(read(at("other.zvx")), OLD);
    EXPECT_EQ(fileStamp(file), before);
    EXPECT_EQ(damageText(r), "");
  }
  EXPECT_EQ(statusOf(file).inode, before.inode);
  EXPECT_EQ(entries(), (std::vector<std::string>{"line.zvx", "other.zvx"}));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InPlaceStep,
    ::testing::Values(StepCase{"open", Step::InPlaceOpen, EACCES, true, false, false},
                      StepCase{"write", Step::InPlaceWrite, ENOSPC, true, true, false},
                      StepCase{"write, shorter", Step::InPlaceWrite, EIO, true, false, false},
                      StepCase{"truncate", Step::Truncate, EIO, true, false, false},
                      StepCase{"sync", Step::InPlaceSync, EIO, true, true, false},
                      StepCase{"write, copy in memory", Step::InPlaceWrite, ENOSPC, false, true, false},
                      StepCase{"truncate, copy in memory", Step::Truncate, EIO, false, false, false},
                      StepCase{"sync, copy in memory", Step::InPlaceSync, EDQUOT, false, false, false},
                      StepCase{"copy's write", Step::CopyWrite, ENOSPC, true, true, true},
                      StepCase{"copy's sync", Step::CopySync, EIO, true, false, true},
                      StepCase{"copy's open", Step::CopyOpen, EACCES, true, true, true}));

// Written in place, the copy, the text and the old bytes put back after a
// failure are each written on through short and interrupted writes until
// they are whole.
TEST_F(WholeFileWrite, AShortOrInterruptedWriteInPlaceIsWrittenOn) {
  using Piecemeal = testing::PiecemealCalls<CopyRefused>;
  std::string old, text;
  for (int k = 0; k < 2000; ++k) old += " A(1," + std::to_string(k) + ")=0.25\n";
  for (int k = 0; k < 3000; ++k) text += " A(2," + std::to_string(k) + ")=0.5\n";
  fs::create_hard_link(file, at("other.zvx"));
  struct Case {
    bool copyFile;
    Step failing;
  } cases[] = {{true, Step::None}, {false, Step::None}, {true, Step::Truncate}, {false, Step::Truncate}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copyFile);
    SCOPED_TRACE(c.failing == Step::None);
    put("line.zvx", old);
    Piecemeal calls;
    calls.refuseCopy = !c.copyFile;
    calls.failing = c.failing;
    calls.times = 1;
    const FileWriteResult r = save(file, text, calls);
    EXPECT_EQ(r.written(), c.failing == Step::None) << r.why;
    EXPECT_TRUE(calls.wroteInPlace);
    EXPECT_EQ(calls.copyAtWrite, c.copyFile);
    EXPECT_EQ(read(file), c.failing == Step::None ? text : old);
    EXPECT_EQ(read(at("other.zvx")), read(file));
    EXPECT_GT(calls.calls, 20);
    EXPECT_EQ(entries(), (std::vector<std::string>{"line.zvx", "other.zvx"}));
  }
}

// Where the old bytes cannot be put back either, the copy file stays,
// holding them, mode 0600, and the result names it; with the copy in memory
// only, the result says that the file may be cut short.
TEST_F(WholeFileWrite, AFailedPutBackLeavesTheCopyAndNamesIt) {
  fs::create_hard_link(file, at("other.zvx"));
  const mode_t before = ::umask(0);  // the copy is 0600 whatever the umask
  FailingCalls calls;
  calls.failing = Step::InPlaceWrite;  // every write into the file
  calls.err = ENOSPC;
  const FileWriteResult r = save(file, LONGER, calls);
  ::umask(before);
  const std::string copy = at("line.zvx.before-save");
  EXPECT_EQ(r.why, "No space left on device");
  EXPECT_EQ(r.copyKept, copy);
  EXPECT_EQ(damageText(r), "The file may be cut short: its old bytes are kept in " + copy + ".");
  EXPECT_EQ(read(copy), OLD);
  EXPECT_EQ(statusOf(copy).mode, 0600u);

  CopyRefused memory;
  memory.failing = Step::Truncate;
  fs::remove(copy);
  const FileWriteResult m = save(file, SHORTER, memory);
  EXPECT_TRUE(m.cutShort);
  EXPECT_EQ(damageText(m), "The file may be cut short: its old bytes could not be put back.");
  EXPECT_FALSE(fs::exists(copy));
}

// A symbolic link where the copy's name is (put there by another user of a
// shared folder, say) is not written through: the file it names keeps its
// bytes, the link stays, and the save keeps its copy in memory.
TEST_F(WholeFileWrite, ALinkAtTheCopysNameIsNotWrittenThrough) {
  fs::create_hard_link(file, at("other.zvx"));
  const std::string victim = put("victim.txt", "keep me\n");
  fs::create_symlink("victim.txt", at("line.zvx.before-save"));
  FailingCalls calls;
  ASSERT_TRUE(save(file, SHORTER, calls).written());
  EXPECT_TRUE(calls.wroteInPlace);
  EXPECT_EQ(read(file), SHORTER);
  EXPECT_EQ(read(victim), "keep me\n");
  EXPECT_TRUE(fs::is_symlink(at("line.zvx.before-save")));
  EXPECT_EQ(fs::read_symlink(at("line.zvx.before-save")), "victim.txt");
}

// A process killed between the cut and the sync of the in-place write
// leaves the copy of the old bytes beside the file; a later save leaves
// that copy as it is (its bytes may be the only ones left) and keeps its
// own copy in memory.
TEST_F(WholeFileWrite, AKillDuringTheInPlaceWriteLeavesTheCopy) {
  fs::create_hard_link(file, at("other.zvx"));
  struct KilledAfterTheCut : FailingCalls {
    int ftruncate(int fd, off_t length) override {
      FailingCalls::ftruncate(fd, length);
      ::raise(SIGKILL);
      return 0;
    }
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KilledAfterTheCut calls;
    save(file, SHORTER, calls);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  const std::string copy = at("line.zvx.before-save");
  EXPECT_EQ(read(copy), OLD);
  EXPECT_EQ(statusOf(copy).mode, 0600u);
  EXPECT_EQ(read(file), SHORTER);
  // Found for whoever opens the file, by its name or through a link to it.
  fs::create_symlink("line.zvx", at("to-line.zvx"));
  EXPECT_EQ(leftCopyOf(file), copy);
  EXPECT_EQ(leftCopyOf(at("to-line.zvx")), copy);

  FailingCalls calls;
  EXPECT_TRUE(save(file, LONGER, calls).written());
  EXPECT_EQ(read(file), LONGER);
  EXPECT_EQ(read(copy), OLD);
  EXPECT_EQ(leftCopyOf(file), copy);
  fs::remove(copy);
  EXPECT_EQ(leftCopyOf(file), "");
}

// A file changed on disk since the caller's stamp of it (another inode, size
// or modification time, by a nanosecond even) is written only when the
// question says yes; a file as stamped, or one that has gone, asks nothing.
struct ChangeCase {
  const char* name;
  // 0 none, 1 replaced by another file, 2 grown in place, 3 touched 1 ns later, 4 removed,
  // 5 grown in place with its time set back, 6 replaced by a file of its size and time
  int change;
  bool asks;
};

class ChangedOnDisk : public WholeFileWrite, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedOnDisk, IsReplacedOnlyWhenTheAnswerIsYes) {
  const ChangeCase& c = GetParam();
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    file = put("line.zvx", OLD);
    const FileStamp known = fileStamp(file);
    std::string onDisk = OLD;
    if (c.change == 1) {
      put("new.zvx", onDisk = SHORTER);
      fs::rename(at("new.zvx"), file);
    } else if (c.change == 2) {
      std::ofstream(file, std::ios::app | std::ios::binary) << "!";
      onDisk += "!";
    } else if (c.change == 3) {
      struct timespec t[2] = {{0, UTIME_OMIT}, {known.modifiedSeconds, known.modifiedNanoseconds + 1}};
      if (t[1].tv_nsec == 1000000000L) t[1] = {known.modifiedSeconds + 1, 0};
      ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), t, 0), 0);
    } else if (c.change == 4) {
      fs::remove(file);
    } else if (c.change == 5 || c.change == 6) {
      if (c.change == 5) {
        std::ofstream(file, std::ios::app | std::ios::binary) << "!";
        onDisk += "!";
      } else {
        onDisk[onDisk.size() - 2] = '\n';  // the same size, other bytes
        put("new.zvx", onDisk);
        fs::rename(at("new.zvx"), file);
      }
      const struct timespec t[2] = {{0, UTIME_OMIT}, {known.modifiedSeconds, known.modifiedNanoseconds}};
      ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), t, 0), 0);
      const FileStamp now = fileStamp(file);
      ASSERT_EQ(now.modifiedSeconds, known.modifiedSeconds);
      ASSERT_EQ(now.modifiedNanoseconds, known.modifiedNanoseconds);
      ASSERT_EQ(now.size == known.size, c.change == 6);
    }
    int asked = 0;
    FileWriteOptions how;
    how.known = &known;
    how.replaceChanged = [&] {
      ++asked;
      return yes;
    };
    const FileWriteResult r = WRITEWHOLEFILE(file, LONGER, how);
    EXPECT_EQ(asked, c.asks ? 1 : 0);
    const bool writes = !c.asks || yes;
    EXPECT_EQ(r.declined, !writes);
    EXPECT_EQ(r.written(), writes);
    EXPECT_EQ(read(file), writes ? LONGER : onDisk);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedOnDisk,
                         ::testing::Values(ChangeCase{"unchanged", 0, false}, ChangeCase{"replaced", 1, true},
                                           ChangeCase{"grown", 2, true}, ChangeCase{"touched", 3, true},
                                           ChangeCase{"removed", 4, false}, ChangeCase{"grown, time kept", 5, true},
                                           ChangeCase{"replaced, size and time kept", 6, true}));

}  // namespace
}  // namespace kit
