/*
 * Opens with O_NONBLOCK so a FIFO cannot stall, then keeps the descriptor only when fstat shows a
 * plain file.
 */
#include "kit/files/plain_file_open.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "kit/files/in_place_write.h"

namespace kit {

PlainFileOpen openPlainFile(const std::string& path, int flags, mode_t mode, FileWriteCalls& calls) {
  PlainFileOpen r;
  const int fd = calls.open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    r.err = errno;
    r.why = errorText(r.err);
    return r;
  }
  struct stat st {};
  // A failed fstat leaves err at 0: only a failed open sets it.
  if (calls.fstat(fd, &st) != 0) r.why = errorText(errno);
  else if (!S_ISREG(st.st_mode)) r.why = notPlainFileText(st.st_mode);
  if (!r.why.empty()) {
    calls.close(fd);
    return r;
  }
  r.fd = fd;
  return r;
}

}  // namespace kit
