#pragma once
// Two renderings of one graph page compared, whatever reader made them and
// at whatever size: each page's frame is found (the outermost long straight
// lines of ink, which texts never make), both pages are put on one canvas
// with their frames in the same place, and the ink of each is looked for
// near the ink of the other. Fonts and line widths differ between readers;
// a stroke drawn where the other page has nothing, or a picture turned or
// mirrored, does not.
#include <QImage>
#include <QLineF>
#include <QRect>
#include <QSizeF>
#include <string>
#include <vector>

namespace zv::readers {

// The box of the outermost columns and rows of the page that hold a
// straight run of ink at least 15 % of the ink box long; empty when the
// page has no such column or row.
QRect frameBox(const QImage& page);

struct PageComparison {
  std::string error;   // why the pages could not be compared; blank when they were
  double aspect = 0;   // the page's frame, width over height, over the reference's
  double stray = 0;    // share of the page's ink with no ink of the reference near it
  double missing = 0;  // share of the reference's ink with no ink of the page near it
};

// `near`: the distance within which ink counts as near, in pixels of a
// canvas on which the frame is 950 pixels wide.
PageComparison comparePages(const QImage& page, const QImage& reference, int near = 4);

// A page drawn from the strokes a parser read: lines in the file's own
// units (y up) over a plot space of `units`, drawn one pixel wide on a page
// `width` pixels across.
QImage strokePage(const std::vector<QLineF>& lines, QSizeF units, int width = 1000);

}  // namespace zv::readers
