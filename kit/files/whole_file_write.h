#pragma once
// Saving a file so that nothing of it is lost.
//
// Where nothing stands in the way, the save is whole or not at all: the
// text goes to a temporary file of its own in the target's folder, which
// gets the old file's extended attributes (and no access list the old file
// lacks), owner and group, then the text, then its permission bits (a
// change of owner, and a write by any user but root, clears the set-id
// bits, so the mode comes last), reaches the disk, and replaces the target
// only when every byte was written and the file closed. The temporary file
// has no name while it is written (an unnamed file of the folder, linked to
// a temporary name only to be renamed over the target), so a process killed
// meanwhile leaves nothing behind; a file system that makes no unnamed file
// gets a named one from the start. On any failure the temporary file is
// removed and an earlier file stays as it was.
//
// A file that another file cannot replace without a loss is written in
// place instead: one with more than one link (the others would keep the old
// bytes), one whose owner or group the new file cannot take or whose
// extended attributes (ACLs) it cannot take, and a writable file in a
// folder that takes no new file or lets no other file take its place. A
// system short of room or means (a full disk, a spent quota, a failing
// device) is no such case: the save fails and the file stays. Its old bytes
// are kept first in a copy, mode 0600, beside it under the fixed name
// NAME.before-save where the folder takes that file, else in memory; then
// the text is written, the file cut to its length and synced (its owner
// gets back set-id bits the write cleared), and the copy removed. A failure
// puts the old bytes back from the copy; where that fails too, the copy
// file stays and the result names it. A process killed during the in-place
// write leaves the copy file, or, where there is none, a file that may be
// cut short. A file put in the target's place after the save looked at it
// is not written into.
//
// A target that is a symbolic link is written through to the file it names,
// and the link stays. A target that is no plain file (a FIFO, a device, a
// folder), or that is the file the program holds open, by any name or link,
// is refused, and nothing is written. An existing target is then opened and
// locked (write_target.h) before anything of it changes, and stays locked
// until it is written or replaced: the aperture file of another running copy
// of the program is refused too.
#include <functional>
#include <string>

#include "kit/files/file_stamp.h"
#include "kit/files/file_write_calls.h"
#include "kit/files/held_file.h"

namespace kit {

struct FileWriteOptions {
  FileWriteCalls* calls = nullptr;  // none: the system's
  // The file as the caller last read or wrote it. With it, a file that was
  // changed on disk since then is written only when `replaceChanged` (asked
  // then, and only then) says yes; a file that has gone asks nothing. After
  // a yes the file is looked at again: the answer may have taken a while.
  const FileStamp* known = nullptr;
  std::function<bool()> replaceChanged;
  // The file the program holds open (none: nothing is): a target that is
  // it is refused with its words as the reason.
  const HeldFile* held = nullptr;
};

struct FileWriteResult {
  std::string why;         // the system's reason the file was not written ("No space left on device")
  bool declined = false;   // not written: changed on disk, and replacing it was declined
  std::string copyKept;    // the in-place write failed and its old bytes could not be put back: the copy holding them
  bool cutShort = false;   // the same with the copy in memory only: the file may be cut short
  FileStamp stamp;         // the file as written
  bool written() const { return why.empty() && !declined; }
};

FileWriteResult WRITEWHOLEFILE(const std::string& target, const std::string& text, const FileWriteOptions& options = {});

// After a failed write: blank when the earlier file is unchanged, else the
// sentence that says what became of it.
std::string damageText(const FileWriteResult& r);

// The fixed name of the copy an in-place write keeps of the old bytes.
std::string keptCopyName(const std::string& file);

// The copy a save of `target` left beside the file it writes (through
// symbolic links, as a save follows them) when it did not finish: its name,
// blank when there is no such plain file.
std::string leftCopyOf(const std::string& target);

}  // namespace kit
