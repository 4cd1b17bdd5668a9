#pragma once
// The scratch file that carries the text typed in the input dialog to the
// namelist reader. It is private to this run and has no name in any folder:
// made unnamed in the data file's folder (the system's temporary folder when
// that one is not writable), or, where the file system cannot, made under a
// unique name that is removed at once. It is used through its descriptor
// only, so however the run ends, killed included, nothing is left behind,
// and no second copy of the program and no link under a fixed name can
// interfere.
#include <string>

namespace zv {

class ScratchFile {
 public:
  ScratchFile() = default;
  ~ScratchFile() { close(); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Closes the previous file and makes a new one in folder.
  bool create(const std::string& folder);
  // Replaces the file's contents with text.
  bool write(const std::string& text);
  // The whole contents; empty when no file is open.
  std::string readBack() const;
  // Closes the file (which then is gone); nothing when none is open.
  void close();

  bool isOpen() const { return fd_ >= 0; }
  // The folder the file was made in, and its descriptor (-1 when closed).
  const std::string& folder() const { return folder_; }
  int descriptor() const { return fd_; }

 private:
  bool createIn(const std::string& folder);
  int fd_ = -1;
  std::string folder_;
};

}  // namespace zv
