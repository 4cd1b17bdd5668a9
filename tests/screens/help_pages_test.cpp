// The four help pages: their titles and headings, the command table as the
// help quotes it, the element types and their parameters as the table
// gives them, columns aligned at tab stops, lines within 150 characters and
// page 4 ending with an empty line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "resources/element_types.h"
#include "screens/help.h"
#include "screens/help_pages.h"

namespace zv {
namespace {

class HelpPages : public ::testing::Test {
 protected:
  // FILLCHN is called on the fixture's format data before HELPPAGES builds the page texts; the
  // tests later pass the same object to HELPLINES and HELPTITLE, so every call sees what SetUp
  // left there.
  void SetUp() override {
    FILLCHN(fd);
    pages = HELPPAGES(fd);
  }
  // The lines of a page text (each ended by "\n").
  std::vector<std::string> lines(int page) const {
    std::vector<std::string> out;
    // Pages are numbered from 1, so page 1 reads pages[0]. getline drops each "\n", and a text
    // ending in "\n\n" gives a last empty line: "a\n\n" splits into {"a", ""}. A final line
    // without "\n" is still returned.
    std::istringstream in(pages[static_cast<std::size_t>(page - 1)]);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  bool has(int page, const std::string& line) const {
    const auto l = lines(page);
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  // The index of the first line of `page` holding `text`, or -1.
  int find(int page, const std::string& text) const {
    const auto l = lines(page);
    // This matches a substring and returns the earliest hit, so a heading is also found inside a
    // longer line. A miss returns -1, and the ordering checks then fail because -1 is never
    // greater than `last`.
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  // The shown column at which the text after the last run of tabs starts.
  static std::size_t columnAfterTabs(const std::string& line) {
    // With no tab, find_last_of gives npos, npos + 1 wraps to 0, and the column is 0. Otherwise
    // this is the shown width of everything up to the last tab: "SIGI(5,5)\t\t" gives 16 from the
    // tab stops of 8.
    return shownWidth(line.substr(0, line.find_last_of('\t') + 1));
  }
  FORMATDATA fd;
  std::array<std::string, HELP_PAGE_COUNT> pages;
};

// Each line is held to the limit both in bytes and in shown width, because a tab can widen a short
// line past the limit.
TEST_F(HelpPages, EveryLineEndsItsBreakWithinTheLimitAndPageFourEndsEmpty) {
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    const std::string& text = pages[static_cast<std::size_t>(page - 1)];
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    for (const std::string& l : lines(page)) {
      EXPECT_LE(l.size(), HELP_LINE_LIMIT) << l;
      EXPECT_LE(shownWidth(l), HELP_LINE_LIMIT) << l;
      if (!l.empty()) {
        EXPECT_NE(l.back(), ' ') << l;
      }
    }
    // lines() yields one entry per "\n" when the text ends in one, so HELPLINES must also count
    // page 4's closing empty line.
    EXPECT_EQ(lines(page).size(), HELPLINES(fd, page).size());
  }
  const std::string& four = pages[3];
  // Page 4 ends in an empty line, while page 3 ends with its last text line only.
  EXPECT_EQ(four.substr(four.size() - 2), "\n\n");
  EXPECT_NE(pages[2].substr(pages[2].size() - 2), "\n\n");
  EXPECT_EQ(HELPTITLE(fd, 3), "Zelvane Help, Page 3");
}

// The width the viewer opens at: the page's widest line as shown, tabs taken
// to their stops, never more than a line holds.
TEST_F(HelpPages, APagesColumnsAreItsWidestLineAsShown) {
  // "\tcdefghijk" shows 8 + 9 = 17 columns, which is wider than the 16 letters of the last line.
  EXPECT_EQ(pageColumns("ab\n\tcdefghijk\nxyzxyzxyzxyzxyzx\n"), 17);  // the tab's line, not the longest text
  EXPECT_EQ(pageColumns("one line without its end"), 24);
  // 148 x's put the tab at stop 152 and "!" at 153, but the width is capped at 150.
  EXPECT_EQ(pageColumns(std::string(148, 'x') + "\t!\n"), 150);  // a tab past the limit
  // The trailing empty line adds no width, so the result is the 149 of the first line.
  EXPECT_EQ(pageColumns(std::string(149, 'x') + "\n\n"), 149);
  EXPECT_EQ(pageColumns(""), 0);
  for (int page = 1; page <= 4; ++page) {
    std::size_t widest = 0;
    for (const std::string& l : lines(page)) widest = std::max(widest, shownWidth(l));
    EXPECT_EQ(pageColumns(pages[static_cast<std::size_t>(page - 1)]), static_cast<int>(widest)) << page;
  }
}

TEST_F(HelpPages, ALineBeyondTheLimitIsCutAndLosesItsTrailingBlanks) {
  const std::string longLine = std::string(149, 'x') + "yz";
  // Trailing blanks are dropped ("\tkept  " becomes "\tkept", "   " becomes ""), and the
  // 151-character line is cut to 150, which keeps its "y".
  EXPECT_EQ(PAGETEXT({"\tkept  ", "   ", longLine, "", "end"}),
            "\tkept\n\n" + std::string(149, 'x') + "y\n\nend\n");
  // The line is 152 characters. The cut to 150 leaves 148 x's and two blanks, and trimming then
  // removes those blanks, so the cut must happen before the trim.
  EXPECT_EQ(PAGETEXT({std::string(148, 'x') + "   z"}), std::string(148, 'x') + "\n");  // cut, then trimmed
  // "ab" is 2 columns, the tab goes to stop 8, and "c" makes 9.
  EXPECT_EQ(shownWidth("ab\tc"), 9u);
  EXPECT_EQ(shownWidth("abcdefgh\t"), 16u);
  EXPECT_EQ(shownWidth(""), 0u);
}

TEST_F(HelpPages, PageOneHasItsTitleGroupsAndSettingsInOrder) {
  const auto l = lines(1);
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0], "Zelvane Input Parameters");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], "(Enter data in NAMELIST fashion--fields separated by spaces or commas)");
  // `last` carries over into the settings loop, so every setting must also come after the ZV.INI
  // heading.
  int last = -1;
  for (const char* heading : {"\tTransport System:", "\tBeam Characteristics:", "\tControl Parameters:",
                              "\tMatching Parameters:", "\tGraphic Display:", "\tOther Parameters:",
                              "Zelvane configuration settings in ZV.INI:"}) {
    const int at = find(1, heading);
    EXPECT_GT(at, last) << heading;
    last = at;
  }
  EXPECT_NE(find(1, "Description (for Yes/No values, action is for Yes setting)"), -1);
  for (const char* setting : {"MaxElements", "AlwaysBrowse", "CloseRequestWarning", "EscapeKeyActive", "EscapeKeyWarning",
                              "KeyboardEkeyActive", "KeyboardEkeyWarning", "StartNewLog", "RotateWarning"}) {
    const int at = find(1, std::string(setting) + "\t");
    EXPECT_GT(at, last) << setting;
    last = at;
  }
  // The names in the first column, the descriptions from column 24.
  for (const char* name : {"NT(MaxEl)\t", "A(5,MaxEl)\t", "SIGI(5,5)\t", "MVC(3,4)\t", "NP1,NP2\t", "IJPRIN(2,20)\t", "COMENT\t"}) {
    const int at = find(1, name);
    ASSERT_NE(at, -1) << name;
    // Column 24 is the third tab stop, where every description starts whatever the width of its
    // name.
    EXPECT_EQ(columnAfterTabs(lines(1)[static_cast<std::size_t>(at)]), 24u) << name;
  }
  EXPECT_NE(find(1, "3 for MT=2, 2 for MT=3 and 4"), -1);  // the conditions of type 2
}

