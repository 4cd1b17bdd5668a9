// Dialogs on Qt under the offscreen platform: buttons, the close box, Escape,
// Enter and the function keys as queued events with the dialog staying up;
// field changes as events; cells that keep their full value, refuse what is
// no number and are committed before a button; texts and places.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <cstring>

#include "kit/qt/qt_dialog_window.h"
#include "kit/qt/qt_grid.h"
#include "resources/dialog_templates.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

using namespace zv;

// One queued event cut down to its type, window and three values, so a whole sequence of events
// compares in one EXPECT_EQ. The defaulted == compares all five fields.
struct Got {
  int type, win, v1, v2, v3;
  bool operator==(const Got&) const = default;
};

// Lets gtest print a Got that fails a comparison as its five numbers.
std::ostream& operator<<(std::ostream& o, const Got& g) {
  return o << "{" << g.type << " " << g.win << " " << g.v1 << " " << g.v2 << " " << g.v3 << "}";
}

class QtDialogsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh kit with every startup dialog template loaded, so each dialog id
  // selected below exists.
  void SetUp() override {
    qt = testing::makeQtKit();
    for (int id : STARTUP_DIALOGS) dlg().load(DIALOG_TEMPLATE(id));
  }
  Dialogs& dlg() { return *qt->kit().dialogs; }
  QtDialogWindow& window(int id) { return *qt->dialogs().window(id); }
  // Shows the dialog at (-1, -1), then takes whatever the showing itself queued. Later events()
  // calls then see only what the test caused.
  void show(int id) {
    dlg().select(id);
    dlg().show(-1, -1);
    QApplication::processEvents();
    events();
  }
  // Processes pending Qt events first, so that signals posted by widgets reach the queue. Then it
  // empties the queue in arrival order. wait is called only while size is above zero, so it never
  // blocks.
  std::vector<Got> events() {
    QApplication::processEvents();
    std::vector<Got> out;
    WIN_MESSAGE m;
    while (qt->events().size() > 0) {
      const int type = qt->events().wait(m);
      out.push_back({type, m.WIN, m.VALUE1, m.VALUE2, m.VALUE3});
    }
    return out;
  }
  // sendEvent delivers the key at once to the given widget, whatever has focus, so the test
  // chooses which widget sees it.
  static void key(QWidget* to, int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
  }
  // Null when the id names no field of that dialog or the widget is of another type.
  template <class W>
  W* field(int dialog, int id) {
    return qobject_cast<W*>(window(dialog).field(id));
  }
  std::unique_ptr<QtKit> qt;
};

// Each click queues EV_PUSHBUTTON with the dialog as window and the button id as first value.
// Clicking does not hide the dialog; that is left to the program.
TEST_F(QtDialogsTest, AClickQueuesItsButtonWithTheDialogAndTheDialogStays) {
  show(IDD_DIALOG005);
  field<QPushButton>(IDD_DIALOG005, IDRESET)->click();
  field<QPushButton>(IDD_DIALOG005, ID_OK)->click();
  EXPECT_EQ(events(), (std::vector<Got>{{EV_PUSHBUTTON, IDD_DIALOG005, IDRESET, 0, 0},
                                        {EV_PUSHBUTTON, IDD_DIALOG005, ID_OK, 0, 0}}));
  EXPECT_TRUE(window(IDD_DIALOG005).isVisible());
}

// A close event on the window and Escape in the text field both queue button 2, and neither hides
// the dialog.
TEST_F(QtDialogsTest, TheCloseBoxAndEscapeAreButtonTwoAndCloseNothing) {
  show(IDD_INPUTTEXT);
  QCloseEvent close;
  QCoreApplication::sendEvent(&window(IDD_INPUTTEXT), &close);
  key(field<QPlainTextEdit>(IDD_INPUTTEXT, IDF_STRING1), Qt::Key_Escape);
  EXPECT_EQ(events(), (std::vector<Got>{{EV_PUSHBUTTON, IDD_INPUTTEXT, 2, 0, 0}, {EV_PUSHBUTTON, IDD_INPUTTEXT, 2, 0, 0}}));
  EXPECT_TRUE(window(IDD_INPUTTEXT).isVisible());
}

