// The plot-file writers that need no window kit (HP-GL, HP-GL/2, PostScript,
// DXF, CGM) and what they share: page files, the writing of a file with the
// system's reason, numbers without locale or exponent, the colours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/plot_files/cgm_plot_file.h"
#include "kit/plot_files/dxf_plot_file.h"
#include "kit/plot_files/hpgl2_plot_file.h"
#include "kit/plot_files/hpgl_plot_file.h"
#include "kit/picture_colours.h"
#include "kit/plot_files/plot_numbers.h"
#include "kit/plot_files/plot_pages.h"
#include "kit/plot_files/postscript_plot_file.h"
#include "kit/files/file_lock.h"
#include "tests/support/every_hold_and_name.h"
#include "tests/support/other_copy.h"
#include "tests/support/process_limit.h"

namespace kit {
namespace {

PictureOp line(double x0, double y0, double x1, double y1, int colour) {
  PictureOp op;
  op.kind = PictureOp::Kind::Line;
  op.x0 = x0, op.y0 = y0, op.x1 = x1, op.y1 = y1;
  op.colour = colour;
  return op;
}

PictureOp text(double x, double y, std::string t, char justify = 'L', int colour = 223) {
  PictureOp op;
  op.kind = PictureOp::Kind::Text;
  op.x0 = x, op.y0 = y;
  op.text = std::move(t);
  op.justify = justify;
  op.colour = colour;
  return op;
}

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zvplots-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string at(const std::string& name) const { return root + "/" + name; }
  static std::string read(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string root;
};

TEST(PlotPages, PageTwoOnGetsItsNumberBeforeTheExtension) {
  struct Case {
    const char* name;
    int page;
    const char* file;
  } cases[] = {{"/p/trace000.hgl", 1, "/p/trace000.hgl"},     {"/p/trace000.hgl", 2, "/p/trace000-2.hgl"},
               {"/p/trace000.hgl", 12, "/p/trace000-12.hgl"}, {"/p.q/trace000", 3, "/p.q/trace000-3"},
               {"beam.v1.EPS", 2, "beam.v1-2.EPS"},           {"trace000", 2, "trace000-2"}};
  for (const Case& c : cases) EXPECT_EQ(pageFileName(c.name, c.page), c.file) << c.name << " " << c.page;
}

TEST(PlotPages, NothingDrawnIsOneBlankPage) {
  EXPECT_EQ(pagesToWrite({}).size(), 1u);
  EXPECT_TRUE(pagesToWrite({}).front().ops.empty());
  Picture a, b;
  a.ops.push_back(line(0, 0, 1, 1, 0));
  EXPECT_EQ(pagesToWrite({a, b}).size(), 2u);
}

TEST_F(TempFolder, AFileThatCannotBeWrittenNamesItselfAndTheSystemsReason) {
  std::filesystem::create_directory(at("trace000.hgl"));
  const auto asFolder = writePlotFile(at("trace000.hgl"), "IN;");
  ASSERT_TRUE(asFolder);
  EXPECT_EQ(asFolder->file, at("trace000.hgl"));
  EXPECT_EQ(asFolder->reason, std::strerror(EISDIR));
  const auto missing = writePlotFile(at("none/trace000.hgl"), "IN;");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->reason, std::strerror(ENOENT));
  EXPECT_TRUE(writePlotFile(at("blank.hgl"), ""));  // a page that could not be encoded
  EXPECT_FALSE(writePlotFile(at("trace001.hgl"), "IN;\nPU;SP0;\n"));
  EXPECT_EQ(read(at("trace001.hgl")), "IN;\nPU;SP0;\n");
}

TEST_F(TempFolder, AFileNotWrittenWholeIsRemovedAndTheErrorSaysSo) {
  // 4096 bytes reach the disk of a file of 10000, as when the disk fills.
  const std::string bytes(10000, 'x');
  const std::string target = at("target.hgl");
  {
    std::ofstream(target) << "the user's own";
  }
  std::filesystem::create_symlink(target, at("linked.hgl"));
  std::filesystem::create_symlink("/dev/full", at("full.hgl"));
  std::optional<PlotFileError> cut, linked, full;
  std::vector<PlotFileError> pageTwo;
  {
    const zv::test::ProcessLimit limit(RLIMIT_FSIZE, 4096);
    ASSERT_TRUE(limit.set());
    cut = writePlotFile(at("trace000.hgl"), bytes);
    int page = 0;
    pageTwo = writePagesApart(std::vector<Picture>(2), at("trace001.hgl"),
                              [&](const Picture&) { return ++page == 1 ? bytes.substr(0, 3000) : bytes; });
    linked = writePlotFile(at("linked.hgl"), bytes);
  }
  full = writePlotFile(at("full.hgl"), "IN;");  // a device that takes nothing: no space left

  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->file, at("trace000.hgl"));
  EXPECT_EQ(cut->reason, std::strerror(EFBIG));
  EXPECT_EQ(cut->partWritten, "The file was not written whole and has been removed.");
  EXPECT_FALSE(std::filesystem::exists(at("trace000.hgl")));
  // The first page fits and stays whole; the second does not and goes.
  ASSERT_EQ(pageTwo.size(), 1u);
  EXPECT_EQ(pageTwo[0].file, at("trace001-2.hgl"));
  EXPECT_EQ(pageTwo[0].partWritten, "The file was not written whole and has been removed.");
  EXPECT_EQ(read(at("trace001.hgl")), bytes.substr(0, 3000));
  EXPECT_FALSE(std::filesystem::exists(at("trace001-2.hgl")));
  // A link stays, and so does what it names.
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->partWritten, "The file it links to was not written whole.");
  EXPECT_TRUE(std::filesystem::is_symlink(at("linked.hgl")));
  EXPECT_EQ(std::filesystem::file_size(target), 4096u);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->reason, std::strerror(ENOSPC));
  EXPECT_EQ(full->partWritten, "");
  EXPECT_TRUE(std::filesystem::is_symlink(at("full.hgl")));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// Pages apart: a file that cannot be written (a folder, or a page that
