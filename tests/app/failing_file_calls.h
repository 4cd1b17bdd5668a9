#pragma once
// The system calls of a whole-file write with one of them failing with an
// error number, so that a test run as root sees every failure; the names
// and folder entries the write went through are kept for the test.
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "app/whole_file_write.h"

namespace zv::testing {

class FailingCalls : public FileWriteCalls {
 public:
  enum class Step { None, OpenUnnamed, Write, Fsync, Link, Close, Rename } failing = Step::None;
  int err = EIO;
  int refuseUnnamed = 0;                  // not 0: no unnamed file, with this error (EOPNOTSUPP)
  std::string tempSeen;                   // the temporary file's name, as renamed
  std::set<std::string> entriesAtWrite;  // the folder's entries while the text was written

  int openUnnamed(const char* folder, int flags, mode_t mode) override {
    folder_ = folder;
    if (refuseUnnamed != 0) {
      errno = refuseUnnamed;
      return -1;
    }
    return fail(Step::OpenUnnamed, [&] { return FileWriteCalls::openUnnamed(folder, flags, mode); });
  }
  int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
    return fail(Step::Link, [&] { return FileWriteCalls::linkat(fromFolder, from, toFolder, to, flags); });
  }
  ssize_t write(int fd, const void* data, size_t n) override {
    entriesAtWrite.clear();
    for (const auto& e : std::filesystem::directory_iterator(folder_)) entriesAtWrite.insert(e.path().filename());
    // Half of the text reaches the file before the failure.
    if (failing == Step::Write && n > 1) {
      FileWriteCalls::write(fd, data, n / 2);
      errno = err;
      return -1;
    }
    return FileWriteCalls::write(fd, data, n);
  }
  int fsync(int fd) override { return fail(Step::Fsync, [&] { return FileWriteCalls::fsync(fd); }); }
  int close(int fd) override { return fail(Step::Close, [&] { return FileWriteCalls::close(fd); }); }
  int rename(const char* from, const char* to) override {
    tempSeen = from;
    return fail(Step::Rename, [&] { return FileWriteCalls::rename(from, to); });
  }

 private:
  template <class F>
  int fail(Step s, F call) {
    if (failing != s) return call();
    if (s == Step::Close) call();  // the descriptor goes, the error stays
    errno = err;
    return -1;
  }
  std::string folder_ = ".";
};

}  // namespace zv::testing
