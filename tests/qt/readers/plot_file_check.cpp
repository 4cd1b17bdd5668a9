// plot_file_check KIND:FILE ...: opens each plot file a run left in the
// reader of its kind and checks that the file is whole (its format's own
// end is there) and that the reader renders ink (or, for DXF, finds lines).
// Kinds: hpgl, hpgl2, ps, eps, svg, pcl, pcx, bmp, png, dxf, cgm. Every CGM
// is converted in one LibreOffice run. Exit code 0 when every file passed,
// 1 when one failed, 77 when none failed but a reader is not installed.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/qt/readers/plot_readers.h"

using namespace zv::readers;

namespace {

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
  std::vector<std::string> cgms;
  for (const Item& item : items)
    if (item.kind == "cgm") cgms.push_back(item.file);
  const std::map<std::string, Reading> cgmReadings = cgms.empty() ? std::map<std::string, Reading>{} : renderCgm(cgms, folder);

  bool failed = false, skipped = false;
  for (const Item& item : items) {
    std::string why = missingEnd(item), missing;
    if (why.empty()) {
      const std::string& k = item.kind;
      Reading r;
      if (k == "hpgl") r = renderHpgl(item.file, folder);
      else if (k == "ps" || k == "eps") r = renderPostScript(item.file, k == "eps", folder);
      else if (k == "svg") r = renderSvg(item.file, folder);
      else if (k == "pcx" || k == "bmp" || k == "png") r = renderImage(item.file, folder);
      else if (k == "cgm") r = cgmReadings.at(item.file);
      if (k == "hpgl2") {
        const HpglReading h = parseHpgl(fileBytes(item.file));
        why = !h.error.empty() ? h.error : h.strokes.empty() ? "no pen moves" : "";
      } else if (k == "pcl") {
        const PclReading p = parsePcl(fileBytes(item.file));
        r.error = p.error;
        r.pages = p.pages;
        if (p.formFeeds != static_cast<int>(p.pages.size()) || p.pages.empty()) r.error = "pages and form feeds differ";
        why = checkRendering(r);
      } else if (k == "dxf") {
        const DxfReading d = readDxf(item.file);
        missing = d.missing;
        why = !d.error.empty() ? d.error : d.lines.empty() ? "no LINE entities" : "";
      } else if (k == "hpgl" || k == "ps" || k == "eps" || k == "svg" || k == "pcx" || k == "bmp" || k == "png" ||
                 k == "cgm") {
        missing = r.missing;
        if (missing.empty()) why = checkRendering(r);
      } else {
        why = "unknown kind " + k;
      }
    }
    if (!missing.empty()) {
      std::cout << "SKIP " << item.file << ": " << missing << " is not installed\n";
      skipped = true;
    } else if (!why.empty()) {
      std::cout << "FAIL " << item.file << ": " << why << "\n";
      failed = true;
    } else {
      std::cout << "ok   " << item.file << "\n";
    }
  }
  return failed ? 1 : skipped ? 77 : 0;
}