// could not be encoded) is named, in page order, and every other page is
// written; page n's bytes are "page n".
TEST_F(TempFolder, PagesApartWriteEveryPageTheyCanAndNameEachOneNot) {
  struct Case {
    const char* name;
    std::vector<int> folders;  // pages whose file is a folder
    int unencoded;             // a page whose bytes are blank, 0 for none
    std::vector<int> named;    // the pages the errors name, in order
  } cases[] = {
      {"a.x", {2}, 0, {2}},    {"b.x", {1}, 0, {1}},       {"c.x", {3}, 0, {3}},
      {"d.x", {1, 3}, 0, {1, 3}}, {"e.x", {}, 2, {2}},    {"f.x", {3}, 1, {1, 3}},
      {"g.x", {}, 0, {}},
  };
  for (const Case& c : cases) {
    for (int page : c.folders) std::filesystem::create_directory(pageFileName(at(c.name), page));
    int asked = 0;
    const auto failed = writePagesApart(std::vector<Picture>(3), at(c.name), [&](const Picture&) {
      ++asked;
      return asked == c.unencoded ? std::string() : "page " + std::to_string(asked);
    });
    EXPECT_EQ(asked, 3) << c.name;
    ASSERT_EQ(failed.size(), c.named.size()) << c.name;
    for (std::size_t i = 0; i < failed.size(); ++i)
      EXPECT_EQ(failed[i].file, pageFileName(at(c.name), c.named[i])) << c.name;
    for (int page = 1; page <= 3; ++page) {
      const std::string f = pageFileName(at(c.name), page);
      if (std::find(c.named.begin(), c.named.end(), page) == c.named.end()) {
        EXPECT_EQ(read(f), "page " + std::to_string(page)) << f;
      } else if (page == c.unencoded) {
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
      }
    }
  }
}

