// The fast transfer maps give the bits of the textbook loops: SIG = R SIG R^T
// and RM = R RM as sums over k = 1..5 from +0.0, for every shape of R, on
// dense beams and on decoupled ones, and the thin kick, drift and scaling
// primitives likewise.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "engine/model/beam_matrices.h"
#include "engine/model/transfer_map.h"

namespace zv {
namespace {

// The textbook congruence, as plain as it can be written.
void textbook(const Mat5& R, Mat5& SIG, Mat5& RM) {
  Mat5 T, TT;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      double t = 0.0, tt = 0.0;
      for (int k = 1; k <= 5; ++k) {
        t += R(i, k) * RM(k, j);
        tt += R(i, k) * SIG(k, j);
      }
      T(i, j) = t;
      TT(i, j) = tt;
    }
  RM = T;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      double s = 0.0;
      for (int k = 1; k <= 5; ++k) s += TT(i, k) * R(j, k);
      SIG(i, j) = s;
    }
}

::testing::AssertionResult sameBits(const Mat5& got, const Mat5& want) {
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j)
      if (std::bit_cast<std::uint64_t>(got(i, j)) != std::bit_cast<std::uint64_t>(want(i, j)))
        return ::testing::AssertionFailure() << "(" << i << "," << j << "): " << got(i, j) << " want " << want(i, j);
  return ::testing::AssertionSuccess();
}

struct Random {
  std::mt19937_64 g{21};
  // Mixed signs and magnitudes from 1e-3 to 1e3.
  double value() {
    std::uniform_real_distribution<double> u(-1.0, 1.0), e(-3.0, 3.0);
    return u(g) * std::pow(10.0, e(g));
  }
  // Entries where `where` allows, some of them exact zeros of either sign.
  Mat5 matrix(MapShape where = MapShape::Dense) {
    Mat5 m;
    std::uniform_int_distribution<int> pick(0, 9);
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) {
        const int p = pick(g);
        if (!mayBeNonzero(where, i - 1, j - 1) || p == 0)
          m(i, j) = 0.0;
        else if (p == 1)
          m(i, j) = -0.0;
        else
          m(i, j) = value();
      }
    return m;
  }
  // Records whose SIG and RM are dense random matrices.
  ZELVANE_DATA beam() {
    ZELVANE_DATA d;
    d.SIG = matrix();
    d.RM = matrix();
    return d;
  }
};

const MapShape SHAPES[] = {MapShape::Uncoupled, MapShape::Dispersive, MapShape::Rotation,
                           MapShape::Solenoid,  MapShape::Transverse, MapShape::Dense};

TEST(TransferMap, EveryShapeGivesTheTextbookBitsOnADenseBeam) {
  Random rnd;
  for (MapShape shape : SHAPES)
    for (int trial = 0; trial < 50; ++trial) {
      SCOPED_TRACE(static_cast<unsigned>(shape));
      const Mat5 R = rnd.matrix(shape);
      const TransferMap map(R);
      Mat5 sig = rnd.matrix(), rm = rnd.matrix();
      if (trial == 0) sig.m.fill(-0.0);  // every product a zero: each sum stays +0.0
      Mat5 wantSig = sig, wantRm = rm;
      textbook(R, wantSig, wantRm);
      Mat5 viaShape = sig, viaShapeRm = rm;
      transfer(map, viaShape, viaShapeRm);  // the map's own (narrowest) shape
      EXPECT_TRUE(sameBits(viaShape, wantSig));
      EXPECT_TRUE(sameBits(viaShapeRm, wantRm));
      transfer<MapShape::Dense>(map, sig, rm);  // a wider shape: the same
      EXPECT_TRUE(sameBits(sig, wantSig));
      EXPECT_TRUE(sameBits(rm, wantRm));
    }
}

TEST(TransferMap, RsrtIsTheTextbookProductForAnyMatrix) {
  Random rnd;
  for (int trial = 0; trial < 50; ++trial) {
    ZELVANE_DATA d = rnd.beam();
    const Mat5 R = rnd.matrix(SHAPES[trial % 6]);
    Mat5 wantSig = d.SIG, wantRm = d.RM;
    textbook(R, wantSig, wantRm);
    RSRT(d, R);
    EXPECT_TRUE(sameBits(d.SIG, wantSig)) << trial;
    EXPECT_TRUE(sameBits(d.RM, wantRm)) << trial;
  }
}

// A beam with no correlation between (x, x', delta) and (y, y') keeps none
// through a map that does not couple them; the entries between the groups
// are then +0.0 (the textbook's sums leave them so), also where they start
// as -0.0, and the rest has the textbook's bits, step after step.
template <MapShape S>
void decoupledSteps(Random& rnd) {
  const Mat5 R = rnd.matrix(S);
  const TransferMap map(R);
  Mat5 sig = rnd.matrix(), rm = rnd.matrix();
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j)
      if (inXGroup(i - 1) != inXGroup(j - 1)) sig(i, j) = rm(i, j) = (i + j) % 2 ? -0.0 : 0.0;
  ASSERT_TRUE(decoupled(sig));
  ASSERT_TRUE(decoupled(rm));
  Mat5 wantSig = sig, wantRm = rm;
  clearCoupling(sig);
  clearCoupling(rm);
  for (int step = 0; step < 5; ++step) {
    textbook(R, wantSig, wantRm);
    transfer<S, true>(map, sig, rm);
    EXPECT_TRUE(sameBits(sig, wantSig)) << step;
    EXPECT_TRUE(sameBits(rm, wantRm)) << step;
  }
}

