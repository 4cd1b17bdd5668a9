/*
 * Shares work among the plot-file writers. It picks the pages to write and names each page's file.
 * It writes the bytes through openWriteTarget and removes a plain file left partly written. It
 * maps the plot space onto device coordinates, with usableUnits guarding every division by a side.
 */
#include "kit/plot_files/plot_pages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "kit/files/in_place_write.h"
#include "kit/files/write_target.h"

namespace kit {

std::vector<Picture> pagesToWrite(const std::vector<Picture>& recorded) {
  if (recorded.empty()) return {Picture{}};
  return recorded;
}

std::string pageFileName(const std::string& fileName, int page) {
  if (page <= 1) return fileName;
  const std::size_t slash = fileName.rfind('/');
  const std::size_t dot = fileName.rfind('.');
  // A dot counts only after the last slash: "out.d/plot" becomes "out.d/plot-2", while "plot.hpgl"
  // becomes "plot-2.hpgl".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string mark = "-" + std::to_string(page);
  if (!hasExtension) return fileName + mark;
  return fileName.substr(0, dot) + mark + fileName.substr(dot);
}

std::optional<PlotFileError> writePlotFile(const std::string& file, const std::string& bytes, const HeldFile* held) {
  if (isHeldFile(held, file)) return PlotFileError{file, held->why, {}};
  // An empty string is how an encoder reports failure, so nothing is opened or cut.
  if (bytes.empty()) return PlotFileError{file, "The page could not be encoded.", {}};
  // Cut only once it is known to be no file held open, here or by another copy.
  WriteTarget f = openWriteTarget(
      file, {.flags = O_WRONLY | O_CREAT, .mode = 0666, .held = held, .devices = true, .cut = true});
  if (f.fd < 0) return PlotFileError{file, f.why, {}};
  // The write's error is reported before the close's; either one sends the file to removeCutShort.
  const int writeErr = writeAll(*f.calls, f.fd, bytes.data(), bytes.size());
  const int closeErr = f.close();
  if (writeErr == 0 && closeErr == 0) return std::nullopt;
  return PlotFileError{file, errorText(writeErr != 0 ? writeErr : closeErr), removeCutShort(file)};
}

std::string removeCutShort(const std::string& file) {
  struct stat st {};
  // lstat looks at the name itself, so a link is seen as a link, not followed; a name that is gone
  // leaves nothing to tell.
  if (::lstat(file.c_str(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode)) {
    // A link is the user's: the file it names stays, cut short.
    struct stat named {};
    const bool plain = S_ISLNK(st.st_mode) && ::stat(file.c_str(), &named) == 0 && S_ISREG(named.st_mode);
    return plain ? "The file it links to was not written whole." : "";
  }
  if (::unlink(file.c_str()) != 0)
    return std::string("The file was not written whole, and could not be removed: ") + std::strerror(errno) + ".";
  return "The file was not written whole and has been removed.";
}

std::vector<PlotFileError> writePagesApart(const std::vector<Picture>& recorded, const std::string& fileName,
                                           const std::function<std::string(const Picture&)>& page,
                                           const HeldFile* held) {
  const std::vector<Picture> pages = pagesToWrite(recorded);
  std::vector<PlotFileError> failed;
  // Every page is tried whatever happened to earlier ones; numbering starts at 1, so the first
  // page keeps the bare name.
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (auto one = writePlotFile(pageFileName(fileName, static_cast<int>(i) + 1), page(pages[i]), held))
      failed.push_back(std::move(*one));
  return failed;
}

PlotRect usableUnits(const PlotRect& u) {
  const double w = u.x1 - u.x0, h = u.y1 - u.y0;
  // Sides that are zero, negative or not finite fall back to a default PlotRect.
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.0 || h <= 0.0) return PlotRect{};
  return u;
}

PageMap pageMapForWidth(const PlotRect& units, double width) {
  const PlotRect u = usableUnits(units);
  return {width / (u.x1 - u.x0), u};
}

double pageHeightForWidth(const PlotRect& units, double width) {
  const PlotRect u = usableUnits(units);
  return width * (u.y1 - u.y0) / (u.x1 - u.x0);
}

long deviceUnits(double v, long limit) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  // Clamping before the cast keeps huge or infinite values out of long: 1e12 with limit 8388607
  // gives 8388607.
  if (r >= static_cast<double>(limit)) return limit;
  if (r <= -static_cast<double>(limit)) return -limit;
  return static_cast<long>(r);
}

}  // namespace kit
