// File/Exit on the real kit while File/Edit's editor holds unsaved text:
// the editor's own question comes up over it, Save writes the text and the
// run ends, Discard ends with the file as it was, Cancel keeps the run and
// the text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "app/winchecker.h"
#include "resources/menu_ids.h"
#include "tests/qt/qt_program_with_editor.h"

namespace zv {
namespace {

using testing::EDITED_LINE;
using testing::slurp;

TEST(QtUnsavedEditorEnd, FileExitAsksAndTheAnswerSavesDiscardsOrCancels) {
  struct Case {
    QMessageBox::StandardButton click;
    int exitCode;  // -1: the run goes on
    bool saved;
  } cases[] = {{QMessageBox::Save, 0, true}, {QMessageBox::Discard, 0, false}, {QMessageBox::Cancel, -1, false}};
  for (const Case& c : cases) {
    testing::QtProgramWithEditor run;
    ASSERT_NE(run.editor, nullptr);
    run.type("NT(2)=3\n");
    kit::testing::drain(*run.qt);

    QString asked;
    QWidget* over = nullptr;
    kit::testing::whenModal<QMessageBox>([&](QMessageBox* box) {
      asked = box->text();
      over = box->parentWidget();
      box->button(c.click)->click();
    });
    kit::WIN_MESSAGE exit;
    exit.VALUE1 = ID_EXIT;
    run.qt->events().push(kit::EV_MENU, exit);
    int code = -1;
    try {
      WINCHECK(run.p, {.WAIT = true});
    } catch (const kit::ExitRequested& e) {
      code = e.code;
    }

    EXPECT_EQ(asked.toStdString(), "Save the changes to\n" + run.file + "?") << c.click;
    EXPECT_EQ(over, run.editor) << c.click;
    EXPECT_EQ(code, c.exitCode) << c.click;
    EXPECT_EQ(slurp(run.file), c.saved ? std::string(EDITED_LINE) + "NT(2)=3\n" : std::string(EDITED_LINE))
        << c.click;
    EXPECT_EQ(QFile::exists(run.dir.filePath("ZV95.PRF")), c.exitCode == 0) << c.click;
    if (c.exitCode == -1) {
      EXPECT_TRUE(run.editor->isVisible());
      EXPECT_TRUE(run.editor->editor().document()->isModified());  // still there to save
    }
  }
}

}  // namespace
}  // namespace zv
