// The report in the sibling codes' units: a golden text for 0.9 MeV protons
// at 425 MHz whose numbers are checked against the relativistic formulas
// worked here, the beam at the end before and after a trace, and the guards
// of a rest energy or a frequency of 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "screens/ostrel.h"
#include "text/format_data.h"

namespace zv {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The number that follows `key` in the line.
double after(const std::string& line, const std::string& key) {
  const auto at = line.find(key);
  EXPECT_NE(at, std::string::npos) << key << " in " << line;
  return at == std::string::npos ? NAN : std::strtod(line.c_str() + at + key.size(), nullptr);
}

// Agreement to the last of `digits` significant digits (half a unit, and a
// little for the binary value).
::testing::AssertionResult sameTo(double shown, double exact, int digits) {
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(exact))) - (digits - 1));
  if (std::fabs(shown - exact) <= 0.5001 * unit) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << shown << " against " << exact;
}

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    FILLCHN(fd);
    d.ER = 938.271998;
    d.W = 0.9;
    d.FREQ = 425.0;
    d.WAVEL = 1000.0 * 299.792458 / d.FREQ;
    d.EMITI = {{9.0, 9.0}};
    d.BEAMI = {{1.25, 0.35, -0.5, 0.2}};
    d.XI = 12.5;
    d.Q = 1.0;
    d.N1 = 1;
    d.N2 = 3;
  }
  ZELVANE_DATA d;
  FORMATDATA fd;
};

TEST_F(Report, ProtonsAt425MHzBeforeAnyTrace) {
  const std::string golden =
      "Longitudinal beta and emittance are for a frequency of 425 MHz\n"
      "Current = 12.5 mA, Charge = 1, EREST = 938.272 MeV,  N1 = 1, N2 = 3\n"
      "\n"
      "Beam energy = 0.9 MeV, v/c = 0.04376829, v/c * c/freq = 3.0873893 cm, gamma = 1.0009592\n"
      "Vindel unnormalized, total input units:  cm/rad cm*rad\n"
      "BEAMI =        1.250000      35.000000      -0.500000      20.000000\n"
      "EMITI.4D-waterbag =     0.001350000    0.001350000\n"
      "Beam energy = 0.0 MeV, v/c = 0.0, v/c * c/freq = 0.0 cm, gamma = 1\n"
      "Vindel unnormalized, total input units:  cm/rad cm*rad\n"
      "BEAMO =        0.000000       0.000000       0.000000       0.000000\n"
      "EMITO.4D-waterbag =     0.000000000    0.000000000\n"
      "\n"
      "Beam energy = 0.9 MeV, Vindel normalized rms output units:  cm/mrad cm*mrad, deg/MeV deg*MeV\n"
      "BEAMI =        1.250000       0.035000      -0.500000       0.020000\n"
      "EMITI.rms =     0.009857312    0.009857312\n"
      "Beam energy = 0.0 MeV, Vindel normalized rms output units:  cm/mrad cm*mrad, deg/MeV deg*MeV\n"
      "BEAMO =        0.000000       0.000000       0.000000       0.000000\n"
      "EMITO.rms =     0.000000000    0.000000000\n"
      "\n"
      "Beam energy = 0.9 MeV, Halvorn total units:\n"
      "Transverse unnormalized: mm/mrad mm*mrad\n"
      "BEAMI =        1.250000       0.350000      -0.500000       0.200000\n"
      "EMITI.KV =     9.000000000    9.000000000\n"
      "Beam energy = 0.0 MeV, Halvorn total units:\n"
      "Transverse unnormalized: mm/mrad mm*mrad\n"
      "BEAMO =        0.000000       0.000000       0.000000       0.000000\n"
      "EMITO.KV =     0.000000000    0.000000000\n";
  const std::string report = OSTRELREPORT(d, fd);
  EXPECT_EQ(report, golden);

  // The numbers of the incoming header from the formulas.
  const double gamma = 1.0 + 0.9 / 938.271998;
  const double bg = std::sqrt(gamma * gamma - 1.0);
  const double beta = bg / gamma;
  const double lambda = 299792458.0 / 425e6 * 1000.0;  // mm
  const std::string head = lines(report)[3];
  EXPECT_TRUE(sameTo(after(head, "gamma = "), gamma, 8));
  EXPECT_TRUE(sameTo(after(head, "v/c = "), beta, 7));  // 0.04376829: eight decimals
  EXPECT_TRUE(sameTo(after(head, "c/freq = "), beta * lambda / 10.0, 8));
  // Waterbag: 9 mm mrad = 9e-4 cm rad, times 6/4; rms: normalized, a quarter.
  EXPECT_TRUE(sameTo(after(lines(report)[6], "waterbag = "), 9e-4 * 1.5, 4));
  EXPECT_TRUE(sameTo(after(lines(report)[14], "rms = "), 9.0 * bg / 40.0, 7));
}

