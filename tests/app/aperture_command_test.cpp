// Command @ on the scripted kit: the states of the aperture file as a table
// (opening, Cancel, unreadable and non-positive factors, a second factor,
// closing, the data file and targets that are no plain file refused), a
// golden file of a traced line whose half-widths are worked here from the
// Twiss parameters, and the bytes a file closed by Cancel keeps.
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

#include "app/zelvane.h"
#include "screens/aperture.h"
#include "text/fortran_format.h"
#include "tests/app/input_fixture.h"
#include "kit/files/file_lock.h"
#include "kit/scripted/scripted_process.h"
#include "tests/support/other_copy.h"
#include "tests/support/process_limit.h"

namespace zv {
namespace {

using testing::CommandRun;

std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class Aperture : public CommandRun {
 protected:
  void startWith(const std::string& script) {
    start(script);
    run->os.clock = {2006, 3, 5, 0, 14, 7, 9, 123};
    P().C.FILNAM = "a_line_named_at_length.zvx";
    P().C.FILPATH = put("a_line_named_at_length.zvx", "&DATA\n&END\n");
    D().COMENT = "the file comment";
  }
  std::string boxes() const {
    std::string out;
    for (const std::string& b : record().starting("box ")) out += b.substr(b.find("text=") + 5) + "|";
    return out;
  }
  std::string aperFile() const { return at("aper.txt"); }
};

// The table header with the factor 1.5, as the file holds it.
const std::string TABLE_AT_1_5 =
    " ZELVANE PROFILES/APERTURE DATA (Aperture Multiplication Factor=      1.500000)\n"
    " (all units =  mm)\n"
    " Values at Point of Maximum Beam Extent:\n"
    "                                                  Factor*  Factor*  Circular\n"
    "  TRACE        Radial   Radial                    Profile  Profile  Beampipe\n"
    " Element      Profile  Profile   Center   Center  +Center  +Center   radius\n"
    "   No.           X        Y        X        Y        X        Y         R\n"
    "\n";

TEST_F(Aperture, TheHeadersOfAFreshFile) {
  startWith("text 1001 1.5\nbutton 1\nfile " + at("aper.txt") + "\n");
  command('@');
  EXPECT_EQ(P().C.IAPER, 1);
  EXPECT_EQ(D().AFCTOR, 1.5);
  const std::string want =
      " FILENAME: a_line_named_at_leng                                     03/05/2006\n"
      " FILE COMMENT: the file comment                                            \n" +
      TABLE_AT_1_5;
  EXPECT_EQ(read(aperFile()), want);
  // Its own filter, a save that keeps the folder, the name proposed next time.
  EXPECT_TRUE(record().contains("file 3 title=Select File name for Aperture File: proposed= filters=2"));
  EXPECT_EQ(P().APERSTATE.FLNM, aperFile());
  EXPECT_TRUE(record().contains("dialog 101 title  Enter aperture multiplication factor:"));
}

TEST_F(Aperture, StatesOfTheCommand) {
  const std::string readError = " ERROR in reading Aper Factor|", openError = " ERROR in opening Aper File|";
  // The open's box with the reason on its second line.
  const std::string openFailed = " ERROR in opening Aper File\\r";
  struct Case {
    const char* what;
    bool openFirst;      // with the file open at 1.5 before the command
    std::string script;  // {DIR} the test's folder
    int IAPER;
    double AFCTOR;
    std::string boxes;  // the command's own boxes; {FILE} the aperture file
    int tableHeaders;   // in the file afterwards (-1: no file)
    bool fileOpen;
  };
  const Case cases[] = {
      {"open at 1.5", false, "text 1001 1.5\nbutton 1\nfile {DIR}/aper.txt\n", 1, 1.5, "", 1, true},
      {"Cancel at opening", false, "text 1001 1.5\nbutton 2\n", 0, 1.0, "", -1, false},
      {"abc at opening", false, "text 1001 abc\nbutton 1\nbox 1\n", 0, 1.0, readError, -1, false},
      {"0 at opening", false, "text 1001 0\nbutton 1\nbox 1\n", 0, 1.0, readError, -1, false},
      {"-2 at opening", false, "text 1001 -2\nbutton 1\nbox 1\n", 0, 1.0, readError, -1, false},
      {"blank at opening", false, "text 1001  \nbutton 1\nbox 1\n", 0, 1.0, readError, -1, false},
      {"the file dialog cancelled", false, "text 1001 2\nbutton 1\nfile cancel\nbox 1\n", 0, 1.0, openError, -1,
       false},
      {"a folder that is not there", false, "text 1001 2\nbutton 1\nfile {DIR}/no/such/aper.txt\nbox 1\n", 0, 1.0,
       openFailed + std::strerror(ENOENT) + "|", -1, false},
      // Refused at once, whether or not a reader waits on the FIFO.
      {"a FIFO", false, "text 1001 2\nbutton 1\nfile {DIR}/pipe\nbox 1\n", 0, 1.0,
       openFailed + "It is a FIFO, not a plain file|", -1, false},
      {"a device", false, "text 1001 2\nbutton 1\nfile /dev/null\nbox 1\n", 0, 1.0,
       openFailed + "It is a character device, not a plain file|", -1, false},
      {"a folder", false, "text 1001 2\nbutton 1\nfile {DIR}\nbox 1\n", 0, 1.0,
       openFailed + "It is a folder, not a plain file|", -1, false},
      {"the data file itself", false, "text 1001 2\nbutton 1\nfile {DIR}/a_line_named_at_length.zvx\nbox 1\n", 0,
       1.0, openFailed + "It is the data file, which S saves the line to.|", -1, false},
      {"a second factor", true, "text 1001 2, more\nbutton 1\n", 2, 2.0, "", 2, true},
      {"0 closes", true, "text 1001 0\nbutton 1\nbox 1\n", 0, 0.0, "file {FILE} closed|", 1, false},
      // Cancel and an unreadable factor close the file as 0 does, without its box.
      {"Cancel in the change dialog", true, "text 1001 0\nbutton 2\n", 0, 1.5, "", 1, false},
      {"abc in the change dialog", true, "text 1001 abc\nbutton 1\nbox 1\n", 0, 1.5, readError, 1, false},
  };
  const auto fill = [](std::string s, const std::string& key, const std::string& value) {
    for (auto f = s.find(key); f != std::string::npos; f = s.find(key)) s.replace(f, key.size(), value);
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startWith("");
    std::filesystem::remove(aperFile());
    std::filesystem::remove(at("pipe"));
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    const int reader = ::open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    if (c.openFirst) {
      run->k.script.append("text 1001 1.5\nbutton 1\nfile " + aperFile() + "\n");
      command('@');
      ASSERT_EQ(P().C.IAPER, 1);
      run->k.record.clear();
    }
    // Other events while the dialog waits are taken with no effect.
    P().C.CLOSEREQUESTWARNING = true;
    run->k.script.append("close 0\nkey G\n" + fill(c.script, "{DIR}", root));
    command('@');
    EXPECT_EQ(P().C.IAPER, c.IAPER);
    EXPECT_EQ(D().AFCTOR, c.AFCTOR);
    EXPECT_EQ(boxes(), fill(c.boxes, "{FILE}", aperFile()));
    EXPECT_EQ(P().APERFILE.is_open(), c.fileOpen);
    EXPECT_EQ(read(P().C.FILPATH), "&DATA\n&END\n");
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing went into the FIFO
    ::close(reader);
    std::error_code ec;
    if (c.tableHeaders < 0) {
      EXPECT_FALSE(std::filesystem::exists(aperFile(), ec));
      continue;
    }
    P().APERFILE.flush();
    int headers = 0;
    for (const std::string& l : fileLines(read(aperFile())))
      if (l.rfind(" ZELVANE PROFILES/APERTURE DATA", 0) == 0) ++headers;
    EXPECT_EQ(headers, c.tableHeaders);
  }
}

TEST_F(Aperture, ClosingIsAnInformationBoxAndErrorsAreExclamations) {
  startWith("text 1001 abc\nbutton 1\nbox 1\ntext 1001 1\nbutton 1\nfile " + at("aper.txt") +
            "\ntext 1001 0\nbutton 1\nbox 1\n");
  command('@');
  command('@');
  command('@');
  const auto b = record().starting("box ");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0], "box buttons=0 icon=3 default=1 title=Information text= ERROR in reading Aper Factor");
  EXPECT_EQ(b[1], "box buttons=0 icon=1 default=1 title=Information text=file " + at("aper.txt") + " closed");
  // The change dialog keeps what was typed last; the factor is not blanked.
  EXPECT_EQ(record().starting("dialog 101 put 1001").size(), 2u);
}

