#pragma once
// A file the program holds open and writes as it goes (the aperture file):
// no other write of the program may land on it, by any name or link, since
// the open stream goes on writing at its own offset into whatever the file
// then holds, or into a file no name reaches any more. The file is known by
// its device and inode, which every name and hard link of it shares.
#include <sys/stat.h>

#include <string>

#include "kit/files/file_stamp.h"

namespace kit {

struct HeldFile {
  FileStamp file;   // as it was when held (exists false: none is); its device and inode tell it
  std::string why;  // why a write there is refused, in words for a box
};

// The file open on fd, held with the refusal's words; none when fd is not open.
HeldFile heldFileOf(int fd, const std::string& why);

// Whether the file a status describes is the held one.
bool isHeldFile(const HeldFile* h, const struct stat& st);
// Whether path (through symbolic links) names the held file.
bool isHeldFile(const HeldFile* h, const std::string& path);

// Whether two statuses are of one file: the same device and inode (files of
// two file systems may share an inode number).
bool sameFile(const struct stat& a, const struct stat& b);

// Whether two names reach one file: the same device and inode when both
// exist (through links, hard ones too), else the same path once links and
// ".." are resolved.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace kit
