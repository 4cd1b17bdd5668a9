// File/Exit on the real kit while File/Edit's editor holds unsaved text:
// the editor's own question comes up over it, Save writes the text and the
// run ends, Discard ends with the file as it was, Cancel keeps the run and
// the text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "app/program.h"
#include "app/winchecker.h"
#include "kit/picture_drawing.h"
#include "kit/qt/qt_editor_window.h"
#include "kit/scripted/scripted_os.h"
#include "kit/scripted/scripted_process.h"
#include "resources/menu_ids.h"
#include "tests/qt/qt_kit_app.h"

namespace zv {
namespace {

constexpr const char* LINE = "&DATA NT(1)=1, A(1,1)=100 &END\n";

std::string slurp(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QtUnsavedEditorEnd, FileExitAsksAndTheAnswerSavesDiscardsOrCancels) {
  struct Case {
    QMessageBox::StandardButton click;
    int exitCode;  // -1: the run goes on
    bool saved;
  } cases[] = {{QMessageBox::Save, 0, true}, {QMessageBox::Discard, 0, false}, {QMessageBox::Cancel, -1, false}};
  for (const Case& c : cases) {
    auto qt = kit::testing::makeQtKit();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = QDir(dir.path()).filePath("line.zvx").toStdString();
    std::ofstream(file, std::ios::binary) << LINE;
    // The real windows, events and boxes; the end is caught, and the
    // last-run file goes to the test's folder.
    kit::Record record;
    kit::ScriptedOS os(record);
    os.environment["QXDIR"] = dir.path().toStdString();
    kit::ScriptedProcess process(record);
    kit::PictureDrawing pictures;
    kit::Kit k = qt->kit();
    k.os = &os;
    k.process = &process;
    k.drawing = &pictures;
    Program p(k);
    p.C.FILNAM = "line.zvx";
    p.C.FILPATH = file;
    p.C.IEDITWIN = k.windows->openEditor(-1, -1, 0, -1, "Vexaron Text Editor", file);
    p.C.EDITTING = true;
    kit::QtEditorWindow* editor = qt->windows().editor(p.C.IEDITWIN);
    ASSERT_NE(editor, nullptr);
    editor->editor().moveCursor(QTextCursor::End);
    editor->editor().insertPlainText("NT(2)=3\n");  // as typing does
    kit::testing::drain(*qt);

    QString asked;
    QWidget* over = nullptr;
    kit::testing::whenModal<QMessageBox>([&](QMessageBox* box) {
      asked = box->text();
      over = box->parentWidget();
      box->button(c.click)->click();
    });
    kit::WIN_MESSAGE exit;
    exit.VALUE1 = ID_EXIT;
    qt->events().push(kit::EV_MENU, exit);
    int code = -1;
    try {
      WINCHECK(p, {.WAIT = true});
    } catch (const kit::ExitRequested& e) {
      code = e.code;
    }

    EXPECT_EQ(asked.toStdString(), "Save the changes to\n" + file + "?") << c.click;
    EXPECT_EQ(over, editor) << c.click;
    EXPECT_EQ(code, c.exitCode) << c.click;
    EXPECT_EQ(slurp(file), c.saved ? std::string(LINE) + "NT(2)=3\n" : std::string(LINE)) << c.click;
    EXPECT_EQ(QFile::exists(dir.filePath("ZV95.PRF")), c.exitCode == 0) << c.click;
    if (c.exitCode == -1) {
      EXPECT_TRUE(editor->isVisible());
      EXPECT_TRUE(editor->editor().document()->isModified());  // still there to save
    }
  }
}

}  // namespace
}  // namespace zv
