#pragma once
// Every kind of name a user can give a write, made around one file of a
// test's folder: the file's own name, a second (hard) link, a symbolic link,
// a path through a linked folder, a path through "..", a name not yet
// created, and a file of the same name and bytes on another file system
// (/dev/shm, a tmpfs, where it is one). The first five reach the file, the
// last two do not. The other file system's folder goes with the object.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace zv::test {

struct NameOfAFile {
  std::string what;
  std::string path;
  bool reaches = false;  // the name reaches the file itself
};

class NamesOfAFile {
 public:
  // Around `file`, a plain file of `folder`; without the second link when
  // `hardLink` is false (a file of one link is saved by another file
  // replacing it, one of two is written in place).
  NamesOfAFile(const std::string& folder, const std::string& file, bool hardLink = true) {
    namespace fs = std::filesystem;
    const std::string name = fs::path(file).filename().string();
    names.push_back({"its own name", file, true});
    if (hardLink) {
      fs::create_hard_link(file, folder + "/keep.txt");
      names.push_back({"a second link", folder + "/keep.txt", true});
    }
    fs::create_symlink(name, folder + "/to-" + name);
    names.push_back({"a symbolic link", folder + "/to-" + name, true});
    fs::create_directory_symlink(folder, folder + "/linked");
    names.push_back({"a linked folder", folder + "/linked/" + name, true});
    fs::create_directories(folder + "/sub");
    names.push_back({"a path through ..", folder + "/sub/../" + name, true});
    names.push_back({"a name not yet created", folder + "/new-" + name, false});
    // The same name and bytes on another file system, where there is one.
    std::string other = "/dev/shm/zvtest-XXXXXX";
    struct stat here {}, there {};
    if (::mkdtemp(other.data()) != nullptr) {
      other_ = other;
      if (::stat(folder.c_str(), &here) == 0 && ::stat(other.c_str(), &there) == 0 && here.st_dev != there.st_dev) {
        std::error_code ec;
        fs::copy_file(file, other + "/" + name, ec);
        if (!ec) names.push_back({"another file system", other + "/" + name, false});
      }
    }
  }
  ~NamesOfAFile() {
    std::error_code ec;
    if (!other_.empty()) std::filesystem::remove_all(other_, ec);
  }
  NamesOfAFile(const NamesOfAFile&) = delete;
  NamesOfAFile& operator=(const NamesOfAFile&) = delete;

  std::vector<NameOfAFile> names;

 private:
  std::string other_;
};

}  // namespace zv::test
