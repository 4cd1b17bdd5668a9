#include "kit/files/in_place_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kit {

bool readAll(int fd, std::string& out) {
  out.clear();
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
}

namespace {

// Writes bytes over the file from its start, cuts it to their length and
// syncs it: 0, else the error.
int replaceContents(FileWriteCalls& calls, int fd, const std::string& bytes) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  if (const int err = writeAll(calls, fd, bytes.data(), bytes.size()); err != 0) return err;
  if (calls.ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (calls.fsync(fd) != 0) return errno;
  return 0;
}

// The old bytes in a file of their own, on disk before the target is
// touched: true, else no file is left.
bool keepCopy(FileWriteCalls& calls, const std::string& name, const std::string& old) {
  // A copy left by a save that was killed is the only one of its bytes: it
  // is never written over, and this save keeps its copy in memory.
  const int fd = calls.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  calls.fchmod(fd, 0600);  // whatever the umask
  const bool kept = writeAll(calls, fd, old.data(), old.size()) == 0 && calls.fsync(fd) == 0;
  if (calls.close(fd) != 0 || !kept) {
    calls.unlink(name.c_str());
    return false;
  }
  syncFolder(name);
  return true;
}

// A write by any user but root clears the set-id bits of the file: its
// owner gets them back (another user cannot, and the system keeps it so).
void keepMode(FileWriteCalls& calls, int fd, const struct stat& was) {
  struct stat now {};
  if (calls.fstat(fd, &now) == 0 && (now.st_mode & 07777) != (was.st_mode & 07777))
    calls.fchmod(fd, was.st_mode & 07777);
}

}  // namespace

std::string errorText(int err) { return std::strerror(err); }

std::string notPlainFileText(mode_t mode) {
  const char* kind = S_ISFIFO(mode)  ? "a FIFO"
                     : S_ISCHR(mode) ? "a character device"
                     : S_ISBLK(mode) ? "a block device"
                     : S_ISDIR(mode) ? "a folder"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "of another kind";
  return std::string("It is ") + kind + ", not a plain file";
}

std::string folderOf(const std::string& file) {
  const std::filesystem::path p(file);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

void syncFolder(const std::string& file) {
  const int fd = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int writeAll(FileWriteCalls& calls, int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = calls.write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? errno : EIO;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

std::string keptCopyName(const std::string& file) { return file + ".before-save"; }

FileWriteResult writeInPlace(const std::string& file, int fd, const struct stat& st, const std::string& text,
                             FileWriteCalls& calls) {
  FileWriteResult r;
  std::string old;
  if (!readAll(fd, old)) {
    r.why = errorText(errno);
    return r;
  }

  const std::string copy = keptCopyName(file);
  const bool copied = keepCopy(calls, copy, old);
  if (const int err = replaceContents(calls, fd, text); err != 0) {
    r.why = errorText(err);
    // The old bytes back, and their time, so the file reads as unchanged
    // to whoever keeps its stamp.
    if (replaceContents(calls, fd, old) == 0) {
      keepMode(calls, fd, st);
      const struct timespec times[2] = {st.st_atim, st.st_mtim};
      ::futimens(fd, times);
      if (copied) calls.unlink(copy.c_str());
    } else if (copied) {
      r.copyKept = copy;
    } else {
      r.cutShort = true;
    }
    return r;
  }
  keepMode(calls, fd, st);
  // The text is on disk: a close that fails later loses nothing.
  if (struct stat now {}; calls.fstat(fd, &now) == 0) r.stamp = fileStamp(now);
  if (copied) calls.unlink(copy.c_str());
  return r;
}

}  // namespace kit
