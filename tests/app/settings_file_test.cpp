// The settings file: which file is read, the two sections and their order,
// every key with its default and value rule, comments and case, each in a
// fresh folder with the environment set through the kit.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "kit/scripted/scripted_kit.h"
#include "tests/app/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Each test runs in its own temporary folder, which TempFolder makes current, so a ZV.INI written
// there is found by the reader. The fixture holds the scripted kit, whose OS view supplies the
// arguments and the environment, and the blocks that READZVINI fills.
class SettingsFile : public testing::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    // The program's names are given before any read. readText sets them again after its reset,
    // because the reset clears them.
    C.CODENAME = "Zelvane";
    C.CAPCODENAME = "ZELVANE";
  }
  // Reads the text as ZV.INI in the current folder.
  void readText(const std::string& text) {
    put("ZV.INI", text);
    // Each case is judged against the defaults, so the previous case's settings must not remain in
    // the control block.
    C = ZV_CTRL{};
    C.CODENAME = "Zelvane";
    C.CAPCODENAME = "ZELVANE";
    // The file in the current folder comes first among the candidates, so this reads the text just
    // written.
    READZVINI(C, FD, FI, k.os);
  }
  kit::ScriptedKit k;
  ZV_CTRL C;
  FORMATDATA FD;
  FILEINFORMATION FI;
};

// One table row: a label shown on failure, the file text, and a predicate that the resulting
// control block must satisfy.
struct SettingsCase {
  const char* what;
  const char* text;
  std::function<bool(const ZV_CTRL&)> holds;
};

