#pragma once
// The system calls of a save with one of them failing with an error number,
// so that a test run as root sees every failure; the names and folder
// entries the save went through are kept for the test. The calls on the
// copy an in-place write keeps (NAME.before-save) and on the file written in
// place are told apart from those on the temporary file.
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "kit/files/file_write_calls.h"

namespace kit::testing {

class FailingCalls : public FileWriteCalls {
 public:
  enum class Step {
    None,
    // the temporary file
    OpenUnnamed, Attributes, Fchown, Write, Fsync, Link, Close, Rename,
    // the in-place write: the copy of the old bytes, then the file itself
    CopyOpen, CopyWrite, CopySync, InPlaceOpen, InPlaceWrite, Truncate, InPlaceSync,
    // the lock between running copies of the program
    Lock
  } failing = Step::None;
  int err = EIO;
  int times = -1;                         // how many calls of the step fail; -1 every one
  int refuseUnnamed = 0;                  // not 0: no unnamed file, with this error (EOPNOTSUPP)
  std::string tempSeen;                   // the temporary file's name, as renamed
  std::set<std::string> entriesAtWrite;  // the folder's entries while the text was written
  bool wroteInPlace = false;              // the file itself was written into
  bool copyAtWrite = false;               // ... while the copy of its old bytes stood beside it

  int openUnnamed(const char* folder, int flags, mode_t mode) override {
    folder_ = folder;
    if (refuseUnnamed != 0) {
      errno = refuseUnnamed;
      return -1;
    }
    return fail(Step::OpenUnnamed, [&] { return FileWriteCalls::openUnnamed(folder, flags, mode); });
  }
  int open(const char* path, int flags, mode_t mode) override {
    const bool copy = std::string(path).ends_with(".before-save");
    const int fd = fail(copy ? Step::CopyOpen : Step::InPlaceOpen, [&] { return FileWriteCalls::open(path, flags, mode); });
    (copy ? copyFd_ : inPlaceFd_) = fd;
    if (copy) copyPath_ = path;
    return fd;
  }
  int copyAttributes(const char* from, int to) override {
    return fail(Step::Attributes, [&] { return FileWriteCalls::copyAttributes(from, to); });
  }
  int fchown(int fd, uid_t owner, gid_t group) override {
    return fail(Step::Fchown, [&] { return FileWriteCalls::fchown(fd, owner, group); });
  }
  int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
    return fail(Step::Link, [&] { return FileWriteCalls::linkat(fromFolder, from, toFolder, to, flags); });
  }
  ssize_t write(int fd, const void* data, size_t n) override {
    const Step s = of(fd, Step::CopyWrite, Step::InPlaceWrite, Step::Write);
    if (s == Step::Write) {
      entriesAtWrite.clear();
      for (const auto& e : std::filesystem::directory_iterator(folder_)) entriesAtWrite.insert(e.path().filename());
    }
    if (s == Step::InPlaceWrite && !wroteInPlace) {
      wroteInPlace = true;
      copyAtWrite = !copyPath_.empty() && std::filesystem::exists(copyPath_);
    }
    // Half of the text reaches the file before the failure.
    if (failing == s && times != 0 && n > 1) {
      if (times > 0) --times;
      FileWriteCalls::write(fd, data, n / 2);
      errno = err;
      return -1;
    }
    return FileWriteCalls::write(fd, data, n);
  }
  int ftruncate(int fd, off_t length) override {
    return fail(Step::Truncate, [&] { return FileWriteCalls::ftruncate(fd, length); });
  }
  int fsync(int fd) override {
    return fail(of(fd, Step::CopySync, Step::InPlaceSync, Step::Fsync), [&] { return FileWriteCalls::fsync(fd); });
  }
  int flock(int fd, int operation) override {
    return fail(Step::Lock, [&] { return FileWriteCalls::flock(fd, operation); });
  }
  int close(int fd) override {
    const Step s = of(fd, Step::None, Step::None, Step::Close);
    if (fd == copyFd_) copyFd_ = -1;
    if (fd == inPlaceFd_) inPlaceFd_ = -1;
    return fail(s, [&] { return FileWriteCalls::close(fd); });
  }
  int rename(const char* from, const char* to) override {
    tempSeen = from;
    return fail(Step::Rename, [&] { return FileWriteCalls::rename(from, to); });
  }

 private:
  Step of(int fd, Step copy, Step inPlace, Step temporary) const {
    return fd == copyFd_ ? copy : fd == inPlaceFd_ ? inPlace : temporary;
  }
  template <class F>
  int fail(Step s, F call) {
    if (s == Step::None || failing != s || times == 0) return call();
    if (times > 0) --times;
    if (s == Step::Close) call();  // the descriptor goes, the error stays
    errno = err;
    return -1;
  }
  std::string folder_ = ".", copyPath_;
  int copyFd_ = -1, inPlaceFd_ = -1;
};

// The calls of Base with every write short (1000 bytes at the most) and
// every third one interrupted by a signal before it writes anything.
template <class Base = FailingCalls>
class PiecemealCalls : public Base {
 public:
  ssize_t write(int fd, const void* data, size_t n) override {
    if (++calls % 3 == 0) {
      errno = EINTR;
      return -1;
    }
    return Base::write(fd, data, n < 1000 ? n : 1000);
  }
  int calls = 0;  // the writes asked for
};

}  // namespace kit::testing
