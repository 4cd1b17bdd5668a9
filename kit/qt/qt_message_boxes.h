#pragma once
// Modal message boxes on QMessageBox. CR in the text is a line break, CR CR
// a paragraph break. The answer is 1 for OK or Yes, 0 for Cancel or No (and
// for the box closed by its close button or Escape).
#include <QString>
#include <functional>

#include "kit/message_box.h"

class QWidget;

namespace kit {

// The box text as Qt shows it: CR LF and CR become line breaks.
QString boxText(const std::string& text);

class QtMessageBoxes : public MessageBoxes {
 public:
  // Boxes centre on the window `parent` gives (none: on the screen).
  explicit QtMessageBoxes(std::function<QWidget*()> parent = {}) : parent_(std::move(parent)) {}
  int messageBox(BoxButtons buttons, BoxIcon icon, int defaultButton, const std::string& text,
                 const std::string& title) override;

 private:
  std::function<QWidget*()> parent_;
};

}  // namespace kit
