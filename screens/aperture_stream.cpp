#include "screens/aperture_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kit/files/held_file.h"
#include "kit/files/in_place_write.h"
#include "kit/files/write_target.h"

namespace zv {

namespace {

// A row is 76 bytes: the buffer goes to the file every 860 rows or so, not
// at each one.
constexpr std::size_t FLUSH_AT = 64 * 1024;

}  // namespace

bool ApertureStream::open(const std::string& path, kit::FileWriteCalls& calls) {
  close();
  buffer_.clear();
  rows_.clear();
  onDisk_ = 0;
  lastRowOnDisk_ = 0;
  err_ = 0;
  told_ = false;
  notOpened_.clear();
  // Looked at again later, perhaps from another current folder.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  path_ = ec ? path : full.string();
  writtenSince_ = false;
  gone_ = false;
  goneTold_ = false;
  // Only a plain file is cut and written, once it is locked; a FIFO, a
  // device, a folder or a socket is refused, and none is waited for.
  kit::WriteTarget f = kit::openWriteTarget(
      path, {.flags = O_WRONLY | O_CREAT, .mode = 0666, .exclusive = true, .cut = true, .calls = &calls});
  struct stat st {};
  if (f.fd < 0) {
    // A FIFO without a reader and a socket refuse the open itself (ENXIO).
    const bool other = f.err != 0 && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    notOpened_ = other ? kit::notPlainFileText(st.st_mode) : f.why;
    return false;
  }
  fd_ = f.release();  // O_NONBLOCK does nothing to the writes of a plain file
  return true;
}

void ApertureStream::line(std::string_view text) { append(text, 0); }

void ApertureStream::row(int element, std::string_view text) { append(text, element); }

void ApertureStream::append(std::string_view text, int element) {
  if (fd_ < 0 || err_ != 0) return;
  buffer_.append(text);
  buffer_ += '\n';
  writtenSince_ = true;
  if (element != 0) rows_.push_back({buffer_.size(), element});
  if (buffer_.size() >= FLUSH_AT) flush();
}

void ApertureStream::flush() {
  if (fd_ < 0 || err_ != 0 || buffer_.empty()) return;
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      err_ = n < 0 ? errno : EIO;
      break;
    }
  }
  for (const RowEnd& r : rows_)
    if (r.end <= done) lastRowOnDisk_ = r.element;
  if (err_ != 0) {
    // The file ends with the last whole line that reached it; a device
    // (/dev/full) cannot be cut, and has nothing to cut.
    const std::size_t lineEnd = done == 0 ? std::string::npos : buffer_.rfind('\n', done - 1);
    const long long whole = onDisk_ + static_cast<long long>(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    const int cut = ::ftruncate(fd_, static_cast<off_t>(whole));
    static_cast<void>(cut);
  }
  onDisk_ += static_cast<long long>(done);
  buffer_.clear();
  rows_.clear();
}

void ApertureStream::close() {
  if (fd_ < 0) return;
  flush();
  lookAtName();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && err_ == 0) err_ = errno;
}

std::string ApertureStream::rowsMissing() const {
  if (lastRowOnDisk_ == 0) return "every row is missing";
  return "rows after element " + std::to_string(lastRowOnDisk_) + " are missing";
}

std::string ApertureStream::takeFailureLine() {
  if (fd_ < 0 || err_ == 0 || told_) return {};
  told_ = true;
  return " The aperture file could not be written: " + failure() + ": " + rowsMissing() + ".";
}

std::string ApertureStream::incompleteText() const {
  if (err_ == 0) return {};
  return "The file is incomplete: " + rowsMissing() + " (" + failure() + ").";
}

std::string ApertureStream::failure() const { return err_ == 0 ? std::string() : std::strerror(err_); }

void ApertureStream::lookAtName() {
  writtenSince_ = false;
  struct stat open {}, named {};
  if (fd_ < 0 || ::fstat(fd_, &open) != 0) return;
  if (open.st_nlink == 0) {
    gone_ = true;
  } else if (::stat(path_.c_str(), &named) == 0) {
    gone_ = !kit::sameFile(open, named);
  } else {
    // A folder the program may no longer search says nothing of the file.
    gone_ = errno == ENOENT || errno == ENOTDIR;
  }
}

std::string ApertureStream::takeGoneLine() {
  if (fd_ < 0 || goneTold_) return {};
  if (writtenSince_) lookAtName();
  if (!gone_) return {};
  goneTold_ = true;
  return " " + goneText();
}

std::string ApertureStream::goneText() const {
  if (!gone_) return {};
  return "The aperture file " + path_ +
         " was replaced, moved or removed by another program: the rows written since are not in the file of that name.";
}

}  // namespace zv
