#pragma once
// The command table of the main loop and the short texts the main program
// writes itself.
#include <string>
#include <vector>

#include "app/program.h"
#include "text/format_data.h"

namespace zv {

// Runs the command for NTP (the code minus 64); lower-case letters act as
// their capitals; codes outside the table do nothing.
void DISPATCH(Program& p);

// WAVEL = 1000 CLIGHT / FREQ in mm; without an RF frequency there is no
// wavelength and WAVEL is 0.
void SETWAVEL(ZELVANE_DATA& d, const ZV_CTRL& c);

// The texts, one line each.
std::vector<std::string> commentLines(const std::string& COMENT);   // key &
std::vector<std::string> centroidLines(const ZELVANE_DATA& d);      // key *
inline constexpr const char* PERIODIC_LINE = " GENERATE PERIODIC SYSTEM --- NOT YET IMPLEMENTED!";  // key K
std::vector<std::string> variableLines(const ZELVANE_DATA& d, FORMATDATA& fd);  // key V, after its heading
std::string minimumRadiusLine(const ZELVANE_DATA& d);               // keys G and T with the aperture file open

// The E-key ending: nothing when the key is off, the box when asked for,
// then the normal end (which the editor's question may cancel).
void ENDKEYE(Program& p);

// Lines at the text cursor, one text cell lower each.
void writeLines(Program& p, const std::vector<std::string>& lines);

// After a read (and after the input command changes the run): the line
// that says space charge cannot act, placed at the text cursor; nothing
// when it can.
void SPACECHARGENOTE(Program& p);

}  // namespace zv