TEST_F(HelpPages, PageTwoQuotesTheCommandTable) {
  const auto l = lines(2);
  EXPECT_EQ(l[0], "Letter Commands:");
  EXPECT_EQ(l[1].find_first_not_of('-'), std::string::npos);
  const std::vector<std::string> rows{
      "A|ADD|Add elements in beam line",           "C|OSTREL|Print beam parameters in Ostrel units",
      "K|PERIODIC|Generate a periodic system (rfq or dtl)", "Q|RFQ MATCH|Find match into RFQ radial matching section",
      "U|SEARCH|Search for match over a parameter range (mt=5)", "?|QUERY|Display data for one element",
      "@|APERTURE|Open/close profile/aperture data file", "&|COMMENT|Display comment written in data file"};
  for (const std::string& row : rows) {
    // Each row is split at its two '|' into key, keyword and text. The page line it looks for
    // reads "  A\t(ADD)\tAdd elements in beam line".
    const auto a = row.find('|'), b = row.find('|', a + 1);
    const std::string key = row.substr(0, a), keyword = row.substr(a + 1, b - a - 1), text = row.substr(b + 1);
    const int at = find(2, "  " + key + "\t(" + keyword + ")\t");
    ASSERT_NE(at, -1) << row;
    const std::string& line = l[static_cast<std::size_t>(at)];
    // The text after the last tab must equal the table's wording exactly, not merely contain it.
    EXPECT_EQ(line.substr(line.find_last_of('\t') + 1), text);
    EXPECT_EQ(columnAfterTabs(line), 24u) << line;
  }
  // Every letter but H, then the six signs, one line each.
  int commands = 0;
  // This counts lines that start with two blanks and have "\t(" at index 3, which means a
  // one-character key; 25 letters and six signs give 31.
  for (const std::string& line : l) commands += line.rfind("  ", 0) == 0 && line.find("\t(") == 3 ? 1 : 0;
  EXPECT_EQ(commands, 31);
  EXPECT_EQ(find(2, "  H\t"), -1);
  EXPECT_NE(find(2, "  N\t(MATCH)\t"), -1);
  EXPECT_EQ(find(2, "without the iteration print-out"), -1);
}

