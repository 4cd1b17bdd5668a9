// The phase advance and the periodic ellipse of a period from its transfer
// matrix: a thin-lens FODO cell traced here without current, blocks of known
// advance, an accelerating block, and the planes that have no answer.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <numbers>

#include "engine/fit/phase_advance.h"
#include "engine/trace/follow.h"
#include "tests/engine/fit_bench.h"

namespace zv {
namespace {

using namespace testing_trace;

constexpr double deg = std::numbers::pi / 180.0;

// The x block of RM set to m, the y block to n.
void blocks(ZELVANE_DATA& d, const double m[2][2], const double n[2][2]) {
  d.RM = Mat5::identity();
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      d.RM(i + 1, j + 1) = m[i][j];
      d.RM(i + 3, j + 3) = n[i][j];
    }
}

// The block of one period with advance mu and periodic ellipse (alpha, beta).
struct Block {
  double m[2][2];
  Block(double m11, double m12, double m21, double m22) : m{{m11, m12}, {m21, m22}} {}
  Block(double mu, double alpha, double beta) {
    const double c = std::cos(mu), s = std::sin(mu), g = (1.0 + alpha * alpha) / beta;
    m[0][0] = c + alpha * s;
    m[0][1] = beta * s;
    m[1][0] = -g * s;
    m[1][1] = c - alpha * s;
  }
};

// A plane's line: its letter and a blank, then the three numbers two blanks
// apart, each to its six significant digits.
void planeLine(const std::string& line, const std::string& letter, const std::array<double, 3>& want) {
  ASSERT_EQ(line.substr(0, 2), letter) << line;
  std::size_t at = 2;
  for (int i = 0; i < 3; ++i) {
    const std::size_t end = line.find("  ", at);
    const std::string field = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    ASSERT_FALSE(field.empty()) << line;
    EXPECT_EQ(field.find(' '), std::string::npos) << line;
    EXPECT_NEAR(std::stod(field), want[static_cast<std::size_t>(i)], 6e-6 * std::abs(want[static_cast<std::size_t>(i)]))
        << line;
    at = end == std::string::npos ? line.size() : end + 2;
  }
  EXPECT_EQ(at, line.size()) << line;
}

TEST(Phadv, ThinLensFodoCellWithoutCurrent) {
  // Lens f = +-1000 mm, drift 1000 mm, lens -+1000 mm, drift 1000 mm: the
  // cell matrix in x is [[-1, 3], [-1, 2]], in y [[1, 1], [-1, 0]]: 60 degrees.
  FitBench b({lens(1000, -1000), drift(1000), lens(-1000, 1000), drift(1000)});
  FOLLOW(b.t, 0);
  PHADV(b.d, b.screen, b.fd, 1);
  EXPECT_NEAR(b.d.PA(1), 60.0, 1e-9);
  EXPECT_NEAR(b.d.PA(2), 60.0, 1e-9);
  EXPECT_NEAR(b.d.BMP(1), -std::sqrt(3.0), 1e-9);        // -1.732051
  EXPECT_NEAR(b.d.BMP(2), 2.0 * std::sqrt(3.0), 1e-9);   // 3.464102
  EXPECT_NEAR(b.d.BMP(3), 1.0 / std::sqrt(3.0), 1e-9);   // 0.577350
  EXPECT_NEAR(b.d.BMP(4), 2.0 / std::sqrt(3.0), 1e-9);   // 1.154701
  ASSERT_EQ(b.screen.lines.size(), 5u);
  EXPECT_EQ(b.screen.lines[0], "POSITN");
  EXPECT_EQ(b.screen.lines[1], "     Twiss parameters");
  EXPECT_EQ(b.screen.lines[2], "   Sigma    Alpha   Beta");
  planeLine(b.screen.lines[3], "x ", {60.0, -1.732051, 3.464102});
  planeLine(b.screen.lines[4], "y ", {60.0, 0.577350, 1.154701});
}

TEST(Phadv, BlocksOfKnownAdvance) {
  struct Case {
    Block block;
    double pa, alpha, beta;
  } cases[] = {
      {Block(0.0, 1.0, -1.0, 0.0), 90.0, 0.0, 1.0},
      {Block(0.0, -1.0, 1.0, 0.0), 270.0, 0.0, 1.0},
      // A negative m12: beyond 180 degrees, with a positive beta.
      {Block(200 * deg, 0.4, 1.7), 200.0, 0.4, 1.7},
  };
  for (const Case& c : cases) {
    ZELVANE_DATA d;
    NullFitScreen s;
    FORMATDATA fd;
    const Block other(30 * deg, -0.2, 0.9);
    blocks(d, c.block.m, other.m);
    PHADV(d, s, fd, 0);
    EXPECT_NEAR(d.PA(1), c.pa, 1e-9);
    EXPECT_NEAR(d.BMP(1), c.alpha, 1e-12);
    EXPECT_NEAR(d.BMP(2), c.beta, 1e-12);
    EXPECT_NEAR(d.PA(2), 30.0, 1e-9);
    EXPECT_NEAR(d.BMP(3), -0.2, 1e-12);
    EXPECT_NEAR(d.BMP(4), 0.9, 1e-12);
  }
}

TEST(Phadv, AnAcceleratingPeriodGivesItsEllipseBack) {
  // RM = diag(1, 1/1.1) M0: the angles shrink by the momentum gain.
  const Block m0(50 * deg, 0.3, 2.0);
  double m[2][2];
  for (int j = 0; j < 2; ++j) {
    m[0][j] = m0.m[0][j];
    m[1][j] = m0.m[1][j] / 1.1;
  }
  ZELVANE_DATA d;
  NullFitScreen s;
  FORMATDATA fd;
  blocks(d, m, m);
  PHADV(d, s, fd, 0);
  EXPECT_NEAR(d.PA(1), 50.0, 1e-9);
  EXPECT_NEAR(d.BMP(1), 0.3, 1e-12);
  EXPECT_NEAR(d.BMP(2), 2.0, 1e-12);
}

TEST(Phadv, PlanesWithoutAnAnswer) {
  {  // A drift: cos mu = 1, no periodic ellipse; BMP keeps its values.
    FitBench b({drift(750)});
    b.d.BMP = Vec1<double, 4>{{7.0, 8.0, 9.0, 10.0}};
    FOLLOW(b.t, 0);
    PHADV(b.d, b.screen, b.fd, 1);
    EXPECT_EQ(b.d.PA(1), -1.0);
    EXPECT_EQ(b.d.PA(2), -1.0);
    EXPECT_EQ(b.d.BMP, (Vec1<double, 4>{{7.0, 8.0, 9.0, 10.0}}));
    EXPECT_EQ(b.screen.lines, (std::vector<std::string>{"POSITN", "     Twiss parameters", "   Sigma    Alpha   Beta",
                                                        "x   connot compute (is this 1 period?)",
                                                        "y   connot compute (is this 1 period?)"}));
  }
  {  // y fails with a zero determinant after a good x: x is new, y as before.
    FitBench b({});
    const Block x(40 * deg, 0.1, 1.2);
    const double zero[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    blocks(b.d, x.m, zero);
    b.d.PA = Vec1<double, 2>{{5.0, 6.0}};
    b.d.BMP = Vec1<double, 4>{{7.0, 8.0, 9.0, 10.0}};
    PHADV(b.d, b.screen, b.fd, 1);
    EXPECT_NEAR(b.d.PA(1), 40.0, 1e-9);
    EXPECT_NEAR(b.d.BMP(2), 1.2, 1e-12);
    EXPECT_EQ(b.d.PA(2), 6.0);
    EXPECT_EQ(b.d.BMP(3), 9.0);
    EXPECT_EQ(b.d.BMP(4), 10.0);
    EXPECT_EQ(b.screen.lines, (std::vector<std::string>{"POSITN", "Zero determinant computing phase advance",
                                                        "Run a trace first"}));
  }
  {  // No trace yet: the message with printing on, nothing without.
    FitBench b({});
    b.d.RM = Mat5{};
    PHADV(b.d, b.screen, b.fd, 0);
    EXPECT_TRUE(b.screen.lines.empty());
    PHADV(b.d, b.screen, b.fd, 1);
    EXPECT_EQ(b.screen.lines, (std::vector<std::string>{"POSITN", "Zero determinant computing phase advance",
                                                        "Run a trace first"}));
  }
}

}  // namespace
}  // namespace zv