// Return in a single-line field presses the default button, IDOK here. In the multi-line text
// field the same key inserts a newline and queues nothing.
TEST_F(QtDialogsTest, EnterPressesTheDefaultButtonButStartsALineInTheTextField) {
  show(IDD_ELEMENTNUMBERS);
  key(field<QLineEdit>(IDD_ELEMENTNUMBERS, IDF_ELEMENT1), Qt::Key_Return, "\r");
  EXPECT_EQ(events(), (std::vector<Got>{{EV_PUSHBUTTON, IDD_ELEMENTNUMBERS, IDOK, 0, 0}}));

  show(IDD_INPUTTEXT);
  dlg().putString(IDF_STRING1, "N1=2");
  auto* text = field<QPlainTextEdit>(IDD_INPUTTEXT, IDF_STRING1);
  text->moveCursor(QTextCursor::End);
  key(text, Qt::Key_Return, "\r");
  key(text, Qt::Key_N, "N");
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(dlg().getString(IDF_STRING1), "N1=2\nN");
}

// F5 sent to the text field and F12 sent to the dialog window both arrive as EV_KEY of the dialog,
// wherever focus is.
TEST_F(QtDialogsTest, FunctionKeysArriveAsKeysOfTheDialog) {
  show(IDD_INPUTTEXT);
  key(field<QPlainTextEdit>(IDD_INPUTTEXT, IDF_STRING1), Qt::Key_F5);
  key(&window(IDD_INPUTTEXT), Qt::Key_F12);
  EXPECT_EQ(events(), (std::vector<Got>{{EV_KEY, IDD_INPUTTEXT, 305, 0, 0}, {EV_KEY, IDD_INPUTTEXT, 312, 0, 0}}));
}

// Puts made by the program queue nothing; only the user's step and click become EV_FIELDCHANGED.
TEST_F(QtDialogsTest, SpinAndCheckBoxChangesByTheUserAreFieldEventsAndPutsAreNot) {
  show(IDD_DIALOG005);
  dlg().putInteger(IDF_INTEGER1, 22);
  EXPECT_TRUE(events().empty());
  auto* spin = field<QSpinBox>(IDD_DIALOG005, IDF_INTEGER1);
  spin->stepUp();
  field<QCheckBox>(IDD_DIALOG005, IDF_CHECK1)->click();
  EXPECT_EQ(events(), (std::vector<Got>{{EV_FIELDCHANGED, IDD_DIALOG005, IDF_INTEGER1, 0, 0},
                                        {EV_FIELDCHANGED, IDD_DIALOG005, IDF_CHECK1, 0, 0}}));
  EXPECT_EQ(dlg().getInteger(IDF_INTEGER1), 23);
  EXPECT_TRUE(dlg().getCheckBox(IDF_CHECK1));
  dlg().putInteger(IDF_INTEGER1, 99);  // above the slots 15 to 40
  // Clamped to the spin box's top.
  EXPECT_EQ(dlg().getInteger(IDF_INTEGER1), 40);
  dlg().putCheckBox(IDF_CHECK1, false);
  EXPECT_FALSE(dlg().getCheckBox(IDF_CHECK1));
  EXPECT_FALSE(field<QCheckBox>(IDD_DIALOG005, IDF_CHECK1)->isChecked());
  dlg().putCheckBox(IDF_CHECK1, true);
  EXPECT_TRUE(dlg().getCheckBox(IDF_CHECK1));
  EXPECT_TRUE(events().empty());  // the program's puts are no change by the user
}

