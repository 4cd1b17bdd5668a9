#include "app/recording_stop.h"

#include <vector>

#include "resources/menu_ids.h"

namespace zv {

namespace {

// Each file with the system's words and what became of the part written;
// several files apart by a blank line.
std::string notWrittenText(const ZV_CTRL& c, const std::vector<kit::PlotFileError>& failed) {
  std::string text = failed.size() == 1 ? "The plot file could not be written:" : "The plot files could not be written:";
  for (std::size_t i = 0; i < failed.size(); ++i) {
    const kit::PlotFileError& f = failed[i];
    text += (i == 0 ? c.CRTN : c.CRCR) + f.file + c.CRTN + f.reason;
    if (!f.partWritten.empty()) text += c.CRTN + f.partWritten;
  }
  return text;
}

}  // namespace

void stopRecording(Program& p) {
  p.C.HARDCOPY = false;
  const std::vector<kit::PlotFileError> failed = p.kit.hardcopy->stop();
  p.kit.windows->menuCheck(ID_STOP, true);
  p.kit.windows->menuCheck(ID_START, false);
  // The start tried the first page's file only: a later one fails here.
  if (!failed.empty())
    p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, notWrittenText(p.C, failed),
                            "Hard Copy");
}

void finishRecording(Program& p) {
  if (p.kit.hardcopy == nullptr) return;
  if (p.C.HARDCOPY || p.kit.hardcopy->recording()) stopRecording(p);
}

}  // namespace zv
