#include "kit/files/write_target.h"

#include <cerrno>
#include <utility>

#include "kit/files/file_lock.h"
#include "kit/files/in_place_write.h"
#include "kit/files/plain_file_open.h"

namespace kit {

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
    t.fd = calls.open(path.c_str(), how.flags | O_CLOEXEC, how.mode);
    if (t.fd < 0) {
      t.err = errno;
      t.why = errorText(t.err);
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
  } else if (lockFile(t.fd, how.exclusive, calls) == FileLock::HeldByAnother) {
    t.why = HELD_BY_ANOTHER_COPY;
  } else if (how.cut && S_ISREG(st.st_mode) && calls.ftruncate(t.fd, 0) != 0) {
    t.why = errorText(errno);
  }
  if (!t.why.empty()) t.close();
  return t;
}

}  // namespace kit
