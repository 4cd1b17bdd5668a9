// Opening a data file (folder, names, log, last-run file, scratch file, a
// copy an unfinished save left), reading it after a clearing, and the editor
// window's open and close.
#include "app/data_file_open.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "app/edit_window.h"
#include "kit/scripted/scripted_kit.h"
#include "tests/app/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class DataFileOpen : public testing::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    k.windows.main = {1024, 700, 10, 20};
    k.os.environment["QXDIR"] = mkdir("prf");
    C.LOGFILE = at("Zelvane.log");
    C.FILDIR = "unchanged";
  }
  bool open(const std::string& name) {
    C.FILNAM = name;
    return OPENNEWFILE(C, S, k.kit(), 2);
  }
  int scratchFiles(const std::string& folder) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind("TempZV", 0) == 0) ++n;
    return n;
  }
  // The folder the open scratch file's inode was made in, as the system
  // names it through the descriptor ("<folder>/#123 (deleted)" or the like).
  static std::string scratchFolder(const ScratchFile& f) {
    std::error_code ec;
    const fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(f.descriptor()), ec);
    return ec ? std::string() : target.parent_path().string();
  }
  static unsigned scratchMode(const ScratchFile& f) {
    struct stat st {};
    return ::fstat(f.descriptor(), &st) == 0 ? st.st_mode & 0777u : 0u;
  }
  kit::ScriptedKit k;
  ZV_CTRL C;
  SHELLFILES S;
};

TEST_F(DataFileOpen, OpeningMakesTheFilesFolderCurrentAndRecordsIt) {
  const std::string f = put("data/LINE1.ZVX");
  fs::current_path(mkdir("work"));
  ASSERT_TRUE(open(f));
  EXPECT_EQ(cwd(), at("data"));
  EXPECT_EQ(C.FILNAM, "LINE1.ZVX");
  EXPECT_EQ(C.FILPATH, f);
  EXPECT_EQ(C.FILDIR, at("data"));
  EXPECT_EQ(C.EXTENSION, "ZVX");
  EXPECT_EQ(C.IM, static_cast<int>(at("data/LINE1").size()));
  EXPECT_EQ(C.THISDIR, at("data/"));
  EXPECT_EQ(C.FNAME, "");
  EXPECT_EQ(read(C.LOGFILE), "Opening " + f + "  " + C.FILDATE + "\n");
  EXPECT_EQ(C.FILDATE.size(), 20U);
  // The last-run file names it in our slot at once.
  ZVLASTRUNDATA r;
  k.os.environment["ZVDIR"] = at("prf");
  RDZVLASTRUNINFO(r, S.FI, k.os);
  EXPECT_EQ(r.LASTFILEOPENED[2], f);
  EXPECT_EQ(r.MAINWINDOWWIDTH[2], 1024);
  // The scratch file is made beside it, private to this run, and has no
  // name there that a killed run could leave behind.
  ASSERT_TRUE(S.SCRATCH.isOpen());
  EXPECT_EQ(S.SCRATCH.folder(), at("data"));
  EXPECT_EQ(scratchFolder(S.SCRATCH), at("data"));
  EXPECT_EQ(scratchMode(S.SCRATCH), 0600u);
  EXPECT_EQ(scratchFiles(at("data")), 0);
}

TEST_F(DataFileOpen, ABareNameIsOpenedInTheCurrentFolder) {
  put("line.zvx");
  ASSERT_TRUE(open("line.zvx"));
  EXPECT_EQ(C.FILPATH, at("line.zvx"));
  EXPECT_EQ(C.FILDIR, root);
}

// A name that ends in a dot has no extension, but the dot is part of the
// name: the file opened is that file, not one named without the dot.
TEST_F(DataFileOpen, ANameEndingInADotKeepsItsDot) {
  const std::string dotted = put("data/line.", "&DATA N1=7 &END\n");
  put("data/line", "&DATA N1=3 &END\n");
  fs::current_path(mkdir("work"));
  ASSERT_TRUE(open(dotted));
  EXPECT_EQ(C.FILNAM, "line.");
  EXPECT_EQ(C.FILPATH, dotted);
  EXPECT_EQ(C.FILDIR, at("data"));
  EXPECT_EQ(C.EXTENSION, "");
  EXPECT_EQ(cwd(), at("data"));
}