TEST_F(Report, BeamAtTheEndAfterATrace) {
  d.TRACED = true;
  d.WW = 2.5;
  d.BEAMO = {{-0.75, 0.6, 2.0, 0.15}};
  d.EMITO = {{9.1, 9.2}};
  const std::vector<std::string> l = lines(OSTRELREPORT(d, fd));
  ASSERT_EQ(l.size(), 27u);
  const double gamma = 1.0 + 2.5 / 938.271998, bg = std::sqrt(gamma * gamma - 1.0);
  EXPECT_TRUE(sameTo(after(l[7], "gamma = "), gamma, 8));
  EXPECT_TRUE(sameTo(after(l[7], "v/c = "), bg / gamma, 7));
  EXPECT_EQ(l[9], "BEAMO =       -0.750000      60.000000       2.000000      15.000000");
  EXPECT_EQ(l[10], "EMITO.4D-waterbag =     0.001365000    0.001380000");
  EXPECT_EQ(l[15], "Beam energy = 2.5 MeV, Vindel normalized rms output units:  cm/mrad cm*mrad, deg/MeV deg*MeV");
  EXPECT_EQ(l[16], "BEAMO =       -0.750000       0.060000       2.000000       0.015000");
  EXPECT_TRUE(sameTo(after(l[17], "rms = "), 9.1 * bg / 40.0, 7));
  EXPECT_EQ(l[26], "EMITO.KV =     9.100000000    9.200000000");

  // A read since: the end of the line holds nothing yet.
  d.TRACED = false;
  EXPECT_EQ(lines(OSTRELREPORT(d, fd))[7], "Beam energy = 0.0 MeV, v/c = 0.0, v/c * c/freq = 0.0 cm, gamma = 1");
}

// A plane the trace found no emittance for (EMITO 0) has no Twiss values
// of that trace: its end fields say so, right-justified where the numbers
// stand, and the other plane's numbers stay. The incoming beam shows what
// it holds. y without emittance, then x.
TEST_F(Report, APlaneWithoutEmittanceAtTheEndSaysSo) {
  d.TRACED = true;
  d.WW = 2.5;
  d.BEAMO = {{-0.75, 0.6, 2.0, 0.15}};
  d.EMITI = {{9.0, 0.0}};
  d.EMITO = {{9.1, 0.0}};
  const double bg = std::sqrt(std::pow(1.0 + 2.5 / 938.271998, 2) - 1.0);
  std::vector<std::string> l = lines(OSTRELREPORT(d, fd));
  ASSERT_EQ(l.size(), 27u);
  EXPECT_EQ(l[5], "BEAMI =        1.250000      35.000000      -0.500000      20.000000");
  EXPECT_EQ(l[6], "EMITI.4D-waterbag =     0.001350000    0.000000000");
  EXPECT_EQ(l[9], "BEAMO =       -0.750000      60.000000                  no emittance");
  EXPECT_EQ(l[10], "EMITO.4D-waterbag =     0.001365000   no emittance");
  EXPECT_EQ(l[16], "BEAMO =       -0.750000       0.060000                  no emittance");
  EXPECT_TRUE(sameTo(after(l[17], "rms = "), 9.1 * bg / 40.0, 7));
  EXPECT_EQ(l[17].substr(l[17].size() - 15), "   no emittance");
  EXPECT_EQ(l[25], "BEAMO =       -0.750000       0.600000                  no emittance");
  EXPECT_EQ(l[26], "EMITO.KV =     9.100000000   no emittance");

  d.EMITO = {{0.0, 9.2}};
  l = lines(OSTRELREPORT(d, fd));
  EXPECT_EQ(l[9], "BEAMO =                   no emittance       2.000000      15.000000");
  EXPECT_EQ(l[10], "EMITO.4D-waterbag =    no emittance    0.001380000");
  EXPECT_EQ(l[26], "EMITO.KV =    no emittance    9.200000000");

  // Neither plane: the report names no number of the end beam's planes.
  d.EMITO = {{0.0, 0.0}};
  l = lines(OSTRELREPORT(d, fd));
  EXPECT_EQ(l[25], "BEAMO =                   no emittance                  no emittance");
  EXPECT_EQ(l[26], "EMITO.KV =    no emittance   no emittance");
}

