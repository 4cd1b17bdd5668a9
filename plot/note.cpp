#include "plot/note.h"

#include <algorithm>

#include "plot/primitives.h"
#include "plot/screen_text.h"
#include "resources/dialog_ids.h"

namespace zv {

namespace {

constexpr std::size_t NOTE_LENGTH = 60;

// The first 60 characters of the typed text on one line, padded with blanks.
// A character of several bytes is not cut in half.
std::string noteText(std::string typed) {
  std::replace(typed.begin(), typed.end(), '\n', ' ');
  if (typed.size() > NOTE_LENGTH) {
    std::size_t end = NOTE_LENGTH;
    while (end > 0 && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) --end;
    typed.resize(end);
  }
  typed.resize(std::max(typed.size(), NOTE_LENGTH), ' ');
  return typed;
}

}  // namespace

void NOTE(PlotContext& p, int IX_NOTE, int IY_NOTE) {
  kit::Drawing& g = *p.kit.drawing;
  kit::Dialogs& dlg = *p.kit.dialogs;
  g.moveTo(IX_NOTE, IY_NOTE);
  dlg.select(IDD_INPUTTEXT);
  dlg.title("write note on screen");
  dlg.putString(IDF_STRING1, " ");
  dlg.show(-1, -1, IDF_STRING1);
  for (;;) {
    const kit::WIN_MESSAGE m = NEXTBUTTON(p);
    if (m.VALUE1 != IDOK && m.VALUE1 != IDCANCEL) continue;
    dlg.hide();
    if (m.VALUE1 == IDCANCEL) return;
    const std::string XXX = noteText(dlg.getString(IDF_STRING1));
    if (trimRight(XXX).empty()) return;
    // Its own colour and size, whatever the last command left.
    SETCOLOUR(p, 1);
    SETTEXTSIZE(p);
    g.moveTo(IX_NOTE, withinTopEdge(p, IY_NOTE));
    g.textOut(XXX);
    keepDrawnText(p, IX_NOTE, withinTopEdge(p, IY_NOTE), XXX);
    return;
  }
}

}  // namespace zv
