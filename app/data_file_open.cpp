#include "app/data_file_open.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/left_copy_notice.h"
#include "app/log_file.h"
#include "engine/trace/trace_end.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

template <class T>
void zero(T& array) {
  std::fill(std::begin(array.v), std::end(array.v), typename std::decay_t<decltype(array.v)>::value_type{});
}

// FILNAM (bare name and extension), EXTENSION, IM and FILDIR from FILPATH.
void namesFromPath(ZV_CTRL& C) {
  std::string EXT;
  C.FILNAM = FILENAME_ONLY(C.FILPATH, C.IM, EXT);
  C.EXTENSION = EXT.substr(0, 4);
  // The dot goes with the name also when nothing follows it ("line."),
  // else FILPATH, made again from FILNAM, would name another file.
  const auto dot = static_cast<std::size_t>(std::max(C.IM, 0));
  if (!EXT.empty() || (dot < C.FILPATH.size() && C.FILPATH[dot] == '.')) C.FILNAM += "." + EXT;
  const std::size_t K = C.FILPATH.size() - C.FILNAM.size();
  if (K >= 1) {
    C.FILDIR = C.FILPATH.substr(0, K);
    if (C.FILDIR.size() > 1) C.FILDIR.pop_back();  // the root keeps its "/"
  }
}

}  // namespace

void SAVEDFILECURRENT(ZV_CTRL& C, SHELLFILES& S, kit::Kit& k, int CODE_INDEX, const std::string& FULL) {
  std::string found;
  FILEINFO(S.FI, *k.os, FULL, found, C.FILDATE, C.FILSIZE);
  C.FILPATH = found.empty() ? FULL : found;
  namesFromPath(C);
  if (k.windows != nullptr) WRZVLASTRUNINFO(S.LR, S.FI, *k.os, *k.windows, C.FILPATH, CODE_INDEX, &S.HELD);
  LOGSAVED(C);
}

bool OPENNEWFILE(ZV_CTRL& C, SHELLFILES& S, kit::Kit& k, int CODE_INDEX) {
  std::string full;
  FILEINFO(S.FI, *k.os, C.FILNAM, full, C.FILDATE, C.FILSIZE);
  if (full.empty()) {
    std::error_code ec;
    const fs::path missing = fs::absolute(C.FILNAM, ec);
    C.FILPATH = ec ? C.FILNAM : missing.string();
    return false;
  }
  C.FILPATH = full;
  namesFromPath(C);
  int ISTAT = 0;
  CHANGEDIR(C.FILDIR, ISTAT);
  // FILPATH from FINDFILE is already whole; it is made again from the new
  // folder only when the change succeeded, so a failed change cannot make it
  // name another file.
  if (ISTAT == 0) C.FILPATH = BUILDNAME({}, C.FILNAM);
  if (k.os != nullptr && k.windows != nullptr) WRZVLASTRUNINFO(S.LR, S.FI, *k.os, *k.windows, C.FILPATH, CODE_INDEX, &S.HELD);
  LOGOPENING(C);
  C.THISDIR = CURDIR() + "/";
  S.SCRATCH.create(CURDIR());
  C.FNAME.clear();
  TELLLEFTCOPY(C, k, C.FILPATH, C.FILNAM);
  return true;
}

void CLEARFORREAD(ZELVANE_DATA& D) {
  std::fill(D.NT.v.begin(), D.NT.v.end(), 0);
  std::fill(D.A.v.begin(), D.A.v.end(), 0.0);
  clearTraceResults(D);  // of the line read before
  D.SIGI = Mat5{};
  D.SIGS.fill(Mat5{});
  zero(D.HOLD);
  zero(D.BEAMCS);
  zero(D.WS);
  zero(D.XXI);
  zero(D.BEAMI);
  zero(D.BEAMF);
  zero(D.BEAMCI);
  zero(D.EMITI);
  zero(D.EXTRA);
  zero(D.MP);
  zero(D.MVC);
  zero(D.IJPRIN);
  D.N1 = D.N2 = D.NEL1 = D.NEL2 = D.NP1 = D.NP2 = 0;
  D.MT = D.NC = D.NPRIN = D.NXTRA = D.ICHROM = D.IBS = 0;
  D.XI = D.FREQ = D.ER = D.Q = D.W = 0.0;
  D.SMAX = D.PQSMAX = D.PQEXT = D.DELTA = 0.0;
  D.XM = D.XPM = D.YM = D.XMI = D.XPMI = D.XMF = D.XPMF = 0.0;
  D.XC = D.BETAX = D.BETAY = 0.0;
  D.DPOP = 0.0;  // the reader stores it, so a file without it must not inherit the last one's
  D.COMENT.clear();
  D.COMMENT.clear();
}

int READNEWDATA(ZELVANE_DATA& D, const ZV_CTRL& C, const NAMELISTREADER& READZVXNAMELIST) {
  CLEARFORREAD(D);
  std::ifstream in(C.FILPATH, std::ios::binary);
  if (!in) return NOTOPENED;
  LineSource source(in, C.FILPATH);
  return READZVXNAMELIST(source);
}

}  // namespace zv
