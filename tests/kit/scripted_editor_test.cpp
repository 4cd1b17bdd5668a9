// The scripted editor window: "editor type" and "editor save" lines are
// taken where the program waits and give no event; the question about
// unsaved text is answered by "editorsave", whose save writes the text or,
// when it cannot (or the answer to the question about a file changed on
// disk is No), counts as cancel and keeps the text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/scripted/scripted_kit.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

class ScriptedEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "zvedit-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    file = (dir / "line.zvx").string();
    std::ofstream(file, std::ios::binary) << "&DATA &END\n";
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string read(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Opens the editor on the file; its handle.
  int open(ScriptedKit& k) { return k.kit().windows->openEditor(-1, -1, 0, -1, "Editor", file); }
  fs::path dir;
  std::string file;
};

TEST_F(ScriptedEditor, TypingIsTakenWhereTheProgramWaitsAndGivesNoEvent) {
  ScriptedKit k("editor type NT(1)=1\\nA(1,1)=2\nkey G\n");
  const int h = open(k);
  WIN_MESSAGE m;
  EXPECT_EQ(k.kit().events->peek(m), EV_NONE);  // a look without waiting takes no typing
  EXPECT_EQ(k.kit().events->wait(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 'G');
  EXPECT_EQ(k.windows.editorText(h), "&DATA &END\nNT(1)=1\nA(1,1)=2");
  EXPECT_TRUE(k.record.contains("editor " + std::to_string(h) + " typed NT(1)=1\\nA(1,1)=2"));
  EXPECT_EQ(read(file), "&DATA &END\n");  // typing is no save
}

TEST_F(ScriptedEditor, TheQuestionIsAskedOnlyAboutUnsavedTextAndItsAnswerActs) {
  struct Case {
    const char* answer;
    bool letsClose;
    const char* onDisk;
  } cases[] = {{"save", true, "&DATA &END\nx"}, {"discard", true, "&DATA &END\n"}, {"cancel", false, "&DATA &END\n"}};
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << "&DATA &END\n";
    ScriptedKit k(std::string("key G\neditor type x\nkey G\neditorsave ") + c.answer + "\n");
    const int h = open(k);
    WIN_MESSAGE m;
    k.kit().events->wait(m);
    EXPECT_TRUE(k.kit().windows->editorLetsClose(h)) << "nothing typed yet: no question, no script taken";
    k.kit().events->wait(m);
    EXPECT_EQ(k.kit().windows->editorLetsClose(h), c.letsClose) << c.answer;
    EXPECT_EQ(read(file), c.onDisk) << c.answer;
    EXPECT_TRUE(k.script.empty());
    EXPECT_EQ(k.record.starting("editor " + std::to_string(h) + " question").size(), 1u) << c.answer;
    EXPECT_TRUE(k.kit().windows->editorLetsClose(h + 1)) << "no such editor";
  }
}

TEST_F(ScriptedEditor, ASaveThatFailsCountsAsCancelAndKeepsTheText) {
  ScriptedKit k("editor type x\nkey G\neditorsave save\neditorsave discard\n");
  const int h = open(k);
  WIN_MESSAGE m;
  k.kit().events->wait(m);
  fs::remove_all(dir);  // the folder went away while the file was edited
  EXPECT_FALSE(k.kit().windows->editorLetsClose(h));
  EXPECT_EQ(k.record.starting("editor " + std::to_string(h) + " save failed ").size(), 1u);
  EXPECT_EQ(k.windows.editorText(h), "&DATA &END\nx");
  EXPECT_TRUE(k.kit().windows->editorLetsClose(h));  // asked again, and discarded
  fs::create_directories(dir);
}

