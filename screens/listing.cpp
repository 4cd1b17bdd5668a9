/*
 * Draws the command listing on the screen: the run's parameters, the matching variables, the extra
 * variables, the element rows NP1 to NP2 and the comment line, in that order. A Page writes at the
 * text cursor (IX, IY) and moves it down by ICSV per line; the Fortran-style formats fix every
 * column. When the rows reach the page's bottom, PRINT waits for a key: P clears the screen and
 * goes on, any other key ends the listing and hands its code back through NTP1.
 */
#include "screens/listing.h"

#include <algorithm>
#include <vector>

#include "plot/primitives.h"
#include "plot/screen_text.h"
#include "plot/trace_drawing.h"
#include "resources/element_types.h"
#include "text/fortran_format.h"

namespace zv {

namespace {

using namespace fmt;

// A blank-padded text of the record, as a fixed-length field shows it.
std::string padded(const std::string& s, std::size_t n) {
  // Cuts the text to n characters first, so the field never grows past n.
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}

// line() writes without moving the cursor; only down() lowers IY, so each line is preceded by its
// own down().
struct Page {
  PlotContext& p;
  void line(const std::string& text) { WRTSS(p, p.d.IX, p.d.IY, text, 1); }
  void down(int lines = 1) { p.d.IY -= lines * p.d.ICSV; }
};

void parameterLines(Page& pg) {
  const ZELVANE_DATA& d = pg.p.d;
  const ZV_CTRL& c = pg.p.c;
  pg.line(write({" UNITS: mm, mrad, T/m, mA, MV/m", X(10), "FILENAME: ", A(20)}, {padded(c.FILNAM, 20)}));
  pg.down(2);
  pg.line(write({" ER=", F(11, 5), "   Q=", F(3, 0), "   W=", F(11, 5), "   XI=", F(9, 3)}, {d.ER, d.Q, d.W, d.XI}));
  pg.down();
  pg.line(write({" EMITI=", rep(3, F(12, 4))}, {d.EMITI(1), d.EMITI(2)}));
  const Format beam = rep(4, F(11, 4));
  const std::pair<const char*, const Vec1<double, 4>*> beams[] = {
      {" BEAMI =", &d.BEAMI}, {" BEAMCI=", &d.BEAMCI}, {" BEAMC =", &d.BEAMC}, {" BEAMF =", &d.BEAMF}};
  for (const auto& [name, v] : beams) {
    pg.down();
    pg.line(write({name, beam}, {(*v)(1), (*v)(2), (*v)(3), (*v)(4)}));
  }
  pg.down();
  pg.line(write({" FREQ=", F(9, 3), ",  PQEXT=", F(6, 2), ", ICHROM=", I(2), ", IBS=", I(2), " XC=", F(6, 2)},
                {d.FREQ, d.PQEXT, d.ICHROM, d.IBS, d.XC}));
  pg.down();
  pg.line(write({" XM=", F(5, 1), ",  XPM=", F(8, 4), ",  YM=", F(5, 1)}, {d.XM, d.XPM, d.YM}));
  pg.down();
  pg.line(write({" N1=", I(5), ",  N2=", I(5), ",   SMAX=", F(5, 1), ",  PQSMAX=", F(5, 1)},
                {d.N1, d.N2, d.SMAX, d.PQSMAX}));
  pg.down();
  pg.line(write({" NEL1 =", I(4), ",  NEL2 =", I(4), ",  NP1 =", I(4), ",  NP2 =", I(4)},
                {d.NEL1, d.NEL2, d.NP1, d.NP2}));
  if (d.NPRIN != 0) {
    // The pairs always show ten entries whatever NPRIN is: NPRIN comes first, then IJPRIN(1,j) and
    // IJPRIN(2,j) for j from 1 to 10.
    std::vector<Arg> v{d.NPRIN};
    for (int j = 1; j <= 10; ++j) {
      v.emplace_back(d.IJPRIN(1, j));
      v.emplace_back(d.IJPRIN(2, j));
    }
    pg.down();
    pg.line(write({" NPRIN=", I(2), " IJPRIN(I,J)=", rep(10, {I(2), I(3)})}, v));
  }
  pg.down();
  pg.line(write({" MT=", I(3), "   NC=", I(3), "   LOC=", rep(3, I(4))}, {d.MT, d.NC, d.LOC(1), d.LOC(2), d.LOC(3)}));
  if (d.XHW(1) != 0.0) {
    pg.down();
    pg.line(write({" XHW=", rep(3, F(7, 2)), "   YHW=", rep(3, F(7, 2))},
                  {d.XHW(1), d.XHW(2), d.XHW(3), d.YHW(1), d.YHW(2), d.YHW(3)}));
  }
}

// i is a parameter number (1 to 5) and j an element number (1 to NELMAX), which keeps every A(i,
// j) read inside the table.
bool inTable(const ZELVANE_DATA& d, int i, int j) { return i >= 1 && i <= 5 && j >= 1 && j <= d.NELMAX; }

// The variables of matching types 3 to 5, a row for each whose parameter
// and element exist; a coupling to a place outside the table shows no value.
void matchingRows(Page& pg) {
  const ZELVANE_DATA& d = pg.p.d;
  // Types 1 and 2 have no rows here.
  if (d.MT <= 2 || d.NC <= 0) return;
  pg.down(2);
  pg.line("      MP(1,N)  MP(2,N)   VALUE        MVC      VALUE");
  static const Format row{X(6), I(4), I(9), X(5), E(10, 4), rep(3, I(5)), X(3), E(10, 4)};
  for (int N = 1; N <= std::min(d.NC, 4); ++N) {
    pg.down();
    // A skipped row still takes the down() above it, leaving one blank line where it would be.
    const int i = d.MP(1, N), j = d.MP(2, N);
    if (!inTable(d, i, j)) continue;
    std::vector<Arg> v{i, j, d.A(i, j)};
    // MVC(1,N) of 0 means no coupling: the row then ends after its VALUE.
    if (d.MVC(1, N) != 0) {
      for (int m = 1; m <= 3; ++m) v.emplace_back(d.MVC(m, N));
      if (inTable(d, d.MVC(1, N), d.MVC(2, N))) v.emplace_back(d.A(d.MVC(1, N), d.MVC(2, N)));
    }
    pg.line(write(row, v));
    pg.down();
  }
}

void extraLines(Page& pg) {
  const ZELVANE_DATA& d = pg.p.d;
  // NXTRA is clamped to 0..10, and the variables go five to a line: for NXTRA 7, a line of five
  // and a line of two.
  const int n = std::clamp(d.NXTRA, 0, 10);
  if (n == 0) return;
  pg.down();
  pg.line("    EXTRA VARIABLES");
  const Format five = rep(5, E(11, 5));
  for (int first = 1; first <= n; first += 5) {
    std::vector<Arg> v;
    for (int k = first; k <= std::min(n, first + 4); ++k) v.emplace_back(d.EXTRA(k));
    pg.down();
    pg.line(write(five, v));
  }
}

// The parameters a row lists: those the type's map reads, and any further
// one up to the last that is not 0.
int listedParameters(const ZELVANE_DATA& d, int count, int n) {
  // Example: a type reading 2 parameters, with A(4,n) = 3 and A(5,n) = 0, lists A(1,n) to A(4,n).
  int last = count;
  for (int i = count + 1; i <= 5; ++i)
    if (d.A(i, n) != 0.0) last = i;
  return last;
}

}  // namespace

void PRINT(PlotContext& p, int& NTP1) {
  ZELVANE_DATA& d = p.d;
  ERACE(p);
  d.IX = d.MRG(1) + d.IXW - 2 * d.ICSH;
  // One line above the plot area's top, or lower where that line would
  // reach above the page's top edge: the listing then starts just low
  // enough that its first line stays on the page.
  d.IY = withinTopEdge(p, d.MRG(4) + d.ICSV);
  Page pg{p};
  parameterLines(pg);
  matchingRows(pg);
  extraLines(pg);

  pg.down();
  d.IX += 7 * d.ICSH;
  pg.line("     n  NT(n)   A(1,n)     A(2,n)     A(3,n)     A(4,n)     A(5,n)");
  static const Format row{A(8), I(4), I(5), rep(5, F(11, 4))};
  // The row range is clipped to 1..NELMAX, so a wide NP1..NP2 reads no place outside the table.
  for (int N = std::max(d.NP1, 1); N <= std::min(d.NP2, d.NELMAX); ++N) {
    pg.down();
    // Two lines above the bottom the listing pauses for the user.
    if (d.IY <= 2 * d.ICSV) {
      pg.line("--> \"P\" CONTINUES PRINTOUT AT CURSER");
      COPYPICTURE(p);
      int ICH = 0;
      CURSOR(p, ICH, d.IX, d.IY);
      if (ICH != 'P' && ICH != 'p') {
        d.IY += d.ICSV;
        // A key other than P becomes the next command's code as its letter minus 64 ('A' gives 1);
        // IY goes back up one line first.
        NTP1 = ICH - 64;
        return;
      }
      ERACE(p);
    }
    const ElementTypeEntry* type = ELEMENTTYPE(d.NT(N));
    // An element type the table does not know ends the rows.
    if (type == nullptr) break;
    const std::string label = padded(d.CMT(N), 8);
    std::vector<Arg> v{label, N, d.NT(N)};
    for (int i = 1; i <= listedParameters(d, type->parameters, N); ++i) v.emplace_back(d.A(i, N));
    WRTSS(p, d.IX - 5 * d.ICSH, d.IY, write(row, v), 1);
  }
  pg.down(2);
  d.IX += 4 * d.ICSH;
  pg.line(padded(d.COMENT, 60));
}

}  // namespace zv
