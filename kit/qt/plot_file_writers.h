#pragma once
// The plot files of every driver that writes one, from the pages a hard
// copy recorded: which writer each driver and output form takes, and
// whether its pages go into one file or one file each.
#include <map>
#include <string>
#include <vector>

#include "kit/hardcopy.h"
#include "kit/picture.h"

namespace kit {

struct PlotFileJob {
  int driver = HC_SVG;
  int form = 0;  // the driver's output form (PostScript, bit image)
  std::string fileName;
  PlotRect units;
  std::map<int, int> pens;  // kit colour to HP-GL pen
  HeldFile held;            // the file the program holds open, which no page is written over
};

// Writes every page it can; each file that failed and why, in page order.
std::vector<PlotFileError> writePlotFiles(const PlotFileJob& job, const std::vector<Picture>& pages);

}  // namespace kit
