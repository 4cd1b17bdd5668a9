#pragma once
// Command C: the incoming beam and the beam at the end of the latest trace in
// the units of the sibling codes (Ostrel and Vindel: total ellipses in cm and
// rad, normalized rms ellipses; Halvorn: mm and mrad), written to
// zelvane.txt in the current folder and shown in the text viewer.
#include <string>

#include "kit/files/held_file.h"
#include "plot/plot_context.h"

namespace zv {

// The report, "\n" after every line. Before any trace since the last read,
// the end blocks stand for a beam of no energy. After a trace, a plane it
// found no emittance for reads "no emittance" in its end fields.
std::string OSTRELREPORT(const ZELVANE_DATA& d, FORMATDATA& fd);

// Writes zelvane.txt, reads it back and shows it. A file that cannot be
// written or read back, is no plain file, or is the file the program holds
// open (`held`, the aperture file, by any name or link: it is then left as
// it is) is said so in a box, and the report is shown from memory.
void OSTREL(PlotContext& p, const kit::HeldFile& held = {});

inline constexpr const char* REPORT_FILE = "zelvane.txt";

}  // namespace zv