TEST_F(DataFileOpen, AMissingFileIsNotMadeCurrent) {
  EXPECT_FALSE(open("none.zvx"));
  EXPECT_EQ(C.FILPATH, at("none.zvx"));  // so that the read then fails
  EXPECT_EQ(cwd(), root);
  EXPECT_FALSE(fs::exists(C.LOGFILE));
  EXPECT_FALSE(fs::exists(at("prf/ZV95.PRF")));
  auto D = std::make_unique<ZELVANE_DATA>();
  EXPECT_EQ(READNEWDATA(*D, C, [](LineSource&) { return 0; }), NOTOPENED);
}

TEST_F(DataFileOpen, TheScratchFileIsNewPerOpenAndLeavesOthersAlone) {
  const std::string a = put("a/one.zvx");
  const std::string b = put("b/two.zvx");
  // A file of the old fixed name, and a link under it to someone's file.
  put("victim.txt", "keep");
  fs::create_symlink(at("victim.txt"), at("a/TempZV.$zx"));
  ASSERT_TRUE(open(a));
  ASSERT_TRUE(S.SCRATCH.write("&DATA \n NT=1\n&\n"));
  EXPECT_EQ(S.SCRATCH.readBack(), "&DATA \n NT=1\n&\n");
  ASSERT_TRUE(S.SCRATCH.write("&\n"));  // replaced, not appended
  EXPECT_EQ(S.SCRATCH.readBack(), "&\n");
  EXPECT_EQ(read(at("victim.txt")), "keep");
  EXPECT_TRUE(fs::is_symlink(at("a/TempZV.$zx")));

  // A second copy of the program in the same folder gets its own file.
  SHELLFILES other;
  ASSERT_TRUE(other.SCRATCH.create(at("a")));
  ASSERT_TRUE(other.SCRATCH.write("other"));
  EXPECT_EQ(S.SCRATCH.readBack(), "&\n");

  ASSERT_TRUE(open(b));  // the first file's scratch file goes, the new one is made beside b
  EXPECT_EQ(scratchFolder(S.SCRATCH), at("b"));
  EXPECT_EQ(scratchFiles(at("a")), 1);  // only the planted link
  EXPECT_EQ(scratchFiles(at("b")), 0);
  S.SCRATCH.close();
  EXPECT_FALSE(S.SCRATCH.isOpen());
  EXPECT_EQ(S.SCRATCH.readBack(), "");
  EXPECT_TRUE(other.SCRATCH.isOpen());
  EXPECT_EQ(other.SCRATCH.readBack(), "other");
}

TEST_F(DataFileOpen, TheScratchFileFallsBackToTheTemporaryFolder) {
  // A folder that cannot hold it (it does not exist): the system's folder.
  ScratchFile f;
  ASSERT_TRUE(f.create(at("missing")));
  std::error_code ec;
  EXPECT_EQ(f.folder(), fs::temp_directory_path(ec).string());
  ASSERT_TRUE(f.write("text"));
  EXPECT_EQ(f.readBack(), "text");
}