// The section rows show the rules. [ZELVANE] wins over [GLOBAL] in either order. [GLOBAL] fills in
// what the program's section leaves out. Only the first section of a name counts. Headers match
// without case, and a leading byte-order mark is passed over.
TEST_F(SettingsFile, SectionsKeysAndValues) {
  // The MaxElements rows show its rule. A missing key leaves 10000. A value of 3, a negative
  // value, an unreadable word or no value at all gives 10. 123456 is kept as it is. A value beyond
  // an int32 need only come out at least 10.
  const SettingsCase cases[] = {
      {"only the program's section", "[ZELVANE]\nKeyboardEkeyWarning = No\n",
       [](const ZV_CTRL& c) { return !c.KEYBOARDEKEYWARNING && c.KEYBOARDEKEYACTIVE; }},
      {"a byte-order mark before the first section", "\xEF\xBB\xBF[GLOBAL]\nRotateWarning=no\n[ZELVANE]\nStartNewLog=yes\n",
       [](const ZV_CTRL& c) { return !c.ROTATEWARNING && c.STARTNEWLOG; }},
      {"the program's section wins after the global one",
       "[GLOBAL]\nMaxElements = 2000\n[ZELVANE]\nMaxElements = 500\n",
       [](const ZV_CTRL& c) { return c.MAXELEMENTS == 500; }},
      {"and before it", "[ZELVANE]\nMaxElements = 500\n[GLOBAL]\nMaxElements = 2000\n",
       [](const ZV_CTRL& c) { return c.MAXELEMENTS == 500; }},
      {"global values apply where the program's section is silent",
       "[ZELVANE]\nStartNewLog=yes\n[GLOBAL]\nRotateWarning=no\nStartNewLog=no\n",
       [](const ZV_CTRL& c) { return c.STARTNEWLOG && !c.ROTATEWARNING; }},
      {"keys above the first header are ignored", "MaxElements = 77\nEscapeKeyActive=no\n[ZELVANE]\n",
       [](const ZV_CTRL& c) { return c.MAXELEMENTS == 10000 && c.ESCAPEKEYACTIVE; }},
      {"another program's section is never applied",
       "[GLOBAL]\nRotateWarning=no\n   [HALVORN]\nStartNewLog=yes\nMaxElements=20\n",
       [](const ZV_CTRL& c) { return !c.ROTATEWARNING && !c.STARTNEWLOG && c.MAXELEMENTS == 10000; }},
      {"only the first section of a name is read", "[ZELVANE]\nMaxElements=300\n[X]\n[ZELVANE]\nMaxElements=400\n",
       [](const ZV_CTRL& c) { return c.MAXELEMENTS == 300; }},
      {"MaxElements missing", "[ZELVANE]\nAlwaysBrowse=off\n",
       [](const ZV_CTRL& c) { return c.MAXELEMENTS == 10000 && !c.ALWAYSBROWSE; }},
      {"MaxElements 3", "[ZELVANE]\nMaxElements 3\n", [](const ZV_CTRL& c) { return c.MAXELEMENTS == 10; }},
      {"MaxElements x", "[ZELVANE]\nMaxElements = x\n", [](const ZV_CTRL& c) { return c.MAXELEMENTS == 10; }},
      {"MaxElements alone", "[ZELVANE]\nMaxElements\n", [](const ZV_CTRL& c) { return c.MAXELEMENTS == 10; }},
      {"MaxElements negative", "[ZELVANE]\nMaxElements=-5\n", [](const ZV_CTRL& c) { return c.MAXELEMENTS == 10; }},
      {"MaxElements 123456", "[ZELVANE]\nmaxelements=123456\n",
       [](const ZV_CTRL& c) { return c.MAXELEMENTS == 123456; }},
      {"MaxElements beyond an int32", "[ZELVANE]\nMaxElements=99999999999\n",
       [](const ZV_CTRL& c) { return c.MAXELEMENTS >= 10; }},
      {"comment after ;", "[ZELVANE]\nEscapeKeyActive=off ; the key is too near\n",
       [](const ZV_CTRL& c) { return !c.ESCAPEKEYACTIVE; }},
      {"comment after !", "[ZELVANE]\nEscapeKeyActive ! off\n", [](const ZV_CTRL& c) { return c.ESCAPEKEYACTIVE; }},
      {"a comment line", "; [ZELVANE]\n[ZELVANE]\n! MaxElements=20\nMaxElements=30\n",
       [](const ZV_CTRL& c) { return c.MAXELEMENTS == 30; }},
      {"comma as separator, capitals", "[zelvane]\nESCAPEKEYACTIVE, NO\n",
       [](const ZV_CTRL& c) { return !c.ESCAPEKEYACTIVE; }},
      {"an unknown value word leaves the setting", "[ZELVANE]\nEscapeKeyActive = maybe\nRotateWarning\n",
       [](const ZV_CTRL& c) { return c.ESCAPEKEYACTIVE && c.ROTATEWARNING; }},
      {"RotateWarning = .FALSE.", "[ZELVANE]\nRotateWarning = .FALSE.\n",
       [](const ZV_CTRL& c) { return !c.ROTATEWARNING; }},
      {"the hard-copy driver keeps four characters", "[ZELVANE]\nHardCopyDriver = postscript\n",
       [](const ZV_CTRL& c) { return c.HARDCOPYDRIVER == "POST"; }},
      {"every other key", "[ZELVANE]\nCloseRequestWarning=yes\nUseSavedSettings=no\nKeyboardEkeyActive=false\n",
       [](const ZV_CTRL& c) { return c.CLOSEREQUESTWARNING && !c.USESAVEDSETTINGS && !c.KEYBOARDEKEYACTIVE; }},
      {"Windows line endings", "[ZELVANE]\r\nEscapeKeyWarning = no\r\n",
       [](const ZV_CTRL& c) { return !c.ESCAPEKEYWARNING; }},
      {"no sections at all", "", [](const ZV_CTRL& c) {
         // These are the defaults an empty file leaves: most flags on, CloseRequestWarning and
         // StartNewLog off, 10000 elements, no hard-copy driver, settings saved to the local
         // directory and a message time of 10.
         return c.ALWAYSBROWSE && c.ROTATEWARNING && c.KEYBOARDEKEYACTIVE && c.KEYBOARDEKEYWARNING &&
                c.ESCAPEKEYACTIVE && c.ESCAPEKEYWARNING && !c.CLOSEREQUESTWARNING && !c.STARTNEWLOG &&
                c.MAXELEMENTS == 10000 && c.USESAVEDSETTINGS && c.HARDCOPYDRIVER.empty() &&
                c.SAVESETTINGSTO == "Local Directory" && c.MESSAGETIME == 10;
       }},
  };
  for (const SettingsCase& c : cases) {
    readText(c.text);
    EXPECT_TRUE(c.holds(C)) << c.what;
    // INIFILE records the name the file was found under. Here the name is relative, and it is
    // recorded even when the text is empty and sets nothing.
    EXPECT_EQ(C.INIFILE, "ZV.INI") << c.what;
  }
}

