#pragma once
// The reader of the beam-line data file: one namelist group DATA
// ("&DATA" ... "&END") read from a line source into the model. A data file
// and the text typed into the input dialog go through the same code.
#include "datafile/namelist_error_box.h"
#include "text/format_data.h"
#include "text/line_parser_data.h"
#include "text/line_source.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv {

// The unit of the scratch file that holds the typed text; any other unit
// is a data file.
inline constexpr int SCRATCHUNIT = 20;
inline constexpr int DATAUNIT = 3;

// Reads the group from unit (IUNIT says whether it is the typed text or a
// data file, which decides the closing of the error box). NLISTSTATUS:
// 0 read up to the end marker; 1 another group came first (the source is
// stepped back to its header line); 2 end of file first, or ENDFILE,
// ENDOFFILE or STOP before the header; 3 an error, reported through box,
// with ERRORSUMMARY and LONGMSG set. Values read before an end or an error
// stay stored.
void READZVXNAMELIST(ZELVANE_DATA& d, ZV_CTRL& c, LINEPARSERDATA& lp, const FORMATDATA& fd, LineSource& unit,
                     int IUNIT, int& NLISTSTATUS, NamelistErrorBox& box);

}  // namespace zv