TEST_F(Report, NoRestEnergyOrFrequencyDividesNothing) {
  d.ER = 0.0;
  d.FREQ = 0.0;
  d.WAVEL = 0.0;
  const std::vector<std::string> l = lines(OSTRELREPORT(d, fd));
  EXPECT_EQ(l[3], "Beam energy = 0.9 MeV, v/c = 0.0, v/c * c/freq = 0.0 cm, gamma = 1");
  EXPECT_EQ(l[14], "EMITI.rms =     0.000000000    0.000000000");
}

TEST_F(Report, ValuesTooWideShowAsterisks) {
  d.BEAMI = {{1.0, 1.0e7, 0.0, 0.1}};
  EXPECT_EQ(lines(OSTRELREPORT(d, fd))[5], "BEAMI =        1.000000***************       0.000000      10.000000");
}


// At 1e300 MeV the particle moves at c to the last digit: v/c = 1 and v/c
// times c/freq is the RF wavelength, 29979.2458 cm / 425 = 70.539402 cm;
// gamma = 1e300 / 938.271998 + 1 = 1.0657890E+297. The normalized
// emittance 9 x 1.0657890E+297 / 40 is finite but too wide for F15.9, and
// so is a product past the range of numbers: asterisks, never "Infinity".
TEST_F(Report, AnEnergyOf1e300MeVGivesTrueValuesAndAsterisks) {
  d.W = 1.0e300;
  std::vector<std::string> l = lines(OSTRELREPORT(d, fd));
  EXPECT_EQ(l[3], "Beam energy = 1.E+300 MeV, v/c = 1, v/c * c/freq = 70.539402 cm, gamma = 1.065789E+297");
  EXPECT_EQ(l[14], "EMITI.rms = " + std::string(30, '*'));

  d.EMITI = {{1.0e300, 2.0}};
  d.BEAMI = {{1.0, 1.0e307, 0.0, 0.1}};
  const std::string report = OSTRELREPORT(d, fd);
  l = lines(report);
  EXPECT_EQ(l[5], "BEAMI =        1.000000***************       0.000000      10.000000");
  EXPECT_EQ(l[14], "EMITI.rms = " + std::string(30, '*'));
  EXPECT_EQ(report.find("Inf"), std::string::npos) << report;
}

// Each plane's emittance field on its own at 1e300 MeV: the plane whose
// product leaves the range of numbers shows asterisks, the other its value.
// 1e-300 x 1.0657890E+297 / 40 = 2.6644726E-05 (beta gamma = 1e300 /
// 938.271998, to the last bit): 0.000026645 in the normalized rms line. The
// unnormalized lines of the tiny emittance: 1e-304 x 1.5 (waterbag) and
// 1e-300 (KV), both 0.000000000; of the huge one 1.5e296 and 1e300, too
// wide. x first, then y, so that a field shown for the other plane fails.
TEST_F(Report, AnEmittanceThatOverflowsAt1e300MeVStarsItsOwnPlaneOnly) {
  d.W = 1.0e300;
  const std::string stars(15, '*'), tiny = "    0.000026645", zero = "    0.000000000";
  struct Case {
    double ex, ey;
    std::string rms, waterbag, kv;  // the two fields of each line
  };
  for (const Case& c : {Case{1.0e300, 1.0e-300, stars + tiny, stars + zero, stars + zero},
                        Case{1.0e-300, 1.0e300, tiny + stars, zero + stars, zero + stars}}) {
    d.EMITI = {{c.ex, c.ey}};
    const std::string report = OSTRELREPORT(d, fd);
    const std::vector<std::string> l = lines(report);
    ASSERT_EQ(l.size(), 27u);
    EXPECT_EQ(l[14], "EMITI.rms = " + c.rms) << c.ex;
    EXPECT_EQ(l[6], "EMITI.4D-waterbag = " + c.waterbag) << c.ex;
    EXPECT_EQ(l[22], "EMITI.KV = " + c.kv) << c.ex;
    EXPECT_EQ(report.find("Inf"), std::string::npos) << report;
  }
}

}  // namespace
}  // namespace zv