// A later page's file that is the file the program holds open, here through
// a second link: that page is not written (nor removed as cut short), the
// error says why, and the pages before it are written.
TEST_F(TempFolder, APageOnTheHeldFileIsNotWritten) {
  { std::ofstream(at("aper.txt")) << " FILENAME: line1.zvx\n"; }
  ASSERT_EQ(::link(at("aper.txt").c_str(), at("t-2.x").c_str()), 0);
  const int fd = ::open(at("aper.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  const HeldFile held = heldFileOf(fd, "It is held.");
  const auto failed =
      writePagesApart(std::vector<Picture>(3), at("t.x"), [](const Picture&) { return std::string("page"); }, &held);
  ::close(fd);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].file, at("t-2.x"));
  EXPECT_EQ(failed[0].reason, "It is held.");
  EXPECT_EQ(failed[0].partWritten, "");
  EXPECT_EQ(read(at("t.x")), "page");
  EXPECT_EQ(read(at("t-2.x")), " FILENAME: line1.zvx\n");
  EXPECT_EQ(read(at("t-3.x")), "page");  // the page after it is written
}

// A plot file that is the program's own held file or another running
// copy's aperture file, by every kind of name a page file can have: the
// page is refused with the reason, nothing of the file changes and it is
// not removed as cut short; a name that reaches another file gets its page.
TEST_F(TempFolder, APageOnAFileHeldHereOrByAnotherCopyIsRefusedByEveryName) {
  zv::test::forEveryHoldAndName(root, " FILENAME: line1.zvx\n",
                                [&](const zv::test::NameOfAFile& n, const HeldFile& hold, const std::string& why) {
                                  const std::optional<PlotFileError> failed = writePlotFile(n.path, "page", &hold);
                                  if (n.reaches) {
                                    ASSERT_TRUE(failed);
                                    EXPECT_EQ(failed->reason, why);
                                    EXPECT_EQ(failed->partWritten, "");
                                  } else {
                                    EXPECT_FALSE(failed) << failed->reason;
                                    EXPECT_EQ(read(n.path), "page");
                                  }
                                });
}

// Another copy's aperture file as page 2 of 3: the other pages are written.
TEST_F(TempFolder, APageOnAnotherCopysApertureFileTakesNoOtherPageWithIt) {
  { std::ofstream(at("t-2.x")) << " FILENAME: line1.zvx\n"; }
  zv::test::OtherCopy other(at("t-2.x"), LOCK_EX);
  ASSERT_TRUE(other.locked);
  const auto failed = writePagesApart(std::vector<Picture>(3), at("t.x"), [](const Picture&) { return std::string("page"); });
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].file, at("t-2.x"));
  EXPECT_EQ(failed[0].reason, HELD_BY_ANOTHER_COPY);
  EXPECT_EQ(read(at("t.x")), "page");
  EXPECT_EQ(read(at("t-2.x")), " FILENAME: line1.zvx\n");
  EXPECT_EQ(read(at("t-3.x")), "page");
}

TEST(PlotNumbers, DecimalPointNoExponentTrailingZerosDropped) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  } cases[] = {{12.5, 2, "12.5"}, {100.0, 3, "100"},  {-3.26, 1, "-3.3"}, {-0.0001, 2, "0"},
               {0.0, 4, "0"},     {1e20, 1, "100000000000000000000"},     {2.5e-5, 6, "0.000025"}};
  for (const Case& c : cases) EXPECT_EQ(decimalText(c.v, c.decimals), c.text) << c.v;
  EXPECT_EQ(decimalText(std::numeric_limits<double>::quiet_NaN(), 2), "0");
  EXPECT_EQ(decimalText(std::numeric_limits<double>::infinity(), 2), "0");
}

TEST(PlotColours, TheProgramsColoursAndAnyOtherNumber) {
  EXPECT_EQ(colourRgb(223), (Rgb{0, 0, 0}));
  EXPECT_EQ(colourRgb(159), (Rgb{200, 0, 0}));
  EXPECT_EQ(colourRgb(31), (Rgb{0, 0, 210}));
  // Numbers the program does not use still get a colour in range.
  for (int n : {1, 2, 77, 300, -5}) {
    const Rgb c = colourRgb(n);
    for (int v : {c.r, c.g, c.b}) EXPECT_TRUE(v >= 0 && v <= 255) << n;
  }
  EXPECT_EQ(colourRgb(300), colourRgb(44));  // numbers wrap
}

