// Whether an element lies in the fringe region of a PMQ or a column, and
// the step limit that comes with it.
#include <gtest/gtest.h>

#include "engine/elements/pmq_search.h"
#include "tests/engine/fields_line.h"

namespace zv {
namespace {

using namespace testing_fields;

struct SearchCase {
  const char* name;
  int nel;
  int nel1;
  int type;
  int ifind;
  double step;
};

// 1 drift, 2 PMQ (r_i 10: reach 25), 3 drift, 4 drift, 5 column (r1 10, r2 20:
// reaches 40 before and 80 after), 6 drift 50, 7 drift 100, 8 column (r1 4).
class Search : public ::testing::TestWithParam<SearchCase> {
 protected:
  ZELVANE_DATA d = lineOf({drift(100), pmq(10, 50, 10, 20), drift(20), drift(100), column(100, 50, 10, 20),
                           drift(50), drift(100), column(100, 50, 4, 6)});
};

TEST_P(Search, FindsTheFringeRegionAndItsStep) {
  const SearchCase& c = GetParam();
  d.NEL = c.nel;
  d.NEL1 = c.nel1;
  const FringeSearch s = SEARCH(d, c.type);
  EXPECT_EQ(s.IFIND, c.ifind);
  EXPECT_DOUBLE_EQ(s.STEP, c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    ::testing::Values(SearchCase{"DriftRightAfterPmq", 3, 1, 4, 1, 2.5},
                      SearchCase{"DriftBeforePmq", 1, 1, 4, 1, 2.5},
                      SearchCase{"PmqUpstreamWithinReach", 4, 1, 4, 1, 2.5},  // gap 20 < 25
                      SearchCase{"PmqOutOfReach", 5, 1, 4, 0, 5.0},           // gap 120
                      SearchCase{"UpstreamSearchGoesPastNel1", 3, 3, 4, 1, 2.5},
                      SearchCase{"PastNel1BackwardTrace", 3, 7, 4, 1, 2.5},
                      SearchCase{"DriftEndingAtColumn", 4, 1, 10, 1, 1.0},   // tenth of r1
                      SearchCase{"DriftAfterColumn", 6, 1, 10, 1, 2.0},      // tenth of r2
                      SearchCase{"BothSidesTakeTheSmaller", 7, 1, 10, 1, 0.4},  // gap 50 < 80 and 0 < 16
                      SearchCase{"ColumnOutOfReach", 3, 1, 10, 0, 5.0},      // gap 100 > 40
                      SearchCase{"ColumnUpstreamOnly", 6, 6, 10, 1, 2.0}),
    [](const ::testing::TestParamInfo<SearchCase>& i) { return std::string(i.param.name); });

TEST(SearchSteps, PmqStepNeverAboveSmax) {
  ZELVANE_DATA d = lineOf({pmq(10, 50, 10, 20), drift(10)});
  d.NEL = 2;
  d.PQSMAX = 8.0;
  EXPECT_EQ(SEARCH(d, 4).STEP, 5.0);
  d.PQSMAX = 0.0;  // no usable limit: the general one stays
  EXPECT_EQ(SEARCH(d, 4).STEP, 5.0);
  EXPECT_EQ(SEARCH(d, 4).IFIND, 1);
}

TEST(SearchSteps, ColumnEndWithoutRadiusHasNoFringeRegion) {
  ZELVANE_DATA d = lineOf({drift(10), column(100, 50, 0, 0), drift(10)});
  for (int nel : {1, 3}) {
    d.NEL = nel;
    const FringeSearch s = SEARCH(d, 10);
    EXPECT_EQ(s.IFIND, 0);
    EXPECT_EQ(s.STEP, 5.0);
  }
}

TEST(SearchSteps, LineWithoutTheTypeFindsNothing) {
  ZELVANE_DATA d = lineOf({drift(10), drift(10)});
  d.NEL = 1;
  EXPECT_FALSE(d.CONTAINSPMQ);
  EXPECT_EQ(SEARCH(d, 4).IFIND, 0);
  EXPECT_EQ(SEARCH(d, 10).IFIND, 0);
}

}  // namespace
}  // namespace zv
