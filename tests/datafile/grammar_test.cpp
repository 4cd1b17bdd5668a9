// The grammar of the data file: names, indices, values over lines, quoted
// texts, the group's header and end, and what each status leaves stored.
#include <gtest/gtest.h>

#include <functional>

#include "datafile/namelist_names.h"
#include "reader_fixture.h"

namespace zv {
namespace {

using test::ReaderEnv;

// A table-driven case for readsAll. It holds a label, the text read as a data file, the status the
// reader must return, and an optional check run on the model afterwards.
struct GrammarCase {
  const char* what;
  std::string text;
  int status;
  std::function<void(const ZELVANE_DATA&)> check;
};

// Each case runs in its own fresh ReaderEnv, so no value or recorded box carries over from one
// case to the next. SCOPED_TRACE tags every failure with the label and the text.
void readsAll(const std::vector<GrammarCase>& cases) {
  for (const GrammarCase& g : cases) {
    SCOPED_TRACE(std::string(g.what) + ": " + g.text);
    ReaderEnv env;
    EXPECT_EQ(env.readFileText(g.text), g.status);
    // Every case must show no box, including the cases that expect status 2.
    EXPECT_TRUE(env.box.shown.empty());
    // A null check leaves the case to test only the status and the empty box.
    if (g.check) g.check(env.d);
  }
}

// Status 0 means the group was read up to its end marker. Status 2 covers a stop or endfile line
// before the header, a text with no group, and end of file inside the group.
TEST(Grammar, HeadersEndMarkersAndStatuses) {
  readsAll({
      {"lower case", "&data\n n1=4\n&end", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 4); }},
      {"dollar form", "$Data\n N1=4\n$END\n N2=9", 0,
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.N1, 4);
         // The N2=9 after $END is never read, so N2 keeps 3, the value the fresh model starts
         // with.
         EXPECT_EQ(d.N2, 3);
       }},
      {"marker a word of its own", "&DATA\n N2=5 &END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N2, 5); }},
      {"marker joined", "&DATA\n N2=5&END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N2, 5); }},
      {"delimiter before marker", "&DATA\n N2=5, &END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N2, 5); }},
      {"joined delimiter and marker", "&DATA\n N2=5,&END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N2, 5); }},
      {"single character marker", "&DATA\n N2=5 $", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N2, 5); }},
      {"one line group", "&DATA N1=2 N2=6 &END", 0,
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.N1, 2);
         EXPECT_EQ(d.N2, 6);
       }},
      {"a byte-order mark before the header", "\xEF\xBB\xBF&DATA\r\n N1=4\r\n&END\r\n", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 4); }},
      {"a byte-order mark before a title line", "\xEF\xBB\xBF" "A title\n&DATA N1=2 &END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 2); }},
      {"lines before the header", "Title of the line\n12 34\n\n   \n&DATA\n N1=2\n&END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 2); }},
      {"nothing read after the marker", "&DATA\n N1=2\n&END\n N1=5\n&END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 2); }},
      {"stop before the header", "stop\n&DATA\n N1=2\n&END", 2, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 1); }},
      {"endfile before the header", "EndOfFile now\n&DATA N1=2 &END", 2, nullptr},
      {"no group", "just a note\n", 2, nullptr},
      {"end of file inside the group", "&DATA\n N1=2 N2=7", 2,
       [](const ZELVANE_DATA& d) {
         // End of file inside the group still gives status 2, but the entries read before it stay
         // stored.
         EXPECT_EQ(d.N1, 2);
         EXPECT_EQ(d.N2, 7);
       }},
      {"a lone & is no header", "&\n&DATA N1=2 &END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 2); }},
      {"comment lines inside", "&DATA\n; a note\n N1=2 ! first\n\n N2=8\n&END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N2, 8); }},
      {"a name last before the marker keeps its value", "&DATA\n N1=2 N2 &END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N2, 3); }},
  });
}

// Reading stops with status 1 when another group's header comes before &DATA. That header line
// must still be the next line the source gives.
TEST(Grammar, AnotherGroupFirstStepsBackToItsHeader) {
  ReaderEnv env;
  std::istringstream in("note\n$TITLE x\n&DATA N1=2 &END\n");
  LineSource src(in, "f.zvx");
  int status = 0;
  // The reader is called directly here, instead of through readStream, so the same LineSource can
  // be inspected afterwards.
  READZVXNAMELIST(env.d, env.c, env.lp, env.fd, src, DATAUNIT, status, env.box);
  EXPECT_EQ(status, 1);
  std::string next;
  ASSERT_EQ(src.next(next), LineSource::Read::Line);
  EXPECT_EQ(next, "$TITLE x");
  // N1 keeps the fresh model's 1, because reading stopped before the group.
  EXPECT_EQ(env.d.N1, 1);
}

TEST(Grammar, EntriesAndValues) {
  readsAll({
      {"blank separates", "&DATA N1 3 &END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 3); }},
      {"comma separates", "&DATA N1,3 &END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 3); }},
      {"integer from a real", "&DATA N1=2.6 N2=-2.6 PP(1)=2.6 NC=7 &END", 0,
       [](const ZELVANE_DATA& d) {
         // A real is cut toward zero when it goes into an integer: 2.6 becomes 2 and -2.6 becomes
         // -2. NC=7 is expected to come back as 4.
         EXPECT_EQ(d.N1, 2);
         EXPECT_EQ(d.N2, -2);
         EXPECT_EQ(d.PP(1), 2);
         EXPECT_EQ(d.NC, 4);
       }},
      {"out of range integer stores 0", "&DATA N1=3.0E9 &END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 0); }},
      {"reals", "&DATA W=1.5D3 FREQ=2e2 XI=-.5 DPOP=0.25 &END", 0,
       [](const ZELVANE_DATA& d) {
         // A D exponent is read like an E exponent: 1.5D3 becomes 1500.
         EXPECT_EQ(d.W, 1500.0);
         EXPECT_EQ(d.FREQ, 200.0);
         EXPECT_EQ(d.XI, -0.5);
         EXPECT_EQ(d.DPOP, 0.25);
       }},
      {"empty fields are zeros", "&DATA\n A=1,,2\n&END", 0,
       [](const ZELVANE_DATA& d) {
         // With no index, A fills from A(1,1). The empty field between the two commas stores 0 in
         // A(2,1).
         EXPECT_EQ(d.A(1, 1), 1.0);
         EXPECT_EQ(d.A(2, 1), 0.0);
         EXPECT_EQ(d.A(3, 1), 2.0);
       }},
      {"continuation line beginning with a comma", "&DATA\n BEAMI=1 2\n ,4\n&END", 0,
       [](const ZELVANE_DATA& d) {
         // The leading comma of the continuation line ends an empty field, so BEAMI(3) gets 0 and
         // the 4 lands in BEAMI(4).
         EXPECT_EQ(d.BEAMI(3), 0.0);
         EXPECT_EQ(d.BEAMI(4), 4.0);
       }},
      {"trailing delimiter adds no value", "&DATA\n BEAMI=1, 2,\n 3 4\n&END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.BEAMI, (Vec1<double, 4>{{1, 2, 3, 4}})); }},
      {"trailing delimiter before a tab adds no value", "&DATA\n BEAMI=1, 2,\t\n 3 4\n&END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.BEAMI, (Vec1<double, 4>{{1, 2, 3, 4}})); }},
      {"a text list over lines with a tab after the comma", "&DATA\n CMT(1)='a',\t\n 'b'\n&END", 0,
       [](const ZELVANE_DATA& d) {
         // The tab after the comma does not start an empty text, so 'b' on the next line becomes
         // CMT(2).
         EXPECT_EQ(d.CMT(1), "a");
         EXPECT_EQ(d.CMT(2), "b");
       }},
      {"values over lines, name on its own line", "&DATA\n EMITI=\n 5 6\n&END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.EMITI(2), 6.0); }},
      {"later values overwrite", "&DATA N1=2 N1=5 &END", 0, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.N1, 5); }},
      {"names without case", "&DATA beamf(2)=7 Smax=1.5 &END", 0,
       [](const ZELVANE_DATA& d) {
         // Names match whatever their case: beamf fills BEAMF and Smax fills SMAX.
         EXPECT_EQ(d.BEAMF(2), 7.0);
         EXPECT_EQ(d.SMAX, 1.5);
       }},
  });
}

// Values fill the array column by column from the indexed place. In A(1,3)= 1 2 3 4 5 6, the
// values 1 to 5 fill rows 1 to 5 of column 3, and 6 goes to A(1,4).
TEST(Grammar, IndicesFillColumnMajor) {
  readsAll({
      {"run across columns", "&DATA A(1,3)= 1 2 3 4 5 6 &END", 0,
       [](const ZELVANE_DATA& d) {
         for (int i = 1; i <= 5; ++i) EXPECT_EQ(d.A(i, 3), i);
         EXPECT_EQ(d.A(1, 4), 6.0);
         // A(2,4) keeps the fresh model's 0, because the run of values ended at A(1,4).
         EXPECT_EQ(d.A(2, 4), 0.0);
       }},
      {"from the start", "&DATA A= 1 2 &END", 0,
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.A(1, 1), 1.0);
         EXPECT_EQ(d.A(2, 1), 2.0);
         EXPECT_EQ(d.A(3, 1), 0.0);
         EXPECT_EQ(d.A(1, 2), 99.0);  // the default line's drift, untouched
       }},
      {"rank three", "&DATA SIGS(1,2,3)= 1 2 3 4 5 &END", 0,
       [](const ZELVANE_DATA& d) {
         // The third index of SIGS picks the slot, sigs(3). The five values fill column 2 of that
         // matrix and leave column 3 at 0.
         for (int i = 1; i <= 5; ++i) EXPECT_EQ(d.sigs(3)(i, 2), i);
         EXPECT_EQ(d.sigs(3)(1, 3), 0.0);
       }},
      {"blanks inside the index list", "&DATA A( 2 , 4 )=9 HRM(5,5,40)=3 &END", 0,
       [](const ZELVANE_DATA& d) {
         // Blanks around the indices and commas are ignored. The third index of HRM picks the
         // slot, so HRM(5,5,40) lands in hrm(40)(5,5).
         EXPECT_EQ(d.A(2, 4), 9.0);
         EXPECT_EQ(d.hrm(40)(5, 5), 3.0);
       }},
      {"two indexed entries on a line", "&DATA A(1,1)=1 A(2,2)=2, MP(2,3)=7 IJPRIN(1,20)=4 MVC(3,4)=-1 &END", 0,
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.A(1, 1), 1.0);
         EXPECT_EQ(d.A(2, 2), 2.0);
         EXPECT_EQ(d.MP(2, 3), 7);
         EXPECT_EQ(d.IJPRIN(1, 20), 4);
         EXPECT_EQ(d.MVC(3, 4), -1);
       }},
      {"the last element", "&DATA NT(10)=3 CMT(10)='end' A(5,10)=1 &END", 0,
       [](const ZELVANE_DATA& d) {
         // The ReaderEnv table has 10 elements, so index 10 is the last one that can be stored.
         EXPECT_EQ(d.NT(10), 3);
         EXPECT_EQ(d.CMT(10), "end");
         EXPECT_EQ(d.A(5, 10), 1.0);
       }},
  });
}

TEST(Grammar, QuotedTexts) {
  readsAll({
      {"two texts on a line", "&DATA\n CMT(1)='a' 'b'\n&END", 0,
       [](const ZELVANE_DATA& d) {
         // A list of texts fills consecutive elements from the indexed one: 'a' goes to CMT(1) and
         // 'b' to CMT(2).
         EXPECT_EQ(d.CMT(1), "a");
         EXPECT_EQ(d.CMT(2), "b");
       }},
      {"text list over lines", "&DATA\n CMT(1)='a'\n\n ; note\n 'b' N1=4\n&END", 0,
       [](const ZELVANE_DATA& d) {
         // The list goes on past a blank line and a comment line. N1=4 then ends it and is read as
         // an entry.
         EXPECT_EQ(d.CMT(2), "b");
         EXPECT_EQ(d.N1, 4);
       }},
      {"text and entry on one line", "&DATA COMENT='my new beam line' N1=3 &END", 0,
       [](const ZELVANE_DATA& d) {
         EXPECT_EQ(d.COMENT, "my new beam line");
         EXPECT_EQ(d.N1, 3);
       }},
      {"both quotes, delimiters inside", "&DATA\n COMMENT=\"it's, = fine\"\n CMV='a\"b' \"c\"\n&END", 0,
       [](const ZELVANE_DATA& d) {
         // Either quote sign can open a text. The other sign, the comma and = inside the quotes
         // are kept as plain characters.
         EXPECT_EQ(d.COMMENT, "it's, = fine");
         EXPECT_EQ(d.CMV(1), "a\"b");
         EXPECT_EQ(d.CMV(2), "c");
       }},
      {"a quote is never doubled", "&DATA COMENT='it''s' &END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.COMENT, "it"); }},
      {"text on the line after its name", "&DATA\n COMENT=\n 'later'\n&END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.COMENT, "later"); }},
      {"labels cut to 8, empty text blank", "&DATA CMT(1)='LongLabel12' '' &END", 0,
       [](const ZELVANE_DATA& d) {
         // A label keeps at most 8 characters, and '' stores an empty text.
         EXPECT_EQ(d.CMT(1), "LongLabe");
         EXPECT_EQ(d.CMT(2), "");
       }},
      {"hold comment keeps its 64 characters", "&DATA CMTHLD(2)='" + std::string(70, 'h') + "' &END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.CMTHLD(2), std::string(64, 'h')); }},
      {"file comment cut to 60", "&DATA COMENT='" + std::string(70, 'c') + "' &END", 0,
       [](const ZELVANE_DATA& d) { EXPECT_EQ(d.COMENT, std::string(60, 'c')); }},
      {"a text last on the end line", "&DATA\n CMT(3)='x' &END\n 'y'", 0,
       [](const ZELVANE_DATA& d) {
         // The 'y' after &END is not read, so CMT(4) stays empty.
         EXPECT_EQ(d.CMT(3), "x");
         EXPECT_EQ(d.CMT(4), "");
       }},
      {"characters joined to the closing quote go with it", "&DATA COMENT='ab'cd N1=6 &END", 0,
       [](const ZELVANE_DATA& d) {
         // The characters joined to the closing quote are dropped, and the N1=6 after them is
         // still read.
         EXPECT_EQ(d.COMENT, "ab");
         EXPECT_EQ(d.N1, 6);
       }},
      {"text list ends at the end of file", "&DATA\n CMT='a'", 2, [](const ZELVANE_DATA& d) { EXPECT_EQ(d.CMT(1), "a"); }},
  });
}

// For every item of the name table, a one-entry group is read in a fresh model. The value is a
// quoted text where takesTexts says the item takes texts, and 2 otherwise. Each read must give
// status 0 and show no box.
TEST(Grammar, EveryNameOfTheTableIsAccepted) {
  // This model is never set up and serves only for its name table, NLV.
  const ZELVANE_DATA names;
  for (int item = 1; item <= NLISTVAR; ++item) {
    const std::string name = names.NLV(item);
    SCOPED_TRACE(name);
    ReaderEnv e;
    const std::string value = takesTexts(item) ? "'t'" : "2";
    EXPECT_EQ(e.readFileText("&DATA " + name + "=" + value + " &END"), 0);
    EXPECT_TRUE(e.box.shown.empty());
  }
}

// The i-th name is given the value i + 1, so a value that lands in the wrong variable shows up as
// the wrong number.
TEST(Grammar, ScalarsLandInTheirVariables) {
  ReaderEnv env;
  ASSERT_EQ(env.readFileText("&DATA\n FREQ=1 ER=2 Q=3 W=4 XI=5 PQEXT=6 PQSMAX=7 SMAX=8 DELTA=9\n"
                             " ICHROM=10 N1=11 N2=12 NEL1=13 NEL2=14 NP1=15 NP2=16 MT=17 NC=2 NIT=19 IBS=20\n"
                             " XM=21 XPM=22 YM=23 NPRIN=24 IXW=25 IYW=26 IYP=27 NXTRA=28 XMI=29 XPMI=30\n"
                             " XMF=31 XPMF=32 XC=33 BETAX=34 BETAY=35 DPOP=36\n&END"),
            0);
  const ZELVANE_DATA& d = env.d;
  const std::vector<double> got{d.FREQ, d.ER,   d.Q,    d.W,    d.XI,   d.PQEXT, d.PQSMAX, d.SMAX,  d.DELTA,
                                d.ICHROM * 1.0, d.N1 * 1.0, d.N2 * 1.0, d.NEL1 * 1.0, d.NEL2 * 1.0, d.NP1 * 1.0,
                                d.NP2 * 1.0, d.MT * 1.0, d.NC * 1.0, d.NIT * 1.0, d.IBS * 1.0, d.XM, d.XPM, d.YM,
                                d.NPRIN * 1.0, d.IXW * 1.0, d.IYW * 1.0, d.IYP * 1.0, d.NXTRA * 1.0, d.XMI, d.XPMI,
                                d.XMF, d.XPMF, d.XC, d.BETAX, d.BETAY, d.DPOP};
  // Position 17 is NC, which is written as 2 rather than 18. It is the only position whose
  // expected value is not i + 1.
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i == 17 ? 2.0 : static_cast<double>(i + 1)) << i;
}

// readTyped frames the body with "&DATA " and a lone "&" and reads it from the scratch unit. Both
// ways of reading must fill NT, CMT, A and BEAMI alike.
TEST(Grammar, TypedTextAndFileGiveTheSameValues) {
  const std::string body = " NT=1 3 1 CMT='a' 'b'\n  'c'\n A(1,2)=10 0.5\n W=2.5, BEAMI=1 2\n 3 4";
  ReaderEnv file, typed;
  ASSERT_EQ(file.readFileText("&DATA\n" + body + "\n&END\n"), 0);
  ASSERT_EQ(typed.readTyped(body), 0);
  // The raw storage, .v, is compared, so every element counts, not just the ones named in the
  // body.
  EXPECT_EQ(file.d.NT.v, typed.d.NT.v);
  EXPECT_EQ(file.d.CMT.v, typed.d.CMT.v);
  EXPECT_EQ(file.d.A.v, typed.d.A.v);
  EXPECT_EQ(file.d.BEAMI, typed.d.BEAMI);
  EXPECT_EQ(typed.d.CMT(3), "c");
  // A(1,2)=10 0.5 runs down column 2, so the 0.5 lands in A(2,2).
  EXPECT_EQ(typed.d.A(2, 2), 0.5);
}

// FINDITEM gives the item number of a name, or -1 when no name matches. A name padded with blanks
// to 8 characters still matches. A name longer than 8 characters, or an empty one, gives -1.
TEST(Grammar, NamesOfMoreThanEightCharactersNeverMatch) {
  ReaderEnv env;
  int item = 0;
  FINDITEM(env.d, "COMMENT", item);
  EXPECT_EQ(item, 30);
  FINDITEM(env.d, "DPOP    ", item);
  EXPECT_EQ(item, 67);
  FINDITEM(env.d, "COMMENTSX", item);
  EXPECT_EQ(item, -1);
  FINDITEM(env.d, "", item);
  EXPECT_EQ(item, -1);
}

}  // namespace
}  // namespace zv
