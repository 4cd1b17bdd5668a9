#pragma once
// A fresh folder per test, made the current folder for the test's length;
// the earlier current folder comes back and the folder goes at the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zv::testing {

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    // The real path, so that paths the code builds from the current folder compare.
    root = std::filesystem::canonical(tmpl).string();
    std::filesystem::current_path(root);
  }
  void TearDown() override {
    std::filesystem::current_path(before_);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::string at(const std::string& rel) const { return root + "/" + rel; }

  // Writes a file (making its folders) and returns its full path.
  std::string put(const std::string& rel, const std::string& text = "x\n") const {
    const std::filesystem::path p = at(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::string mkdir(const std::string& rel) const {
    std::filesystem::create_directories(at(rel));
    return at(rel);
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::string cwd() { return std::filesystem::current_path().string(); }

  std::string root;

 private:
  std::filesystem::path before_;
};

}  // namespace zv::testing
