// The text the save command writes: the layout line by line and column by
// column, the numbers the reader could not take back, the awkward texts,
// the element run, and the settings written besides the layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "datafile/save_file_text.h"
#include "tests/datafile/reader_fixture.h"

namespace zv::test {
namespace {

// A model of 20 elements with the default line of three drifts.
struct Model : ReaderEnv {
  Model() : ReaderEnv(20) {}
  SAVEDTEXT save() { return SAVEFILETEXT(d, fd); }
  std::vector<std::string> lines() { return save().LINES; }
};

// The first line that begins with head, or "" when none does.
std::string lineOf(const std::vector<std::string>& lines, const std::string& head) {
  for (const std::string& l : lines)
    if (l.rfind(head, 0) == 0) return l;
  return {};
}

int countOf(const std::vector<std::string>& lines, const std::string& head) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(head, 0) == 0 ? 1 : 0;
  return n;
}

// The model the reader makes of a text, in a fresh model.
struct ReadBack : ReaderEnv {
  explicit ReadBack(const std::string& text) : ReaderEnv(20) { status = readFileText(text); }
  int status = -1;
};

TEST(SaveLayout, TheThreeDriftsWithAnEmptyHoldStore) {
  Model m;
  const std::vector<std::string> l = m.lines();
  // The layout's first 17 lines without the printout line, three elements,
  // the energies, five rows of SIGI, the comment and the end.
  ASSERT_EQ(l.size(), 16u + 3u + 1u + 5u + 1u + 1u);
  EXPECT_EQ(l[0], "&DATA");
  EXPECT_EQ(l[1], "ER=938.272  Q=1  W=0.9  XI=0.0");
  EXPECT_EQ(l[2], "EMITI=  9   9");
  EXPECT_EQ(l[3], "EMITO=  0.0   0.0");
  EXPECT_EQ(l[4], "BEAMI=  1   0.1   -1   0.1");
  EXPECT_EQ(l[7], "BEAMCI=  0.0   0.0   0.0   0.0");
  EXPECT_EQ(l[8], "FREQ=425  PQEXT=2.5  ICHROM=0  IBS=0  XC=0.0");
  EXPECT_EQ(l[9], "XM=25  XPM=10  YM=25");
  EXPECT_EQ(l[10], "BETAX=0.0  BETAY=0.0");
  EXPECT_EQ(l[11], "XMI=0.0  XPMI=0.0  XMF=0.0  XPMF=0.0");
  EXPECT_EQ(l[12], "N1=1  N2=3  NEL1=0  NEL2=0  NP1=0  NP2=0  SMAX=5  PQSMAX=2.5");
  EXPECT_EQ(l[13], "MT=0  NC=0");
  EXPECT_EQ(l[14], "MP=0,0  0,0  0,0  0,0");
  EXPECT_EQ(l[15], "MVC=0,0,0  0,0,0  0,0,0  0,0,0");
  // A blank label: a quote, eight blanks, a quote; the length from column 40.
  EXPECT_EQ(l[16], "CMT(1)=\"        \"  NT(1)=1    A(1,1)=  99");
  EXPECT_EQ(l[18], "CMT(3)=\"        \"  NT(3)=1    A(1,3)=  99");
  EXPECT_EQ(l[19], "WS=  0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0");
  EXPECT_EQ(l[20], "SIGI(1,1)=    0.0  0.0  0.0  0.0  0.0");
  EXPECT_EQ(l[24], "SIGI(1,5)=    0.0  0.0  0.0  0.0  0.0");
  EXPECT_EQ(l[25], "COMENT= \"\"");
  EXPECT_EQ(l[26], "&END");
  for (const std::string& s : l) EXPECT_NE(s.back(), ' ') << s;
}

TEST(SaveLayout, TenElementsMoveEveryColumnOneToTheRight) {
  Model m;
  for (int n = 1; n <= 10; ++n) {
    m.d.NT(n) = n == 4 ? NT_QUAD : NT_DRIFT;
    m.d.A(1, n) = 10.0 * n;
    m.d.CMT(n) = "E" + std::to_string(n);
  }
  m.d.A(2, 4) = 123.5;
  const std::vector<std::string> l = m.lines();
  ASSERT_EQ(countOf(l, "CMT("), 10);
  for (int n = 1; n <= 10; ++n) {
    const std::string e = lineOf(l, "CMT(" + std::to_string(n) + ")=");
    ASSERT_FALSE(e.empty()) << n;
    EXPECT_EQ(e.substr(8, 10), "\"" + ("E" + std::to_string(n) + "      ").substr(0, 8) + "\"") << e;
    EXPECT_EQ(e.substr(20, 3), "NT(") << e;
    EXPECT_EQ(e.substr(32, 4), "A(1,") << e;
    EXPECT_EQ(e.substr(42, std::to_string(10 * n).size()), std::to_string(10 * n)) << e;
    EXPECT_EQ(e.substr(0, 42).find_last_not_of(' '), e.find('=', 32)) << e;  // only blanks after the "="
  }
  // Values three blanks apart.
  EXPECT_EQ(lineOf(l, "CMT(4)="), "CMT(4)= \"E4      \"  NT(4)=3     A(1,4)=   40   123.5");
}

TEST(SaveLayout, AHundredElementsMoveTheLabelAndTypeTwoColumnsTheNameFourTheValuesSix) {
  struct Wide : ReaderEnv {
    Wide() : ReaderEnv(120) {}
  } m;
  for (int n = 1; n <= 100; ++n) {
    m.d.NT(n) = NT_DRIFT;
    m.d.A(1, n) = n;
    m.d.CMT(n) = "E" + std::to_string(n);
  }
  const std::vector<std::string> l = SAVEFILETEXT(m.d, m.fd).LINES;
  ASSERT_EQ(countOf(l, "CMT("), 100);
  // Label from column 10, NT( from 22, A(1, from 35, the values from 46.
  EXPECT_EQ(lineOf(l, "CMT(1)="), "CMT(1)=  \"E1      \"  NT(1)=1      A(1,1)=    1");
  EXPECT_EQ(lineOf(l, "CMT(42)="), "CMT(42)= \"E42     \"  NT(42)=1     A(1,42)=   42");
  EXPECT_EQ(lineOf(l, "CMT(100)="), "CMT(100)=\"E100    \"  NT(100)=1    A(1,100)=  100");
}

TEST(SaveLayout, HoldSlotsAreWrittenOnlyWhenInUse) {
  Model m;
  // Slot 2: no HOLD value, a comment and a matrix: not written.
  m.d.CMTHLD(2) = "not in use";
  m.d.sigs(2)(1, 1) = 4.0;
  // Slot 3: in use without a comment.
  m.d.HOLD(2, 3) = 1.5;
  m.d.XXI(3) = 12.0;
  m.d.sigs(3)(1, 1) = 2.0;
  m.d.sigs(3)(2, 1) = m.d.sigs(3)(1, 2) = -0.25;
  // Slot 20: only HRM(5,5) set: not written. Slot 21: in use with a comment.
  m.d.hrm(20)(5, 5) = 1.0;
  m.d.CMTHLD(21) = "after the quads";
  m.d.hrm(21)(3, 3) = 1.0;
  m.d.hrm(21)(4, 3) = -0.125;
  m.d.WS(21) = 2.5;
  const std::vector<std::string> l = m.lines();
  EXPECT_EQ(countOf(l, "CMTHLD("), 1);
  EXPECT_EQ(lineOf(l, "CMTHLD("), "CMTHLD(21)=\"after the quads\"");
  EXPECT_EQ(lineOf(l, "HOLD("), "HOLD(1,3)=    0.0  1.5  0.0  0.0");
  EXPECT_EQ(countOf(l, "SIGS(1,1,2)"), 0);
  // Each value of a slot's matrix as a single value is written, all 25
  // right-justified to the widest, so that the rows line up.
  EXPECT_EQ(lineOf(l, "SIGS(1,1,3)="), "SIGS(1,1,3)=      2  -0.25    0.0    0.0    0.0");
  EXPECT_EQ(lineOf(l, "SIGS(1,2,3)="), "SIGS(1,2,3)=  -0.25    0.0    0.0    0.0    0.0");
  EXPECT_EQ(lineOf(l, "XXI(3)="), "XXI(3)=12");
  EXPECT_EQ(countOf(l, "HRM("), 5);
  EXPECT_EQ(lineOf(l, "HRM(1,3,21)="), "HRM(1,3,21)=     0.0     0.0       1  -0.125     0.0");
  EXPECT_EQ(lineOf(l, "XXI(21)="), "XXI(21)=0.0  WS(21)=2.5");
  EXPECT_EQ(countOf(l, "HRM(1,1,20)"), 0);
  // The order: energies, beam slots, SIGI, matrix slots, comment.
  const auto at = [&](const std::string& h) {
    for (std::size_t k = 0; k < l.size(); ++k)
      if (l[k].rfind(h, 0) == 0) return k;
    return l.size();
  };
  EXPECT_LT(at("WS="), at("HOLD(1,3)"));
  EXPECT_LT(at("XXI(3)"), at("SIGI(1,1)"));
  EXPECT_LT(at("SIGI(1,5)"), at("CMTHLD(21)"));
  EXPECT_LT(at("XXI(21)"), at("COMENT="));
}

TEST(SaveLayout, ALabelThatBeginsWithAControlCharacterTakesItsTypeLabel) {
  Model m;
  m.d.NT(2) = NT_SOLENOID;
  m.d.CMT(2) = "\x01sol";
  m.d.NT(3) = NT_RFQB;
  m.d.CMT(3) = std::string("\0x", 2);
  m.d.NT(4) = NT_END;
  SAVEDTEXT s = m.save();
  EXPECT_EQ(lineOf(s.LINES, "CMT(2)=").substr(7, 10), "\"Selenoid\"");
  EXPECT_EQ(lineOf(s.LINES, "CMT(3)=").substr(7, 10), "\"repeat  \"");
  EXPECT_EQ(s.CHANGEDTEXTS, (std::vector<std::string>{"CMT(2)", "CMT(3)"}));
  // The model changes only once the file is written.
  EXPECT_EQ(m.d.CMT(2), "\x01sol");
  KEEPSAVEDCHANGES(s);
  EXPECT_EQ(m.d.CMT(2), "Selenoid");
  EXPECT_EQ(m.d.CMT(3), "repeat");
}

TEST(SaveLayout, ZerosAreZeroPointZeroAndIntegralValuesIntegers) {
  Model m;
  m.d.FREQ = 425.0;
  m.d.PQEXT = 0.0;
  m.d.XC = -0.0;
  m.d.ER = 938.5;
  m.d.W = 1.0e7;
  const std::vector<std::string> l = m.lines();
  EXPECT_EQ(lineOf(l, "FREQ="), "FREQ=425  PQEXT=0.0  ICHROM=0  IBS=0  XC=0.0");
  EXPECT_EQ(lineOf(l, "ER="), "ER=938.5  Q=1  W=1.E+07  XI=0.0");
}

TEST(SaveLayout, TheElementRunEndsAtTheFirstTypeOutsideOneToSixteen) {
  for (const int stop : {0, 17, -1}) {
    Model m;
    m.d.NT(1) = NT_BEND;
    m.d.A(1, 1) = 30.0;
    m.d.A(2, 1) = 500.0;
    m.d.A(4, 1) = 1.0;  // the vertical flag the element row shows as B(v)
    m.d.NT(2) = NT_RFQB;
    for (int k = 1; k <= 5; ++k) m.d.A(k, 2) = k + 0.5;
    m.d.NT(3) = NT_DRIFT;
    m.d.A(1, 3) = 7.0;
    m.d.NT(4) = stop;
    m.d.NT(5) = NT_DRIFT;  // after the end: not written
    const std::vector<std::string> l = m.lines();
    EXPECT_EQ(countOf(l, "CMT("), 3) << stop;
    EXPECT_EQ(lineOf(l, "CMT(1)="), "CMT(1)=\"        \"  NT(1)=8    A(1,1)=  30   500   0.0   1");
    EXPECT_EQ(lineOf(l, "CMT(2)="), "CMT(2)=\"        \"  NT(2)=16   A(1,2)=  1.5   2.5   3.5   4.5   5.5");
    EXPECT_EQ(lineOf(l, "CMT(3)="), "CMT(3)=\"        \"  NT(3)=1    A(1,3)=  7");
  }
}

TEST(SaveLayout, ALineForEverySettingThatDiffersFromWhatAReadLeaves) {
  Model m;
  const std::vector<std::string> plain = m.lines();
  for (const char* n : {"NIT=", "DELTA=", "LOC=", "XHW=", "YHW=", "MRG=", "IXW=", "IYW=", "IYP=", "EXTRA=", "NXTRA=",
                        "DPOP="})
    EXPECT_TRUE(lineOf(plain, n).empty()) << n;
  // A read clears DELTA to 0, which stands for its value at load.
  EXPECT_EQ(m.d.DELTA, 5e-05);
  m.d.DELTA = 0.0;
  EXPECT_TRUE(lineOf(m.lines(), "DELTA=").empty());
  m.d.DELTA = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(lineOf(m.lines(), "DELTA="), "DELTA=0.0");
  m.d.DELTA = 1.0e-6;
  m.d.NIT = 50;
  m.d.LOC = {{3, 7, 12}};
  m.d.XHW(2) = 1.25;
  m.d.YHW(3) = 0.5;
  m.d.MRG(2) = 3800;
  m.d.IXW = 800;
  m.d.IYW = 850;
  m.d.IYP = 1000;
  m.d.EXTRA(10) = -2.0;
  m.d.NXTRA = 1;
  m.d.DPOP = 0.75;
  const std::vector<std::string> l = m.lines();
  EXPECT_EQ(lineOf(l, "DPOP="), "DPOP=0.75");
  EXPECT_EQ(lineOf(l, "NIT="), "NIT=50");
  EXPECT_EQ(lineOf(l, "DELTA="), "DELTA=1.0E-06");
  EXPECT_EQ(lineOf(l, "LOC="), "LOC=  3   7   12");
  EXPECT_EQ(lineOf(l, "XHW="), "XHW=  0.0   1.25   0.0");
  EXPECT_EQ(lineOf(l, "YHW="), "YHW=  0.0   0.0   0.5");
  EXPECT_EQ(lineOf(l, "MRG="), "MRG=  100   3800   75   3025");
  EXPECT_EQ(lineOf(l, "IXW="), "IXW=800");
  EXPECT_EQ(lineOf(l, "IYW="), "IYW=850");
  EXPECT_EQ(lineOf(l, "IYP="), "IYP=1000");
  EXPECT_EQ(lineOf(l, "EXTRA="), "EXTRA=  0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   -2");
  EXPECT_EQ(lineOf(l, "NXTRA="), "NXTRA=1");
  // DPOP right after the centroid line; the settings after the comment.
  EXPECT_EQ(l[8], "DPOP=0.75");
  EXPECT_EQ(l.back(), "&END");
  EXPECT_EQ(l[l.size() - 2], "NXTRA=1");
  EXPECT_EQ(lineOf(l, "COMENT").empty(), false);
}

TEST(SaveLayout, PrintoutPairsGoOnOverFurtherLinesWithinColumn120) {
  Model m;
  m.d.NPRIN = 25;  // written as it stands, with the 20 pairs IJPRIN holds
  for (int j = 1; j <= 20; ++j) {
    m.d.IJPRIN(1, j) = 1 + j % 5;
    m.d.IJPRIN(2, j) = 1000 + j;
  }
  const std::vector<std::string> l = m.lines();
  const std::string first = lineOf(l, "NPRIN=");
  ASSERT_EQ(first.rfind("NPRIN=25  IJPRIN=2,1001  3,1002", 0), 0u) << first;
  std::size_t k = 0;
  while (l[k] != first) ++k;
  std::string all = first;
  for (++k; l[k].rfind("  ", 0) == 0; ++k) all += l[k];
  for (std::size_t j = 0; j < k; ++j) EXPECT_LE(l[j].size(), 120u) << l[j];
  EXPECT_GT(countOf(l, "  "), 0);
  EXPECT_NE(all.find("1,1020"), std::string::npos);
  EXPECT_EQ(all.find("1021"), std::string::npos);
  // The reader takes the continued list back.
  ReadBack r(m.save().text());
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.d.NPRIN, 25);
  EXPECT_EQ(r.d.IJPRIN, m.d.IJPRIN);
}