// typed takes a 0-based (row, column), while the event's values and the cell calls give a 1-based
// row and column in opposite orders. typed(3, 1, "1.25D1") queues values 4 and 2 and marks cell
// (2, 4), whose value reads as 12.5. typed(6, 6) gives 7 and 7.
TEST_F(QtDialogsTest, ACommittedCellEditIsAFieldEventAndMarksTheCellEdited) {
  show(IDD_DIALOG006);
  dlg().putCellDouble(IDF_GRID3, 2, 4, 0.5, "     0.500");
  EXPECT_FALSE(dlg().cellEdited(IDF_GRID3, 2, 4));
  window(IDD_DIALOG006).grid(IDF_GRID3)->typed(3, 1, "1.25D1");
  window(IDD_DIALOG006).grid(IDF_GRID3)->typed(6, 6, "matched");
  EXPECT_EQ(events(), (std::vector<Got>{{EV_FIELDCHANGED, IDD_DIALOG006, IDF_GRID3, 4, 2},
                                        {EV_FIELDCHANGED, IDD_DIALOG006, IDF_GRID3, 7, 7}}));
  EXPECT_TRUE(dlg().cellEdited(IDF_GRID3, 2, 4));
  EXPECT_EQ(dlg().getCellDouble(IDF_GRID3, 2, 4), 12.5);
  EXPECT_EQ(dlg().getCellString(IDF_GRID3, 7, 7), "matched");
  dlg().putCellDouble(IDF_GRID3, 2, 4, 0.5, "     0.500");  // the program's put clears the mark
  EXPECT_FALSE(dlg().cellEdited(IDF_GRID3, 2, 4));
}

// typed(0, 1) hits the double cell (2, 1) and typed(0, 0) hits the integer cell (1, 1). Every
// refused text queues no event and keeps the old value and shown text, and the cell is not marked
// edited. Spaces around a number are accepted.
TEST_F(QtDialogsTest, ANumberCellRefusesTextThatIsNoNumber) {
  show(IDD_DIALOG03);
  dlg().putCellDouble(IDF_GRID2, 2, 1, 1.25, "1.250");
  dlg().putCellInteger(IDF_GRID2, 1, 1, 8);
  QtGrid* g = window(IDD_DIALOG03).grid(IDF_GRID2);
  for (const char* bad : {"abc", "1.2.3", "", "nan", "inf", "1e999"}) g->typed(0, 1, bad);
  for (const char* bad : {"8.5", "x", "99999999999"}) g->typed(0, 0, bad);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(dlg().getCellDouble(IDF_GRID2, 2, 1), 1.25);
  EXPECT_EQ(g->item(0, 1)->text().toStdString(), "1.250");
  EXPECT_EQ(dlg().getCellInteger(IDF_GRID2, 1, 1), 8);
  EXPECT_FALSE(dlg().cellEdited(IDF_GRID2, 2, 1));
  g->typed(0, 0, " 17 ");
  EXPECT_EQ(dlg().getCellInteger(IDF_GRID2, 1, 1), 17);
}

// Clicking OK while a cell editor is open commits the cell first. Its field event precedes the
// button's event, and the editor is closed afterwards.
TEST_F(QtDialogsTest, ACellBeingEditedIsCommittedBeforeTheButton) {
  show(IDD_DIALOG006);
  QtGrid* g = window(IDD_DIALOG006).grid(IDF_GRID3);
  g->setCurrentCell(0, 6);
  g->editItem(g->item(0, 6));
  auto* editor = qobject_cast<QLineEdit*>(g->openEditor());
  ASSERT_NE(editor, nullptr);
  editor->setText("slot one");
  field<QPushButton>(IDD_DIALOG006, IDOK)->click();
  EXPECT_EQ(events(), (std::vector<Got>{{EV_FIELDCHANGED, IDD_DIALOG006, IDF_GRID3, 1, 7},
                                        {EV_PUSHBUTTON, IDD_DIALOG006, IDOK, 0, 0}}));
  EXPECT_EQ(dlg().getCellString(IDF_GRID3, 7, 1), "slot one");
  EXPECT_EQ(g->openEditor(), nullptr);
}