// A line of drifts with an edge of 0 degrees at element 3, a growing beam
// without current, the factor 1.5.
class ApertureTrace : public Aperture {
 protected:
  void line() {
    start("text 1001 1.5\nbutton 1\nfile " + at("aper.txt") + "\n", 12, 5);
    run->os.clock = {2006, 3, 5, 0, 14, 7, 9, 123};
    P().C.FILNAM = "drifts_and_edge.zvx";
    D().COMENT = "drifts";
    const double lengths[] = {100.0, 150.0, 0.0, 200.0, 50.0};
    for (int k = 1; k <= 5; ++k) {
      D().NT(k) = k == 3 ? NT_EDGE : NT_DRIFT;
      for (int i = 1; i <= 5; ++i) D().A(i, k) = 0.0;
      D().A(1, k) = lengths[k - 1];
    }
    D().A(2, 3) = 1000.0;  // radius; no rotation and no gap: no focusing
    D().BEAMI = {{-0.5, 0.4, -1.5, 0.25}};
    D().EMITI = {{9.0, 4.0}};
    D().XI = 0.0;
  }
};

// The rows of the line's four drifts and their maxima, worked from the
// Twiss parameters: sqrt(eps (beta - 2 alpha s + gamma s^2)) at each exit,
// s in metres.
struct WantRows {
  std::vector<std::string> rows;
  double most[7] = {};
};

