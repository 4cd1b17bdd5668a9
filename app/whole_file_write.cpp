#include "app/whole_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

ssize_t FileWriteCalls::write(int fd, const void* data, size_t n) { return ::write(fd, data, n); }
int FileWriteCalls::fsync(int fd) { return ::fsync(fd); }
int FileWriteCalls::close(int fd) { return ::close(fd); }
int FileWriteCalls::rename(const char* from, const char* to) { return ::rename(from, to); }

FileWriteCalls& systemFileWriteCalls() {
  static FileWriteCalls calls;  // stateless
  return calls;
}

namespace {

std::string reason(int err) { return std::strerror(err); }

// The file a chain of symbolic links ends at (the target itself when it is
// none), or the reason it cannot be followed.
bool followLinks(fs::path& p, std::string& why) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return true;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) {
      why = ec.message();
      return false;
    }
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  why = reason(ELOOP);
  return false;
}

// The permission bits of the new file: those of the file it replaces, else
// what a new file gets under the process's umask.
mode_t newFileMode(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file's name pattern beside the target: ".NAME.XXXXXX", the
// name shortened so that the whole stays within a file name's limit.
std::string temporaryPattern(const fs::path& target) {
  std::string name = target.filename().string().substr(0, 200);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  return (folder / ("." + name + ".XXXXXX")).string();
}

// The folder's entry of the renamed file reaches the disk too; the file is
// written whatever this gives.
void syncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string WRITEWHOLEFILE(const std::string& target, const std::string& text, FileWriteCalls& calls) {
  fs::path file(target);
  std::string why;
  if (!followLinks(file, why)) return why;
  // A file the user may not write is not replaced either.
  if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) return reason(errno);

  std::string tmp = temporaryPattern(file);
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return reason(errno);
  const auto fail = [&](int err, bool open) {
    if (open) calls.close(fd);
    ::unlink(tmp.c_str());
    return reason(err);
  };

  // A file system without permission bits still takes the file.
  ::fchmod(fd, newFileMode(file));
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = calls.write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? errno : EIO, true);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (calls.fsync(fd) != 0) return fail(errno, true);
  if (calls.close(fd) != 0) return fail(errno, false);
  if (calls.rename(tmp.c_str(), file.c_str()) != 0) return fail(errno, false);
  syncFolder(file);
  return {};
}

}  // namespace zv