// memcmp compares the bits, so each double comes back exact even though the shown text is the
// rounded one given.
TEST_F(QtDialogsTest, DoubleCellsGiveBackTheirFullValueWhileUnedited) {
  show(IDD_DIALOG006);
  const double values[] = {0.1 + 0.2, 1e-17, -2.0 / 3.0};
  for (int c = 1; c <= 3; ++c) dlg().putCellDouble(IDF_GRID3, c, 2, values[c - 1], "     0.300");
  for (int c = 1; c <= 3; ++c) {
    const double back = dlg().getCellDouble(IDF_GRID3, c, 2);
    EXPECT_EQ(std::memcmp(&back, &values[c - 1], sizeof back), 0) << c;
  }
  EXPECT_EQ(window(IDD_DIALOG006).grid(IDF_GRID3)->item(1, 0)->text().toStdString(), "     0.300");
  // The default text reads back as the value.
  dlg().putCellDouble(IDF_GRID3, 4, 2, 0.1 + 0.2);
  EXPECT_EQ(window(IDD_DIALOG006).grid(IDF_GRID3)->item(1, 3)->text().toStdString(), "0.30000000000000004");
}

TEST_F(QtDialogsTest, TextsKeepLineBreaksAsNewlinesAndTheirLimits) {
  dlg().select(IDD_INPUTTEXT);
  // CR LF and a lone CR each become one newline.
  dlg().putString(IDF_STRING1, "N1=2,\r\nN2=30\rXM=40");
  EXPECT_EQ(dlg().getString(IDF_STRING1), "N1=2,\nN2=30\nXM=40");
  dlg().select(IDD_DIALOG005);
  dlg().putString(IDF_STRING11, std::string(70, 'c'));
  // IDF_STRING11 keeps at most 64 characters, so 70 are cut to 64.
  EXPECT_EQ(dlg().getString(IDF_STRING11), std::string(64, 'c'));
  dlg().putString(IDF_LABEL1, "a label takes a text");
  EXPECT_EQ(dlg().getString(IDF_LABEL1), "a label takes a text");
}

TEST_F(QtDialogsTest, ShownWithFocusAtAPlaceOnTheScreenAndTitled) {
  dlg().select(IDD_DIALOG02);
  dlg().title("Zelvane Help, Page 3");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The third argument chooses the field that gets focus.
  dlg().show(screen.right() + 500, 40, IDF_STRING2);  // past the right edge: kept on the screen
  QApplication::processEvents();
  QtDialogWindow& w = window(IDD_DIALOG02);
  EXPECT_EQ(w.windowTitle().toStdString(), "Zelvane Help, Page 3");
  EXPECT_TRUE(screen.contains(w.frameGeometry()));
  // Only x is moved to keep the frame on the screen; y stays at 40.
  EXPECT_EQ(dlg().position().y, 40);
  EXPECT_EQ(w.focusWidget(), w.field(IDF_STRING2));
  dlg().fieldState(IDF_NEXTPAGE, false);
  EXPECT_FALSE(w.field(IDF_NEXTPAGE)->isEnabled());
  dlg().hide();
  EXPECT_FALSE(w.isVisible());
}

// An unknown dialog, a grid not in the selected dialog, an unknown field id, or a column or row
// outside the grid: each put is ignored, and each get gives an empty string or 0.
TEST_F(QtDialogsTest, CallsOnDialogsOrFieldsThatDoNotExistDoNothing) {
  dlg().select(999);
  dlg().show(-1, -1);
  dlg().putString(IDF_STRING1, "x");
  EXPECT_EQ(dlg().getString(IDF_STRING1), "");
  dlg().select(IDD_INPUTTEXT);
  dlg().putCellDouble(IDF_GRID1, 1, 1, 2.0);
  EXPECT_EQ(dlg().getCellDouble(IDF_GRID1, 1, 1), 0.0);
  EXPECT_EQ(dlg().getInteger(4711), 0);
  dlg().select(IDD_DIALOG006);
  EXPECT_EQ(dlg().getCellInteger(IDF_GRID3, 8, 1), 0);   // no column 8
  EXPECT_EQ(dlg().getCellInteger(IDF_GRID3, 1, 15), 0);  // no row 15
}

}  // namespace
}  // namespace kit
