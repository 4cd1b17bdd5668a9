#pragma once
// The program's user reference: four pages of plain text, built from the
// element-type table and the program's facts. Columns are aligned with tabs
// at stops every 8 characters, as the text viewer shows them.
#include <array>
#include <string>
#include <vector>

#include "text/format_data.h"

namespace zv {

inline constexpr int HELP_PAGE_COUNT = 4;
inline constexpr std::size_t HELP_LINE_LIMIT = 150;  // characters of one line

// The lines of page 1 to 4, without line ends: 1 the data-file names and
// the settings, 2 the commands and the element types, 3 the element
// parameters, 4 the types of matching.
std::vector<std::string> HELPLINES(const FORMATDATA& fd, int page);

// A page's text: every line cut at HELP_LINE_LIMIT characters, without its
// trailing blanks, and ended by "\n" (a blank line is an empty line).
std::string PAGETEXT(const std::vector<std::string>& lines);

// The texts of the four pages.
std::array<std::string, HELP_PAGE_COUNT> HELPPAGES(const FORMATDATA& fd);

// The width of a line as shown, tabs taken to the next stop of 8.
std::size_t shownWidth(const std::string& line);

// The width of a page text's widest line as shown, at most HELP_LINE_LIMIT.
int pageColumns(const std::string& text);

}  // namespace zv
