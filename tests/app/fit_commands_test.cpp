// The matching and analysis keys on a data file read by the real reader:
// their lines at the text cursor, the bell, the restore and its record
// cleared by a read, and the aperture rows of every evaluation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "tests/app/file_read_fixture.h"

namespace zv {
namespace {

class FitCommands : public testing::FileRead {
 protected:
  void SetUp() override { read(std::string(ZV_FIXTURES) + "/app/fodo_match.zvx"); }
  // The key as the command loop dispatches it; the texts it wrote.
  std::vector<std::string> key(char k) {
    const std::size_t from = s_.k.record.lines().size();
    s_.p.D.NTP = k - 64;
    DISPATCH(s_.p);
    const auto& l = s_.k.record.lines();
    std::vector<std::string> out;
    for (std::size_t i = from; i < l.size(); ++i) {
      if (l[i] == "bell") out.push_back("bell");
      else if (l[i].rfind("text ", 0) == 0) out.push_back(l[i].substr(l[i].find(' ', l[i].find(' ', 5) + 1) + 1));
    }
    return out;
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(FitCommands, MatchRingsAndRestorePutsTheBeamBack) {
  const auto start = s_.p.D.BEAMI;
  const auto m = key('M');
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.front(), "Matching...  (NIT=20)");
  EXPECT_EQ(std::count(m.begin(), m.end(), "bell"), 2);
  EXPECT_LE(s_.p.D.FC, 5e-5);
  EXPECT_NE(s_.p.D.BEAMI, start);
  EXPECT_EQ(key('!'), std::vector<std::string>{"PREMATCH VALUES RESTORED"});
  EXPECT_EQ(s_.p.D.BEAMI, start);
}

TEST_F(FitCommands, AReadOfTheDataFileClearsThePrematchValues) {
  key('m');
  FileRead::read(std::string(ZV_FIXTURES) + "/app/fodo_match.zvx");
  EXPECT_EQ(key('!'), std::vector<std::string>{" PREMATCH VALUES NOT RESTORED: no match since the data file was read"});
}

TEST_F(FitCommands, LowerCaseNShowsTheFactorsAndNoProgress) {
  const auto n = key('n');
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[1].substr(0, 6), " MMFx=");
  EXPECT_EQ(n[2].substr(0, 6), " MMFx=");
  EXPECT_EQ(n[3], "bell");
  const auto o = key('O');
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0], n[2]);  // O traces the matched beam again
}

TEST_F(FitCommands, PhaseAdvanceOfTheLastTrace) {
  EXPECT_EQ(key('F'), (std::vector<std::string>{"Zero determinant computing phase advance", "Run a trace first"}));
  trace();
  const auto f = key('f');
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0], "     Twiss parameters");
  EXPECT_EQ(f[2].substr(0, 2), "x ");
  EXPECT_EQ(f[3].substr(0, 2), "y ");
}

TEST_F(FitCommands, EveryEvaluationWritesItsApertureRows) {
  const auto path = std::filesystem::temp_directory_path() / ("zv_fit_aper_" + std::to_string(::getpid()) + ".txt");
  s_.p.APERFILE.open(path);
  s_.p.C.IAPER = 1;
  key('M');
  s_.p.APERFILE.close();
  std::ifstream in(path);
  std::string line;
  long long summaries = 0;
  while (std::getline(in, line)) summaries += line.find(" MAX VALUES:") != std::string::npos;
  std::filesystem::remove(path);
  EXPECT_EQ(summaries, s_.p.MD.NEVAL);
  EXPECT_GT(summaries, 3);
}

}  // namespace
}  // namespace zv
