// The editor window closed while a command's dialog runs its own loop, which
// takes the close request and does nothing with it: on the real kit the
// editor stays on the screen, so that closing it again, once the command
// has ended, reaches the event handler, which closes it and delivers 581.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/winchecker.h"
#include "engine/model/array_setup.h"
#include "kit/qt/qt_dialog_window.h"
#include "resources/dialog_templates.h"
#include "resources/menu_ids.h"
#include "tests/qt/qt_program_with_editor.h"
#include "tests/qt/qt_when.h"

namespace zv {
namespace {

using testing::EDITED_LINE;
using testing::slurp;

TEST(QtEditorCloseInADialog, TheEditorStaysUpAndItsNextCloseReachesTheProgram) {
  // Nothing typed, and typed text saved in the editor's own question: both
  // leave the text in the file and the editor to be closed again.
  for (const bool typed : {false, true}) {
    testing::QtProgramWithEditor run;
    ASSERT_NE(run.editor, nullptr);
    Program& p = run.p;
    run.k.dialogs->load(DIALOG_TEMPLATE(IDD_DIALOG04));
    p.C.MAXELEMENTS = 10;
    ASSERT_TRUE(ARRAYSETUP(p.D, p.C, std::size_t{1} << 30));
    FILLCHN(p.FD);
    p.HANDLER = std::make_unique<Winchecker>(p);
    p.PC.handler = p.HANDLER.get();
    if (typed) run.type("NT(2)=3\n");
    kit::testing::drain(*run.qt);
    kit::QtDialogWindow* query = run.qt->dialogs().window(IDD_DIALOG04);
    ASSERT_NE(query, nullptr);

    // Help/MinHelp: the element query runs its loop; there the editor is
    // closed (its question answered Save), and once the query has taken
    // the close request and waits again, the query's OK.
    kit::testing::KitLoop inQuery(*run.qt, query);
    bool upInTheQuery = false;
    inQuery.whenWaiting("the query's wait", [&] {
      if (typed)
        kit::testing::whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Save)->click(); });
      run.editor->close();
      inQuery.whenWaiting("the query's wait after the close", [&] {
        upInTheQuery = run.editor->isVisible();
        qobject_cast<QPushButton*>(query->field(IDOK))->click();
      });
    });
    kit::WIN_MESSAGE minHelp;
    minHelp.VALUE1 = ID_MINHELP;
    run.qt->events().push(kit::EV_MENU, minHelp);
    int key = -1;
    WINCHECK(p, {.KEY = &key, .WAIT = true});
    EXPECT_EQ(key, 0) << typed;
    EXPECT_FALSE(query->isVisible()) << typed;
    kit::testing::drain(*run.qt);

    // The query took the request: the editor is still there and on screen.
    ASSERT_EQ(run.qt->windows().editor(p.C.IEDITWIN), run.editor) << typed;
    EXPECT_TRUE(upInTheQuery) << typed;
    EXPECT_TRUE(run.editor->isVisible()) << typed;
    EXPECT_TRUE(p.C.EDITTING) << typed;
    EXPECT_EQ(slurp(run.file), typed ? std::string(EDITED_LINE) + "NT(2)=3\n" : std::string(EDITED_LINE)) << typed;

    // Closed again at the command loop's wait: the program closes it. A
    // close that reaches nobody leaves that loop waiting with nothing to
    // take: a key then ends it, failing the test rather than hanging it.
    QObject thisRound;
    const int depth = kit::testing::loopDepth();
    const auto commandLoopWaits = [&] { return kit::testing::loopDepth() > depth && run.qt->events().size() == 0; };
    const auto aKey = [&] {
      kit::WIN_MESSAGE h;
      h.VALUE1 = 'H';
      run.qt->events().push(kit::EV_KEY, h);
    };
    kit::testing::when(
        &thisRound, "the command loop's wait", commandLoopWaits,
        [&] {
          run.editor->close();
          kit::testing::when(&thisRound, "the command loop's wait after the close", commandLoopWaits, aKey, aKey);
        },
        aKey);
    key = 0;
    while (key == 0) WINCHECK(p, {.KEY = &key, .WAIT = true});
    EXPECT_EQ(key, CODE_EDIT_CLOSED) << typed;
    EXPECT_EQ(run.qt->windows().editor(p.C.IEDITWIN), nullptr) << typed;
  }
}

}  // namespace
}  // namespace zv