// "NPRIN=12  IJPRIN=" (17 columns), nine pairs "100,200" (7 each), three
// "10,200" (6 each) and eleven gaps of two: 17 + 63 + 18 + 22 = 120, the
// last column a line may reach. One digit more in the last pair makes 121:
// that pair opens the next line. Both read back whole.
TEST(SaveLayout, PrintoutPairsFillingColumn120ExactlyStayOnOneLine) {
  for (const int last : {10, 100}) {
    Model m;
    m.d.NPRIN = 12;
    for (int j = 1; j <= 12; ++j) {
      m.d.IJPRIN(1, j) = j <= 9 ? 100 : 10;
      m.d.IJPRIN(2, j) = 200;
    }
    m.d.IJPRIN(1, 12) = last;
    const std::vector<std::string> l = m.lines();
    std::string pairs;
    for (int j = 1; j <= 11; ++j) pairs += (j <= 9 ? "100,200" : "10,200") + std::string(j < 11 ? "  " : "");
    std::size_t k = 0;
    while (k < l.size() && l[k].rfind("NPRIN=", 0) != 0) ++k;
    ASSERT_LT(k + 1, l.size());
    if (last == 10) {
      EXPECT_EQ(l[k], "NPRIN=12  IJPRIN=" + pairs + "  10,200");
      EXPECT_EQ(l[k].size(), 120u);
      EXPECT_EQ(l[k + 1].rfind("MT=", 0), 0u) << l[k + 1];
    } else {
      EXPECT_EQ(l[k], "NPRIN=12  IJPRIN=" + pairs);
      EXPECT_EQ(l[k + 1], "  100,200");
    }
    ReadBack r(m.save().text());
    ASSERT_EQ(r.status, 0) << last;
    EXPECT_EQ(r.d.NPRIN, 12);
    EXPECT_EQ(r.d.IJPRIN, m.d.IJPRIN) << last;
  }
}

