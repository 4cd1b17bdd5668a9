/*
 * Finds files and folders and reports on them. FINDFILE looks for a name in the current folder, or
 * along PATH when the name is bare, through listed, which records the hit's size and modification
 * time in FILEINFORMATION. FILEINFO turns that into a full path, an int size and a local date
 * text. FI is shared state: FINDFILE clears it first, so after a miss it holds zeros and an empty
 * name. CHANGEDIR and MKDIRS report through ISTAT, 0 meaning success.
 */
#include "app/file_information.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zv {

namespace fs = std::filesystem;

namespace {

// The error_code form gives false, not an exception, when the path cannot be examined.
bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The hit of a listing: FOLDER/BASE is a regular file. Records its size and
// date for FILEINFO.
bool listed(FILEINFORMATION& FI, const std::string& folder, const std::string& base, std::string& full) {
  // An empty folder leaves the base relative to the current folder.
  const fs::path here = folder.empty() ? fs::path(base) : fs::path(folder) / base;
  if (!isFile(here)) return false;
  // When BUILDNAME gives no name, as for a relative folder climbing above the root, the hit counts
  // as none although the file exists.
  full = BUILDNAME(folder, base);
  if (full.empty()) return false;
  std::error_code ec;
  const auto size = fs::file_size(here, ec);
  // A size or time that cannot be read is stored as 0 and does not fail the hit.
  FI.IFSIZE = ec ? 0 : static_cast<long long>(size);
  const auto when = fs::last_write_time(here, ec);
  FI.IFDATE = ec ? 0
                 : std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::file_clock::to_sys(when).time_since_epoch())
                       .count();
  FI.FILENAME = base;
  return true;
}

// There is always at least one part: "a::b" gives "a", "" and "b", and an empty text gives one
// empty part.
std::vector<std::string> splitAt(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = text.find(sep, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

bool DIREXISTS(const std::string& NAME) {
  std::error_code ec;
  return !NAME.empty() && fs::is_directory(NAME, ec);
}

std::string INFOLDER(std::string FOLDER, const std::string& NAME) {
  // "dir" and "x" give "dir/x"; an empty folder gives "/x".
  if (FOLDER.empty() || FOLDER.back() != '/') FOLDER += '/';
  return FOLDER + NAME;
}

std::string ENVVALUE(kit::OperatingSystem& os, const std::string& NAME) {
  // An unset variable and one set to nothing both give the empty string.
  const auto v = os.variable(NAME);
  return v ? *v : std::string();
}

bool FEXIST(const std::string& NAME) { return !NAME.empty() && isFile(NAME); }

// LEN ends as the index of the extension's dot, or the whole length without one: "/a.b/line.dat"
// gives "line", EXT "dat" and LEN 9; "line." gives EXT empty and LEN 4.
std::string FILENAME_ONLY(const std::string& FULL, int& LEN, std::string& EXT) {
  EXT.clear();
  std::string W = FULL;
  LEN = static_cast<int>(W.size());
  for (int K = LEN; K >= 1; --K) {
    const char c = W[static_cast<std::size_t>(K - 1)];
    if (c == '/') break;
    if (c == '.') {
      // A dot in a folder name is no extension: the loop stops at the last "/".
      EXT = W.substr(static_cast<std::size_t>(K));
      LEN = K - 1;
      W.resize(static_cast<std::size_t>(K - 1));
      break;
    }
  }
  const auto slash = W.rfind('/');
  const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
  return W.substr(from);
}

std::string CURDIR() {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? std::string() : here.string();
}

std::string BUILDNAME(const std::string& FOLDERNAME, const std::string& NAME) {
  const std::string CWD = CURDIR();
  const auto join = [&NAME](std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + NAME;
  };
  if (FOLDERNAME.empty()) return join(CWD);
  std::string folder = FOLDERNAME;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.front() == '/') return join(folder);
  // A relative folder goes from the current one, one component at a time,
  // so "..", "../.." and "../sub" all land where they point; climbing above
  // the root gives no name.
  std::vector<std::string> parts;
  // With CWD "/home/u/run" and folder "../sub", the parts become home, u, sub and the result
  // "/home/u/sub/NAME".
  for (const std::string& c : splitAt(CWD, '/'))
    if (!c.empty()) parts.push_back(c);
  for (const std::string& c : splitAt(folder, '/')) {
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else {
      parts.push_back(c);
    }
  }
  std::string full;
  for (const std::string& c : parts) full += '/' + c;
  return join(full);
}

std::string FINDONPATH(FILEINFORMATION& FI, kit::OperatingSystem& os, const std::string& NAME) {
  if (NAME.empty()) return {};
  const std::optional<std::string> PATH = os.variable("PATH");
  if (!PATH || PATH->empty()) return {};
  std::string full;
  // Entries are tried in PATH order; the first folder holding a regular file of that name wins.
  for (const std::string& folder : splitAt(*PATH, ':')) {
    // An empty entry would mean the current folder, which FINDFILE has
    // searched already.
    if (folder.empty()) continue;
    if (listed(FI, folder, NAME, full)) return full;
  }
  return {};
}

std::string FINDFILE(FILEINFORMATION& FI, kit::OperatingSystem& os, const std::string& NAME) {
  FI.FILENAME.clear();
  FI.IFSIZE = 0;
  FI.IFDATE = 0;
  if (NAME.empty()) return {};
  const auto slash = NAME.rfind('/');
  std::string full;
  if (slash == std::string::npos) {
    if (listed(FI, {}, NAME, full)) return full;
    return FINDONPATH(FI, os, NAME);
  }
  // Only bare names are searched along PATH.
  const std::string folder = slash == 0 ? std::string("/") : NAME.substr(0, slash);
  const std::string base = slash + 1 == NAME.size() ? NAME : NAME.substr(slash + 1);
  if (listed(FI, folder, base, full)) return full;
  return {};
}

std::string FILEDATETEXT(long long secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  char text[40];
  // Month first, then day and year, then the time; the month and the hour are padded with a space
  // rather than a zero.
  std::snprintf(text, sizeof text, "%2d-%02d-%04d  %2d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

void FILEINFO(FILEINFORMATION& FI, kit::OperatingSystem& os, const std::string& NAME, std::string& FULL,
              std::string& DATETEXT, int& SIZE) {
  DATETEXT.clear();
  FULL = FINDFILE(FI, os, NAME);
  // A size beyond INT_MAX is reported as INT_MAX rather than wrapping.
  SIZE = FI.IFSIZE > INT_MAX ? INT_MAX : static_cast<int>(FI.IFSIZE);
  if (!FULL.empty()) DATETEXT = FILEDATETEXT(FI.IFDATE);
}

void CHANGEDIR(const std::string& FOLDERNAME, int& ISTAT) {
  std::error_code ec;
  if (FOLDERNAME.empty() || !fs::is_directory(FOLDERNAME, ec)) {
    // 1 means no such folder; 13 means the folder exists but the change failed.
    ISTAT = 1;
    return;
  }
  fs::current_path(FOLDERNAME, ec);
  ISTAT = ec ? 13 : 0;
}

void MKDIRS(const std::string& FOLDER, int& ISTAT) {
  ISTAT = 1;
  // Only absolute paths are created; a relative or empty one leaves ISTAT at 1.
  if (FOLDER.empty() || FOLDER.front() != '/') return;
  std::error_code ec;
  fs::create_directories(FOLDER, ec);
  // Success means the folder is there, not merely that no level failed.
  if (fs::is_directory(FOLDER, ec)) ISTAT = 0;
}

}  // namespace zv
