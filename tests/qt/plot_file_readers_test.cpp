// A test page through the writer of each driver, opened by a reader from
// Debian where there is one (Ghostscript, rsvg-convert, ImageMagick, hp2xx,
// LibreOffice Impress, ezdxf) and by a parser of our own for HP-GL/2 and
// PCL: the frame 100..3900 x 75..3025 in colour index 1, its diagonal in
// colour index 2, a text and a marker inside it. Every rendering must show
// the frame's proportions, ink at the frame's centre (the diagonal passes
// there), and, where the form has colour, a frame and a diagonal that differ.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "kit/plot_files/plot_pages.h"
#include "kit/plot_files/postscript_plot_file.h"
#include "tests/qt/qt_kit_app.h"
#include "tests/qt/readers/plot_readers.h"

namespace kit {
namespace {

using namespace zv::readers;

constexpr double X0 = 100, Y0 = 75, X1 = 3900, Y1 = 3025;
constexpr double FRAME_ASPECT = (X1 - X0) / (Y1 - Y0);  // 1.288
constexpr int FRAME = 223, DIAGONAL = 159;               // the kit colours of colour indices 1 and 2

class PlotFileReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = testing::makeQtKit();
    ASSERT_TRUE(dir.isValid());
    d().units(0, 0, 4000, 3100);
    d().selectPicture(d().createPicture(400, 310));
  }
  Drawing& d() { return *qt->kit().drawing; }
  HardCopy& h() { return *qt->kit().hardcopy; }
  std::string file(const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  std::string work() { return dir.path().toStdString(); }

  void testPage() {
    d().colour(FRAME);
    d().moveTo(X0, Y0);
    d().lineTo(X1, Y0);
    d().lineTo(X1, Y1);
    d().lineTo(X0, Y1);
    d().lineTo(X0, Y0);
    d().colour(DIAGONAL);
    d().moveTo(X0, Y0);
    d().lineTo(X1, Y1);
    d().colour(FRAME);
    d().charSize(0.5, 0.5);
    d().moveTo(600, 2600);
    d().textOut("TEST PAGE");
    d().marker(3300, 800, 14);
  }

  // The test page `pages` times through a driver into a file of that name.
  std::string write(int driver, int formOption, int form, const std::string& name, int pages = 1) {
    h().selectDriver(driver);
    if (formOption != 0) h().setOption(formOption, form);
    h().colourToPen(FRAME, 1);  // as the HP-GL pen table has them
    h().colourToPen(DIAGONAL, 5);
    const std::string f = file(name);
    EXPECT_EQ(h().start(f), "");
    d().endPage();  // the clear before a graph: no page of its own
    for (int i = 0; i < pages; ++i) {
      if (i > 0) d().endPage();
      testPage();
    }
    const auto failed = h().stop();
    EXPECT_TRUE(failed.empty()) << (failed.empty() ? "" : failed[0].file + ": " + failed[0].reason);
    return f;
  }

  std::unique_ptr<QtKit> qt;
  QTemporaryDir dir;
};

double colourDistance(const QColor& a, const QColor& b) {
  return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// The checks every rendering of the test page must pass. `turned`: the page
// is landscape on a portrait sheet, the frame upright on it.
void expectTestPage(const QImage& image, bool colour, bool turned = false) {
  const QRect box = inkBox(image);
  ASSERT_FALSE(box.isEmpty()) << "a blank rendering";
  const double aspect = turned ? double(box.height()) / box.width() : double(box.width()) / box.height();
  EXPECT_NEAR(aspect, FRAME_ASPECT, 0.02 * FRAME_ASPECT) << "ink box " << box.width() << " x " << box.height();
  EXPECT_TRUE(inkNear(image, box.center(), 2)) << "no ink at the frame's centre";
  if (!colour) return;
  // The frame: the middle of its left side. The diagonal: a quarter along
  // whichever diagonal of the box carries ink there.
  const QColor frame = inkColourNear(image, QPointF(box.left(), box.center().y()), 2);
  const QPointF a = QPointF(box.bottomLeft()) + 0.25 * QPointF(box.topRight() - box.bottomLeft());
  const QPointF b = QPointF(box.topLeft()) + 0.25 * QPointF(box.bottomRight() - box.topLeft());
  const QColor onA = inkColourNear(image, a, 3), onB = inkColourNear(image, b, 3);
  const QColor diagonal = onA != QColor(Qt::white) ? onA : onB;
  ASSERT_NE(frame, QColor(Qt::white)) << "no frame at the box's left side";
  ASSERT_NE(diagonal, QColor(Qt::white)) << "no diagonal a quarter along";
  EXPECT_GT(colourDistance(frame, diagonal), 80.0)
      << "frame " << frame.name().toStdString() << ", diagonal " << diagonal.name().toStdString();
}

#define SKIP_WITHOUT(reading) \
  if (!(reading).missing.empty()) GTEST_SKIP() << (reading).missing << " is not installed"

TEST_F(PlotFileReaders, GhostscriptRendersTheEpsAndBothPagesOfThePostScript) {
  const std::string eps = write(HC_POSTSCRIPT, HCO_POSTSCRIPT_FORM, 1, "trace000.EPS");
  const Reading e = renderPostScript(eps, true, work());
  SKIP_WITHOUT(e);
  ASSERT_TRUE(e.ok()) << e.error;
  ASSERT_EQ(e.pages.size(), 1u);
  expectTestPage(e.pages[0], true);
  // Cropped to its bounding box, the EPS is the plot space: the frame sits
  // where it sits in plot units.
  const QRect box = inkBox(e.pages[0]);
  EXPECT_NEAR(box.left(), e.pages[0].width() * X0 / 4000.0, 2.0);
  EXPECT_NEAR(box.bottom(), e.pages[0].height() * (1.0 - Y0 / 3100.0), 2.0);

  const std::string ps = write(HC_POSTSCRIPT, HCO_POSTSCRIPT_FORM, 0, "trace000.PS", 2);
  const Reading p = renderPostScript(ps, false, work());
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.pages.size(), 2u);
  for (const QImage& page : p.pages) {
    EXPECT_LT(page.width(), page.height()) << "a portrait sheet";
    expectTestPage(page, true, true);
    // Centred on the sheet.
    const QRect box = inkBox(page);
    EXPECT_NEAR(box.center().x(), page.width() / 2.0, 3.0);
    EXPECT_NEAR(box.center().y(), page.height() / 2.0, 3.0);
  }
  EXPECT_FALSE(std::filesystem::exists(pageFileName(ps, 2)));  // one file holds both pages
}

TEST_F(PlotFileReaders, GhostscriptReadsEveryByteOfATextAsWritten) {
  std::string all;
  for (int b = 32; b <= 255; ++b) all += static_cast<char>(b);
  Picture page;
  PictureOp text;
  text.kind = PictureOp::Kind::Text;
  text.x0 = 200;
  text.y0 = 1500;
  text.colour = FRAME;
  text.text = all;
  page.ops = {text};
  struct Form {
    const char* name;
    bool eps;
  };
  for (const Form& f : {Form{"text.EPS", true}, Form{"text.PS", false}}) {
    SCOPED_TRACE(f.name);
    const std::string name = file(f.name);
    ASSERT_FALSE(writePlotFile(name, f.eps ? epsPage(page, PlotRect{}) : postscriptFile({page}, PlotRect{})));
    const ShownTexts shown = postScriptTexts(name, work());
    SKIP_WITHOUT(shown);
    ASSERT_EQ(shown.error, "");
    EXPECT_EQ(shown.texts, std::vector<std::string>{all});
    const Reading r = renderPostScript(name, f.eps, work());
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_FALSE(inkBox(r.pages[0]).isEmpty());
  }
}

TEST_F(PlotFileReaders, RsvgRendersTheSvg) {
  const Reading r = renderSvg(write(HC_SVG, 0, 0, "trace000.SVG"), work());
  SKIP_WITHOUT(r);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.pages.size(), 1u);
  expectTestPage(r.pages[0], true);
}

