#pragma once
// The lines a trace writes under the final-values column, between the
// panels: why it stopped, the beam pipe it needs. Each is broken at blanks
// into pieces that end before the right panels and their labels.
#include <string>
#include <vector>

#include "plot/plot_context.h"

namespace zv {

// The line in pieces of at most `cells` characters, each broken at a blank
// (the blanks there dropped) and each after the first indented as the line
// is; a word longer than a piece is cut. Trailing blanks are dropped.
std::vector<std::string> breakAtBlanks(const std::string& line, int cells);

struct UnderColumnPlace {
  int x = 0, y = 0;                 // the first piece; each further one a line (ICSV) lower
  std::vector<std::string> pieces;  // what to draw; none when the line finds no room
};

// Where `line` goes under the column of the picture: where the same line of
// an earlier trace of the graph stands, else on the next free lines (under
// the column's last line, or at the column's top when the picture has
// none) where no piece covers a text on the picture, down to the plot
// area's bottom. No pieces when no such place is left: the line is not
// drawn, and from then on neither is any new line of the graph. The place
// is remembered for the graph's next traces.
UnderColumnPlace UNDERCOLUMN(PlotContext& p, const std::string& line);

}  // namespace zv
