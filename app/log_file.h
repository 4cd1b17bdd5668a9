#pragma once
// The log Zelvane.log in the start folder: every writer opens it, appends
// its lines and closes it at once, so the file is whole after every write
// and several runs may share it.
#include <string>
#include <vector>

#include "engine/zv_ctrl.h"
#include "kit/os.h"

namespace zv {

// Appends lines to the log (creating it); fresh = true starts it anew.
// False when the log could not be written.
bool WRITELOG(const std::string& LOGFILE, const std::vector<std::string>& lines, bool fresh = false);

// "12-14-2006  09:05:03  Starting Zelvane 2006.02, revision date 1-12-2006"
std::string LOGSTARTLINE(const ZV_CTRL& C, const kit::ClockTime& t);
// "ZV.INI file: <INIPATH> <INIDATE>" or "No ZV.INI file found."
std::string LOGSETTINGSLINE(const ZV_CTRL& C);
// "Opening <FILPATH>  <FILDATE>"
std::string LOGOPENINGLINE(const ZV_CTRL& C);

// The start of a run: the start and settings lines, in a new log when the
// setting StartNewLog is on.
bool LOGSTART(const ZV_CTRL& C, const kit::ClockTime& t);

}  // namespace zv
