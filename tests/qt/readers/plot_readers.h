#pragma once
// The readers Debian has for each kind of plot file, run as processes of
// their own with PATH=/usr/bin:/bin (Ghostscript, rsvg-convert, ImageMagick,
// hp2xx, LibreOffice Impress, ezdxf under Debian's own python3), the
// renderings they leave, and parsers of our own for the two formats that
// have no reader here (HP-GL/2 and PCL).
#include <QImage>
#include <QLineF>
#include <QRect>
#include <map>
#include <string>
#include <vector>

namespace zv::readers {

// What a reader made of a file.
struct Reading {
  std::string missing;        // the reader that is not installed; blank when it ran
  std::string error;          // why it did not read the file; blank when it did
  std::vector<QImage> pages;  // its renderings, one per page
  bool ok() const { return missing.empty() && error.empty(); }
};

// Ghostscript: every page of a PostScript file, or an EPS file cropped to
// its bounding box, at 72 dots per inch.
Reading renderPostScript(const std::string& file, bool eps, const std::string& workFolder);
// Ghostscript without a page device, its show printing each string it is
// given: the texts of a PostScript file as Ghostscript reads them, one a
// line.
struct ShownTexts {
  std::string missing, error;
  std::vector<std::string> texts;
};
ShownTexts postScriptTexts(const std::string& file, const std::string& workFolder);
// rsvg-convert, on white.
Reading renderSvg(const std::string& file, const std::string& workFolder);
// ImageMagick's convert, to PNG.
Reading renderImage(const std::string& file, const std::string& workFolder);
// hp2xx to PNG, pens 1 to 8 black, red, green, blue, cyan, magenta, yellow, black.
Reading renderHpgl(const std::string& file, const std::string& workFolder);
// LibreOffice Impress, headless, with a fresh user profile in the work
// folder: every CGM file in one run, each converted to PNG.
std::map<std::string, Reading> renderCgm(const std::vector<std::string>& files, const std::string& workFolder);

struct DxfLine {
  QLineF line;  // in the file's units
  int colour = 0;
};
struct DxfReading {
  std::string missing, error;
  std::vector<DxfLine> lines;
  int points = 0, texts = 0;
  bool ok() const { return missing.empty() && error.empty(); }
};
// ezdxf: the LINE, POINT and TEXT entities of the model space.
DxfReading readDxf(const std::string& file);

// HP-GL and HP-GL/2, as far as plot files use them: IN, IW, NP, PC, SP, PU,
// PD (absolute, any number of points), SI, LB.
struct HpglStroke {
  QLineF line;  // plotter units
  int pen = 0;
};
struct HpglReading {
  std::string error;
  std::vector<HpglStroke> strokes;  // each PD segment (a dot is a segment of length 0)
  std::map<int, QColor> penColours;  // from PC
  int declaredPens = 0;              // from NP
  std::vector<std::string> labels;
  std::string lastCommand;  // the two letters of the last command
};
HpglReading parseHpgl(const std::string& bytes);

// PCL 5 raster pages: the commands checked in order, each page decoded.
struct PclReading {
  std::string error;            // the first command out of place; blank when all were as expected
  bool reset = false, landscape = false, resetAtEnd = false;
  std::vector<int> resolutions;  // per page
  std::vector<int> rowBytes;     // the byte count of every row of every page
  int formFeeds = 0;
  std::vector<QImage> pages;     // black on white
};
PclReading parsePcl(const std::string& bytes);

// Measurements of a rendering: the box of its non-white pixels (empty when
// it has none), and whether a non-white pixel lies within `radius` pixels of
// a point.
QRect inkBox(const QImage& image);
bool inkNear(const QImage& image, QPoint at, int radius);
// The most strongly coloured non-white pixel within `radius` pixels of a
// point (white when there is none).
QColor inkColourNear(const QImage& image, QPointF at, int radius);

// A whole file's bytes, blank when it cannot be read.
std::string fileBytes(const std::string& file);

// A plot file without its texts, for a look at its lines alone: an SVG
// without its text elements; a binary CGM without its TEXT elements (blank
// when the bytes are not whole elements).
std::string svgWithoutTexts(const std::string& bytes);
std::string cgmWithoutTexts(const std::string& bytes);

}  // namespace zv::readers
