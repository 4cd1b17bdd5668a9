// Every error the reader reports: the whole message in both closings, the
// summary, the box, status 3, and the values read before the error kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "reader_fixture.h"

namespace zv {
namespace {

using test::ReaderEnv;

// One row per fixture whose read fails. The box text is built from line, own and the fixture's
// path, and n1Kept picks which early value must survive.
struct ErrorCase {
  const char* file;
  std::string line;     // the line the message quotes
  std::string own;      // the error's own sentences ("" for none)
  std::string summary;  // ERRORSUMMARY afterwards
  bool n1Kept;          // the fixture sets N1=7 (else N2=4) before the error
};

// Every row expects status 3. Positions count from 1, including the leading blank: the "-" in " W
// = - 5" is the sixth character. In A(1,12) the second index is outside 1 to 10. The long-line row
// leaves line empty, because quotedLine takes that line from the fixture itself.
const std::vector<ErrorCase> kErrors{
    {"error_02_lone_sign.zvx", " W = - 5", "The isolated character \"-\" at position 6 is not a valid entry.",
     "Isolated character at position 6", true},
    {"error_03_no_quote.zvx", " N1=7 CMT(1)=5",
     "Namelist entry CMT is not followed by a quoted string, or the string is missing a leading quotation mark.",
     "Check quotes on CMT", true},
    {"error_04_no_closing_quote.zvx", " N1=7 COMENT='abc",
     "Namelist entry COMENT needs a matching close quotation mark <'>.", "Check quotes on COMENT", true},
    {"error_05_too_many_texts.zvx", " N1=7 CMV='a' 'b' 'c' 'd' 'e'",
     "Array variable CMV has too many string entries. The maximum allowed is 4 entries.",
     "Too many string entries for CMV", true},
    {"error_06_second_comment.zvx", " COMENT='x'",
     "Variable COMENT has more than one string entry, but only one is allowed.", "Too many string entries for COMENT",
     true},
    {"error_07_number_after_text.zvx", " N1=7 CMT(4)='Drift' 5",
     "The numerical entry \"5\" appears where a new variable name or another element of array CMT is expected.",
     "Number \"5\" appears out of place", true},
    {"error_08_no_value.zvx", " N1=7 N2 N1=3", "No data (or an invalid numerical entry) has been supplied for N2.",
     "Bad entry for N2", true},
    {"error_09_too_many_values.zvx", " N1=7 2", "There are too many numerical entries for N1.",
     "Too many entries for N1", true},
    {"error_10_scalar_index.zvx", " N2=4 N1(1)=7", "Variable N1 is a scalar quantity and cannot include indices.",
     "Parenthesis illegal for scalar N1", false},
    {"error_11_no_right_parenthesis.zvx", " N2=4 A(1,2 =5", "Array entry A is missing a right parenthesis.",
     "A is missing \")\"", false},
    {"error_12_no_indices.zvx", " N2=4 A()=5", "Array entry A contains no indices between parentheses.",
     "A has missing index", false},
    {"error_13_bad_index.zvx", " N2=4 A(1.0,2)=1", "Array entry A contains a non-integer index.", "A has a bad index",
     false},
    {"error_14_unknown_name.zvx", " N2=4 XYZ=1", "XYZ is not a valid  namelist variable.", "XYZ is an invalid entry",
     false},
    {"error_15_few_indices.zvx", " N2=4 HOLD(3)=1", "Array entry HOLD has too few indices.",
     "HOLD has too few indices", false},
    {"error_16_many_indices.zvx", " N2=4 A(1,2,3)=1", "Array entry A has too many indices.",
     "A has too many indices", false},
    {"error_17_index_range.zvx", " N2=4 A(1,12)=1",
     "Index 2 for array entry A is out of range.  The value must be between 1 and 10.",
     "Index 2 for A is out of range", false},
    {"error_18_too_many_numbers.zvx", " N2=4 BEAMI= 1 2 3 4 5",
     "Array variable BEAMI has too many numerical entries. The maximum allowed is 4 entries.",
     "Too many entries for BEAMI", false},
    {"error_19_long_line.zvx", "", "The line is longer than 320 characters, the most a data line may hold.",
     "Line longer than 320 characters", false},
};

// The full path built here also appears in the file closing text, so the expected text uses the
// same path.
std::string fixturePath(const char* file) { return std::string(ZV_FIXTURES) + "/datafile/" + file; }

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every box about a data line opens with this sentence, quoting the line as read.
std::string firstSentence(const std::string& line) { return "The line \"" + line + "\" contains a bad data entry."; }

// The closing for a file read: the path, then the Cancel and OK choices, separated by carriage
// returns.
std::string fileClosingText(const std::string& path) {
  return "Try reloading file " + path + " after fixing this error. \r\rPress Cancel to quit now.\r" +
         "Press OK to continue and open another file from the menu.";
}

// The closing for text typed into the dialog, which names no path and offers no Cancel.
const std::string kTypedClosing =
    "Please note the error and make any necessary changes in the dialog box that will appear after clicking OK.";

// The quoted line of the long-line fixture: its first 320 characters.
std::string quotedLine(const ErrorCase& c) {
  // A quoted line given in the table is used as it stands.
  if (!c.line.empty()) return c.line;
  // Otherwise the third line of the fixture is the long data line. It is cut to 320 characters and
  // its trailing blanks are stripped; an all-blank line would give npos, which wraps to 0 after
  // adding 1, and erase everything.
  std::istringstream in(slurp(fixturePath(c.file)));
  std::string l;
  std::getline(in, l);
  std::getline(in, l);
  std::getline(in, l);
  l = l.substr(0, 320);
  return l.erase(l.find_last_not_of(' ') + 1);
}

// Each fixture is read from file with the box left at its default answer. The expected text joins
// the first sentence, the error's own sentences and the file closing with single blanks, and
// LONGMSG holds the same text.
TEST(ReaderErrors, DataFileClosingWithOkKeepsTheValuesRead) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.file);
    ReaderEnv env;
    ASSERT_EQ(env.readFixture(c.file), 3);
    ASSERT_EQ(env.box.shown.size(), 1u);
    const ReaderBox& b = env.box.shown[0];
    EXPECT_EQ(b.text, firstSentence(quotedLine(c)) + " " + c.own + " " + fileClosingText(fixturePath(c.file)));
    EXPECT_EQ(env.c.LONGMSG, b.text);
    EXPECT_EQ(b.buttons, ReaderBox::Buttons::OkCancel);
    EXPECT_EQ(b.icon, ReaderBox::Icon::Exclamation);
    EXPECT_EQ(b.title, "Input data error");
    EXPECT_EQ(env.d.ERRORSUMMARY, c.summary);
    // No quit is requested, and the value set before the bad entry is still there.
    EXPECT_TRUE(env.box.quits.empty());
    if (c.n1Kept)
      EXPECT_EQ(env.d.N1, 7);
    else
      EXPECT_EQ(env.d.N2, 4);
  }
}

