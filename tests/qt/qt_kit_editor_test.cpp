// The text-editor window: its save writes a new file beside the target and
// renames it over the target, or writes a file with a second link in place;
// a failed save leaves the old file; a file changed on disk since it was
// read is replaced only after a Yes; and closing the window queues one
// close request with its handle and leaves the window to the program.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/qt/qt_editor_window.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

std::string slurp(const std::string& f) {
  std::ifstream in(f);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ino_t inode(const std::string& f) {
  struct stat st {};
  return ::stat(f.c_str(), &st) == 0 ? st.st_ino : 0;
}

class QtEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = testing::makeQtKit();
    ASSERT_TRUE(dir.isValid());
    file = QDir(dir.path()).filePath("line.zvx").toStdString();
    std::ofstream(file) << "&DATA NT(1)=1 /\n";
    handle = qt->kit().windows->openEditor(-1, -1, 0, -1, "Edit " + file, file);
    editor = qt->windows().editor(handle);
    ASSERT_NE(editor, nullptr);
  }
  std::unique_ptr<QtKit> qt;
  QTemporaryDir dir;
  std::string file;
  int handle = 0;
  QtEditorWindow* editor = nullptr;
};

TEST_F(QtEditorTest, OpensTheFileWithADefaultSizeAndAHandleThatIsNotTheMainWindow) {
  EXPECT_NE(handle, 0);
  EXPECT_EQ(editor->editor().toPlainText().toStdString(), "&DATA NT(1)=1 /\n");
  const WindowGeometry g = qt->kit().windows->editorGeometry(handle);
  EXPECT_GT(g.width, 100);
  EXPECT_GT(g.height, 100);
}

// File/Save in the editor's own menu.
QAction* saveAction(QtEditorWindow& editor) {
  for (QAction* a : editor.menuBar()->actions().first()->menu()->actions())
    if (a->text() == "&Save") return a;
  return nullptr;
}

std::size_t entries(const QTemporaryDir& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) ++n;
  return n;
}

TEST_F(QtEditorTest, SaveReplacesTheFileByRenamingANewOneOverIt) {
  const ino_t before = inode(file);
  editor->editor().setPlainText("&DATA NT(1)=2 /\n");
  editor->editor().document()->setModified(true);  // as typing leaves it
  QAction* save = saveAction(*editor);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->shortcut(), QKeySequence(QKeySequence::Save));
  save->trigger();
  EXPECT_EQ(slurp(file), "&DATA NT(1)=2 /\n");
  EXPECT_NE(inode(file), before);  // a new file took the name
  EXPECT_FALSE(editor->editor().document()->isModified());
  EXPECT_EQ(entries(dir), 1u);  // nothing else is left in the folder
}

// A file with a second link is written in place, so the link reads the new
// text too; no copy of the old bytes stays beside it.
TEST_F(QtEditorTest, AFileWithASecondLinkIsWrittenInPlace) {
  const std::string link = file + ".link";
  std::filesystem::create_hard_link(file, link);
  const ino_t before = inode(file);
  editor->editor().setPlainText("&DATA NT(1)=2 /\n");
  editor->editor().document()->setModified(true);
  ASSERT_NE(saveAction(*editor), nullptr);
  saveAction(*editor)->trigger();
  EXPECT_EQ(slurp(file), "&DATA NT(1)=2 /\n");
  EXPECT_EQ(inode(file), before);
  EXPECT_EQ(slurp(link), "&DATA NT(1)=2 /\n");
  EXPECT_EQ(entries(dir), 2u);
}

// A file changed on disk since the editor read it (by the program's own
// save, say) is replaced only after a Yes; No writes nothing and keeps the
// text to be saved later. Once written, the next save asks no more.
TEST_F(QtEditorTest, AFileChangedOnDiskIsReplacedOnlyAfterYes) {
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    std::ofstream(file + ".new") << "&DATA NT(1)=5 /\n";
    std::filesystem::rename(file + ".new", file);  // saved elsewhere meanwhile
    editor->editor().setPlainText("&DATA NT(1)=2 /\n");
    editor->editor().document()->setModified(true);
    QString asked;
    testing::whenModal<QMessageBox>([&](QMessageBox* box) {
      asked = box->text();
      box->button(answer)->click();
    });
    QString why = "unset";
    const bool saved = editor->save(&why);
    EXPECT_EQ(asked.toStdString(), file + " was changed on disk since the editor read it: replace it with the editor's text?");
    EXPECT_EQ(saved, answer == QMessageBox::Yes);
    EXPECT_EQ(slurp(file), answer == QMessageBox::Yes ? "&DATA NT(1)=2 /\n" : "&DATA NT(1)=5 /\n");
    EXPECT_EQ(editor->editor().document()->isModified(), answer == QMessageBox::No);
    if (answer == QMessageBox::No) {
      EXPECT_TRUE(why.isEmpty()) << "declined: no failure to tell";
    }
  }
  // Written by the editor itself: the next save asks nothing.
  editor->editor().setPlainText("&DATA NT(1)=3 /\n");
  EXPECT_TRUE(editor->save());
  EXPECT_EQ(slurp(file), "&DATA NT(1)=3 /\n");
}

