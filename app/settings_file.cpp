#include "app/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "text/line_parser_data.h"
#include "text/line_source.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
  UPPER(s);
  return s;
}

bool endsWithNoCase(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && upper(s.substr(s.size() - end.size())) == upper(end);
}

// The settings file in a folder, under either writing of its name.
std::string iniIn(const std::string& folder) {
  for (const char* name : {"ZV.INI", "zv.ini"}) {
    const std::string candidate = folder.empty() ? std::string(name) : INFOLDER(folder, name);
    if (FEXIST(candidate)) return candidate;
  }
  return {};
}

// Whether a new file of that name can be made. O_EXCL refuses any name that
// exists, a dangling link included, so the probe never writes through a link.
bool canCreate(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(name.c_str());
  return true;
}

std::string saveSettingsTo(const ZV_CTRL& C, const std::string& V) {
  const std::string U = upper(V);
  if (U == "LOCAL DIRECTORY" || U == "INDIVIDUAL FILE") return U;
  if (DIREXISTS(V)) {
    const char first = C.CODENAME.empty() ? 'Z' : static_cast<char>(std::toupper(static_cast<unsigned char>(C.CODENAME[0])));
    return INFOLDER(V, std::string(1, first) + "PLOTPRF.TXT");
  }
  if (FEXIST(V)) return V;
  return canCreate(V) ? V : std::string("LOCAL DIRECTORY");
}

void applyKey(ZV_CTRL& C, const LINEPARSERDATA& lp, const std::string& key, const std::string& CMM1,
              const std::string& CMM2) {
  if (key == "ALWAYSBROWSE") ONOFF(CMM1, C.ALWAYSBROWSE);
  else if (key == "CLOSEREQUESTWARNING") ONOFF(CMM1, C.CLOSEREQUESTWARNING);
  else if (key == "ESCAPEKEYACTIVE") ONOFF(CMM1, C.ESCAPEKEYACTIVE);
  else if (key == "ESCAPEKEYWARNING") ONOFF(CMM1, C.ESCAPEKEYWARNING);
  else if (key == "HARDCOPYDRIVER") C.HARDCOPYDRIVER = CMM1.substr(0, 4);
  else if (key == "KEYBOARDEKEYACTIVE") ONOFF(CMM1, C.KEYBOARDEKEYACTIVE);
  else if (key == "KEYBOARDEKEYWARNING") ONOFF(CMM1, C.KEYBOARDEKEYWARNING);
  else if (key == "MAXELEMENTS") C.MAXELEMENTS = std::max(lp.NPBK >= 2 ? lp.NUMB(2) : 0, 10);
  else if (key == "ROTATEWARNING") ONOFF(CMM1, C.ROTATEWARNING);
  else if (key == "SAVESETTINGSTO") C.SAVESETTINGSTO = saveSettingsTo(C, CMM2);
  else if (key == "STARTNEWLOG") ONOFF(CMM1, C.STARTNEWLOG);
  else if (key == "USESAVEDSETTINGS") ONOFF(CMM1, C.USESAVEDSETTINGS);
}

// One pass: finds the first line whose first word is SECTION and applies the
// keys below it until the next header or the end of the file.
void readSection(ZV_CTRL& C, LINEPARSERDATA& lp, LineSource& src, const std::string& SECTION) {
  bool FINDSECTION = true;
  for (;;) {
    BREAK0(lp, &src, 1);
    if (lp.NCHR < 0) return;  // end of the file or a read error
    if (lp.NCHR == 0 || lp.NPBK < 1) continue;
    const std::string first = upper(lp.token(1));
    if (FINDSECTION) {
      FINDSECTION = first != SECTION;
      continue;
    }
    if (!first.empty() && first.front() == '[') return;
    const std::string CMM1 = lp.NPBK >= 2 ? upper(lp.token(2)) : std::string();
    std::string CMM2;
    // The rest of the line keeps its case: on this system it may be a path.
    if (lp.NPBK >= 2 && lp.NUMCHAR(2) > 0) {
      CMM2 = lp.JCHR.substr(static_cast<std::size_t>(lp.LOCCHAR(2) - 1));
      CMM2.erase(CMM2.find_last_not_of(' ') + 1);
    }
    applyKey(C, lp, first, CMM1, CMM2);
  }
}

}  // namespace

