#include "kit/files/write_target.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "kit/files/file_lock.h"
#include "kit/files/in_place_write.h"
#include "kit/files/plain_file_open.h"

namespace kit {

namespace {

// What ENXIO of an open meant: a FIFO with no program at its other end, a
// socket, or a device with nothing behind it.
std::string unopenedDeviceText(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errorText(ENXIO);
  if (S_ISFIFO(st.st_mode)) return FIFO_WITHOUT_READER;
  if (S_ISSOCK(st.st_mode)) return notPlainFileText(st.st_mode);
  return errorText(ENXIO);
}

}  // namespace

WriteTarget::WriteTarget(WriteTarget&& o) noexcept
    : fd(std::exchange(o.fd, -1)), err(o.err), why(std::move(o.why)), status(o.status), calls(o.calls) {}

int WriteTarget::close() {
  if (fd < 0) return 0;
  const int was = std::exchange(fd, -1);
  return calls->close(was) == 0 ? 0 : errno;
}

int WriteTarget::release() { return std::exchange(fd, -1); }

WriteTarget openWriteTarget(const std::string& path, const WriteTargetOptions& how) {
  WriteTarget t;
  t.calls = how.calls != nullptr ? how.calls : &systemFileWriteCalls();
  FileWriteCalls& calls = *t.calls;
  if (how.devices) {
    // Never waits: a FIFO nobody reads is refused (ENXIO) rather than waited
    // on; one that is read, or a device, is then written as an ordinary open
    // would, each write waiting for its reader.
    t.fd = calls.open(path.c_str(), how.flags | O_NONBLOCK | O_CLOEXEC, how.mode);
    if (t.fd < 0) {
      t.err = errno;
      t.why = t.err == ENXIO ? unopenedDeviceText(path) : errorText(t.err);
      return t;
    }
    if (const int fl = ::fcntl(t.fd, F_GETFL); fl < 0 || ::fcntl(t.fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
      t.why = errorText(errno);
      t.close();
      return t;
    }
  } else {
    PlainFileOpen f = openPlainFile(path, how.flags, how.mode, calls);
    t.err = f.err;
    t.why = std::move(f.why);
    t.fd = f.fd;
    if (t.fd < 0) return t;
  }
  const struct stat& st = t.status;
  if (calls.fstat(t.fd, &t.status) != 0) {
    t.why = errorText(errno);
  } else if (how.examined != nullptr && !sameFile(st, *how.examined)) {
    // Put in its place since the write looked at it: another's file, or another save.
    t.why = "It was replaced by another file while it was being saved";
  } else if (isHeldFile(how.held, st)) {
    t.why = how.held->why;
  } else if (S_ISREG(st.st_mode) && lockFile(t.fd, how.exclusive, calls) == FileLock::HeldByAnother) {
    // Only a plain file can be another copy's aperture file: a device or a
    // FIFO that some other program locks is written as ever.
    t.why = HELD_BY_ANOTHER_COPY;
  } else if (how.cut && S_ISREG(st.st_mode) && calls.ftruncate(t.fd, 0) != 0) {
    t.why = errorText(errno);
  }
  if (!t.why.empty()) t.close();
  return t;
}

}  // namespace kit
