/*
 * Keeps a private scratch file that has no name in any folder, so only its descriptor reaches it.
 * Each write replaces the whole content, and readBack returns all of it. Creation first tries an
 * unnamed file in the given folder, then a named file whose name is removed at once, and then both
 * ways again in the system's temporary folder. close and create may be called at any time.
 */
#include "app/scratch_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace zv {

namespace {

// A file with no name in folder, mode 0600.
int unnamedIn(const std::string& folder) {
#ifdef O_TMPFILE
  // An empty folder name means the current folder. The call returns -1 when the platform or the
  // file system offers no unnamed file.
  return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#else
  (void)folder;
  return -1;
#endif
}

// Where the file system has no unnamed files: a new file under a unique
// name (mode 0600), its name removed at once.
int namedThenRemovedIn(const std::string& folder) {
  std::string name = folder;
  if (!name.empty() && name.back() != '/') name += '/';
  name += "TempZV-XXXXXX.$zx";
  std::vector<char> tmpl(name.begin(), name.end());
  tmpl.push_back('\0');
  // The 4 tells mkstemps that ".$zx" follows the six X's it replaces.
  const int fd = ::mkstemps(tmpl.data(), 4);
  if (fd >= 0) ::unlink(tmpl.data());
  return fd;
}

}  // namespace

bool ScratchFile::createIn(const std::string& folder) {
  int fd = unnamedIn(folder);
  if (fd < 0) fd = namedThenRemovedIn(folder);
  if (fd < 0) return false;
  fd_ = fd;
  folder_ = folder;
  return true;
}

bool ScratchFile::create(const std::string& folder) {
  // Any earlier file is closed first, so a failed create leaves no file open.
  close();
  if (createIn(folder)) return true;
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  return !ec && createIn(tmp.string());
}

bool ScratchFile::write(const std::string& text) {
  // Truncating first keeps no tail of a longer earlier text.
  if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    // pwrite may write only part of the text, so the loop goes on from the offset reached.
    const ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ScratchFile::readBack() const {
  std::string text;
  if (fd_ < 0) return text;
  char buf[4096];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd_, buf, sizeof buf, at);
    // Stops at end of file. On a read error, the text read so far is returned.
    if (n <= 0) return text;
    text.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
}

void ScratchFile::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  // After close, write fails and readBack gives an empty string.
  folder_.clear();
}

}  // namespace zv
