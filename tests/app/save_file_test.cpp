// The save command on a scripted kit: the name taken from the save dialog,
// the file written whole or not at all (failures injected, so that a run as
// root proves it too), its boxes, and the saved file becoming the current one.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "app/save_file.h"
#include "app/winchecker.h"
#include "app/zelvane.h"
#include "engine/model/array_setup.h"
#include "kit/files/file_lock.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/other_copy.h"
#include "tests/app/temp_folder.h"
#include "tests/app/winchecker_fixture.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using kit::testing::FailingCalls;
using testing::ProgramOnScript;

// The whole-file write with these calls: the reason it failed, blank when it wrote.
std::string writeWhole(const std::string& target, const std::string& text,
                       kit::FileWriteCalls& calls = kit::systemFileWriteCalls()) {
  kit::FileWriteOptions how;
  how.calls = &calls;
  return kit::WRITEWHOLEFILE(target, text, how).why;
}

class SaveFile : public testing::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    make(script);
  }
  // A fresh program with the model at load and a current file, on this script.
  void make(const std::string& on) {
    s = std::make_unique<ProgramOnScript>(on);
    Program& p = s->p;
    FILLCHN(p.FD);
    p.C.MAXELEMENTS = 20;
    ASSERT_TRUE(ARRAYSETUP(p.D, p.C, std::size_t{1} << 30));
    p.C.LOGFILE = at("Zelvane.log");
    p.C.TITLE = mainTitle(p.C);
    p.C.FILNAM = "old.zvx";
    p.C.FILPATH = at("old.zvx");
    s->os.clock = {2007, 3, 5, 0, 14, 7, 9, 250};
  }
  // The name the save dialog was confirmed with.
  void chosen(const std::string& name) {
    s->p.C.FNAME = name;
    s->p.WC.FILESELECTED = true;
    s->p.WC.FILECODE = CODE_SAVE;
  }
  std::vector<std::string> boxes() const { return s->k.record.starting("box "); }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string script = "box 1\nbox 1\n";
  std::unique_ptr<ProgramOnScript> s;
};

TEST_F(SaveFile, NoNameChosenWritesNothingAndChangesNoName) {
  SAVEFILE(s->p);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(s->p.C.FILNAM, "old.zvx");
}

TEST_F(SaveFile, TheSavedFileBecomesTheCurrentOne) {
  chosen(at("line"));  // typed without an extension
  SAVEFILE(s->p);
  const std::string target = at("line.zvx");
  ASSERT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(read(target).rfind("&DATA\nER=938.272  Q=1  W=0.9  XI=0.0\n", 0), 0u);
  EXPECT_EQ(read(target).substr(read(target).size() - 5), "&END\n");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], "box buttons=0 icon=1 default=1 title=Information text=File saved as " + target +
                            "\\r03/05/2007  14:07:09.250");
  const ZV_CTRL& c = s->p.C;
  EXPECT_EQ(c.FILNAM, "line.zvx");
  EXPECT_EQ(c.FILPATH, target);
  EXPECT_EQ(c.FILDIR, root);
  EXPECT_EQ(c.EXTENSION, "zvx");
  EXPECT_FALSE(c.FILDATE.empty());
  EXPECT_EQ(s->p.SF.LR.LASTFILEOPENED[2], target);
  EXPECT_EQ(s->k.record.starting("window title").back(),
            "window title Zelvane 2006.02 --- Interactive beam transport file line.zvx");
  EXPECT_NE(read(at("Zelvane.log")).find("Saved as " + target + "  " + c.FILDATE), std::string::npos);
  // The name is taken once: a second S without a dialog writes nothing.
  SAVEFILE(s->p);
  EXPECT_EQ(boxes().size(), 1u);
}

// The save looks once for an event that came meanwhile: an Escape there
// asks first; OK ends the run before anything is written, Cancel lets the
// save go on.
TEST_F(SaveFile, AnEscapePendingAtTheSaveEndsTheRunOrLetsTheSaveGoOn) {
  for (const bool quit : {true, false}) {
    make(quit ? "pending key 27\nbox 1\n" : "pending key 27\nbox 0\nbox 1\n");
    const std::string target = at(quit ? "quit.zvx" : "saved.zvx");
    chosen(target);
    int code = -1;
    try {
      SAVEFILE(s->p);
    } catch (const kit::ExitRequested& e) {
      code = e.code;
    }
    EXPECT_EQ(code, quit ? 0 : -1);
    const std::vector<std::string> b = boxes();
    ASSERT_EQ(b.size(), quit ? 1u : 2u);
    EXPECT_NE(b[0].find("title=Escape key pressed."), std::string::npos);
    EXPECT_EQ(fs::exists(target), !quit);
    if (!quit) {
      EXPECT_NE(b[1].find("title=Information text=File saved as " + target), std::string::npos);
    }
  }
}

