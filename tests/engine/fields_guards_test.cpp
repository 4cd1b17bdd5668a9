// Every field element in one line, traced with a reference particle or RF
// that the physics cannot use: the trace runs through and leaves numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/fields_trace.h"

namespace zv {
namespace {

using namespace testing_fields;

// One case per reference setting: rest energy er, charge q, kinetic energy w and RF wavelength
// wavel, with name naming the instantiated test.
struct BadCase {
  const char* name;
  double er, q, w, wavel;
};
class FieldGuards : public ::testing::TestWithParam<BadCase> {};

TEST_P(FieldGuards, TraceLeavesFiniteBeamAndParticle) {
  const BadCase& b = GetParam();
  // Nine elements, including a column whose exit radius is 0 and a PMQ with inner radius 0 and
  // outer radius -1, next to RFQ and RFQB entries.
  FieldTrace f({drift(20), pmq(10, 30, 5, 10), drift(10), column(50, 40, 8, 0), magramp(100, 300, 20),
                {NT_RFQ, {5, 20, 8, 10, 3}}, {NT_RFQB, {2, 4, 8, 0, 1}}, pmq(5, 10, 0, -1), drift(10)},
               1.0);
  // These overwrite the particle that FieldTrace built at W = 1.0, so each case's values take
  // effect before the trace starts.
  f.d.ER = b.er;
  f.d.Q = b.q;
  f.d.W = b.w;
  f.d.WAVEL = b.wavel;
  f.d.XI = 2.0;
  // Elements 1 through 9, the whole line.
  f.trace(1, 9);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      EXPECT_TRUE(std::isfinite(f.d.SIG(i, j))) << i << "," << j;
      EXPECT_TRUE(std::isfinite(f.d.RM(i, j))) << i << "," << j;
    }
  EXPECT_TRUE(std::isfinite(f.d.WW));
  EXPECT_TRUE(std::isfinite(f.d.BG));
  EXPECT_TRUE(std::isfinite(f.d.PHI));
}

// The usable case comes first; each of the other four sets one of rest energy, charge, kinetic
// energy or wavelength to zero, and the generator turns name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Particles, FieldGuards,
                         ::testing::Values(BadCase{"Usable", 938.272, 1, 1.0, 705.4}, BadCase{"NoRestEnergy", 0, 1, 1.0, 705.4},
                                           BadCase{"NoCharge", 938.272, 0, 1.0, 705.4},
                                           BadCase{"AtRest", 938.272, 1, 0.0, 705.4},
                                           BadCase{"NoWavelength", 938.272, 1, 1.0, 0.0}),
                         [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zv
