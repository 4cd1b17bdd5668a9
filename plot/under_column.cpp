#include "plot/under_column.h"

#include <algorithm>
#include <optional>
#include <utility>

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
  std::vector<std::string> pieces = breakAtBlanks(line, (right - place.x) / ICSH);

  const std::string text = trimRight(line);
  for (const auto& [standing, y] : g.under)
    if (standing == text) {
      place.y = y;
      place.pieces = std::move(pieces);
      return place;
    }
  // The lines keep the order the traces wrote them in: once one found no
  // room, a later one drawn below the others would seem to follow it.
  if (g.underFull || pieces.empty()) return place;
  const int lines = static_cast<int>(pieces.size());
  const int first = g.columnEnd != 0 ? g.columnEnd - d.ICSV : d.MRG(4) + d.ICSV / 4;
  const auto fits = [&](int y) {
    for (int k = 0; k < lines; ++k) {
      const std::optional<TEXT_BOX> box = textBox(p, place.x, y - k * d.ICSV, pieces[static_cast<std::size_t>(k)]);
      if (box && coversDrawnText(p, *box)) return false;
    }
    return true;
  };
  // The first place from the next free line down where no piece covers a
  // text on the picture (the column's, the element row's, the profile
  // panel's scales, earlier lines here), the last piece on the plot area.
  const int lowest = d.MRG(3) + (lines - 1) * d.ICSV;
  for (int y = g.nextUnder.value_or(first); y >= lowest && d.ICSV > 0; y -= d.ICSV) {
    if (!fits(y)) continue;
    g.under.emplace_back(text, y);
    g.nextUnder = y - lines * d.ICSV;
    place.y = y;
    place.pieces = std::move(pieces);
    return place;
  }
  g.underFull = true;
  return place;
}

}  // namespace zv
