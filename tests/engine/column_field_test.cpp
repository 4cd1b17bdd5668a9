// The column's axial field and radial term against the test's own formula,
// its derivative and its integral.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/elements/column_field.h"
#include "tests/engine/fields_line.h"

namespace zv {
namespace {

using namespace testing_fields;

constexpr double pi = std::numbers::pi;

// One end's share of the field, its rise f(u) from -pi/2 to pi/2, and an
// antiderivative of f: d/du (u atan u) = u / (u^2 + 1) + atan u.
double rise(double u) { return u / (u * u + 1.0) + std::atan(u); }
double riseIntegral(double u) { return u * std::atan(u); }

// Column from s to e with radii r1, r2, gain keV.
struct Col {
  double s, e, r1, r2, keV;
  double vol() const { return keV / (e - s); }
  double ez(double z) const { return vol() / pi * (rise((z - s) / r1) - rise((z - e) / r2)); }
  double integral(double a, double b) const {
    return vol() / pi *
           (r1 * (riseIntegral((b - s) / r1) - riseIntegral((a - s) / r1)) -
            r2 * (riseIntegral((b - e) / r2) - riseIntegral((a - e) / r2)));
  }
};

class OneColumn : public ::testing::Test {
 protected:
  Col c{100, 300, 10, 20, 150};
  ZELVANE_DATA d = lineOf({drift(100), column(200, 150, 10, 20), drift(100)});
  ColumnField at(double z) {
    d.NEL = z < c.s ? 1 : (z < c.e ? 2 : 3);
    return COLFLD(d, z);
  }
};

TEST_F(OneColumn, FieldFollowsTheTwoEnds) {
  for (double z : {61.0, 95.0, 100.0, 130.0, 200.0, 290.0, 300.0, 350.0, 379.0})
    EXPECT_NEAR(at(z).EZ, c.ez(z), 1e-13) << z;
  EXPECT_NEAR(at(200).EZ, c.vol(), 2e-3 * c.vol());  // tails fall as 1/u^3
  EXPECT_NEAR(at(100).EZ, c.vol() / 2, 1e-3 * c.vol());
  EXPECT_NEAR(at(300).EZ, c.vol() / 2, 1e-3 * c.vol());
}

TEST_F(OneColumn, RadialTermIsMinusHalfTheSlope) {
  for (double z : {70.0, 95.0, 105.0, 200.0, 295.0, 320.0, 370.0}) {
    const double h = 1e-4;
    const double slope = (at(z + h).EZ - at(z - h).EZ) / (2 * h);
    EXPECT_NEAR(at(z).EROR, -0.5 * slope, 1e-8) << z;
  }
  // Focusing where the field rises, defocusing where it falls.
  EXPECT_LT(at(100).EROR, 0.0);
  EXPECT_GT(at(300).EROR, 0.0);
}

TEST_F(OneColumn, IntegralIsTheGainLessTheTailsBeyondFourRadii) {
  const double a = c.s - 4 * c.r1, b = c.e + 4 * c.r2;
  const double num = simpson([&](double z) { return at(z).EZ; }, a + 1e-9, b - 1e-9, 40000);
  EXPECT_NEAR(num, c.integral(a, b), 1e-6);
  EXPECT_NEAR(num, 150.0, 0.02 * 150.0);
  // The whole field, untruncated, carries exactly the gain.
  EXPECT_NEAR(c.integral(-1e7, 1e7), 150.0, 1e-3);
  // Nothing beyond the reach.
  EXPECT_EQ(at(a - 1e-6).EZ, 0.0);
  EXPECT_EQ(at(b + 1e-6).EZ, 0.0);
}

TEST_F(OneColumn, FieldDoesNotDependOnTheFirstEllipseElement) {
  const double before = at(380).EZ, up = at(65).EZ;
  d.NEL1 = 3;
  EXPECT_EQ(at(380).EZ, before);
  EXPECT_EQ(at(65).EZ, up);
  EXPECT_GT(before, 0.0);
}

TEST(ColumnField, SharpEntranceGivesTheFullFieldInsideAndNoneBefore) {
  ZELVANE_DATA d = lineOf({drift(50), column(100, 80, 0, 5), drift(50)});
  d.NEL = 2;
  EXPECT_NEAR(COLFLD(d, 50.5).EZ, 0.8 / pi * (pi / 2 - rise(-99.5 / 5)), 1e-12);
  EXPECT_NEAR(COLFLD(d, 150.0).EZ, 0.4, 1e-12);
  d.NEL = 1;
  EXPECT_EQ(COLFLD(d, 49.9).EZ, 0.0);
}

TEST(ColumnField, NonPositiveExitRadiusIsASharpEdgeWithoutNan) {
  for (double r2 : {0.0, -2.0}) {
    ZELVANE_DATA d = lineOf({drift(50), column(100, 80, 10, r2), drift(50)});
    d.NEL = 2;
    const ColumnField in = COLFLD(d, 140.0);
    EXPECT_NEAR(in.EZ, 0.8 / pi * (rise(9.0) + pi / 2), 1e-12);
    EXPECT_TRUE(std::isfinite(in.EROR));
    d.NEL = 3;
    EXPECT_EQ(COLFLD(d, 151.0).EZ, 0.0);
  }
  ZELVANE_DATA z = lineOf({drift(50), column(0, 80, 10, 10), drift(50)});
  z.NEL = 1;
  const ColumnField f = COLFLD(z, 49.0);
  EXPECT_EQ(f.EZ, 0.0);
  EXPECT_EQ(f.EROR, 0.0);
}

TEST(ColumnField, FirstColumnOutOfReachEndsTheSum) {
  // A wide column far upstream would still reach the point; the narrow one
  // in between is out of reach and ends the sum.
  ZELVANE_DATA d = lineOf({column(50, 100, 50, 50), drift(10), column(20, 10, 1, 1), drift(60)});
  d.NEL = 4;
  EXPECT_EQ(COLFLD(d, 80.0 + 10.0).EZ, 0.0);
  ZELVANE_DATA w = lineOf({column(50, 100, 50, 50), drift(10), drift(20), drift(60)});
  w.NEL = 4;
  EXPECT_GT(COLFLD(w, 90.0).EZ, 0.01);
}

}  // namespace
}  // namespace zv
