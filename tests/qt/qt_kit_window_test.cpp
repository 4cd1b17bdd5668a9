// The main window on Qt: the menu of the program greyed, enabled and checked
// by id, its items queued as menu events, geometry that round-trips, close
// requests that close nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "kit/qt/qt_main_window.h"
#include "kit/qt/qt_menu_bar.h"
#include "resources/menu_30001.h"
#include "resources/menu_ids.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

class QtWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = testing::makeQtKit();
    qt->kit().windows->openMain(testing::mainStyle(30, 40, 620, 480, "Zelvane 2006.02 --- Interactive beam transport"),
                                zv::MENU_30001());
    testing::drain(*qt);
  }
  QtMenuBar& menu() { return qt->windows().main()->menu(); }
  std::unique_ptr<QtKit> qt;
};

TEST_F(QtWindowTest, PopupsAndItemsAreGreyedAndEnabledById) {
  Windows& w = *qt->kit().windows;
  const int ids[] = {zv::ID_SAVE, zv::POPUP_HARDCOPY, zv::POPUP_DRIVER, zv::ID_OPTIONS, zv::POPUP_COMMANDS,
                     zv::ID_MINHELP};
  for (int id : ids) {
    ASSERT_NE(menu().action(id), nullptr) << id;
    EXPECT_TRUE(menu().isEnabled(id)) << id;
    w.menuEnable(id, false);
    EXPECT_FALSE(menu().isEnabled(id)) << id;
  }
  // A greyed popup greys what it holds: its menu cannot be opened.
  EXPECT_FALSE(menu().action(zv::POPUP_COMMANDS)->isEnabled());
  for (int id : ids) {
    w.menuEnable(id, true);
    EXPECT_TRUE(menu().isEnabled(id)) << id;
  }
}

TEST_F(QtWindowTest, CheckMarksFollowTheProgramNotTheClick) {
  Windows& w = *qt->kit().windows;
  EXPECT_TRUE(menu().isChecked(zv::ID_STOP));   // checked in the menu data
  EXPECT_FALSE(menu().isChecked(zv::ID_START));
  w.menuCheck(zv::IDBASE + 3, true);
  EXPECT_TRUE(menu().isChecked(zv::IDBASE + 3));

  // Choosing an item queues it and leaves its mark alone.
  menu().action(zv::ID_START)->trigger();
  menu().action(zv::IDBASE + 3)->trigger();
  EXPECT_FALSE(menu().isChecked(zv::ID_START));
  EXPECT_TRUE(menu().isChecked(zv::IDBASE + 3));
  WIN_MESSAGE m;
  ASSERT_EQ(qt->events().wait(m), EV_MENU);
  EXPECT_EQ(m.VALUE1, zv::ID_START);
  ASSERT_EQ(qt->events().wait(m), EV_MENU);
  EXPECT_EQ(m.VALUE1, zv::IDBASE + 3);

  w.menuCheck(zv::IDBASE + 3, false);
  EXPECT_FALSE(menu().isChecked(zv::IDBASE + 3));
  // A command item becomes checked when the program asks, though the menu data made it plain.
  w.menuCheck(40017, true);
  EXPECT_TRUE(menu().isChecked(40017));
}

TEST_F(QtWindowTest, UnknownIdsDoNothing) {
  Windows& w = *qt->kit().windows;
  w.menuEnable(41000, false);  // the units items the handler checks have no place in this menu
  w.menuCheck(41000, true);
  w.menuCheck(zv::POPUP_FILE, true);  // a popup carries no mark
  EXPECT_FALSE(menu().isChecked(zv::POPUP_FILE));
  EXPECT_EQ(menu().action(41000), nullptr);
}

TEST_F(QtWindowTest, TitleAndGeometryRoundTrip) {
  Windows& w = *qt->kit().windows;
  EXPECT_EQ(qt->windows().main()->windowTitle().toStdString(), "Zelvane 2006.02 --- Interactive beam transport");
  w.setTitle("Zelvane 2006.02 --- Interactive beam transport file fodo.zvx");
  EXPECT_EQ(qt->windows().main()->windowTitle().toStdString(),
            "Zelvane 2006.02 --- Interactive beam transport file fodo.zvx");
  const WindowGeometry g = w.mainGeometry();
  EXPECT_EQ(g.width, 620);
  EXPECT_EQ(g.height, 480);
  EXPECT_EQ(g.x, 30);
  EXPECT_EQ(g.y, 40);

  // What the kit reports opens the same window again.
  w.openMain(testing::mainStyle(g.x, g.y, g.width, g.height), zv::MENU_30001());
  const WindowGeometry h = w.mainGeometry();
  EXPECT_EQ(h.width, g.width);
  EXPECT_EQ(h.height, g.height);
  EXPECT_EQ(h.x, g.x);
  EXPECT_EQ(h.y, g.y);
}

TEST_F(QtWindowTest, ScreenIsTheOffscreenPlatformsScreen) {
  EXPECT_GT(qt->kit().windows->screenWidth(), 0);
  EXPECT_GT(qt->kit().windows->screenHeight(), 0);
}

TEST_F(QtWindowTest, CloseBoxQueuesARequestForWindowZeroAndKeepsTheWindow) {
  QtMainWindow* main = qt->windows().main();
  main->close();
  EXPECT_TRUE(main->isVisible());
  WIN_MESSAGE m;
  ASSERT_EQ(qt->events().wait(m), EV_CLOSEREQUEST);
  EXPECT_EQ(m.WIN, 0);
}

}  // namespace
}  // namespace kit
