#include "plot/under_column.h"

#include <algorithm>

#include "plot/ellipse.h"
#include "plot/screen_text.h"

namespace zv {

namespace {

// The last blank at or before `last` and after `first` where the line may
// break: not in the blanks that pad a value after its "=", which stays
// with its name. npos when there is none.
std::size_t breakBefore(const std::string& text, std::size_t last, std::size_t first) {
  for (std::size_t b = text.rfind(' ', last); b != std::string::npos && b > first; b = text.rfind(' ', b - 1)) {
    const std::size_t before = text.find_last_not_of(' ', b);
    if (before != std::string::npos && text[before] != '=') return b;
    if (before == std::string::npos || before <= first) break;
    b = before + 1;  // on to the blank before the word ending there
  }
  return std::string::npos;
}

}  // namespace

std::vector<std::string> breakAtBlanks(const std::string& line, int cells) {
  const std::string text = trimRight(line);
  const std::size_t indent = std::min(text.find_first_not_of(' '), text.size());
  // A piece holds at least one character after its indent.
  const std::size_t width = std::max(static_cast<std::size_t>(std::max(cells, 1)), indent + 1);
  std::vector<std::string> pieces;
  std::size_t from = 0;  // the first piece starts with the line's own indent
  while (from < text.size()) {
    const std::string lead = pieces.empty() ? std::string() : text.substr(0, indent);
    const std::size_t room = width - lead.size();
    if (text.size() - from <= room) {
      pieces.push_back(lead + text.substr(from));
      break;
    }
    // The last blank that leaves a piece of room characters or fewer before
    // it, past the indent so that the piece holds a word.
    const std::size_t firstWord = pieces.empty() ? indent : from;
    std::size_t cut = breakBefore(text, from + room, firstWord);
    if (cut == std::string::npos) cut = from + room;  // one word wider than a piece
    pieces.push_back(lead + trimRight(text.substr(from, cut - from)));
    from = text.find_first_not_of(' ', cut);
    if (from == std::string::npos) break;
  }
  return pieces;
}

UnderColumnPlace UNDERCOLUMN(PlotContext& p, const std::string& line) {
  const ZELVANE_DATA& d = p.d;
  GRAPH_TEXTS& g = p.graph;
  UnderColumnPlace place;
  // From the column's leftmost lines (the emittances) to 100 short of the
  // right panels, and no further than their labels reach to the left.
  const int IXSTART = (d.MRG(1) + d.MRG(2)) / 2 - 8 * d.ICSH;
  place.x = IXSTART - 9 * d.ICSH;
  const int right = std::min(d.MRG(2) - d.IXW - 100, rightLabelsStart(d));
  const int ICSH = std::max(d.ICSH, 1);
  place.pieces = breakAtBlanks(line, (right - place.x) / ICSH);
  const int lines = static_cast<int>(place.pieces.size());

  const std::string text = trimRight(line);
  for (const auto& [standing, y] : g.under)
    if (standing == text) {
      place.y = y;
      return place;
    }
  const int first = g.columnEnd != 0 ? g.columnEnd - d.ICSV : d.MRG(4) + d.ICSV / 4;
  place.y = g.nextUnder != 0 ? g.nextUnder : first;
  // The last piece's cell stays above the profile panel and its scale texts.
  if (place.y - (lines - 1) * d.ICSV < d.MRG(3) + d.IYP) {
    place.y = first;
    g.under.clear();
  }
  g.under.emplace_back(text, place.y);
  g.nextUnder = place.y - lines * d.ICSV;
  return place;
}

}  // namespace zv
