#pragma once
// Opening a file that must be a plain one without waiting: a FIFO would make
// an ordinary open wait for its other end, even one put in the file's place
// after the program looked at it.
#include <sys/types.h>

#include <string>

#include "kit/files/file_write_calls.h"

namespace kit {

struct PlainFileOpen {
  int fd = -1;      // open, and a plain file; -1 otherwise
  int err = 0;      // errno of a failed open itself; 0 when it opened
  std::string why;  // why fd is -1: the system's text, or "It is a FIFO, not a plain file" and the like
};

// Opens path with flags (O_NONBLOCK and O_CLOEXEC added) and mode, and keeps
// the descriptor only for a plain file, which O_NONBLOCK leaves as it is.
PlainFileOpen openPlainFile(const std::string& path, int flags, mode_t mode = 0,
                            FileWriteCalls& calls = systemFileWriteCalls());

}  // namespace kit
