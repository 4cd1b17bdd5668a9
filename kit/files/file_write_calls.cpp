#include "kit/files/file_write_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace kit {

namespace {

// A list or value of extended attributes: the call asked for the size
// first, then for the bytes, again while they grow meanwhile.
template <class Get>
bool attributeBytes(Get get, std::vector<char>& out) {
  for (;;) {
    const ssize_t n = get(nullptr, 0);
    if (n < 0) return false;
    out.resize(static_cast<std::size_t>(n));
    if (n == 0) return true;
    const ssize_t got = get(out.data(), out.size());
    if (got >= 0) {
      out.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

bool unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

}  // namespace

int FileWriteCalls::openUnnamed(const char* folder, int flags, mode_t mode) {
#ifdef O_TMPFILE
  return ::open(folder, flags | O_TMPFILE, mode);
#else
  (void)folder, (void)flags, (void)mode;
  errno = EOPNOTSUPP;
  return -1;
#endif
}
int FileWriteCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int FileWriteCalls::linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  return ::linkat(fromFolder, from, toFolder, to, flags);
}
ssize_t FileWriteCalls::write(int fd, const void* data, size_t n) { return ::write(fd, data, n); }
int FileWriteCalls::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int FileWriteCalls::fsync(int fd) { return ::fsync(fd); }
int FileWriteCalls::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileWriteCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileWriteCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileWriteCalls::flock(int fd, int operation) { return ::flock(fd, operation); }
int FileWriteCalls::close(int fd) { return ::close(fd); }
int FileWriteCalls::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileWriteCalls::unlink(const char* path) { return ::unlink(path); }

int FileWriteCalls::copyAttributes(const char* from, int to) {
  std::vector<char> names;
  // A file system without extended attributes has none to copy.
  if (!attributeBytes([&](char* b, size_t n) { return ::listxattr(from, b, n); }, names))
    return unsupported(errno) ? 0 : -1;
  // The new file took the folder's default access list, if it has one; the
  // old file without a list of its own keeps none, so nobody gains access.
  static constexpr char ACCESS_LIST[] = "system.posix_acl_access";
  bool listed = false;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1)
    listed = listed || std::strcmp(names.data() + at, ACCESS_LIST) == 0;
  if (!listed && ::fremovexattr(to, ACCESS_LIST) != 0 && errno != ENODATA && !unsupported(errno)) return -1;
  for (std::size_t at = 0; at < names.size();) {
    const std::string name(names.data() + at);
    at += name.size() + 1;
    if (name.empty()) continue;
    std::vector<char> value, held;
    if (!attributeBytes([&](char* b, size_t n) { return ::getxattr(from, name.c_str(), b, n); }, value)) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return -1;
    }
    // One the new file has already (a security label the system gives
    // every file) is left as it is.
    if (attributeBytes([&](char* b, size_t n) { return ::fgetxattr(to, name.c_str(), b, n); }, held) &&
        held == value)
      continue;
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return -1;
  }
  return 0;
}

FileWriteCalls& systemFileWriteCalls() {
  static FileWriteCalls calls;  // stateless
  return calls;
}

}  // namespace kit