TEST_F(PlotFileReaders, ImageMagickReadsThePcxBmpAndPng) {
  struct Form {
    int form;
    const char* name;
  };
  for (const Form& f : {Form{0, "trace000.PCX"}, Form{1, "trace000.BMP"}, Form{2, "trace001.BMP"},
                        Form{3, "trace000.PNG"}}) {
    SCOPED_TRACE(f.name);
    const Reading r = renderImage(write(HC_BITMAP, HCO_BITMAP_FORM, f.form, f.name), work());
    SKIP_WITHOUT(r);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].size(), QSize(1000, 775));
    expectTestPage(r.pages[0], true);
  }
}

TEST_F(PlotFileReaders, Hp2xxRendersTheHpgl) {
  const std::string hgl = write(HC_HPGL, 0, 0, "trace000.hgl");
  const Reading r = renderHpgl(hgl, work());
  SKIP_WITHOUT(r);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.pages.size(), 1u);
  expectTestPage(r.pages[0], true);
  // The pens of the table: the frame on pen 1, the diagonal on pen 5.
  const HpglReading parsed = parseHpgl(fileBytes(hgl));
  ASSERT_EQ(parsed.error, "");
  ASSERT_FALSE(parsed.strokes.empty());
  EXPECT_EQ(parsed.strokes.front().pen, 1);
  EXPECT_EQ(parsed.strokes[4].pen, 5);
}

TEST_F(PlotFileReaders, LibreOfficeConvertsTheCgm) {
  const std::string cgm = write(HC_CGM, 0, 0, "trace000.cgm");
  const auto readings = renderCgm({cgm}, work());
  const Reading& r = readings.at(cgm);
  SKIP_WITHOUT(r);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.pages.size(), 1u);
  expectTestPage(r.pages[0], true);
}

