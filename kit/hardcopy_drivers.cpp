#include "kit/hardcopy_drivers.h"

#include "kit/hardcopy.h"

namespace kit {

std::string hardCopyDriverName(int driver) {
  switch (driver) {
    case HC_HPGL: return "HP-GL";
    case HC_POSTSCRIPT: return "PostScript";
    case HC_SVG: return "SVG";
    case HC_PCL: return "HP PCL/Epson/IBM";
    case HC_BITMAP: return "BMP/PCX/PNG bit image";
    case HC_DXF: return "AutoCAD DXF format";
    case HC_CGM: return "CGM format";
    case HC_PRINTMANAGER: return "Windows Print Manager";
    case HC_METAFILE: return "Windows Metafile";
    case HC_HPGL2: return "HP-GL/2";
    default: return "driver " + std::to_string(driver);
  }
}

std::string hardCopyUnavailable(int driver) {
  if (driver == HC_SVG) return {};
  if (driver == HC_PRINTMANAGER || driver == HC_METAFILE)
    return "The " + hardCopyDriverName(driver) + " driver exists only on Windows.";
  return "The " + hardCopyDriverName(driver) + " driver is not available yet." + "\r" +
         "No plot file is written; choose the SVG driver for a plot file.";
}

}  // namespace kit