TEST_F(SaveFile, ChangesMadeSoThatTheFileReadsBackGetASecondBox) {
  ZELVANE_DATA& d = s->p.D;
  d.CMT(3) = "a;b";
  d.NT(2) = NT_SOLENOID;
  d.CMT(2) = "\x07x";
  d.COMENT = "x - y";
  d.BEAMO(2) = std::numeric_limits<double>::quiet_NaN();
  d.A(1, 3) = std::numeric_limits<double>::infinity();
  d.sigs(15)(1, 1) = 1.0;
  d.hrm(15)(1, 1) = 1.0;
  d.sigs(15)(1, 2) = -std::numeric_limits<double>::infinity();
  d.XC = 1.0e-310;  // too small: written as 0, kept, not listed
  chosen(at("changed.zvx"));
  SAVEFILE(s->p);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1],
            "box buttons=0 icon=3 default=1 title=Saved with changes text=Changed so that the file reads back:"
            "\\rTexts: CMT(2), CMT(3), COMENT"
            "\\rNot finite or too large, saved as 0: BEAMO(2), A(1,3), SIGS(1,2,15)");
  EXPECT_EQ(d.CMT(2), "Selenoid");
  EXPECT_EQ(d.CMT(3), "a b");
  EXPECT_EQ(d.COMENT, "x   y");
  EXPECT_EQ(d.BEAMO(2), 0.0);
  EXPECT_EQ(d.A(1, 3), 0.0);
  EXPECT_EQ(d.sigs(15)(1, 2), 0.0);
  EXPECT_EQ(d.XC, 1.0e-310);
}

TEST_F(SaveFile, ALongListOfNamesIsCutInTheBox) {
  std::vector<std::string> names;
  for (int k = 1; k <= 14; ++k) names.push_back("WS(" + std::to_string(k) + ")");
  EXPECT_EQ(SAVEDCHANGESTEXT(s->p.C, {}, names),
            "Changed so that the file reads back:\rNot finite or too large, saved as 0: WS(1), WS(2), WS(3), "
            "WS(4), WS(5), WS(6), WS(7), WS(8), WS(9), WS(10) ... (14 in all)");
}

struct FailureCase {
  const char* name;
  FailingCalls::Step step;
  int err;
  const char* reason;
  int refuseUnnamed;  // not 0: the file system makes no unnamed file, so the temporary one has a name
};

class SaveFailure : public SaveFile, public ::testing::WithParamInterface<FailureCase> {};

// The descriptors the process holds open.
std::size_t openDescriptors() {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST_P(SaveFailure, LeavesTheOldFileByteForByteRemovesTheTemporaryFileAndSaysSo) {
  const FailureCase& f = GetParam();
  const std::string old = "&DATA\n N1=7\n&END\n";
  const std::string target = put("line.zvx", old);
  ::chmod(target.c_str(), 0640);
  s->p.D.NT(2) = NT_SOLENOID;
  s->p.D.CMT(2) = "\x01";
  chosen(target);
  FailingCalls calls;
  calls.failing = f.step;
  calls.err = f.err;
  calls.refuseUnnamed = f.refuseUnnamed;
  const std::size_t held = openDescriptors();
  SAVEFILE(s->p, calls);
  EXPECT_EQ(openDescriptors(), held);  // the temporary file's descriptor closed too
  EXPECT_EQ(read(target), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"line.zvx"});
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], "box buttons=0 icon=3 default=1 title=Error text=The file was not saved: " + target + "\\r" +
                            f.reason + "\\rAny earlier file of that name is unchanged.");
  // Nothing else changed: the name, the model.
  EXPECT_EQ(s->p.C.FILNAM, "old.zvx");
  EXPECT_EQ(s->p.D.CMT(2), "\x01");
  EXPECT_TRUE(read(at("Zelvane.log")).empty());
}

