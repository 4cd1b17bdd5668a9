// The hang guard of the Qt tests' waits is one for each test: once it is
// spent, a wait whose state does not come is given up after its last look
// rather than after a guard of its own, which a chain of such waits could
// run past the test's time limit; a state that comes within the last look
// is still acted on, so that a failed test goes on to its end.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <chrono>
#include <functional>
#include <string>

#include "tests/qt/qt_kit_app.h"

namespace kit::testing {
namespace {

using std::chrono::milliseconds;

// A state that holds from its n-th look on (never for 0), counting them.
struct Looks {
  int comesAt = 0;
  int looks = 0;
  std::function<bool()> state() {
    return [this] { return ++looks >= comesAt && comesAt > 0; };
  }
};

TEST(QtWhen, WaitsAfterTheTestsGuardIsSpentGetOneLastLookEach) {
  qtApp();
  guardBudget(milliseconds(100), milliseconds(0));
  QEventLoop loop;
  Looks first, second, third;
  ::testing::TestPartResultArray failures;
  {
    const ::testing::ScopedFakeTestPartResultReporter caught(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    when(&loop, "the first state", first.state(), {}, [&] {
      when(&loop, "the second state", second.state(), {}, [&] {
        when(&loop, "the third state", third.state(), {}, [&] { loop.quit(); });
      });
    });
    loop.exec();
  }
  ASSERT_EQ(failures.size(), 3);
  const char* const states[] = {"the first state", "the second state", "the third state"};
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(std::string(failures.GetTestPartResult(i).message()).find(states[i]), std::string::npos) << i;
  EXPECT_GE(first.looks, 1);
  EXPECT_EQ(second.looks, 1);
  EXPECT_EQ(third.looks, 1);
}

TEST(QtWhen, AStateThatComesWithinTheLastLookIsActedOn) {
  qtApp();
  guardBudget(milliseconds(0), milliseconds(30000));
  QEventLoop loop;
  Looks comes{3};
  bool acted = false;
  when(&loop, "a state that comes at the third look", comes.state(), [&] {
    acted = true;
    loop.quit();
  }, [&] { loop.quit(); });
  loop.exec();
  EXPECT_TRUE(acted);
  EXPECT_EQ(comes.looks, 3);
}

}  // namespace
}  // namespace kit::testing