// A hold slot in use by one term alone, at the first and the last place of
// its four and of the fourteen slots, is written and read back.
TEST(SaveLayout, AHoldSlotWithOneTermAtEitherEndIsWrittenAndReadBack) {
  struct Case {
    int r, k;
    const char* line;
  };
  for (const Case& c : {Case{4, 3, "HOLD(1,3)=    0.0  0.0  0.0  2.5"}, Case{1, 1, "HOLD(1,1)=    2.5  0.0  0.0  0.0"},
                        Case{4, 14, "HOLD(1,14)=   0.0  0.0  0.0  2.5"}}) {
    Model m;
    m.d.HOLD(c.r, c.k) = 2.5;
    const SAVEDTEXT s = m.save();
    const std::string head = "HOLD(1," + std::to_string(c.k) + ")=";
    EXPECT_EQ(lineOf(s.LINES, head), c.line);
    EXPECT_EQ(countOf(s.LINES, "HOLD("), 1);
    EXPECT_EQ(countOf(s.LINES, "XXI(" + std::to_string(c.k) + ")="), 1) << c.k;
    ReadBack r(s.text());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.d.HOLD, m.d.HOLD) << c.r << "," << c.k;
  }
}

struct TextCase {
  const char* name;
  std::string in;
  std::string quoted;  // as written after "COMENT= "
};

