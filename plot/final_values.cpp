#include "plot/final_values.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "text/fortran_format.h"
#include "plot/screen_text.h"

namespace zv {

namespace {

using namespace fmt;

// The column's lines, one text cell apart, from the top down.
class Column {
 public:
  explicit Column(PlotContext& p) : p_(p), y_(p.d.MRG(4) + p.d.ICSV / 4) {}
  void line(int x, const std::string& text) {
    p_.c.CBUF = text;
    WRTSS(p_, x, y_, p_.c.CBUF, 1);
    skip();
  }
  // A line left empty.
  void skip() {
    last_ = y_;
    y_ -= p_.d.ICSV;
  }
  // The next line counts as used, whether or not anything is written there.
  void reserve() { last_ = y_; }
  int lastUsed() const { return last_; }

 private:
  PlotContext& p_;
  int y_;
  int last_ = 0;
};

std::string t6(FORMATDATA& fd, double v) {
  FINDFMATS(fd, {v}, 6);
  return trimRight(fd.valtext(1));
}

// A parameter of an element that the table holds.
bool inTable(const ZELVANE_DATA& d, int i, int j) {
  return i >= 1 && i <= 5 && j >= 1 && j <= d.NELMAX && j <= d.A.cols();
}

void matchingBlock(PlotContext& p, Column& col, int x) {
  ZELVANE_DATA& d = p.d;
  const int MT = d.MT;
  if (MT < 1 || MT > 5) return;
  if (MT <= 2) {
    col.line(x, "MATCHED  BEAM  DESIRED");
    col.line(x, "   (match to BEAMI)   ");
  } else {
    col.line(x, "DESIRED VALUES (BEAMF)");
  }
  col.line(x, "      Alpha     Beta  ");
  const Format row{A(), X(1), rep(2, F(10, 4))};
  const auto plane = [&](const char* name, double alpha, double beta) { col.line(x, write(row, {name, alpha, beta})); };
  switch (MT) {
    case 1:
      plane("x", d.BEAMI(1), d.BEAMI(2));
      plane("y", d.BEAMI(3), d.BEAMI(4));
      break;
    case 2:  // upright ellipses
      plane("x", 0.0, d.BEAMI(2));
      plane("y", 0.0, d.BEAMI(4));
      break;
    case 3: plane("x", d.BEAMF(1), d.BEAMF(2)); break;
    case 4: plane("y", d.BEAMF(3), d.BEAMF(4)); break;
    default:
      plane("x", d.BEAMF(1), d.BEAMF(2));
      plane("y", d.BEAMF(3), d.BEAMF(4));
      break;
  }
  if (MT < 3) return;
  col.line(x, write({"MATCH VARIABLES (NC=", I(1), ")"}, {d.NC}));
  const int xv = x + 2 * d.ICSH - d.ICSH / 2;
  col.line(xv, "MPP MPE   VALUE");
  for (int N = 1; N <= std::min(d.NC, 4); ++N) {
    const int i = d.MP(1, N), j = d.MP(2, N);
    if (i == 0 || j == 0) {
      col.skip();  // an empty slot keeps its line
      continue;
    }
    if (!inTable(d, i, j)) continue;
    col.line(xv, ICHN(p.fd, i) + "   " + ICHN(p.fd, j) + "    " + t6(p.fd, d.A(i, j)));
  }
}

}  // namespace

void FINGRAF(PlotContext& p, int ICNTR) {
  if (ICNTR > 0) return;
  ZELVANE_DATA& d = p.d;
  ZV_CTRL& c = p.c;
  FORMATDATA& fd = p.fd;
  const int ICSH = d.ICSH;
  const int IXSTART = (d.MRG(1) + d.MRG(2)) / 2 - 8 * ICSH;
  Column col(p);

  // A trace that stopped short has no end current, energy or emittances;
  // the input values alone then choose the formats.
  const bool reached = d.STOPNEL == 0;
  FINDFMATS(fd, {reached ? d.XIRUN : d.XI, d.Q, d.W, reached ? d.WW : d.W, d.FREQ, d.WAVEL}, 6);
  std::array<std::string, 6> t;
  for (int k = 0; k < 6; ++k) t[static_cast<std::size_t>(k)] = trimRight(fd.valtext(k + 1));
  col.line(IXSTART - 4 * ICSH, (reached ? "I = " + t[0] + " mA" : std::string("I = not reached")) + "   Q = " + t[1]);
  col.line(IXSTART - 6 * ICSH, "W = " + t[2] + "  to  " + (reached ? t[3] + " MeV" : std::string("not reached")));
  col.line(IXSTART - 8 * ICSH, "FREQ = " + t[4] + " MHz   WL = " + t[5] + " mm");

  // One format for the four emittances, so that the two lines line up.
  const std::array<double, 4> emit{d.EMITI(1), d.EMITI(2), reached ? d.EMITO(1) : d.EMITI(1),
                                   reached ? d.EMITO(2) : d.EMITI(2)};
  const std::optional<Item> f = GETFMAT(fd, c.FMATARR, 4, 2, emit, 6);
  // A plane without emittance (0) says so.
  const auto emittance = [&](double e) { return e != 0.0 ? writeItem(*f, e) : std::string("  no emittance"); };
  const auto emittances = [&](const char* head, double a, double b) {
    return std::string(head) + emittance(a) + emittance(b);
  };
  col.line(IXSTART - 9 * ICSH, emittances("EMITI =", emit[0], emit[1]));
  col.line(IXSTART - 9 * ICSH, reached ? emittances("EMITO =", emit[2], emit[3]) : std::string("EMITO = not reached"));

  col.line(IXSTART - 2 * ICSH, "N1 = " + ICHN(fd, d.N1) + "   N2 = " + ICHN(fd, d.N2));
  if (d.N1 > d.N2) col.line(IXSTART - 2 * ICSH, "REVERSE DIRECTION");
  col.line(IXSTART - 3 * ICSH, "PRINTOUT VALUES");
  col.line(IXSTART - 3 * ICSH, "PP PE     VALUE");
  // IJPRIN holds 20 pairs; a pair with a zero, or naming no parameter of
  // the table, takes no line.
  for (int N = 1; N <= std::min(d.NPRIN, d.IJPRIN.cols()); ++N) {
    const int i = d.IJPRIN(1, N), j = d.IJPRIN(2, N);
    if (i == 0 || j == 0 || !inTable(d, i, j)) continue;
    col.line(IXSTART - 3 * ICSH, ICHN(fd, i) + "  " + ICHN(fd, j) + "     " + t6(fd, d.A(i, j)));
  }
  col.line(IXSTART - 3 * ICSH, "MATCHING TYPE = " + ICHN(fd, d.MT));

  // The matching block starts on the next line, which stays empty when
  // nothing follows.
  col.reserve();
  matchingBlock(p, col, IXSTART - 5 * ICSH);

  // The footer three lines below the last line used.
  const int xf = IXSTART - 2 * ICSH;
  int y = col.lastUsed() - 3 * d.ICSV;
  const auto footer = [&](const std::string& text) {
    c.CBUF = text;
    WRTSS(p, xf, y, c.CBUF, 1);
    y -= d.ICSV;
  };
  footer("Zelvane " + trimRight(c.VERSION) + "  " + trimRight(c.RELEASED));
  footer("FILE: " + trimRight(c.FILNAM));
  DATIME(*p.kit.os, c.DBUF, c.TBUF);
  footer("DATE: " + fmt::text(c.DBUF, 10));
  footer("TIME: " + fmt::text(c.TBUF, 8));
  p.graph.columnEnd = y + d.ICSV;  // the lines of the graph's traces go under it
}

}  // namespace zv
