#pragma once
// The save's way for a file that no other file may replace: written in
// place, its old bytes kept in a copy until the new ones are on disk (see
// whole_file_write.h).
#include <sys/stat.h>

#include <string>

#include "kit/files/file_write_calls.h"
#include "kit/files/whole_file_write.h"

namespace kit {

// Writes text over the plain file `file` (no symbolic link) through fd, open
// on it for reading and writing (and locked, write_target.h), `st` its
// status; fd stays open.
FileWriteResult writeInPlace(const std::string& file, int fd, const struct stat& st, const std::string& text,
                             FileWriteCalls& calls);

// Writes all n bytes to fd where it stands, on through short and interrupted
// writes: 0, else the error.
int writeAll(FileWriteCalls& calls, int fd, const char* data, std::size_t n);

// The whole file open on fd, read from its start: true, else errno is set.
bool readAll(int fd, std::string& out);

// The system's text of an error number.
std::string errorText(int err);

// "It is a FIFO, not a plain file" and the like, for the type bits of a mode.
std::string notPlainFileText(mode_t mode);

// The folder of a file (".", for a bare name), and its entries made
// durable: a file created or renamed there survives a crash too.
std::string folderOf(const std::string& file);
void syncFolder(const std::string& file);

}  // namespace kit