TEST_F(HelpPages, PageTwoListsTheSixteenTypesInTwoColumnsWithTheTablesCounts) {
  // Counts are indexed by code - 1. The right column reads counts[code + 7], so NT=15 takes
  // counts[14] = 1, as the ROTATE/TRANSLATE check below expects.
  const int counts[] = {1, 2, 2, 4, 4, 3, 5, 4, 5, 5, 5, 1, 3, 5, 1, 5};  // the parameters the maps read
  const auto page = lines(2);
  const int heading = find(2, "Transport System Element Types");
  ASSERT_NE(heading, -1);
  EXPECT_NE(find(2, "MaxElements"), -1);
  for (int code = 1; code <= 8; ++code) {
    SCOPED_TRACE(code);
    const ElementTypeEntry& left = *ELEMENTTYPE(code);
    const ElementTypeEntry& right = *ELEMENTTYPE(code + 8);
    const std::string l = "NT=" + std::to_string(code) + "\t" + std::string(left.helpName) + " (" +
                          std::to_string(counts[code - 1]) + ")";
    const std::string r = "NT=" + std::to_string(code + 8) + "\t" + std::string(right.helpName) + " (" +
                          std::to_string(counts[code + 7]) + ")";
    const int at = find(2, l);
    ASSERT_GT(at, heading);
    const std::string& line = page[static_cast<std::size_t>(at)];
    // The right entry must end the line.
    EXPECT_EQ(line.substr(line.size() - r.size()), r);
    // Its "NT=" must start at shown column 48, the sixth tab stop.
    EXPECT_EQ(shownWidth(line.substr(0, line.rfind("NT="))), 48u);  // the right column
  }
  EXPECT_NE(find(2, "NT=15\tROTATE/TRANSLATE (1)"), -1);
  EXPECT_NE(find(2, "NT=3\tQUADRUPOLE (2)"), -1);
}

