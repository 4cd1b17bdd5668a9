// A populated model written and read back into a fresh model through the
// clearing and the reader that File/Open uses: every written field comes
// back at the resolution of its text, the texts as the rules write them, and
// a second write of what was read is the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include "app/data_file_open.h"
#include "datafile/read_zvx_namelist.h"
#include "datafile/save_file_text.h"
#include "engine/model/array_setup.h"
#include "tests/app/temp_folder.h"
#include "tests/datafile/reader_fixture.h"

namespace zv {
namespace {

// A fresh model of 30 elements (the default three drifts) with a reader.
struct Session : test::ReaderEnv {
  Session() : ReaderEnv(30) {}
};

// Half a unit of the last decimal that 8 significant digits write for x in a
// block (or alone) whose largest magnitude is TM, with a value below 1E-9 of
// TM in it or not: the fixed form from 0.001 up to 1E7 carries 8 - NLSIG
// decimals, NLSIG = trunc(log10(TM) + 1); the exponent form 7 decimals.
double halfUnit(double x, double TM, bool spread) {
  if (x == 0.0) return 0.0;
  const double slack = 1.0 + 1e-9;
  if (TM >= 0.001 && TM < 1.0e7 && !spread) {
    const int nlsig = static_cast<int>(std::trunc(std::log10(TM) + 1.0));
    return 0.5 * std::pow(10.0, -std::max(8 - nlsig, 0)) * slack;
  }
  return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 7) * slack;
}

void expectSingle(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, halfUnit(want, std::fabs(want), false)) << what;
}

// The values of a block, each at its own 8 significant digits.
void expectBlock(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  for (std::size_t k = 0; k < want.size(); ++k) {
    const double x = want[k];
    const double half = x == 0.0 ? 0.0 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 7) * (1.0 + 1e-9);
    EXPECT_NEAR(got[k], x, half) << what << " value " << k + 1;
  }
}

std::vector<double> column(const Mat5& m, int c) {
  std::vector<double> v;
  for (int r = 1; r <= 5; ++r) v.push_back(m(r, c));
  return v;
}
std::vector<double> all(const Mat5& m) {
  std::vector<double> v;
  for (int c = 1; c <= 5; ++c)
    for (double x : column(m, c)) v.push_back(x);
  return v;
}

