#include "kit/files/whole_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "kit/files/in_place_write.h"
#include "kit/files/write_target.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

// The file a chain of symbolic links ends at (the target itself when it is
// none), or the reason it cannot be followed.
bool followLinks(fs::path& p, std::string& why) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return true;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) {
      why = ec.message();
      return false;
    }
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  why = errorText(ELOOP);
  return false;
}

// The permission bits a new file gets under the process's umask.
mode_t umaskMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file's name pattern beside the target: ".NAME.XXXXXX", the
// name shortened so that the whole stays within a file name's limit.
std::string temporaryPattern(const std::string& target) {
  const std::string name = fs::path(target).filename().string().substr(0, 200);
  return (fs::path(folderOf(target)) / ("." + name + ".XXXXXX")).string();
}

// A file system or kernel without unnamed files refuses them with one of
// these; any other error is the folder's own answer.
bool unnamedRefused(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// The system is short of room or means (a full disk, a spent quota, a
// failing device): no reason to write into the file itself, where a cut
// would find nothing to put back; the save fails, and the file stays.
bool shortOfRoom(int err) {
  return err == ENOSPC || err == EDQUOT || err == EIO || err == ENOMEM || err == EMFILE || err == ENFILE;
}

// The file a save is to write, as it is now: its status, or the reason it
// is not to be written (no plain file, the file held open, not writable);
// `exists` false when there is none yet.
std::string examine(const std::string& file, const HeldFile* held, struct stat& st, bool& exists) {
  exists = ::stat(file.c_str(), &st) == 0;
  if (!exists) return errno == ENOENT ? std::string() : errorText(errno);
  if (!S_ISREG(st.st_mode)) return notPlainFileText(st.st_mode);
  if (isHeldFile(held, st)) return held->why;
  // A file the user may not write is not replaced either.
  if (::access(file.c_str(), W_OK) != 0) return errorText(errno);
  return {};
}

// Gives the unnamed file open on fd a name of the pattern (its X's made
// random letters and digits) and returns 0, else the error and a blank name.
// A name taken already is another's: it is tried again with other letters.
int linkTemporary(int fd, const std::string& pattern, std::string& name, FileWriteCalls& calls) {
  static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string from = "/proc/self/fd/" + std::to_string(fd);
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof LETTERS - 2);
  const std::size_t ends = pattern.size() - 6;
  for (int tries = 0; tries < 100; ++tries) {
    name = pattern;
    for (std::size_t i = ends; i < name.size(); ++i) name[i] = LETTERS[letter(random)];
    if (calls.linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int err = errno;
    if (err != EEXIST) {
      name.clear();
      return err;
    }
  }
  name.clear();
  return EEXIST;
}

// The temporary file that is to replace the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(FileWriteCalls& calls) : calls_(calls) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { discard(); }

  // Makes it in the target's folder: 0, else the folder's error.
  int make(const std::string& target, mode_t mode) {
    pattern_ = temporaryPattern(target);
    fd_ = calls_.openUnnamed(folderOf(target).c_str(), O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) return 0;
    if (const int err = errno; !unnamedRefused(err)) return err;
    name_ = pattern_;
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    if (fd_ >= 0) return 0;
    name_.clear();
    return errno;
  }
  int fd() const { return fd_; }
  // Gives it its name, if it has none yet, and closes it: 0, else the error.
  int close() {
    if (name_.empty())
      if (const int err = linkTemporary(fd_, pattern_, name_, calls_); err != 0) return err;
    const int fd = fd_;
    fd_ = -1;
    return calls_.close(fd) == 0 ? 0 : errno;
  }
  // Renames it over the target: 0, else the error, and it is gone.
  int replace(const std::string& target) {
    if (calls_.rename(name_.c_str(), target.c_str()) != 0) return errno;
    name_.clear();
    return 0;
  }
  void discard() {
    if (fd_ >= 0) calls_.close(fd_);
    if (!name_.empty()) calls_.unlink(name_.c_str());
    fd_ = -1;
    name_.clear();
  }

 private:
  FileWriteCalls& calls_;
  std::string pattern_, name_;  // the name, blank while it has none
  int fd_ = -1;
};

// The existing file `file` (status `st`) opened and locked for the save:
// for reading and writing, or where its user may not read it, for writing
// alone (`readable` false), which a lock and a rename over it need no more.
WriteTarget lockExisting(const std::string& file, const struct stat& st, FileWriteCalls& calls, bool& readable) {
  WriteTarget t = openWriteTarget(file, {.flags = O_RDWR | O_NOFOLLOW, .examined = &st, .calls = &calls});
  readable = !(t.fd < 0 && t.err == EACCES);
  if (readable) return t;
  return openWriteTarget(file, {.flags = O_WRONLY | O_NOFOLLOW, .examined = &st, .calls = &calls});
}

}  // namespace

