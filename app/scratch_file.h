#pragma once
// The scratch file that carries the text typed in the input dialog to the
// namelist reader. It is private to this run: a new file with a unique name
// in the data file's folder (the system's temporary folder when that one is
// not writable), readable by its owner only, removed when closed. No second
// copy of the program and no link left under a fixed name can interfere.
#include <string>

namespace zv {

class ScratchFile {
 public:
  ScratchFile() = default;
  ~ScratchFile() { close(); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Closes (and removes) the previous file and creates a new one in folder.
  bool create(const std::string& folder);
  // Replaces the file's contents with text.
  bool write(const std::string& text);
  // The whole contents; empty when no file is open.
  std::string readBack() const;
  // Closes and removes the file; nothing when none is open.
  void close();

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  bool createIn(const std::string& folder);
  int fd_ = -1;
  std::string path_;
};

}  // namespace zv
