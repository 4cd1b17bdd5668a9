#pragma once
// The lock between running copies of the program on the files they write.
// A copy holds its aperture file with an exclusive lock for as long as it
// writes rows there; every other write takes a shared lock on the file it
// lands on before anything of it changes, and keeps it until the write is
// done, so that two copies' other writes never refuse each other and none
// of them lands on another copy's table. Within one copy the held file is
// known by its identity instead (held_file.h), which a write checks first:
// a second lock of the copy's own would be refused as another copy's.
//
// The lock is advisory (flock): it binds only the copies of this program,
// and another program's writes are not stopped by it. A file system that
// keeps no locks is written as if it did not matter; on NFS the lock is as
// good as the server makes it.
#include "kit/files/file_write_calls.h"

namespace kit {

// The reason a write onto another copy's aperture file is refused.
inline constexpr const char* HELD_BY_ANOTHER_COPY =
    "It is held open by another running copy of the program (its aperture file).";

enum class FileLock {
  Taken,          // held until the descriptor is closed
  HeldByAnother,  // another copy holds the file: nothing is to be written
  NotKept,        // the file system keeps no such lock (ENOLCK, ...): written without
};

// Locks the file open on fd without waiting: exclusively for the aperture
// file, shared for any other write.
FileLock lockFile(int fd, bool exclusive, FileWriteCalls& calls = systemFileWriteCalls());

}  // namespace kit
