#pragma once
// HP-GL plot files. The plot space spans 10000 plotter units (0.025 mm each,
// so 250 mm) across, y up, which fits A4 and Letter landscape: lines with PU
// and PD, pens chosen with SP, texts sized with SI and written with LB.
#include <functional>
#include <map>
#include <string>

#include "kit/picture.h"

namespace kit {

inline constexpr double HPGL_WIDTH = 10000.0;  // plotter units across the plot space

// The drawing of a page, pens by penOf(kit colour), with a window that
// clips at the plot space; each writer adds its own head and end.
std::string hpglDrawing(const Picture& page, const PlotRect& units, const std::function<int(int)>& penOf);

// A page for an HP-GL plotter: the pen of each kit colour from `pens`, pen 1
// for a colour that is not in it.
std::string hpglPage(const Picture& page, const PlotRect& units, const std::map<int, int>& pens);

}  // namespace kit
