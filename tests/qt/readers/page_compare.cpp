/*
 * Turns each page into a mask of non-white pixels and finds its frame: the box of the outermost
 * rows and columns that hold a long straight run of ink. Both pages are then mapped onto one
 * canvas whose frame is 950 pixels wide and has the reference frame's shape. Each page's ink is
 * checked against a dilated copy of the other's, which gives the stray and missing shares, and ink
 * mapped off the canvas counts as far. strokePage draws parsed strokes into an image that can go
 * through the same comparison.
 */
#include "tests/qt/readers/page_compare.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zv::readers {

namespace {

// Ink as inkBox counts it: any pixel that is not (nearly) white.
struct InkMask {
  int width = 0, height = 0;
  std::vector<char> ink;
  // Row-major, one byte per pixel; nothing checks x and y, so they must lie inside the mask.
  bool at(int x, int y) const { return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0; }
};

InkMask inkOf(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  InkMask m{rgb.width(), rgb.height(), std::vector<char>(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()))};
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // A pixel is ink when its darkest channel is below 250: (255, 249, 255) is ink, (250, 250,
    // 250) is not.
    for (int x = 0; x < rgb.width(); ++x)
      m.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width) + static_cast<std::size_t>(x)] =
          std::min({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) < 250 ? 1 : 0;
  }
  return m;
}

// A canvas of ink on which every page's frame stands at one place.
struct Canvas {
  // With 150 pixels of margin on each side the canvas is 1250 pixels wide, so ink up to 150 canvas
  // pixels outside the frame still lands on the canvas.
  static constexpr int MARGIN = 150, FRAME_WIDTH = 950;
  int frameHeight = 0;
  int width() const { return FRAME_WIDTH + 2 * MARGIN; }
  int height() const { return frameHeight + 2 * MARGIN; }
};

// The page's ink on the canvas, its frame box stretched onto the canvas's
// frame; `outside` counts the ink that falls off the canvas.
std::vector<char> onCanvas(const InkMask& m, const QRect& frame, const Canvas& c, long& inked, long& outside) {
  std::vector<char> out(static_cast<std::size_t>(c.width()) * static_cast<std::size_t>(c.height()));
  // Separate x and y scales stretch the frame box onto the canvas frame. For example, a frame with
  // left 100 and width 1900 gives sx = 0.5, so page x = 100 lands on 150 and x = 2000 lands on
  // 1100.
  const double sx = double(Canvas::FRAME_WIDTH) / frame.width(), sy = double(c.frameHeight) / frame.height();
  inked = outside = 0;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      if (!m.at(x, y)) continue;
      ++inked;
      const long cx = std::lround(Canvas::MARGIN + (x - frame.left()) * sx);
      const long cy = std::lround(Canvas::MARGIN + (y - frame.top()) * sy);
      // Ink scaled beyond the margin is not drawn but is still counted, so it weighs against the
      // page in farShare.
      if (cx < 0 || cy < 0 || cx >= c.width() || cy >= c.height()) {
        ++outside;
        continue;
      }
      out[static_cast<std::size_t>(cy) * static_cast<std::size_t>(c.width()) + static_cast<std::size_t>(cx)] = 1;
    }
  return out;
}

// Every pixel within `r` (in x and in y) of ink.
std::vector<char> dilated(const std::vector<char>& ink, int w, int h, int r) {
  // Dilation runs in two passes, rows first and then columns, which together mark a square of side
  // 2r+1 around each ink pixel: r = 4 gives 9 by 9.
  std::vector<char> rows(ink.size()), out(ink.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!ink[static_cast<std::size_t>(y * w + x)]) continue;
      for (int k = std::max(0, x - r); k <= std::min(w - 1, x + r); ++k) rows[static_cast<std::size_t>(y * w + k)] = 1;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!rows[static_cast<std::size_t>(y * w + x)]) continue;
      for (int k = std::max(0, y - r); k <= std::min(h - 1, y + r); ++k) out[static_cast<std::size_t>(k * w + x)] = 1;
    }
  return out;
}

// Share of the ink of `a` (plus what fell off the canvas) that has no ink of
// `near` at its place.
double farShare(const std::vector<char>& a, long inked, long outside, const std::vector<char>& near) {
  if (inked == 0) return 0.0;
  // Off-canvas ink starts as far, since nothing on the canvas can be near it; the share is taken
  // over all ink, on the canvas or not.
  long far = outside;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] && !near[i]) ++far;
  return double(far) / double(inked);
}