// Each fixture body is typed in. The lines up to and including the one starting "&DATA" are
// skipped, reading stops at a line that is exactly "&END", and each kept line gets its newline
// back.
TEST(ReaderErrors, TypedTextClosingHasOnlyOk) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.file);
    // The fixture without its header and end lines, typed into the dialog.
    std::istringstream in(slurp(fixturePath(c.file)));
    std::string l, body;
    bool header = false;
    while (std::getline(in, l)) {
      if (!header) {
        header = l.rfind("&DATA", 0) == 0;
        continue;
      }
      if (l == "&END") break;
      body += l + "\n";
    }
    ReaderEnv env;
    env.box.answer = 0;  // Cancel is not offered; an answer of 0 must not quit
    ASSERT_EQ(env.readTyped(body), 3);
    ASSERT_EQ(env.box.shown.size(), 1u);
    const ReaderBox& b = env.box.shown[0];
    // The same first and own sentences, but with the typed closing, an OK button only and no icon.
    // The summary is the same as for a file read.
    EXPECT_EQ(b.text, firstSentence(quotedLine(c)) + " " + c.own + " " + kTypedClosing);
    EXPECT_EQ(b.buttons, ReaderBox::Buttons::Ok);
    EXPECT_EQ(b.icon, ReaderBox::Icon::None);
    EXPECT_EQ(b.title, "Input data error");
    EXPECT_EQ(env.d.ERRORSUMMARY, c.summary);
    EXPECT_TRUE(env.box.quits.empty());
  }
}