FileWriteResult WRITEWHOLEFILE(const std::string& target, const std::string& text, const FileWriteOptions& options) {
  FileWriteCalls& calls = options.calls != nullptr ? *options.calls : systemFileWriteCalls();
  FileWriteResult r;
  fs::path resolved(target);
  if (!followLinks(resolved, r.why)) return r;
  const std::string file = resolved.string();

  struct stat st {};
  bool exists = false;
  if (r.why = examine(file, options.held, st, exists); !r.why.empty()) return r;
  if (options.known != nullptr && exists && fileStamp(st) != *options.known) {
    if (!(options.replaceChanged && options.replaceChanged())) {
      r.declined = true;
      return r;
    }
    // The question may have stood a long time: the file as it is now decides.
    if (r.why = examine(file, options.held, st, exists); !r.why.empty()) return r;
  }
  // An existing file is opened and locked before anything of it changes,
  // and the lock is kept until it is written or replaced: another running
  // copy's aperture file is refused.
  bool readable = true;
  WriteTarget locked = exists ? lockExisting(file, st, calls, readable) : WriteTarget();
  // Only a write in place reads the old bytes (to put them back): a file its
  // user may write but not read is refused there, as its open would be.
  const auto inPlace = [&] {
    if (readable) return writeInPlace(file, locked.fd, st, text, calls);
    r.why = errorText(EACCES);
    return r;
  };
  if (exists) {
    if (locked.fd < 0) {
      r.why = locked.why;
      return r;
    }
    st = locked.status;
  }
  // Another file in its place would leave the other links the old bytes.
  if (exists && st.st_nlink > 1) return inPlace();

  const mode_t mode = exists ? st.st_mode & 07777 : umaskMode();
  TemporaryFile tmp(calls);
  if (const int err = tmp.make(file, mode); err != 0) {
    // A folder that takes no new file: a writable file there is written in place.
    if (exists && !shortOfRoom(err)) return inPlace();
    r.why = errorText(err);
    return r;
  }
  if (exists && (calls.copyAttributes(file.c_str(), tmp.fd()) != 0 || calls.fchown(tmp.fd(), st.st_uid, st.st_gid) != 0)) {
    const int err = errno;
    tmp.discard();
    if (!shortOfRoom(err)) return inPlace();
    r.why = errorText(err);
    return r;
  }
  struct stat written {};
  int err = writeAll(calls, tmp.fd(), text.data(), text.size());
  // The mode last: a change of owner, and a write by any user but root,
  // clears the set-id bits. A file system without permission bits still
  // takes the file.
  if (err == 0) calls.fchmod(tmp.fd(), mode);
  if (err == 0 && calls.fsync(tmp.fd()) != 0) err = errno;
  if (err == 0 && calls.fstat(tmp.fd(), &written) != 0) err = errno;
  // The file is named only now, to be renamed over the target at once.
  if (err == 0) err = tmp.close();
  if (err == 0) err = tmp.replace(file);
  if (err != 0) {
    tmp.discard();
    // A folder that lets no other file take the target's place (the sticky
    // bit and another user's file): written in place.
    if (exists && (err == EPERM || err == EACCES)) return inPlace();
    r.why = errorText(err);
    return r;
  }
  syncFolder(file);
  r.stamp = fileStamp(written);
  return r;
}

std::string leftCopyOf(const std::string& target) {
  fs::path resolved(target);
  std::string why;
  if (target.empty() || !followLinks(resolved, why)) return {};
  // Through a link, the copy is named by its real folder ("a/../b" read
  // by the folders it passes, not by its letters).
  std::error_code ec;
  if (resolved != fs::path(target))
    if (const fs::path folder = fs::canonical(resolved.parent_path(), ec); !ec) resolved = folder / resolved.filename();
  const std::string copy = keptCopyName(resolved.string());
  // The save makes its copy as a new plain file: a link or a folder of that
  // name is another's.
  struct stat st {};
  return ::lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? copy : std::string();
}

std::string damageText(const FileWriteResult& r) {
  if (!r.copyKept.empty()) return "The file may be cut short: its old bytes are kept in " + r.copyKept + ".";
  if (r.cutShort) return "The file may be cut short: its old bytes could not be put back.";
  return {};
}

}  // namespace kit