WantRows wantRows() {
  const auto half = [](double alpha, double beta, double eps, double s) {
    const double gamma = (1.0 + alpha * alpha) / beta;
    return std::sqrt(eps * (beta - 2.0 * alpha * s + gamma * s * s));
  };
  const int rows[] = {1, 2, 4, 5};
  const double exits[] = {0.1, 0.25, 0.45, 0.5};
  WantRows want;
  for (int r = 0; r < 4; ++r) {
    const double x = half(-0.5, 0.4, 9.0, exits[r]), y = half(-1.5, 0.25, 4.0, exits[r]);
    const double v[7] = {x, y, 0.0, 0.0, 1.5 * x, 1.5 * y, std::hypot(1.5 * x, 1.5 * y)};
    std::string row = " " + fmt::integer(rows[r], 4) + "  Drft ";
    for (int i = 0; i < 7; ++i) {
      row += fmt::fixed(v[i], 8, 2) + " ";
      want.most[i] = std::max(want.most[i], v[i]);
    }
    want.rows.push_back(row);
  }
  return want;
}

// The radius line stands under the final values in two pieces, the factor
// with its name: "  Minimum Beampipe Radius Req'd", then this one.
std::string radiusLine(double R) { return "  (Factor=  1.500)  R=" + fmt::fixed(R, 8, 2) + " mm"; }

TEST_F(ApertureTrace, AGoldenFileOfATracedLine) {
  line();
  command('@');
  command('G');
  P().APERFILE.flush();
  const std::vector<std::string> l = fileLines(read(at("aper.txt")));
  ASSERT_EQ(l.size(), 10u + 4u + 1u + 1u + 1u + 2u + 2u);

  const WantRows want = wantRows();
  for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(l[10 + r], want.rows[r]);
  std::string maxima = " MAX VALUES:";
  for (double m : want.most) maxima += fmt::fixed(m, 8, 2) + " ";
  EXPECT_EQ(l[14], "");
  EXPECT_EQ(l[15], maxima);
  EXPECT_EQ(l[16], "");
  EXPECT_EQ(l[17], " VALUES ON ABOVE RUN:  I=     0.0mA   W(in)=   0.9000  W(out)=   0.9000MeV");
  EXPECT_EQ(l[18], "      EMITi=   9.000    4.000,   EMITo=   9.000    4.000");
  EXPECT_EQ(l[19], "");
  EXPECT_EQ(l[20], "");
  EXPECT_EQ(l[0], " FILENAME: drifts_and_edge.zvx                                      03/05/2006");
  // The graph says the radius needed, under the final values in two
  // pieces, the factor staying with its name.
  const std::vector<std::string> t = texts();
  const auto radius = std::find(t.begin(), t.end(), "  Minimum Beampipe Radius Req'd");
  ASSERT_NE(radius, t.end());
  ASSERT_NE(radius + 1, t.end());
  EXPECT_EQ(*(radius + 1), radiusLine(want.most[6]));
}