// Long enough for a side of a phase-space panel (900 of the plot's 3800
// units across), far longer than any text's row or column of ink.
constexpr double FRAME_SHARE = 0.15;

QRect frameOf(const InkMask& m) {
  int x0 = m.width, x1 = -1, y0 = m.height, y1 = -1;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.at(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // The runs needed scale with the ink box. A box 1000 pixels tall needs a column with 150
  // consecutive ink pixels; one 1001 tall needs ceil(150.15) = 151.
  const int minColumn = static_cast<int>(std::ceil(FRAME_SHARE * (y1 - y0 + 1)));
  const int minRow = static_cast<int>(std::ceil(FRAME_SHARE * (x1 - x0 + 1)));
  int left = m.width, right = -1, top = m.height, bottom = -1;
  for (int x = x0; x <= x1; ++x) {
    int run = 0, longest = 0;
    // The run resets at each gap, so only unbroken vertical ink counts; the leftmost and rightmost
    // qualifying columns bound the frame.
    for (int y = y0; y <= y1; ++y) longest = std::max(longest, run = m.at(x, y) ? run + 1 : 0);
    if (longest >= minColumn) left = std::min(left, x), right = std::max(right, x);
  }
  for (int y = y0; y <= y1; ++y) {
    int run = 0, longest = 0;
    for (int x = x0; x <= x1; ++x) longest = std::max(longest, run = m.at(x, y) ? run + 1 : 0);
    if (longest >= minRow) top = std::min(top, y), bottom = std::max(bottom, y);
  }
  // Empty when no column or no row qualifies, which comparePages then rejects through its 20-pixel
  // size test.
  if (right < 0 || bottom < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

QRect frameBox(const QImage& page) { return frameOf(inkOf(page)); }

PageComparison comparePages(const QImage& page, const QImage& reference, int near) {
  PageComparison out;
  const InkMask pageMask = inkOf(page), refMask = inkOf(reference);
  const QRect fp = frameOf(pageMask), fr = frameOf(refMask);
  // A frame under 20 pixels in either direction is treated as no frame, which also keeps the
  // scales in onCanvas from dividing by zero.
  if (fp.width() < 20 || fp.height() < 20) {
    out.error = "no frame of long lines on the page";
    return out;
  }
  if (fr.width() < 20 || fr.height() < 20) {
    out.error = "no frame of long lines on the reference page";
    return out;
  }
  out.aspect = (double(fp.width()) / fp.height()) / (double(fr.width()) / fr.height());
  Canvas c;
  // The canvas frame keeps the reference frame's shape: a 1900 by 1500 reference frame gives 950 *
  // 1500 / 1900 = 750 rows, so the canvas is 1250 by 1050.
  c.frameHeight = static_cast<int>(std::lround(Canvas::FRAME_WIDTH * double(fr.height()) / fr.width()));
  long pageInk = 0, pageOff = 0, refInk = 0, refOff = 0;
  const std::vector<char> p = onCanvas(pageMask, fp, c, pageInk, pageOff);
  const std::vector<char> r = onCanvas(refMask, fr, c, refInk, refOff);
  // Each page is measured against the other's dilated ink, so stray and missing are different
  // measures and both are needed.
  out.stray = farShare(p, pageInk, pageOff, dilated(r, c.width(), c.height(), near));
  out.missing = farShare(r, refInk, refOff, dilated(p, c.width(), c.height(), near));
  return out;
}

QImage strokePage(const std::vector<QLineF>& lines, QSizeF units, int width) {
  // The height follows the plot space's shape and is at least one pixel: 1000 pixels across over
  // 4000 by 3100 units gives 775.
  const int height = std::max(1, static_cast<int>(std::lround(width * units.height() / units.width())));
  QImage out(width, height, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  // A pen width of 0 draws cosmetic lines, one pixel wide whatever the scale.
  painter.setPen(QPen(Qt::black, 0));
  const double sx = width / units.width(), sy = height / units.height();
  // Flips y so that the file's upward y becomes the image's downward rows.
  const auto at = [&](QPointF p) { return QPointF(p.x() * sx, height - p.y() * sy); };
  for (const QLineF& l : lines) {
    // A stroke of zero length is drawn as a point, so it still leaves ink.
    if (l.p1() == l.p2()) painter.drawPoint(at(l.p1()));
    else painter.drawLine(at(l.p1()), at(l.p2()));
  }
  return out;
}

}  // namespace zv::readers