class SaveTexts : public ::testing::TestWithParam<TextCase> {};

// Each awkward text is written so that the reader gives the written text
// back, and the change is listed.
TEST_P(SaveTexts, WrittenSoThatTheReaderGivesThemBack) {
  const TextCase& c = GetParam();
  Model m;
  m.d.COMENT = c.in;
  SAVEDTEXT s = m.save();
  EXPECT_EQ(lineOf(s.LINES, "COMENT="), "COMENT= " + c.quoted);
  const std::string text = c.quoted.substr(1, c.quoted.size() - 2);
  EXPECT_EQ(s.CHANGEDTEXTS.empty(), text == c.in);
  ReadBack r(s.text());
  ASSERT_EQ(r.status, 0) << s.text();
  EXPECT_EQ(r.d.COMENT, text);
  KEEPSAVEDCHANGES(s);
  EXPECT_EQ(m.d.COMENT, text);
}

INSTANTIATE_TEST_SUITE_P(
    Awkward, SaveTexts,
    ::testing::Values(TextCase{"plain", "FODO line", "\"FODO line\""},
                      TextCase{"apostrophe", "it's here", "\"it's here\""},
                      TextCase{"doubleQuote", "a \"b\" c", "'a \"b\" c'"},
                      TextCase{"both", "it's \"b\"", "\"it's 'b'\""},
                      TextCase{"comments", "a;b!c", "\"a b c\""},
                      TextCase{"controls", std::string("a\tb\rc\nd\0e f", 11), "\"a b c d e f\""},
                      TextCase{"loneSigns", "a - b,+,c=-=d", "\"a   b, ,c= =d\""},
                      TextCase{"signsThatStay", "-a b- +-", "\"-a b- +-\""},
                      TextCase{"signAtTheEnds", "+ x -", "\"+ x -\""},
                      TextCase{"semicolonMakesALoneSign", "x;-;y", "\"x   y\""}));

