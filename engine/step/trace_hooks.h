#pragma once
// What a trace reaches above the engine: the drawing of the profile and the
// ellipses, two user-interface calls of plotted traces, and the
// aperture/profile file. The engine keeps the bookkeeping (path positions,
// beam sizes, aperture maxima, the text of every aperture line) and calls
// these only to draw, to show and to write.
//
// The trace calls the TracePlot members on plotted traces only (JPLT = 1), so
// a silent trace never draws, never shows a box and never copies the picture,
// whatever implementation it is given. The ApertureSink is written on plotted
// and silent traces alike while the aperture file is open (IAPER 1 or 2).
//
// Every element map reaches these through a TraceContext, which also carries
// the two records, so that the maps of every element type (the stepping of
// PMQs, columns and RFQ cells included) share one signature:
//   void MAP(TraceContext& t, const Vec1<double, 5>& P)   // P(k) = A(k, n)
// The maps take the space-charge current from XIRUN, the running current.
#include <string_view>

#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv {

class TracePlot {
 public:
  virtual ~TracePlot() = default;

  // The drawing half of PLTPRO, after every integration step of a plotted
  // trace, once the engine has advanced DIS and PDIS and set XPI, YPI, BCXI,
  // BCYI. It draws the profile segment and the centroid marks and may change:
  // IX_PCOM, IYX_PCOM, IYY_PCOM (the pen), IDASH (dash phase), XC (set to its
  // default on the first marked step), BEAMO and EMITO (refreshed when a beta
  // scale is shown). It must not change SIG, RM, DIS, PDIS or the maxima.
  virtual void profileStep(ZELVANE_DATA& d) = 0;

  // DRWLIP(J) of a plotted trace: the ellipses of BEAMO, EMITO in column J
  // (1 the beam at the entrance of NEL1, 2 at the exit of NEL2), called right
  // after the trace refreshed BEAMO and EMITO with TWISS. May change IXY, XY
  // and IY (the text cursor stays at the y label line).
  virtual void DRWLIP(ZELVANE_DATA& d, int J) = 0;

  // Column J of a plotted trace that stopped before it took that column's
  // beam: the column says the beam was not reached, and draws no ellipse.
  virtual void notReached(ZELVANE_DATA& d, int J) {
    (void)d;
    (void)J;
  }

  // The information box " N1 --> N2 NOT IN GRAPHIC RANGE" titled
  // "Information" (an OK box), shown once during the preparation of a
  // plotted trace whose range lies outside the profile range. The trace runs
  // on when it returns. Changes no model state.
  virtual void notInGraphicRange() = 0;

  // Copy of the off-screen picture to the window, on forward plotted traces
  // after element N1 + 100 and then after every further 101 elements.
  // Changes no model state.
  virtual void copyPicture() = 0;

  // The end of a plotted trace, after its last step and ellipse: whatever
  // the drawing held back (segments being merged) is drawn now.
  virtual void endOfTrace() {}
};

// The aperture/profile file as the trace writes it: one call per text line,
// without the line end; an empty view is an empty line. The engine composes
// every line (element rows, the maxima line, the run summary and the empty
// lines around them) in the file's layout; the sink only appends them.
class ApertureSink {
 public:
  virtual ~ApertureSink() = default;
  virtual void line(std::string_view text) = 0;
  // The row of element `element`: a line like the others, which a file that
  // tells how far it reached the disk keeps track of.
  virtual void row(int element, std::string_view text) {
    static_cast<void>(element);
    line(text);
  }
};

// Implementations that do nothing, for traces with no window or no file.
class NullTracePlot final : public TracePlot {
 public:
  void profileStep(ZELVANE_DATA&) override {}
  void DRWLIP(ZELVANE_DATA&, int) override {}
  void notInGraphicRange() override {}
  void copyPicture() override {}
};

class NullApertureSink final : public ApertureSink {
 public:
  void line(std::string_view) override {}
};

// The state one trace works on. Made by the caller of the trace,
// FOLLOW(TraceContext& t, int IPLT), and passed to every element map.
struct TraceContext {
  ZELVANE_DATA& d;
  const ZV_CTRL& c;
  TracePlot& plot;
  ApertureSink& aperture;
};

}  // namespace zv
