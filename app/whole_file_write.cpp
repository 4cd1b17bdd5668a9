#include "app/whole_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

int FileWriteCalls::openUnnamed(const char* folder, int flags, mode_t mode) {
#ifdef O_TMPFILE
  return ::open(folder, flags | O_TMPFILE, mode);
#else
  (void)folder, (void)flags, (void)mode;
  errno = EOPNOTSUPP;
  return -1;
#endif
}
int FileWriteCalls::linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  return ::linkat(fromFolder, from, toFolder, to, flags);
}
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

fs::path folderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// The temporary file's name pattern beside the target: ".NAME.XXXXXX", the
// name shortened so that the whole stays within a file name's limit.
std::string temporaryPattern(const fs::path& target) {
  std::string name = target.filename().string().substr(0, 200);
  return (folderOf(target) / ("." + name + ".XXXXXX")).string();
}

// A file system or kernel without unnamed files refuses them with one of
// these; any other error is the folder's own answer.
bool unnamedRefused(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// Gives the unnamed file open on fd a name of the pattern (its X's made
// random letters and digits) and returns 0, else the error and a blank name.
// A name taken already is another's: it is tried again with other letters.
int linkTemporary(int fd, const std::string& pattern, std::string& name, FileWriteCalls& calls) {
  static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string from = "/proc/self/fd/" + std::to_string(fd);
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof LETTERS - 2);
  const std::size_t ends = pattern.size() - 6;
  for (int tries = 0; tries < 100; ++tries) {
    name = pattern;
    for (std::size_t i = ends; i < name.size(); ++i) name[i] = LETTERS[letter(random)];
    if (calls.linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int err = errno;
    if (err != EEXIST) {
      name.clear();
      return err;
    }
  }
  name.clear();
  return EEXIST;
}

// The folder's entry of the renamed file reaches the disk too; the file is
// written whatever this gives.
void syncFolder(const fs::path& target) {
  const int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string WRITEWHOLEFILE(const std::string& target, const std::string& text, FileWriteCalls& calls) {
  bool notReplaceable = false;
  return WRITEWHOLEFILE(target, text, calls, notReplaceable);
}

std::string WRITEWHOLEFILE(const std::string& target, const std::string& text, FileWriteCalls& calls,
                           bool& notReplaceable) {
  notReplaceable = false;
  fs::path file(target);
  std::string why;
  if (!followLinks(file, why)) return why;
  // A file the user may not write is not replaced either.
  if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) return reason(errno);

  const std::string pattern = temporaryPattern(file);
  const mode_t mode = newFileMode(file);
  std::string tmp;  // the temporary file's name, blank while it has none
  int fd = calls.openUnnamed(folderOf(file).c_str(), O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    const int err = errno;
    notReplaceable = !unnamedRefused(err);
    if (notReplaceable) return reason(err);
    tmp = pattern;
    fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
      notReplaceable = true;
      return reason(errno);
    }
  }
  const auto fail = [&](int err, bool open) {
    if (open) calls.close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    return reason(err);
  };

  // A file system without permission bits still takes the file.
  ::fchmod(fd, mode);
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
  // The file is named only now, to be renamed over the target at once.
  if (tmp.empty())
    if (const int err = linkTemporary(fd, pattern, tmp, calls); err != 0) return fail(err, true);
  if (calls.close(fd) != 0) return fail(errno, false);
  if (calls.rename(tmp.c_str(), file.c_str()) != 0) {
    const int err = errno;
    notReplaceable = err == EPERM || err == EACCES;
    return fail(err, false);
  }
  syncFolder(file);
  return {};
}

}  // namespace zv
