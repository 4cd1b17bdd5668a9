/*
 * Identifies files by device and inode, shared by every name and hard link, to spot the held file
 * and compare files; names that cannot both be stat'ed are compared as resolved paths.
 */
#include "kit/files/held_file.h"

#include <filesystem>
#include <system_error>

namespace kit {

namespace fs = std::filesystem;

HeldFile heldFileOf(int fd, const std::string& why) {
  struct stat st {};
  // A bad or closed descriptor gives a stamp with exists false, which no isHeldFile check matches.
  if (fd < 0 || ::fstat(fd, &st) != 0) return {};
  return {fileStamp(st), why};
}

bool isHeldFile(const HeldFile* h, const struct stat& st) {
  return h != nullptr && h->file.exists && st.st_dev == h->file.device && st.st_ino == h->file.inode;
}

bool isHeldFile(const HeldFile* h, const std::string& path) {
  struct stat st {};
  return h != nullptr && h->file.exists && ::stat(path.c_str(), &st) == 0 && isHeldFile(h, st);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return sameFile(sa, sb);
  // Weakly canonical paths let "a/../b" and "b" match even when one does not exist.
  const auto resolved = [](const std::string& name, fs::path& p) {
    std::error_code ec;
    const fs::path full = fs::absolute(name, ec);
    if (!ec) p = fs::weakly_canonical(full, ec);
    return !ec;
  };
  fs::path pa, pb;
  return resolved(a, pa) && resolved(b, pb) && pa == pb;
}

}  // namespace kit
