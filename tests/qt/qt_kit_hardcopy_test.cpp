// Hard copy on Qt: between start and stop every drawing call goes to the SVG
// plot file as well, each end page a page of its own; the file parses as XML
// and holds the lines drawn, where they were drawn. The Windows-only drivers
// refuse to start; the options dialog returns what it was left with.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>
#include <filesystem>

#include "kit/files/file_lock.h"
#include "kit/files/write_target.h"
#include "kit/plot_files/plot_pages.h"
#include "resources/menu_30001.h"
#include "tests/qt/qt_kit_app.h"
#include "tests/support/every_hold_and_name.h"
#include "tests/support/other_copy.h"

namespace kit {
namespace {

struct Svg {
  bool wellFormed = false;
  QSizeF viewBox;
  std::vector<QLineF> lines;  // every straight segment, in view-box coordinates
  QStringList texts;
};

QTransform parseTransform(const QString& t) {
  static const QRegularExpression matrix(R"(matrix\(([^,]+),([^,]+),([^,]+),([^,]+),([^,]+),([^)]+)\))");
  const auto m = matrix.match(t);
  if (!m.hasMatch()) return {};
  return QTransform(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6).toDouble());
}

// Reads the file with an XML parser of its own, collecting the straight
// segments of polylines and paths with the transforms of their groups.
Svg readSvg(const std::string& file) {
  Svg out;
  QFile f(QString::fromStdString(file));
  if (!f.open(QIODevice::ReadOnly)) return out;
  QXmlStreamReader xml(&f);
  std::vector<QTransform> stack{QTransform()};
  static const QRegularExpression number(R"([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)");
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      stack.pop_back();
      continue;
    }
    if (token == QXmlStreamReader::Characters && !xml.isWhitespace()) out.texts << xml.text().toString();
    if (token != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    QTransform t = stack.back();
    if (a.hasAttribute("transform")) t = parseTransform(a.value("transform").toString()) * t;
    stack.push_back(t);
    const QString name = xml.name().toString();
    if (name == "svg") {
      const QStringList vb = a.value("viewBox").toString().split(' ', Qt::SkipEmptyParts);
      if (vb.size() == 4) out.viewBox = QSizeF(vb[2].toDouble(), vb[3].toDouble());
    }
    QString coords;
    if (name == "polyline") coords = a.value("points").toString();
    if (name == "path") coords = a.value("d").toString();
    if (coords.isEmpty()) continue;
    std::vector<double> v;
    for (auto it = number.globalMatch(coords); it.hasNext();) v.push_back(it.next().captured(0).toDouble());
    for (std::size_t i = 0; i + 3 < v.size(); i += 2)
      out.lines.push_back(t.map(QLineF(v[i], v[i + 1], v[i + 2], v[i + 3])));
  }
  out.wellFormed = !xml.hasError();
  return out;
}

// True when a segment of the file joins the two plot points (y up), within
// half a percent of the page.
bool hasLine(const Svg& svg, QPointF a, QPointF b) {
  const auto page = [&](QPointF p) {
    return QPointF(p.x() / 4000.0 * svg.viewBox.width(), (1.0 - p.y() / 3100.0) * svg.viewBox.height());
  };
  const QPointF pa = page(a), pb = page(b);
  const double tol = 0.005 * svg.viewBox.width();
  const auto near = [&](QPointF p, QPointF q) { return QLineF(p, q).length() < tol; };
  for (const QLineF& l : svg.lines)
    if ((near(l.p1(), pa) && near(l.p2(), pb)) || (near(l.p1(), pb) && near(l.p2(), pa))) return true;
  return false;
}

class QtHardCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = testing::makeQtKit();
    ASSERT_TRUE(dir.isValid());
    d().units(0, 0, 4000, 3100);
    picture = d().createPicture(400, 310);
    d().selectPicture(picture);
  }
  Drawing& d() { return *qt->kit().drawing; }
  HardCopy& h() { return *qt->kit().hardcopy; }
  std::string file(const char* name) { return dir.filePath(name).toStdString(); }
  void segment(QPointF a, QPointF b) {
    d().moveTo(a.x(), a.y());
    d().lineTo(b.x(), b.y());
  }
  std::unique_ptr<QtKit> qt;
  QTemporaryDir dir;
  int picture = 0;
};