TEST_F(SettingsFile, OnOffWords) {
  const struct {
    const char* word;
    bool from, to;
  } cases[] = {
      {".TRUE.", false, true}, {"TRUE", false, true},  {"ON", false, true},   {"YES", false, true},
      {".FALSE.", true, false}, {"FALSE", true, false}, {"OFF", true, false},  {"NO", true, false},
      {"Y", false, false},     {"1", true, true},      {"", true, true},      {"yes", false, false},
  };
  // ONOFF changes the flag only for the exact upper-case words. Any other word, such as lower-case
  // "yes", "Y", "1" or an empty word, leaves the flag as it came in, which is why each row gives a
  // starting value.
  for (const auto& c : cases) {
    bool v = c.from;
    ONOFF(c.word, v);
    EXPECT_EQ(v, c.to) << c.word;
  }
  // In the file the words are case-blind.
  readText("[GLOBAL]\nStartNewLog = Yes\n");
  // STARTNEWLOG defaults to false. True here shows that the mixed-case "Yes" in the file was taken
  // as on, unlike ONOFF given a lower-case word directly.
  EXPECT_TRUE(C.STARTNEWLOG);
}

TEST_F(SettingsFile, SaveSettingsToValues) {
  const std::string cfg = mkdir("cfg");
  readText("[ZELVANE]\nSaveSettingsTo = Individual File\n");
  // A value that names no path is kept as a word in upper case.
  EXPECT_EQ(C.SAVESETTINGSTO, "INDIVIDUAL FILE");
  readText("[ZELVANE]\nSaveSettingsTo = " + cfg + "\n");
  // A folder that exists gets the file name ZPLOTPRF.TXT appended.
  EXPECT_EQ(C.SAVESETTINGSTO, cfg + "/ZPLOTPRF.TXT");
  const std::string existing = put("cfg/Mine.txt");
  readText("[ZELVANE]\nSaveSettingsTo = " + existing + "\n");
  // A file that already exists is kept as given.
  EXPECT_EQ(C.SAVESETTINGSTO, existing);
  readText("[ZELVANE]\nSaveSettingsTo = " + at("nofolder/new.txt") + "\n");
  // A file whose folder does not exist falls back to the local directory in upper case, and the
  // folder is not created.
  EXPECT_EQ(C.SAVESETTINGSTO, "LOCAL DIRECTORY");
  EXPECT_FALSE(fs::exists(at("nofolder")));
  readText("[ZELVANE]\nSaveSettingsTo = " + at("cfg/New File.txt") + "\n");
  // A new file in an existing folder is accepted under its own path, spaces included.
  EXPECT_EQ(C.SAVESETTINGSTO, at("cfg/New File.txt"));
  EXPECT_FALSE(fs::exists(at("cfg/New File.txt")));  // the creation test leaves nothing
}

TEST_F(SettingsFile, SaveSettingsToNeverWritesThroughALink) {
  put("victim.txt", "keep");
  // The link is made first, pointing into a folder that is then made and removed, so the link ends
  // dangling. The path is refused and the link is left as it was.
  fs::create_symlink(at("elsewhere/target.txt"), at("dangling"));
  mkdir("elsewhere");
  fs::remove(at("elsewhere"));
  readText("[ZELVANE]\nSaveSettingsTo = " + at("dangling") + "\n");
  EXPECT_EQ(C.SAVESETTINGSTO, "LOCAL DIRECTORY");
  EXPECT_TRUE(fs::is_symlink(at("dangling")));
}

