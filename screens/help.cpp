/*
 * Builds the help page texts at the first call, then shows the chosen page in the text viewer and
 * leafs through the pages in a ring.
 */
#include "screens/help.h"

#include <algorithm>

#include "screens/text_viewer.h"

namespace zv {

std::string HELPTITLE(const FORMATDATA& fd, int page) { return "Zelvane Help, Page " + ICHN(fd, page); }

void HELP(PlotContext& p, HELP_STATE& s, int IPAGE_START) {
  if (!s.SETUPDONE) {
    s.PAGE = HELPPAGES(p.fd);
    s.SETUPDONE = true;
  }
  s.IPAGE = std::clamp(IPAGE_START + 1, 1, HELP_PAGE_COUNT);
  const auto page = [&p, &s] {
    const std::string& text = s.PAGE[static_cast<std::size_t>(s.IPAGE - 1)];
    return ViewerPage{HELPTITLE(p.fd, s.IPAGE), text, pageColumns(text)};
  };
  TEXTVIEWER(p, page(), [&s, &page](int step) -> std::optional<ViewerPage> {
    // Steps wrap both ways: with 4 pages, page 4 and step +1 give (3 + 1 + 4) % 4 + 1 = 1, page 1
    // and step -1 give 4.
    s.IPAGE = (s.IPAGE - 1 + step + HELP_PAGE_COUNT) % HELP_PAGE_COUNT + 1;
    return page();
  });
}

}  // namespace zv
