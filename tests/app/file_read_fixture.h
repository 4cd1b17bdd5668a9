#pragma once
// A program on the scripted kit that has read a data file with the real
// reader, as the start-up does: the element table, then the file opened and
// read, then what depends on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/start_arrays.h"
#include "app/zelvane.h"
#include "tests/app/winchecker_fixture.h"

namespace zv::testing {

class FileRead : public ::testing::Test {
 protected:
  void read(const std::string& path) {
    if (old_.empty()) old_ = std::filesystem::current_path();
    s_.p.C.MAXELEMENTS = 100;
    FILLCHN(s_.p.FD);
    startArrays(s_.p.D, s_.p.C, s_.p.FD, s_.p.kit);
    s_.p.C.FILNAM = path;
    s_.p.steps.OPENNEWFILE(s_.p);
    READINGSTEPS(s_.p);  // read, then the ranges and limits the file leaves open
    ASSERT_EQ(s_.p.NLISTSTATUS, 0);
    EXPECT_TRUE(s_.k.record.starting("box ").empty());
  }
  void TearDown() override {
    if (!old_.empty()) std::filesystem::current_path(old_);
  }
  void trace() { s_.p.steps.FOLLOW(s_.p, 0); }
  ProgramOnScript s_;
  std::filesystem::path old_;
};

}  // namespace zv::testing
