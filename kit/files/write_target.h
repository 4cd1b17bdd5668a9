#pragma once
// Opening the file a write lands on so that nothing of it changes before the
// write may go ahead: a plain file, or for a plot file anything it may be
// written to, opened without being cut and without waiting (a FIFO that no
// program reads from is refused, one being read is a target); refused when
// it is the file the program holds (by its device and inode, whatever name
// reached it) and then, a plain file, when another running copy holds it
// (file_lock.h); locked for the write; and only then cut, for a write that
// replaces what the file held. The descriptor, and the lock with it, are
// closed with the object.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "kit/files/file_write_calls.h"
#include "kit/files/held_file.h"

namespace kit {

// Why a FIFO that no program reads from is no target.
inline constexpr const char* FIFO_WITHOUT_READER = "It is a FIFO that no program reads from";

struct WriteTargetOptions {
  int flags = O_WRONLY | O_CREAT;  // O_RDWR, O_APPEND, O_NOFOLLOW as the write needs; never O_TRUNC
  mode_t mode = 0666;
  const HeldFile* held = nullptr;         // the file the program holds: refused with its words
  bool exclusive = false;                 // the lock of the aperture file itself, else a shared one
  bool devices = false;                   // a device or a FIFO being read is written too, as it is (a plotter's device)
  bool cut = false;                       // a plain file emptied once locked
  const struct stat* examined = nullptr;  // the file as the write looked at it: another found in its place is refused
  FileWriteCalls* calls = nullptr;        // none: the system's
};

struct WriteTarget {
  int fd = -1;      // open, locked where the file system keeps locks; -1 when refused
  int err = 0;      // errno of a failed open itself; 0 otherwise
  std::string why;  // why fd is -1, in words for a box
  struct stat status {};  // the file open on fd, as it was opened
  FileWriteCalls* calls = nullptr;

  WriteTarget() = default;
  WriteTarget(const WriteTarget&) = delete;
  WriteTarget& operator=(const WriteTarget&) = delete;
  WriteTarget(WriteTarget&& o) noexcept;
  WriteTarget& operator=(WriteTarget&&) = delete;
  ~WriteTarget() { close(); }
  // Closes the descriptor: 0, else the error of the close.
  int close();
  // The descriptor, now the caller's to close (with its lock).
  int release();
};

WriteTarget openWriteTarget(const std::string& path, const WriteTargetOptions& how = {});

}  // namespace kit