TEST_F(QtEditorTest, AFailedSaveLeavesTheOldFile) {
  // A file-size limit makes the write fail part way, for root as well.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  editor->editor().setPlainText("&DATA NT(1)=2, NT(2)=3, NT(3)=1 /\n");
  editor->editor().document()->setModified(true);
  QString why;
  const bool saved_ok = editor->save(&why);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(saved_ok);
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(slurp(file), "&DATA NT(1)=1 /\n");
  EXPECT_TRUE(editor->editor().document()->isModified());  // the edit is still there to save again
  EXPECT_EQ(entries(dir), 1u);  // no half-written file left beside it
}

// The file the program holds open (held after the editor opened it, by a
// second link here) is not saved over: the editor says why, the file keeps
// its bytes, and the editor keeps its text to save once the hold ends.
TEST_F(QtEditorTest, TheFileTheProgramHoldsIsNotSavedOverUntilTheHoldEnds) {
  const std::string link = file + ".link";
  std::filesystem::create_hard_link(file, link);
  const int fd = ::open(link.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  qt->kit().windows->holdFile(heldFileOf(fd, "It is held open."));
  editor->editor().setPlainText("&DATA NT(1)=2 /\n");
  editor->editor().document()->setModified(true);
  QString why;
  bool untouched = false;
  EXPECT_FALSE(editor->save(&why, &untouched));
  EXPECT_EQ(why.toStdString(), "It is held open.");
  EXPECT_TRUE(untouched);
  EXPECT_TRUE(editor->editor().document()->isModified());
  EXPECT_EQ(slurp(file), "&DATA NT(1)=1 /\n");

  ::close(fd);
  qt->kit().windows->holdFile({});
  EXPECT_TRUE(editor->save(&why));
  EXPECT_EQ(slurp(link), "&DATA NT(1)=2 /\n");
}

TEST_F(QtEditorTest, ASaveIntoAMissingFolderFailsAndSaysWhy) {
  QtEventQueue queue;
  const HeldFile none;
  QtEditorWindow lost(queue, 5, QDir(dir.path()).filePath("gone/line.zvx"), none);
  lost.editor().setPlainText("x");
  QString why;
  EXPECT_FALSE(lost.save(&why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(dir.path().toStdString() + "/gone"));
}

TEST_F(QtEditorTest, ClosingQueuesItsHandleOnceAndLeavesTheWindowToTheProgram) {
  testing::drain(*qt);
  editor->close();
  editor->close();  // again before the program took the request: nothing more
  WIN_MESSAGE m;
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(editor->editor().isReadOnly());       // nothing typed now is closed away unasked
  EXPECT_EQ(qt->windows().editor(handle), editor);  // not destroyed
  EXPECT_EQ(qt->events().size(), 1u);
  ASSERT_EQ(qt->events().wait(m), EV_CLOSEREQUEST);
  EXPECT_EQ(m.WIN, handle);
  // Taken: a loop that leaves the window lets it be edited and closed again.
  EXPECT_FALSE(editor->editor().isReadOnly());
  editor->close();
  ASSERT_EQ(qt->events().wait(m), EV_CLOSEREQUEST);
  EXPECT_EQ(m.WIN, handle);
  // Its place is still known, then the program closes it for good.
  EXPECT_GT(qt->kit().windows->editorGeometry(handle).width, 0);
  qt->kit().windows->closeEditor(handle);
  EXPECT_EQ(qt->windows().editor(handle), nullptr);
  qt->kit().windows->closeEditor(handle);  // twice is harmless
}

TEST_F(QtEditorTest, APlaceAndSizeGivenAreKept) {
  const int h = qt->kit().windows->openEditor(120, 80, 500, 400, "Edit", file);
  const WindowGeometry g = qt->kit().windows->editorGeometry(h);
  EXPECT_EQ(g.x, 120);
  EXPECT_EQ(g.y, 80);
  EXPECT_EQ(g.width, 500);
  EXPECT_EQ(g.height, 400);
  EXPECT_NE(h, handle);
}

}  // namespace
}  // namespace kit
