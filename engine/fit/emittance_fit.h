#pragma once
// EMEAS, the command L: the x and y emittances and the initial sigma matrix
// from beam half widths measured at three places. The sizes at the first
// place are the measured ones; the divergence terms there (SIGI(1,2),
// SIGI(2,2), SIGI(3,4), SIGI(4,4)) are solved for so that traces from the
// first place give the half widths at the second and third. Without current
// one pass solves it; with current five passes, the first without it.
#include <string>

#include "engine/fit/fit_hooks.h"
#include "engine/trace/follow.h"
#include "text/format_data.h"

namespace zv {

// The three places (element numbers; the widths apply at their exits, 0
// the start of the line) and the x and y half widths there [mm].
struct WidthEntries {
  Vec1<int, 3> LOC{};
  Vec1<double, 3> XHW{}, YHW{};
};

// What the command reaches above the engine: dialog 103, its error box, the
// marks on the profile plot and the copy of the picture to the window. The
// application implements it with the kit and the plot routines.
class EmittanceDialog {
 public:
  virtual ~EmittanceDialog() = default;
  // Dialog 103 with `title`, instructions `text` (field 1004), the rows in
  // grid 1007 and `emittances` in field 1044, shown and waited on (push
  // buttons only; every other event is taken and ignored) until Calculate,
  // which reads the grid back into `rows` (true), or Cancel (false); hidden
  // at either.
  virtual bool ask(const std::string& title, const std::string& text, WidthEntries& rows,
                   const std::string& emittances) = 0;
  // A box titled "Error": OK only, exclamation icon.
  virtual void errorBox(const std::string& message) = 0;
  // POINT at (x, y) in plot units, truncated toward zero.
  virtual void mark(double x, double y) = 0;
  // The picture copied to the window (nothing while there is no picture).
  virtual void showPicture() = 0;
};

struct EmittanceContext {
  FitContext& f;    // the records, the aperture/profile file, the screen lines
  TracePlot& plot;  // what the plotted traces draw with
  EmittanceDialog& dialog;
};

enum class EmittanceOutcome {
  Solved,
  Unrealistic,  // a squared emittance not positive
  Singular,     // the four equations do not fix the four terms
  Refused,      // a trace was refused (TRACECHECK)
  Stopped,      // a trace stopped short of its place: no matrices there
};

// The fit on the entries in LOC, XHW and YHW (in increasing order along the
// line): XI is 0 for the first pass and put back after every pass and on
// every failure; N1 = LOC(1) + 1, N2 and NEL2 the place of each trace. The
// traces to the third place of passes 2 to 5 are drawn through t.plot.
// The first pass starts from the measured sizes at the first place (a size
// of 0 there is Unrealistic, before any trace) with divergence terms that
// make a beam with them. Leaves SIGI, BEAMI and EMITI as the last pass made
// them, and in `last` what the last trace reported (the refused or stopped
// one when Refused or Stopped).
EmittanceOutcome EMITTANCEFIT(TraceContext& t, TraceResult& last);

// The command: POSITN, the dialog loop, the fit, the marks, the final
// plotted trace (ICNTR raised by 2 before it) and the result dialog; BEAMI,
// EMITI, N1, N2, NEL1 and NEL2 are put back at the end. A trace refused or
// stopped short ends the command with its line (traceEndLine): at the text
// cursor, or under the final-values column for a plotted trace that
// stopped. The texts are in emittance_fit.cpp.
void EMEAS(EmittanceContext& e, FORMATDATA& fd, int& ICNTR);

// The places' positions on the profile plot, for the marks: the exit of
// element LOC(r), x = IXL + (DIST(LOC(r)+1) - DIST(NP1)) XCON, with the x
// width above the axis (IYM + XHW YCON) and the y width below it.
struct WidthMark {
  double x = 0.0, above = 0.0, below = 0.0;
};
WidthMark widthMark(const ZELVANE_DATA& d, int r);

}  // namespace zv