TEST_F(HelpPages, PageThreeDescribesEveryParameterEachTypeReads) {
  const auto l = lines(3);
  EXPECT_EQ(l[0], "Element\t\t\tDescription of Parameters");
  int block = 0;
  for (int code = 1; code <= ELEMENT_TYPE_COUNT; ++code) {
    SCOPED_TRACE(code);
    const ElementTypeEntry& t = *ELEMENTTYPE(code);
    const int name = find(3, std::string(t.helpName) + "\t");
    // `block` rises with each name found, so the types must appear in code order.
    ASSERT_GT(name, block);
    block = name;
    EXPECT_EQ(l[static_cast<std::size_t>(name + 1)].rfind("NT=" + std::to_string(code), 0), 0u);
    for (int i = 1; i <= 5; ++i) {
      const ElementParameterText& par = t.parameter[static_cast<std::size_t>(i - 1)];
      // A(i) sits on row name + i - 1, so A(1) shares the name's line. A name at row 10 puts A(5)
      // at row 14.
      const std::size_t row = static_cast<std::size_t>(name + i - 1);
      const std::string head = "A(" + std::to_string(i) + ") - ";
      if (i > t.parameters) {
        // A parameter the type does not read must not show its "A(i) - " on that row. A row past
        // the page's end passes.
        EXPECT_EQ(row < l.size() ? l[row].find(head) : std::string::npos, std::string::npos);
        continue;
      }
      // With an empty unit no blank is added, as in "A(3) - I, Entrance-kick flag".
      const std::string want = head + std::string(par.symbol) + ", " + std::string(par.meaning) +
                               (par.unit.empty() ? "" : " " + std::string(par.unit));
      ASSERT_LT(row, l.size());
      EXPECT_EQ(l[row].substr(l[row].find_last_of('\t') + 1), want);
      EXPECT_EQ(columnAfterTabs(l[row]), 24u);
    }
  }
  // The RFQ cell's codes, one per line, below its A(5).
  const int rfq = find(3, "RFQ CELL\t");
  for (const RfqCellCode& c : RFQ_CELL_CODES) {
    const int at = find(3, "\t" + std::string(c.code) + "\t" + std::string(c.meaning));
    // The codes must lie on rows rfq + 5 to rfq + 13, below A(5) at rfq + 4.
    EXPECT_GT(at, rfq + 4) << c.code;
    EXPECT_LT(at, rfq + 14) << c.code;
  }
  EXPECT_NE(find(3, "A(3) - I, Entrance-kick flag"), -1);  // the solenoid's kick flags
  EXPECT_NE(find(3, "Energy gain [keV]"), -1);
  EXPECT_NE(find(3, "Change in beam current [mA]"), -1);
}

TEST_F(HelpPages, PageFourHasTheMatchingTypesAndTheCouplingSamples) {
  const auto l = lines(4);
  EXPECT_EQ(l[0], "Types of Matching (MT = 1 and 2) and Fitting (MT = 3 to 5)");
  EXPECT_EQ(l[1].find_first_not_of('-'), std::string::npos);
  EXPECT_LT(l[1].size(), l[0].size());  // a short rule
  const int heads = find(4, "Desired Values at N2");
  ASSERT_NE(heads, -1);
  EXPECT_EQ(l[static_cast<std::size_t>(heads)].rfind("Type\t", 0), 0u);
  EXPECT_NE(l[static_cast<std::size_t>(heads)].find("\tHow Specified"), std::string::npos);
  for (int mt = 1; mt <= 5; ++mt) {
    const int at = find(4, "MT=" + std::to_string(mt) + "\t");
    EXPECT_GT(at, heads) << mt;
    // The guard keeps a missing MT line (-1) from indexing l.
    if (at > 0) {
      // Column 80 is the tenth tab stop.
      EXPECT_EQ(columnAfterTabs(l[static_cast<std::size_t>(at)]), 80u) << mt;
    }
  }
  EXPECT_NE(find(4, "Enter MT only (BEAMI is Varied)"), -1);
  EXPECT_NE(find(4, "BEAMF(1:4) = Ax, Bx, Ay, By"), -1);
  EXPECT_NE(find(4, "CMV(1) = 'A(1,18)'"), -1);
  EXPECT_NE(find(4, "CMV(3) = '-A(1,24)'"), -1);
  // The empty last line comes from the page text's closing "\n\n".
  EXPECT_EQ(l.back(), "");
}

}  // namespace
}  // namespace zv
