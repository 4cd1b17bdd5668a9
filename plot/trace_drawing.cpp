/*
 * Adapts the trace hooks to the plot context. Every hook that draws or copies first calls
 * flushProfile, so a merged run of profile steps is drawn before the ellipses, before the picture
 * reaches the window, and at the end of the trace.
 */
#include "plot/trace_drawing.h"

#include <cassert>

#include "plot/ellipse.h"
#include "plot/profile_plot.h"

namespace zv {

void TraceDrawing::profileStep(ZELVANE_DATA& d) {
  // The data passed in must be the context's own; only debug builds check this.
  assert(&d == &p_.d);
  (void)d;
  PLTPRO_DRAW(p_);
}

void TraceDrawing::DRWLIP(ZELVANE_DATA& d, int J) {
  assert(&d == &p_.d);
  (void)d;
  flushProfile(p_);
  zv::DRWLIP(p_, J);
}

void TraceDrawing::notReached(ZELVANE_DATA& d, int J) {
  assert(&d == &p_.d);
  (void)d;
  flushProfile(p_);
  DRWLIPNOTREACHED(p_, J);
}

void TraceDrawing::notInGraphicRange() {
  if (p_.kit.boxes != nullptr)
    p_.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::None, 1, " N1 --> N2 NOT IN GRAPHIC RANGE",
                             "Information");
}

void TraceDrawing::copyPicture() {
  flushProfile(p_);
  COPYPICTURE(p_);
}

void TraceDrawing::endOfTrace() { flushProfile(p_); }

void COPYPICTURE(PlotContext& p) {
  kit::Drawing& g = *p.kit.drawing;
  g.selectWindow();
  g.putPicture(p.c.IHANDLE);
  g.selectPicture(p.c.IHANDLE);
}

}  // namespace zv
