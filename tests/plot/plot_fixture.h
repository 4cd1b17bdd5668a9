#pragma once
// A graph on the scripted kit: fresh records, a main window of a chosen size,
// an event handler answering from a list of codes, and helpers that read the
// recorded drawing back as numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/array_setup.h"
#include "kit/scripted/scripted_kit.h"
#include "plot/plot_context.h"
#include "tests/support/sized_windows.h"

namespace zv::test {

// Hands out the queued codes (0 = an event that gave no code) and moves the
// cursor with each; counts the calls made without waiting.
class QueuedHandler : public EventHandler {
 public:
  struct Step {
    int code, x, y;
  };
  std::deque<Step> steps;
  int peeks = 0;
  void WINCHECK(int* KEY, int* MOUSEX, int* MOUSEY, bool WAIT) override {
    if (!WAIT) {
      ++peeks;
      return;
    }
    if (steps.empty()) throw std::runtime_error("no event left");
    const Step s = steps.front();
    steps.pop_front();
    if (KEY) *KEY = s.code;
    if (MOUSEX) *MOUSEX = s.x;
    if (MOUSEY) *MOUSEY = s.y;
  }
  std::vector<int> closeRequests;  // the windows of the close requests passed on
  void CLOSEWARNING(int IWINDOW) override { closeRequests.push_back(IWINDOW); }
};

struct Segment {
  double x0, y0, x1, y1;
  int colour;
};

// Truncation puts the true point within one unit of a drawn vertex, toward
// the centre: so the ellipse's level function, taken over the unit
// neighbourhood of the vertex at offsets (u, v) from the centre, brackets
// the level of the ellipse itself.
template <class Level>
::testing::AssertionResult bracketsLevel(Level level, double u, double v, double onEllipse) {
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      lo = std::min(lo, level(u + i, v + j));
      hi = std::max(hi, level(u + i, v + j));
    }
  if (lo <= onEllipse && hi >= onEllipse) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the vertex at (" << u << ", " << v << ") has levels " << lo << " to " << hi
                                       << ", the ellipse " << onEllipse;
}

class PlotTest : public ::testing::Test {
 protected:
  PlotTest() {
    FILLCHN(fd);
    c.PI = 4.0 * std::atan(1.0);
    c.PIOVER180 = c.PI / 180.0;
    d.NELMAX = 50;
    ARRAYSETUP(d, c, std::size_t{1} << 30);
    k.kit().windows = &windows;
    c.IWINWID = 1024;
  }

  // The lines drawn, read back from the record (move then line, colour kept).
  std::vector<Segment> segments() const {
    std::vector<Segment> out;
    double x = 0, y = 0;
    int col = 0;
    for (const std::string& l : k.record.lines()) {
      std::istringstream in(l);
      std::string verb;
      in >> verb;
      if (verb == "colour") in >> col;
      if (verb == "move") in >> x >> y;
      if (verb == "line") {
        double nx = 0, ny = 0;
        in >> nx >> ny;
        out.push_back({x, y, nx, ny, col});
        x = nx;
        y = ny;
      }
    }
    return out;
  }
  // The texts drawn, as "X Y TEXT".
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const std::string& l : k.record.starting("text ")) out.push_back(l.substr(5));
    return out;
  }
  bool hasText(const std::string& t) const {
    for (const std::string& s : texts())
      if (s == t) return true;
    return false;
  }

  ZELVANE_DATA d;
  ZV_CTRL c;
  FORMATDATA fd;
  kit::ScriptedKit k;
  SizedWindows windows;
  QueuedHandler handler;
  PlotContext p{d, c, fd, k.kit(), &handler};
};

}  // namespace zv::test
