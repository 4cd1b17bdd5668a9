// The dialogs as a user sees them: 101, 103, 107 and 111 (and the other
// dialogs loaded at start-up, 102 with help page 2) shown from their
// templates with contents of the kind the commands put there, each wholly
// on the screen with text of a legible size, grids with their headings;
// Enter in a spin box or on a grid cell keeps the dialog up; a read-only
// cell refuses an edit.
//
// Run by ctest offscreen, and under Xvfb on screens of 1280 x 1024 and
// 800 x 600 (tests/CMakeLists.txt), where ZV_DIALOG_SHOTS names a folder
// that gets each dialog's grab as dialog_<id>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <filesystem>

#include "kit/qt/qt_dialog_window.h"
#include "kit/qt/qt_grid.h"
#include "resources/dialog_templates.h"
#include "resources/menu_30001.h"
#include "screens/help.h"
#include "tests/qt/qt_kit_app.h"
#include "text/fortran_format.h"

namespace kit {
namespace {

using namespace zv;

class DialogsOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = testing::makeQtKit();
    for (int id : STARTUP_DIALOGS) qt->kit().dialogs->load(DIALOG_TEMPLATE(id));
  }
  void TearDown() override {
    for (int id : STARTUP_DIALOGS) {
      qt->kit().dialogs->select(id);
      qt->kit().dialogs->hide();
    }
  }
  Dialogs& dlg() { return *qt->kit().dialogs; }
  QtDialogWindow& window(int id) { return *qt->dialogs().window(id); }
  // Shows the selected dialog where the kit places it and lets it settle.
  void showAndSettle(int id) {
    dlg().select(id);
    dlg().show(-1, -1);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  }
  std::vector<std::pair<int, int>> events() {
    QApplication::processEvents();
    std::vector<std::pair<int, int>> out;
    WIN_MESSAGE m;
    while (qt->events().size() > 0) {
      const int type = qt->events().wait(m);
      out.emplace_back(type, m.VALUE1);
    }
    return out;
  }
  void key(QWidget* to, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QCoreApplication::sendEvent(to, &press);
  }
  void type(QWidget* to, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(to, &press);
    }
  }
  std::unique_ptr<QtKit> qt;
};

// What the commands put into the dialogs, so the grabs show real contents.
void fill101(Dialogs& d) {
  d.select(IDD_INPUTTEXT);
  d.title("Enter Input");
  d.putString(IDF_STRING1, "N2=40, XI=5.0\nnt(12)=3, a(1,12)=2.5");
}

void fill103(Dialogs& d) {
  using namespace fmt;
  d.select(IDD_DIALOG03);
  d.title("Enter locations and half-width data:");
  d.putString(IDF_LABEL1,
              "Calculate the X and Y emittances from the beam half widths at three locations.  For each location "
              "enter the element number and the beam half widths (in mm) at the exit plane of the element.  Press "
              "Calculate to compute the emittance.");
  const int loc[] = {0, 8, 17};
  const double xhw[] = {1.25, 2.5, 1.875}, yhw[] = {0.75, 1.5, 3.125};
  for (int r = 1; r <= 3; ++r) {
    d.putCellInteger(IDF_GRID2, 1, r, loc[r - 1]);
    d.putCellDouble(IDF_GRID2, 2, r, xhw[r - 1]);
    d.putCellDouble(IDF_GRID2, 3, r, yhw[r - 1]);
  }
  d.putString(IDF_EMITTANCES, "  10.000,     12.500");
}

void fill107(Dialogs& d) {
  using namespace fmt;
  d.select(IDD_DIALOG005);
  for (int grid : {IDF_GRID3, IDF_GRID4, IDF_GRID5})
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) {
        const float v = i == j ? 1.0f : (grid == IDF_GRID4 ? 0.125f * static_cast<float>(i - j) : 0.0f);
        d.putCellReal(grid, j, i, v, write(Format{F(7, 3)}, {static_cast<double>(v)}));
      }
  d.putString(IDF_STRING11, "matched at the RFQ entrance");
}

void fill111(Dialogs& d) {
  using namespace fmt;
  d.select(IDD_DIALOG006);
  const Format f{F(10, 3)};
  const double beams[3][4] = {{1.0, 0.1, -1.0, 0.1}, {0.0, 0.764, 0.0, 0.327}, {-0.25, 1.5, 0.5, 0.75}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) d.putCellDouble(IDF_GRID1, c, r, beams[r - 1][c - 1], write(f, {beams[r - 1][c - 1]}));
  for (int c = 1; c <= 4; ++c) d.putCellDouble(IDF_GRID2, c, 1, 0.0, write(f, {0.0}));
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) d.putCellDouble(IDF_GRID5, c, r, 9.0 + r, write(f, {9.0 + r}));
  for (int k = 1; k <= 14; ++k) {
    for (int c = 1; c <= 4; ++c) {
      const double v = k == 3 ? beams[1][c - 1] : 0.0;
      d.putCellDouble(IDF_GRID3, c, k, v, write(f, {v}));
    }
    d.putCellString(IDF_GRID3, 7, k, k == 3 ? "matched FODO cell" : "");
  }
}