TEST_F(QtHardCopyTest, TheSvgFileHoldsWhatWasDrawnBetweenStartAndStop) {
  segment({100, 100}, {3900, 100});  // before the start: not in the file
  EXPECT_EQ(h().info(HCI_DRIVER), HC_SVG);
  const std::string svg = file("trace000.SVG");
  ASSERT_EQ(h().start(svg), "");
  EXPECT_TRUE(h().recording());
  d().colour(159);
  segment({500, 2500}, {3500, 600});
  d().lineTo(3500, 2900);  // on from the current point
  d().moveTo(1000, 1500);
  d().charSize(0.5, 0.5);
  d().textOut("BEAM");
  h().stop();
  EXPECT_FALSE(h().recording());
  segment({200, 3000}, {3800, 3000});  // after the stop: not in the file

  const Svg s = readSvg(svg);
  ASSERT_TRUE(s.wellFormed);
  ASSERT_GT(s.viewBox.width(), 0);
  EXPECT_NEAR(s.viewBox.height() / s.viewBox.width(), 3100.0 / 4000.0, 0.01);
  EXPECT_TRUE(hasLine(s, {500, 2500}, {3500, 600}));
  EXPECT_TRUE(hasLine(s, {3500, 600}, {3500, 2900}));
  EXPECT_FALSE(hasLine(s, {100, 100}, {3900, 100}));
  EXPECT_FALSE(hasLine(s, {200, 3000}, {3800, 3000}));
  EXPECT_TRUE(s.texts.join("").contains("B"));
}

TEST_F(QtHardCopyTest, EachEndPageStartsANewPageFile) {
  const std::string svg = file("trace001.SVG");
  ASSERT_EQ(h().start(svg), "");
  d().endPage();  // the clear before a graph leaves no empty page behind
  segment({100, 200}, {3000, 200});
  d().endPage();
  segment({100, 2000}, {3000, 2000});
  h().stop();
  EXPECT_EQ(pageFileName(svg, 2), file("trace001-2.SVG"));
  const Svg first = readSvg(svg), second = readSvg(pageFileName(svg, 2));
  ASSERT_TRUE(first.wellFormed);
  ASSERT_TRUE(second.wellFormed);
  EXPECT_TRUE(hasLine(first, {100, 200}, {3000, 200}));
  EXPECT_FALSE(hasLine(first, {100, 2000}, {3000, 2000}));
  EXPECT_TRUE(hasLine(second, {100, 2000}, {3000, 2000}));
  EXPECT_FALSE(std::filesystem::exists(pageFileName(svg, 3)));
}

TEST_F(QtHardCopyTest, WindowsOnlyDriversAndUnwritableFilesRefuseToStart) {
  for (int driver : {int{HC_PRINTMANAGER}, int{HC_METAFILE}, 5, 13}) {
    h().selectDriver(driver);
    EXPECT_NE(h().start(file("trace000.wmf")), "") << driver;
    EXPECT_FALSE(h().recording());
    EXPECT_FALSE(std::filesystem::exists(file("trace000.wmf"))) << driver;
  }
  h().selectDriver(HC_SVG);
  EXPECT_NE(h().start(file("missing/trace000.SVG")), "");
  EXPECT_FALSE(h().recording());
}