TEST(SaveTexts, LabelsAndHoldCommentsFollowTheSameRules) {
  Model m;
  m.d.CMT(1) = "q -";     // padded to 8: the sign then stands alone
  m.d.CMT(2) = "a\"b'c";  // both quotes
  m.d.CMT(3) = "LongLabel9";
  m.d.HOLD(1, 1) = 1.0;
  const std::string c64 = "0123456789012345678901234567890123456789012345678901234567 \"x\" !";
  ASSERT_EQ(c64.size(), 64u);
  m.d.CMTHLD(1) = c64;
  SAVEDTEXT s = m.save();
  EXPECT_EQ(lineOf(s.LINES, "CMT(1)=").substr(7, 10), "\"q       \"");
  EXPECT_EQ(lineOf(s.LINES, "CMT(2)=").substr(7, 10), "\"a'b'c   \"");
  EXPECT_EQ(lineOf(s.LINES, "CMT(3)=").substr(7, 10), "\"LongLabe\"");
  // All 64 characters of a hold comment are written.
  const std::string written = "'0123456789012345678901234567890123456789012345678901234567 \"x\"  '";
  EXPECT_EQ(lineOf(s.LINES, "CMTHLD(1)="), "CMTHLD(1)= " + written);
  EXPECT_EQ(s.CHANGEDTEXTS, (std::vector<std::string>{"CMT(1)", "CMT(2)", "CMT(3)", "CMTHLD(1)"}));
  ReadBack r(s.text());
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.d.CMT(1), "q");
  EXPECT_EQ(r.d.CMT(2), "a'b'c");
  EXPECT_EQ(r.d.CMT(3), "LongLabe");
  EXPECT_EQ(r.d.CMTHLD(1), written.substr(1, 62));
}

