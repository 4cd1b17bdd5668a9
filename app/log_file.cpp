/*
 * Formats each log line from the ZV_CTRL fields, trimming trailing blanks, and appends it with
 * APPENDLOGLINE.
 */
#include "app/log_file.h"

#include <cstdio>

#include "kit/files/write_target.h"
#include "plot/log_echo.h"

namespace zv {

namespace {

std::string trimmed(std::string s) {
  // When the text is all blanks, find_last_not_of gives npos and npos + 1 wraps to 0, so
  // everything is erased; "2006.02   " becomes "2006.02".
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

std::string LOGSTARTLINE(const ZV_CTRL& C, const kit::ClockTime& t) {
  char stamp[40];
  // The order is month-day-year, zero-padded, so 3 May 2006 at 9:07:04 gives "05-03-2006
  // 09:07:04".
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d  %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                t.second);
  return std::string(stamp) + "  Starting Zelvane " + trimmed(C.VERSION) + ", revision date " + trimmed(C.RELEASED);
}

std::string LOGSETTINGSLINE(const ZV_CTRL& C) {
  // An empty INIFILE alone picks the "not found" line.
  if (C.INIFILE.empty()) return "No ZV.INI file found.";
  return "ZV.INI file: " + trimmed(C.INIPATH) + " " + trimmed(C.INIDATE);
}

std::string LOGOPENINGLINE(const ZV_CTRL& C) { return "Opening " + trimmed(C.FILPATH) + "  " + trimmed(C.FILDATE); }

std::string LOGSAVEDLINE(const ZV_CTRL& C) { return "Saved as " + trimmed(C.FILPATH) + "  " + trimmed(C.FILDATE); }

bool LOGSTART(const ZV_CTRL& C, const kit::ClockTime& t) {
  // Emptied only once it is locked: another copy's aperture file keeps its table.
  if (C.STARTNEWLOG && !C.LOGFILE.empty()) kit::openWriteTarget(C.LOGFILE, {.flags = O_WRONLY | O_CREAT, .cut = true});
  // The settings line is still written when the start line fails, and the result is true only if
  // both appends succeed.
  const bool started = APPENDLOGLINE(C.LOGFILE, LOGSTARTLINE(C, t));
  return APPENDLOGLINE(C.LOGFILE, LOGSETTINGSLINE(C)) && started;
}

bool LOGOPENING(const ZV_CTRL& C) { return APPENDLOGLINE(C.LOGFILE, LOGOPENINGLINE(C)); }

bool LOGSAVED(const ZV_CTRL& C) { return APPENDLOGLINE(C.LOGFILE, LOGSAVEDLINE(C)); }

}  // namespace zv
