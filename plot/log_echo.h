#pragma once
// The log echo of screen text: one line appended to the log file, which is
// opened for appending (created when missing) and closed again at every call.
// A log that is another running copy's aperture file (file_lock.h), or no
// plain file, gets nothing.
#include <string>

namespace zv {

// Appends `line` and a line end to the file; false when it cannot be written.
bool APPENDLOGLINE(const std::string& path, const std::string& line);

}  // namespace zv