TEST_F(DataFileOpen, ReadingClearsTheModelButKeepsLabelsAndHoldComments) {
  put("line.zvx", "&DATA\n&\n");
  ASSERT_TRUE(open("line.zvx"));
  auto D = std::make_unique<ZELVANE_DATA>();
  D->NT.v.assign(5, 3);
  D->A.v.assign(25, 1.5);
  D->CMT.v.assign(5, "LABEL");
  D->DPOP = 2.0;
  D->XI = 10.0;
  D->RM(1, 1) = 1.0;
  D->HOLD(1, 1) = 4.0;
  D->CMTHLD(1) = "kept";
  D->RRRI(2, 2) = 7.0;
  D->COMENT = "old";
  D->MRG(1) = 123;
  std::string seen;
  const int status = READNEWDATA(*D, C, [&](LineSource& unit) {
    std::string line;
    unit.next(line);
    seen = line;
    return 3;  // the reader failed
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(seen, "&DATA");
  EXPECT_EQ(D->NT(1), 0);
  EXPECT_EQ(D->A(5, 5), 0.0);
  EXPECT_EQ(D->DPOP, 0.0);
  EXPECT_EQ(D->XI, 0.0);
  EXPECT_EQ(D->RM(1, 1), 0.0);
  EXPECT_EQ(D->HOLD(1, 1), 0.0);
  EXPECT_EQ(D->COMENT, "");
  EXPECT_EQ(D->CMT(1), "LABEL");
  EXPECT_EQ(D->CMTHLD(1), "kept");
  EXPECT_EQ(D->RRRI(2, 2), 7.0);
  EXPECT_EQ(D->MRG(1), 123);
  // The failed file was recorded when it was opened.
  EXPECT_TRUE(fs::exists(at("prf/ZV95.PRF")));
}

// The box about the copy an unfinished save left beside a file, as it reads
// with the copy's full name in it.
std::string leftCopyBox(const std::string& title, const std::string& copy) {
  return "box buttons=0 icon=3 default=1 title=" + title +
         " text=A save of this file did not finish. Its bytes from before that save are kept in\\r" + copy +
         "\\r\\rThe file itself may be cut short or hold the new text only in part. Compare the two,\\r"
         "keep the one you want, and remove the copy once it is no longer needed.\\r"
         "The program changes neither file.";
}

// A copy of the old bytes beside the file (a plain file of the fixed name,
// beside the file a link leads to when the data file is a link, as the
// save writes it) is told once per open; the open goes on, and neither file
// changes. Another kind of entry of that name is not the save's.
TEST_F(DataFileOpen, ACopyThatAnUnfinishedSaveLeftIsToldAndLeftAlone) {
  const std::string line = "&DATA\n N1=1, N2=3\n&END\n";
  const std::string old = "&DATA\n N1=1, N2=17\n BEAMI= 0.0 0.764 0.0 0.327\n&END\n";
  struct Case {
    const char* what;
    std::string open;  // the name opened
    std::string copy;  // the copy told; blank: none
  } cases[] = {
      {"a copy beside the file", at("data/line.zvx"), at("data/line.zvx.before-save")},
      {"a link to a file with a copy", at("links/line.zvx"), at("data/line.zvx.before-save")},
      {"no copy", at("clean/line.zvx"), ""},
      {"a folder of that name", at("folder/line.zvx"), ""},
      {"a link of that name", at("linked/line.zvx"), ""},
  };
  put("data/line.zvx", line);
  const std::string copy = put("data/line.zvx.before-save", old);
  ::chmod(copy.c_str(), 0600);
  mkdir("links");
  fs::create_symlink("../data/line.zvx", at("links/line.zvx"));
  put("clean/line.zvx", line);
  put("folder/line.zvx", line);
  mkdir("folder/line.zvx.before-save");
  put("linked/line.zvx", line);
  fs::create_symlink("../data/line.zvx.before-save", at("linked/line.zvx.before-save"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    k.record.clear();
    if (!c.copy.empty()) k.script.push("box", "1");
    ASSERT_TRUE(open(c.open));
    const std::vector<std::string> boxes = k.record.starting("box ");
    if (c.copy.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], leftCopyBox("line.zvx", c.copy));
    }
    // Made current all the same; nothing deleted or changed.
    EXPECT_EQ(C.FILNAM, "line.zvx");
    EXPECT_EQ(read(C.FILPATH), line);
    EXPECT_EQ(read(copy), old);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777u, 0600u);
  }
}

class EditWindow : public DataFileOpen {};