// "editor save" is the editor's File/Save, taken where the program waits.
// Over a file changed on disk since the editor read it (by the program's
// own save, say) it asks first, in a box, as the real editor does; No
// writes nothing and leaves the text unsaved, Yes writes it. After its own
// save the editor asks no more.
TEST_F(ScriptedEditor, ASaveOverAFileChangedOnDiskAsksFirst) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    std::ofstream(file, std::ios::binary) << "&DATA &END\n";
    ScriptedKit k(std::string("editor type x\neditor save\nkey G\neditor type y\neditor save\n") +
                  (yes ? "box 1\n" : "box 0\n") + "key G\n");
    const int h = open(k);
    const std::string ed = "editor " + std::to_string(h);
    WIN_MESSAGE m;
    k.kit().events->wait(m);
    EXPECT_EQ(read(file), "&DATA &END\nx");  // unchanged since the read: no question
    EXPECT_EQ(k.record.starting(ed + " saved").size(), 1u);

    std::ofstream(file + ".new", std::ios::binary) << "&DATA N1=7 &END\n";
    fs::rename(file + ".new", file);  // saved elsewhere meanwhile
    EXPECT_EQ(k.kit().windows->editorLetsClose(h), true) << "nothing unsaved";
    k.kit().events->wait(m);  // types y, saves, asks
    EXPECT_EQ(k.record.starting("box ").back(),
              "box buttons=2 icon=2 default=2 title=" + file + " text=" + file +
                  " was changed on disk since the editor read it: replace it with the editor's text?");
    EXPECT_EQ(read(file), yes ? "&DATA &END\nxy" : "&DATA N1=7 &END\n");
    EXPECT_EQ(k.record.starting(ed + " save declined").size(), yes ? 0u : 1u);
    EXPECT_EQ(k.record.starting(ed + " saved").size(), yes ? 2u : 1u);
  }
}

// The editor's own save is no change on disk: saved twice over, and once
// more at the end, it asks nothing.
TEST_F(ScriptedEditor, AfterItsOwnSaveTheEditorAsksNoMore) {
  ScriptedKit k("editor type x\neditor save\neditor type y\neditor save\neditor type z\nkey G\neditorsave save\n");
  const int h = open(k);
  WIN_MESSAGE m;
  EXPECT_EQ(k.kit().events->wait(m), EV_KEY);
  EXPECT_EQ(read(file), "&DATA &END\nxy");
  EXPECT_TRUE(k.kit().windows->editorLetsClose(h));
  EXPECT_EQ(read(file), "&DATA &END\nxyz");
  EXPECT_EQ(k.record.starting("editor " + std::to_string(h) + " saved").size(), 3u);
  EXPECT_TRUE(k.record.starting("box ").empty());
}

// At the end of the program, No to that question counts as cancel: the run
// goes on with the text unsaved.
TEST_F(ScriptedEditor, NoToTheQuestionAtTheEndCancelsTheEnd) {
  ScriptedKit k("editor type x\nkey G\neditorsave save\nbox 0\n");
  const int h = open(k);
  WIN_MESSAGE m;
  k.kit().events->wait(m);
  std::ofstream(file, std::ios::binary) << "&DATA N1=7 &END\n";  // grown in place meanwhile
  EXPECT_FALSE(k.kit().windows->editorLetsClose(h));
  EXPECT_EQ(read(file), "&DATA N1=7 &END\n");
  EXPECT_EQ(k.windows.editorText(h), "&DATA &END\nx");
  EXPECT_TRUE(k.script.empty());
}

TEST_F(ScriptedEditor, ScriptMistakesAreErrors) {
  {
    ScriptedKit k("editor type x\nkey G\n");  // no editor open
    WIN_MESSAGE m;
    EXPECT_THROW(k.kit().events->wait(m), ScriptError);
  }
  {
    ScriptedKit k("editor save\nkey G\n");  // no editor open
    WIN_MESSAGE m;
    EXPECT_THROW(k.kit().events->wait(m), ScriptError);
  }
  {
    ScriptedKit k("editor paste x\nkey G\n");
    open(k);
    WIN_MESSAGE m;
    EXPECT_THROW(k.kit().events->wait(m), ScriptError);
  }
  {
    ScriptedKit k("editor type x\nkey G\neditorsave maybe\n");
    const int h = open(k);
    WIN_MESSAGE m;
    k.kit().events->wait(m);
    EXPECT_THROW(k.kit().windows->editorLetsClose(h), ScriptError);
  }
  {
    ScriptedKit k("editor type x\nkey G\nbox 1\n");
    const int h = open(k);
    WIN_MESSAGE m;
    k.kit().events->wait(m);
    EXPECT_THROW(k.kit().windows->editorLetsClose(h), ScriptError);
  }
}

}  // namespace
}  // namespace kit