TEST_F(ApertureTrace, AWriteThatFailsEndsTheFileAfterItsLastWholeLineAndIsToldOnce) {
  // The disk takes `limit` bytes of the file (counted past its ten header
  // lines when they were written first); a row is 1X, I4, 2X, A4, 1X,
  // 7(F8.2, 1X) and its line end.
  const long long row = 1 + 4 + 2 + 4 + 1 + 7 * 9 + 1;
  const WantRows want = wantRows();
  const std::string firstHeader = " FILENAME: drifts_and_edge.zvx                                      03/05/2006\n";
  struct Case {
    const char* what;
    bool fullAtOpening;  // the headers meet the full disk
    long long limit;
    std::string missing;
    int rowsKept;  // -1: only the first header line
  } cases[] = {
      {"thirty bytes into the third row", false, 2 * row + 30, "rows after element 2 are missing", 2},
      {"at the end of the second row", false, 2 * row, "rows after element 2 are missing", 2},
      {"a byte short of the second row's end", false, 2 * row - 1, "rows after element 1 are missing", 1},
      {"in the second header line", true, 100, "every row is missing", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line();
    run->k.script.append("text 1001 0\nbutton 1\nbox 1\n");
    std::string headers;
    std::optional<zv::test::ProcessLimit> limit;
    if (c.fullAtOpening) limit.emplace(RLIMIT_FSIZE, c.limit);
    command('@');
    if (!c.fullAtOpening) {
      headers = read(at("aper.txt"));
      ASSERT_EQ(fileLines(headers).size(), 10u);
      limit.emplace(RLIMIT_FSIZE, static_cast<rlim_t>(static_cast<long long>(headers.size()) + c.limit));
    }
    ASSERT_TRUE(limit->set());
    command('G');
    command('G');
    command('@');
    limit.reset();

    std::string kept = c.rowsKept < 0 ? firstHeader : headers;
    for (int r = 0; r < c.rowsKept; ++r) kept += want.rows[static_cast<std::size_t>(r)] + "\n";
    EXPECT_EQ(read(at("aper.txt")), kept);
    // Told once (under the final values when a G's rows met the full disk,
    // in pieces broken at blanks): joined again, the line.
    const std::vector<std::string> t = texts();
    const std::string told =
        " The aperture file could not be written: " + std::string(std::strerror(EFBIG)) + ": " + c.missing + ".";
    const auto first = std::find_if(t.begin(), t.end(), [](const std::string& s) {
      return s.rfind(" The aperture file could not be written:", 0) == 0;
    });
    ASSERT_NE(first, t.end());
    EXPECT_EQ(std::count_if(first + 1, t.end(),
                            [](const std::string& s) { return s.find("could not be written") != std::string::npos; }),
              0);
    std::string joined = *first;
    for (auto it = first + 1; it != t.end() && joined.size() < told.size(); ++it) joined += " " + it->substr(1);
    EXPECT_EQ(joined, told);
    // The radius the traces computed is shown all the same.
    EXPECT_EQ(std::count(t.begin(), t.end(), radiusLine(want.most[6])), 2);
    const auto b = record().starting("box ");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], "box buttons=0 icon=3 default=1 title=Information text=file " + at("aper.txt") +
                        " closed\\rThe file is incomplete: " + c.missing + " (" + std::strerror(EFBIG) + ").");
  }
}