// A FIFO that no program reads from, as the file the start makes or as a
// later page's, is refused at once with what it is (an alarm ends an open
// that waits, failing the test) and stays a FIFO; the other pages are
// written.
TEST_F(QtHardCopyTest, AFifoNobodyReadsIsRefusedAtTheStartAndAtTheStop) {
  const std::string svg = file("trace000.SVG"), hgl = file("trace000.hgl");
  ASSERT_EQ(::mkfifo(svg.c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(pageFileName(hgl, 2).c_str(), 0644), 0);
  ::alarm(20);  // a hang guard
  h().selectDriver(HC_SVG);
  EXPECT_EQ(h().start(svg), "The plot file " + svg + " cannot be written:\r" + FIFO_WITHOUT_READER);
  EXPECT_FALSE(h().recording());
  h().selectDriver(HC_HPGL);
  ASSERT_EQ(h().start(hgl), "");
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) d().endPage();
    segment({100, 100.0 * page}, {3900, 100.0 * page});
  }
  const std::vector<PlotFileError> failed = h().stop();
  ::alarm(0);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].file, pageFileName(hgl, 2));
  EXPECT_EQ(failed[0].reason, FIFO_WITHOUT_READER);
  EXPECT_EQ(failed[0].partWritten, "");
  EXPECT_TRUE(std::filesystem::is_fifo(svg));
  EXPECT_TRUE(std::filesystem::is_fifo(pageFileName(hgl, 2)));
  EXPECT_TRUE(std::filesystem::is_regular_file(hgl));
  EXPECT_TRUE(std::filesystem::is_regular_file(pageFileName(hgl, 3)));
}

TEST_F(QtHardCopyTest, OptionsDialogReturnsWhatItWasLeftWith) {
  h().selectDriver(HC_POSTSCRIPT);
  testing::whenModal<QDialog>([](QDialog* dlg) {
    dlg->findChild<QComboBox*>("units")->setCurrentIndex(1);
    dlg->findChild<QComboBox*>("form")->setCurrentIndex(1);
    dlg->findChild<QLineEdit*>("fileName")->setText("/tmp/PLOTS/beamx007.EPS");
    dlg->accept();
  });
  int units = 0;
  std::string name = "trace000.EPS";
  h().optionsDialog(units, name);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(name, "/tmp/PLOTS/beamx007.EPS");
  EXPECT_EQ(h().info(HCI_POSTSCRIPT_FORM), 1);

  testing::whenModal<QDialog>([](QDialog* dlg) {
    dlg->findChild<QLineEdit*>("fileName")->setText("changed");
    dlg->reject();
  });
  h().optionsDialog(units, name);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(name, "/tmp/PLOTS/beamx007.EPS");
}

}  // namespace
}  // namespace kit

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "kit/qt/pcx_plot_file.h"
#include "kit/scripted/scripted_kit.h"
#include "tests/support/process_limit.h"

namespace kit {
namespace {

std::string bytesOf(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Start on the program's own held file or on another running copy's
// aperture file, by every kind of name: refused with the reason, and
// nothing of the file changes; a name that reaches another file starts.
TEST_F(QtHardCopyTest, AStartOnAFileHeldHereOrByAnotherCopyIsRefusedByEveryName) {
  zv::test::forEveryHoldAndName(dir.path().toStdString(), " FILENAME: fodo.zvx\n",
                                [&](const zv::test::NameOfAFile& n, const HeldFile& hold, const std::string& why) {
                                  h().holdFile(hold);
                                  const std::string said = h().start(n.path);
                                  if (n.reaches) {
                                    EXPECT_EQ(said, "The plot file " + n.path + " cannot be written:\r" + why);
                                    EXPECT_FALSE(h().recording());
                                  } else {
                                    EXPECT_EQ(said, "");
                                    EXPECT_TRUE(h().stop().empty());
                                  }
                                });
  h().holdFile(HeldFile{});
}

// The first page's file became another copy's aperture file after Start
// (Start made it empty): Stop names it and leaves it, empty as the other
// copy holds it, rather than removing it as a file that holds nothing.
TEST_F(QtHardCopyTest, AFirstPageFileAnotherCopyTookAfterTheStartStays) {
  const std::string svg = file("trace000.SVG");
  ASSERT_EQ(h().start(svg), "");
  segment({100, 100}, {3900, 100});
  zv::test::OtherCopy other(svg, LOCK_EX);
  ASSERT_TRUE(other.locked);
  const std::vector<PlotFileError> failed = h().stop();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].file, svg);
  EXPECT_EQ(failed[0].reason, HELD_BY_ANOTHER_COPY);
  EXPECT_EQ(failed[0].partWritten, "");
  EXPECT_TRUE(std::filesystem::exists(svg));
}

TEST_F(QtHardCopyTest, AStopThatCannotWriteAPageReturnsItsFileAndWhy) {
  // Page 2's file is a folder, which no one may write, root included.
  const std::string hgl = file("trace000.hgl");
  ASSERT_TRUE(std::filesystem::create_directory(pageFileName(hgl, 2)));
  h().selectDriver(HC_HPGL);
  ASSERT_EQ(h().start(hgl), "");  // the start tries page 1's file only
  segment({100, 100}, {3900, 100});
  d().endPage();
  segment({100, 200}, {3900, 200});
  const std::vector<PlotFileError> failed = h().stop();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].file, pageFileName(hgl, 2));
  EXPECT_EQ(failed[0].reason, std::strerror(EISDIR));
  EXPECT_FALSE(h().recording());
  EXPECT_NE(bytesOf(hgl).find("PD9750,250;"), std::string::npos);  // page 1 is written
  EXPECT_TRUE(h().stop().empty());                                   // nothing records any more
}

