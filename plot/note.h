#pragma once
// Command Y: a free note, typed in the text-entry dialog 101 and drawn on
// the graph at a place in plot units. The note is not logged.
#include "plot/plot_context.h"

namespace zv {

// Shows dialog 101 titled "write note on screen" and waits for its OK or
// Cancel; close requests go to the event handler's CLOSEWARNING meanwhile.
// OK draws the first 60 characters of the text (line breaks as blanks) in
// colour index 1 at the screen-text size, unless they are blank.
void NOTE(PlotContext& p, int IX_NOTE, int IY_NOTE);

}  // namespace zv
