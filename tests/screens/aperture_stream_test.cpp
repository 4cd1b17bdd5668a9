// The aperture file's stream over writes that fail part way: the element of
// the last row on disk when the failing write holds no whole row, nothing
// written after a failure although the disk has room again, and rows that
// fill the buffer many times over reaching the file in order.
#include <gtest/gtest.h>

#include <string>

#include "screens/aperture_stream.h"
#include "tests/app/temp_folder.h"
#include "tests/support/process_limit.h"

namespace zv {
namespace {

class ApertureStreamTest : public testing::TempFolder {
 protected:
  std::string file() const { return at("aper.txt"); }
  std::string read() const { return TempFolder::read(file()); }
  // A row of 20 characters, the element's number in its first four.
  static std::string rowText(int n) {
    std::string t = std::to_string(n);
    t.resize(20, 'r');
    return t;
  }
};

TEST_F(ApertureStreamTest, AFailureAfterTheRowsNamesTheLastRowAndNothingFollowsIt) {
  ApertureStream s;
  ASSERT_TRUE(s.open(file()));
  for (int n = 1; n <= 3; ++n) s.row(n, rowText(n));
  s.flush();  // 63 bytes: three rows
  {
    // Room for the empty line and 10 bytes of the maxima line.
    const zv::test::ProcessLimit limit(RLIMIT_FSIZE, 63 + 1 + 10);
    ASSERT_TRUE(limit.set());
    s.line("");
    s.line(" MAX VALUES: 1.00 2.00 3.00");
    s.flush();
  }
  // The disk has room again: no later line stands after the gap.
  s.row(4, rowText(4));
  s.line("after");
  s.flush();
  const std::string line = s.takeFailureLine();
  EXPECT_EQ(line, " The aperture file could not be written: File too large: rows after element 3 are missing.");
  EXPECT_EQ(s.takeFailureLine(), "");  // told once
  s.close();
  EXPECT_EQ(s.incompleteText(), "The file is incomplete: rows after element 3 are missing (File too large).");
  EXPECT_EQ(read(), rowText(1) + "\n" + rowText(2) + "\n" + rowText(3) + "\n\n");

  // Opened again, the file starts afresh and nothing has failed.
  ASSERT_TRUE(s.open(file()));
  s.row(1, rowText(1));
  s.close();
  EXPECT_EQ(s.incompleteText(), "");
  EXPECT_EQ(read(), rowText(1) + "\n");
}

TEST_F(ApertureStreamTest, RowsOfALongLineReachTheFileInOrderAcrossManyBuffers) {
  // 20000 rows of 21 bytes: 420000 bytes, several times the buffer.
  std::string want;
  {
    ApertureStream s;
    ASSERT_TRUE(s.open(file()));
    for (int n = 1; n <= 20000; ++n) {
      s.row(n, rowText(n));
      want += rowText(n) + "\n";
    }
  }  // closed as it goes
  EXPECT_EQ(read(), want);

  // The disk full at a byte inside row 9001 of the long line.
  ApertureStream s;
  ASSERT_TRUE(s.open(file()));
  {
    const zv::test::ProcessLimit limit(RLIMIT_FSIZE, 9000 * 21 + 5);
    ASSERT_TRUE(limit.set());
    for (int n = 1; n <= 20000; ++n) s.row(n, rowText(n));
    s.flush();
  }
  EXPECT_EQ(s.takeFailureLine(),
            " The aperture file could not be written: File too large: rows after element 9000 are missing.");
  s.close();
  EXPECT_EQ(read(), want.substr(0, 9000 * 21));
}

}  // namespace
}  // namespace zv
