#include "app/last_run_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

// Bytes of a sequential-record length marker: 1 below 64, 2 below 16384,
// 3 below 4194304, else 4; the low two bits of the first byte read hold
// that count less one.
int markerBytes(std::uint32_t value) {
  if (value < 64U) return 1;
  if (value < 16384U) return 2;
  if (value < 4194304U) return 3;
  return 4;
}

std::uint32_t markerWord(std::uint32_t value) {
  return value * 4U + static_cast<std::uint32_t>(markerBytes(value) - 1);
}

void putInt(std::vector<unsigned char>& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFFU));
}

std::int32_t getInt(const std::vector<unsigned char>& in, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// The name a field holds: its bytes up to the padding of blanks or NULs.
std::string nameOf(const std::string& field) {
  const auto last = field.find_last_not_of(std::string(" \0", 2));
  return field.substr(0, last == std::string::npos ? 0 : last + 1);
}

// A field read that still holds the name is written back as it was read
// (the other program may pad with NULs); any other name is blank-padded,
// and one too long for its field is stored blank: cut, it would name
// another file.
void putName(std::vector<unsigned char>& out, const std::string& name, const std::string& read) {
  std::string field = read;
  if (field.size() != static_cast<std::size_t>(LASTRUN_NAMELENGTH) || nameOf(field) != name) {
    field = name.size() > static_cast<std::size_t>(LASTRUN_NAMELENGTH) ? std::string() : name;
    field.resize(static_cast<std::size_t>(LASTRUN_NAMELENGTH), ' ');
  }
  out.insert(out.end(), field.begin(), field.end());
}

std::string getField(const std::vector<unsigned char>& in, std::size_t at) {
  return {in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + LASTRUN_NAMELENGTH)};
}

}  // namespace

std::vector<unsigned char> ENCODELASTRUN(const ZVLASTRUNDATA& R) {
  std::vector<unsigned char> out;
  const std::uint32_t head = markerWord(LASTRUN_DATALENGTH);
  for (int i = 0; i < markerBytes(LASTRUN_DATALENGTH); ++i)
    out.push_back(static_cast<unsigned char>((head >> (8 * i)) & 0xFFU));
  for (const auto* field : {&R.MAINWINDOWX, &R.MAINWINDOWY, &R.MAINWINDOWWIDTH, &R.MAINWINDOWHEIGHT})
    for (int slot = 1; slot <= 2; ++slot) putInt(out, (*field)[static_cast<std::size_t>(slot)]);
  putName(out, R.LASTFILEOPENED[1], R.LASTFILEFIELD[1]);
  putName(out, R.LASTFILEOPENED[2], R.LASTFILEFIELD[2]);
  const auto tailValue = static_cast<std::uint32_t>(LASTRUN_DATALENGTH + markerBytes(LASTRUN_DATALENGTH));
  const std::uint32_t tail = markerWord(tailValue);
  for (int i = markerBytes(tailValue) - 1; i >= 0; --i)
    out.push_back(static_cast<unsigned char>((tail >> (8 * i)) & 0xFFU));
  return out;
}

bool DECODELASTRUN(const std::vector<unsigned char>& in, ZVLASTRUNDATA& R) {
  if (in.empty()) return false;
  const auto n = static_cast<std::size_t>((in[0] & 3U) + 1U);
  if (in.size() < n) return false;
  std::uint32_t head = 0;
  for (std::size_t i = 0; i < n; ++i) head |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  const std::uint32_t length = head >> 2;
  if (markerWord(length) != head || length < static_cast<std::uint32_t>(LASTRUN_DATALENGTH)) return false;
  const auto tailValue = static_cast<std::uint32_t>(length + n);
  const auto t = static_cast<std::size_t>(markerBytes(tailValue));
  const std::size_t tailAt = n + length;
  if (in.size() < tailAt + t) return false;
  std::uint32_t tail = 0;
  for (std::size_t i = 0; i < t; ++i) tail = (tail << 8) | in[tailAt + i];
  if (tail != markerWord(tailValue)) return false;

  std::size_t at = n;
  for (auto* field : {&R.MAINWINDOWX, &R.MAINWINDOWY, &R.MAINWINDOWWIDTH, &R.MAINWINDOWHEIGHT})
    for (int slot = 1; slot <= 2; ++slot, at += 4) (*field)[static_cast<std::size_t>(slot)] = getInt(in, at);
  for (std::size_t slot = 1; slot <= 2; ++slot, at += LASTRUN_NAMELENGTH) {
    R.LASTFILEFIELD[slot] = getField(in, at);
    R.LASTFILEOPENED[slot] = nameOf(R.LASTFILEFIELD[slot]);
  }
  return true;
}

