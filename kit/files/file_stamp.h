#pragma once
// What tells one state of a file on disk from another: the file (device and
// inode), its size and its modification time to the nanosecond. A program
// keeps the stamp of its last read or write of a file; a file whose stamp
// differs from it was changed on disk since, by another program or by
// another window of this one.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace kit {

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a status describes.
FileStamp fileStamp(const struct stat& st);

// The stamp of the file at `path` (through symbolic links); one that does
// not exist when there is none.
FileStamp fileStamp(const std::string& path);

}  // namespace kit
