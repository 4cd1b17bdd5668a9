#pragma once
// What the graph and screen-text routines work on: the two records, the
// number texts, the kit, and the event handler that the text cursor and the
// wait for a command reach. One per run, made by the application.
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

struct PlotContext {
  ZELVANE_DATA& d;
  ZV_CTRL& c;
  FORMATDATA& fd;  // FINDFMATS writes its texts here
  kit::Kit& kit;
  EventHandler* handler = nullptr;
  POSITN_STATE positn{};
  PROFILE_RUN profileRun{};
};

}  // namespace zv