// Cancel (0) in the file closing requests exit code 70. The read still returns 3, and it keeps the
// N1 = 7 read before the error.
TEST(ReaderErrors, CancelInTheFileClosingQuitsWithCode70) {
  ReaderEnv env;
  env.box.answer = 0;
  EXPECT_EQ(env.readFixture("error_09_too_many_values.zvx"), 3);
  EXPECT_EQ(env.box.quits, std::vector<int>{70});
  EXPECT_EQ(env.d.N1, 7);
}

// A group body given inline, with its expected own sentences ("" for none) and summary.
struct InlineCase {
  std::string text;  // inside the group
  std::string own;
  std::string summary;
};

TEST(ReaderErrors, WordingsThatDependOnTheState) {
  // With no path, the closing says "the input file" where a file read names its path. In "
  // COMENT='a - b'" the "-" is the twelfth character, so the quotes do not shield it. A name keeps
  // its case as typed. BEAMI(3) leaves 2 of the 4 places, and CMT(1) takes at most 10 texts. A
  // blank before "(" leaves A without data.
  const std::vector<InlineCase> cases{
      {" 5", "", "Bad entry on line \" 5\""},
      {" A=1 1.2.3", "1.2.3 is either an invalid numerical entry or an unrecognized  namelist variable.",
       "1.2.3 is an invalid entry"},
      {" A(x,y)=1", "Array entry A contains 2 non-integer indices.", "A has a bad index"},
      {" A(0,1)=1", "Index 1 for array entry A is out of range.  The value must be between 1 and 5.",
       "Index 1 for A is out of range"},
      {" BEAMI(3)= 1 2 3",
       "Array variable BEAMI has too many numerical entries. Starting from element BEAMI(3) the maximum allowed is 2 "
       "entries.",
       "Too many entries for BEAMI"},
      {" beami(3)= 1 2 3",
       "Array variable beami has too many numerical entries. Starting from element beami(3) the maximum allowed is 2 "
       "entries.",
       "Too many entries for beami"},
      {" COMENT='x' 5", "The numerical entry \"5\" appears where a new variable name is expected.",
       "Number \"5\" appears out of place"},
      {" COMENT='a ! b'", "Namelist entry COMENT needs a matching close quotation mark <'>.", "Check quotes on COMENT"},
      {" COMENT='a - b'", "The isolated character \"-\" at position 12 is not a valid entry.",
       "Isolated character at position 12"},
      {" COMENT=\"x\" 'y'", "Variable COMENT has more than one string entry, but only one is allowed.",
       "Too many string entries for COMENT"},
      {" A (1,3)=1", "No data (or an invalid numerical entry) has been supplied for A.", "Bad entry for A"},
      {" STOP", "STOP is not a valid  namelist variable.", "STOP is an invalid entry"},
      {" N1=3*1.0", "No data (or an invalid numerical entry) has been supplied for N1.", "Bad entry for N1"},
      {" W=99E307", "No data (or an invalid numerical entry) has been supplied for W.", "Bad entry for W"},
      {" CMT(1)='a' 'b' 'c' 'd' 'e' 'f' 'g' 'h' 'i' 'j' 'k'",
       "Array variable CMT has too many string entries. Starting from element CMT(1) the maximum allowed is 10 "
       "entries.",
       "Too many string entries for CMT"},
      {" (1,2)=3", "", "Bad entry on line \" (1,2)=3\""},
      {" SIGS(1,1,1) = 1 CMTHLD(1) = 'a', XYZ", "XYZ is either an invalid numerical entry or an unrecognized  "
                                                "namelist variable.",
       "XYZ is an invalid entry"},
  };
  for (const InlineCase& c : cases) {
    SCOPED_TRACE(c.text);
    ReaderEnv env;
    ASSERT_EQ(env.readFileText("&DATA\n" + c.text + "\n&END\n", ""), 3);
    ASSERT_EQ(env.box.shown.size(), 1u);
    // When a case has no own sentences, one blank joins the first sentence straight to the
    // closing.
    const std::string own = c.own.empty() ? "" : c.own + " ";
    EXPECT_EQ(env.box.shown[0].text, firstSentence(c.text) + " " + own +
                                         "Try reloading the input file after fixing this error. \r\rPress Cancel to "
                                         "quit now.\rPress OK to continue and open another file from the menu.");
    EXPECT_EQ(env.d.ERRORSUMMARY, c.summary);
  }
}