// The formats that hold every page in one file (PCL, and PostScript's own
// form): a file that cannot be written at the stop (a folder took its name
// after the start) is returned with the system's reason, and no file of
// another name stands in for it.
TEST_F(QtHardCopyTest, AOneFilePlotThatCannotBeWrittenIsReturnedWithWhy) {
  struct Case {
    const char* name;
    int driver;
  } cases[] = {{"trace000.pcl", HC_PCL}, {"trace000.ps", HC_POSTSCRIPT}};
  h().setOption(HCO_POSTSCRIPT_FORM, 0);
  for (const Case& c : cases) {
    const std::string plot = file(c.name);
    h().selectDriver(c.driver);
    ASSERT_EQ(h().start(plot), "") << c.name;
    segment({100, 100}, {3900, 100});
    d().endPage();
    segment({100, 200}, {3900, 200});
    std::filesystem::remove(plot);
    ASSERT_TRUE(std::filesystem::create_directory(plot));
    const std::vector<PlotFileError> failed = h().stop();
    ASSERT_EQ(failed.size(), 1u) << c.name;
    EXPECT_EQ(failed[0].file, plot) << c.name;
    EXPECT_EQ(failed[0].reason, std::strerror(EISDIR)) << c.name;
    EXPECT_EQ(failed[0].partWritten, "") << c.name;
    EXPECT_FALSE(h().recording()) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(plot)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(pageFileName(plot, 2))) << c.name;
  }
}

// Three pages of HP-GL, page n a line at y = 100 n plot units (2.5 plotter
// units each: PD9750,250; then 500 and 750), and some of their files
// folders when the stop writes: each of those is named, in page order, and
// every other page is written whole.
TEST_F(QtHardCopyTest, APageThatCannotBeWrittenTakesNoOtherPageWithIt) {
  struct Case {
    std::vector<int> blocked;
  } cases[] = {{{2}}, {{2, 3}}, {{1}}, {{1, 3}}};
  const char* const lines[] = {"PD9750,250;", "PD9750,500;", "PD9750,750;"};
  int n = 0;
  for (const Case& c : cases) {
    const std::string hgl = file(("case" + std::to_string(n++) + ".hgl").c_str());
    h().selectDriver(HC_HPGL);
    ASSERT_EQ(h().start(hgl), "");
    for (int page = 1; page <= 3; ++page) {
      if (page > 1) d().endPage();
      segment({100, 100.0 * page}, {3900, 100.0 * page});
    }
    // The start made page 1's file: a folder takes its place.
    for (int page : c.blocked) {
      std::filesystem::remove(pageFileName(hgl, page));
      ASSERT_TRUE(std::filesystem::create_directory(pageFileName(hgl, page)));
    }
    const std::vector<PlotFileError> failed = h().stop();
    ASSERT_EQ(failed.size(), c.blocked.size()) << hgl;
    for (std::size_t i = 0; i < failed.size(); ++i) {
      EXPECT_EQ(failed[i].file, pageFileName(hgl, c.blocked[i])) << hgl;
      EXPECT_EQ(failed[i].reason, std::strerror(EISDIR)) << hgl;
    }
    for (int page = 1; page <= 3; ++page) {
      if (std::find(c.blocked.begin(), c.blocked.end(), page) != c.blocked.end()) {
        EXPECT_TRUE(std::filesystem::is_directory(pageFileName(hgl, page))) << hgl << " " << page;
        continue;
      }
      const std::string bytes = bytesOf(pageFileName(hgl, page));
      EXPECT_NE(bytes.find(lines[page - 1]), std::string::npos) << hgl << " " << page;
      EXPECT_TRUE(bytes.ends_with("PU;SP0;\n")) << hgl << " " << page;  // whole
      for (int other = 1; other <= 3; ++other)
        if (other != page) {
          EXPECT_EQ(bytes.find(lines[other - 1]), std::string::npos) << hgl << " " << page;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(pageFileName(hgl, 4))) << hgl;
  }
}

TEST_F(QtHardCopyTest, AStartWithoutANameTakesTheFirstFreePlotNameAndRefusesWhenNoneIsFree) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  for (int n = 0; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "plot%03d.svg", n);
    std::ofstream(file(name)) << "mine";
  }
  h().selectDriver(HC_SVG);
  const std::string refused = h().start("");
  EXPECT_EQ(refused, "Every plot file name from plot000.svg to plot999.svg is taken in " + dir.path().toStdString() +
                         ".\rNothing is recorded. Move some of these files away, or choose another name under Options.");
  EXPECT_FALSE(h().recording());
  EXPECT_EQ(bytesOf(file("plot999.svg")), "mine");

  // The last number free: it is the one taken.
  std::filesystem::remove(file("plot999.svg"));
  EXPECT_EQ(h().start(" "), "");
  segment({100, 100}, {3900, 100});
  EXPECT_TRUE(h().stop().empty());
  EXPECT_TRUE(readSvg(file("plot999.svg")).wellFormed);
  EXPECT_EQ(bytesOf(file("plot998.svg")), "mine");
  QDir::setCurrent(before);
}