// Every field the file carries, set to values that do not round up to a
// new leading digit; with awkward texts, a bend's vertical flag, a type-16
// cell inside the run, slots in use and not.
void populate(ZELVANE_DATA& d) {
  d.ER = 938.272013;
  d.Q = -1.0;
  d.W = 2.51234567891;
  d.XI = 12.25;
  d.EMITI = {{0.35, 0.0123456789}};
  d.EMITO = {{0.3512345678, 1.5e-200}};
  d.BEAMI = {{-1.25, 0.0765432109, 2.0, 1234.56789123}};
  d.BEAMO = {{0.5, 1.0e-310, -3.75, 4.0}};  // a magnitude too small for the reader: written as 0
  d.BEAMF = {{0.125, 2.5, -0.0625, 3.125}};
  d.BEAMCI = {{0.1, -0.2, 0.3, -0.4}};
  d.DPOP = 1.5;
  d.FREQ = 352.21;
  d.PQEXT = 3.0;
  d.ICHROM = 1;
  d.IBS = 3;
  d.XC = 2.5;
  d.XM = 12.0;
  d.XPM = 30.0;
  d.YM = 8.5;
  d.BETAX = 4.0;
  d.BETAY = 0.0;
  d.XMI = 11.0;
  d.XPMI = 29.0;
  d.XMF = 13.0;
  d.XPMF = 31.0;
  d.N1 = 2;
  d.N2 = 11;
  d.NEL1 = 3;
  d.NEL2 = 10;
  d.NP1 = 1;
  d.NP2 = 12;
  d.SMAX = 2.0;
  d.PQSMAX = 0.75;
  d.NPRIN = 3;
  d.IJPRIN(1, 1) = 1;
  d.IJPRIN(2, 1) = 5;
  d.IJPRIN(1, 3) = 2;
  d.IJPRIN(2, 3) = 9;
  d.MT = 3;
  d.NC = 2;
  d.MP(1, 1) = 1;
  d.MP(2, 1) = 4;
  d.MP(1, 2) = 2;
  d.MP(2, 2) = 6;
  d.MVC(1, 1) = 1;
  d.MVC(2, 1) = 6;
  d.MVC(3, 1) = -1;
  const int types[12] = {NT_DRIFT, NT_LENS, NT_QUAD, NT_PMQ, NT_SOLENOID, NT_DOUBLET,
                         NT_BEND, NT_EDGE, NT_RFQB, NT_CURRENT, NT_ROTATE, NT_DRIFT};
  const char* labels[12] = {"start", "L1", "it's Q", "a \"p\" q", "\x05sol", "dbl-1", "b;end", "e - 1", "", "i\tx",
                            "r'ot\"", "last"};
  for (int n = 1; n <= 12; ++n) {
    d.NT(n) = types[n - 1];
    d.CMT(n) = labels[n - 1];
    for (int k = 1; k <= 5; ++k) d.A(k, n) = (n * 10 + k) * (k % 2 == 0 ? -0.125 : 1.0) + n / 7.0;
  }
  d.CMT(12) = std::string("la\0st", 5);  // a NUL, which would blank the rest of the line
  d.A(4, 7) = 1.0;  // vertical bend
  d.A(5, 7) = 0.0;
  d.A(2, 1) = 0.0;  // a drift takes one parameter; the rest are 0
  for (int k = 3; k <= 5; ++k) d.A(k, 1) = 0.0;
  d.NT(13) = NT_END;
  d.NT(14) = NT_DRIFT;  // after the end: not written, and cleared by the read
  d.A(1, 14) = 5.0;
  for (int k = 1; k <= 14; ++k) d.WS(k) = 0.5 * k;
  // Slot 2 in use with a comment of 64 characters; slot 5 not in use.
  d.CMTHLD(2) = "A 64-character comment; it holds ! and \"quotes\" and 'marks', ok.";
  d.HOLD(1, 2) = 0.25;
  d.HOLD(2, 2) = 1.75;
  d.HOLD(4, 2) = -2.0;
  d.XXI(2) = 8.0;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) d.sigs(2)(i, j) = (i == j ? 10.0 * i : 0.01 * (i - j)) + 0.000123 * i;
  d.CMTHLD(5) = "not in use";
  d.sigs(5)(1, 1) = 1.0;
  // SIGI: 4E-5 beside 1000 comes back with its own digits.
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) d.SIGI(i, j) = i == j ? 100.0 * i + 0.5 : 0.0;
  d.SIGI(1, 1) = 1000.0;
  d.SIGI(2, 1) = d.SIGI(1, 2) = 4.0e-5;
  // Matrix slot 16 in use; slot 30 not (only HRM(5,5)).
  d.CMTHLD(16) = "";
  for (int i = 1; i <= 5; ++i) d.hrm(16)(i, i) = 1.0 - 0.1 * i;
  d.hrm(16)(1, 2) = 0.525;
  d.sigs(16)(3, 3) = 4.5e-3;
  d.sigs(16)(4, 3) = -1.5e-3;
  d.XXI(16) = 3.5;
  d.WS(16) = 1.25;
  d.hrm(30)(5, 5) = 1.0;
  d.COMENT = "Round trip; \"all\" fields - it's done";
  d.NIT = 40;
  d.DELTA = 1.0e-6;
  d.LOC = {{2, 5, 9}};
  d.XHW = {{1.5, 1.25, 1.0}};
  d.YHW = {{0.5, 0.75, 0.875}};
  d.MRG = {{120, 3880, 80, 3020}};
  d.IXW = 880;
  d.IYW = 870;
  d.IYP = 1050;
  d.EXTRA(3) = 7.25;
  d.NXTRA = 3;
}

