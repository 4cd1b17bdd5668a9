#include "kit/qt/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace kit {

QStringList qtPatterns(const std::string& patterns) {
  QStringList out;
  const auto words = QString::fromStdString(patterns).split(QRegularExpression("[;\\s]+"), Qt::SkipEmptyParts);
  for (const QString& w : words) {
    if (w == QLatin1String("*.*") || w == QLatin1String("*")) {
      out << QStringLiteral("*");
      continue;
    }
    for (const QString& v : {w.toLower(), w.toUpper()})
      if (!out.contains(v)) out << v;
  }
  out.removeDuplicates();
  return out;
}

QStringList qtNameFilters(const std::vector<FileFilter>& filters) {
  QStringList out;
  for (const FileFilter& f : filters) {
    QString d = QString::fromStdString(f.description).trimmed();
    // The description shows its own patterns in brackets; Qt reads the
    // patterns from there, so they are given in full.
    d.remove(QRegularExpression("\\s*\\([^)]*\\)\\s*$"));
    out << QStringLiteral("%1 (%2)").arg(d, qtPatterns(f.patterns).join(QLatin1Char(' ')));
  }
  return out;
}

// The extension of the first filter's first pattern ("*.zvx" gives "zvx"),
// blank when it names none.
QString defaultSuffix(const std::vector<FileFilter>& filters) {
  if (filters.empty()) return {};
  const QStringList p = qtPatterns(filters.front().patterns);
  if (p.isEmpty() || !p.first().startsWith(QLatin1String("*."))) return {};
  const QString ext = p.first().mid(2);
  return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

std::optional<std::string> QtFileDialogs::selectFile(FileDialogMode mode, const std::vector<FileFilter>& filters,
                                                     const std::string& proposedName, const std::string& title) {
  QFileDialog dialog(parent_ ? parent_() : nullptr, QString::fromStdString(title), QDir::currentPath());
  dialog.setNameFilters(qtNameFilters(filters));
  switch (mode) {
    case FileDialogMode::Open: dialog.setFileMode(QFileDialog::AnyFile); break;
    case FileDialogMode::OpenMustExist: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case FileDialogMode::Save:
    case FileDialogMode::SaveKeepFolder:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      // A name typed without an extension gets the filter's, before the
      // overwrite prompt looks for the file.
      dialog.setDefaultSuffix(defaultSuffix(filters));
      break;
  }
  if (!proposedName.empty()) {
    const QFileInfo proposed(QString::fromStdString(proposedName));
    if (proposed.isAbsolute()) dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QFileInfo chosen(dialog.selectedFiles().first());
  // A save dialog may change the current folder: it follows the file saved.
  if (mode == FileDialogMode::Save) QDir::setCurrent(chosen.absolutePath());
  return QDir::toNativeSeparators(chosen.absoluteFilePath()).toStdString();
}

}  // namespace kit
