#pragma once
// The grid of a range search and its best point. The values of each
// variable are made once, by repeated addition of the step from the minimum
// while they do not exceed the maximum, so the number of points is known
// before the search starts; every point is one evaluation of FUNC on a copy
// of the records, on as many threads as the search is given.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/fit/match_objective.h"

namespace zv {

// MIN, MAX and STEP of one variable.
struct Range {
  double XMIN = 0.0, XMAX = 0.0, STEP = 1.0;
};

// The range typed as "MIN MAX STEP": the first three words, separated by
// blanks or commas, must be numbers by the data-file rules (what follows is
// ignored); STEP must be positive and change MIN and MAX when added to them.
// Nothing otherwise.
std::optional<Range> RANGETEXT(const std::string& text);

// The most points a search may take.
inline constexpr long long MAXGRIDPOINTS = 1000000;

// The values of one variable: XMIN, XMIN + STEP, ... while <= XMAX, at most
// `cap` of them (`complete` false when there would be more). Nothing when an
// addition leaves a value unchanged (a step too small for the values it is
// added to), since such a range never ends.
struct GridAxis {
  std::vector<double> values;
  bool complete = true;
};
std::optional<GridAxis> gridAxis(const Range& r, std::size_t cap = MAXGRIDPOINTS + 1);

// The grid: the axes of variables 1..4, variable 1 outermost. A variable
// that was not entered has the single value 0.
struct RangeGrid {
  std::array<GridAxis, 4> axis{{{{0.0}}, {{0.0}}, {{0.0}}, {{0.0}}}};
  // The number of points, when it is known and at most what a long long
  // holds: every axis complete (or one of them empty), no overflow.
  std::optional<long long> points() const;
  // X(1..4) of point i (0-based, in grid order).
  void point(long long i, Vec1<double, 4>& X) const;
};

// How a search runs: its threads, and how often it looks for a request to
// stop (before its first point and then at least this often).
struct GridOptions {
  int workers = 1;
  std::chrono::milliseconds look{100};
};

// The best accepted point: the lowest FC, the earliest in grid order among
// equals. `evaluated` counts the points done (all of them unless cancelled).
struct GridBest {
  bool found = false;
  long long index = 0;
  double FC = 0.0;
  Vec1<double, 4> X{};
  long long evaluated = 0;
  bool cancelled = false;
};

// Evaluates every point of `grid` (X(1..4) the point) with the couplings of
// `start`. With `rows` given, on `d` itself, one trace after the other as a
// single-threaded search makes them, so that each writes its aperture rows
// in grid order (d is then left as the last point made it); else on
// copies of `d` on `workers` threads (one thread: this one), without rows,
// d untouched. `stop` is called on this thread only; a true answer ends the
// search after the points under way.
GridBest SEARCHGRID(ZELVANE_DATA& d, const ZV_CTRL& c, const FitStart& start, const RangeGrid& grid, ApertureSink* rows,
                    const std::function<bool()>& stop, const GridOptions& options);

// The machine's hardware threads, 1 where it reports none.
int hardwareWorkers();

}  // namespace zv
