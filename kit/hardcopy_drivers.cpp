/*
 * Maps driver numbers to the name the Driver menu shows and to the reason a driver cannot write a
 * plot file. The Windows-only message is built from hardCopyDriverName, so renaming a driver
 * changes both texts.
 */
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
  switch (driver) {
    case HC_HPGL:
    case HC_POSTSCRIPT:
    case HC_SVG:
    case HC_PCL:
    case HC_BITMAP:
    case HC_DXF:
    case HC_CGM:
    // A blank text means the driver writes plot files. A driver added to the enum must be listed
    // here, or the default refuses it as unknown.
    case HC_HPGL2: return {};
    case HC_PRINTMANAGER:
    case HC_METAFILE: return "The " + hardCopyDriverName(driver) + " driver exists only on Windows.";
    default: return "There is no hard-copy driver " + std::to_string(driver) + ".";
  }
}

}  // namespace kit
