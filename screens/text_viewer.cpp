#include "screens/text_viewer.h"

#include "plot/screen_text.h"
#include "resources/dialog_ids.h"

namespace zv {

namespace {

void showPage(kit::Dialogs& dlg, const ViewerPage& page) {
  dlg.title(page.title);
  dlg.putString(IDF_STRING2, page.text);
  dlg.fitColumns(IDF_STRING2, page.columns);
}

}  // namespace

void TEXTVIEWER(PlotContext& p, const ViewerPage& first, const ViewerTurn& turn) {
  kit::Dialogs& dlg = *p.kit.dialogs;
  dlg.select(IDD_DIALOG02);
  const bool pages = static_cast<bool>(turn);
  dlg.fieldState(IDF_LASTPAGE, pages);
  dlg.fieldState(IDF_NEXTPAGE, pages);
  showPage(dlg, first);
  dlg.show(p.c.HELPWINXPOS, p.c.HELPWINYPOS);
  dlg.setField(IDF_STRING2);
  for (;;) {
    const kit::WIN_MESSAGE m = NEXTBUTTON(p);
    // A button of another dialog (one a running command shows) is not the viewer's.
    if (m.WIN != IDD_DIALOG02) continue;
    // The close warning may have shown a box: the viewer is the one acted on.
    dlg.select(IDD_DIALOG02);
    const kit::DialogPosition at = dlg.position();
    p.c.HELPWINXPOS = at.x;
    p.c.HELPWINYPOS = at.y;
    if (m.VALUE1 == IDOK || m.VALUE1 == IDCANCEL) {
      dlg.hide();
      return;
    }
    if (!pages || (m.VALUE1 != IDF_LASTPAGE && m.VALUE1 != IDF_NEXTPAGE)) continue;
    if (const std::optional<ViewerPage> next = turn(m.VALUE1 == IDF_NEXTPAGE ? 1 : -1)) showPage(dlg, *next);
  }
}

}  // namespace zv
