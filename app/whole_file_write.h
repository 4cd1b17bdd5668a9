#pragma once
// Writing a file whole or not at all: the text goes to a temporary file of
// its own in the target's folder, reaches the disk, and replaces the target
// only when every byte was written and the file closed. The temporary file
// has no name while it is written (an unnamed file of the folder, linked to
// a temporary name only to be renamed over the target), so a process killed
// meanwhile leaves nothing behind; a file system that makes no unnamed file
// gets a named one from the start. On any failure the temporary file is
// removed and an earlier file stays as it was. The new file keeps the
// earlier one's permission bits; a target that is a symbolic link is
// written through to the file it names, and the link stays.
#include <sys/types.h>

#include <string>

namespace zv {

// The system calls the write makes, so that a test can make one of them
// fail (a test run as root cannot rely on permissions for that).
class FileWriteCalls {
 public:
  virtual ~FileWriteCalls() = default;
  // An unnamed file in `folder` (open with O_TMPFILE): its descriptor, or -1.
  virtual int openUnnamed(const char* folder, int flags, mode_t mode);
  virtual int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  virtual ssize_t write(int fd, const void* data, size_t n);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
};

// The calls as the system makes them.
FileWriteCalls& systemFileWriteCalls();

// Writes text to target. Returns the system's reason for a failure ("No
// space left on device"), blank when the file was written.
std::string WRITEWHOLEFILE(const std::string& target, const std::string& text,
                           FileWriteCalls& calls = systemFileWriteCalls());

// The same; `notReplaceable` is set when the failure was that no other file
// can take the target's place: the folder took no temporary file, or it
// keeps the target from being replaced (a folder with the sticky bit and
// another user's file, writable though it may be). Nothing was written
// anywhere then; the target can still be written in place.
std::string WRITEWHOLEFILE(const std::string& target, const std::string& text, FileWriteCalls& calls,
                           bool& notReplaceable);

}  // namespace zv
