#pragma once
// The text viewer, dialog 102: the report of command C and the help pages.
// It opens where either of them was last left (HELPWINXPOS, HELPWINYPOS) and
// runs its own loop until Close or its close box.
#include <functional>
#include <optional>
#include <string>

#include "plot/plot_context.h"

namespace zv {

struct ViewerPage {
  std::string title;
  std::string text;  // "\n" between lines
  int columns = 0;   // characters a line the viewer opens wide enough for; 0: as its template
};

// The page asked for by "Previous Page" (step -1) or "Next Page" (+1); none
// leaves the page shown.
using ViewerTurn = std::function<std::optional<ViewerPage>(int step)>;

// Shows `first`, the viewer as wide as each page shown asks where the screen
// allows (moved left from its place only as far as needed), and waits:
// close requests go to the close warning (which acts only for the main
// window), other events that are no push button are ignored, every push
// button stores the dialog's place first. Without a `turn` the page buttons
// are disabled; with one they are enabled and turn the page. Returns when
// Close (1) or the close box (2) hid the dialog.
void TEXTVIEWER(PlotContext& p, const ViewerPage& first, const ViewerTurn& turn = {});

}  // namespace zv
