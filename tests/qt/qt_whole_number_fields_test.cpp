// The integer fields of the element-count dialog on Qt, typed into key by
// key and pasted into, under locales that group digits: what a field shows
// is always the number the program gets from it, so a group separator or a
// digit past the int range is never taken and then read as 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "kit/qt/qt_dialog_window.h"
#include "resources/dialog_templates.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

using namespace zv;

struct Typed {
  const char* text;   // typed key by key, or pasted whole
  bool pasted;
  const char* shown;  // what the field then shows
  int got;            // what the program's getInteger gives
};

// Typed key by key, a refused key leaves the field as it was; a refused
// paste leaves the 0 the program put.
constexpr Typed CASES[] = {
    {"1,000", false, "1000", 1000},
    {"1,000", true, "0", 0},
    {"1.000", false, "1000", 1000},  // the German group separator
    {"3000000000", false, "300000000", 300000000},
    {"3000000000", true, "0", 0},
    {"2147483647", false, "2147483647", 2147483647},
    {"2147483647", true, "2147483647", 2147483647},
    {"2147483648", false, "214748364", 214748364},
    {"2147483648", true, "0", 0},
    {"-2147483648", true, "-2147483648", -2147483647 - 1},
    {"-2147483649", false, "-214748364", -214748364},
    {"-5", false, "-5", -5},
    {"+7", false, "+7", 7},
    {"+-5", true, "0", 0},
    {" 12 ", true, " 12 ", 12},
    {"1e3", false, "13", 13},
    {"12.5", false, "125", 125},
    {"-", false, "-", 0},  // the start of a number, not one yet
};

class QtWholeNumberFields : public ::testing::TestWithParam<QLocale::Language> {
 protected:
  void SetUp() override {
    kept = QLocale();
    QLocale::setDefault(QLocale(GetParam()));
    qt = testing::makeQtKit();
    dlg().load(DIALOG_TEMPLATE(IDD_ELEMENTNUMBERS));
    dlg().select(IDD_ELEMENTNUMBERS);
    dlg().show(-1, -1, IDF_ELEMENT1);
    QApplication::processEvents();
  }
  void TearDown() override {
    dlg().hide();
    qt.reset();
    QLocale::setDefault(kept);
  }
  Dialogs& dlg() { return *qt->kit().dialogs; }
  QLineEdit* edit(int id) { return qobject_cast<QLineEdit*>(qt->dialogs().window(IDD_ELEMENTNUMBERS)->field(id)); }

  // The program puts 0; the user selects it and types or pastes over it.
  void enter(int id, const Typed& t) {
    dlg().putInteger(id, 0);
    QLineEdit* e = edit(id);
    e->selectAll();
    if (t.pasted) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(t.text));
      e->paste();
      return;
    }
    for (const QChar c : QString::fromUtf8(t.text)) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(e, &press);
    }
  }

  QLocale kept;
  std::unique_ptr<QtKit> qt;
};

TEST_P(QtWholeNumberFields, AFieldShowsTheNumberTheProgramGets) {
  for (const int id : {IDF_ELEMENT1, IDF_ELEMENT2}) {
    for (const Typed& t : CASES) {
      enter(id, t);
      const std::string what = std::string(t.pasted ? "pasted '" : "typed '") + t.text + "' into " + std::to_string(id);
      EXPECT_EQ(edit(id)->text().toStdString(), t.shown) << what;
      EXPECT_EQ(dlg().getInteger(id), t.got) << what;
    }
  }
  // The two fields are read apart: D with 3 elements from element 2.
  enter(IDF_ELEMENT1, {"3", false, "3", 3});
  enter(IDF_ELEMENT2, {"2", false, "2", 2});
  EXPECT_EQ(dlg().getInteger(IDF_ELEMENT1), 3);
  EXPECT_EQ(dlg().getInteger(IDF_ELEMENT2), 2);
}

INSTANTIATE_TEST_SUITE_P(GroupingLocales, QtWholeNumberFields,
                         ::testing::Values(QLocale::English, QLocale::German, QLocale::C));

}  // namespace
}  // namespace kit
