/*
 * Builds a FileStamp from a status, or by stat of a path.
 */
#include "kit/files/file_stamp.h"

namespace kit {

FileStamp fileStamp(const struct stat& st) {
  FileStamp s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  s.modifiedNanoseconds = st.st_mtim.tv_nsec;
  return s;
}

FileStamp fileStamp(const std::string& path) {
  struct stat st {};
  // Any stat failure gives a default stamp with exists false.
  if (::stat(path.c_str(), &st) != 0) return {};
  return fileStamp(st);
}

}  // namespace kit