using Step = FailingCalls::Step;
INSTANTIATE_TEST_SUITE_P(
    Steps, SaveFailure,
    ::testing::Values(FailureCase{"write", Step::Write, ENOSPC, "No space left on device", 0},
                      FailureCase{"fsync", Step::Fsync, EIO, "Input/output error", 0},
                      FailureCase{"link", Step::Link, EMLINK, "Too many links", 0},
                      FailureCase{"close", Step::Close, EDQUOT, "Disk quota exceeded", 0},
                      FailureCase{"rename", Step::Rename, EXDEV, "Invalid cross-device link", 0},
                      FailureCase{"named write", Step::Write, ENOSPC, "No space left on device", EOPNOTSUPP},
                      FailureCase{"named fsync", Step::Fsync, EIO, "Input/output error", EISDIR},
                      FailureCase{"named close", Step::Close, EDQUOT, "Disk quota exceeded", EOPNOTSUPP},
                      FailureCase{"named rename", Step::Rename, EXDEV, "Invalid cross-device link", EOPNOTSUPP}));

// A process killed while the text is written leaves no file behind: the
// temporary file has no name until it is renamed over the target. Where the
// file system makes no unnamed file, it is named from the start.
TEST_F(SaveFile, TheTemporaryFileHasNoNameWhileItIsWritten) {
  const std::string target = put("line.zvx", "old\n");
  for (const int refused : {0, EOPNOTSUPP, EISDIR}) {
    SCOPED_TRACE(refused);
    FailingCalls calls;
    calls.refuseUnnamed = refused;
    EXPECT_EQ(writeWhole(target, "new\n", calls), "");
    EXPECT_EQ(read(target), "new\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"line.zvx"});
    if (refused == 0) {
      EXPECT_EQ(calls.entriesAtWrite, std::set<std::string>{"line.zvx"});
    } else {
      ASSERT_EQ(calls.entriesAtWrite.size(), 2u);
      EXPECT_EQ(calls.entriesAtWrite.count(fs::path(calls.tempSeen).filename()), 1u);
    }
  }
}

// The system may write less than asked, or be interrupted by a signal
// before it writes anything: the rest is written on until the text is
// whole, on the unnamed and on the named temporary file.
TEST_F(SaveFile, AShortOrInterruptedWriteIsWrittenOn) {
  using Piecemeal = kit::testing::PiecemealCalls<>;
  std::string text;
  for (int k = 0; k < 2000; ++k) text += "line " + std::to_string(k) + "\n";
  for (const int refused : {0, EOPNOTSUPP}) {
    SCOPED_TRACE(refused);
    Piecemeal calls;
    calls.refuseUnnamed = refused;
    EXPECT_EQ(writeWhole(at("line.zvx"), text, calls), "");
    EXPECT_EQ(read(at("line.zvx")), text);
    EXPECT_GT(calls.calls, 20);
  }
}

// A name of the pattern already taken (by another program's file) is left
// alone: the link is tried again under other letters.
TEST_F(SaveFile, ATakenTemporaryNameIsLeftAloneAndAnotherTried) {
  class TakenOnce : public FailingCalls {
   public:
    int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
      if (tried.empty()) {
        std::ofstream(to) << "another's\n";
        tried = to;
        errno = EEXIST;
        return -1;
      }
      return FailingCalls::linkat(fromFolder, from, toFolder, to, flags);
    }
    std::string tried;
  } calls;
  EXPECT_EQ(writeWhole(at("line.zvx"), "new\n", calls), "");
  EXPECT_EQ(read(at("line.zvx")), "new\n");
  EXPECT_EQ(read(calls.tried), "another's\n");
  EXPECT_NE(calls.tempSeen, calls.tried);
}

TEST_F(SaveFile, AFolderThatIsARegularFileFailsWithTheSystemsReason) {
  put("notafolder", "keep\n");
  const std::string target = at("notafolder/line.zvx");
  chosen(target);
  SAVEFILE(s->p);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], "box buttons=0 icon=3 default=1 title=Error text=The file was not saved: " + target +
                            "\\rNot a directory\\rAny earlier file of that name is unchanged.");
  EXPECT_EQ(read(at("notafolder")), "keep\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"notafolder"});
}

