/*
 * Shows a modal QMessageBox: CR and CR LF in the text become line breaks, and the buttons are OK,
 * OK and Cancel, or Yes and No. The answer is 1 only when the clicked button is the positive one.
 */
#include "kit/qt/qt_message_boxes.h"

#include <QMessageBox>

namespace kit {

QString boxText(const std::string& text) {
  QString t = QString::fromStdString(text);
  // CR LF is replaced first, so it becomes one break and not two.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

int QtMessageBoxes::messageBox(BoxButtons buttons, BoxIcon icon, int defaultButton, const std::string& text,
                               const std::string& title) {
  QMessageBox box(parent_ ? parent_() : nullptr);
  box.setWindowTitle(QString::fromStdString(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(boxText(text));
  switch (icon) {
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case BoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case BoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  QMessageBox::StandardButton yes = QMessageBox::Ok, no = QMessageBox::NoButton;
  if (buttons == BoxButtons::OkCancel) no = QMessageBox::Cancel;
  if (buttons == BoxButtons::YesNo) {
    yes = QMessageBox::Yes;
    no = QMessageBox::No;
  }
  box.setStandardButtons(no == QMessageBox::NoButton ? yes : yes | no);
  // defaultButton 2 picks the negative button when there is one; any other value picks OK or Yes.
  box.setDefaultButton(defaultButton == 2 && no != QMessageBox::NoButton ? no : yes);
  // Escape and the close button press the negative button, or OK when OK is the only button.
  box.setEscapeButton(no != QMessageBox::NoButton ? no : yes);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  return clicked != nullptr && clicked == box.button(yes) ? 1 : 0;
}

}  // namespace kit
