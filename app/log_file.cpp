#include "app/log_file.h"

#include <cstdio>
#include <fstream>

namespace zv {

namespace {

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

bool WRITELOG(const std::string& LOGFILE, const std::vector<std::string>& lines, bool fresh) {
  if (LOGFILE.empty()) return false;
  std::ofstream out(LOGFILE, fresh ? std::ios::trunc : std::ios::app);
  for (const std::string& l : lines) out << trimmed(l) << '\n';
  out.close();
  return !out.fail();
}

std::string LOGSTARTLINE(const ZV_CTRL& C, const kit::ClockTime& t) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d  %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                t.second);
  return std::string(stamp) + "  Starting Zelvane " + trimmed(C.VERSION) + ", revision date " + trimmed(C.RELEASED);
}

std::string LOGSETTINGSLINE(const ZV_CTRL& C) {
  if (C.INIFILE.empty()) return "No ZV.INI file found.";
  return "ZV.INI file: " + trimmed(C.INIPATH) + " " + trimmed(C.INIDATE);
}

std::string LOGOPENINGLINE(const ZV_CTRL& C) { return "Opening " + trimmed(C.FILPATH) + "  " + trimmed(C.FILDATE); }

bool LOGSTART(const ZV_CTRL& C, const kit::ClockTime& t) {
  return WRITELOG(C.LOGFILE, {LOGSTARTLINE(C, t), LOGSETTINGSLINE(C)}, C.STARTNEWLOG);
}

}  // namespace zv