TEST(WholeFileWrite, TheTemporaryFileHasANameOfItsOwnBesideTheTarget) {
  const fs::path dir = fs::temp_directory_path() / ("zv_whole_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  FailingCalls calls;
  EXPECT_EQ(writeWhole((dir / "a.zvx").string(), "x\n", calls), "");
  const fs::path temp(calls.tempSeen);
  EXPECT_EQ(temp.parent_path(), dir);
  EXPECT_EQ(temp.filename().string().rfind(".a.zvx.", 0), 0u) << temp;
  EXPECT_EQ(temp.filename().string().size(), std::string(".a.zvx.XXXXXX").size());
  fs::remove_all(dir);
}

TEST_F(SaveFile, TheNewFileKeepsTheOldOnesPermissionsAndANewOneTheUmasks) {
  const std::string target = put("kept.zvx", "old\n");
  ::chmod(target.c_str(), 0604);
  EXPECT_EQ(writeWhole(target, "new\n"), "");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(read(target), "new\n");

  const mode_t before = ::umask(027);
  EXPECT_EQ(writeWhole(at("fresh.zvx"), "x\n"), "");
  ::umask(before);
  ASSERT_EQ(::stat(at("fresh.zvx").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SaveFile, ASymbolicLinkIsWrittenThroughAndStays) {
  mkdir("real");
  const std::string file = put("real/line.zvx", "old\n");
  fs::create_symlink("real/line.zvx", at("link.zvx"));
  fs::create_symlink("link.zvx", at("chain.zvx"));
  chosen(at("chain.zvx"));
  SAVEFILE(s->p);
  EXPECT_TRUE(fs::is_symlink(at("link.zvx")));
  EXPECT_TRUE(fs::is_symlink(at("chain.zvx")));
  EXPECT_EQ(read(file).rfind("&DATA\n", 0), 0u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"Zelvane.log", "chain.zvx", "link.zvx", "real"}));
  // A loop of links cannot be followed.
  fs::create_symlink("loop2.zvx", at("loop1.zvx"));
  fs::create_symlink("loop1.zvx", at("loop2.zvx"));
  EXPECT_EQ(writeWhole(at("loop1.zvx"), "x\n"), "Too many levels of symbolic links");
}

// A relative link is followed from its own folder: sub/l.zvx -> t.zvx is
// sub/t.zvx, and nothing is made in the current folder.
TEST_F(SaveFile, ARelativeLinkInAnotherFolderIsFollowedFromThatFolder) {
  mkdir("sub");
  fs::create_symlink("t.zvx", at("sub/l.zvx"));
  chosen("sub/l.zvx");
  SAVEFILE(s->p);
  EXPECT_EQ(read(at("sub/t.zvx")).rfind("&DATA\n", 0), 0u);
  EXPECT_TRUE(fs::is_symlink(at("sub/l.zvx")));
  EXPECT_EQ(entries(), (std::vector<std::string>{"Zelvane.log", "sub"}));
}

// S over the current data file that was changed on disk since the program
// read it (saved from the editor, say) asks first; No writes nothing and
// says nothing more, Yes writes. Unchanged since the read, or since the
// program's own last save, it asks nothing.
TEST_F(SaveFile, OverTheCurrentFileChangedOnDiskItAsksFirst) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    make(yes ? "box 1\nbox 1\nbox 1\n" : "box 0\n");
    const std::string current = put("old.zvx", "&DATA\n N1=7\n&END\n");
    s->p.SF.DATASTAMP = kit::fileStamp(current);  // as read
    put("edited.zvx", "&DATA\n N1=8\n&END\n");
    fs::rename(at("edited.zvx"), current);  // the editor's save
    chosen(current);
    SAVEFILE(s->p);
    const std::vector<std::string> b = boxes();
    ASSERT_EQ(b.size(), yes ? 2u : 1u);
    EXPECT_EQ(b[0], "box buttons=2 icon=2 default=2 title=Changed on disk text=" + current +
                        " was changed on disk since it was read: replace it with the line in memory?");
    if (yes) {
      EXPECT_EQ(read(current).rfind("&DATA\nER=938.272", 0), 0u);
      EXPECT_NE(b[1].find("text=File saved as " + current), std::string::npos);
      // Its own save is no change: S again asks nothing.
      chosen(current);
      SAVEFILE(s->p);
      ASSERT_EQ(boxes().size(), 3u);
      EXPECT_NE(boxes()[2].find("text=File saved as " + current), std::string::npos);
    } else {
      EXPECT_EQ(read(current), "&DATA\n N1=8\n&END\n");
      EXPECT_TRUE(read(at("Zelvane.log")).empty());
    }
  }
}

