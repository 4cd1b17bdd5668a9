// plot_file_check KIND:FILE ...: opens each plot file a run left in the
// reader of its kind and checks that the file is whole (its format's own
// end is there) and that the reader renders ink (or, for DXF, finds lines).
// Kinds: hpgl, hpgl2, ps, eps, svg, pcl, pcx, bmp, png, dxf, cgm. Every CGM
// is converted in one LibreOffice run.
//
// When an SVG file is among them, every other file holds the same picture
// drawn by another driver, and each of its pages is compared with the SVG's
// rendering (page_compare.h): the frame of one shape, and the ink of each
// near the ink of the other. Pages without texts (HP-GL/2 and DXF, drawn
// here from the strokes their parsers read) and CGM pages (LibreOffice
// places texts by its own rules) are compared line for line: the file's
// lines alone against the SVG's lines alone.
//
// Exit code 0 when every file passed, 1 when one failed, 77 when none
// failed but a reader is not installed.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/qt/readers/page_compare.h"
#include "tests/qt/readers/plot_readers.h"

using namespace zv::readers;

namespace {

// How far a page may differ from the reference: its frame's shape (width
// over height, as a ratio to the reference's), and the share of its ink (or
// of the reference's) with nothing of the other within 4 pixels of a
// canvas on which the frame is 950 pixels wide (16 plot units). Readers'
// fonts and line widths leave about 1 % of the ink away from the other's;
// a stroke across an empty part of the graph, or a picture mirrored or
// turned, leaves much more.
constexpr double MAX_ASPECT_DIFFERENCE = 0.03;
constexpr double MAX_FAR_INK = 0.04;

struct Item {
  std::string kind, file;
};

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The end each format's writer puts last: a file cut short lacks it.
std::string missingEnd(const Item& item) {
  const std::string bytes = fileBytes(item.file);
  if (bytes.empty()) return "the file is empty or missing";
  const std::string& k = item.kind;
  if ((k == "hpgl" || k == "hpgl2") && !endsWith(bytes, "PU;SP0;\n")) return "no closing PU;SP0;";
  if ((k == "ps" || k == "eps") && !endsWith(bytes, "%%EOF\n")) return "no closing %%EOF";
  if (k == "svg" && bytes.find("</svg>") == std::string::npos) return "no closing </svg>";
  if (k == "pcl" && !endsWith(bytes, "\x1b" "E")) return "no closing reset";
  if (k == "dxf" && !endsWith(bytes, "0\nEOF\n")) return "no closing EOF";
  if (k == "cgm" && !endsWith(bytes, std::string("\x00\x40", 2))) return "no END METAFILE";
  return {};
}

std::string checkRendering(const Reading& r) {
  if (!r.ok()) return r.error;
  for (const QImage& page : r.pages)
    if (inkBox(page).isEmpty()) return "a blank page";
  return {};
}

// A copy of a file's bytes in the work folder; blank when it could not be written.
std::string writeCopy(const std::string& bytes, const std::string& file) {
  QFile f(QString::fromStdString(file));
  if (bytes.empty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  return f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) ? file : "";
}

// What the check made of one file: why it failed, the reader that is
// missing, and the pages to compare with the reference.
struct Checked {
  Item item;
  std::string why, missing;
  std::vector<QImage> pages;
  bool linesOnly = false;  // the pages show the lines alone
};

struct CgmReadings {
  std::map<std::string, Reading> readings;  // of the files and of their copies without texts
  std::map<std::string, std::string> linesOnly;  // file -> its copy without texts
};

Checked check(const Item& item, const CgmReadings& cgm, const std::string& folder) {
  Checked c{item, missingEnd(item), {}, {}, false};
  if (!c.why.empty()) return c;
  const std::string& k = item.kind;
  Reading r;
  if (k == "hpgl") r = renderHpgl(item.file, folder);
  else if (k == "ps" || k == "eps") r = renderPostScript(item.file, k == "eps", folder);
  else if (k == "svg") r = renderSvg(item.file, folder);
  else if (k == "pcx" || k == "bmp" || k == "png") r = renderImage(item.file, folder);
  else if (k == "cgm") r = cgm.readings.at(item.file);
  if (k == "hpgl2") {
    const HpglReading h = parseHpgl(fileBytes(item.file));
    c.why = !h.error.empty() ? h.error : h.strokes.empty() ? "no pen moves" : "";
    std::vector<QLineF> lines;
    for (const HpglStroke& s : h.strokes) lines.push_back(s.line);
    c.pages = {strokePage(lines, QSizeF(10000, 7750))};  // plotter units, 2.5 a plot unit
    c.linesOnly = true;
  } else if (k == "pcl") {
    const PclReading p = parsePcl(fileBytes(item.file));
    r.error = p.error;
    r.pages = p.pages;
    if (p.formFeeds != static_cast<int>(p.pages.size()) || p.pages.empty()) r.error = "pages and form feeds differ";
    c.why = checkRendering(r);
    c.pages = r.pages;
  } else if (k == "dxf") {
    const DxfReading d = readDxf(item.file);
    c.missing = d.missing;
    c.why = !d.error.empty() ? d.error : d.lines.empty() ? "no LINE entities" : "";
    std::vector<QLineF> lines;
    for (const DxfLine& l : d.lines) lines.push_back(l.line);
    c.pages = {strokePage(lines, QSizeF(4000, 3100))};  // plot units
    c.linesOnly = true;
  } else if (k == "hpgl" || k == "ps" || k == "eps" || k == "svg" || k == "pcx" || k == "bmp" || k == "png" ||
             k == "cgm") {
    c.missing = r.missing;
    if (c.missing.empty()) c.why = checkRendering(r);
    c.pages = r.pages;
    // PostScript turns the landscape page onto a portrait sheet: turn it back.
    if (k == "ps")
      for (QImage& page : c.pages) page = page.transformed(QTransform().rotate(90));
    if (k == "cgm" && c.missing.empty() && c.why.empty()) {
      const auto copy = cgm.linesOnly.find(item.file);
      const Reading lines = copy == cgm.linesOnly.end() ? Reading{} : cgm.readings.at(copy->second);
      if (copy == cgm.linesOnly.end()) c.why = "its elements are not whole";
      else if (!lines.ok()) c.why = "without its texts: " + lines.error;
      c.pages = lines.pages;
      c.linesOnly = true;
    }
  } else {
    c.why = "unknown kind " + k;
  }
  if (!c.missing.empty() || !c.why.empty()) c.pages.clear();
  return c;
}

// Each page against the reference rendering (or its lines alone).
std::string againstReference(const Checked& c, const QImage& reference) {
  for (std::size_t n = 0; n < c.pages.size(); ++n) {
    const PageComparison d = comparePages(c.pages[n], reference);
    const std::string page = c.pages.size() > 1 ? "page " + std::to_string(n + 1) + ": " : "";
    if (!d.error.empty()) return page + d.error;
    std::cout << "     " << c.item.file << " " << page << (c.linesOnly ? "lines alone: " : "") << "frame shape "
              << d.aspect << " of the reference's, stray ink " << d.stray << ", missing ink " << d.missing << "\n";
    if (std::abs(d.aspect - 1.0) > MAX_ASPECT_DIFFERENCE) return page + "its frame has another shape than the SVG's";
    if (d.stray > MAX_FAR_INK) return page + "ink where the SVG has none";
    if (d.missing > MAX_FAR_INK) return page + "no ink where the SVG has some";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<Item> items;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto colon = a.find(':');
    if (colon == std::string::npos) {
      std::cerr << "plot_file_check: " << a << " is not KIND:FILE\n";
      return 2;
    }
    items.push_back({a.substr(0, colon), QDir::current().absoluteFilePath(QString::fromStdString(a.substr(colon + 1))).toStdString()});
  }
  QTemporaryDir work;
  if (!work.isValid()) {
    std::cerr << "plot_file_check: no temporary folder\n";
    return 2;
  }
  const std::string folder = work.path().toStdString();
  CgmReadings cgm;
  std::vector<std::string> cgms;
  for (const Item& item : items) {
    if (item.kind != "cgm") continue;
    cgms.push_back(item.file);
    const std::string copy = folder + "/lines-" + std::to_string(cgms.size()) + ".cgm";
    if (!writeCopy(cgmWithoutTexts(fileBytes(item.file)), copy).empty()) {
      cgm.linesOnly[item.file] = copy;
      cgms.push_back(copy);
    }
  }
  if (!cgms.empty()) cgm.readings = renderCgm(cgms, folder);

  std::vector<Checked> checked;
  for (const Item& item : items) checked.push_back(check(item, cgm, folder));
  const auto svg = std::find_if(checked.begin(), checked.end(),
                                [](const Checked& c) { return c.item.kind == "svg" && !c.pages.empty(); });
  if (svg != checked.end()) {
    const std::string copy = writeCopy(svgWithoutTexts(fileBytes(svg->item.file)), folder + "/lines.svg");
    const Reading lines = copy.empty() ? Reading{} : renderSvg(copy, folder);
    for (Checked& c : checked) {
      if (&c == &*svg || !c.why.empty() || c.pages.empty()) continue;
      if (!c.linesOnly) c.why = againstReference(c, svg->pages.front());
      else if (!lines.ok() || lines.pages.empty()) c.why = "the SVG without its texts could not be rendered";
      else c.why = againstReference(c, lines.pages.front());
    }
  }

  bool failed = false, skipped = false;
  for (const Checked& c : checked) {
    if (!c.missing.empty()) {
      std::cout << "SKIP " << c.item.file << ": " << c.missing << " is not installed\n";
      skipped = true;
    } else if (!c.why.empty()) {
      std::cout << "FAIL " << c.item.file << ": " << c.why << "\n";
      failed = true;
    } else {
      std::cout << "ok   " << c.item.file << "\n";
    }
  }
  return failed ? 1 : skipped ? 77 : 0;
}