TEST(HpglPlotFile, PensFromTheTableLinesInPlotterUnitsAndLabels) {
  Picture page;
  page.ops = {line(100, 75, 3900, 75, 223), line(3900, 75, 3900, 3025, 223), line(100, 75, 3900, 3025, 159),
              line(10, 10, 20, 20, 77), text(2000, 1000, "AB\x03" "C", 'R')};
  const std::string f = hpglPage(page, PlotRect{}, {{223, 1}, {159, 5}});
  EXPECT_EQ(f.rfind("IN;\nIW0,0,10000,7750;\n", 0), 0u);
  // A line on from the last one keeps the pen down; one elsewhere lifts it.
  EXPECT_NE(f.find("SP1;\nPU250,188;PD9750,188;\nPD9750,7563;\n"), std::string::npos) << f;
  EXPECT_NE(f.find("SP5;\nPU250,188;PD9750,7563;\n"), std::string::npos);
  EXPECT_NE(f.find("SP1;\nPU25,25;PD50,50;\n"), std::string::npos);  // a colour not in the table: pen 1
  // A cell of 30 x 50 plot units: letters 0.125 cm wide, 0.15625 cm high; a
  // right-justified text of 4 cells starts 120 units to the left; ETX
  // inside a label would end it early.
  EXPECT_NE(f.find("SI0.125,0.1562;PU4700,2500;LBAB C\x03\n"), std::string::npos);
  EXPECT_EQ(f.substr(f.size() - 8), "PU;SP0;\n");
}

// The strokes a plotter draws from HP-GL's PU and PD (absolute points, any
// number of them); every other command moves no pen.
std::vector<std::array<long, 4>> plotterStrokes(const std::string& hpgl) {
  std::vector<std::array<long, 4>> out;
  long x = 0, y = 0;
  std::istringstream commands(hpgl);
  for (std::string c; std::getline(commands, c, ';');) {
    c.erase(0, c.find_first_not_of("\n"));
    if (c.rfind("PU", 0) != 0 && c.rfind("PD", 0) != 0) continue;
    const bool down = c[1] == 'D';
    std::istringstream numbers(c.substr(2));
    long nx = 0, ny = 0;
    char comma = 0;
    while (numbers >> nx >> comma >> ny) {
      if (down) out.push_back({x, y, nx, ny});
      x = nx, y = ny;
      numbers >> comma;
    }
  }
  return out;
}

TEST(HpglPlotFile, ThePenIsLiftedBeforeALineThatStartsAwayFromTheLastPoint) {
  // Two lines; the second starts where the first ended, or a step away
  // from it in x, in y or in both. 2.5 plotter units a plot unit.
  struct Case {
    const char* jump;
    double x0, y0, x1, y1;  // the second line
  } cases[] = {{"none", 200, 100, 200, 300},
               {"in x", 300, 100, 400, 100},
               {"in y", 200, 300, 200, 500},
               {"in x and y", 300, 300, 400, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jump);
    Picture page;
    page.ops = {line(100, 100, 200, 100, 223), line(c.x0, c.y0, c.x1, c.y1, 223)};
    const auto u = [](double v) { return std::lround(2.5 * v); };
    const std::vector<std::array<long, 4>> want{{u(100), u(100), u(200), u(100)},
                                                {u(c.x0), u(c.y0), u(c.x1), u(c.y1)}};
    EXPECT_EQ(plotterStrokes(hpglPage(page, PlotRect{}, {})), want);
    EXPECT_EQ(plotterStrokes(hpgl2Page(page, PlotRect{})), want);
  }
}

TEST(HpglPlotFile, Hpgl2DeclaresAPenPerColourInThatColour) {
  Picture page;
  page.ops = {line(0, 0, 10, 10, 159), line(0, 0, 10, 10, 31), line(5, 5, 6, 6, 159)};
  const std::string f = hpgl2Page(page, PlotRect{});
  EXPECT_EQ(f.rfind("IN;\nNP2;\nPC1,200,0,0;\nPC2,0,0,210;\n", 0), 0u) << f;
  EXPECT_NE(f.find("SP1;\nPU0,0;PD25,25;\nSP2;\nPU0,0;PD25,25;\nSP1;\nPU13,13;PD15,15;\n"), std::string::npos) << f;
  EXPECT_EQ(count(hpgl2Page(Picture{}, PlotRect{}), "PC"), 1u);  // a blank page still names its pen
}