// A file other than the current one is the save dialog's business: no question.
TEST_F(SaveFile, AnotherFileChangedOnDiskIsNotAsked) {
  s->p.SF.DATASTAMP = kit::fileStamp(put("old.zvx", "a\n"));
  const std::string other = put("other.zvx", "b\n");
  chosen(other);
  SAVEFILE(s->p);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("text=File saved as " + other), std::string::npos);
}

// A FIFO is refused with a box that says so; the box of an in-place write
// that could not put the old bytes back names the copy that holds them.
TEST_F(SaveFile, TheBoxSaysWhatBecameOfTheFile) {
  ASSERT_EQ(::mkfifo(at("pipe.zvx").c_str(), 0644), 0);
  chosen(at("pipe.zvx"));
  SAVEFILE(s->p);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], "box buttons=0 icon=3 default=1 title=Error text=The file was not saved: " + at("pipe.zvx") +
                            "\\rIt is a FIFO, not a plain file\\rAny earlier file of that name is unchanged.");
  EXPECT_TRUE(fs::is_fifo(at("pipe.zvx")));

  const std::string linked = put("linked.zvx", "&DATA\n N1=7\n&END\n");
  fs::create_hard_link(linked, at("other.zvx"));
  FailingCalls calls;
  calls.failing = FailingCalls::Step::InPlaceWrite;
  calls.err = ENOSPC;
  chosen(linked);
  SAVEFILE(s->p, calls);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1], "box buttons=0 icon=3 default=1 title=Error text=The file was not saved: " + linked +
                            "\\rNo space left on device\\rThe file may be cut short: its old bytes are kept in " +
                            linked + ".before-save.");
  EXPECT_EQ(read(linked + ".before-save"), "&DATA\n N1=7\n&END\n");
  EXPECT_EQ(s->p.C.FILNAM, "old.zvx");
}

// S onto another running copy's aperture file, by its own name and by a
// second link (the one saved by another file replacing it, the other
// written in place): refused with the usual box and the reason, and nothing
// changes: the other copy's table, the current file's name, the log.
TEST_F(SaveFile, AnotherCopysApertureFileIsRefusedWithItsReason) {
  const std::string table = " FILENAME: fodo.zvx\n    1  Drft     1.00\n";
  const std::string aper = put("aper.txt", table);
  zv::test::OtherCopy other(aper, LOCK_EX);
  ASSERT_TRUE(other.locked);
  for (const bool secondLink : {false, true}) {
    SCOPED_TRACE(secondLink ? "two links" : "one link");
    if (secondLink) fs::create_hard_link(aper, at("keep.txt"));
    const std::string name = secondLink ? at("keep.txt") : aper;
    make("box 1\n");
    chosen(name);
    SAVEFILE(s->p);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "box buttons=0 icon=3 default=1 title=Error text=The file was not saved: " + name + "\\r" +
                              kit::HELD_BY_ANOTHER_COPY + "\\rAny earlier file of that name is unchanged.");
    EXPECT_EQ(read(aper), table);
    EXPECT_EQ(s->p.C.FILNAM, "old.zvx");
    EXPECT_FALSE(fs::exists(at("Zelvane.log")));
  }
}

// A writable file in a folder that takes no new file is written, in place.
TEST_F(SaveFile, AWritableFileInAFolderThatTakesNoNewFileIsWritten) {
  const std::string target = put("line.zvx", "&DATA\n N1=7\n&END\n");
  FailingCalls calls;
  calls.failing = FailingCalls::Step::OpenUnnamed;
  calls.err = EACCES;
  chosen(target);
  SAVEFILE(s->p, calls);
  EXPECT_TRUE(calls.wroteInPlace);
  EXPECT_EQ(read(target).rfind("&DATA\nER=938.272", 0), 0u);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("text=File saved as " + target), std::string::npos);
}

TEST(SaveTarget, ANameWithoutExtensionGetsZvx) {
  EXPECT_EQ(SAVETARGET("/a/line"), "/a/line.zvx");
  EXPECT_EQ(SAVETARGET("/a/line.ZVX"), "/a/line.ZVX");
  EXPECT_EQ(SAVETARGET("/a/line.txt"), "/a/line.txt");
  EXPECT_EQ(SAVETARGET("/a.b/line"), "/a.b/line.zvx");
}

}  // namespace
}  // namespace zv
