#pragma once
// A resource limit of the process lowered while this lives, so that a test
// sees the failures a full disk or a spent table of descriptors brings, on
// files of its own, also when it runs as root (who is held to them too):
// - RLIMIT_FSIZE: a write that crosses the size is cut at it and the next
//   one fails with EFBIG, as when the disk fills part way through a file
//   (the signal that limit sends is ignored meanwhile);
// - RLIMIT_NOFILE at lowestFreeDescriptor(): the next open fails (EMFILE).
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace zv::test {

class ProcessLimit {
 public:
  ProcessLimit(int resource, rlim_t value) : resource_(resource) {
    ::getrlimit(resource_, &before_);
    if (resource_ == RLIMIT_FSIZE) signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = before_;
    lowered.rlim_cur = value;
    set_ = ::setrlimit(resource_, &lowered) == 0;
  }
  ~ProcessLimit() {
    ::setrlimit(resource_, &before_);
    if (resource_ == RLIMIT_FSIZE) std::signal(SIGXFSZ, signal_);
  }
  ProcessLimit(const ProcessLimit&) = delete;
  ProcessLimit& operator=(const ProcessLimit&) = delete;
  // False when the limit could not be lowered (the test cannot run).
  bool set() const { return set_; }

 private:
  int resource_;
  rlimit before_{};
  void (*signal_)(int) = SIG_DFL;
  bool set_ = false;
};

// The descriptor the next open would get.
inline rlim_t lowestFreeDescriptor() {
  const int fd = ::open("/", O_RDONLY);
  if (fd >= 0) ::close(fd);
  return fd < 0 ? 0 : static_cast<rlim_t>(fd);
}

}  // namespace zv::test