TEST_F(PlotFileReaders, EzdxfReadsTheFrameEdgesInPlotUnits) {
  const DxfReading r = readDxf(write(HC_DXF, 0, 0, "trace000.dxf"));
  SKIP_WITHOUT(r);
  ASSERT_TRUE(r.ok()) << r.error;
  const auto has = [&r](QPointF a, QPointF b) -> const DxfLine* {
    for (const DxfLine& l : r.lines) {
      const bool same = (QLineF(l.line.p1(), a).length() < 0.01 && QLineF(l.line.p2(), b).length() < 0.01) ||
                        (QLineF(l.line.p1(), b).length() < 0.01 && QLineF(l.line.p2(), a).length() < 0.01);
      if (same) return &l;
    }
    return nullptr;
  };
  const DxfLine* edges[] = {has({X0, Y0}, {X1, Y0}), has({X1, Y0}, {X1, Y1}), has({X1, Y1}, {X0, Y1}),
                            has({X0, Y1}, {X0, Y0})};
  for (const DxfLine* e : edges) ASSERT_NE(e, nullptr) << "a frame edge is missing";
  const DxfLine* diagonal = has({X0, Y0}, {X1, Y1});
  ASSERT_NE(diagonal, nullptr);
  EXPECT_NE(diagonal->colour, edges[0]->colour);
  EXPECT_EQ(r.texts, 1);
}

TEST_F(PlotFileReaders, Hpgl2PenMovesDrawTheFrameInPensOfItsColours) {
  const HpglReading r = parseHpgl(fileBytes(write(HC_HPGL2, 0, 0, "trace000.hgl")));
  ASSERT_EQ(r.error, "");
  // 2.5 plotter units (0.025 mm) per plot unit: 10000 across the plot space.
  const auto at = [](double x, double y) { return QPointF(std::round(2.5 * x), std::round(2.5 * y)); };
  const QPointF corners[] = {at(X0, Y0), at(X1, Y0), at(X1, Y1), at(X0, Y1), at(X0, Y0)};
  int framePen = 0;
  for (int k = 0; k < 4; ++k) {
    const auto it = std::find_if(r.strokes.begin(), r.strokes.end(), [&](const HpglStroke& s) {
      return s.line.p1() == corners[k] && s.line.p2() == corners[k + 1];
    });
    ASSERT_NE(it, r.strokes.end()) << "no stroke for frame edge " << k;
    framePen = it->pen;
  }
  const auto diagonal = std::find_if(r.strokes.begin(), r.strokes.end(), [&](const HpglStroke& s) {
    return s.line.p1() == corners[0] && s.line.p2() == corners[2];
  });
  ASSERT_NE(diagonal, r.strokes.end());
  // One pen per colour used, each with that colour: the frame black, the
  // diagonal in the screen's red.
  EXPECT_EQ(r.declaredPens, 2);
  EXPECT_EQ(r.penColours.size(), 2u);
  EXPECT_EQ(r.penColours.at(framePen), QColor(0, 0, 0));
  EXPECT_EQ(r.penColours.at(diagonal->pen), QColor(200, 0, 0));
  EXPECT_EQ(r.lastCommand, "SP");
}

TEST_F(PlotFileReaders, PclHoldsEveryPageAsRasterRowsThatShowTheFrame) {
  const PclReading r = parsePcl(fileBytes(write(HC_PCL, 0, 0, "trace000.pcl", 2)));
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.reset);
  EXPECT_TRUE(r.landscape);
  EXPECT_TRUE(r.resetAtEnd);
  EXPECT_EQ(r.resolutions, (std::vector<int>{100, 100}));
  EXPECT_EQ(r.formFeeds, 2);
  ASSERT_EQ(r.rowBytes.size(), 2u * 775u);
  for (int n : r.rowBytes) ASSERT_EQ(n, 125);  // 1000 dots a row
  ASSERT_EQ(r.pages.size(), 2u);
  for (const QImage& page : r.pages) {
    expectTestPage(page, false);
    // The frame's sides as runs of black: its top and bottom rows, its left
    // and right columns.
    const QRect box = inkBox(page);
    const auto dark = [&page](QPoint from, QPoint step, int n) {
      int count = 0;
      for (int k = 0; k < n; ++k) count += qGray(page.pixel(from + k * step)) < 128 ? 1 : 0;
      return count;
    };
    const int w = box.width(), h = box.height();
    EXPECT_GE(dark(box.topLeft(), {1, 0}, w), w * 95 / 100);
    EXPECT_GE(dark(box.bottomLeft(), {1, 0}, w), w * 95 / 100);
    EXPECT_GE(dark(box.topLeft(), {0, 1}, h), h * 95 / 100);
    EXPECT_GE(dark(box.topRight(), {0, 1}, h), h * 95 / 100);
  }
}

}  // namespace
}  // namespace kit
