#pragma once
// What the graph and screen-text routines work on: the two records, the
// number texts, the kit, and the event handler that the text cursor and the
// wait for a command reach. One per run, made by the application.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/format_data.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"
#include "kit/kit.h"
#include "plot/event_handler.h"

namespace zv {

// Where the current chain of text blocks began (POSITN), for the whole run.
struct POSITN_STATE {
  bool FIRST = true;
  int IXXX = 0, IYYY = 0;
};

// Profile steps of a plotted trace that stay within one plot unit of x, held
// back and drawn as one vertical segment per curve (PLTPRO_DRAW).
struct PROFILE_RUN {
  bool open = false;
  int x = 0;
  int xLow = 0, xHigh = 0;  // the x curve's extent in the run
  bool yDrawn = false;      // the y curve's dash state during the run
  int yLow = 0, yHigh = 0;
};

// The cells a text covers on the picture, in plot units: x from its first
// non-blank character to the end of its last, y from its baseline up.
struct TEXT_BOX {
  long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Where the texts of a graph's traces stand, so that the next trace of the
// same graph (T, the fits' plotted traces) draws its own beside them rather
// than over them: the label rows of the four phase-space panels, the
// captions over the two columns, the lines under the final-values column,
// and the cells of every text on the picture. A new picture (ERACE) starts
// them afresh.
struct GRAPH_TEXTS {
  std::array<std::vector<std::string>, 4> rows{};  // panel of column J, plane I at 2 (J - 1) + I - 1; top row first
  std::array<std::string, 2> captions{};           // over column J at J - 1
  int columnEnd = 0;                               // y of the column's last line; 0: no column on the picture
  std::vector<std::pair<std::string, int>> under{};  // the lines under the column, each with its first piece's y
  std::optional<int> nextUnder{};                  // y of the next free line there; none yet: right under the column
  bool underFull = false;                          // a line found no room there: later ones find none either
  std::vector<TEXT_BOX> drawn{};                   // every text drawn on the picture
};

struct PlotContext {
  ZELVANE_DATA& d;
  ZV_CTRL& c;
  FORMATDATA& fd;  // FINDFMATS writes its texts here
  kit::Kit& kit;
  EventHandler* handler = nullptr;
  POSITN_STATE positn{};
  PROFILE_RUN profileRun{};
  GRAPH_TEXTS graph{};
};

}  // namespace zv