TEST_F(QtHardCopyTest, APlotFileNotWrittenWholeIsRemovedAndTheStopSaysSo) {
  // The stop under a lowered limit: the file's error.
  const auto stopUnder = [this](int resource, rlim_t value) -> std::vector<PlotFileError> {
    const zv::test::ProcessLimit limit(resource, value);
    if (!limit.set()) return {PlotFileError{"", "the limit could not be lowered", ""}};
    return h().stop();
  };
  struct Case {
    const char* what;
    int driver;
    const char* name;
    int resource;
    int err;
  } cases[] = {
      // The disk fills 2048 bytes into the file.
      {"cut short", HC_SVG, "trace000.SVG", RLIMIT_FSIZE, EFBIG},
      // The file made at the start cannot even be opened at the stop: the
      // empty file goes too.
      {"left empty", HC_HPGL, "trace001.hgl", RLIMIT_NOFILE, EMFILE},
  };
  for (const Case& c : cases) {
    const std::string plot = file(c.name);
    h().selectDriver(c.driver);
    ASSERT_EQ(h().start(plot), "") << c.what;
    ASSERT_TRUE(std::filesystem::exists(plot));
    for (int i = 0; i < 200; ++i) segment({100.0 + i, 100}, {3900, 200.0 + i});
    const std::vector<PlotFileError> failed =
        stopUnder(c.resource, c.resource == RLIMIT_FSIZE ? 2048 : zv::test::lowestFreeDescriptor());
    ASSERT_EQ(failed.size(), 1u) << c.what;
    EXPECT_EQ(failed[0].file, plot) << c.what;
    EXPECT_EQ(failed[0].reason, std::strerror(c.err)) << c.what;
    EXPECT_EQ(failed[0].partWritten, "The file was not written whole and has been removed.") << c.what;
    EXPECT_FALSE(std::filesystem::exists(plot)) << c.what;
  }
}

