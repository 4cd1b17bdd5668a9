#pragma once
// Another running copy of the program, as the lock between copies sees it:
// a file opened once more with a lock of its own. flock's locks belong to
// the open file, so a second open of the test's own process is refused as
// another process would be.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zv::test {

struct OtherCopy {
  // Holds `path` with the lock `operation` (LOCK_EX as its aperture file,
  // LOCK_SH during another write).
  OtherCopy(const std::string& path, int operation) : fd(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    locked = fd >= 0 && ::flock(fd, operation | LOCK_NB) == 0;
  }
  ~OtherCopy() {
    if (fd >= 0) ::close(fd);
  }
  OtherCopy(const OtherCopy&) = delete;
  OtherCopy& operator=(const OtherCopy&) = delete;
  int fd;
  bool locked = false;
};

// FOLDER/aper.txt holding `table`, the folder made first, held by another
// copy as its aperture file.
struct HeldTable {
  HeldTable(const std::string& inFolder, const std::string& table)
      : folder(inFolder), file(made(inFolder, table)), holder(file, LOCK_EX) {}
  std::string folder, file;
  OtherCopy holder;

 private:
  static std::string made(const std::string& folder, const std::string& table) {
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/aper.txt";
    std::ofstream(file, std::ios::binary) << table;
    return file;
  }
};

// Whether another open could take a lock of `operation` on the file now.
inline bool lockable(const std::string& path, int operation) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool free = fd >= 0 && ::flock(fd, operation | LOCK_NB) == 0;
  if (fd >= 0) ::close(fd);
  return free;
}

}  // namespace zv::test
