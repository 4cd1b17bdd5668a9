// File dialogs on Qt: the data-file filter matching .zvx and .ZVX, full
// paths back, nullopt on cancel, the overwrite prompt of a save and the
// must-exist rule of an open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "resources/string_50002.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

TEST(QtFileFilters, DataFileFilterListsBothCases) {
  const QStringList f = qtNameFilters(zv::STRING_50002());
  ASSERT_EQ(f.size(), 2);
  EXPECT_EQ(f[0].toStdString(), "ZELVANE file (*.zvx *.ZVX)");
  EXPECT_EQ(f[1].toStdString(), "All files (*)");
}

TEST(QtFileFilters, PatternsMatchEitherCaseOnACaseSensitiveFileSystem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* n : {"fodo.zvx", "DOUBLET.ZVX", "notes.txt", "README"}) std::ofstream(QDir(dir.path()).filePath(n).toStdString()) << "x";
  const auto listed = [&](const std::string& patterns) {
    return QDir(dir.path()).entryList(qtPatterns(patterns), QDir::Files | QDir::CaseSensitive, QDir::Name);
  };
  EXPECT_EQ(listed("*.zvx"), QStringList({"DOUBLET.ZVX", "fodo.zvx"}));
  EXPECT_EQ(listed("*.*"), QStringList({"DOUBLET.ZVX", "README", "fodo.zvx", "notes.txt"}));
}

// Types a name into the dialog's name field, as a user does.
void typeName(QFileDialog* d, const QString& name) {
  auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
}

class QtFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = testing::makeQtKit();
    ASSERT_TRUE(dir.isValid());
    home = QDir::currentPath();
    QDir::setCurrent(dir.path());
    std::ofstream(path("old.zvx").toStdString()) << "old";
  }
  void TearDown() override { QDir::setCurrent(home); }
  QString path(const char* name) const { return QDir(dir.path()).filePath(name); }
  std::optional<std::string> select(FileDialogMode mode, const std::string& proposed = {}) {
    return qt->kit().files->selectFile(mode, zv::STRING_50002(), proposed, "Select File name");
  }
  std::unique_ptr<QtKit> qt;
  QTemporaryDir dir;
  QString home;
};

TEST_F(QtFileDialogTest, OpenGivesTheFullPathAndCancelGivesNothing) {
  testing::whenModal<QFileDialog>([](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "Select File name");
    EXPECT_EQ(d->nameFilters().first().toStdString(), "ZELVANE file (*.zvx *.ZVX)");
    typeName(d, "old.zvx");
    static_cast<QDialog*>(d)->accept();  // the dialog's own accept, as its Open or Save button
  });
  EXPECT_EQ(select(FileDialogMode::Open), path("old.zvx").toStdString());

  testing::whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(select(FileDialogMode::Open), std::nullopt);
}

TEST_F(QtFileDialogTest, TheProposedNameIsSelected) {
  QString seen;
  testing::whenModal<QFileDialog>([&](QFileDialog* d) {
    seen = d->selectedFiles().value(0);
    static_cast<QDialog*>(d)->accept();  // the dialog's own accept, as its Open or Save button
  });
  EXPECT_EQ(select(FileDialogMode::Open, path("old.zvx").toStdString()), path("old.zvx").toStdString());
  EXPECT_EQ(seen, path("old.zvx"));
}

// Both saves ask before they overwrite; the data file's save makes the
// file's folder current, the aperture file's leaves the folder as it was.
TEST_F(QtFileDialogTest, SaveOverAFileAsksFirstAndFollowsItsFolderOrNot) {
  QDir(dir.path()).mkdir("sub");
  std::ofstream(path("sub/line.zvx").toStdString()) << "old";
  for (const FileDialogMode mode : {FileDialogMode::SaveKeepFolder, FileDialogMode::Save}) {
    SCOPED_TRACE(static_cast<int>(mode));
    bool asked = false;
    testing::whenModal<QFileDialog>([&](QFileDialog* d) {
      EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
      testing::whenModal<QMessageBox>([&](QMessageBox* box) {
        asked = true;
        box->button(QMessageBox::Yes)->click();
      });
      typeName(d, QDir(dir.path()).filePath("sub/line.zvx"));
      static_cast<QDialog*>(d)->accept();  // the dialog's own accept, as its Open or Save button
    });
    EXPECT_EQ(select(mode), path("sub/line.zvx").toStdString());
    EXPECT_TRUE(asked);
    EXPECT_EQ(QDir::current().canonicalPath(),
              QDir(mode == FileDialogMode::Save ? path("sub") : dir.path()).canonicalPath());
  }
}

TEST_F(QtFileDialogTest, SaveGivesANameWithoutExtensionTheFiltersBeforeItAsks) {
  bool asked = false;
  testing::whenModal<QFileDialog>([&](QFileDialog* d) {
    testing::whenModal<QMessageBox>([&](QMessageBox* box) {
      asked = true;
      box->button(QMessageBox::Yes)->click();
    });
    typeName(d, "old");
    static_cast<QDialog*>(d)->accept();  // the dialog's own accept, as its Open or Save button
  });
  EXPECT_EQ(select(FileDialogMode::Save), path("old.zvx").toStdString());
  EXPECT_TRUE(asked);
}

TEST_F(QtFileDialogTest, MustExistRefusesAMissingName) {
  bool warned = false;
  testing::whenModal<QFileDialog>([&](QFileDialog* d) {
    testing::whenModal<QMessageBox>([&, d](QMessageBox* box) {
      warned = true;
      box->accept();
      QTimer::singleShot(0, d, [d] { d->reject(); });
    });
    typeName(d, "missing.zvx");
    static_cast<QDialog*>(d)->accept();  // the dialog's own accept, as its Open or Save button
  });
  EXPECT_EQ(select(FileDialogMode::OpenMustExist), std::nullopt);
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace kit
