#pragma once
// The lines of the log Zelvane.log in the start folder. Each is appended
// by opening the file and closing it at once (APPENDLOGLINE), so the file
// is whole after every write and several runs may share it.
#include <string>

#include "engine/model/zv_ctrl.h"
#include "kit/os.h"

namespace zv {

// "12-14-2006  09:05:03  Starting Zelvane 2006.02, revision date 1-12-2006"
std::string LOGSTARTLINE(const ZV_CTRL& C, const kit::ClockTime& t);
// "ZV.INI file: <INIPATH> <INIDATE>" or "No ZV.INI file found."
std::string LOGSETTINGSLINE(const ZV_CTRL& C);
// "Opening <FILPATH>  <FILDATE>"
std::string LOGOPENINGLINE(const ZV_CTRL& C);
// "Saved as <FILPATH>  <FILDATE>"
std::string LOGSAVEDLINE(const ZV_CTRL& C);

// The start of a run: the start and settings lines, in a new log when the
// setting StartNewLog is on. False when the log could not be written.
bool LOGSTART(const ZV_CTRL& C, const kit::ClockTime& t);

// The "Opening" line of the current data file, appended.
bool LOGOPENING(const ZV_CTRL& C);
// The line of a data file the save command has just written.
bool LOGSAVED(const ZV_CTRL& C);

}  // namespace zv