struct NumberCase {
  const char* name;
  double value;
  const char* written;  // as the BEAMO(2) entry
  bool listed;          // in the second box, and 0 in the model afterwards
  double readBack;
};

class SaveNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SaveNumbers, EveryTextIsOneTheReaderTakes) {
  const NumberCase& c = GetParam();
  Model m;
  m.d.BEAMO(2) = c.value;
  m.d.BEAMO(3) = 1.0;
  SAVEDTEXT s = m.save();
  const std::string beamo = lineOf(s.LINES, "BEAMO=");
  EXPECT_EQ(beamo, std::string("BEAMO=  0.0   ") + c.written + "   1   0.0");
  EXPECT_EQ(s.ZEROEDVALUES, c.listed ? std::vector<std::string>{"BEAMO(2)"} : std::vector<std::string>{});
  EXPECT_TRUE(s.CHANGEDTEXTS.empty());
  ReadBack r(s.text());
  ASSERT_EQ(r.status, 0) << beamo;
  EXPECT_EQ(r.d.BEAMO(2), c.readBack);
  KEEPSAVEDCHANGES(s);
  if (c.listed) EXPECT_EQ(m.d.BEAMO(2), 0.0);
  else EXPECT_TRUE(m.d.BEAMO(2) == c.value || std::isnan(c.value));
}

