// One energy step of a column's field: gain, angle damping, radial kick,
// and its undoing on a backward step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/elements/column_step.h"

namespace zv {
namespace {

// Builds a particle of kinetic energy w with rest energy 938.272, taking GAM = 1 + w / ER, BG =
// sqrt(GAM^2 - 1) and BETA = BG / GAM, an identity RM and a SIG with an x-x' correlation of -1 and
// diagonal y and y' terms.
ZELVANE_DATA particle(double w, double q) {
  ZELVANE_DATA d;
  d.ER = 938.272;
  d.Q = q;
  d.WW = w;
  d.GAM = w / d.ER + 1.0;
  d.BG = std::sqrt(d.GAM * d.GAM - 1.0);
  d.BETA = d.BG / d.GAM;
  d.RM = Mat5::identity();
  d.SIG = Mat5{};
  d.SIG(1, 1) = 4.0;
  d.SIG(1, 2) = d.SIG(2, 1) = -1.0;
  d.SIG(2, 2) = 3.0;
  d.SIG(3, 3) = 2.0;
  d.SIG(4, 4) = 5.0;
  return d;
}

// Determinant of the 2x2 block on the diagonal at rows i and i + 1: i = 1 gives the x plane, i = 3
// the y plane.
double det2(const Mat5& m, int i) { return m(i, i) * m(i + 1, i + 1) - m(i, i + 1) * m(i + 1, i); }

// The ColumnStepMid that the entry half returns is what the exit half finishes with, so the two
// halves are called in this order on the same d.
void step(ZELVANE_DATA& d, const ColumnField& f, double dl) {
  const ColumnStepMid mid = columnStepEntry(d, f, dl);
  columnStepExit(d, mid);
}

TEST(ColumnStep, GainsEzTimesLengthAndDampsTheAngles) {
  ZELVANE_DATA d = particle(0.5, 1.0);
  const double bg0 = d.BG;
  // Worked number: 0.8 kV/mm times 2 mm is 1.6 keV, which is 0.0016 in the MeV units of WW.
  step(d, ColumnField{-0.002, 0.8}, 2.0);  // 0.8 kV/mm over 2 mm
  EXPECT_NEAR(d.WW, 0.5 + 0.0016, 1e-15);
  const double gam = d.WW / d.ER + 1.0;
  EXPECT_NEAR(d.BG, std::sqrt(gam * gam - 1.0), 1e-12 * d.BG);
  EXPECT_NEAR(d.BETA, d.BG / gam, 1e-15);
  // Liouville with acceleration: each plane's area shrinks as 1 / (beta gamma).
  EXPECT_NEAR(det2(d.RM, 1), bg0 / d.BG, 1e-14);
  EXPECT_NEAR(det2(d.RM, 3), bg0 / d.BG, 1e-14);
  // A tolerance of 0.0 demands that RM(1,1) stays exactly 1 after the step.
  EXPECT_NEAR(d.RM(1, 1), 1.0, 0.0);
  EXPECT_LT(d.RM(2, 1), 0.0);  // rising field focuses
}

TEST(ColumnStep, KickDoesNotDependOnTheCharge) {
  ZELVANE_DATA one = particle(0.5, 1.0), two = particle(0.5, 2.0), neg = particle(0.5, -1.0);
  // The same field and step are applied to charges 1, 2 and -1, and the results are compared
  // exactly, with no tolerance.
  for (ZELVANE_DATA* d : {&one, &two, &neg}) step(*d, ColumnField{0.003, 0.5}, 1.5);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      EXPECT_EQ(two.RM(i, j), one.RM(i, j));
      EXPECT_EQ(neg.SIG(i, j), one.SIG(i, j));
    }
  EXPECT_GT(one.RM(2, 1), 0.0);  // falling field defocuses
}

TEST(ColumnStep, BackwardStepUndoesTheForwardOne) {
  ZELVANE_DATA d = particle(0.2, 1.0);
  const ZELVANE_DATA start = d;
  const ColumnField f{-0.01, 1.2};
  step(d, f, 3.0);
  // The same field is used with dl negated, so the second step runs the first one backward.
  step(d, f, -3.0);
  EXPECT_NEAR(d.WW, start.WW, 1e-15);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      EXPECT_NEAR(d.RM(i, j), start.RM(i, j), 1e-11);
      EXPECT_NEAR(d.SIG(i, j), start.SIG(i, j), 1e-11);
    }
}

TEST(ColumnStep, BeamThatCannotPassKeepsItsEnergy) {
  ZELVANE_DATA d = particle(0.001, 1.0);
  step(d, ColumnField{0.0, -1.0}, 5.0);  // would take 5 keV from a 1 keV beam
  // Compared exactly: not even a rounding change in the energy is allowed.
  EXPECT_EQ(d.WW, 0.001);
  ZELVANE_DATA massless = particle(1.0, 1.0);
  // ER is cleared only after particle has set GAM, BG and BETA from 938.272, so the step sees a
  // zero rest energy beside finite kinematics.
  massless.ER = 0.0;
  step(massless, ColumnField{0.01, 1.0}, 5.0);
  EXPECT_EQ(massless.WW, 1.0);
  for (const ZELVANE_DATA* p : {&d, &massless})
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) EXPECT_TRUE(std::isfinite(p->SIG(i, j)));
}

}  // namespace
}  // namespace zv
