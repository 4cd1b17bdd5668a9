#pragma once
// The two holds a write must keep off a file, each by every kind of name
// (names_of_a_file.h): the program's own held file, told by its own words
// ("It is held.") before any lock is tried, and another running copy's
// aperture file (other_copy.h). Afterwards the file holds its table as it
// was, and the holder's next row follows it there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "kit/files/file_lock.h"
#include "kit/files/held_file.h"
#include "tests/support/names_of_a_file.h"
#include "tests/support/other_copy.h"

namespace zv::test {

// Calls check(name, hold, why) for each hold and each name of
// ROOT/own/aper.txt and ROOT/other/aper.txt holding `table`: `hold` is what
// the program holds (none for another copy's file), `why` what a name that
// reaches the file is refused with. `hardLink` as for NamesOfAFile.
template <class Check>
void forEveryHoldAndName(const std::string& root, const std::string& table, Check check, bool hardLink = true) {
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "held here" : "held by another copy");
    const HeldTable t(root + (own ? "/own" : "/other"), table);
    ASSERT_TRUE(t.holder.locked);
    const kit::HeldFile hold = own ? kit::heldFileOf(t.holder.fd, "It is held.") : kit::HeldFile{};
    const std::string why = own ? "It is held." : kit::HELD_BY_ANOTHER_COPY;
    {
      NamesOfAFile names(t.folder, t.file, hardLink);
      for (const NameOfAFile& n : names.names) {
        SCOPED_TRACE(n.what);
        check(n, hold, why);
      }
    }
    const std::string row = "    2  Quad\n";
    ASSERT_EQ(::lseek(t.holder.fd, 0, SEEK_END), static_cast<off_t>(table.size()));
    ASSERT_EQ(::write(t.holder.fd, row.data(), row.size()), static_cast<ssize_t>(row.size()));
    std::ifstream in(t.file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), table + row);
  }
}

}  // namespace zv::test
