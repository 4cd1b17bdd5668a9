/*
 * Takes a non-blocking flock through the injectable calls, retrying interrupts, and maps the
 * outcome to a FileLock.
 */
#include "kit/files/file_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace kit {

FileLock lockFile(int fd, bool exclusive, FileWriteCalls& calls) {
  const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (;;) {
    if (calls.flock(fd, operation) == 0) return FileLock::Taken;
    if (errno == EINTR) continue;
    // Any other error counts as unkept.
    return errno == EWOULDBLOCK ? FileLock::HeldByAnother : FileLock::NotKept;
  }
}

}  // namespace kit
