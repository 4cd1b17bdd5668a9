// Values the records hold before any data file is read, and the element table.
#include <gtest/gtest.h>

#include "engine/model/array_setup.h"
#include "engine/model/zelvane_data.h"
#include "engine/model/zv_ctrl.h"

namespace zv {
namespace {

// Checks the control record exactly as default construction leaves it, with no file read and no
// setup call beforehand.
TEST(RecordsAtLoad, ControlRecordConstantsAndSettings) {
  const ZV_CTRL c;
  EXPECT_DOUBLE_EQ(c.CLIGHT, 299.792458);
  EXPECT_EQ(c.PI, 0.0);  // set after the first successful read
  EXPECT_EQ(c.VERSION, "2006.02");
  EXPECT_EQ(c.RELEASED, "1-12-2006");
  EXPECT_EQ(c.CRTN, "\r");
  EXPECT_EQ(c.CRCR, "\r\r");
  EXPECT_EQ(c.NLN, "\r\n");
  EXPECT_TRUE(c.ALWAYSBROWSE);
  EXPECT_TRUE(c.ROTATEWARNING);
  EXPECT_TRUE(c.ESCAPEKEYACTIVE && c.ESCAPEKEYWARNING && c.KEYBOARDEKEYACTIVE && c.KEYBOARDEKEYWARNING);
  EXPECT_FALSE(c.CLOSEREQUESTWARNING);
  EXPECT_FALSE(c.STARTNEWLOG);
  EXPECT_EQ(c.MAXELEMENTS, 10000);
  EXPECT_EQ(c.SAVESETTINGSTO, "Local Directory");
  EXPECT_EQ(c.MESSAGETIME, 10);
  EXPECT_EQ(c.MAINWINXPOS, -1);
  EXPECT_EQ(c.EDITWINHEIGHT, -1);
  EXPECT_EQ(c.IHANDLE, 0);
  EXPECT_EQ(c.IAPER, 0);
  EXPECT_FALSE(c.HARDCOPY);
  EXPECT_FALSE(c.LOGON);
}

// Checks the model record's defaults, which the trace, search and setup code start from until a
// data file replaces them.
TEST(RecordsAtLoad, ModelFieldsLaterRoutinesLeanOn) {
  const ZELVANE_DATA d;
  EXPECT_EQ(d.N1, 1);
  EXPECT_EQ(d.N2, 3);
  EXPECT_EQ(d.NEL1, 0);
  EXPECT_EQ(d.NP2, 0);
  EXPECT_EQ(d.BEAMI, (Vec1<double, 4>{{1.0, 0.1, -1.0, 0.1}}));
  EXPECT_EQ(d.EMITI, (Vec1<double, 2>{{9.0, 9.0}}));
  EXPECT_EQ(d.RRRI, Mat5::identity());
  EXPECT_EQ(d.SIGI, Mat5{});
  EXPECT_DOUBLE_EQ(d.ER, 938.271998);
  EXPECT_EQ(d.Q, 1.0);
  EXPECT_EQ(d.W, 0.9);
  EXPECT_EQ(d.FREQ, 425.0);
  EXPECT_EQ(d.SMAX, 5.0);
  // With SMAX 5 and PQSMAX 2.5, a 100 mm drift takes 20 steps outside a PMQ fringe region and 40
  // inside one, as the PMQ trace tests count.
  EXPECT_EQ(d.PQSMAX, 2.5);
  EXPECT_EQ(d.PQEXT, 2.5);
  EXPECT_EQ(d.AFCTOR, 1.0);
  EXPECT_EQ(d.NIT, 10);
  EXPECT_EQ(d.DELTA, 5e-05);
  EXPECT_EQ(d.XM, 25.0);
  EXPECT_EQ(d.XPM, 10.0);
  EXPECT_EQ(d.YM, 25.0);
  EXPECT_EQ(d.MRG, (Vec1<int, 4>{{100, 3900, 75, 3025}}));
  EXPECT_EQ(d.IXW, 900);
  EXPECT_EQ(d.IYP, 1100);
  EXPECT_EQ(d.COLOR[0], 223);
  EXPECT_EQ(d.COLOR[15], 100);
  EXPECT_EQ(d.ICSH, 30);
  EXPECT_EQ(d.ICSV, 50);
  EXPECT_EQ(d.NELS, 15);
  EXPECT_EQ(d.NPAR(7), 5);
  EXPECT_EQ(d.NPAR(15), 1);
  EXPECT_EQ(d.ELEMENT(5), "Selenoid");
  EXPECT_EQ(d.ELEMENT(18), "User 2");
  // These are the type codes that SEARCH is given for a PMQ (4) and for a column (10).
  EXPECT_EQ(d.NTPMQ, 4);
  EXPECT_EQ(d.NTCOLUMN, 10);
}

struct SetupCase {
  int maxElements;
};
class ArraySetupSizes : public ::testing::TestWithParam<SetupCase> {};

// After setup, every per-element table holds MAXELEMENTS entries and DIST holds one more. The
// first three elements form a default line of drifts, each with first parameter 99 and the others
// zero.
TEST_P(ArraySetupSizes, DefaultLineOfThreeDriftsAndExtents) {
  ZELVANE_DATA d;
  ZV_CTRL c;
  c.MAXELEMENTS = GetParam().maxElements;
  // The limit is in bytes, and 1 << 30 leaves room for both capacities tried here.
  ASSERT_TRUE(ARRAYSETUP(d, c, std::size_t{1} << 30));
  const int n = c.MAXELEMENTS;
  EXPECT_EQ(d.NELMAX, n);
  EXPECT_EQ(d.NT.size(), n);
  EXPECT_EQ(d.CMT.size(), n);
  EXPECT_EQ(d.A.cols(), n);
  EXPECT_EQ(d.A_VEC.size(), 5 * n);
  EXPECT_EQ(d.DIST.size(), n + 1);
  for (int e = 1; e <= 3; ++e) {
    EXPECT_EQ(d.NT(e), NT_DRIFT);
    EXPECT_EQ(d.A(1, e), 99.0);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(d.A(i, e), 0.0);
  }
  // ASSERT stops at the first wrong slot, so a 10000-entry table cannot flood the output.
  for (int e = 4; e <= n; ++e) ASSERT_EQ(d.NT(e), 0);
  EXPECT_EQ(d.NDM(1, 1), n);
  EXPECT_EQ(d.NDM(1, 2), n);
  EXPECT_EQ(d.NDM(2, 3), n);
}
INSTANTIATE_TEST_SUITE_P(Capacities, ArraySetupSizes, ::testing::Values(SetupCase{10}, SetupCase{10000}));

// On refusal, NELMAX keeps the requested capacity while the tables stay empty.
TEST(ArraySetup, RefusesATableLargerThanTheLimitWithoutTouchingTheModel) {
  ZELVANE_DATA d;
  ZV_CTRL c;
  c.MAXELEMENTS = 2147483647;  // about 260 GB of table
  // 24 << 30 bytes is 24 GiB, which is below what the table needs.
  EXPECT_FALSE(ARRAYSETUP(d, c, std::size_t{24} << 30));
  EXPECT_EQ(d.NELMAX, 2147483647);
  EXPECT_EQ(d.NT.size(), 0);
  c.MAXELEMENTS = 1000;
  EXPECT_FALSE(ARRAYSETUP(d, c, 1000));  // a limit below what 1000 elements take
}

TEST(ArraySetup, OverflowingByteCountIsRefusedNotWrapped) {
  // A negative count gives zero bytes. The largest int gives more than 2147483647 * 90, so the
  // product is not cut to 32 bits.
  EXPECT_EQ(elementTableBytes(-1), 0u);
  EXPECT_GT(elementTableBytes(2147483647), 2147483647ull * 90);
}

// The message takes its count from NELMAX, not from MAXELEMENTS. FILLCHN fills the format data
// before the message is built.
TEST(ArraySetup, FailureMessageNamesTheCapacityInFull) {
  ZELVANE_DATA d;
  ZV_CTRL c;
  d.NELMAX = 123456789;
  FORMATDATA fd;
  FILLCHN(fd);
  const std::string text = ARRAYSETUP_MESSAGE(d, c, fd);
  std::string first = "There is not enough memory available to start the program";
  // The first sentence is padded with spaces to 68 characters, and each following line starts
  // after a carriage return.
  first.append(68 - first.size(), ' ');
  EXPECT_EQ(text, first + "\rwith 123456789 elements.  Try closing other applications, or\r"
                          "set a lower value for MaxElements in the [Zelvane] section\rof file ZV.INI.");
}

}  // namespace
}  // namespace zv