void fillOthers(Dialogs& d) {
  // A help page: its columns aligned at tab stops, its widest lines past the dialog's edge.
  FORMATDATA fd;
  FILLCHN(fd);
  d.select(IDD_DIALOG02);
  d.title(HELPTITLE(fd, 2));
  d.putString(IDF_STRING2, HELPPAGES(fd)[1]);
  d.select(IDD_DIALOG04);
  d.putString(IDF_LABEL1, "Edit the input fields of the element# or the Type# for help. If the element # is a valid "
                          "element you may edit the parameters.");
  d.putInteger(IDF_INTEGER1, 2);
  d.putString(IDF_STRING5, "DRFT - Drift");
  d.putCellInteger(IDF_GRID1, 1, 1, 1);
  d.putCellDouble(IDF_GRID1, 2, 1, 200.0);
  d.putCellString(IDF_GRID1, 3, 1, "[mm]");
  d.putCellString(IDF_GRID1, 4, 1, "A(1,n): L, Length");
  d.select(IDD_ELEMENTNUMBERS);
  d.title(" Delete elements");
  d.putString(IDF_ELEMENT1LABEL, "Number of elements to delete:");
  d.putString(IDF_ELEMENT2LABEL, "Starting with element number:");
}

TEST_F(DialogsOnScreen, EachDialogStandsWhollyOnTheScreenLegibly) {
  fill101(dlg());
  fill103(dlg());
  fill107(dlg());
  fill111(dlg());
  const char* shots = std::getenv("ZV_DIALOG_SHOTS");
  if (shots != nullptr) std::filesystem::create_directories(shots);
  fillOthers(dlg());
  for (int id : STARTUP_DIALOGS) {
    showAndSettle(id);
    QtDialogWindow& w = window(id);
    ASSERT_TRUE(w.isVisible()) << id;
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.frameGeometry())) << id << ": the dialog reaches past the screen";
    EXPECT_GE(QFontInfo(w.font()).pixelSize(), 9) << id << ": text too small to read";
    // Every control lies inside the dialog's client area.
    for (const Control& c : w.dialogTemplate().controls) {
      if (c.id <= 0) continue;
      const QWidget* f = w.field(c.id);
      ASSERT_NE(f, nullptr) << id << " " << c.id;
      EXPECT_TRUE(w.rect().contains(f->geometry())) << id << " field " << c.id;
    }
    // Grids show their column headings, and their rows fit without scrolling.
    for (const Control& c : w.dialogTemplate().controls) {
      if (c.kind != ControlKind::Grid) continue;
      QtGrid* g = w.grid(c.id);
      EXPECT_TRUE(g->horizontalHeader()->isVisible()) << id << " grid " << c.id;
      EXPECT_EQ(g->horizontalHeaderItem(0)->text().toStdString(), c.columns[0].heading);
      EXPECT_LE(g->rowViewportPosition(c.rows - 1) + g->rowHeight(c.rows - 1), g->viewport()->height())
          << id << " grid " << c.id << ": its last row is out of sight";
    }
    if (shots != nullptr) {
      const std::filesystem::path png = std::filesystem::path(shots) / ("dialog_" + std::to_string(id) + ".png");
      EXPECT_TRUE(w.grab().save(QString::fromStdString(png.string())));
    }
    dlg().hide();
  }
}

// The help viewer opens wide enough for page 4's widest line where the
// screen allows, so that its last column shows without scrolling, else as
// wide as the screen allows; it moves left from its remembered place (half
// the screen's width) only as far as needed. The report of command C has it
// back at its template's width. Its grab and the screen's are kept as
// help_page_4.png and help_page_4_screen.png.
TEST_F(DialogsOnScreen, TheHelpViewerOpensAsWideAsItsPageWhereTheScreenAllows) {
  FORMATDATA fd;
  FILLCHN(fd);
  const std::string page = HELPPAGES(fd)[3];
  QtDialogWindow& w = window(IDD_DIALOG02);
  const QSize asTemplate = w.size();
  const QWidget* close = w.field(IDOK);
  const int closeFromRight = w.width() - close->geometry().left();
  dlg().select(IDD_DIALOG02);
  dlg().title(HELPTITLE(fd, 4));
  dlg().putString(IDF_STRING2, page);
  dlg().fitColumns(IDF_STRING2, pageColumns(page));
  const QRect screen = w.screen()->availableGeometry();
  const int remembered = screen.left() + screen.width() / 2;
  dlg().show(remembered, 0);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  auto* text = qobject_cast<QPlainTextEdit*>(w.field(IDF_STRING2));
  ASSERT_NE(text, nullptr);
  const QRect frame = w.frameGeometry();
  EXPECT_TRUE(screen.contains(frame)) << "the viewer reaches past the screen";
  EXPECT_GT(w.width(), asTemplate.width());
  // Moved left only as far as needed, with room for a frame not known (no window manager).
  const int needed = std::min(remembered, screen.right() + 1 - frame.width());
  EXPECT_LE(frame.left(), needed);
  EXPECT_GE(frame.left(), needed - QtDialogWindow::FRAME_WIDTH) << "moved further than needed";
  const bool fits = text->horizontalScrollBar()->maximum() == 0;
  if (screen.width() >= 1280) {
    EXPECT_TRUE(fits) << "page 4's last column is out of view";
  }
  if (!fits) {
    EXPECT_GE(frame.width(), screen.width() - QtDialogWindow::FRAME_WIDTH) << "narrower than the screen allows";
  }
  // Every control still lies inside the dialog, the buttons at its right.
  for (const Control& c : w.dialogTemplate().controls)
    EXPECT_TRUE(w.rect().contains(w.field(c.id)->geometry())) << c.id;
  EXPECT_EQ(w.width() - close->geometry().left(), closeFromRight);
  if (const char* shots = std::getenv("ZV_DIALOG_SHOTS")) {
    const std::filesystem::path folder(shots);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(w.grab().save(QString::fromStdString((folder / "help_page_4.png").string())));
    EXPECT_TRUE(w.screen()->grabWindow(0).save(QString::fromStdString((folder / "help_page_4_screen.png").string())));
  }

  dlg().fitColumns(IDF_STRING2, 0);
  EXPECT_EQ(w.size(), asTemplate);
  EXPECT_TRUE(screen.contains(w.frameGeometry()));
}

