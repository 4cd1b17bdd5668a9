// Ending the program while a plot records: each normal end and the quit
// with code 70 finish the recording as Stop does, so that a box names each
// page the kit could not write before the process ends; an end that the
// editor's question cancels leaves the recording running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/winchecker.h"
#include "tests/app/program_ends.h"
#include "tests/app/temp_folder.h"

namespace zv {
namespace {

using testing::NORMAL_ENDS;
using testing::recordAt;

// Two pages of three not written: the second's file is the one the
// program holds open, the third's a folder.
const std::vector<kit::PlotFileError> TWO_PAGES_NOT_WRITTEN = {
    {"/plots/trace000-2.SVG", "It is the open aperture file.", ""},
    {"/plots/trace000-3.SVG", "Is a directory", ""},
};
// The box expected when stopping reports both failures: each page's file and reason on its own
// lines, with a blank line between pages.
const std::string TWO_PAGES_BOX =
    "box buttons=0 icon=3 default=1 title=Hard Copy text=The plot files could not be written:\\r"
    "/plots/trace000-2.SVG\\rIt is the open aperture file.\\r\\r/plots/trace000-3.SVG\\rIs a directory";

class RecordingAtTheEnd : public testing::TempFolder {
 protected:
  // Each call builds a fresh program on the script, points QXDIR at the temporary folder and makes
  // a one-element line.zvx the current file, so every loop pass starts unrecorded.
  void start(const std::string& script) {
    s = std::make_unique<testing::ProgramOnScript>(script);
    s->k.os.environment["QXDIR"] = root;
    s->p.C.FILNAM = "line.zvx";
    s->p.C.FILPATH = put("line.zvx", "&DATA NT(1)=1, A(1,1)=100 &END\n");
  }
  // The number of recorded lines that begin with the prefix; used to prove the stop happens once
  // or never.
  std::size_t count(const std::string& prefix) const { return s->k.record.starting(prefix).size(); }
  std::unique_ptr<testing::ProgramOnScript> s;
};

TEST_F(RecordingAtTheEnd, EachNormalEndNamesThePagesNotWrittenBeforeItEnds) {
  // Each normal end runs twice, once with two pages failing and once with all written, so both the
  // box and its absence are checked.
  for (const bool failing : {true, false}) {
    for (const testing::End& end : NORMAL_ENDS) {
      // Some ends ask a question of their own; its scripted answer goes between the end's event
      // and the Hard Copy box's answer.
      const std::string box = *end.box != '\0' ? std::string(end.box) + "\n" : std::string();
      start("menu 40020\n" + std::string(end.event) + "\n" + box + (failing ? "box 1\n" : ""));
      end.settings(s->p.C);
      if (failing) s->k.hardcopy.stopFailures = TWO_PAGES_NOT_WRITTEN;

      EXPECT_EQ(testing::runCommands(*s), 0) << end.event;

      // recordAt gives the first recorded line with that prefix, or lines().size() when there is
      // none, so the order checks below also fail when a line is missing.
      const std::size_t stop = recordAt(*s, "hardcopy stop"), exit = recordAt(*s, "exit 0");
      EXPECT_EQ(count("hardcopy stop"), 1u) << end.event;
      EXPECT_LT(stop, exit) << end.event;
      EXPECT_FALSE(s->p.C.HARDCOPY) << end.event;
      EXPECT_TRUE(s->k.record.contains("menu check 40021 on")) << end.event;
      const std::size_t hardCopyBox = recordAt(*s, "box buttons=0 icon=3 default=1 title=Hard Copy ");
      if (failing) {
        ASSERT_LT(hardCopyBox, s->k.record.lines().size()) << end.event;
        EXPECT_EQ(s->k.record.lines()[hardCopyBox], TWO_PAGES_BOX) << end.event;
        EXPECT_LT(stop, hardCopyBox) << end.event;
        EXPECT_LT(hardCopyBox, exit) << end.event;
      } else {
        // Equal to the size means no Hard Copy box was recorded at all.
        EXPECT_EQ(hardCopyBox, s->k.record.lines().size()) << end.event << ": every page written, no box";
      }
    }
  }
}

TEST_F(RecordingAtTheEnd, TheQuitWithCode70NamesThePagesNotWrittenFirst) {
  start("menu 40020\nbox 1\n");
  s->k.hardcopy.stopFailures = TWO_PAGES_NOT_WRITTEN;
  // Waiting lets the scripted menu 40020 run, so HARDCOPY is on before the quit.
  WINCHECK(s->p, {.WAIT = true});
  ASSERT_TRUE(s->p.C.HARDCOPY);
  int code = -1;
  // ENDQUIT ends by throwing; if it returned, code would stay -1 and the check on 70 would fail.
  try {
    ENDQUIT(s->p);
  } catch (const kit::ExitRequested& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 70);
  const std::size_t hardCopyBox = recordAt(*s, "box ");
  ASSERT_LT(hardCopyBox, s->k.record.lines().size());
  EXPECT_EQ(s->k.record.lines()[hardCopyBox], TWO_PAGES_BOX);
  EXPECT_LT(recordAt(*s, "hardcopy stop"), hardCopyBox);
  EXPECT_LT(hardCopyBox, recordAt(*s, "exit 70"));
}

TEST_F(RecordingAtTheEnd, AnEndTheEditorsQuestionCancelsKeepsRecording) {
  start("menu 40020\nmenu 40005\neditor type NT(2)=3\nmenu 40002\neditorsave cancel\nkey H\n");
  s->k.hardcopy.stopFailures = TWO_PAGES_NOT_WRITTEN;
  s->files.answers.push_back(put("edited.zvx", "&DATA NT(1)=1 &END\n"));

  // The cancelled save question cancels the end, so no stop is recorded and the recorder keeps
  // running.
  EXPECT_EQ(testing::runCommands(*s), -1);

  EXPECT_TRUE(s->p.C.HARDCOPY);
  EXPECT_TRUE(s->k.hardcopy.recording());
  EXPECT_EQ(count("hardcopy stop"), 0u);
  EXPECT_EQ(count("box "), 0u);
}

}  // namespace
}  // namespace zv
