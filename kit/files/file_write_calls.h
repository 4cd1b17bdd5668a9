#pragma once
// The system calls a save of a file makes, so that a test can make one of
// them fail or answer otherwise (a test run as root cannot rely on
// permissions for that, nor can a normal user change a file's owner).
#include <sys/stat.h>
#include <sys/types.h>

namespace kit {

class FileWriteCalls {
 public:
  virtual ~FileWriteCalls() = default;
  // An unnamed file in `folder` (open with O_TMPFILE): its descriptor, or -1.
  virtual int openUnnamed(const char* folder, int flags, mode_t mode);
  // A named file: the file written in place, and the copy of its old bytes.
  virtual int open(const char* path, int flags, mode_t mode);
  virtual int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  virtual ssize_t write(int fd, const void* data, size_t n);
  virtual int ftruncate(int fd, off_t length);
  virtual int fsync(int fd);
  virtual int fstat(int fd, struct stat* st);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual int fchmod(int fd, mode_t mode);
  // Gives the file open on `to` every extended attribute (ACLs among them)
  // of the file at `from` that it does not hold already, and takes from it
  // an access list (ACL) that `from` has not: 0, else -1 and errno.
  virtual int copyAttributes(const char* from, int to);
  // flock(2): the lock between running copies of the program (file_lock.h).
  virtual int flock(int fd, int operation);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);
};

// The calls as the system makes them.
FileWriteCalls& systemFileWriteCalls();

}  // namespace kit
