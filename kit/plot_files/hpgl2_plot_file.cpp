/*
 * Builds an HP-GL/2 page by declaring one pen per distinct kit colour, in the order of first use,
 * and passing the shared HP-GL drawing a lookup from colour to pen.
 */
#include "kit/plot_files/hpgl2_plot_file.h"

#include <algorithm>
#include <vector>

#include "kit/plot_files/hpgl_plot_file.h"
#include "kit/picture_colours.h"

namespace kit {

std::string hpgl2Page(const Picture& page, const PlotRect& units) {
  // Pens 1, 2, ... in the order the colours are first used.
  std::vector<int> colours;
  for (const PictureOp& op : page.ops)
    if (std::find(colours.begin(), colours.end(), op.colour) == colours.end()) colours.push_back(op.colour);
  // A page with no operations still declares one pen, so NP is never given a count of zero.
  if (colours.empty()) colours.push_back(0);
  std::string out = "IN;\nNP" + std::to_string(colours.size()) + ";\n";
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb c = colourRgb(colours[i]);
    out += "PC" + std::to_string(i + 1) + "," + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
           std::to_string(c.b) + ";\n";
  }
  // A colour's pen is its index in the list plus one; every op's colour was added above, so the
  // lookup always finds it.
  const auto penOf = [&colours](int colour) {
    return static_cast<int>(std::find(colours.begin(), colours.end(), colour) - colours.begin()) + 1;
  };
  return out + hpglDrawing(page, units, penOf) + "PU;SP0;\n";
}

}  // namespace kit