constexpr double INF = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, SaveNumbers,
    ::testing::Values(NumberCase{"nan", std::numeric_limits<double>::quiet_NaN(), "0.0", true, 0.0},
                      NumberCase{"infinity", INF, "0.0", true, 0.0},
                      NumberCase{"minusInfinity", -INF, "0.0", true, 0.0},
                      NumberCase{"exponent308", 9.99999996e307, "0.0", true, 0.0},
                      NumberCase{"largest", 1.7e308, "0.0", true, 0.0},
                      NumberCase{"exponent307", 9.9999999e307, "9.9999999E+307", false, 9.9999999e307},
                      // Too small for the reader: written as 0, the model keeps it.
                      NumberCase{"subnormal", 1.0e-310, "0.0", false, 0.0},
                      NumberCase{"belowTheSmallest", 9.99999999e-308, "0.0", false, 0.0},
                      NumberCase{"smallest", 1.0e-307, "1.0E-307", false, 1.0e-307},
                      NumberCase{"threeDigitExponent", 1.5e-200, "1.5E-200", false, 1.5e-200},
                      NumberCase{"negativeZero", -0.0, "0.0", false, 0.0},
                      NumberCase{"roundsUpToTen", 9.99999999996, "10.", false, 10.0}));

TEST(SaveNumbers, ABlockWritesEachValueAsASingleValueAndEveryValueReadsBack) {
  Model m;
  // One value rounds up to a new leading digit, one is not finite, one is
  // too small: each is written as its own single value would be.
  m.d.HOLD(1, 1) = 9.99999999996;
  m.d.HOLD(2, 1) = 2.5;
  m.d.HOLD(3, 1) = std::numeric_limits<double>::quiet_NaN();
  m.d.HOLD(4, 1) = 1.0e-310;
  SAVEDTEXT s = m.save();
  EXPECT_EQ(lineOf(s.LINES, "HOLD(1,1)="), "HOLD(1,1)=    10.  2.5  0.0  0.0");
  EXPECT_EQ(s.ZEROEDVALUES, std::vector<std::string>{"HOLD(3,1)"});
  ReadBack r(s.text());
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.d.HOLD(1, 1), 10.0);
  EXPECT_EQ(r.d.HOLD(2, 1), 2.5);
  EXPECT_EQ(r.d.HOLD(3, 1), 0.0);
  EXPECT_EQ(r.d.HOLD(4, 1), 0.0);
  // A value far below the largest of its block keeps its digits too.
  m.d.SIGI(1, 1) = 1000.0;
  m.d.SIGI(2, 1) = 4.0e-5;
  m.d.SIGI(3, 1) = 1.0e-300;
  EXPECT_EQ(lineOf(m.lines(), "SIGI(1,1)="), "SIGI(1,1)=        1000   4.0E-05  1.0E-300       0.0       0.0");
  ReadBack r2(m.save().text());
  EXPECT_EQ(r2.d.SIGI(2, 1), 4.0e-5);
  EXPECT_EQ(r2.d.SIGI(3, 1), 1.0e-300);
}

