#pragma once
// HP-GL/2 plot files: the drawing of HP-GL (kit/hpgl_plot_file.h) with one
// pen declared per kit colour the page uses, in that colour (NP, PC), so the
// plot keeps the colours of the screen.
#include <string>

#include "kit/picture.h"

namespace kit {

std::string hpgl2Page(const Picture& page, const PlotRect& units);

}  // namespace kit
