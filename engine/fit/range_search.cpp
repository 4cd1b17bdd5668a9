#include "engine/fit/range_search.h"

#include "engine/fit/match_driver.h"
#include "engine/trace/follow.h"
#include "text/fortran_format.h"

namespace zv {
namespace {

constexpr const char* ENTER = "ENTER (MIN,MAX,STEP):";
constexpr const char* REENTER = "RE-ENTER (MIN,MAX,STEP > 0):";
constexpr std::size_t FIELD_LIMIT = 400;  // what the command reads of the field

std::string withoutTrailingBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string countText(const FORMATDATA& fd, long long n) {
  if (n <= 2147483647LL) return ICHN(fd, static_cast<int>(n));
  const std::string s = fmt::integer(n, 20);
  return s.substr(s.find_first_not_of(' '));
}

// The range of variable n from the dialog, until a text gives one; false
// when the dialog is cancelled.
bool askRange(RangeDialog& dialog, const std::string& prompt, GridAxis& axis) {
  std::string title = withoutTrailingBlanks(prompt);
  std::string text = " ";
  for (;;) {
    const std::optional<std::string> answer = dialog.ask(title, text);
    if (!answer) return false;
    text = answer->substr(0, FIELD_LIMIT);
    const std::optional<Range> r = RANGETEXT(text);
    std::optional<GridAxis> a = r ? gridAxis(*r) : std::nullopt;
    if (a) {
      axis = std::move(*a);
      return true;
    }
    title = withoutTrailingBlanks(RANGEREPROMPT(prompt));
  }
}

// The variables and their coupled parameters as the command found them (a
// search with the aperture file open traces its points on the line itself).
void keepValues(ZELVANE_DATA& d, const MatchVariables& vars, const FitStart& start) {
  for (int n = 1; n <= vars.count; ++n) {
    const MatchVariable& v = vars(n);
    if (v.coupled) d.A(v.c, v.ce) = start.C0(n);
    d.A(v.p, v.e) = start.V0(n);
  }
}

// The line traced silently, as the put-back of a best point traces it; its
// results cleared when the trace is refused.
void traceAsItStands(FitContext& f) {
  NullTracePlot plot;
  TraceContext t{f.d, f.c, plot, f.aperture};
  if (!FOLLOW(t, 0).traced) clearTraceResults(f.d);
}

void resultLines(FitContext& f, const MatchVariables& vars, const Vec1<double, 4>& G) {
  using namespace fmt;
  ZELVANE_DATA& d = f.d;
  writeLine(f.screen, d, "       MMF    New Values");
  writeLine(f.screen, d, write({" ", F(10, 4)}, {d.FC}));
  for (int n = 1; n <= vars.count; ++n) writeLine(f.screen, d, write({X(11), F(10, 4)}, {G(n)}));
}

}  // namespace

std::string RANGEPROMPT(int p, int e, double value) {
  using namespace fmt;
  return write({" A(", I(1), ",", I(5), ")=", F(10, 4), ".   "}, {p, e, value}) + ENTER;
}

std::string RANGEREPROMPT(const std::string& prompt) {
  std::string s = prompt;
  const std::size_t at = s.rfind(ENTER);
  if (at != std::string::npos) s.replace(at, std::string(ENTER).size(), REENTER);
  return s;
}

void MATCHG(RangeSearchContext& s, FORMATDATA& fd) {
  FitContext& f = s.f;
  ZELVANE_DATA& d = f.d;
  FitScreen& screen = f.screen;
  screen.POSITN();
  if (d.MT != 5) {
    d.LOWR += d.ICSV;
    writeLine(screen, d, " ERROR: MT must be 5");
    return;
  }
  if (d.NC < 1 || d.NC > 4) {
    writeLine(screen, d, " Set NC");
    d.LOWR += d.ICSV;
    return;
  }
  if (const std::string refused = COUPLINGREFUSAL(d, fd, d.NC); !refused.empty()) {
    writeLine(screen, d, refused);
    return;
  }
  if (traceRefused(f)) return;
  writeLine(screen, d, " Enter RANGE VALUES for matching elements:");
  d.LOWR += 2 * d.ICSV;

  // Couplings follow the values the command starts with.
  const FitStart start = fitStart(d, d.NC);
  const MatchVariables vars = matchVariables(d, d.NC);
  RangeGrid grid;
  Vec1<double, 4> G{};
  for (int n = 1; n <= vars.count; ++n) {
    const MatchVariable& v = vars(n);
    const std::string prompt = RANGEPROMPT(v.p, v.e, start.V0(n));
    d.LOWR += 3 * d.ICSV;
    if (!askRange(s.dialog, prompt, grid.axis[static_cast<std::size_t>(n - 1)])) return;
    G(n) = start.V0(n);
  }

  const std::optional<long long> points = grid.points();
  if (!points || *points > MAXGRIDPOINTS) {
    writeLine(screen, d,
              points ? " The search would take " + countText(fd, *points) + " points; the most is 1000000."
                     : std::string(" The search would take more than 1000000 points; the most is 1000000."));
    return;
  }
  writeLine(screen, d, fmt::write({" MATCHING-STANDBY (NIT=", fmt::I(7), ")"}, {*points}));

  d.NV = 0;
  d.X = G;
  const bool startAccepted = FUNC(f, start) == FuncOutcome::Accepted;
  const double BEST = d.FC;

  const bool rowsInOrder = f.c.IAPER == 1 || f.c.IAPER == 2;
  const GridBest b = SEARCHGRID(
      d, f.c, start, grid, rowsInOrder ? &f.aperture : nullptr, [&s] { return s.dialog.escapePressed(); }, s.grid);
  // With the aperture file open the points are traced on the line itself,
  // so the trace results are the last point's until the line is traced again.
  const bool resultsOfAPoint = rowsInOrder && b.evaluated > 0;
  if (b.cancelled) {
    keepValues(d, vars, start);
    if (resultsOfAPoint) clearTraceResults(d);
    writeLine(screen, d,
              " Search cancelled after " + countText(fd, b.evaluated) + " of " + countText(fd, *points) + " points.");
    return;
  }
  if (b.found && (!startAccepted || b.FC < BEST)) {
    for (int n = 1; n <= 4; ++n) G(n) = b.X(n);
  } else if (!startAccepted) {
    keepValues(d, vars, start);
    if (resultsOfAPoint) traceAsItStands(f);
    writeLine(screen, d, " Every grid point was rejected: the line keeps its values.");
    return;
  }
  d.X = G;
  FUNC(f, start);
  resultLines(f, vars, G);
}

}  // namespace zv
