// The event handler on a scripted kit: which code each key and menu item
// delivers, the latch between callers, the file dialogs of S and #, Escape,
// close requests and repaint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/winchecker.h"
#include "resources/dialog_templates.h"
#include "tests/app/winchecker_fixture.h"

namespace zv {
namespace {

using testing::ProgramOnScript;

// The loop's wait for a command: waits until a code comes.
int waitForCode(Program& p) {
  int key = 0;
  while (key == 0) WINCHECK(p, {.KEY = &key, .WAIT = true});
  return key;
}

int exitCodeOf(Program& p, const WincheckArgs& a) {
  try {
    WINCHECK(p, a);
  } catch (const kit::ExitRequested& e) {
    return e.code;
  }
  return -1;
}

// Menu items and the codes they deliver, as the menu's table lists them.
struct MenuCase {
  int item;
  int code;
};
constexpr MenuCase MENU_CASES[] = {
    {40010, 'A'}, {40011, 'B'}, {40013, 'C'}, {40014, 'D'}, {40015, 'E'}, {40016, 'F'}, {40017, 'G'},
    {40018, 'I'}, {40019, 'J'}, {40027, 'K'}, {40028, 'L'}, {40029, 'M'}, {40030, 'N'}, {40031, 'O'},
    {40032, 'P'}, {40033, 'R'}, {40034, 'T'}, {40035, 'U'}, {40036, 'V'}, {40037, 'W'}, {40038, 'X'},
    {40039, 'Y'}, {40040, 'Z'}, {40041, '!'}, {40042, '@'}, {40043, '*'}, {40044, '&'}, {40005, 580},
};

TEST(WincheckMenu, EachCommandItemDeliversItsCode) {
  for (const MenuCase& c : MENU_CASES) {
    ProgramOnScript s("menu " + std::to_string(c.item) + "\n");
    EXPECT_EQ(waitForCode(s.p), c.code) << "item " << c.item;
  }
}

TEST(WincheckMenu, ItemsThatAreNoCommandsDeliverNothing) {
  // Help pages, MinHelp, Options, Start, Stop, a driver and an unknown id;
  // the help pages and the query closed at once.
  for (int item : {40023, 40025, 40012, 40020, 40021, 42001, 40009, 12345}) {
    const bool dialog = item == 40023 || item == 40025 || item == 40012;
    ProgramOnScript s("menu " + std::to_string(item) + (dialog ? "\nbutton 1\n" : "\n"));
    for (int id : STARTUP_DIALOGS) s.p.kit.dialogs->load(DIALOG_TEMPLATE(id));
    int key = -1;
    WINCHECK(s.p, {.KEY = &key, .WAIT = true});
    EXPECT_EQ(key, 0) << "item " << item;
  }
}

TEST(WincheckKeys, AKeyIsDeliveredAsTypedAndMovesTheCursorTruncatedTowardZero) {
  ProgramOnScript s("key g 1234.9 -56.7\nkey 27 0 0\nkey F5 10 10\n");
  s.p.C.ESCAPEKEYACTIVE = false;  // then Escape is an ordinary key
  int key = 0, x = 0, y = 0;
  WINCHECK(s.p, {.KEY = &key, .MOUSEX = &x, .MOUSEY = &y, .WAIT = true});
  EXPECT_EQ(key, 'g');
  EXPECT_EQ(x, 1234);
  EXPECT_EQ(y, -56);
  EXPECT_EQ(waitForCode(s.p), 27);
  EXPECT_EQ(waitForCode(s.p), 305);
}

TEST(WincheckKeys, APointerFarOutsideThePlotClampsTheCursor) {
  // Clamped far inside the int range, so that the lines a command writes
  // below the cursor cannot overflow it.
  ProgramOnScript s("mouse 1e300 -1e300\nkey K 1e308 -1e308\n");
  int x = -1, y = -1;
  WINCHECK(s.p, {.MOUSEX = &x, .MOUSEY = &y, .WAIT = true});
  EXPECT_EQ(x, 1000000000);
  EXPECT_EQ(y, -1000000000);
  WINCHECK(s.p, {.MOUSEX = &x, .MOUSEY = &y, .WAIT = true});
  EXPECT_EQ(s.p.D.IX, 1000000000);
  EXPECT_EQ(s.p.D.IY, -1000000000);
}

TEST(WincheckLatch, AKeyDuringOutputIsDeliveredByTheNextWaitAfterItsOwnEvent) {
  // POSITN looks without waiting and asks for nothing; the key is latched.
  ProgramOnScript s("pending key g 100 200\nmouse 300 400\n");
  WINCHECK(s.p);
  EXPECT_EQ(s.p.D.IX, 100);  // the cursor moved at once
  int key = 0;
  WINCHECK(s.p, {.KEY = &key, .WAIT = true});  // takes the click, then hands over g
  EXPECT_EQ(key, 'g');
  EXPECT_EQ(s.p.D.IX, 300);
}

TEST(WincheckLatch, ALaterKeyOrCommandReplacesTheLatchedOne) {
  struct Case {
    const char* next;
    int code;
  } cases[] = {{"key t", 't'}, {"menu 40029", 'M'}, {"expose", 'g'}, {"resize 640 480", 'g'}, {"other", 'g'}};
  for (const Case& c : cases) {
    ProgramOnScript s(std::string("pending key g\n") + c.next + "\n");
    WINCHECK(s.p);
    int key = 0;
    WINCHECK(s.p, {.KEY = &key, .WAIT = true});
    EXPECT_EQ(key, c.code) << c.next;
  }
}

TEST(WincheckLatch, TheScreenTextReachesTheSameLatch) {
  ProgramOnScript s("pending key g 10 20\nmouse 30 40\n");
  Winchecker handler(s.p);
  EventHandler& h = handler;
  h.WINCHECK(nullptr, nullptr, nullptr, false);  // the text placement looks without waiting
  int key = 0, x = 0, y = 0;
  h.WINCHECK(&key, &x, &y, true);  // the wait for a key
  EXPECT_EQ(key, 'g');
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

TEST(WincheckLatch, ACodeIsHandedOverOnce) {
  ProgramOnScript s("key G\n");
  int key = 0;
  WINCHECK(s.p, {.KEY = &key, .WAIT = true});
  EXPECT_EQ(key, 'G');
  WINCHECK(s.p, {.KEY = &key});  // nothing pending
  EXPECT_EQ(key, 0);
}

TEST(WincheckDialogs, SaveDeliversSEvenWhenCancelledButNamesNoTarget) {
  for (const char* how : {"key s", "key S", "menu 40022"}) {
    ProgramOnScript s(std::string(how) + "\n");
    s.files.answers.push_back(std::nullopt);
    s.p.C.FNAME = "old.zvx";
    s.p.C.FILNAM = "current.zvx";
    int key = 0;
    WINCHECK(s.p, {.KEY = &key, .WAIT = true});
    EXPECT_TRUE(key == 'S' || key == 's') << how;
    std::string target = "stale";
    WINCHECK(s.p, {.FILE_NAME = &target});  // the save asks for its target
    EXPECT_EQ(target, "") << how;
    EXPECT_EQ(s.p.C.FILNAM, "current.zvx") << how;  // the data file's name is not the save target
    // A name left in FNAME by an earlier dialog is not proposed.
    EXPECT_TRUE(s.k.record.contains("file 11 title=Select File name to save proposed= filters=2"));
    EXPECT_EQ(s.p.C.FNAME, "") << how;
  }
}

TEST(WincheckDialogs, AConfirmedSaveNamesItsTargetOnce) {
  ProgramOnScript s("menu 40022\n");
  s.files.answers.push_back("/data/new.zvx");
  EXPECT_EQ(waitForCode(s.p), 'S');
  std::string target;
  WINCHECK(s.p, {.FILE_NAME = &target});
  EXPECT_EQ(target, "/data/new.zvx");
  EXPECT_EQ(s.p.C.FNAME, "");
  WINCHECK(s.p, {.FILE_NAME = &target});
  EXPECT_EQ(target, "");
}

// A file chosen while a command runs (the look of its text placement takes
// the dialog's event) belongs to the code it was chosen for: the next wait's
// own key or command replaces both, a click leaves both.
TEST(WincheckDialogs, AFileSelectionLivesOnlyWithItsCode) {
  struct Case {
    const char* script;
    std::vector<std::optional<std::string>> answers;
    int code;            // delivered by the loop's next wait
    const char* target;  // what the save then takes
    const char* opened;  // what the open then takes
  } cases[] = {
      {"pending key #\nkey s\n", {"/d/wanted.zvx", std::nullopt}, 's', "", ""},
      {"pending menu 40003\nkey G\n", {"/d/wanted.zvx"}, 'G', "", ""},
      {"pending menu 40003\nmenu 40022\n", {"/d/wanted.zvx", std::nullopt}, 'S', "", ""},
      {"pending key #\nmouse 10 10\n", {"/d/wanted.zvx"}, '#', "", "/d/wanted.zvx"},
      {"pending key #\nmenu 40003\n", {"/d/wanted.zvx", std::nullopt}, '#', "", "/d/wanted.zvx"},
      {"pending menu 40022\nexpose\n", {"/d/saved.zvx"}, 'S', "/d/saved.zvx", ""},
      {"pending key #\nkey s\n", {"/d/wanted.zvx", "/d/saved.zvx"}, 's', "/d/saved.zvx", ""},
  };
  for (const Case& c : cases) {
    ProgramOnScript s(c.script);
    for (const auto& a : c.answers) s.files.answers.push_back(a);
    WINCHECK(s.p);  // the text placement of a command's output
    EXPECT_EQ(waitForCode(s.p), c.code) << c.script;
    std::string target = "stale";
    WINCHECK(s.p, {.FILE_NAME = &target});
    EXPECT_EQ(target, c.target) << c.script;
    EXPECT_EQ(TAKECHOSENFILE(s.p, CODE_OPEN), c.opened) << c.script;
    EXPECT_FALSE(s.p.WC.FILESELECTED) << c.script;
    EXPECT_EQ(s.p.C.FNAME, "") << c.script;
    // Every save dialog proposes no name, also after an open was chosen.
    for (const std::string& l : s.k.record.starting("file 11 "))
      EXPECT_EQ(l, "file 11 title=Select File name to save proposed= filters=2") << c.script;
  }
}

TEST(WincheckDialogs, AnOpensFileNotTakenByItsCommandIsDroppedAtTheNextWait) {
  ProgramOnScript s("key #\nmouse 10 10\n");
  s.files.answers.push_back("/d/wanted.zvx");
  EXPECT_EQ(waitForCode(s.p), '#');  // handed over; its command does not take the name
  int key = -1;
  WINCHECK(s.p, {.KEY = &key, .WAIT = true});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(TAKECHOSENFILE(s.p, CODE_OPEN), "");
  EXPECT_EQ(s.p.C.FNAME, "");
}

TEST(WincheckDialogs, AFileChosenWhileTheSaveLooksIsNotItsTargetButStaysForItsOwnCode) {
  // S with its dialog cancelled; the save's own look takes a File/Open or a
  // File/Save confirmed meanwhile, whose code comes next.
  struct Case {
    const char* pending;
    int code;
  } cases[] = {{"pending menu 40003", '#'}, {"pending menu 40022", 'S'}};
  for (const Case& c : cases) {
    ProgramOnScript s(std::string("key S\n") + c.pending + "\nmouse 10 10\n");
    s.files.answers = {std::nullopt, "/d/chosen.zvx"};
    EXPECT_EQ(waitForCode(s.p), 'S');
    std::string target = "stale";
    WINCHECK(s.p, {.FILE_NAME = &target});
    EXPECT_EQ(target, "") << c.pending;
    EXPECT_EQ(waitForCode(s.p), c.code);
    if (c.code == '#') {
      EXPECT_EQ(TAKECHOSENFILE(s.p, CODE_OPEN), "/d/chosen.zvx");
    } else {
      WINCHECK(s.p, {.FILE_NAME = &target});
      EXPECT_EQ(target, "/d/chosen.zvx");
    }
  }
}

TEST(WincheckDialogs, AConfirmedSaveKeepsItsTargetWhateverItsOwnLookTakes) {
  for (const char* pending : {"pending key G", "pending key s", "pending menu 40003", "pending menu 40022"}) {
    ProgramOnScript s(std::string("menu 40022\n") + pending + "\n");
    s.files.answers = {"/d/saved.zvx", std::nullopt};  // the later dialog, if any, cancelled
    EXPECT_EQ(waitForCode(s.p), 'S');
    std::string target;
    WINCHECK(s.p, {.FILE_NAME = &target});
    EXPECT_EQ(target, "/d/saved.zvx") << pending;
    // A save dialog shown meanwhile proposed no name, and its Cancel names no target.
    EXPECT_EQ(s.k.record.starting("file 11 title=Select File name to save proposed= ").size(),
              s.k.record.starting("file 11 ").size());
    int key = 0;
    WINCHECK(s.p, {.KEY = &key});
    WINCHECK(s.p, {.FILE_NAME = &target});
    EXPECT_EQ(target, "") << pending;
  }
}

TEST(WincheckDialogs, OpenCancelledDeliversNothingConfirmedDeliversHash) {
  struct Case {
    const char* how;
    std::optional<std::string> answer;
    int code;
  } cases[] = {{"key #", std::nullopt, 0},
               {"menu 40003", std::nullopt, 0},
               {"key #", "/d/a.zvx", '#'},
               {"menu 40003", "/d/a.zvx", '#'}};
  for (const Case& c : cases) {
    ProgramOnScript s(std::string(c.how) + "\n");
    s.files.answers.push_back(c.answer);
    int key = -1;
    WINCHECK(s.p, {.KEY = &key, .WAIT = true});
    EXPECT_EQ(key, c.code) << c.how;
    EXPECT_EQ(s.p.WC.FILESELECTED, c.answer.has_value()) << c.how;
    EXPECT_TRUE(s.k.record.contains("file 2 title=Select File name proposed= filters=2")) << c.how;
  }
}

TEST(WincheckEnding, EscapeWithItsBox) {
  struct Case {
    bool active, warning;
    const char* script;
    int exitCode;  // -1: the program goes on
  } cases[] = {
      {true, true, "key 27\nbox 0\n", -1},
      {true, true, "key 27\nbox 1\n", 0},
      {true, false, "key 27\n", 0},
      {false, true, "key 27\n", -1},
  };
  for (const Case& c : cases) {
    ProgramOnScript s(c.script);
    s.p.C.ESCAPEKEYACTIVE = c.active;
    s.p.C.ESCAPEKEYWARNING = c.warning;
    int key = -1;
    EXPECT_EQ(exitCodeOf(s.p, {.KEY = &key, .WAIT = true}), c.exitCode) << c.script;
    if (c.exitCode == -1) {
      EXPECT_EQ(key, c.active ? 0 : 27);
    }
    EXPECT_EQ(s.k.record.starting("box ").size(), c.active && c.warning ? 1u : 0u);
  }
  ProgramOnScript s("key 27\nbox 0\n");
  WINCHECK(s.p, {.WAIT = true});
  ASSERT_EQ(s.k.record.starting("box ").size(), 1u);
  EXPECT_EQ(s.k.record.starting("box ")[0],
            "box buttons=1 icon=3 default=2 title=Escape key pressed. text=If you really intend to quit, press OK.  Or, "
            "press Cancel to continue.\\r\\rUse settings in the [Zelvane] section of file ZV.INI to control "
            "the\\rbehavior of the Escape key.  To prevent ever closing the program\\rwith the Escape key, set "
            "EscapeKeyActive = No.  To disable this\\rwarning, set EscapeKeyWarning = No.");
}

TEST(WincheckEnding, FileExitEndsWithoutABox) {
  ProgramOnScript s("menu 40002\n");
  EXPECT_EQ(exitCodeOf(s.p, {.WAIT = true}), 0);
  EXPECT_TRUE(s.k.record.starting("box ").empty());
}

TEST(WincheckEnding, TheMainWindowsCloseRequestEndsAfterItsOptionalBox) {
  struct Case {
    bool warning;
    const char* script;
    int exitCode;
  } cases[] = {{false, "close 0\n", 0}, {true, "close 0\nbox 1\n", 0}, {true, "close 0\nbox 0\n", -1},
               {true, "close 5\n", -1}};
  for (const Case& c : cases) {
    ProgramOnScript s(c.script);
    s.p.C.CLOSEREQUESTWARNING = c.warning;
    EXPECT_EQ(exitCodeOf(s.p, {.WAIT = true}), c.exitCode) << c.script;
  }
}

TEST(WincheckEditor, ClosingTheEditorKeepsItsPlaceAndDelivers581) {
  ProgramOnScript s("close 7\n");
  s.p.C.IEDITWIN = 7;
  s.p.C.EDITTING = true;
  EXPECT_EQ(waitForCode(s.p), 581);
  EXPECT_EQ(s.p.C.EDITWINXPOS, 500);
  EXPECT_EQ(s.p.C.EDITWINYPOS, 110);
  EXPECT_EQ(s.p.C.EDITWINWIDTH, 400);
  EXPECT_EQ(s.p.C.EDITWINHEIGHT, 540);
  EXPECT_TRUE(s.k.record.contains("editor close 7"));
}

// The editor closed while a command runs: 581 is latched, and a key or
// command that comes before the loop takes it (or a typed # whose dialog
// is cancelled) runs first; 581 follows without another event, so that
// File/Edit comes back and the edited file is read again.
TEST(WincheckEditor, AClosedEditorIsDeliveredAfterACodeThatCameLater) {
  struct Case {
    const char* script;
    std::vector<std::optional<std::string>> answers;
    int first;  // the code the loop's wait delivers first, 581 when none came between
  } cases[] = {
      {"pending close 7\nkey K\n", {}, 'K'},
      {"pending close 7\nmenu 40040\n", {}, 'Z'},
      {"pending close 7\nmenu 40022\n", {"/d/saved.zvx"}, 'S'},
      {"pending close 7\nkey #\n", {std::nullopt}, 581},
      {"pending close 7\nmouse 10 10\n", {}, 581},
  };
  for (const Case& c : cases) {
    ProgramOnScript s(c.script);
    for (const auto& a : c.answers) s.files.answers.push_back(a);
    s.p.C.IEDITWIN = 7;
    s.p.C.EDITTING = true;
    WINCHECK(s.p);  // the text placement of a command's output takes the close
    EXPECT_TRUE(s.k.record.contains("editor close 7")) << c.script;
    EXPECT_EQ(waitForCode(s.p), c.first) << c.script;
    if (c.first == 'S') {
      std::string target;
      WINCHECK(s.p, {.FILE_NAME = &target});
      EXPECT_EQ(target, "/d/saved.zvx") << c.script;  // the save keeps its own target
    }
    if (c.first != 581) {
      EXPECT_EQ(waitForCode(s.p), 581) << c.script;  // the script is used up: no event taken
    }
    EXPECT_TRUE(s.k.script.empty()) << c.script;
    int key = -1;
    WINCHECK(s.p, {.KEY = &key});  // delivered once
    EXPECT_EQ(key, 0) << c.script;
  }
}

TEST(WincheckRepaint, ARepaintWithoutAPictureIsReportedOnce) {
  ProgramOnScript s("expose\n");
  bool redraw = false;
  WINCHECK(s.p, {.REDRAW = &redraw, .WAIT = true});
  EXPECT_TRUE(redraw);
  WINCHECK(s.p, {.REDRAW = &redraw});
  EXPECT_FALSE(redraw);
}

TEST(WincheckMenuMarks, FirstCallChecksDriverAndPageThenHelpPagesMoveTheMark) {
  ProgramOnScript s("menu 40025\nbutton 1\n");
  s.p.kit.dialogs->load(DIALOG_TEMPLATE(IDD_DIALOG02));
  FILLCHN(s.p.FD);  // as the settings reader does first
  s.k.record.clear();
  WINCHECK(s.p, {.WAIT = true});
  const auto& l = s.k.record.lines();
  EXPECT_EQ(l[0], "menu check 42003 on");
  EXPECT_TRUE(s.k.record.contains("menu check 40023 on"));
  EXPECT_TRUE(s.k.record.contains("menu check 40023 off"));
  EXPECT_TRUE(s.k.record.contains("menu check 40025 on"));
  EXPECT_TRUE(s.k.record.contains("dialog 102 title Zelvane Help, Page 3"));
  EXPECT_EQ(s.p.WC.IPAGE, 2);
}

class WincheckPlotFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("zv_plotfiles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void touch(const char* name) { std::ofstream(dir_ / name) << "x"; }
  std::filesystem::path dir_, old_;
};

TEST_F(WincheckPlotFiles, TheFirstFreeNumberIsTakenInTheCurrentFolder) {
  touch("trace000.hgl");
  touch("trace001.hgl");
  touch("trace000.SVG");
  ProgramOnScript s("menu 42001\nmenu 42003\nmenu 40020\nmenu 40021\n");
  const std::string here = std::filesystem::current_path().string();
  WINCHECK(s.p, {.WAIT = true});
  EXPECT_EQ(s.p.WC.HPPSFILE, here + "/trace002.hgl");
  EXPECT_TRUE(s.k.record.contains("hardcopy pen 159 5"));  // the HP-GL pen table
  WINCHECK(s.p, {.WAIT = true});
  EXPECT_EQ(s.p.WC.HPPSFILE, here + "/trace002.SVG");  // the number goes on from where it was
  touch("trace002.SVG");
  WINCHECK(s.p, {.WAIT = true});  // Start takes the next free one
  EXPECT_EQ(s.p.WC.HPPSFILE, here + "/trace003.SVG");
  EXPECT_TRUE(s.p.C.HARDCOPY);
  EXPECT_TRUE(s.k.record.contains("hardcopy start " + here + "/trace003.SVG"));
  WINCHECK(s.p, {.WAIT = true});
  EXPECT_FALSE(s.p.C.HARDCOPY);
  EXPECT_TRUE(s.k.record.contains("hardcopy stop"));
}

TEST_F(WincheckPlotFiles, AWindowsOnlyDriverRefusesToStartWithABox) {
  ProgramOnScript s("menu 42011\nmenu 40020\nbox 1\n");
  WINCHECK(s.p, {.WAIT = true});
  WINCHECK(s.p, {.WAIT = true});
  EXPECT_FALSE(s.p.C.HARDCOPY);
  EXPECT_EQ(s.k.record.starting("box ").size(), 1u);
}

TEST_F(WincheckPlotFiles, ThePrintManagerKeepsThePreviousName) {
  ProgramOnScript s("other\nmenu 42010\n");
  WINCHECK(s.p, {.WAIT = true});  // the first call names an SVG file
  WINCHECK(s.p, {.WAIT = true});  // then the print manager keeps it
  EXPECT_EQ(s.p.WC.HPPSFILE, std::filesystem::current_path().string() + "/trace000.SVG");
  EXPECT_EQ(s.p.WC.BASENAME, "");
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST_F(WincheckPlotFiles, OptionsTakeFolderStemAndNumberAndCreateAMissingFolder) {
  const std::string folder = (dir_ / "PLOTS").string();
  ProgramOnScript s("menu 42002\nmenu 40008\nhcoptions 0 " + folder + "/beamx007.EPS\nbox 1\n");
  WINCHECK(s.p, {.WAIT = true});  // PostScript, written as EPS
  WINCHECK(s.p, {.WAIT = true});  // Options
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(s.p.WC.HPPSFILE, folder + "/beamx007.EPS");
  EXPECT_EQ(s.p.WC.ISEQ, 7);
  EXPECT_NE(s.k.record.starting("box ")[0].find("title=" + folder + "/ text=Are you sure you want to create this directory?"),
            std::string::npos);
}

TEST_F(WincheckPlotFiles, OptionsAskAgainWhileTheFolderIsRefused) {
  const std::string folder = (dir_ / "NOPE").string();
  ProgramOnScript s("menu 40008\nhcoptions 0 " + folder + "/beamx007.SVG\nbox 0\nhcoptions 0 " + dir_.string() +
                    "/be4mx012.SVG\n");
  WINCHECK(s.p, {.WAIT = true});
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(s.p.WC.HPPSFILE, dir_.string() + "/trace012.SVG");  // a stem with a digit becomes trace
}

TEST_F(WincheckPlotFiles, ANameOfNineToElevenWithoutFolderKeepsTheFolder) {
  ProgramOnScript s("other\nmenu 40008\nhcoptions 0 xplotz003\n");
  WINCHECK(s.p, {.WAIT = true});
  const std::string before = s.p.WC.FULLPATH;
  WINCHECK(s.p, {.WAIT = true});
  EXPECT_EQ(s.p.WC.FULLPATH, before);
  EXPECT_EQ(s.p.WC.BASENAME, "plotz");
  EXPECT_EQ(s.p.WC.HPPSFILE, before + "plotz003.SVG");
}

TEST_F(WincheckPlotFiles, OptionsGiveTheExtensionOfTheOutputFormTheKitReports) {
  // The form as the kit's option info reports it when the dialog closes;
  // each form in turn through the dialog. A form without an extension of
  // its own leaves the one before it.
  struct Case {
    int driver, option;
    std::vector<int> forms;
    const char* extension;
  };
  const Case cases[] = {{kit::HC_POSTSCRIPT, kit::HCO_POSTSCRIPT_FORM, {0}, ".PS"},
                        {kit::HC_POSTSCRIPT, kit::HCO_POSTSCRIPT_FORM, {0, 1}, ".EPS"},
                        {kit::HC_POSTSCRIPT, kit::HCO_POSTSCRIPT_FORM, {0, 2}, ".PS"},
                        {kit::HC_BITMAP, kit::HCO_BITMAP_FORM, {3, 0}, ".PCX"},
                        {kit::HC_BITMAP, kit::HCO_BITMAP_FORM, {1}, ".BMP"},
                        {kit::HC_BITMAP, kit::HCO_BITMAP_FORM, {2}, ".BMP"},
                        {kit::HC_BITMAP, kit::HCO_BITMAP_FORM, {3}, ".PNG"},
                        {kit::HC_BITMAP, kit::HCO_BITMAP_FORM, {1, 4}, ".BMP"}};
  const std::string name = dir_.string() + "/beamx007.EPS";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.driver) + " " + std::to_string(c.forms.back()));
    std::string script = "menu " + std::to_string(42000 + c.driver) + "\n";
    for (std::size_t i = 0; i < c.forms.size(); ++i) script += "menu 40008\nhcoptions 0 " + name + "\n";
    ProgramOnScript s(script);
    WINCHECK(s.p, {.WAIT = true});  // the driver
    for (const int form : c.forms) {
      s.k.hardcopy.setOption(c.option, form);
      WINCHECK(s.p, {.WAIT = true});  // Options
    }
    EXPECT_EQ(s.p.WC.HPPSFILE, dir_.string() + "/beamx007" + c.extension);
  }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// n empty plot files trace000.hgl ... in the test's folder, the last with a
// text of its own.
void takeNames(const std::filesystem::path& dir, int from, int to, const std::string& lastText) {
  for (int n = from; n <= to; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "trace%03d.hgl", n);
    std::ofstream f(dir / name);
    if (n == to) f << lastText;
  }
}

std::string readAll(const std::filesystem::path& f) {
  std::ifstream in(f);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(WincheckPlotFiles, EveryNameUpTo999TakenRefusesToStartAndLeavesTrace999Alone) {
  takeNames(dir_, 0, 999, "keep");
  ProgramOnScript s("menu 42001\nmenu 40020\nbox 1\n");
  WINCHECK(s.p, {.WAIT = true});
  s.k.record.clear();
  WINCHECK(s.p, {.WAIT = true});
  EXPECT_FALSE(s.p.C.HARDCOPY);
  EXPECT_TRUE(s.k.record.starting("hardcopy start").empty());  // the kit's start would empty trace999
  EXPECT_TRUE(s.k.record.starting("menu check").empty());      // Stop stays checked
  EXPECT_EQ(readAll(dir_ / "trace999.hgl"), "keep");
  ASSERT_EQ(s.k.record.starting("box ").size(), 1u);
  EXPECT_EQ(s.k.record.starting("box ")[0],
            "box buttons=0 icon=3 default=1 title=Hard Copy text=Every plot file name from trace000.hgl to "
            "trace999.hgl is taken in " +
                std::filesystem::current_path().string() +
                ".\\rNothing is recorded. Move some of these files away, or choose another name under Options.");
}

TEST_F(WincheckPlotFiles, TheRefusalNamesTheRangeFromTheCurrentNumber) {
  takeNames(dir_, 500, 999, "");
  // A name of nine letters without folder sets the number: 500.
  ProgramOnScript s("menu 42001\nmenu 40008\nhcoptions 0 xtrace500\nmenu 40020\nbox 1\n");
  for (int i = 0; i < 3; ++i) WINCHECK(s.p, {.WAIT = true});
  EXPECT_FALSE(s.p.C.HARDCOPY);
  ASSERT_EQ(s.k.record.starting("box ").size(), 1u);
  EXPECT_NE(s.k.record.starting("box ")[0].find("from trace500.hgl to trace999.hgl is taken"), std::string::npos);
}

TEST_F(WincheckPlotFiles, Number999FreeIsTheLastNameThatStarts) {
  takeNames(dir_, 0, 998, "");
  ProgramOnScript s("menu 42001\nmenu 40020\n");
  WINCHECK(s.p, {.WAIT = true});
  WINCHECK(s.p, {.WAIT = true});
  EXPECT_TRUE(s.p.C.HARDCOPY);
  EXPECT_TRUE(s.k.record.contains("hardcopy start " + std::filesystem::current_path().string() + "/trace999.hgl"));
  EXPECT_TRUE(s.k.record.starting("box ").empty());
}

// Stop with files the kit could not write: one box names each, with the
// system's words and what became of the part written.
TEST_F(WincheckPlotFiles, AStopThatCannotWriteShowsEachFileAndTheReason) {
  const std::string removed = "The file was not written whole and has been removed.";
  struct Case {
    const char* what;
    std::vector<kit::PlotFileError> failed;
    std::string text;
  } cases[] = {
      {"a later page's file",
       {{"/plots/trace000-2.SVG", "Is a directory", {}}},
       "The plot file could not be written:\\r/plots/trace000-2.SVG\\rIs a directory"},
      {"a file cut short",
       {{"/plots/trace000.SVG", "No space left on device", removed}},
       "The plot file could not be written:\\r/plots/trace000.SVG\\rNo space left on device\\r" + removed},
      {"two pages",
       {{"/plots/trace000-2.SVG", "It is held.", {}}, {"/plots/trace000-4.SVG", "No space left on device", removed}},
       "The plot files could not be written:\\r/plots/trace000-2.SVG\\rIt is held.\\r\\r/plots/trace000-4.SVG\\rNo "
       "space left on device\\r" + removed},
  };
  for (const Case& c : cases) {
    ProgramOnScript s("menu 40020\nmenu 40021\nbox 1\n");
    s.k.hardcopy.stopFailures = c.failed;
    WINCHECK(s.p, {.WAIT = true});
    WINCHECK(s.p, {.WAIT = true});
    EXPECT_FALSE(s.p.C.HARDCOPY) << c.what;
    EXPECT_TRUE(s.k.record.contains("menu check 40021 on")) << c.what;
    ASSERT_EQ(s.k.record.starting("box ").size(), 1u) << c.what;
    EXPECT_EQ(s.k.record.starting("box ")[0], "box buttons=0 icon=3 default=1 title=Hard Copy text=" + c.text)
        << c.what;
  }
}

TEST_F(WincheckPlotFiles, AStartWhileRecordingFinishesThePreviousFileFirst) {
  ProgramOnScript s("other\nmenu 40020\nmenu 40020\n");
  WINCHECK(s.p, {.WAIT = true});  // the first call names the plot file
  WINCHECK(s.p, {.WAIT = true});
  touch("trace000.SVG");  // as the kit's start leaves it
  WINCHECK(s.p, {.WAIT = true});
  const std::string here = std::filesystem::current_path().string();
  const auto calls = s.k.record.starting("hardcopy ");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "hardcopy start " + here + "/trace000.SVG");
  EXPECT_EQ(calls[1], "hardcopy stop");
  EXPECT_EQ(calls[2], "hardcopy start " + here + "/trace001.SVG");
  EXPECT_TRUE(s.p.C.HARDCOPY);
}

TEST_F(WincheckPlotFiles, AFolderThatCannotBeMadeShowsWhyThenTheOptionsAgain) {
  touch("afile");  // a regular file where a folder would have to go: fails for root too
  const std::string blocked = (dir_ / "afile" / "sub").string() + "/";
  ProgramOnScript s("other\nmenu 40008\nhcoptions 0 " + blocked + "beamx007.SVG\nbox 1\nbox 1\nhcoptions 0 " +
                    dir_.string() + "/beamy004.SVG\n");
  WINCHECK(s.p, {.WAIT = true});  // the first call names the plot file
  WINCHECK(s.p, {.WAIT = true});
  const auto boxes = s.k.record.starting("box ");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "box buttons=1 icon=2 default=2 title=" + blocked +
                          " text=Are you sure you want to create this directory?");
  EXPECT_EQ(boxes[1], "box buttons=0 icon=3 default=1 title=" + blocked +
                          " text=This directory could not be created:\\r" +
                          std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_EQ(s.k.record.starting("hardcopy options").size(), 2u);  // shown again
  EXPECT_EQ(s.p.WC.HPPSFILE, dir_.string() + "/beamy004.SVG");
}

// A folder that the system refuses to make (shown through the calls: a test
// run as root may write any folder) gives the system's reason in the box,
// not the missing folder found afterwards.
TEST_F(WincheckPlotFiles, AFolderRefusedGivesTheSystemsReason) {
  class Refused : public FolderCalls {
   public:
    bool createDirectories(const std::string&, std::error_code& ec) override {
      ec = std::make_error_code(std::errc::permission_denied);
      return false;
    }
  } refused;
  const std::string blocked = (dir_ / "readonly" / "sub").string() + "/";
  ProgramOnScript s("other\nhcoptions 0 " + blocked + "beamx007.SVG\nbox 1\nbox 1\nhcoptions 0 " + dir_.string() +
                    "/beamy004.SVG\n");
  WINCHECK(s.p, {.WAIT = true});  // the first call names the plot file
  PLOTFILEOPTIONS(s.p, refused);
  const auto boxes = s.k.record.starting("box ");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "box buttons=0 icon=3 default=1 title=" + blocked +
                          " text=This directory could not be created:\\rPermission denied");
  EXPECT_EQ(s.p.WC.HPPSFILE, dir_.string() + "/beamy004.SVG");
}

