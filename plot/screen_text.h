#pragma once
// Screen text and the text cursor: a line of text in plot units with its log
// echo, the placing of a block of lines, the wait for the next command, and
// the date and time texts.
#include <optional>
#include <string>

#include "kit/os.h"
#include "plot/plot_context.h"

namespace zv {

// Draws CBUFF at (IIX, IIY) in colour ICOL, trailing blanks included, and
// appends it (without them) to the log while LOGON is on. A blank text does
// nothing.
void WRTSS(PlotContext& p, int IIX, int IIY, const std::string& CBUFF, int ICOL);

// The character size of screen text: 0.6 on screens at most 800 pixels
// wide, else 0.5; set, and kept in SIZELAST.
void SETTEXTSIZE(PlotContext& p);

// Places the next block of text at the cursor (IY, LOWR), handles pending
// window events and switches the log echo on.
void POSITN(PlotContext& p);

// Waits through the event handler until it returns a command code.
void CURSOR(PlotContext& p, int& ICH, int& IXCUR, int& IYCUR);

// The next push button in a dialog's own loop: a close request goes to the
// close warning (which acts only for the main window), every other event is
// taken and has no effect.
kit::WIN_MESSAGE NEXTBUTTON(PlotContext& p);

// The local date as MM/DD/YYYY and the time as hh:mm:ss.sss.
void DATIME(const kit::ClockTime& t, std::string& DBUF, std::string& TBUF);
void DATIME(kit::OperatingSystem& os, std::string& DBUF, std::string& TBUF);

// The text without its trailing blanks.
std::string trimRight(const std::string& s);

// The right edge of the plot space, in plot units.
inline constexpr int PLOT_RIGHT_EDGE = 4000;

// Where a text meant to start at x starts so that it ends at the plot
// space's right edge at the latest, its length (without trailing blanks)
// counted in character cells of ICSH: x itself when it fits. The screen and
// every plot file cut a text at that edge, and the right panels' texts reach
// it with the larger cell.
int withinRightEdge(const ZELVANE_DATA& d, int x, const std::string& text);

// The top edge of the plot space, in plot units.
inline constexpr int PLOT_TOP_EDGE = 3100;

// The height of the cell screen text is drawn in (the size SETTEXTSIZE
// sets): a text covers it from its baseline up.
int textCellHeight(const PlotContext& p);

// Where a text meant to stand at y stands so that its cell stays below the
// plot space's top edge: y itself when it does. The screen and every plot
// file cut a text there.
int withinTopEdge(const PlotContext& p, int y);

// The width of the cell screen text is drawn in.
int textCellWidth(const PlotContext& p);

// The cells of `text` drawn at (x, y) in screen text: from its first
// non-blank character to its last; none for a blank text.
std::optional<TEXT_BOX> textBox(const PlotContext& p, int x, int y, const std::string& text);

// Keeps the cells of a text just drawn at (x, y) among the picture's texts.
void keepDrawnText(PlotContext& p, int x, int y, const std::string& text);

// Whether `box` shares a cell with a text drawn on the picture.
bool coversDrawnText(const PlotContext& p, const TEXT_BOX& box);

}  // namespace zv
