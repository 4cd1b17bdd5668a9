// The line tokeniser: fields and delimiters, comments, control characters,
// the number rules, the sign modes, the status codes and the limits.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "text/line_parser_data.h"

namespace zv {
namespace {

// A token as the tests describe it: its text, kind and column.
struct Tok {
  std::string text;
  char type;
  int loc;
  // The defaulted == lets whole token vectors be compared in one EXPECT_EQ; the << below prints
  // them when a comparison fails.
  bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tok& t) {
  return os << "{'" << t.text << "' " << t.type << " @" << t.loc << "}";
}

std::vector<Tok> tokens(const LINEPARSERDATA& p) {
  std::vector<Tok> v;
  // Token indices are 1-based, from 1 through NPBK.
  for (int i = 1; i <= p.NPBK; ++i) v.push_back({p.token(i), p.ITYPE(i), p.LOCCHAR(i)});
  return v;
}

// strip = 1 cuts the line at a comment character; sign is the sign mode, and its default of 2
// leaves a lone sign as text.
LINEPARSERDATA parse(const std::string& line, int strip = 0, int sign = 2) {
  LINEPARSERDATA p;
  p.JCHR = line;
  BREAK0(p, nullptr, strip, sign);
  return p;
}

struct FieldCase {
  std::string line;
  std::vector<Tok> expected;
};

class Fields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Fields, SplitAtBlanksAndDelimiters) {
  const LINEPARSERDATA p = parse(GetParam().line);
  EXPECT_EQ(tokens(p), GetParam().expected);
}

// An empty field is an 'I' token sitting at the first non-blank column after the delimiter before
// it, or at column 1 at the line's start; "a," puts it at column 3, past the end. Columns count
// bytes, so "été" spans five.
INSTANTIATE_TEST_SUITE_P(
    Lines, Fields,
    ::testing::Values(FieldCase{",a", {{"", 'I', 1}, {"a", ' ', 2}}},
                      FieldCase{"a,", {{"a", ' ', 1}, {"", 'I', 3}}},
                      FieldCase{",", {{"", 'I', 1}, {"", 'I', 2}}},
                      FieldCase{"a,,b", {{"a", ' ', 1}, {"", 'I', 3}, {"b", ' ', 4}}},
                      FieldCase{"a = b", {{"a", ' ', 1}, {"b", ' ', 5}}},
                      FieldCase{"a , = b", {{"a", ' ', 1}, {"", 'I', 5}, {"b", ' ', 7}}},
                      FieldCase{"X=1.5, N=3", {{"X", ' ', 1}, {"1.5", 'R', 3}, {"N", ' ', 8}, {"3", 'I', 10}}},
                      FieldCase{"a\tb", {{"a", ' ', 1}, {"b", ' ', 3}}},
                      FieldCase{"\xC3\xA9t\xC3\xA9 x", {{"\xC3\xA9t\xC3\xA9", ' ', 1}, {"x", ' ', 7}}}));

TEST(Tokeniser, EmptyLinesGiveOneZeroInteger) {
  // A blank line, a line of only control characters or a line of only a comment (with cutting on)
  // each give NCHR 0 and a single zero 'I' token of length 0 at column 0.
  for (const std::string line : {"", "     ", "\t\t\x01", "; only a comment"}) {
    SCOPED_TRACE(line);
    const LINEPARSERDATA p = parse(line, 1);
    EXPECT_EQ(p.NCHR, 0);
    ASSERT_EQ(p.NPBK, 1);
    EXPECT_EQ(p.ITYPE(1), 'I');
    EXPECT_EQ(p.NUMB(1), 0);
    EXPECT_EQ(p.NUMCHAR(1), 0);
    EXPECT_EQ(p.LOCCHAR(1), 0);
  }
}

TEST(Tokeniser, CommentCutKeepsTheOriginalLine) {
  const LINEPARSERDATA p = parse("X=1.5, N=3 ; note", 1);
  EXPECT_EQ(tokens(p), (std::vector<Tok>{{"X", ' ', 1}, {"1.5", 'R', 3}, {"N", ' ', 8}, {"3", 'I', 10}}));
  // The cut drops the trailing blank before ';' too, so the parsed length is 10 against 17 for the
  // original.
  EXPECT_EQ(p.PARSEDLINE, "X=1.5, N=3");
  EXPECT_EQ(p.PARSEDLENGTH, 10);
  EXPECT_EQ(p.ORIGINALLINE, "X=1.5, N=3 ; note");
  EXPECT_EQ(p.ORIGINALLENGTH, 17);
  // Quotes do not protect a comment character; without cutting it is a word.
  EXPECT_EQ(parse("CMT(1)='a;b'", 1).PARSEDLINE, "CMT(1)='a");
  // Without cutting, "!" is a word of its own, giving three tokens.
  EXPECT_EQ(parse("a ! b").NPBK, 3);
}

TEST(Tokeniser, ControlCharactersBecomeBlanksAndNulEndsTheLine) {
  LINEPARSERDATA p = parse(std::string("a\tb\rc"));
  // Tabs and carriage returns are turned into blanks inside JCHR itself.
  EXPECT_EQ(p.JCHR.substr(0, 5), "a b c");
  EXPECT_EQ(p.NPBK, 3);
  p = parse(std::string("ab c\0 d e", 9));
  // A NUL ends the line there: NCHR is 4 and " d e" is never tokenised. When nothing but blanks
  // comes before the NUL, the status is -91.
  EXPECT_EQ(p.NPBK, 2);
  EXPECT_EQ(p.NCHR, 4);
  EXPECT_EQ(parse(std::string("\0abc", 4)).NCHR, -91);
  EXPECT_EQ(parse(std::string("   \0abc", 7)).NCHR, -91);
}

struct NumberCase {
  std::string word;
  char type;
  int numb;
  double anumb;
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, FollowTheNumberRules) {
  const NumberCase& c = GetParam();
  const LINEPARSERDATA p = parse(c.word);
  ASSERT_EQ(p.NPBK, 1);
  EXPECT_EQ(p.ITYPE(1), c.type);
  EXPECT_EQ(p.NUMB(1), c.numb);
  EXPECT_DOUBLE_EQ(p.ANUMB(1), c.anumb);
  // NUMCHAR covers the whole word, sign and exponent included.
  EXPECT_EQ(p.NUMCHAR(1), static_cast<int>(c.word.size()));
}

// Nine digits make an integer, ten make a real even with leading zeros. For a real, NUMB is its
// value truncated toward zero when that fits an int (2.9 gives 2, -2.9 gives -2) and 0 otherwise
// (3.0E9, 2147483647.0).
INSTANTIATE_TEST_SUITE_P(
    Words, Numbers,
    ::testing::Values(NumberCase{"123456789", 'I', 123456789, 123456789.0},
                      NumberCase{"-123456789", 'I', -123456789, -123456789.0},
                      NumberCase{"1234567890", 'R', 1234567890, 1234567890.0},
                      NumberCase{"+0000000012", 'R', 12, 12.0},  // ten digits: a real
                      NumberCase{"3.", 'R', 3, 3.0}, NumberCase{".5", 'R', 0, 0.5},
                      NumberCase{"1.5D3", 'R', 1500, 1500.0}, NumberCase{"1e5", 'R', 100000, 1e5},
                      NumberCase{"2.9", 'R', 2, 2.9}, NumberCase{"-2.9", 'R', -2, -2.9},
                      NumberCase{"3.0E9", 'R', 0, 3.0e9}, NumberCase{"-2147483646.5", 'R', -2147483646, -2147483646.5},
                      NumberCase{"2147483647.0", 'R', 0, 2147483647.0}, NumberCase{"1E+307", 'R', 0, 1e307},
                      NumberCase{"1E-307", 'R', 0, 1e-307}, NumberCase{"1.5E007", 'R', 15000000, 1.5e7},
                      NumberCase{"-1.0D-2", 'R', 0, -0.01},
                      // Text: not numbers by the rules.
                      NumberCase{"+", ' ', 0, 0}, NumberCase{"1E", ' ', 0, 0}, NumberCase{"1.2.3", ' ', 0, 0},
                      NumberCase{"1-2", ' ', 0, 0}, NumberCase{"1E5.0", ' ', 0, 0}, NumberCase{"1E-400", ' ', 0, 0},
                      NumberCase{"1E308", ' ', 0, 0}, NumberCase{"1E5E2", ' ', 0, 0}, NumberCase{"+-1", ' ', 0, 0},
                      NumberCase{"1.5+", ' ', 0, 0}, NumberCase{"3*1.0", ' ', 0, 0}, NumberCase{"A1", ' ', 0, 0},
                      // Pass the rules but give no finite double: text, never infinity.
                      NumberCase{"99E307", ' ', 0, 0}, NumberCase{"E5", ' ', 0, 0}, NumberCase{".E5", ' ', 0, 0}));

TEST(Tokeniser, TinyRealsUnderflowToZeroNotText) {
  // The value underflows to 0.0 yet the token is still a real, whereas a word such as "1E-400" is
  // text.
  const LINEPARSERDATA p = parse("0.0000000000000000000001E-307");
  EXPECT_EQ(p.ITYPE(1), 'R');
  EXPECT_EQ(p.ANUMB(1), 0.0);
}

TEST(Tokeniser, SignModes) {
  // A= - 5 : columns 1..6, the sign at column 4.
  LINEPARSERDATA p = parse("A= - 5", 0, -2);
  EXPECT_EQ(p.NCHR, -93);
  EXPECT_EQ(p.J1CHR, 4);
  p = parse("A= - 5", 0, 1);
  // Mode 1 makes a lone sign an 'I' token of value -1; mode -1 merges it with the unsigned number
  // after it, at the sign's column and spanning "- 5".
  EXPECT_EQ(tokens(p), (std::vector<Tok>{{"A", ' ', 1}, {"-", 'I', 4}, {"5", 'I', 6}}));
  EXPECT_EQ(p.NUMB(2), -1);
  p = parse("A= - 5 x", 0, -1);
  ASSERT_EQ(p.NPBK, 3);
  EXPECT_EQ(p.ITYPE(2), 'I');
  EXPECT_EQ(p.NUMB(2), -5);
  EXPECT_EQ(p.LOCCHAR(2), 4);
  EXPECT_EQ(p.NUMCHAR(2), 3);
  EXPECT_EQ(p.token(3), "x");
  // ITYPE past NPBK reads as a blank.
  EXPECT_EQ(p.ITYPE(4), ' ');
  // Mode -1 merges only with a number that has no sign of its own.
  EXPECT_EQ(parse("- -5", 0, -1).NPBK, 2);
  EXPECT_EQ(parse("- x", 0, -1).ITYPE(1), ' ');
  // The default (2) and the settings reader's call leave a lone sign as text.
  p = parse("A - 5");
  EXPECT_EQ(p.NPBK, 3);
  EXPECT_EQ(p.ITYPE(2), ' ');
  // The last token has its own mode.
  p.JCHR = "5 -";
  // The fifth argument is the sign mode for the last token alone, here -2 at column 3.
  BREAK0(p, nullptr, 0, 2, -2);
  EXPECT_EQ(p.NCHR, -93);
  EXPECT_EQ(p.J1CHR, 3);
  p.JCHR = "- 5 -";
  BREAK0(p, nullptr, 0, 1, 2);
  EXPECT_EQ(p.NUMB(1), -1);
  EXPECT_EQ(p.ITYPE(3), ' ');
  // J1CHR is cleared by the next call.
  p.JCHR = "a";
  BREAK0(p);
  EXPECT_EQ(p.J1CHR, 0);
}

TEST(Tokeniser, ChangedDelimiters) {
  LINEPARSERDATA p;
  // Only the first NDELIM entries of DELIMIT split fields: with 1, the comma still splits but '='
  // does not; with 0, a comma is text.
  p.NDELIM = 1;
  p.JCHR = "1 ,2=3";
  BREAK0(p);
  EXPECT_EQ(tokens(p), (std::vector<Tok>{{"1", 'I', 1}, {"2=3", ' ', 4}}));
  p.NDELIM = 0;
  p.JCHR = ",";
  BREAK0(p);
  EXPECT_EQ(tokens(p), (std::vector<Tok>{{",", ' ', 1}}));
  p.NDELIM = 2;
  // With two delimiters and the first replaced by ':', the path splits at the colon and the comma
  // is no longer a delimiter.
  p.DELIMIT[0] = ':';
  p.JCHR = "/usr/bin:/bin";
  BREAK0(p);
  EXPECT_EQ(tokens(p), (std::vector<Tok>{{"/usr/bin", ' ', 1}, {"/bin", ' ', 10}}));
}

TEST(Tokeniser, ReadModeStatusesAndLimits) {
  std::istringstream in("first line\r\nsecond\n");
  LineSource src(in, "f.zvx");
  LINEPARSERDATA p;
  // In read mode each call takes the next line from the source, with CRLF stripped; once the lines
  // run out, NCHR is -92 and there are no tokens.
  BREAK0(p, &src, 1, -2);
  EXPECT_EQ(p.ORIGINALLINE, "first line");
  BREAK0(p, &src, 1, -2);
  EXPECT_EQ(p.token(1), "second");
  BREAK0(p, &src, 1, -2);
  EXPECT_EQ(p.NCHR, -92);
  EXPECT_EQ(p.NPBK, 0);

  // Beyond the limits: cut, but the caller is told.
  std::string many;
  for (int i = 0; i < 2100; ++i) many += "x ";
  p = parse(many);
  // The line is cut at 2000 tokens and TOOMANYTOKENS is set.
  EXPECT_EQ(p.NPBK, 2000);
  EXPECT_TRUE(p.TOOMANYTOKENS);
  EXPECT_FALSE(p.LINETOOLONG);
  p = parse(std::string(8001, 'a'));
  EXPECT_TRUE(p.LINETOOLONG);
  // The line is cut at 8000 characters and LINETOOLONG is set.
  EXPECT_EQ(p.NCHR, 8000);
  EXPECT_FALSE(parse("a b").LINETOOLONG || parse("a b").TOOMANYTOKENS);
}

// A stream whose reading fails: the tokeniser reports -91.
struct FailingBuf : std::streambuf {
  // Every read throws, so the tokeniser's status for a read that fails is checked.
  int_type underflow() override { throw std::runtime_error("device error"); }
};

TEST(Tokeniser, UnreadableLineIsStatus91) {
  FailingBuf buf;
  std::istream in(&buf);
  LineSource src(in);
  LINEPARSERDATA p;
  BREAK0(p, &src, 1, -2);
  EXPECT_EQ(p.NCHR, -91);
  EXPECT_EQ(p.NPBK, 0);
}

TEST(LineSourceTest, StepsBackOverLinesRead) {
  std::istringstream in("one\ntwo\nthree");
  LineSource src(in);
  std::string l;
  src.next(l);
  src.next(l);
  src.next(l);
  EXPECT_EQ(l, "three");
  // Reading past the end returns End and does not count as a line, so backspace(2) goes back to
  // "two". Stepping back further than the lines read returns false.
  EXPECT_EQ(src.next(l), LineSource::Read::End);
  EXPECT_TRUE(src.backspace(2));
  src.next(l);
  EXPECT_EQ(l, "two");
  EXPECT_FALSE(src.backspace(5));
  src.rewind();
  src.next(l);
  EXPECT_EQ(l, "one");
}

TEST(LineSourceTest, SkipsAByteOrderMarkAtTheStartOnly) {
  // The mark is skipped only at the very start of the stream; the same bytes at the start of a
  // later line stay as text.
  std::istringstream in("\xEF\xBB\xBF&DATA\r\n\xEF\xBB\xBFNT=1\n");
  LineSource src(in);
  std::string l;
  src.next(l);
  EXPECT_EQ(l, "&DATA");
  src.next(l);
  EXPECT_EQ(l, "\xEF\xBB\xBFNT=1");  // inside the text it is text
  // Read again from the start, by stepping back or rewinding: still skipped.
  EXPECT_TRUE(src.backspace(2));
  src.next(l);
  EXPECT_EQ(l, "&DATA");
  src.rewind();
  src.next(l);
  EXPECT_EQ(l, "&DATA");
  // Only the whole mark: a text that merely starts with its first byte keeps it.
  std::istringstream partial("\xEF\xBBX\n");
  LineSource p(partial);
  p.next(l);
  EXPECT_EQ(l, "\xEF\xBBX");
}

TEST(CommandLine, OneTokenPerArgument) {
  LINEPARSERDATA p;
  // Each argument becomes one token; JCHR joins them with blanks, so "12" sits at column 10 (8 + 1
  // + 1), and NDELIM is set to 2.
  BREAK1(p, {"beam.zvx", "12"});
  ASSERT_EQ(p.NPBK, 2);
  EXPECT_EQ(p.ITYPE(1), ' ');
  EXPECT_EQ(p.LOCCHAR(1), 1);
  EXPECT_EQ(p.NUMCHAR(1), 8);
  EXPECT_EQ(p.ITYPE(2), 'I');
  EXPECT_EQ(p.NUMB(2), 12);
  EXPECT_EQ(p.LOCCHAR(2), 10);
  EXPECT_EQ(p.JCHR, "beam.zvx 12");
  EXPECT_EQ(p.NDELIM, 2);
  // An argument holding blanks or delimiters stays one text token.
  BREAK1(p, {"my file,1.zvx", "", "-3.5"});
  ASSERT_EQ(p.NPBK, 3);
  EXPECT_EQ(p.ITYPE(1), ' ');
  EXPECT_EQ(p.ITYPE(2), 'I');
  EXPECT_EQ(p.NUMB(2), 0);
  EXPECT_EQ(p.ITYPE(3), 'R');
  EXPECT_EQ(p.ANUMB(3), -3.5);
  BREAK1(p, {});
  EXPECT_EQ(p.NPBK, 1);
  EXPECT_EQ(p.NCHR, 0);
}

TEST(Upper, FoldsOnlyLetters) {
  std::string s = "abz AZ 09 &end_\xC3\xA9";
  // Only ASCII lowercase letters are folded; digits, '&', '_' and the bytes of a UTF-8 é pass
  // through unchanged.
  UPPER(s);
  EXPECT_EQ(s, "ABZ AZ 09 &END_\xC3\xA9");
}

}  // namespace
}  // namespace zv
