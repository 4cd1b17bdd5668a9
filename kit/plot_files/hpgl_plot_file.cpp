/*
 * Turns a page's operations into HP-GL commands. hpglDrawing maps plot units onto clamped plotter
 * units and sets an input window over the plot space. It selects a pen only when the colour's pen
 * changes, and lifts the pen only when a segment does not start where the last one ended. hpglPage
 * and the HP-GL/2 writer each wrap that drawing with their own head and tail.
 */
#include "kit/plot_files/hpgl_plot_file.h"

#include "kit/plot_files/plot_numbers.h"
#include "kit/plot_files/plot_pages.h"

namespace kit {

namespace {

constexpr long HPGL_LIMIT = 8388607;  // the plotter units a coordinate may take

// A label holds no control character: ETX would end it early.
std::string labelText(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}

}  // namespace

std::string hpglDrawing(const Picture& page, const PlotRect& units, const std::function<int(int)>& penOf) {
  const PageMap m = pageMapForWidth(units, HPGL_WIDTH);
  std::string out = "IW0,0," + std::to_string(deviceUnits(HPGL_WIDTH, HPGL_LIMIT)) + "," +
                    std::to_string(deviceUnits(pageHeightForWidth(units, HPGL_WIDTH), HPGL_LIMIT)) + ";\n";
  int pen = -1;
  std::string size;
  bool down = false;  // the pen is down at (px, py)
  long px = 0, py = 0;
  // Rounds a plot point to plotter units within the limit, stores them in dx and dy for the
  // caller's comparison, and returns them as "x,y".
  const auto point = [&](double x, double y, long& dx, long& dy) {
    dx = deviceUnits(m.x(x), HPGL_LIMIT);
    dy = deviceUnits(m.y(y), HPGL_LIMIT);
    return std::to_string(dx) + "," + std::to_string(dy);
  };
  const auto segment = [&](double x0, double y0, double x1, double y1) {
    long ax = 0, ay = 0;
    const std::string from = point(x0, y0, ax, ay);
    // A segment that starts at the last pen-down end point goes straight on with PD, so a chain of
    // joined lines draws without lifting.
    if (!down || ax != px || ay != py) out += "PU" + from + ";";
    out += "PD" + point(x1, y1, px, py) + ";\n";
    down = true;
  };
  for (const PictureOp& op : page.ops) {
    if (const int p = penOf(op.colour); p != pen) {
      out += "SP" + std::to_string(p) + ";\n";
      pen = p;
    }
    switch (op.kind) {
      case PictureOp::Kind::Line: segment(op.x0, op.y0, op.x1, op.y1); break;
      // A point is a zero-length segment, so the pen only goes down at it.
      case PictureOp::Kind::Point: segment(op.x0, op.y0, op.x0, op.y0); break;
      case PictureOp::Kind::Marker:
        for (const Stroke& s : markerStrokes(op)) segment(s.x0, s.y0, s.x1, s.y1);
        break;
      case PictureOp::Kind::Text: {
        if (blankText(op)) break;
        // SI gives the letter's width and cap height in cm; a letter takes
        // 1.5 widths and 2 heights, so the cell holds it.
        const double cm = m.scale * 0.0025;
        const std::string si = "SI" + decimalText(cellWidth(op.charWidth) * cm / 1.5, 4) + "," +
                               decimalText(cellHeight(op.charHeight) * cm / 2.0, 4) + ";";
        // SI is written only when the size differs from the last text's.
        if (si != size) out += si;
        size = si;
        long ax = 0, ay = 0;
        const double x = textStart(op.x0, static_cast<int>(op.text.size()), op.charWidth, op.justify);
        out += "PU" + point(x, op.y0, ax, ay) + ";LB" + labelText(op.text) + "\x03\n";
        // LB leaves the pen past the label, so the next segment must begin with PU.
        down = false;  // the label moved the pen
        break;
      }
    }
  }
  return out;
}

std::string hpglPage(const Picture& page, const PlotRect& units, const std::map<int, int>& pens) {
  const auto penOf = [&pens](int colour) {
    const auto it = pens.find(colour);
    return it == pens.end() ? 1 : it->second;
  };
  return "IN;\n" + hpglDrawing(page, units, penOf) + "PU;SP0;\n";
}

}  // namespace kit
