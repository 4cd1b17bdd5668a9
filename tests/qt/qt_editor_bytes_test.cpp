// The text-editor window keeps a file's bytes: loaded, typed into at the end
// with key presses and saved, a file differs from what
// was read only by what was typed, whatever its encoding and line ends. A
// character the file's encoding cannot hold is refused with a box naming
// it, and nothing is written; a FIFO, a device or a folder is not read and
// never saved over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "kit/qt/qt_editor_window.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

using namespace Qt::StringLiterals;

template <std::size_t N>
std::string bytesOf(const char (&s)[N]) {
  return std::string(s, N - 1);
}

std::string slurp(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string hex(const std::string& b) { return QByteArray::fromStdString(b).toHex(' ').toStdString(); }

std::size_t filesIn(const QTemporaryDir& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) ++n;
  return n;
}

// Key presses at the end of the text: "\n" is Return, U+2028 Shift+Return,
// U+0008 Backspace.
void typeAtEnd(QtEditorWindow& w, const QString& keys) {
  QPlainTextEdit& edit = w.editor();
  edit.moveCursor(QTextCursor::End);
  for (const QChar c : keys) {
    int key = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text(c);
    if (c == u'\n' || c == QChar::LineSeparator) {
      key = Qt::Key_Return;
      text = u"\r"_s;
      if (c == QChar::LineSeparator) mods = Qt::ShiftModifier;
    } else if (c == u'\b') {
      key = Qt::Key_Backspace;
      text.clear();
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(&edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(&edit, &release);
  }
}

void fileSave(QtEditorWindow& w) {
  for (QAction* a : w.menuBar()->actions().first()->menu()->actions())
    if (a->text() == u"&Save"_s) return a->trigger();
  ADD_FAILURE() << "no File/Save";
}

struct EditorOnFile {
  explicit EditorOnFile(const std::string& bytes) {
    EXPECT_TRUE(dir.isValid());
    std::ofstream(file, std::ios::binary) << bytes;
    handle = qt->kit().windows->openEditor(-1, -1, 0, -1, "Vexaron Text Editor", file);
    editor = qt->windows().editor(handle);
  }
  std::unique_ptr<QtKit> qt = testing::makeQtKit();
  QTemporaryDir dir;
  std::string file = QDir(dir.path()).filePath("line.zvx").toStdString();
  int handle = 0;
  QtEditorWindow* editor = nullptr;
};

TEST(QtEditorBytes, ASaveAfterTypingAtTheEndChangesTheFileOnlyThere) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<QString> shown;  // what the editor shows, where it is all plain characters
    QString keys;
    std::string typedAs;  // the keys' bytes in the file's encoding and line ends
  } cases[] = {
      {"ISO 8859-1, CR LF", bytesOf("! beam 5 \xb5" "A, r\xe9" "f. caf\xe9\r\n&DATA NT(1)=1 /\r\n"),
       u"! beam 5 µA, réf. café\n&DATA NT(1)=1 /\n"_s, u"X\n\u00FF"_s, bytesOf("X\r\n\xff")},
      {"UTF-8, LF", bytesOf("! beam 5 \xc2\xb5" "A, r\xc3\xa9" "f. caf\xc3\xa9\n&DATA NT(1)=1 /\n"),
       u"! beam 5 µA, réf. café\n&DATA NT(1)=1 /\n"_s, u"\u00E9\u20AC\n"_s, bytesOf("\xc3\xa9\xe2\x82\xac\n")},
      {"UTF-8 with a BOM, CR LF, Shift+Return", bytesOf("\xef\xbb\xbf&DATA NT(1)=1 /\r\n"),
       u"\uFEFF&DATA NT(1)=1 /\n"_s, u"X\u2028Y"_s, bytesOf("X\r\nY")},
      {"UTF-8, a lone CR, mixed ends, NUL bytes, U+2029 in the text",
       bytesOf("! a\rb\r\n&DATA NT(1)=1 /\n\0\xe2\x80\xa9\0"), std::nullopt, u"X\nY"_s, bytesOf("X\nY")},
      {"ISO 8859-1, mixed ends, NBSP and NEL bytes", bytesOf("r\xe9" "f\xa0" "5\r\n\x85\n"), std::nullopt,
       u"X\nY"_s, bytesOf("X\nY")},
  };
  for (const Case& c : cases) {
    EditorOnFile run(c.bytes);
    ASSERT_NE(run.editor, nullptr) << c.what;
    if (c.shown) {
      EXPECT_EQ(run.editor->editor().toPlainText().toStdString(), c.shown->toStdString()) << c.what;
    }
    typeAtEnd(*run.editor, c.keys);
    EXPECT_TRUE(run.editor->editor().document()->isModified()) << c.what;
    QString why;
    EXPECT_TRUE(run.editor->save(&why)) << c.what << ": " << why.toStdString();
    EXPECT_FALSE(run.editor->editor().document()->isModified()) << c.what;
    EXPECT_EQ(hex(slurp(run.file)), hex(c.bytes + c.typedAs)) << c.what;
  }
}