// Names in the options dialog, read the POSIX way: "/" separates folders
// (one in column 1 is the root), and only a "." after the last "/" starts
// an extension.
struct PosixName {
  const char* name;
  const char* folder;  // made in the test's folder first, or blank
  const char* path;    // the folder part of the plot file that results, "" for the test's folder
  const char* base;
  int number;
};
constexpr PosixName POSIX_NAMES[] = {
    {"/beamx007.EPS", "", "/", "beamx", 7},
    {"sub/../plots/beamx008", "sub plots", "sub/../plots/", "beamx", 8},
    {"my.plots/beamz012", "my.plots", "my.plots/", "beamz", 12},
    {"my.plots/beamz013.EPS", "my.plots", "my.plots/", "beamz", 13},
};

TEST_F(WincheckPlotFiles, OptionsNamesReadThePosixWay) {
  for (const PosixName& c : POSIX_NAMES) {
    SCOPED_TRACE(c.name);
    std::istringstream folders(c.folder);
    for (std::string f; folders >> f;) std::filesystem::create_directories(dir_ / f);
    ProgramOnScript s(std::string("other\nmenu 40008\nhcoptions 0 ") + c.name + "\n");
    WINCHECK(s.p, {.WAIT = true});  // the first call names the plot file
    WINCHECK(s.p, {.WAIT = true});
    EXPECT_TRUE(s.k.record.starting("box ").empty());  // every folder exists
    EXPECT_EQ(s.p.WC.BASENAME, c.base);
    EXPECT_EQ(s.p.WC.ISEQ, c.number);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", c.number);
    EXPECT_EQ(s.p.WC.HPPSFILE, std::string(c.path) + c.base + digits + ".SVG");
  }
}

}  // namespace
}  // namespace zv
