#pragma once
// The help pages: the four pages of the user reference shown in the text
// viewer, dialog 102, and leafed through in a ring.
#include <array>
#include <string>

#include "plot/plot_context.h"
#include "screens/help_pages.h"

namespace zv {

// What the help keeps for the whole run: the page texts, built at its
// first call, and the page shown.
struct HELP_STATE {
  bool SETUPDONE = false;
  std::array<std::string, HELP_PAGE_COUNT> PAGE;
  int IPAGE = 1;
};

// Shows page IPAGE_START + 1 (IPAGE_START 0 to 3) at the viewer's remembered
// place, with both page buttons enabled: "Next Page" after page 4 shows
// page 1, "Previous Page" before page 1 page 4. Returns when the viewer is
// closed.
void HELP(PlotContext& p, HELP_STATE& s, int IPAGE_START);

// "Zelvane Help, Page 3".
std::string HELPTITLE(const FORMATDATA& fd, int page);

}  // namespace zv
