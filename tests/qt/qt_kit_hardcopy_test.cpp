// Hard copy on Qt: between start and stop every drawing call goes to the SVG
// plot file as well, each end page a page of its own; the file parses as XML
// and holds the lines drawn, where they were drawn. The Windows-only drivers
// refuse to start; the options dialog returns what it was left with.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>
#include <filesystem>

#include "kit/plot_pages.h"
#include "resources/menu_30001.h"
#include "tests/qt/qt_kit_app.h"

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
