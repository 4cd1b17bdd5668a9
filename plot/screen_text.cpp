#include "plot/screen_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "plot/log_echo.h"
#include "plot/primitives.h"

namespace zv {

std::string trimRight(const std::string& s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

int withinRightEdge(const ZELVANE_DATA& d, int x, const std::string& text) {
  const long long cells = static_cast<long long>(trimRight(text).size());
  const long long latest = PLOT_RIGHT_EDGE - cells * d.ICSH;
  return latest < x ? static_cast<int>(latest) : x;
}

namespace {
// The character size of screen text, and the cell height of size 1.
double screenTextSize(const ZV_CTRL& c) { return c.IWINWID <= 800 ? 0.6 : 0.5; }
constexpr double CELL_WIDTH_OF_SIZE_1 = 60.0;
constexpr double CELL_HEIGHT_OF_SIZE_1 = 100.0;
}  // namespace

int textCellHeight(const PlotContext& p) {
  return static_cast<int>(std::lround(screenTextSize(p.c) * CELL_HEIGHT_OF_SIZE_1));
}

int textCellWidth(const PlotContext& p) {
  return static_cast<int>(std::lround(screenTextSize(p.c) * CELL_WIDTH_OF_SIZE_1));
}

std::optional<TEXT_BOX> textBox(const PlotContext& p, int x, int y, const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const long long w = textCellWidth(p);
  const long long end = static_cast<long long>(text.find_last_not_of(' ')) + 1;
  return TEXT_BOX{x + w * static_cast<long long>(first), x + w * end, y, static_cast<long long>(y) + textCellHeight(p)};
}

void keepDrawnText(PlotContext& p, int x, int y, const std::string& text) {
  if (const std::optional<TEXT_BOX> box = textBox(p, x, y, text)) p.graph.drawn.push_back(*box);
}

bool coversDrawnText(const PlotContext& p, const TEXT_BOX& box) {
  return std::any_of(p.graph.drawn.begin(), p.graph.drawn.end(), [&](const TEXT_BOX& t) {
    return box.x0 < t.x1 && t.x0 < box.x1 && box.y0 < t.y1 && t.y0 < box.y1;
  });
}

int withinTopEdge(const PlotContext& p, int y) { return std::min(y, PLOT_TOP_EDGE - textCellHeight(p)); }

void WRTSS(PlotContext& p, int IIX, int IIY, const std::string& CBUFF, int ICOL) {
  const std::string line = trimRight(CBUFF);
  if (line.empty()) return;
  kit::Drawing& g = *p.kit.drawing;
  SETCOLOUR(p, ICOL);
  const int y = withinTopEdge(p, IIY);
  g.moveTo(IIX, y);
  // Small screens take the larger size; it is set again before every text
  // there, since the memory then holds 0.6.
  if (p.d.SIZELAST != 0.5) SETTEXTSIZE(p);
  g.textOut(CBUFF);
  keepDrawnText(p, IIX, y, CBUFF);
  // A log that cannot be written loses only its echo: the text is on the
  // screen, and the next line tries the file again.
  if (p.c.LOGON) APPENDLOGLINE(p.c.LOGFILE, line);
}

void SETTEXTSIZE(PlotContext& p) {
  const double size = screenTextSize(p.c);
  p.kit.drawing->charSize(size, size);
  p.d.SIZELAST = size;
}

void POSITN(PlotContext& p) {
  ZELVANE_DATA& d = p.d;
  POSITN_STATE& s = p.positn;
  const int TOP = d.MRG(4) - 10 * d.ICSV;
  if (s.FIRST) {
    s.FIRST = false;
    s.IXXX = d.IX;
    s.IYYY = d.IY;
    d.LOWR = d.IY > TOP ? d.IY - TOP : 0;
    d.IY -= d.LOWR;
  } else {
    const double hv = d.ICSV / 2.0, hh = d.ICSH / 2.0;
    const bool moved = d.IY > s.IYYY + hv || d.IY < s.IYYY - hv || d.IX > s.IXXX + hh || d.IX < s.IXXX - hh;
    if (moved) {
      d.LOWR = 0;
      s.IXXX = d.IX;
      s.IYYY = d.IY;
    } else {
      // A block that would begin in the bottom two lines starts at the cursor again.
      if (static_cast<double>(d.IY) - d.LOWR < 2.0 * d.ICSV) d.LOWR = 0;
      d.IY -= d.LOWR;
    }
  }
  // A block placed at the page's top edge starts just low enough that its
  // first line stays on the page, and the lines under it keep their pitch.
  d.IY = withinTopEdge(p, d.IY);
  p.kit.drawing->moveTo(d.IX, d.IY);
  if (p.handler != nullptr) p.handler->WINCHECK(nullptr, nullptr, nullptr, false);
  p.c.LOGON = true;
}

void CURSOR(PlotContext& p, int& ICH, int& IXCUR, int& IYCUR) {
  if (p.handler == nullptr) throw std::logic_error("CURSOR: no event handler to wait on");
  ICH = 0;
  while (ICH == 0) p.handler->WINCHECK(&ICH, &IXCUR, &IYCUR, true);
}

kit::WIN_MESSAGE NEXTBUTTON(PlotContext& p) {
  for (;;) {
    kit::WIN_MESSAGE m;
    const int type = p.kit.events->wait(m);
    if (type == kit::EV_PUSHBUTTON) return m;
    if (type == kit::EV_CLOSEREQUEST && p.handler != nullptr) p.handler->CLOSEWARNING(m.WIN);
  }
}

void DATIME(const kit::ClockTime& t, std::string& DBUF, std::string& TBUF) {
  char d[32], h[32];
  std::snprintf(d, sizeof d, "%02d/%02d/%04d", t.month % 100, t.day % 100, t.year % 10000);
  std::snprintf(h, sizeof h, "%02d:%02d:%02d.%03d", t.hour % 100, t.minute % 100, t.second % 100,
                t.millisecond % 1000);
  DBUF = d;
  TBUF = h;
}

void DATIME(kit::OperatingSystem& os, std::string& DBUF, std::string& TBUF) { DATIME(os.now(), DBUF, TBUF); }

}  // namespace zv