// Values of 8 significant digits in the blocks of a beam slot, SIGI and a
// matrix slot, each much smaller than the largest of its block: a beam of
// alpha 123.45678 and 1000.1234 (beta 1.2345678 mm/mrad, emittance 7.654321
// mm mrad, as typed to 8 digits), its Twiss values in HOLD, and a transfer
// matrix with a dispersion of 1234.5678 mm per 1e-3 beside a focusing term
// of -1.2345678e-3 mrad/mm. Every value reads back as it was, and the rows
// of each block keep their columns: values from column 15, each field
// ending in the same column from row to row.
TEST(SaveNumbers, EveryTermOfABlockKeepsItsOwnEightDigits) {
  Model m;
  const auto beam = [](Mat5& s, double s12, double s22) {
    s(1, 1) = 9.4497782;
    s(1, 2) = s(2, 1) = s12;
    s(2, 2) = s22;
    s(3, 3) = 3.27;
    s(3, 4) = s(4, 3) = 0.012345678;
    s(4, 4) = 30.58104;
    s(5, 5) = 1.0e-6;
  };
  beam(m.d.SIGI, -944.97782, 94503.982);
  m.d.HOLD(1, 2) = -1000.1234;
  m.d.HOLD(2, 2) = 0.0012345678;
  m.d.HOLD(3, 2) = 123.45678;
  m.d.HOLD(4, 2) = 1.2345678;
  beam(m.d.sigs(2), -7655.2655, 6201537.0);
  Mat5& R = m.d.hrm(30);
  R = Mat5::identity();
  R(1, 2) = 12.345678;
  R(2, 1) = -1.2345678e-3;
  R(1, 5) = 1234.5678;
  beam(m.d.sigs(30), -944.97782, 94503.982);
  const SAVEDTEXT s = m.save();
  EXPECT_EQ(lineOf(s.LINES, "HOLD(1,2)="), "HOLD(1,2)=      -1000.1234  0.0012345678     123.45678     1.2345678");
  EXPECT_EQ(lineOf(s.LINES, "SIGI(1,1)="), "SIGI(1,1)=      9.4497782   -944.97782          0.0          0.0          0.0");
  EXPECT_EQ(lineOf(s.LINES, "SIGI(1,4)="), "SIGI(1,4)=            0.0          0.0  0.012345678     30.58104          0.0");
  EXPECT_EQ(lineOf(s.LINES, "SIGS(1,2,2)="), "SIGS(1,2,2)=   -7655.2655      6201537          0.0          0.0          0.0");
  EXPECT_EQ(lineOf(s.LINES, "HRM(1,1,30)="),
            "HRM(1,1,30)=              1  -0.0012345678            0.0            0.0            0.0");
  for (const char* block : {"SIGI(1,%d)=", "SIGS(1,%d,2)=", "SIGS(1,%d,30)=", "HRM(1,%d,30)="}) {
    std::vector<std::size_t> ends;  // of the fields of row 1
    for (int r = 1; r <= 5; ++r) {
      char head[32];
      std::snprintf(head, sizeof head, block, r);
      const std::string l = lineOf(s.LINES, head);
      ASSERT_GT(l.size(), 14u) << head;
      EXPECT_EQ(l.substr(0, 14).find_first_not_of(' ', std::string(head).size()), std::string::npos) << l;
      std::vector<std::size_t> e;
      for (std::size_t k = 15; k <= l.size(); ++k)
        if (k == l.size() || (l[k] == ' ' && l[k - 1] != ' ')) e.push_back(k);
      EXPECT_EQ(e.size(), 5u) << l;
      if (r == 1) ends = e;
      EXPECT_EQ(e, ends) << l;
    }
  }
  ReadBack r(s.text());
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.d.SIGI, m.d.SIGI);
  EXPECT_EQ(r.d.sigs(2), m.d.sigs(2));
  EXPECT_EQ(r.d.sigs(30), m.d.sigs(30));
  EXPECT_EQ(r.d.hrm(30), m.d.hrm(30));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(r.d.HOLD(i, 2), m.d.HOLD(i, 2)) << i;
}

TEST(Writearray, FirstValueTwoColumnsAfterTheEqualsOrAtItsColumnTheOthersThreeBlanksApart) {
  FORMATDATA fd;
  FILLCHN(fd);
  const std::vector<double> v{1.0, -0.5, 1.5e-5};
  EXPECT_EQ(WRITEARRAY(fd, "EMITI", v, 8), "EMITI=  1   -0.5   1.5E-05");
  EXPECT_EQ(WRITEARRAY(fd, "X  ", v, 8, 10), "X=       1   -0.5   1.5E-05");
  EXPECT_EQ(WRITEARRAY(fd, "XYZ", v, 8, 3), "XYZ=  1   -0.5   1.5E-05");
  EXPECT_EQ(WRITEARRAY(fd, "E", {}, 8), "E=");
}

}  // namespace
}  // namespace zv::test