TEST(TransferMap, ADecoupledBeamThroughUncoupledMapsHasTheTextbookBits) {
  Random rnd;
  for (int trial = 0; trial < 20; ++trial) {
    decoupledSteps<MapShape::Uncoupled>(rnd);
    decoupledSteps<MapShape::Dispersive>(rnd);
  }
  EXPECT_TRUE(keepsDecoupled(MapShape::Uncoupled));
  EXPECT_TRUE(keepsDecoupled(MapShape::Dispersive));
  EXPECT_FALSE(keepsDecoupled(MapShape::Rotation));
  EXPECT_FALSE(keepsDecoupled(MapShape::Solenoid));
}

TEST(TransferMap, ABeamWithAnyCouplingIsNotDecoupled) {
  Mat5 m = Mat5::identity();
  EXPECT_TRUE(decoupled(m));
  m(5, 1) = 0.5;  // x-delta lies within a group
  m(2, 5) = 0.5;
  EXPECT_TRUE(decoupled(m));
  for (auto [i, j] : {std::pair{1, 3}, {4, 2}, {5, 3}, {4, 5}}) {
    Mat5 c = m;
    c(i, j) = 1e-300;
    EXPECT_FALSE(decoupled(c)) << i << "," << j;
  }
}

// The narrowest shape that holds every entry that is not an exact zero.
TEST(TransferMap, ShapeIsTheNarrowestThatHoldsTheNonzeroEntries) {
  auto with = [](std::initializer_list<std::pair<int, int>> ij) {
    Mat5 m = Mat5::identity();
    for (auto [i, j] : ij) m(i, j) = 0.25;
    return m;
  };
  struct Case {
    Mat5 R;
    MapShape want;
  };
  Mat5 negativeZero = with({{1, 2}});
  negativeZero(1, 3) = -0.0;
  Mat5 notANumber = with({});
  notANumber(2, 3) = std::nan("");
  const Case cases[] = {
      {Mat5::identity(), MapShape::Uncoupled},
      {with({{1, 2}, {3, 4}}), MapShape::Uncoupled},  // a drift
      {with({{2, 1}, {4, 3}}), MapShape::Uncoupled},  // a quadrupole's focusing
      {negativeZero, MapShape::Uncoupled},            // -0.0 is a zero
      {with({{1, 5}, {2, 5}}), MapShape::Dispersive},
      {with({{1, 3}, {3, 1}, {2, 4}, {4, 2}}), MapShape::Rotation},
      {with({{1, 2}, {1, 4}, {3, 2}, {3, 4}, {2, 4}, {4, 2}}), MapShape::Solenoid},
      {with({{2, 3}, {4, 1}}), MapShape::Transverse},  // a solenoid's edge kick
      {with({{3, 5}}), MapShape::Dense},                // vertical dispersion
      {with({{5, 1}}), MapShape::Dense},
      {notANumber, MapShape::Transverse},  // a NaN is not a zero
  };
  for (const Case& c : cases) EXPECT_EQ(TransferMap::shapeOf(c.R), c.want) << &c - cases;
  for (MapShape s : SHAPES)
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(mayBeNonzero(s, i, i)) << "every shape holds the diagonal";
}

// RSRTI, DTRANS and RSRTD against their textbook loops.
TEST(TransferMap, KickDriftAndScalingGiveTheTextbookBits) {
  Random rnd;
  for (int trial = 0; trial < 20; ++trial) {
    ZELVANE_DATA d = rnd.beam();
    const Vec1<double, 2> k{{rnd.value(), trial % 5 == 0 ? 0.0 : rnd.value()}};
    Mat5 s = d.SIG, r = d.RM;
    for (int p = 1; p <= 2; ++p)
      for (int j = 1; j <= 5; ++j) {
        s(2 * p, j) += k(p) * s(2 * p - 1, j);
        r(2 * p, j) += k(p) * r(2 * p - 1, j);
      }
    for (int p = 1; p <= 2; ++p)
      for (int i = 1; i <= 5; ++i) s(i, 2 * p) += k(p) * s(i, 2 * p - 1);
    RSRTI(d, k);
    EXPECT_TRUE(sameBits(d.SIG, s));
    EXPECT_TRUE(sameBits(d.RM, r));

    const double mm = rnd.value(), dd = mm / 1000.0;
    for (int p = 1; p <= 3; p += 2) {
      for (int j = 1; j <= 5; ++j) s(p, j) += dd * s(p + 1, j);
      for (int i = 1; i <= 5; ++i) s(i, p) += dd * s(i, p + 1);
      for (int j = 1; j <= 5; ++j) r(p, j) += dd * r(p + 1, j);
    }
    DTRANS(d, mm);
    EXPECT_TRUE(sameBits(d.SIG, s));
    EXPECT_TRUE(sameBits(d.RM, r));

    const Vec1<double, 5> f{{1.0, rnd.value(), 1.0, rnd.value(), 0.75}};
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) {
        s(i, j) *= f(i) * f(j);
        r(i, j) *= f(i);
      }
    RSRTD(d, f);
    EXPECT_TRUE(sameBits(d.SIG, s));
    EXPECT_TRUE(sameBits(d.RM, r));
  }
}

}  // namespace
}  // namespace zv
