#pragma once
// File selection on QFileDialog. The name comes back as a full path; a
// cancelled dialog gives nullopt. Patterns match either case: each one is
// listed in lower and upper case ("*.zvx *.ZVX"), and "*.*" (every file on
// the system the filters were written for) becomes "*".
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "kit/file_dialogs.h"

class QWidget;

namespace kit {

// The patterns of one filter as Qt matches them.
QStringList qtPatterns(const std::string& patterns);
// The filters as QFileDialog name filters: "ZELVANE file (*.zvx *.ZVX)".
QStringList qtNameFilters(const std::vector<FileFilter>& filters);

class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(std::function<QWidget*()> parent = {}) : parent_(std::move(parent)) {}
  std::optional<std::string> selectFile(FileDialogMode mode, const std::vector<FileFilter>& filters,
                                        const std::string& proposedName, const std::string& title) override;

 private:
  std::function<QWidget*()> parent_;
};

}  // namespace kit