void RDZVLASTRUNINFO(ZVLASTRUNDATA& R, FILEINFORMATION& FI, kit::OperatingSystem& os) {
  R.LASTRUNPRFFILE.clear();
  for (int slot = 1; slot <= 2; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    R.MAINWINDOWX[s] = R.MAINWINDOWY[s] = R.MAINWINDOWWIDTH[s] = R.MAINWINDOWHEIGHT[s] = -1;
    R.LASTFILEOPENED[s].clear();
    R.LASTFILEFIELD[s].clear();
  }
  std::string RUNFILE = ENVVALUE(os, "ZVDIR");
  if (!RUNFILE.empty()) RUNFILE = INFOLDER(RUNFILE, R.PRFFILENAME);
  if (!FEXIST(RUNFILE)) RUNFILE = FINDONPATH(FI, os, R.PRFFILENAME);
  if (RUNFILE.empty()) return;
  std::ifstream in(RUNFILE, std::ios::binary);
  if (!in) return;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A record is taken whole or not at all: a file another program is
  // writing just now leaves the defaults.
  ZVLASTRUNDATA read = R;
  if (!DECODELASTRUN(bytes, read)) return;
  R = read;
  R.LASTRUNPRFFILE = RUNFILE;
}

std::string LASTRUNTARGET(const ZVLASTRUNDATA& R, FILEINFORMATION& FI, kit::OperatingSystem& os) {
  std::string file;
  if (!R.LASTRUNPRFFILE.empty() && FEXIST(R.LASTRUNPRFFILE)) {
    file = R.LASTRUNPRFFILE;
  } else if (const std::string qx = ENVVALUE(os, "QXDIR"); !qx.empty()) {
    file = INFOLDER(qx, R.PRFFILENAME);
  } else if (file = FINDONPATH(FI, os, R.PRFFILENAME); file.empty()) {
    // Beside the settings file found along PATH.
    std::string ini = FINDONPATH(FI, os, "ZV.INI");
    if (ini.empty()) ini = FINDONPATH(FI, os, "zv.ini");
    if (!ini.empty()) file = INFOLDER(fs::path(ini).parent_path().string(), R.PRFFILENAME);
  }
  return file;
}

bool WRZVLASTRUNINFO(ZVLASTRUNDATA& R, FILEINFORMATION& FI, kit::OperatingSystem& os, kit::Windows& windows,
                     const std::string& FILEINUSE, int II, const kit::HeldFile* held,
                     kit::FileWriteCalls& calls) {
  if (II != 1 && II != 2) return false;
  const auto s = static_cast<std::size_t>(II);
  std::string COMPLETEPATH = FILEINUSE;
  if (!COMPLETEPATH.empty() && COMPLETEPATH.front() != '/') {
    std::error_code ec;
    const fs::path full = fs::absolute(COMPLETEPATH, ec);
    if (!ec) COMPLETEPATH = full.lexically_normal().string();
  }
  R.LASTFILEOPENED[s] = COMPLETEPATH;
  const kit::WindowGeometry g = windows.mainGeometry();
  R.MAINWINDOWX[s] = g.x;
  R.MAINWINDOWY[s] = g.y;
  R.MAINWINDOWWIDTH[s] = g.width;
  R.MAINWINDOWHEIGHT[s] = g.height;

  const std::string file = LASTRUNTARGET(R, FI, os);
  if (file.empty()) return false;

  const std::vector<unsigned char> bytes = ENCODELASTRUN(R);
  const std::string record(bytes.begin(), bytes.end());
  // Both programs write the one record whole, so the file holds it alone.
  kit::FileWriteOptions how;
  how.calls = &calls;
  how.held = held;
  if (!kit::WRITEWHOLEFILE(file, record, how).written()) return false;
  R.LASTRUNPRFFILE = file;
  return true;
}

void ZVLASTDIRECTORY(const std::string& LASTFILESPEC, std::string& LASTDIR_, std::string& LASTFILE) {
  LASTDIR_.clear();
  LASTFILE.clear();
  const std::string& FS = LASTFILESPEC;
  // Only an absolute path says where the file was.
  if (FS.empty() || FS.front() != '/') return;
  int len = 0;
  std::string EXT;
  std::string NAME = FILENAME_ONLY(FS, len, EXT);
  if (!EXT.empty()) NAME += "." + EXT;
  const std::size_t K = FS.size() - NAME.size();
  if (K < 1) return;
  std::string D = FS.substr(0, K);
  const bool ownFolder = DIREXISTS(D);
  if (!ownFolder) {
    // The nearest parent that still exists.
    while (D.size() > 1 && D.back() == '/') D.pop_back();
    do {
      const auto slash = D.rfind('/');
      if (slash == std::string::npos) return;
      D.resize(slash == 0 ? 1 : slash);  // the root keeps its "/"
    } while (!DIREXISTS(D));
  }
  if (D != INFOLDER(CURDIR(), "")) {
    int ISTAT = 0;
    CHANGEDIR(D, ISTAT);
    if (ISTAT != 0) return;
  }
  LASTDIR_ = D;
  // In a parent folder the file is not proposed, even when one of that name is there.
  if (ownFolder && FEXIST(NAME)) LASTFILE = NAME;
}

}  // namespace zv