// File/Edit of a file with a copy beside it: the box first, then the
// editor on the file. A FIFO or a device is refused with what it is, and
// no editor opens.
TEST_F(EditWindow, ACopyBesideIsToldAndAFileThatIsNoPlainFileIsRefused) {
  const std::string f = put("line.zvx", "&DATA\n&END\n");
  const std::string copy = put("line.zvx.before-save", "&DATA\n N1=2\n&END\n");
  k.script.push("file", f);
  k.script.push("box", "1");
  EDITWINDOWOPEN(C, k.kit());
  const std::vector<std::string> boxes = k.record.starting("box ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], leftCopyBox(f, copy));
  EXPECT_EQ(k.record.starting("editor open").size(), 1u);
  EXPECT_TRUE(C.EDITTING);
  EXPECT_EQ(read(copy), "&DATA\n N1=2\n&END\n");

  ASSERT_EQ(::mkfifo(at("pipe.zvx").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", at("null.zvx"));
  struct Case {
    std::string file;
    std::string why;
  } cases[] = {{at("pipe.zvx"), "It is a FIFO, not a plain file"},
               {at("null.zvx"), "It is a character device, not a plain file"},
               {at("."), "It is a folder, not a plain file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    k.record.clear();
    C.EDITTING = false;
    k.script.push("file", c.file);
    k.script.push("box", "1");
    EDITWINDOWOPEN(C, k.kit());
    EXPECT_TRUE(k.record.contains("box buttons=0 icon=3 default=1 title=" + c.file +
                                  " text=This file cannot be edited.\\r" + c.why));
    EXPECT_TRUE(k.record.starting("editor open").empty());
    EXPECT_FALSE(C.EDITTING);
  }
  EXPECT_TRUE(fs::is_fifo(at("pipe.zvx")));
}

TEST_F(EditWindow, TheFirstEditorGoesBesideTheRememberedMainWindow) {
  const std::string f = put("line.zvx");
  ASSERT_TRUE(open(f));
  C.MAINWINXPOS = 100;
  C.MAINWINYPOS = 50;
  C.MAINWINWIDTH = 800;
  C.MAINWINHEIGHT = 600;
  C.IWINWID = 1280;
  k.script.push("file", f);
  EDITWINDOWOPEN(C, k.kit());
  EXPECT_TRUE(k.record.contains("file 130 title=Select filename proposed=line.zvx filters=2"));
  EXPECT_TRUE(k.record.contains("editor open x=500 y=110 width=400 height=540 title=Vexaron Text Editor file=" + f));
  EXPECT_TRUE(k.record.contains("menu enable 40005 off"));
  EXPECT_TRUE(C.EDITTING);
  EXPECT_EQ(C.IEDITWIN, 1);
}

TEST_F(EditWindow, WithoutARememberedWindowTheKitPlacesIt) {
  ZV_CTRL c;
  c.IWINWID = 1280;
  const kit::WindowGeometry g = FIRSTEDITORPLACE(c);
  EXPECT_EQ(g.x, -1);
  EXPECT_EQ(g.y, -1);
  EXPECT_EQ(g.width, 0);
  EXPECT_EQ(g.height, -1);
}

TEST_F(EditWindow, ACancelledOrMissingChoiceOpensNothing) {
  k.script.push("file", "cancel");
  EDITWINDOWOPEN(C, k.kit());
  k.script.push("file", at("gone.zvx"));
  k.script.push("box", "1");
  EDITWINDOWOPEN(C, k.kit());
  EXPECT_TRUE(k.record.contains("box buttons=0 icon=3 default=1 title=" + at("gone.zvx") +
                                " text=This file does not exist."));
  EXPECT_TRUE(k.record.starting("editor open").empty());
  EXPECT_FALSE(C.EDITTING);
}

TEST_F(EditWindow, ClosingTheEditorOfTheCurrentFileReadsItAgain) {
  const std::string f = put("data/line.zvx");
  ASSERT_TRUE(open(f));
  C.EDITFILE = f;  // the dialog's full path; FILNAM is the bare name
  C.EDITTING = true;
  fs::current_path(root);  // even from another folder
  EXPECT_TRUE(EDITWINDOWCLOSED(C, S, k.kit(), 2));
  EXPECT_TRUE(k.record.starting("box").empty());
  EXPECT_TRUE(k.record.contains("menu enable 40005 on"));
  EXPECT_EQ(C.FILPATH, f);
  EXPECT_EQ(cwd(), at("data"));
  EXPECT_FALSE(C.EDITTING);
}

TEST_F(EditWindow, AnotherEditedFileIsOpenedOnYesAndKeptOnNo) {
  const std::string f = put("data/line.zvx");
  const std::string g = put("other/new.zvx");
  ASSERT_TRUE(open(f));
  C.EDITFILE = g;
  k.script.push("box", "0");
  EXPECT_FALSE(EDITWINDOWCLOSED(C, S, k.kit(), 2));
  EXPECT_TRUE(k.record.contains("box buttons=2 icon=2 default=1 title=" + g + " text=Open the edited file?"));
  EXPECT_EQ(C.FILNAM, "line.zvx");
  EXPECT_EQ(C.FILPATH, f);
  EXPECT_EQ(cwd(), at("data"));

  k.script.push("box", "1");
  EXPECT_TRUE(EDITWINDOWCLOSED(C, S, k.kit(), 2));
  EXPECT_EQ(C.FILNAM, "new.zvx");
  EXPECT_EQ(C.FILPATH, g);
  EXPECT_EQ(cwd(), at("other"));
}

}  // namespace
}  // namespace zv
