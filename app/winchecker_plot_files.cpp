// Naming of the plot files the hard copy writes: stem, three-digit number and
// the extension of the selected driver, in the folder current when the driver
// was chosen.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/winchecker.h"

namespace zv {

namespace {

struct DriverFile {
  int driver;
  const char* extension;
};

constexpr DriverFile DRIVER_FILES[] = {{1, ".hgl"}, {2, ".EPS"}, {3, ".SVG"}, {4, ".pcl"}, {6, ".PCX"},
                                       {8, ".dxf"}, {9, ".cgm"}, {11, ".wmf"}, {12, ".hgl"}};

// Kit colour number to plotter pen, for HP-GL.
constexpr int PEN_TABLE[][2] = {{223, 1}, {159, 5}, {96, 3},  {127, 7}, {31, 2},  {192, 6}, {64, 1}, {254, 1},
                                {239, 1}, {128, 3}, {95, 3},  {129, 7}, {16, 2},  {191, 6}, {63, 4}, {0, 1}};

std::string threeDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

bool exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec);
}

}  // namespace

void PLOTFILEFREE(WINCHECK_STATE& w) {
  for (;;) {
    w.SQFILE = threeDigits(w.ISEQ);
    w.HPPSFILE = w.FULLPATH + w.BASENAME + w.SQFILE + w.HPPSEXT;
    if (!exists(w.HPPSFILE) || w.ISEQ >= 999) return;
    ++w.ISEQ;
  }
}

void PLOTFILESETUP(Program& p) {
  WINCHECK_STATE& w = p.WC;
  w.BASENAME = "trace";
  bool named = false;
  for (const DriverFile& d : DRIVER_FILES)
    if (d.driver == w.IDRIVER) {
      w.HPPSEXT = d.extension;
      named = true;
    }
  if (w.IDRIVER == kit::HC_HPGL)
    for (const auto& pen : PEN_TABLE) p.kit.hardcopy->colourToPen(pen[0], pen[1]);
  if (w.IDRIVER == kit::HC_POSTSCRIPT) p.kit.hardcopy->setOption(kit::HCO_POSTSCRIPT_FORM, 1);  // EPS
  if (!named) {
    // The print manager names no file: the previous name stays.
    w.BASENAME.clear();
    return;
  }
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  w.FULLPATH = (ec ? std::string(".") : here.string()) + p.D.SLASH;
  PLOTFILEFREE(w);
}

}  // namespace zv
