/*
 * Builds the text of each help page. Each page is first composed as lines whose columns are lined
 * up with tabs, where a tab reaches the next multiple of eight columns. PAGETEXT then cuts each
 * line to HELP_LINE_LIMIT, strips its trailing blanks and joins the lines with line ends, and
 * HELPPAGES does this for every page. Page 1 lists the input parameters and the ZV.INI settings,
 * page 2 the letter commands and the element types in two columns, page 3 each type's parameters
 * from the element type table, and page 4 the matching types. pageColumns measures the widest
 * shown line of a finished page.
 */
#include "screens/help_pages.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "resources/element_types.h"

namespace zv {

namespace {

using Lines = std::vector<std::string>;
using Row = std::pair<const char*, const char*>;

// Tab stops every 8 columns; shownWidth counts with them, so the column arguments of tabTo are
// best given as multiples of 8.
constexpr std::size_t TAB = 8;

// `text` and tabs up to `column` (at least one tab).
std::string tabTo(std::string text, std::size_t column) {
  // The do-while adds one tab even when the text already reaches `column`, so a long name is still
  // parted from what follows. For example, "NT(MaxEl)" (9 wide) to 24: one tab reaches 16, a
  // second reaches 24, and the loop stops.
  do text += '\t';
  while (shownWidth(text) < column);
  return text;
}

std::string rule(std::size_t n) { return std::string(n, '-'); }

void add(Lines& out, std::initializer_list<std::string> lines) { out.insert(out.end(), lines); }

// A tab-indented heading over its rule, a line per name, a blank line.
void group(Lines& out, const std::string& heading, std::initializer_list<Row> rows) {
  // The rule has as many dashes as the heading has characters; the leading tab indents both lines
  // alike.
  add(out, {"\t" + heading, "\t" + rule(heading.size())});
  // Each name is padded with tabs to column 24, so the descriptions line up as long as no name is
  // 24 columns wide or wider.
  for (const auto& [name, text] : rows) out.push_back(tabTo(name, 24) + text);
  out.emplace_back();
}

Lines page1() {
  Lines out{"Zelvane Input Parameters", "", "(Enter data in NAMELIST fashion--fields separated by spaces or commas)", ""};
  group(out, "Transport System:",
        {{"NT(MaxEl)", "Element type of each element; type 0 ends the beam line (the types are on page 2)"},
         {"A(5,MaxEl)", "Parameters A(1) to A(5) of each element (described on page 3)"},
         {"FREQ", "RF frequency [MHz]"},
         {"ICHROM", "Chromatic correction of the thin-lens kicks when non-zero (default 0)"},
         {"PQEXT", "Reach of the fringe field of permanent-magnet quadrupoles, in inner radii (default 2.5)"}});
  group(out, "Beam Characteristics:",
        {{"BEAMI(4)", "Initial ellipse: Ax, Bx [mm/mrad], Ay, By [mm/mrad]"},
         {"EMITI(2)", "Initial emittances x, y [mm-mrad]"},
         {"BEAMCI(4)", "Initial centroid offsets: x [mm], x' [mrad], y [mm], y' [mrad]"},
         {"W", "Kinetic energy [MeV]"},
         {"ER", "Rest mass [MeV]"},
         {"Q", "Charge of the beam particles (signed)"},
         {"XI", "Effective beam current [mA]"},
         {"SIGI(5,5)", "Initial sigma matrix (used as given when IBS is 1 to 13)"}});
  group(out, "Control Parameters:",
        {{"N1", "First element of the trace"},
         {"N2", "Last element of the trace (below N1: the trace runs backwards)"},
         {"SMAX", "Longest step in most elements [mm] (default 5.0)"},
         {"PQSMAX", "Longest step in and near permanent-magnet quadrupoles [mm] (default 2.5)"},
         {"IBS", "Initial sigma matrix: 0 built from BEAMI and EMITI, 1 to 13 SIGI as given, 14 to 40 the beam of that hold slot"},
         {"NEL1", "Element at whose entrance the initial ellipses are printed"},
         {"NEL2", "Element at whose exit the final ellipses are printed"}});
  group(out, "Matching Parameters:",
        {{"MT", "Type of matching, 1 to 5 (page 4)"},
         {"NC", "Number of conditions, set from MT by M and N: 4 for MT=1 and 5, 3 for MT=2, 2 for MT=3 and 4"},
         {"MP(2,4)", "Parameter and element number of each matching variable (MT=3 to 5)"},
         {"MPE(4)", "Element numbers of the matching variables (alternate input to MP)"},
         {"MPP(4)", "Parameter numbers of the matching variables (alternate input to MP, default 1)"},
         {"CMV(4)", "Couplings of the matching variables as text, such as 'A(1,18)' (page 4)"},
         {"MVC(3,4)", "Couplings as numbers: parameter, element, 1 coupled directly or -1 inversely"},
         {"BEAMF(4)", "Wanted ellipse at N2 for MT=3 to 5: Ax, Bx, Ay, By"},
         {"DELTA", "Convergence criterion (default 5.0E-05; 0 takes the default)"},
         {"NIT", "Number of iterations (default 10)"}});
  group(out, "Graphic Display:",
        {{"NP1,NP2", "First and last element of the profile plot"},
         {"XM", "Position limit of the phase-space plots [mm]"},
         {"XMI,XMF", "XM of the initial and of the final plots [mm]"},
         {"XPM", "Angle limit of the phase-space plots [mrad]"},
         {"XPMI,XPMF", "XPM of the initial and of the final plots [mrad]"},
         {"YM", "Limit of the profile plot [mm]"},
         {"XC", "Limit of the centroid plot [mm]"},
         {"BETAX", "Limit of the beta-x curve [mm/mrad], drawn when non-zero"},
         {"BETAY", "Limit of the beta-y curve [mm/mrad], drawn when non-zero"}});
  group(out, "Other Parameters:",
        {{"NPRIN", "Number of parameter values printed on the graph (at most 20)"},
         {"IJPRIN(2,20)", "Parameter and element number of each printed value"},
         {"PE(20)", "Element numbers of the printed values (alternate input to IJPRIN)"},
         {"PP(20)", "Parameter numbers of the printed values (alternate input to IJPRIN)"},
         {"NXTRA", "Number of extra values printed on the graph"},
         {"EXTRA(10)", "The extra values"},
         {"CMT(MaxEl)", "Label of each element (at most 8 characters)"},
         {"COMENT", "File comment (at most 60 characters)"}});
  // The heading row uses the same stops as the settings below it: the keyword from column 0, the
  // default from 24 and the description from 32. For example, "Keyword" (7 wide) takes tabs to 24,
  // and "Default" then ends at 31, so one more tab reaches 32.
  add(out, {"Zelvane configuration settings in ZV.INI:", rule(41),
            tabTo(tabTo("Keyword", 24) + "Default", 32) + "Description (for Yes/No values, action is for Yes setting)",
            rule(100)});
  // Each entry is the keyword, its default as fixed text and the description, in that order.
  const std::initializer_list<std::array<const char*, 3>> settings{
      {"MaxElements", "10000", "Largest number of elements in the beam line (at least 10)"},
      {"AlwaysBrowse", "Yes", "At start-up, propose the last file in the open dialog instead of opening it"},
      {"CloseRequestWarning", "No", "Ask before the window's close button ends the program"},
      {"EscapeKeyActive", "Yes", "The Escape key ends the program"},
      {"EscapeKeyWarning", "Yes", "Ask before the Escape key ends the program"},
      {"KeyboardEkeyActive", "Yes", "The E key ends the program"},
      {"KeyboardEkeyWarning", "Yes", "Ask before the E key ends the program"},
      {"StartNewLog", "No", "Start a new Zelvane.log instead of appending to it"},
      {"RotateWarning", "Yes", "Warn once per run when a data file holds a rotation"}};
  // Keywords of up to 19 characters, such as "CloseRequestWarning", reach 24 with one tab;
  // defaults of up to 5 characters, such as "10000", end before 32.
  for (const auto& s : settings) out.push_back(tabTo(tabTo(s[0], 24) + s[1], 32) + s[2]);
  add(out, {"", "The [Zelvane] section holds them for this program; the [GLOBAL] section for it and Halvorn."});
  return out;
}

// One line per command: the key, the keyword in parentheses, the description.
constexpr std::array<std::array<const char*, 3>, 31> COMMANDS{{
    {"A", "ADD", "Add elements in beam line"},
    {"B", "BEAM", "Print beams, beams stored in hold arrays"},
    {"C", "OSTREL", "Print beam parameters in Ostrel units"},
    {"D", "DELETE", "Delete elements from beam line"},
    {"E", "END", "End the program"},
    {"F", "PHASE", "Calculate and print phase advance"},
    {"G", "GO", "Display background and trace beam profile"},
    {"I", "INPUT", "Enter new parameters"},
    {"J", "PROJECT", "Plot projections x-y, x-dp/p, and y-dp/p"},
    {"K", "PERIODIC", "Generate a periodic system (rfq or dtl)"},
    {"L", "ELLIPSE", "Find emit ellipses from profile measurements"},
    {"M", "MATCH", "Perform matching specified by mt parameter"},
    {"N", "MATCH", "Match as M does, with the mismatch factors shown before and after"},
    {"O", "MISMATCH", "Calculate and print mismatch factors"},
    {"P", "PRINT", "Print data file"},
    {"Q", "RFQ MATCH", "Find match into RFQ radial matching section"},
    {"R", "R-MATRIX", "Print r-matrix from latest run"},
    {"S", "SAVE", "Save datafile"},
    {"T", "TRACE", "Trace beam over existing graphics"},
    {"U", "SEARCH", "Search for match over a parameter range (mt=5)"},
    {"V", "VARIABLES", "Display values of matching variables"},
    {"W", "PHI-W", "Print phase and energy information"},
    {"X", "EXCHANGE", "Exchange beam values and beam hold arrays"},
    {"Y", "NOTE", "Write note on graph (manual positioning)"},
    {"Z", "SIGMA", "Display modified sigma matrix"},
    {"?", "QUERY", "Display data for one element"},
    {"!", "UNMATCH", "Restore prematch values"},
    {"@", "APERTURE", "Open/close profile/aperture data file"},
    {"#", "NEWFILE", "Read a new data file"},
    {"*", "CENTROID", "Print beam centroid information"},
    {"&", "COMMENT", "Display comment written in data file"},
}};

std::string typeItem(const FORMATDATA& fd, const ElementTypeEntry& t) {
  // An item is "NT=" with the code, padded to column 8, then the type's help name and its
  // parameter count in parentheses.
  return tabTo("NT=" + ICHN(fd, t.code), 8) + std::string(t.helpName) + " (" + ICHN(fd, t.parameters) + ")";
}

// Page 2 starts with one line per entry of COMMANDS, in the table's order.
Lines page2(const FORMATDATA& fd) {
  Lines out{"Letter Commands:", rule(16)};
  // The key is indented two blanks and padded to column 8, the keyword in parentheses to 24, and
  // the description follows. The longest keyword, "(RFQ MATCH)", ends at column 19, so every
  // description starts at 24.
  for (const auto& [key, keyword, text] : COMMANDS)
    out.push_back(tabTo(tabTo(std::string("  ") + key, 8) + "(" + keyword + ")", 24) + text);
  add(out, {"", "Transport System Element Types", rule(30),
            "A beam line is a series of elements of the types below, each given by its type number NT.",
            "The number in parentheses is the number of parameters of the type; page 3 describes them.",
            "MaxElements in the [Zelvane] section of ZV.INI sets the largest number of elements.", ""});
  const int half = ELEMENT_TYPE_COUNT / 2;
  for (int code = 1; code <= half; ++code)
    out.push_back(tabTo("\t" + typeItem(fd, *ELEMENTTYPE(code)), 48) + typeItem(fd, *ELEMENTTYPE(code + half)));
  return out;
}

std::string parameterLine(const FORMATDATA& fd, const ElementTypeEntry& t, int i) {
  // Parameters are numbered from 1, so parameter i is entry i - 1 of the table; page3 calls this
  // only for i up to t.parameters.
  const ElementParameterText& par = t.parameter[static_cast<std::size_t>(i - 1)];
  std::string line = "A(" + ICHN(fd, i) + ") - " + std::string(par.symbol) + ", " + std::string(par.meaning);
  // A parameter without a unit gets no trailing blank.
  if (!par.unit.empty()) line += " " + std::string(par.unit);
  return line;
}

Lines page3(const FORMATDATA& fd) {
  // The heading puts "Description of Parameters" at column 24, the column every parameter line
  // below starts at.
  Lines out{tabTo("Element", 24) + "Description of Parameters", rule(100)};
  for (int code = 1; code <= ELEMENT_TYPE_COUNT; ++code) {
    const ElementTypeEntry& t = *ELEMENTTYPE(code);
    // The first column: the name over "NT=" and the code.
    const std::string column[2] = {std::string(t.helpName), "NT=" + ICHN(fd, code)};
    // Each type takes at least two lines, so that its name and its code both appear even when it
    // has zero or one parameter.
    for (int i = 1; i <= std::max(t.parameters, 2); ++i) {
      // The name stands on the first line, "NT=" and the code on the second, and later lines leave
      // the first column blank.
      const std::string left = i <= 2 ? column[i - 1] : std::string();
      // A line past the parameter count carries only the first column and no tabs.
      out.push_back(i <= t.parameters ? tabTo(left, 24) + parameterLine(fd, t, i) : left);
    }
    // After the type with code 11, its RFQ cell codes are listed, each code from column 32 and its
    // meaning from column 40.
    if (code == 11)
      for (const RfqCellCode& c : RFQ_CELL_CODES) out.push_back(tabTo(tabTo("", 32) + std::string(c.code), 40) + std::string(c.meaning));
    out.emplace_back();
  }
  // Each type ended with a blank line; the last type's blank line is dropped so that the page does
  // not end with one.
  out.pop_back();
  return out;
}

// Page 4 is fixed text; its columns stand at 8 and at 80, which leaves 72 columns for each
// description.
Lines page4() {
  return {"Types of Matching (MT = 1 and 2) and Fitting (MT = 3 to 5)",
          rule(20),
          "",
          tabTo(tabTo("Type", 8) + "Desired Values at N2", 80) + "How Specified",
          rule(120),
          tabTo(tabTo("MT=1", 8) + "Matched beam in x and y (the beam at N2 equals the beam at N1)", 80) +
              "Enter MT only (BEAMI is Varied)",
          tabTo(tabTo("MT=2", 8) + "Matched beam in x and y with upright ellipses", 80) +
              "Enter MT only (the betas of BEAMI are varied)",
          tabTo(tabTo("MT=3", 8) + "Fitting in x to BEAMF(1:2) = Ax, Bx", 80) + "Enter MT, BEAMF and the variables MP",
          tabTo(tabTo("MT=4", 8) + "Fitting in y to BEAMF(3:4) = Ay, By", 80) + "Enter MT, BEAMF and the variables MP",
          tabTo(tabTo("MT=5", 8) + "Fitting in x and y to BEAMF(1:4) = Ax, Bx, Ay, By", 80) +
              "Enter MT, BEAMF and the variables MP",
          "",
          "MPE(1) to MPE(4) are the element numbers of the parameters to vary,",
          "MPP(1) to MPP(4) their parameter numbers (default 1); MP(1,k) and MP(2,k) hold the same pairs.",
          "",
          "A matching variable can drag a second parameter along: CMV(k) couples variable k to it.",
          "Type the coupling in the input dialog (I) with quotes, for example:",
          "\tCMV(1) = 'A(1,18)'",
          "\tCMV(3) = '-A(1,24)'",
          "The first matching variable is then coupled directly with parameter 1 of element 18,",
          "and the third inversely with parameter 1 of element 24.",
          ""};
}

}  // namespace

std::size_t shownWidth(const std::string& line) {
  std::size_t w = 0;
  // A tab moves to the next multiple of TAB: from width 5 to 8, and from width 8 to 16. Every
  // other char counts one column, so a character of several bytes counts once per byte.
  for (char ch : line) w = ch == '\t' ? (w / TAB + 1) * TAB : w + 1;
  return w;
}

int pageColumns(const std::string& text) {
  std::size_t widest = 0;
  for (std::size_t from = 0; from < text.size();) {
    // find gives npos when no line end is left, and min turns that into the end of the text, so a
    // last line without a line end is measured too.
    const std::size_t end = std::min(text.find('\n', from), text.size());
    widest = std::max(widest, shownWidth(text.substr(from, end - from)));
    // Past the last line end, `from` reaches or passes the text's size, and the loop stops; an
    // empty text gives 0.
    from = end + 1;
  }
  // The width is capped at HELP_LINE_LIMIT, the same limit PAGETEXT cuts each line to, counted in
  // characters.
  return static_cast<int>(std::min(widest, HELP_LINE_LIMIT));
}

std::vector<std::string> HELPLINES(const FORMATDATA& fd, int page) {
  switch (page) {
    case 1: return page1();
    case 2: return page2(fd);
    case 3: return page3(fd);
    case 4: return page4();
    // A page outside 1 to 4 gives no lines, which PAGETEXT turns into an empty text.
    default: return {};
  }
}

std::string PAGETEXT(const std::vector<std::string>& lines) {
  std::string text;
  for (std::string line : lines) {
    // The cut counts characters, a tab as one, so a cut line with tabs can still show wider than
    // the limit.
    if (line.size() > HELP_LINE_LIMIT) line.resize(HELP_LINE_LIMIT);
    // On an empty or all-blank line, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

std::array<std::string, HELP_PAGE_COUNT> HELPPAGES(const FORMATDATA& fd) {
  std::array<std::string, HELP_PAGE_COUNT> pages;
  // Page n goes into slot n - 1, the slot HELP reads for its IPAGE n.
  for (int page = 1; page <= HELP_PAGE_COUNT; ++page) pages[static_cast<std::size_t>(page - 1)] = PAGETEXT(HELPLINES(fd, page));
  return pages;
}

}  // namespace zv
