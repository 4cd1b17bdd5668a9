#include "app/scratch_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace zv {

bool ScratchFile::createIn(const std::string& folder) {
  std::string name = folder;
  if (!name.empty() && name.back() != '/') name += '/';
  name += "TempZV-XXXXXX.$zx";
  std::vector<char> tmpl(name.begin(), name.end());
  tmpl.push_back('\0');
  // mkstemps makes the name unique and the file new, mode 0600.
  const int fd = ::mkstemps(tmpl.data(), 4);
  if (fd < 0) return false;
  fd_ = fd;
  path_ = tmpl.data();
  return true;
}

bool ScratchFile::create(const std::string& folder) {
  close();
  if (createIn(folder)) return true;
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  return !ec && createIn(tmp.string());
}

bool ScratchFile::write(const std::string& text) {
  if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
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
    if (n <= 0) return text;
    text.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
}

void ScratchFile::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
  fd_ = -1;
  path_.clear();
}

}  // namespace zv
