// The line that says a current cannot give space charge, checked against the
// strength a trace then applies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/step/space_charge_check.h"
#include "engine/trace/follow.h"
#include "tests/engine/trace_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

struct OffCase {
  const char* name;
  std::function<void(ZELVANE_DATA&)> set;
  const char* line;  // "" for none
};

const OffCase OFF_CASES[] = {
    {"Computable", [](ZELVANE_DATA&) {}, ""},
    {"NoFrequency", [](ZELVANE_DATA& d) { d.FREQ = 0.0; }, " Space charge is off: FREQ=0 gives no bunch length."},
    {"NoEnergy", [](ZELVANE_DATA& d) { d.W = 0.0; }, " Space charge is off: W=0 gives no beam momentum."},
    {"NegativeEnergy", [](ZELVANE_DATA& d) { d.W = -1.5; }, " Space charge is off: W=-1.5 gives no beam momentum."},
    {"NoRestEnergy", [](ZELVANE_DATA& d) { d.ER = 0.0; }, " Space charge is off: ER=0 gives no rest energy."},
    {"NoCharge", [](ZELVANE_DATA& d) { d.Q = 0.0; }, " Space charge is off: Q=0 gives no charge."},
    {"NegativeFrequency", [](ZELVANE_DATA& d) { d.FREQ = -425.0; },
     " Space charge is reversed: FREQ=-425 gives a negative bunch length."},
    {"NoCurrentNoLine",
     [](ZELVANE_DATA& d) {
       d.XI = 0.0;
       d.FREQ = 0.0;
     },
     ""},
    // The trace takes current and energy from hold slot 20: so does the check.
    {"SlotWithoutEnergy",
     [](ZELVANE_DATA& d) {
       d.IBS = 20;
       d.XXI(20) = 3.0;
       d.WS(20) = 0.0;
     },
     " Space charge is off: W=0 gives no beam momentum."},
    {"SlotWithoutCurrent",
     [](ZELVANE_DATA& d) {
       d.IBS = 20;
       d.XXI(20) = 0.0;
       d.WS(20) = 2.0;
       d.FREQ = 0.0;
     },
     ""},
};

class SpaceChargeOff : public ::testing::TestWithParam<OffCase> {};

// Where the line is "off", a trace with the current gives the beam a trace
// without it gives; where there is no line, the current widens the beam.
TEST_P(SpaceChargeOff, SaysWhatTheTraceDoes) {
  const OffCase& k = GetParam();
  const auto traced = [&k](double current) {
    Bench b({drift(500)});
    b.d.W = 2.0;
    b.d.XI = current;
    b.d.FREQ = 425.0;
    k.set(b.d);
    if (b.d.IBS == 20) {
      b.d.sigs(20) = uprightBeam(1.0, 0.0, 4.0, 0.5, 0.0, 4.0);
      b.d.hrm(20) = Mat5::identity();
      if (b.d.XXI(20) != 0.0) b.d.XXI(20) = current;
    }
    b.d.WAVEL = b.d.FREQ != 0.0 ? 1000.0 * b.c.CLIGHT / b.d.FREQ : 0.0;
    if (current != 0.0) EXPECT_EQ(spaceChargeOffLine(b.d), k.line);
    else EXPECT_EQ(spaceChargeOffLine(b.d), "");
    FOLLOW(b.t, 0);
    return b.d.SIG(1, 1);
  };
  const double with = traced(10.0), without = traced(0.0);
  const std::string line = k.line, name = k.name;
  if (line.find("is off") != std::string::npos) {
    EXPECT_EQ(with, without);
  } else if (line.find("reversed") != std::string::npos) {
    EXPECT_LT(with, without);
  } else if (name != "NoCurrentNoLine" && name != "SlotWithoutCurrent") {
    EXPECT_GT(with, without);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, SpaceChargeOff, ::testing::ValuesIn(OFF_CASES),
                         [](const ::testing::TestParamInfo<OffCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zv
