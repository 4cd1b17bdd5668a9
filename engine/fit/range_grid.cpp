/*
 * Builds and runs the grid of a range search: it parses "MIN MAX STEP" text into a Range, expands
 * each range into an axis of values, counts the points, maps a flat index to X(1..4), and
 * evaluates FUNC at every point, keeping the lowest FC. SEARCHGRID runs a sequential loop when
 * rows must be written in order or there is one worker. Otherwise it runs a thread pool in which
 * each worker traces its own copy of the records and claims indices from a shared atomic counter.
 * Per-thread Best values are merged after every thread has joined, and the tie rule makes the
 * result match the sequential order.
 */
#include "engine/fit/range_grid.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "text/number_word.h"

namespace zv {
namespace {

bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

// The first `n` words of a text: runs of blanks separate words, and so does
// one comma with blanks around it; two commas in a row leave an empty word
// between them.
std::vector<std::string> leadingWords(const std::string& text, std::size_t n) {
  // Example: "1,,2" gives "1", "" and "2", while "1 , 2" gives "1" and "2".
  std::vector<std::string> words;
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < text.size() && isBlank(text[i])) ++i;
  };
  skipBlanks();
  while (words.size() < n && i < text.size()) {
    const std::size_t from = i;
    while (i < text.size() && !isBlank(text[i]) && text[i] != ',') ++i;
    words.push_back(text.substr(from, i - from));
    skipBlanks();
    if (i < text.size() && text[i] == ',') {
      ++i;
      skipBlanks();
    }
  }
  return words;
}

// The best of one thread's points (it takes them in increasing order, so a
// strictly lower FC is the only way to replace its best).
struct Best {
  bool found = false;
  long long index = 0;
  double FC = 0.0;
  void take(long long i, double fc) {
    // An equal FC never replaces the best, so within one thread the earliest index wins.
    if (found && !(fc < FC)) return;
    found = true;
    index = i;
    FC = fc;
  }
  void merge(const Best& o) {
    if (!o.found) return;
    // Across threads, a tie goes to the lower index, which is the point a sequential search would
    // have kept.
    if (!found || o.FC < FC || (o.FC == FC && o.index < index)) *this = o;
  }
};

// One point evaluated on the records of f; true when FUNC accepted it (a
// point the trace refused counts as rejected).
bool evaluate(FitContext& f, const FitStart& start, const RangeGrid& grid, long long i) {
  grid.point(i, f.d.X);
  return FUNC(f, start) == FuncOutcome::Accepted;
}

GridBest result(const Best& b, const RangeGrid& grid, long long evaluated, bool cancelled) {
  GridBest r;
  r.found = b.found;
  r.index = b.index;
  r.FC = b.FC;
  if (b.found) grid.point(b.index, r.X);
  r.evaluated = evaluated;
  r.cancelled = cancelled;
  return r;
}

using Clock = std::chrono::steady_clock;

GridBest inOrder(ZELVANE_DATA& d, const ZV_CTRL& c, const FitStart& start, const RangeGrid& grid, long long N,
                 ApertureSink& rows, const std::function<bool()>& stop, const GridOptions& o) {
  NullFitScreen screen;
  FitContext f{d, c, rows, screen};
  Best best;
  auto looked = Clock::now();
  for (long long i = 0; i < N; ++i) {
    // The stop request is asked before the first point and then only once `look` has passed, so
    // most points cost only a clock read.
    if (i == 0 || Clock::now() - looked >= o.look) {
      // Here i is the number of points already evaluated.
      if (stop()) return result(best, grid, i, true);
      looked = Clock::now();
    }
    if (evaluate(f, start, grid, i)) best.take(i, d.FC);
  }
  return result(best, grid, N, false);
}

