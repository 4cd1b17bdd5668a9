/*
 * Picks the writer for the job's driver and output form and writes the recorded pages with it.
 * PostScript in form 0 and PCL build one string holding every page and write it once through
 * writePlotFile. Every other format hands a callable from one Picture to its bytes to
 * writePagesApart. Both paths are given the held file, and both return the failures as a list that
 * is empty when every write succeeded.
 */
#include "kit/qt/plot_file_writers.h"

#include "kit/plot_files/cgm_plot_file.h"
#include "kit/plot_files/dxf_plot_file.h"
#include "kit/hardcopy_drivers.h"
#include "kit/plot_files/hpgl2_plot_file.h"
#include "kit/plot_files/hpgl_plot_file.h"
#include "kit/plot_files/plot_pages.h"
#include "kit/plot_files/postscript_plot_file.h"
#include "kit/qt/image_plot_file.h"
#include "kit/qt/pcl_plot_file.h"
#include "kit/qt/pcx_plot_file.h"
#include "kit/qt/svg_plot_file.h"

namespace kit {

std::vector<PlotFileError> writePlotFiles(const PlotFileJob& job, const std::vector<Picture>& pages) {
  const PlotRect& u = job.units;
  // The page lambdas below capture u and job by reference and run before writePlotFiles returns.
  const auto apart = [&](auto page) { return writePagesApart(pages, job.fileName, page, &job.held); };
  // The formats that hold every page in one file.
  const auto whole = [&](const std::string& bytes) {
    std::vector<PlotFileError> failed;
    // A result that tests false means the write succeeded; otherwise the error it holds is moved
    // into the list.
    if (auto one = writePlotFile(job.fileName, bytes, &job.held)) failed.push_back(std::move(*one));
    return failed;
  };
  switch (job.driver) {
    case HC_HPGL: return apart([&](const Picture& p) { return hpglPage(p, u, job.pens); });
    case HC_HPGL2: return apart([&](const Picture& p) { return hpgl2Page(p, u); });
    case HC_POSTSCRIPT:
      // Form 0 is one PostScript file of all pages; any other form gives one EPS file per page.
      if (job.form == 0) return whole(postscriptFile(pages, u));
      return apart([&](const Picture& p) { return epsPage(p, u); });
    case HC_SVG: return apart([&](const Picture& p) { return svgPage(p, u); });
    case HC_PCL: return whole(pclFile(pages, u));
    case HC_BITMAP:
      // Forms 1 and 2 both give BMP and form 3 gives PNG; every other form, 0 included, gives PCX.
      if (job.form == 1 || job.form == 2) return apart([&](const Picture& p) { return imagePage(p, u, "BMP"); });
      if (job.form == 3) return apart([&](const Picture& p) { return imagePage(p, u, "PNG"); });
      return apart([&](const Picture& p) { return pcxPage(p, u); });
    case HC_DXF: return apart([&](const Picture& p) { return dxfPage(p, u); });
    case HC_CGM: return apart([&](const Picture& p) { return cgmPage(p, u); });
    // A driver with no writer here writes nothing and reports hardCopyUnavailable's text against
    // the job's file name.
    default: return {PlotFileError{job.fileName, hardCopyUnavailable(job.driver), {}}};
  }
}

}  // namespace kit
