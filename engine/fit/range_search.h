#pragma once
// MATCHG, the command U: for fitting type 5, a range and a step for each
// matching variable, FUNC on every point of the grid they span, and the
// line left at the best point.
#include <optional>
#include <string>

#include "engine/fit/fit_hooks.h"
#include "engine/fit/range_grid.h"
#include "text/format_data.h"

namespace zv {

// What the search reaches above the engine: the range prompts in the text
// dialog 101 and the look for Escape while it runs. The application
// implements it with the kit.
class RangeDialog {
 public:
  virtual ~RangeDialog() = default;
  // The dialog titled `title` with `text` in its field, shown with the
  // graphics pen at the text cursor and waited on (push buttons only; every
  // other event is taken and ignored) until OK, which gives the field's
  // text, or Cancel (nothing); hidden at either.
  virtual std::optional<std::string> ask(const std::string& title, const std::string& text) = 0;
  // A look without waiting: true when Escape was pressed (and taken); every
  // other event stays for later.
  virtual bool escapePressed() = 0;
};

struct RangeSearchContext {
  FitContext& f;  // the records, the aperture/profile file, the screen lines
  RangeDialog& dialog;
  GridOptions grid;  // threads and looks of the grid evaluation
};

// The command: its lines at the text cursor (after POSITN). The texts are in
// range_search.cpp. The trace results it leaves are those of the line as it
// leaves it: a search that puts the values back after its points were
// traced on the line (the aperture file open) traces the line again where
// it would trace a best point, and clears the results when cancelled.
void MATCHG(RangeSearchContext& s, FORMATDATA& fd);

// The prompt for variable n: " A(p,    e)=  value.   ENTER (MIN,MAX,STEP):"
// (the parameter in one digit, the element in five, the value as F10.4).
std::string RANGEPROMPT(int p, int e, double value);
// The prompt again after a text that gave no range.
std::string RANGEREPROMPT(const std::string& prompt);

}  // namespace zv