// Each candidate file holds a different MaxElements, so the value read tells which file was
// chosen. The steps run in order, and each changes one thing from the step before.
TEST_F(SettingsFile, TheCandidatesInTheirOrder) {
  const std::string prog = put("bin/zelvane", "");
  put("bin/ZV.INI", "[ZELVANE]\nMaxElements=31\n");
  put("dir/ZV.INI", "[ZELVANE]\nMaxElements=41\n");
  put("cfg/zv.ini", "[ZELVANE]\nMaxElements=21\n");
  put("cfg/My.Ini", "[ZELVANE]\nMaxElements=22\n");
  mkdir("work");
  // The current folder becomes work, which holds no ZV.INI until the third step puts one there.
  fs::current_path(at("work"));
  k.os.args = {prog};
  k.os.environment["ZVINI"] = at("cfg");
  k.os.environment["ZVDIR"] = at("dir");
  // Each read starts from a fresh control block, so a value can only come from the file found on
  // this read.
  const auto read = [&] {
    C = ZV_CTRL{};
    C.CODENAME = "Zelvane";
    C.CAPCODENAME = "ZELVANE";
    READZVINI(C, FD, FI, k.os);
    return C.MAXELEMENTS;
  };
  // ZVINI naming a folder, where the file is written in lower case.
  EXPECT_EQ(read(), 21);
  // When the file is found through ZVINI, INIFILE and INIPATH both hold its full path.
  EXPECT_EQ(C.INIFILE, at("cfg/zv.ini"));
  EXPECT_EQ(C.INIPATH, at("cfg/zv.ini"));
  EXPECT_FALSE(C.INIDATE.empty());
  // ZVINI naming a file; its ending is matched without case.
  k.os.environment["ZVINI"] = at("cfg/My.Ini");
  EXPECT_EQ(read(), 22);
  // The file in the current folder comes first.
  put("work/ZV.INI", "[ZELVANE]\nMaxElements=11\n");
  EXPECT_EQ(read(), 11);
  fs::remove(at("work/ZV.INI"));
  // ZVINI naming nothing: the program's own folder.
  k.os.environment["ZVINI"] = at("cfg/none.ini");
  EXPECT_EQ(read(), 31);
  // A program file of another name skips its folder: ZVDIR.
  k.os.args = {put("bin/other", "")};
  EXPECT_EQ(read(), 41);
  // A short ZVINI is a file name, here in the current folder; four
  // characters are still short.
  k.os.environment["ZVINI"] = "a.i";
  put("work/a.i", "[ZELVANE]\nMaxElements=12\n");
  EXPECT_EQ(read(), 12);
  k.os.environment["ZVINI"] = "ab.c";
  put("work/ab.c", "[ZELVANE]\nMaxElements=13\n");
  EXPECT_EQ(read(), 13);
  // INIFILE keeps the short name as given, not a full path.
  EXPECT_EQ(C.INIFILE, "ab.c");
  // Five characters without ".INI" name a folder.
  mkdir("work/abc.d");
  put("work/abc.d/ZV.INI", "[ZELVANE]\nMaxElements=14\n");
  k.os.environment["ZVINI"] = "abc.d";
  EXPECT_EQ(read(), 14);
  // Nothing anywhere: the defaults, and no file recorded.
  k.os.environment.clear();
  // Clearing the environment drops ZVINI and ZVDIR. The program is still named other, and work
  // holds no ZV.INI, so no candidate is left.
  EXPECT_EQ(read(), 10000);
  EXPECT_EQ(C.INIFILE, "");
}

TEST_F(SettingsFile, TheNumberTextsAreFilledFirst) {
  readText("");
  // READZVINI fills FD.CHN even when the file is empty: entry k holds the decimal text of k, as
  // checked at 0, 45 and 999.
  EXPECT_EQ(FD.CHN[0], "0");
  EXPECT_EQ(FD.CHN[45], "45");
  EXPECT_EQ(FD.CHN[999], "999");
}

}  // namespace
}  // namespace zv
