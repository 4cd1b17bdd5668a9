#pragma once
// What the plot-file writers share: the pages recorded (at least one), the
// file of each page for the formats that hold one page a file, the writing
// of a file with the system's reason when it fails, and the plot space
// placed on a writer's own coordinates.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/hardcopy.h"
#include "kit/files/held_file.h"
#include "kit/picture.h"

namespace kit {

// The pages to write: those recorded, or one blank page when nothing was.
std::vector<Picture> pagesToWrite(const std::vector<Picture>& recorded);

// The file of page n (1 the first): the name itself, then the name with
// "-n" before its extension (the "." after the last "/"), or at its end.
std::string pageFileName(const std::string& fileName, int page);

// Writes the bytes into the file, replacing what it held. A file whose
// writing failed part way is removed, so that no plot stays cut short, and
// the error says so. The file the program holds open (`held`) is refused
// and left as it is.
std::optional<PlotFileError> writePlotFile(const std::string& file, const std::string& bytes,
                                           const HeldFile* held = nullptr);

// Removes a plot file that was not written whole, when the name is a plain
// file (a symbolic link or a device stays); what became of it, in words for
// a message box, blank when there is nothing to tell.
std::string removeCutShort(const std::string& file);

// One file per page, page n into pageFileName(fileName, n), each tried:
// a file that cannot be written takes no other page with it. `page` gives a
// page's bytes, blank when it cannot encode the page. Returns each file not
// written and why, in page order.
std::vector<PlotFileError> writePagesApart(const std::vector<Picture>& recorded, const std::string& fileName,
                                           const std::function<std::string(const Picture&)>& page,
                                           const HeldFile* held = nullptr);

// The plot space on a device area of `width` x `height` units, origin at
// its lower left corner, y up: one scale for both axes.
struct PageMap {
  double scale = 1.0;  // device units per plot unit
  PlotRect units;
  double x(double plotX) const { return (plotX - units.x0) * scale; }
  double y(double plotY) const { return (plotY - units.y0) * scale; }
};

// The plot space itself when its sides are usable, else the standard one.
PlotRect usableUnits(const PlotRect& units);
// A map that puts the plot space `width` device units wide.
PageMap pageMapForWidth(const PlotRect& units, double width);
// The device height of the plot space at that width.
double pageHeightForWidth(const PlotRect& units, double width);

// A device coordinate as an integer: rounded, kept within +-limit, and 0
// for a value that is not a number.
long deviceUnits(double v, long limit);

}  // namespace kit
