// Ending the program while File/Edit's editor holds unsaved text: each
// normal end asks as the editor's own close does, and its answer saves the
// text, drops it, or cancels the end so that the program goes on waiting;
// the quits with code 70 and the end after a fault do not ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "app/program.h"
#include "app/zelvane.h"
#include "tests/app/program_ends.h"
#include "tests/app/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr const char* LINE = "&DATA NT(1)=1, A(1,1)=100 &END\n";
constexpr const char* QUESTION = "editor 7 question file=";

using testing::End;
const char* const ANSWERS[] = {"save", "discard", "cancel"};

class UnsavedEditor : public testing::TempFolder {
 protected:
  // A run whose current data file is line.zvx; File/Edit's dialog chooses `edited`.
  void start(const std::string& script, const std::string& edited = "line.zvx") {
    s = std::make_unique<testing::ProgramOnScript>(script);
    s->k.os.environment["QXDIR"] = root;
    s->p.C.FILNAM = "line.zvx";
    s->p.C.FILPATH = put("line.zvx", LINE);
    file = put(edited, LINE);
    s->files.answers.push_back(file);
  }
  int run() { return testing::runCommands(*s); }
  std::size_t recordAt(const std::string& prefix) const { return testing::recordAt(*s, prefix); }
  std::unique_ptr<testing::ProgramOnScript> s;
  std::string file;
};

class UnsavedEditorEnds : public UnsavedEditor, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(UnsavedEditorEnds, AskFirstAndTheAnswerSavesDropsOrCancels) {
  const End& end = testing::NORMAL_ENDS[std::get<0>(GetParam())];
  const std::string answer = ANSWERS[std::get<1>(GetParam())];
  const std::string box = *end.box != '\0' ? std::string(end.box) + "\n" : std::string();
  // File/Edit, typing, the end; after a cancel the wait goes on to key H.
  start("menu 40005\neditor type NT(2)=3\\n\n" + std::string(end.event) + "\n" + box + "editorsave " + answer +
        "\nkey H\n");
  end.settings(s->p.C);

  const int code = run();

  const std::size_t question = recordAt(QUESTION);
  ASSERT_LT(question, s->k.record.lines().size()) << end.event;
  EXPECT_EQ(s->k.record.lines()[question], QUESTION + file);
  if (!box.empty()) {
    EXPECT_LT(recordAt("box "), question) << "the end's own box comes first";
  }
  EXPECT_EQ(s->k.record.starting(QUESTION).size(), 1u);
  if (answer == "cancel") {
    EXPECT_EQ(code, -1) << end.event;
    EXPECT_TRUE(s->k.script.empty()) << "the wait that was interrupted took the next key";
    EXPECT_EQ(read(file), LINE);
    EXPECT_EQ(s->windows.editorText(7), std::string(LINE) + "NT(2)=3\n");  // still there to save
    EXPECT_FALSE(fs::exists(at("ZV95.PRF")));
    EXPECT_TRUE(s->p.C.EDITTING);
  } else {
    EXPECT_EQ(code, 0) << end.event;
    EXPECT_EQ(read(file), answer == "save" ? std::string(LINE) + "NT(2)=3\n" : std::string(LINE));
    EXPECT_EQ(fs::file_size(at("ZV95.PRF")), 548u);
    EXPECT_FALSE(fs::exists(file + ".saving"));
  }
}

INSTANTIATE_TEST_SUITE_P(EachEndEachAnswer, UnsavedEditorEnds,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 3)));

TEST_F(UnsavedEditor, ACancelledEndCanBeEndedAgainAndSaved) {
  start("menu 40005\neditor type NT(2)=3\nmenu 40002\neditorsave cancel\neditor type  A(1,2)=5\nmenu 40002\n"
        "editorsave save\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(read(file), std::string(LINE) + "NT(2)=3 A(1,2)=5");
  EXPECT_EQ(s->k.record.starting(QUESTION).size(), 2u);
}

TEST_F(UnsavedEditor, NothingTypedOrTheEditorClosedAsksNothing) {
  // Closed: the question "Open the edited file?" answered No.
  for (const char* script : {"menu 40005\nmenu 40002\n", "menu 40005\neditor type x\nclose 7\nbox 0\nmenu 40002\n"}) {
    start(script, "other.zvx");
    EXPECT_EQ(run(), 0) << script;
    EXPECT_TRUE(s->k.record.starting(QUESTION).empty()) << script;
    EXPECT_EQ(read(file), LINE) << script;
  }
}

TEST_F(UnsavedEditor, TheQuitsWithCode70AndTheEndAfterAFaultDoNotAsk) {
  for (int which = 0; which < 2; ++which) {
    start("menu 40005\neditor type NT(2)=3\nkey H\n");
    EXPECT_EQ(run(), -1);
    int code = -1;
    try {
      if (which == 0) ENDQUIT(s->p);
      else ENDFAILURE(s->p, OUT_OF_MEMORY_TEXT);
    } catch (const kit::ExitRequested& e) {
      code = e.code;
    }
    EXPECT_EQ(code, 70);
    EXPECT_TRUE(s->k.record.starting(QUESTION).empty());
    EXPECT_EQ(read(file), LINE);
  }
}

TEST_F(UnsavedEditor, TypingWithNoEditorOpenIsAScriptError) {
  start("editor type x\nkey H\n");
  EXPECT_THROW(run(), kit::ScriptError);
}

}  // namespace
}  // namespace zv
