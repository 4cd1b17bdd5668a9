// The scripted kit: answers from the script, every call recorded, exits
// raised, and a script that runs out is an error rather than a wait.
#include <gtest/gtest.h>

#include "kit/scripted/scripted_kit.h"

namespace kit {
namespace {

TEST(ScriptedKit, BoxAnswersComeFromTheScriptInOrderAndAreRecorded) {
  ScriptedKit k("# a comment\nbox 1\n\nbox 0\n");
  Kit& kit = k.kit();
  EXPECT_EQ(kit.boxes->messageBox(BoxButtons::OkCancel, BoxIcon::Exclamation, 1, "a\rb", "T1"), 1);
  EXPECT_EQ(kit.boxes->messageBox(BoxButtons::YesNo, BoxIcon::Question, 2, "c", "T2"), 0);
  ASSERT_EQ(k.record.lines().size(), 2u);
  EXPECT_EQ(k.record.lines()[0], "box buttons=1 icon=3 default=1 title=T1 text=a\\rb");
  EXPECT_EQ(k.record.lines()[1], "box buttons=2 icon=2 default=2 title=T2 text=c");
}

TEST(ScriptedKit, RunningOutOfScriptIsAnError) {
  ScriptedKit k;
  EXPECT_THROW(k.kit().boxes->messageBox(BoxButtons::Ok, BoxIcon::None, 1, "x", "t"), ScriptError);
}

TEST(ScriptedKit, AnEntryOfAnotherKindIsAnError) {
  ScriptedKit k("key G\n");
  EXPECT_THROW(k.kit().boxes->messageBox(BoxButtons::Ok, BoxIcon::None, 1, "x", "t"), ScriptError);
  ScriptedKit bad("box maybe\n");
  EXPECT_THROW(bad.kit().boxes->messageBox(BoxButtons::Ok, BoxIcon::None, 1, "x", "t"), ScriptError);
}

TEST(ScriptedKit, ExitIsRaisedWithItsCode) {
  ScriptedKit k;
  try {
    k.kit().process->exitProgram(70);
    FAIL() << "exit returned";
  } catch (const ExitRequested& e) {
    EXPECT_EQ(e.code, 70);
  }
  EXPECT_TRUE(k.record.contains("exit 70"));
}

}  // namespace
}  // namespace kit