TEST(PostScriptPlotFile, PagesLandscapeInOneFileAndTheEpsBoundingBox) {
  Picture page;
  page.ops = {line(100, 75, 3900, 3025, 159), text(500, 500, "a(b)c\\\xc8")};
  const std::string ps = postscriptFile({page, page}, PlotRect{});
  EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0\n", 0), 0u);
  EXPECT_NE(ps.find("%%Pages: 2\n"), std::string::npos);
  EXPECT_NE(ps.find("%%Orientation: Landscape\n"), std::string::npos);
  EXPECT_EQ(count(ps, "%%Page: "), 2u);
  EXPECT_EQ(count(ps, "showpage"), 2u);
  EXPECT_EQ(count(ps, "90 rotate"), 2u);
  EXPECT_NE(ps.find("(a\\(b\\)c\\\\\\310) 500 500 T"), std::string::npos);  // escaped, 7-bit clean
  EXPECT_NE(ps.find("0.784 0 0 C"), std::string::npos);                   // the red of colour 159
  EXPECT_EQ(ps.substr(ps.size() - 6), "%%EOF\n");
  // One scale fits the plot space, half an inch to spare, on A4 and Letter
  // landscape: 720 / 4000 and 523 / 3100 points per unit, the smaller.
  EXPECT_NEAR(postscriptScale(PlotRect{}), 523.0 / 3100.0, 1e-12);
  const std::string eps = epsPage(page, PlotRect{});
  EXPECT_NE(eps.find("%%BoundingBox: 0 0 675 523\n"), std::string::npos) << eps.substr(0, 200);
  EXPECT_EQ(count(eps, "rotate"), 0u);
  EXPECT_EQ(count(postscriptFile({}, PlotRect{}), "showpage"), 1u);  // nothing drawn: one blank page
}

TEST(PostScriptPlotFile, ATextKeepsPrintableAsciiAndWritesEveryOtherByteInOctal) {
  // Every byte from 32 to 255 in one text: the delimiters and the escape
  // character escaped, the rest of 32..126 as they are, 127..255 as three
  // octal digits.
  std::string all, want;
  for (int b = 32; b <= 255; ++b) {
    all += static_cast<char>(b);
    if (b == '(' || b == ')' || b == '\\') want += {'\\', static_cast<char>(b)};
    else if (b <= 126) want += static_cast<char>(b);
    else want += {'\\', static_cast<char>('0' + b / 64), static_cast<char>('0' + b / 8 % 8), static_cast<char>('0' + b % 8)};
  }
  Picture page;
  page.ops = {text(100, 200, all)};
  for (const std::string& f : {epsPage(page, PlotRect{}), postscriptFile({page}, PlotRect{})})
    EXPECT_NE(f.find("(" + want + ") 100 200 T\n"), std::string::npos);
}

TEST(DxfPlotFile, EntitiesInPlotUnitsWithTheirColoursAndSafeTexts) {
  Picture page;
  page.ops = {line(100, 75, 3900, 75, 223), text(2000, 1500, "10%^x", 'C', 159)};
  PictureOp dot;
  dot.kind = PictureOp::Kind::Point;
  dot.x0 = 12.5;
  dot.y0 = 7;
  page.ops.push_back(dot);
  const std::string f = dxfPage(page, PlotRect{});
  EXPECT_NE(f.find("0\nLINE\n8\n0\n62\n7\n10\n100\n20\n75\n30\n0\n11\n3900\n21\n75\n31\n0\n"), std::string::npos)
      << f;
  EXPECT_NE(f.find("0\nPOINT\n8\n0\n62\n7\n10\n12.5\n20\n7\n"), std::string::npos);
  EXPECT_NE(f.find("62\n1\n10\n2000\n20\n1500\n30\n0\n40\n30\n1\n10%%%^ x\n41\n1\n72\n1\n11\n2000\n21\n1500\n"),
            std::string::npos);
  EXPECT_EQ(f.substr(f.size() - 6), "0\nEOF\n");
  EXPECT_EQ(dxfColour(223), 7);
  EXPECT_EQ(dxfColour(159), 1);
  EXPECT_EQ(dxfColour(31), 5);
  EXPECT_EQ(dxfColour(96), 3);   // a dark green stays green
  EXPECT_EQ(dxfColour(192), 6);
  EXPECT_EQ(dxfColour(239), 8);  // grey
}