// Cancel in the change dialog, or a factor that is no number, closes the
// file: every byte written so far is in it, a later trace adds nothing, and
// a write that failed before is told again in the closing box.
TEST_F(ApertureTrace, CancelOrAnUnreadableFactorClosesTheFileWithItsRowsWhole) {
  const WantRows want = wantRows();
  std::string maxima = " MAX VALUES:";
  for (double m : want.most) maxima += fmt::fixed(m, 8, 2) + " ";
  const std::string headers = " FILENAME: drifts_and_edge.zvx                                      03/05/2006\n"
                              " FILE COMMENT: drifts" + std::string(54, ' ') + "\n" + TABLE_AT_1_5;
  std::string traced = headers;
  for (const std::string& r : want.rows) traced += r + "\n";
  traced += "\n" + maxima + "\n\n" +
            " VALUES ON ABOVE RUN:  I=     0.0mA   W(in)=   0.9000  W(out)=   0.9000MeV\n"
            "      EMITi=   9.000    4.000,   EMITo=   9.000    4.000\n\n\n";
  const long long row = 1 + 4 + 2 + 4 + 1 + 7 * 9 + 1;
  const std::string closedIncomplete = "file " + at("aper.txt") +
                                       " closed\\rThe file is incomplete: rows after element 2 are missing (" +
                                       std::strerror(EFBIG) + ").|";
  struct Case {
    const char* what;
    std::string script;
    bool fullDisk;  // the disk takes two rows of the trace
    std::string boxes;
  } cases[] = {
      {"Cancel", "text 1001 0\nbutton 2\n", false, ""},
      {"abc", "text 1001 abc\nbutton 1\nbox 1\n", false, " ERROR in reading Aper Factor|"},
      {"Cancel after a failed write", "text 1001 0\nbutton 2\nbox 1\n", true, closedIncomplete},
      {"abc after a failed write", "text 1001 abc\nbutton 1\nbox 1\nbox 1\n", true,
       " ERROR in reading Aper Factor|" + closedIncomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line();
    command('@');
    ASSERT_EQ(read(at("aper.txt")), headers);
    {
      std::optional<zv::test::ProcessLimit> limit;
      if (c.fullDisk) {
        limit.emplace(RLIMIT_FSIZE, static_cast<rlim_t>(static_cast<long long>(headers.size()) + 2 * row));
        ASSERT_TRUE(limit->set());
      }
      command('G');
    }
    run->k.record.clear();
    run->k.script.append(c.script);
    command('@');
    EXPECT_EQ(P().C.IAPER, 0);
    EXPECT_FALSE(P().APERFILE.is_open());
    EXPECT_EQ(D().AFCTOR, 1.5);
    EXPECT_EQ(boxes(), c.boxes);
    const std::string kept = c.fullDisk ? headers + want.rows[0] + "\n" + want.rows[1] + "\n" : traced;
    EXPECT_EQ(read(at("aper.txt")), kept);
    command('G');
    EXPECT_EQ(read(at("aper.txt")), kept);
  }
}

TEST_F(ApertureTrace, AFileReadWhileTheTableIsOpenGetsAHeaderOfItsOwn) {
  line();
  command('@');
  const std::string other = put("other.zvx", "&DATA\nNT(1)=1, A(1,1)=20.0, N1=1, N2=1, W=0.9, ER=938.272, SMAX=5.0,\n BEAMI= 0.0 1.0 0.0 1.0, EMITI= 1.0 1.0, COMENT='another line'\n&END\n");
  P().C.FILNAM = "other.zvx";
  P().C.FILPATH = other;
  READINGSTEPS(P());
  command('G');
  P().APERFILE.flush();
  const std::vector<std::string> l = fileLines(read(at("aper.txt")));
  ASSERT_GE(l.size(), 21u);
  EXPECT_EQ(l[10], " FILENAME: other.zvx                                                03/05/2006");
  EXPECT_EQ(l[11].substr(0, 27), " FILE COMMENT: another line");
  EXPECT_EQ(l[12], " ZELVANE PROFILES/APERTURE DATA (Aperture Multiplication Factor=      1.500000)");
  EXPECT_EQ(l[20].substr(0, 12), "    1  Drft ");
}

// The file chosen for the table is another running copy's aperture file,
// by its own name or another: the open box says why, no table is opened and
// the other copy's table keeps every byte; a file no other copy holds is
// opened.
TEST_F(Aperture, AFileAnotherCopyHoldsIsRefusedWithTheReason) {
  const std::string theirs = " FILENAME: theirs.zvx\n    1  Drft     1.00\n";
  put("aper.txt", theirs);
  zv::test::OtherCopy other(aperFile(), LOCK_EX);
  ASSERT_TRUE(other.locked);
  ASSERT_EQ(::link(aperFile().c_str(), at("keep.txt").c_str()), 0);
  for (const std::string& name : {aperFile(), at("keep.txt")}) {
    SCOPED_TRACE(name);
    startWith("text 1001 1.5\nbutton 1\nfile " + name + "\nbox 1\n");
    command('@');
    EXPECT_EQ(P().C.IAPER, 0);
    EXPECT_FALSE(P().APERFILE.is_open());
    EXPECT_EQ(boxes(), std::string(" ERROR in opening Aper File\\r") + kit::HELD_BY_ANOTHER_COPY + "|");
    EXPECT_EQ(read(aperFile()), theirs);
  }
  startWith("text 1001 1.5\nbutton 1\nfile " + at("mine.txt") + "\n");
  command('@');
  EXPECT_EQ(P().C.IAPER, 1);
  EXPECT_EQ(boxes(), "");
}

// Another program renames a file over the open table, or removes it,
// between two traces: the second trace's line under the final values says
// so, naming the file, and the closing box says it again (an exclamation)
// whichever way the file is closed: 0, Cancel, a factor that is no number,
// the program's normal end or its quit, before it ends.
TEST_F(ApertureTrace, AFileReplacedWhileOpenIsToldAtTheNextTraceAndAtTheClose) {
  namespace fs = std::filesystem;
  const std::string gone = "The aperture file " + at("aper.txt") +
                           " was replaced, moved or removed by another program:"
                           " the rows written since are not in the file of that name.";
  const std::string closing = "file " + at("aper.txt") + " closed\\r" + gone;
  struct Close {
    const char* what;
    std::string script;
    std::string boxes;  // before the closing box
    int exit;           // the program's end with this code; -1 for @
  } closes[] = {
      {"0", "text 1001 0\nbutton 1\nbox 1\n", "", -1},
      {"Cancel", "text 1001 0\nbutton 2\nbox 1\n", "", -1},
      {"abc", "text 1001 abc\nbutton 1\nbox 1\nbox 1\n", " ERROR in reading Aper Factor|", -1},
      {"the end", "box 1\n", "", 0},
      {"the quit", "box 1\n", "", 70},
  };
  for (const bool removed : {false, true}) {
    for (const Close& c : closes) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(removed ? "removed" : "renamed over");
      line();
      run->k.os.environment["QXDIR"] = root;
      command('@');
      command('G');
      if (removed) fs::remove(at("aper.txt"));
      else fs::rename(put("theirs.txt", "their own file\n"), at("aper.txt"));
      run->k.record.clear();
      command('G');
      // Under the final values in pieces broken at blanks: joined again, the line.
      const std::vector<std::string> t = texts();
      const auto first = std::find_if(t.begin(), t.end(), [](const std::string& x) {
        return x.rfind(" The aperture file ", 0) == 0;
      });
      ASSERT_NE(first, t.end());
      std::string joined = *first;
      for (auto it = first + 1; it != t.end() && joined.size() < gone.size() + 1; ++it) joined += " " + it->substr(1);
      EXPECT_EQ(joined, " " + gone);
      command('G');
      const std::vector<std::string> again = texts();
      EXPECT_EQ(std::count_if(again.begin(), again.end(),
                              [](const std::string& x) { return x.rfind(" The aperture file ", 0) == 0; }),
                1);  // told once
      run->k.record.clear();
      run->k.script.append(c.script);
      if (c.exit == 0) {
        EXPECT_THROW(ENDNORMAL(P()), kit::ExitRequested);
      } else if (c.exit == 70) {
        EXPECT_THROW(ENDQUIT(P()), kit::ExitRequested);
      } else {
        command('@');
      }
      EXPECT_FALSE(P().APERFILE.is_open());
      EXPECT_EQ(boxes(), c.boxes + closing + "|");
      const auto b = record().starting("box ");
      ASSERT_FALSE(b.empty());
      EXPECT_NE(b.back().find("icon=3"), std::string::npos);
      if (c.exit >= 0) {
        EXPECT_EQ(record().lines().back(), "exit " + std::to_string(c.exit));
      }
      if (!removed) {
        EXPECT_EQ(read(at("aper.txt")), "their own file\n");
      }
      fs::remove(at("aper.txt"));
    }
  }
}

}  // namespace
}  // namespace zv
