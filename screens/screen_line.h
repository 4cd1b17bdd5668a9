#pragma once
// One line of a command's text block at the text cursor (after POSITN).
#include <cstddef>
#include <string>

#include "plot/screen_text.h"

namespace zv {

// Draws the line in colour 1, cut at `limit` characters (the buffer it is
// held in); the cursor goes a line down and the block grows by `rows` lines.
inline void writeBlockLine(PlotContext& p, std::string line, std::size_t limit, int rows) {
  if (line.size() > limit) line.resize(limit);
  WRTSS(p, p.d.IX, p.d.IY, line, 1);
  p.d.IY -= p.d.ICSV;
  p.d.LOWR += rows * p.d.ICSV;
}

// The 400 characters of the screen-line buffer CBUF.
inline constexpr std::size_t CBUF_LENGTH = 400;

}  // namespace zv
