#pragma once
// The command table of the main loop and the short texts the main program
// writes itself.
#include <string>
#include <vector>

#include "app/program.h"
#include "text/format_data.h"

namespace zv {

// Runs the command for NTP (the code minus 64); lower-case letters act as
// their capitals; codes outside the table do nothing. Then the aperture
// file's rows go to the disk, and a write to it that failed is told once.
void DISPATCH(Program& p);

// WAVEL = 1000 CLIGHT / FREQ in mm; without an RF frequency there is no
// wavelength and WAVEL is 0.
void SETWAVEL(ZELVANE_DATA& d, const ZV_CTRL& c);

// The texts, one line each.
std::vector<std::string> commentLines(const std::string& COMENT);   // key &
std::vector<std::string> centroidLines(const ZELVANE_DATA& d);      // key *
inline constexpr const char* PERIODIC_LINE = " GENERATE PERIODIC SYSTEM --- NOT YET IMPLEMENTED!";  // key K
std::vector<std::string> variableLines(const ZELVANE_DATA& d, FORMATDATA& fd);  // key V, after its heading
// Keys G and T with the aperture file open; R is "not reached" when the trace stopped short.
std::string minimumRadiusLine(const ZELVANE_DATA& d);

// The E-key ending: nothing when the key is off, the box when asked for,
// then the normal end (which the editor's question may cancel).
void ENDKEYE(Program& p);

// Lines at the text cursor, one text cell lower each.
void writeLines(Program& p, const std::vector<std::string>& lines);

// A line of the graph's trace under the final-values column, in its pieces
// (UNDERCOLUMN); the log echo, when on, takes it whole, also when the line
// finds no room there.
void writeUnderColumn(Program& p, const std::string& line);

// After a read (and after the input command changes the run): the lines
// that say the line ends at a type code naming no element, and that space
// charge cannot act, placed at the text cursor; nothing when neither holds.
void READNOTES(Program& p);

}  // namespace zv