TEST(QtEditorBytes, ACharacterAboveFFInAnIso88591FileIsRefusedByNameAndNothingIsWritten) {
  const std::string read = bytesOf("! r\xe9" "f\r\n&DATA NT(1)=1 /\r\n");
  EditorOnFile run(read);
  ASSERT_NE(run.editor, nullptr);
  typeAtEnd(*run.editor, u"x\u0100"_s);
  const std::string why =
      "Line 3, column 2 holds \"\u0100\" (U+0100), a character ISO 8859-1 does not have: this file was not UTF-8 "
      "when it was read, so it is written back in ISO 8859-1, one byte a character.";

  // File/Save: a box, and the file and its folder as they were.
  QString told;
  testing::whenModal<QMessageBox>([&](QMessageBox* box) {
    told = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  fileSave(*run.editor);
  EXPECT_EQ(told.toStdString(), "The file could not be saved:\n" + run.file + "\n\n" + why +
                                    "\n\nThe file on disk is unchanged.");
  EXPECT_EQ(hex(slurp(run.file)), hex(read));
  EXPECT_EQ(filesIn(run.dir), 1u);
  EXPECT_TRUE(run.editor->editor().document()->isModified());

  // Saved on closing: the same refusal, and the window stays with its text.
  QString asked, refused;
  testing::whenModal<QMessageBox>([&](QMessageBox* question) {
    asked = question->text();
    testing::whenModal<QMessageBox>([&](QMessageBox* box) {
      refused = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    question->button(QMessageBox::Save)->click();
  });
  EXPECT_FALSE(run.editor->mayClose());
  EXPECT_EQ(asked.toStdString(), "Save the changes to\n" + run.file + "?");
  EXPECT_EQ(refused.toStdString(), "The file could not be saved:\n" + run.file + "\n\n" + why);
  EXPECT_EQ(hex(slurp(run.file)), hex(read));
  EXPECT_TRUE(run.editor->editor().document()->isModified());

  // Taken out again, the rest is saved.
  typeAtEnd(*run.editor, u"\b"_s);
  fileSave(*run.editor);
  EXPECT_EQ(hex(slurp(run.file)), hex(read + "x"));
}

// A FIFO, a device or a folder is not read (the open does not wait for a
// FIFO's writer) and never saved over; the editor says what it is.
TEST(QtEditorBytes, AFifoIsNotReadAndNeverSavedOver) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string fifo = QDir(dir.path()).filePath("line.zvx").toStdString();
  const std::string device = QDir(dir.path()).filePath("null.zvx").toStdString();
  const std::string folder = QDir(dir.path()).filePath("folder.zvx").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", device);
  std::filesystem::create_directory(folder);
  std::unique_ptr<QtKit> qt = testing::makeQtKit();
  struct Case {
    std::string file;
    std::string why;
  } cases[] = {{fifo, "It is a FIFO, not a plain file"},
               {device, "It is a character device, not a plain file"},
               {folder, "It is a folder, not a plain file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const int handle = qt->kit().windows->openEditor(-1, -1, 0, -1, "Vexaron Text Editor", c.file);
    QtEditorWindow* editor = qt->windows().editor(handle);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->editor().isReadOnly());
    EXPECT_EQ(editor->editor().placeholderText().toStdString(),
              "The file could not be read:\n" + c.file + "\n\n" + c.why);
    QString why;
    EXPECT_FALSE(editor->save(&why));
    EXPECT_EQ(why.toStdString(), "The editor holds none of its text, since it could not be read (" + c.why + ").");
    // A close request that a loop takes and leaves does not open it for typing.
    editor->closeRequestTaken();
    EXPECT_TRUE(editor->editor().isReadOnly());
    qt->kit().windows->closeEditor(handle);
  }
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(device));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace kit