GridBest onThreads(const ZELVANE_DATA& d, const ZV_CTRL& c, const FitStart& start, const RangeGrid& grid, long long N,
                   const std::function<bool()>& stop, const GridOptions& o) {
  const int workers = static_cast<int>(std::min<long long>(o.workers, N));  // no thread without a point
  std::atomic<long long> next{0}, done{0};
  std::atomic<bool> halt{false};
  std::vector<Best> bests(static_cast<std::size_t>(workers));
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(workers));
  std::mutex m;
  std::condition_variable finished;
  int running = workers;

  if (stop()) return result(Best{}, grid, 0, true);
  // Each worker traces its own copy of the records; fetch_add hands each index to exactly one
  // worker, and `done` counts finished evaluations.
  const auto work = [&](std::size_t k) {
    try {
      ZELVANE_DATA copy = d;
      NullApertureSink sink;
      NullFitScreen screen;
      FitContext f{copy, c, sink, screen};
      while (!halt.load(std::memory_order_relaxed)) {
        const long long i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= N) break;
        if (evaluate(f, start, grid, i)) bests[k].take(i, copy.FC);
        done.fetch_add(1, std::memory_order_relaxed);
      }
    } catch (...) {
      errors[k] = std::current_exception();
      // Setting halt makes the other workers stop after their current point.
      halt = true;
    }
    // The decrement is made under the mutex so that the wait predicate below cannot miss it.
    const std::lock_guard<std::mutex> lock(m);
    --running;
    finished.notify_one();
  };
  bool cancelled = false;
  {
    std::vector<std::jthread> pool;  // joined when it goes, also when this thread throws
    try {
      pool.reserve(static_cast<std::size_t>(workers));
      for (int w = 0; w < workers; ++w) pool.emplace_back(work, static_cast<std::size_t>(w));
      std::unique_lock<std::mutex> lock(m);
      // The wait wakes at least every `look` to ask stop on this thread; once halt is set by a
      // failing worker, stop is no longer asked.
      while (!finished.wait_for(lock, o.look, [&] { return running == 0; })) {
        lock.unlock();
        cancelled = !halt && stop();
        lock.lock();
        if (cancelled) break;
      }
    } catch (...) {
      halt = true;  // the threads end after their points under way
      throw;
    }
    // Halt is set before the pool's destructor joins, so a cancelled search waits only for the
    // points already under way.
    halt = true;
  }
  // The first stored error, in worker order, is rethrown only after every thread has joined.
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
  Best best;
  for (const Best& b : bests) best.merge(b);
  return result(best, grid, done.load(), cancelled);
}

}  // namespace

std::optional<Range> RANGETEXT(const std::string& text) {
  const std::vector<std::string> w = leadingWords(text, 3);
  if (w.size() < 3) return std::nullopt;
  std::array<double, 3> v{};
  for (std::size_t k = 0; k < 3; ++k) {
    const NumberWord n = classifyNumber(w[k]);
    if (n.type == ' ') return std::nullopt;
    v[k] = n.anumb;
  }
  const Range r{v[0], v[1], v[2]};
  // Example: XMIN 1e20 with STEP 1 is refused, because 1e20 + 1 == 1e20 in double.
  if (!(r.STEP > 0.0) || r.XMIN + r.STEP == r.XMIN || r.XMAX + r.STEP == r.XMAX) return std::nullopt;
  return r;
}

std::optional<GridAxis> gridAxis(const Range& r, std::size_t cap) {
  GridAxis a;
  // Example: 0, 1, 0.25 gives 0, 0.25, 0.5, 0.75 and 1.
  for (double x = r.XMIN; x <= r.XMAX;) {
    // With the default cap of MAXGRIDPOINTS + 1, an oversized axis is marked incomplete, so the
    // caller can tell it apart from one exactly at the limit.
    if (a.values.size() == cap) {
      a.complete = false;
      break;
    }
    a.values.push_back(x);
    const double next = x + r.STEP;
    if (next == x) return std::nullopt;
    x = next;
  }
  return a;
}

std::optional<long long> RangeGrid::points() const {
  for (const GridAxis& a : axis)
    if (a.values.empty()) return 0;
  long long n = 1;
  for (const GridAxis& a : axis) {
    const auto k = static_cast<long long>(a.values.size());
    // The division tests for overflow before the multiplication.
    if (!a.complete || n > std::numeric_limits<long long>::max() / k) return std::nullopt;
    n *= k;
  }
  return n;
}

void RangeGrid::point(long long i, Vec1<double, 4>& X) const {
  // Mixed radix with variable 4 innermost. Example: sizes 2, 3, 1, 1 and i = 4 give X4 = X3 =
  // value 0, X2 = value 1 (4 % 3), then i = 1, and X1 = value 1.
  for (int n = 4; n >= 1; --n) {
    const std::vector<double>& v = axis[static_cast<std::size_t>(n - 1)].values;
    const auto k = static_cast<long long>(v.size());
    X(n) = v[static_cast<std::size_t>(i % k)];
    i /= k;
  }
}

GridBest SEARCHGRID(ZELVANE_DATA& d, const ZV_CTRL& c, const FitStart& start, const RangeGrid& grid, ApertureSink* rows,
                    const std::function<bool()>& stop, const GridOptions& options) {
  // An unknown count is treated as zero, so the search returns a default GridBest with nothing
  // evaluated.
  const long long N = grid.points().value_or(0);
  if (N == 0) return {};
  if (rows != nullptr) return inOrder(d, c, start, grid, N, *rows, stop, options);
  if (options.workers <= 1) {
    ZELVANE_DATA copy = d;
    NullApertureSink none;
    return inOrder(copy, c, start, grid, N, none, stop, options);
  }
  return onThreads(d, c, start, grid, N, stop, options);
}

int hardwareWorkers() {
  const unsigned n = std::thread::hardware_concurrency();
  // The count is capped at 1024.
  return n == 0 ? 1 : static_cast<int>(std::min(n, 1024u));
}

}  // namespace zv
