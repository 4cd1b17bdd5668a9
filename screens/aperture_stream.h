#pragma once
// The aperture/profile file (unit 4) while it is open, as the aperture
// command and every trace write it. Its lines reach the disk through a
// buffer of its own, so that when a write fails (a full disk) the program
// knows which lines reached the file: the file is cut back to the end of
// the last whole line there, the element of the last row on disk is kept,
// and nothing more is written until the file is closed, so that no later
// row stands after a gap. What failed is told once, and again when the
// file is closed.
//
// The file is held with an exclusive lock while it is open, so that no
// other running copy of the program writes onto it (file_lock.h); a file
// another copy holds is not opened. Another program may still replace or
// remove it: the file's name is looked at again after each command that
// wrote to it and when it is closed, and a name that no longer reaches the
// open file is told once, and again when the file is closed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/step/trace_hooks.h"
#include "kit/files/file_write_calls.h"
#include "kit/files/held_file.h"

namespace zv {

class ApertureStream final : public ApertureSink {
 public:
  ApertureStream() = default;
  ~ApertureStream() override { close(); }
  ApertureStream(const ApertureStream&) = delete;
  ApertureStream& operator=(const ApertureStream&) = delete;

  // Creates the file, or rewrites it from its start once it is locked;
  // false when it cannot be opened, is no plain file or another copy holds
  // it (whyNotOpened says why), and then nothing of it changes. A file that
  // was open is closed first.
  bool open(const std::string& path, kit::FileWriteCalls& calls = kit::systemFileWriteCalls());
  // Why the last open failed ("It is a FIFO, not a plain file"); blank after
  // one that succeeded.
  const std::string& whyNotOpened() const { return notOpened_; }
  bool is_open() const { return fd_ >= 0; }
  // The open file, held so that no other write lands on it; none when closed.
  kit::HeldFile held(const std::string& why) const { return kit::heldFileOf(fd_, why); }
  // Lines are appended while the file is open and no write has failed.
  void line(std::string_view text) override;
  void row(int element, std::string_view text) override;
  // What is buffered, to the file.
  void flush();
  // Flushes and closes; what failed stays known until the next open.
  void close();

  // The line that tells the failure, once, while the file is open: blank
  // when none failed or it was taken already (a closed file's failure is
  // told by its closing box).
  std::string takeFailureLine();
  // The second line of the closing box of a file whose write failed, blank
  // when none did.
  std::string incompleteText() const;

  // The line that tells, once while the file is open, that its name no
  // longer reaches it: blank while it does, when nothing was written since
  // the name was last looked at, or when it was told already.
  std::string takeGoneLine();
  // The line of the closing box of a file whose name no longer reached it
  // when it was closed, blank when it did.
  std::string goneText() const;

 private:
  // A line, and the element when it is that element's row (0: another line).
  void append(std::string_view text, int element);
  std::string rowsMissing() const;
  // Looks at whether the file's name still reaches the open file.
  void lookAtName();
  // The system's reason for the first failed write, blank while none failed.
  std::string failure() const;

  struct RowEnd {
    std::size_t end;  // in the buffer, after the row's line end
    int element;
  };
  int fd_ = -1;
  std::string buffer_;
  std::vector<RowEnd> rows_;  // the rows in the buffer
  long long onDisk_ = 0;      // bytes of the file before the buffer
  int lastRowOnDisk_ = 0;     // 0: no row has reached the file
  // errno of the first failed write: a number, so that noting it allocates
  // nothing (a close in the destructor, the end after memory ran out).
  int err_ = 0;
  bool told_ = false;
  std::string notOpened_;
  std::string path_;           // the name the file was opened by
  bool writtenSince_ = false;  // lines appended since the name was last looked at
  bool gone_ = false;          // the name no longer reached the file when last looked at
  bool goneTold_ = false;
};

}  // namespace zv
