// The element query on the real kit: Enter in the element spin shows that
// element and keeps the query up, OK then ends it.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>

#include "engine/model/array_setup.h"
#include "kit/picture_drawing.h"
#include "kit/qt/qt_dialog_window.h"
#include "resources/dialog_templates.h"
#include "screens/query.h"
#include "tests/qt/qt_kit_app.h"
#include "tests/qt/qt_when.h"

namespace zv {
namespace {

void press(QWidget* to, int k) {
  QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Return ? QStringLiteral("\r") : QString());
  QCoreApplication::sendEvent(to, &e);
}

TEST(QtQuery, EnterInTheElementSpinShowsThatElementAndTheQueryStaysUp) {
  auto qt = kit::testing::makeQtKit();
  kit::PictureDrawing pictures;
  kit::Kit k = qt->kit();
  k.drawing = &pictures;
  k.dialogs->load(DIALOG_TEMPLATE(IDD_DIALOG04));
  ZELVANE_DATA d;
  ZV_CTRL c;
  c.MAXELEMENTS = 10;
  ASSERT_TRUE(ARRAYSETUP(d, c, std::size_t{1} << 30));
  d.NT(2) = NT_QUAD;
  d.A(1, 2) = 8.5;
  d.A(2, 2) = 50.0;
  FORMATDATA fd;
  FILLCHN(fd);
  PlotContext p{d, c, fd, k};
  kit::QtDialogWindow* w = qt->dialogs().window(IDD_DIALOG04);
  ASSERT_NE(w, nullptr);

  // Once the query waits: 2 and Enter in the element spin; once it has
  // taken the change and waits again, a look, then OK.
  kit::testing::KitLoop inQuery(*qt, w);
  bool upAfterEnter = false;
  std::string name, gradient;
  inQuery.whenWaiting("the query's wait", [&] {
    auto* spin = qobject_cast<QSpinBox*>(w->field(IDF_INTEGER1));
    ASSERT_NE(spin, nullptr);
    spin->setFocus();
    spin->selectAll();
    for (QChar ch : QStringLiteral("2")) {
      QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(spin, &e);
    }
    press(spin, Qt::Key_Return);
    inQuery.whenWaiting("the query's wait after Enter", [&] {
      upAfterEnter = w->isVisible();
      k.dialogs->select(IDD_DIALOG04);
      name = k.dialogs->getString(IDF_STRING5);
      gradient = k.dialogs->getCellString(IDF_GRID1, 2, 1);
      qobject_cast<QPushButton*>(w->field(IDOK))->click();
    });
  });
  QUERY(p, true);

  EXPECT_TRUE(upAfterEnter);
  EXPECT_EQ(name, "QUAD - Quadrupole");
  EXPECT_EQ(gradient, "8.5");
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(d.A(1, 2), 8.5);
  EXPECT_EQ(d.NT(2), NT_QUAD);
}

}  // namespace
}  // namespace zv