TEST_F(DialogsOnScreen, EnterInASpinBoxCommitsItAndKeepsTheDialogUp) {
  fill107(dlg());
  showAndSettle(IDD_DIALOG005);
  events();
  auto* spin = qobject_cast<QSpinBox*>(window(IDD_DIALOG005).field(IDF_INTEGER1));
  ASSERT_NE(spin, nullptr);
  spin->selectAll();
  type(spin, "27");
  key(spin, Qt::Key_Return);
  const auto got = events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::make_pair(int{EV_FIELDCHANGED}, int{IDF_INTEGER1}));
  EXPECT_EQ(dlg().getInteger(IDF_INTEGER1), 27);
  EXPECT_TRUE(window(IDD_DIALOG005).isVisible());
}

TEST_F(DialogsOnScreen, EnterOnAGridCellCommitsItAndKeepsTheDialogUp) {
  fill111(dlg());
  showAndSettle(IDD_DIALOG006);
  events();
  QtGrid* g = window(IDD_DIALOG006).grid(IDF_GRID3);
  g->setCurrentCell(3, 1);  // row 4, column 2: beta x of slot 4
  g->editItem(g->item(3, 1));
  auto* editor = qobject_cast<QLineEdit*>(g->openEditor());
  ASSERT_NE(editor, nullptr);
  editor->setText("2.75");
  key(editor, Qt::Key_Return);
  const auto got = events();
  ASSERT_EQ(got.size(), 1u) << "Enter must not press OK";
  EXPECT_EQ(got[0].first, EV_FIELDCHANGED);
  EXPECT_EQ(dlg().getCellDouble(IDF_GRID3, 2, 4), 2.75);
  EXPECT_TRUE(window(IDD_DIALOG006).isVisible());
}

TEST_F(DialogsOnScreen, AReadOnlyCellRefusesAnEdit) {
  fill111(dlg());
  showAndSettle(IDD_DIALOG006);
  events();
  QtGrid* g = window(IDD_DIALOG006).grid(IDF_GRID1);  // the beams, shown only
  g->setCurrentCell(0, 1);
  type(g, "7");
  EXPECT_EQ(g->openEditor(), nullptr);
  key(g, Qt::Key_Return);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(dlg().getCellDouble(IDF_GRID1, 2, 1), 0.1);
  EXPECT_FALSE(dlg().cellEdited(IDF_GRID1, 2, 1));
}

TEST_F(DialogsOnScreen, ALockedCellRefusesAnEditUntilTheProgramOpensIt) {
  fillOthers(dlg());
  dlg().select(IDD_DIALOG04);
  dlg().cellState(IDF_GRID1, 2, 1, false);
  showAndSettle(IDD_DIALOG04);
  events();
  QtGrid* g = window(IDD_DIALOG04).grid(IDF_GRID1);
  g->setCurrentCell(0, 1);  // row 1, the value
  type(g, "7");
  EXPECT_EQ(g->openEditor(), nullptr);
  key(g, Qt::Key_Return);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(dlg().getCellDouble(IDF_GRID1, 2, 1), 200.0);
  dlg().cellState(IDF_GRID1, 2, 1, true);
  g->editItem(g->item(0, 1));
  auto* editor = qobject_cast<QLineEdit*>(g->openEditor());
  ASSERT_NE(editor, nullptr);
  editor->setText("250");
  key(editor, Qt::Key_Return);
  const auto got = events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, EV_FIELDCHANGED);
  EXPECT_EQ(dlg().getCellDouble(IDF_GRID1, 2, 1), 250.0);
}

}  // namespace
}  // namespace kit