void ONOFF(const std::string& CMM1, bool& VARIABLE) {
  if (CMM1 == ".TRUE." || CMM1 == "TRUE" || CMM1 == "ON" || CMM1 == "YES") VARIABLE = true;
  else if (CMM1 == ".FALSE." || CMM1 == "FALSE" || CMM1 == "OFF" || CMM1 == "NO") VARIABLE = false;
}

std::string FINDZVINI(const ZV_CTRL& C, kit::OperatingSystem& os) {
  if (std::string f = iniIn({}); !f.empty()) return f;
  if (const std::string zvini = ENVVALUE(os, "ZVINI"); !zvini.empty()) {
    // Longer than four characters and not ending in ".INI": a folder.
    if (zvini.size() > 4 && !endsWithNoCase(zvini, ".INI")) {
      if (std::string f = iniIn(zvini); !f.empty()) return f;
    } else if (FEXIST(zvini)) {
      return zvini;
    }
  }
  // The program's own folder, from its real path, when the program file
  // has the program's name.
  std::error_code ec;
  const std::string prog = C.PROGNAME;
  if (!prog.empty()) {
    const fs::path real = fs::canonical(prog, ec);
    const std::string base = upper(real.filename().string());
    const std::string cap = C.CAPCODENAME.empty() ? std::string("ZELVANE") : C.CAPCODENAME;
    if (!ec && (base == cap || base == cap + ".EXE"))
      if (std::string f = iniIn(real.parent_path().string()); !f.empty()) return f;
  }
  if (const std::string zvdir = ENVVALUE(os, "ZVDIR"); !zvdir.empty())
    if (std::string f = iniIn(zvdir); !f.empty()) return f;
  return {};
}

void READZVINI(ZV_CTRL& C, FORMATDATA& FD, FILEINFORMATION& FI, kit::OperatingSystem& os) {
  FILLCHN(FD);
  C.PROGNAME = os.argument(0);
  C.MESSAGETIME = 10;
  C.USESAVEDSETTINGS = true;
  C.SAVESETTINGSTO = "Local Directory";
  C.HARDCOPYDRIVER.clear();
  C.MAXELEMENTS = 10000;
  C.STARTNEWLOG = false;
  C.ALWAYSBROWSE = true;
  C.ROTATEWARNING = true;
  C.ESCAPEKEYACTIVE = true;
  C.ESCAPEKEYWARNING = true;
  C.CLOSEREQUESTWARNING = false;
  C.KEYBOARDEKEYACTIVE = true;
  C.KEYBOARDEKEYWARNING = true;
  C.INIPATH.clear();
  C.INIDATE.clear();
  C.INISIZE = 0;
  C.INIERROR = 0;

  C.INIFILE = FINDZVINI(C, os);
  if (C.INIFILE.empty()) return;
  FILEINFO(FI, os, C.INIFILE, C.INIPATH, C.INIDATE, C.INISIZE);
  std::ifstream in(C.INIFILE, std::ios::binary);
  if (!in) {
    C.INIERROR = 1;
    return;
  }
  LineSource src(in, C.INIFILE);
  auto lp = std::make_unique<LINEPARSERDATA>();  // large token tables: not on the stack
  readSection(C, *lp, src, "[GLOBAL]");
  src.rewind();
  const std::string CODESECTION = "[" + upper(C.CODENAME.empty() ? std::string("Zelvane") : C.CODENAME) + "]";
  readSection(C, *lp, src, CODESECTION);
}

}  // namespace zv