class RoundTrip : public testing::TempFolder {
 protected:
  // Writes a's file, reads it back into b as File/Open reads a file.
  std::string writeAndRead(Session& a, Session& b) {
    SAVEDTEXT s = SAVEFILETEXT(a.d, a.fd);
    KEEPSAVEDCHANGES(s);
    const std::string file = put("round.zvx", s.text());
    b.c.FILPATH = file;
    const int status = READNEWDATA(b.d, b.c, [&](LineSource& unit) {
      int st = 0;
      READZVXNAMELIST(b.d, b.c, b.lp, b.fd, unit, DATAUNIT, st, b.box);
      return st;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(b.box.shown.empty());
    return s.text();
  }
};

TEST_F(RoundTrip, EveryWrittenFieldComesBackAtTheResolutionOfItsText) {
  Session a, b;
  populate(a.d);
  const std::string first = writeAndRead(a, b);
  const ZELVANE_DATA& w = a.d;  // as written (texts replaced, values zeroed)
  const ZELVANE_DATA& r = b.d;

  expectSingle(r.ER, 938.272013, "ER");
  EXPECT_EQ(r.Q, -1.0);
  expectSingle(r.W, 2.51234567891, "W");
  EXPECT_EQ(r.XI, 12.25);
  for (int k = 1; k <= 2; ++k) {
    expectSingle(r.EMITI(k), w.EMITI(k), "EMITI");
    expectSingle(r.EMITO(k), w.EMITO(k), "EMITO");
  }
  EXPECT_NEAR(r.EMITI(2), 0.0123456789, 0.5e-8);  // 7 significant digits below 0.1
  EXPECT_EQ(r.EMITO(2), 1.5e-200);
  for (int k = 1; k <= 4; ++k) {
    expectSingle(r.BEAMI(k), w.BEAMI(k), "BEAMI");
    expectSingle(r.BEAMF(k), w.BEAMF(k), "BEAMF");
    expectSingle(r.BEAMCI(k), w.BEAMCI(k), "BEAMCI");
  }
  EXPECT_EQ(r.BEAMO(2), 0.0);
  EXPECT_EQ(w.BEAMO(2), 1.0e-310);  // kept in the model
  EXPECT_EQ(r.BEAMO(3), -3.75);
  EXPECT_EQ(r.DPOP, 1.5);
  EXPECT_EQ(r.FREQ, 352.21);
  EXPECT_EQ(r.PQEXT, 3.0);
  EXPECT_EQ(r.ICHROM, 1);
  EXPECT_EQ(r.IBS, 3);
  EXPECT_EQ(r.XC, 2.5);
  EXPECT_EQ(std::vector<double>({r.XM, r.XPM, r.YM, r.BETAX, r.BETAY, r.XMI, r.XPMI, r.XMF, r.XPMF}),
            std::vector<double>({12, 30, 8.5, 4, 0, 11, 29, 13, 31}));
  EXPECT_EQ(std::vector<int>({r.N1, r.N2, r.NEL1, r.NEL2, r.NP1, r.NP2}), std::vector<int>({2, 11, 3, 10, 1, 12}));
  EXPECT_EQ(r.SMAX, 2.0);
  EXPECT_EQ(r.PQSMAX, 0.75);
  EXPECT_EQ(r.NPRIN, 3);
  EXPECT_EQ(r.IJPRIN, w.IJPRIN);
  EXPECT_EQ(r.MT, 3);
  EXPECT_EQ(r.NC, 2);
  EXPECT_EQ(r.MP, w.MP);
  EXPECT_EQ(r.MVC, w.MVC);

  // The elements: the run of 12 (the type-16 cell inside it), labels as
  // the rules write them, parameters at their resolution.
  const char* labels[12] = {"start", "L1", "it's Q", "a \"p\" q", "Selenoid", "dbl-1", "b end", "e   1", "", "i x",
                            "r'ot'", "la st"};
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(r.NT(n), w.NT(n)) << n;
    EXPECT_EQ(r.CMT(n), labels[n - 1]) << n;
    EXPECT_EQ(w.CMT(n), labels[n - 1]) << n;
    for (int k = 1; k <= 5; ++k) expectSingle(r.A(k, n), w.A(k, n), "A");
  }
  EXPECT_EQ(r.A(4, 7), 1.0);
  EXPECT_EQ(r.NT(13), 0);
  EXPECT_EQ(r.NT(14), 0);
  EXPECT_EQ(r.A(1, 14), 0.0);

  // The hold store: energies of 1..14 always; slots in use whole.
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(r.WS(k), 0.5 * k);
  EXPECT_EQ(r.CMTHLD(2), "A 64-character comment  it holds   and 'quotes' and 'marks', ok.");
  expectBlock({r.HOLD(1, 2), r.HOLD(2, 2), r.HOLD(3, 2), r.HOLD(4, 2)},
              {w.HOLD(1, 2), w.HOLD(2, 2), w.HOLD(3, 2), w.HOLD(4, 2)}, "HOLD(,2)");
  expectBlock(all(r.sigs(2)), all(w.sigs(2)), "SIGS(,,2)");
  EXPECT_EQ(r.XXI(2), 8.0);
  EXPECT_EQ(r.CMTHLD(5), "");
  EXPECT_EQ(r.sigs(5)(1, 1), 0.0);
  expectBlock(all(r.SIGI), all(w.SIGI), "SIGI");
  EXPECT_EQ(r.SIGI(2, 1), 4.0e-5);
  EXPECT_EQ(r.SIGI(1, 1), 1000.0);
  expectBlock(all(r.hrm(16)), all(w.hrm(16)), "HRM(,,16)");
  expectBlock(all(r.sigs(16)), all(w.sigs(16)), "SIGS(,,16)");
  EXPECT_EQ(r.XXI(16), 3.5);
  EXPECT_EQ(r.WS(16), 1.25);
  EXPECT_EQ(r.hrm(30)(5, 5), 0.0);
  EXPECT_EQ(r.COMENT, "Round trip  'all' fields   it's done");

  // The settings the layout has no line for.
  EXPECT_EQ(r.NIT, 40);
  EXPECT_EQ(r.DELTA, 1.0e-6);
  EXPECT_EQ(r.LOC, w.LOC);
  EXPECT_EQ(r.XHW, w.XHW);
  EXPECT_EQ(r.YHW, w.YHW);
  EXPECT_EQ(r.MRG, w.MRG);
  EXPECT_EQ(std::vector<int>({r.IXW, r.IYW, r.IYP, r.NXTRA}), std::vector<int>({880, 870, 1050, 3}));
  EXPECT_EQ(r.EXTRA, w.EXTRA);

  // What was read writes the same file again.
  Session c;
  EXPECT_EQ(writeAndRead(b, c), first);
}

TEST_F(RoundTrip, TheFirstAndLastSlotOfEachRangeOfTheHoldStoreComeBack) {
  Session a, b;
  ZELVANE_DATA& d = a.d;
  for (int k : {1, 14}) {  // beams
    d.CMTHLD(k) = "beam " + std::to_string(k);
    for (int i = 1; i <= 4; ++i) d.HOLD(i, k) = 0.5 * i + k;
    for (int i = 1; i <= 5; ++i) d.sigs(k)(i, i) = 2.0 * i + k;
    d.sigs(k)(1, 2) = d.sigs(k)(2, 1) = -0.25 * k;
    d.XXI(k) = 1.5 * k;
    d.WS(k) = 0.125 * k;
  }
  for (int k : {15, 40}) {  // transfer matrices
    d.CMTHLD(k) = "matrix " + std::to_string(k);
    for (int i = 1; i <= 5; ++i) d.hrm(k)(i, i) = 1.0 + 0.01 * k * i;
    d.hrm(k)(1, 2) = 0.0625 * k;
    d.hrm(k)(4, 3) = -0.03125 * k;
    for (int i = 1; i <= 5; ++i) d.sigs(k)(i, i) = 3.0 * i + k;
    d.sigs(k)(3, 4) = d.sigs(k)(4, 3) = 0.5 * k;
    d.XXI(k) = 2.5 * k;
    d.WS(k) = 0.75 * k;
  }
  writeAndRead(a, b);
  const ZELVANE_DATA& r = b.d;
  for (int k : {1, 14, 15, 40}) {
    EXPECT_EQ(r.CMTHLD(k), d.CMTHLD(k)) << k;
    const std::string slot = "(,," + std::to_string(k) + ")";
    expectBlock(all(r.sigs(k)), all(d.sigs(k)), "SIGS" + slot);
    EXPECT_EQ(r.XXI(k), d.XXI(k)) << k;
    EXPECT_EQ(r.WS(k), d.WS(k)) << k;
  }
  for (int k : {1, 14})
    expectBlock({r.HOLD(1, k), r.HOLD(2, k), r.HOLD(3, k), r.HOLD(4, k)},
                {d.HOLD(1, k), d.HOLD(2, k), d.HOLD(3, k), d.HOLD(4, k)}, "HOLD(," + std::to_string(k) + ")");
  for (int k : {15, 40}) expectBlock(all(r.hrm(k)), all(d.hrm(k)), "HRM(,," + std::to_string(k) + ")");
}

TEST_F(RoundTrip, TheDefaultModelComesBackAsItWas) {
  Session a, b;
  const std::string first = writeAndRead(a, b);
  EXPECT_EQ(b.d.NT(3), NT_DRIFT);
  EXPECT_EQ(b.d.A(1, 3), 99.0);
  EXPECT_EQ(b.d.NT(4), NT_END);
  EXPECT_EQ(b.d.BEAMI, a.d.BEAMI);
  expectSingle(b.d.ER, a.d.ER, "ER");
  // A read clears DELTA to 0, which stands for the value at load.
  EXPECT_EQ(b.d.DELTA, 0.0);
  Session c;
  EXPECT_EQ(writeAndRead(b, c), first);
}

}  // namespace
}  // namespace zv