// The elements of a binary CGM: class, id and parameters, read as the
// encoding lays them out (long form and padding included).
struct CgmElement {
  int cls, id;
  std::string params;
};
std::vector<CgmElement> cgmElements(const std::string& f, bool& whole) {
  std::vector<CgmElement> out;
  std::size_t i = 0;
  const auto word = [&f](std::size_t at) {
    return (static_cast<unsigned char>(f[at]) << 8) | static_cast<unsigned char>(f[at + 1]);
  };
  whole = false;
  while (i + 2 <= f.size()) {
    const int head = word(i);
    i += 2;
    std::size_t length = head & 31;
    if (length == 31) {
      if (i + 2 > f.size()) return out;
      length = word(i) & 0x7FFF;
      i += 2;
    }
    if (i + length > f.size()) return out;
    out.push_back({head >> 12, (head >> 5) & 127, f.substr(i, length)});
    i += length + (length % 2);
  }
  whole = i == f.size();
  return out;
}

int i16(const std::string& p, std::size_t at) {
  return static_cast<short>((static_cast<unsigned char>(p[at]) << 8) | static_cast<unsigned char>(p[at + 1]));
}

TEST(CgmPlotFile, ElementsOfThePictureInVdcOfThePlotSpace) {
  Picture page;
  page.ops = {line(100, 75, 3900, 3025, 159), text(2000, 1500, std::string(40, 'W'), 'R', 31)};
  bool whole = false;
  const std::vector<CgmElement> e = cgmElements(cgmPage(page, PlotRect{}), whole);
  ASSERT_TRUE(whole);
  ASSERT_GE(e.size(), 8u);
  EXPECT_EQ((std::pair{e.front().cls, e.front().id}), (std::pair{0, 1}));  // BEGIN METAFILE
  EXPECT_EQ((std::pair{e.back().cls, e.back().id}), (std::pair{0, 2}));    // END METAFILE
  const auto find = [&e](int cls, int id) -> const CgmElement* {
    for (const CgmElement& x : e)
      if (x.cls == cls && x.id == id) return &x;
    return nullptr;
  };
  const CgmElement* extent = find(2, 6);
  ASSERT_NE(extent, nullptr);
  EXPECT_EQ(i16(extent->params, 4), 10000);
  EXPECT_EQ(i16(extent->params, 6), 7750);
  const CgmElement* polyline = find(4, 1);
  ASSERT_NE(polyline, nullptr);
  ASSERT_EQ(polyline->params.size(), 8u);
  EXPECT_EQ(i16(polyline->params, 0), 250);
  EXPECT_EQ(i16(polyline->params, 2), 188);
  EXPECT_EQ(i16(polyline->params, 4), 9750);
  EXPECT_EQ(i16(polyline->params, 6), 7563);
  const CgmElement* lineColour = find(5, 4);
  ASSERT_NE(lineColour, nullptr);
  EXPECT_EQ(lineColour->params, std::string("\xc8\0\0", 3));
  const CgmElement* alignment = find(5, 18);
  ASSERT_NE(alignment, nullptr);
  EXPECT_EQ(i16(alignment->params, 0), 3);  // right
  const CgmElement* t = find(4, 4);          // 47 bytes of parameters: the long form
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(i16(t->params, 0), 5000);
  EXPECT_EQ(i16(t->params, 2), 3750);
  EXPECT_EQ(t->params.substr(7), std::string(40, 'W'));
}

}  // namespace
}  // namespace kit
