// The null hooks accept every call and leave the model untouched.
#include "engine/step/trace_hooks.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(TraceHooks, NullImplementationsChangeNothing) {
  ZELVANE_DATA d;
  ZV_CTRL c;
  NullTracePlot plot;
  NullApertureSink sink;
  TraceContext t{d, c, plot, sink};
  d.XC = 0.0;
  t.plot.profileStep(t.d);
  t.plot.DRWLIP(t.d, 1);
  t.plot.notInGraphicRange();
  t.plot.copyPicture();
  t.aperture.line("row");
  EXPECT_EQ(d.XC, 0.0);
  EXPECT_EQ(d.IY, 0);
}

}  // namespace
}  // namespace zv