TEST(ReaderErrors, TheSummaryIsCutTo64AndTheLineTo320) {
  ReaderEnv env;
  const std::string name(20, 'Q');
  // The line is 426 characters long, but only because of its comment. The error reported is
  // therefore the unknown name, not the length, and its 40-character summary is kept whole.
  ASSERT_EQ(env.readFileText("&DATA\n " + name + "=1 ; " + std::string(400, 'c') + "\n&END"), 3);
  EXPECT_EQ(env.d.ERRORSUMMARY, name + " is an invalid entry");
  // The quoted line is the line as read, comment included, cut to 320.
  const std::string& t = env.box.shown.at(0).text;
  const std::string quoted = (" " + name + "=1 ; " + std::string(400, 'c')).substr(0, 320);
  // rfind at position 0 checks that the text starts with the sentence.
  EXPECT_EQ(t.rfind(firstSentence(quoted), 0), 0u);
  ReaderEnv env2;
  // The summary "Bad entry on line" quoting this 73-character line runs to 93 characters, so it is
  // cut to 64.
  ASSERT_EQ(env2.readFileText("&DATA\n 5 " + std::string(70, 'x') + "\n&END"), 3);
  EXPECT_EQ(env2.d.ERRORSUMMARY.size(), 64u);
}

// The limit of 320 characters counts up to the line's last character that
// is neither a blank nor a control character, after its comment is cut:
// trailing tabs are blanks, as the tokeniser makes them. A tab inside the
// line still takes its column.
TEST(ReaderErrors, TheLineLimitTakesTrailingTabsAsBlanks) {
  const std::string tabs(330, '\t'), blanks(330, ' ');
  // columns(n) builds a line of exactly n characters: 4 for " N1=", then n - 5 blanks, then the 7.
  const auto columns = [](int n) { return " N1=" + std::string(static_cast<std::size_t>(n - 5), ' ') + "7"; };
  ASSERT_EQ(columns(320).size(), 320u);
  struct Case {
    const char* what;
    std::string line;
    bool loads;
  };
  // In the last row, 319 characters come before a tab at column 320 and the 7 at 321. The tab
  // counts as one column, so the line is too long.
  const std::vector<Case> cases{
      {"330 trailing tabs", " N1=7" + tabs, true},
      {"330 trailing blanks", " N1=7" + blanks, true},
      {"tabs and blanks mixed", " N1=7" + std::string(200, ' ') + tabs + " \t \t", true},
      {"trailing tabs before a comment", " N1=7" + tabs + " ; " + std::string(30, 'c'), true},
      {"exactly 320 characters", columns(320), true},
      {"320 characters and 330 trailing tabs", columns(320) + tabs, true},
      {"321 characters", columns(321), false},
      {"321 characters and trailing tabs", columns(321) + tabs, false},
      {"a tab inside at column 320, a character at 321", " N1=" + std::string(315, ' ') + "\t7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderEnv env;
    // N2=4 on its own line comes first, so a rejected line can be shown to leave it in place.
    const int status = env.readFileText("&DATA\n N2=4\n" + c.line + "\n&END\n");
    if (c.loads) {
      EXPECT_NE(status, 3);
      EXPECT_TRUE(env.box.shown.empty());
      EXPECT_EQ(env.d.N1, 7);
    } else {
      EXPECT_EQ(status, 3);
      EXPECT_EQ(env.d.ERRORSUMMARY, "Line longer than 320 characters");
      // Nothing from the over-long line is taken, so N1 is not 7.
      EXPECT_NE(env.d.N1, 7);
      EXPECT_EQ(env.d.N2, 4);  // the values read before it are kept
    }
  }
}

// A stream that fails after its first lines: the unreadable line of a damaged file.
struct FailAfter : std::streambuf {
  std::string text;
  bool served = false;
  explicit FailAfter(std::string t) : text(std::move(t)) {}
  int_type underflow() override {
    if (served) throw std::runtime_error("read error");
    served = true;
    setg(text.data(), text.data(), text.data() + text.size());
    return traits_type::to_int_type(text[0]);
  }
};

TEST(ReaderErrors, AnUnreadableLineHasItsOwnMessage) {
  // The file breaks off in two ways: in the middle of an entry with no newline, and after a text
  // that ends its line, where the reader looks ahead for the next line. Both show the damaged-file
  // message and keep N1 = 7.
  for (const std::string text : {"&DATA\n N1=7\n N2", "&DATA\n N1=7 CMT(1)='a'\n"}) {
    SCOPED_TRACE(text);
    FailAfter buf(text);
    std::istream in(&buf);
    ReaderEnv env;
    // The name damaged.zvx stands as the path in the closing.
    EXPECT_EQ(env.readStream(in, DATAUNIT, "damaged.zvx"), 3);
    ASSERT_EQ(env.box.shown.size(), 1u);
    EXPECT_EQ(env.box.shown[0].text,
              "An unknown error has occurred trying to read namelist DATA.  Check for a damaged file. " +
                  fileClosingText("damaged.zvx"));
    EXPECT_EQ(env.d.ERRORSUMMARY, "Unreadable line");
    EXPECT_EQ(env.d.N1, 7);
  }
}

// A group without &END, text with no group, and a group after another group: none of these is an
// error, so there is no box, no status 3 and an empty summary.
TEST(ReaderErrors, EndsAndOtherGroupsShowNoBox) {
  for (const std::string text : {"&DATA\n N1=2", "no group here\n", "$OTHER\n&DATA N1=2 &END"}) {
    ReaderEnv env;
    EXPECT_NE(env.readFileText(text), 3);
    EXPECT_TRUE(env.box.shown.empty());
    EXPECT_EQ(env.d.ERRORSUMMARY, "");
  }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(ReaderErrors, TheWordAfterATextIsFoundOnALaterLine) {
  // The text ends its line: the next non-blank line decides, and the
  // message quotes the text's line.
  ReaderEnv env;
  // Blank and comment lines are passed over to reach " 5", yet the message quotes the line that
  // holds the text. CMT(1) keeps the "a" read before the error.
  ASSERT_EQ(env.readFileText("&DATA\n N1=7 CMT(1)='a'\n\n ; note\n 5\n&END"), 3);
  EXPECT_EQ(env.box.shown.at(0).text.rfind("The line \" N1=7 CMT(1)='a'\" contains a bad data entry. The numerical "
                                           "entry \"5\" appears where a new variable name or another element of "
                                           "array CMT is expected.",
                                           0),
            0u);
  EXPECT_EQ(env.d.CMT(1), "a");
  // A name there ends the list, and reading goes on from that line.
  ReaderEnv ok;
  // N1=4 on the later line is read, and then the 'b', standing where a name is expected, is the
  // error.
  ASSERT_EQ(ok.readFileText("&DATA\n CMT(2)='a'\n\n N1=4 'b'\n&END"), 3);
  EXPECT_EQ(ok.d.N1, 4);
  EXPECT_EQ(ok.d.ERRORSUMMARY, "'b' is an invalid entry");  // a text where a name is expected
  ReaderEnv list;
  // The texts go on filling CMT across lines: 'b', 'c' and 'd' land in CMT(3) to CMT(5). The comma
  // and N2=9 then end the list, and the read succeeds with status 0.
  ASSERT_EQ(list.readFileText("&DATA\n CMT(2)='a'\n\n 'b' 'c'\n 'd', N2=9\n&END"), 0);
  EXPECT_EQ(list.d.CMT(5), "d");
  EXPECT_EQ(list.d.N2, 9);
}

}  // namespace
}  // namespace zv
