// Message boxes on Qt, answered by a timer that clicks a button: the answer
// is 1 for OK or Yes and 0 for Cancel, No or Escape; the default button, the
// icon and the line breaks are as asked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

// boxText turns each carriage return into a newline, so "a\rb" gives "a\nb". A CR LF pair gives a
// single newline, not two. Two CRs in a row give an empty line between, so a paragraph break
// survives.
TEST(QtBoxText, CarriageReturnsBreakLinesAndParagraphs) {
  EXPECT_EQ(boxText("a\rb").toStdString(), "a\nb");
  EXPECT_EQ(boxText("a\r\rb").toStdString(), "a\n\nb");
  EXPECT_EQ(boxText("a\r\nb").toStdString(), "a\nb");
}

// One row of the table: what messageBox is asked for (buttons, icon, default button) and what the
// box must show and answer in return.
struct BoxCase {
  BoxButtons buttons;
  BoxIcon icon;
  // A 1-based position among the box's buttons. In the cases below, 1 picks OK or Yes and 2 picks
  // Cancel or No, as expectedDefault records.
  int defaultButton;
  QMessageBox::StandardButton expectedDefault;
  QMessageBox::StandardButton click;  // NoButton: press Escape (Cancel or No, else OK)
  // What messageBox must return. The last case presses Escape on a box with only OK and still
  // expects 1.
  int answer;
};

class QtBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtBoxTest, AnswerComesFromTheButtonClicked) {
  const BoxCase c = GetParam();
  auto qt = testing::makeQtKit();
  QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  QString seenText, seenTitle;
  // The callback runs while messageBox's box is up in its own loop. It records what the box shows
  // before the click or Escape ends it, and messageBox returns only after that.
  testing::whenModal<QMessageBox>([&](QMessageBox* box) {
    // A box without a default button records NoButton, which no case expects, so a missing default
    // fails the comparison below.
    seenDefault = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
    seenIcon = box->icon();
    seenText = box->text();
    seenTitle = box->windowTitle();
    if (c.click == QMessageBox::NoButton) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(box, &esc);
    } else {
      box->button(c.click)->click();
    }
  });
  const int answer = qt->kit().boxes->messageBox(c.buttons, c.icon, c.defaultButton, "Press Cancel to quit.\rPress OK.",
                                                 "LINE1.DAT");
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(seenDefault, c.expectedDefault);
  EXPECT_EQ(seenText.toStdString(), "Press Cancel to quit.\nPress OK.");
  EXPECT_EQ(seenTitle.toStdString(), "LINE1.DAT");
  // Indexed by the integer value of c.icon, so this table's order must follow the values of the
  // BoxIcon enumerators.
  const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Question,
                                     QMessageBox::Warning};
  EXPECT_EQ(seenIcon, icons[static_cast<int>(c.icon)]);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, QtBoxTest,
    ::testing::Values(
        BoxCase{BoxButtons::Ok, BoxIcon::Exclamation, 1, QMessageBox::Ok, QMessageBox::Ok, 1},
        BoxCase{BoxButtons::OkCancel, BoxIcon::Exclamation, 1, QMessageBox::Ok, QMessageBox::Ok, 1},
        BoxCase{BoxButtons::OkCancel, BoxIcon::Exclamation, 2, QMessageBox::Cancel, QMessageBox::Cancel, 0},
        BoxCase{BoxButtons::OkCancel, BoxIcon::Question, 2, QMessageBox::Cancel, QMessageBox::NoButton, 0},
        BoxCase{BoxButtons::YesNo, BoxIcon::Question, 1, QMessageBox::Yes, QMessageBox::Yes, 1},
        BoxCase{BoxButtons::YesNo, BoxIcon::Information, 2, QMessageBox::No, QMessageBox::No, 0},
        BoxCase{BoxButtons::Ok, BoxIcon::None, 1, QMessageBox::Ok, QMessageBox::NoButton, 1}));

}  // namespace
}  // namespace kit