TEST_F(QtHardCopyTest, NothingDrawnWritesOneBlankPageAndEmptyPagesAreDropped) {
  h().selectDriver(HC_HPGL2);
  const std::string blank = file("trace000.hgl");
  ASSERT_EQ(h().start(blank), "");
  d().endPage();
  d().endPage();
  EXPECT_TRUE(h().stop().empty());
  EXPECT_EQ(bytesOf(blank).rfind("IN;", 0), 0u);
  EXPECT_NE(bytesOf(blank).find("PU;SP0;"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(pageFileName(blank, 2)));

  h().selectDriver(HC_DXF);
  const std::string dxf = file("trace000.dxf");
  ASSERT_EQ(h().start(dxf), "");
  d().endPage();
  segment({100, 100}, {200, 100});
  d().endPage();
  d().endPage();
  segment({300, 100}, {400, 100});
  EXPECT_TRUE(h().stop().empty());
  EXPECT_NE(bytesOf(pageFileName(dxf, 2)).find("\n10\n300\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(pageFileName(dxf, 3)));
}

// An independent reading of a 24-bit PCX: header fields, then each row's
// three planes run-length decoded.
QImage readPcx(const std::string& f) {
  const auto u = [&f](std::size_t i) { return static_cast<unsigned char>(f[i]); };
  const auto w16 = [&u](std::size_t i) { return u(i) | (u(i + 1) << 8); };
  if (f.size() < 128 || u(0) != 0x0A || u(2) != 1 || u(3) != 8 || u(65) != 3) return {};
  const int w = w16(8) - w16(4) + 1, h = w16(10) - w16(6) + 1, line = w16(66);
  QImage img(w, h, QImage::Format_RGB32);
  std::size_t at = 128;
  std::vector<unsigned char> plane;
  for (int y = 0; y < h; ++y) {
    std::vector<unsigned char> rgb;
    for (int p = 0; p < 3; ++p) {
      plane.clear();
      while (static_cast<int>(plane.size()) < line && at < f.size()) {
        const unsigned char b = u(at++);
        if ((b & 0xC0) == 0xC0 && at < f.size()) plane.insert(plane.end(), b & 0x3F, u(at++));
        else plane.push_back(b);
      }
      if (static_cast<int>(plane.size()) != line) return {};  // a run across the plane's end
      rgb.insert(rgb.end(), plane.begin(), plane.begin() + w);
    }
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(rgb[x], rgb[w + x], rgb[2 * w + x]));
  }
  return at == f.size() ? img : QImage();
}

TEST(PcxPlotFile, RunsAndBrightBytesDecodeToTheImage) {
  // An odd width (rows padded to even), a run longer than 63, single bytes
  // of 0xC0 and up that need a count of their own.
  QImage img(131, 3, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setPixel(5, 0, qRgb(200, 0, 0));
  img.setPixel(6, 0, qRgb(0xC1, 0x3F, 0xFF));
  for (int x = 0; x < 100; ++x) img.setPixel(x, 2, qRgb(0, 120, 0));
  const QImage back = readPcx(pcxImage(img));
  ASSERT_FALSE(back.isNull());
  ASSERT_EQ(back.size(), img.size());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(back.pixel(x, y), img.pixel(x, y)) << x << "," << y;
}

TEST_F(QtHardCopyTest, ScriptModeAnswersTheOptionsFromTheScriptAndWritesWithQt) {
  ScriptedKit run("hcoptions 1 " + file("beamx003.dxf") + "\n");
  run.hardcopy.inner = &h();
  HardCopy& hc = run.hardcopy;
  hc.selectDriver(HC_DXF);
  EXPECT_EQ(h().info(HCI_DRIVER), HC_DXF);
  int units = 0;
  std::string name = file("trace000.dxf");
  hc.optionsDialog(units, name);  // no Qt dialog: the script answers
  EXPECT_EQ(units, 1);
  ASSERT_EQ(hc.start(name), "");
  EXPECT_TRUE(hc.recording());
  segment({100, 75}, {3900, 75});
  const std::string blocked = pageFileName(name, 2);
  ASSERT_TRUE(std::filesystem::create_directory(blocked));
  d().endPage();
  segment({100, 3025}, {3900, 3025});
  const auto failed = hc.stop();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_FALSE(hc.recording());
  EXPECT_NE(bytesOf(name).find("\n11\n3900\n21\n75\n"), std::string::npos);
  EXPECT_TRUE(run.record.contains("hardcopy start " + name));
  EXPECT_TRUE(run.record.contains("hardcopy failed " + blocked + ": " + std::strerror(EISDIR)));
}

}  // namespace
}  // namespace kit
