// The event queue fed by Qt: keys with the pointer in plot units, clicks,
// resizes, in the order they came; wait sleeping until an event arrives;
// peek taking what Qt has pending; waits nesting; repaints queuing nothing.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <ctime>

#include "kit/qt/qt_key_codes.h"
#include "kit/qt/qt_main_window.h"
#include "kit/qt/qt_plot_widget.h"
#include "resources/menu_30001.h"
#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

class QtEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = testing::makeQtKit();
    qt->kit().windows->openMain(testing::mainStyle(0, 0, 400, 310), zv::MENU_30001());
    testing::drain(*qt);
  }
  QtPlotWidget& plot() { return qt->windows().main()->plot(); }
  void key(int qtKey, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&plot(), &e);
  }
  void click(QPointF at, Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, at, plot().mapToGlobal(at), b, b, Qt::NoModifier);
    QCoreApplication::sendEvent(&plot(), &e);
  }
  std::unique_ptr<QtKit> qt;
};

TEST(QtKeyCodes, KeysArriveAsTheProgramReadsThem) {
  struct Case {
    int key;
    const char* text;
    int code;
  };
  const Case cases[] = {{Qt::Key_G, "g", 'g'},          {Qt::Key_G, "G", 'G'},     {Qt::Key_NumberSign, "#", '#'},
                        {Qt::Key_Escape, "\x1b", 27},   {Qt::Key_F1, "", 301},     {Qt::Key_F5, "", 305},
                        {Qt::Key_F12, "", 312},         {Qt::Key_Return, "\r", 13}, {Qt::Key_Shift, "", 0},
                        {Qt::Key_Left, "", 0},          {Qt::Key_Ampersand, "&", '&'}};
  for (const Case& c : cases) EXPECT_EQ(keyCodeFor(c.key, QString::fromLatin1(c.text)), c.code) << c.key;
  EXPECT_EQ(keyCodeFor(Qt::Key_unknown, QString(QChar(0x20AC))), 0);  // no one-byte character
}

TEST_F(QtEventsTest, EventsComeOutInTheOrderTheyCameWithPlotPositions) {
  const int w = plot().width(), h = plot().height();
  ASSERT_GT(w, 0);
  key(Qt::Key_G, "g");
  click(QPointF(w / 2.0, h / 4.0));
  key(Qt::Key_F5, "");
  click(QPointF(w, h), Qt::RightButton);

  WIN_MESSAGE m;
  ASSERT_EQ(qt->events().wait(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 'g');
  EXPECT_EQ(m.WIN, 0);
  ASSERT_EQ(qt->events().wait(m), EV_MOUSEDOWN);
  EXPECT_EQ(m.VALUE1, 1);
  EXPECT_EQ(m.X, w / 2);
  EXPECT_NEAR(m.GX, 2000.0, 1e-9);
  EXPECT_NEAR(m.GY, 3100.0 * 0.75, 1e-9);  // y up: a quarter down is three quarters up
  ASSERT_EQ(qt->events().wait(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 305);
  ASSERT_EQ(qt->events().wait(m), EV_MOUSEDOWN);
  EXPECT_EQ(m.VALUE1, 2);
  EXPECT_NEAR(m.GX, 4000.0, 1e-9);
  EXPECT_NEAR(m.GY, 0.0, 1e-9);
  EXPECT_EQ(qt->events().peek(m), EV_NONE);
}

TEST_F(QtEventsTest, KeysCarryThePointersPlotPosition) {
  key(Qt::Key_A, "a");
  WIN_MESSAGE m;
  ASSERT_EQ(qt->events().wait(m), EV_KEY);
  // Wherever the pointer is, the plot position follows from its pixel position.
  EXPECT_NEAR(m.GX, 4000.0 * m.X / plot().width(), 1e-9);
  EXPECT_NEAR(m.GY, 3100.0 - 3100.0 * m.Y / plot().height(), 1e-9);
}

TEST_F(QtEventsTest, PeekTakesWhatQtHasPendingWithoutWaiting) {
  WIN_MESSAGE m;
  EXPECT_EQ(qt->events().peek(m), EV_NONE);
  QCoreApplication::postEvent(&plot(), new QKeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, "t"));
  ASSERT_EQ(qt->events().peek(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 't');
  EXPECT_EQ(qt->events().peek(m), EV_NONE);
}

TEST_F(QtEventsTest, ALookForAKeyTakesItAndLeavesTheRest) {
  key(Qt::Key_G, "g");
  key(Qt::Key_Escape, "\x1b");
  click(QPointF(10, 10));
  EXPECT_FALSE(qt->events().takeKey('x'));
  EXPECT_TRUE(qt->events().takeKey(27));
  EXPECT_FALSE(qt->events().takeKey(27));
  WIN_MESSAGE m;
  ASSERT_EQ(qt->events().peek(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 'g');
  EXPECT_EQ(qt->events().peek(m), EV_MOUSEDOWN);
  EXPECT_EQ(qt->events().peek(m), EV_NONE);
  // What Qt has pending counts too.
  QCoreApplication::postEvent(&plot(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
  EXPECT_TRUE(qt->events().takeKey(27));
}

TEST_F(QtEventsTest, WaitSleepsUntilAnEventArrives) {
  QTimer::singleShot(300, &plot(), [this] { key(Qt::Key_E, "e"); });
  const std::clock_t cpu0 = std::clock();
  QElapsedTimer wall;
  wall.start();
  WIN_MESSAGE m;
  ASSERT_EQ(qt->events().wait(m), EV_KEY);
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  EXPECT_EQ(m.VALUE1, 'e');
  EXPECT_GE(wall.elapsed(), 250);
  // A spinning wait would burn about as much CPU time as it waited.
  EXPECT_LT(cpuMs, 0.5 * static_cast<double>(wall.elapsed()));
}

TEST_F(QtEventsTest, WaitsNest) {
  // An inner wait, started while the outer one sleeps, takes the first event;
  // the outer wait then gets the second.
  int inner = 0;
  QTimer::singleShot(20, &plot(), [&] {
    QTimer::singleShot(20, &plot(), [this] { key(Qt::Key_1, "1"); });
    WIN_MESSAGE m;
    qt->events().wait(m);
    inner = m.VALUE1;
    key(Qt::Key_2, "2");
  });
  WIN_MESSAGE m;
  ASSERT_EQ(qt->events().wait(m), EV_KEY);
  EXPECT_EQ(inner, '1');
  EXPECT_EQ(m.VALUE1, '2');
}

TEST_F(QtEventsTest, ARepaintTheProgramCausesQueuesNoEvent) {
  const int before = plot().paintCount();
  for (int i = 0; i < 3; ++i) {
    plot().show([](const QSize& s) {
      QImage img(s, QImage::Format_RGB32);
      img.fill(Qt::black);
      return img;
    });
    plot().repaint();
    QCoreApplication::processEvents();
  }
  EXPECT_GT(plot().paintCount(), before);
  WIN_MESSAGE m;
  EXPECT_EQ(qt->events().peek(m), EV_NONE);
}

TEST_F(QtEventsTest, AWindowShownAgainQueuesOneExpose) {
  qt->windows().main()->hide();
  QCoreApplication::processEvents();
  qt->windows().main()->show();
  QCoreApplication::processEvents();
  int exposes = 0;
  WIN_MESSAGE m;
  for (int type; (type = qt->events().peek(m)) != EV_NONE;) exposes += type == EV_EXPOSE;
  EXPECT_EQ(exposes, 1);
}

TEST_F(QtEventsTest, ResizeQueuesTheNewClientSizeAndTheShownPictureScales) {
  plot().show([](const QSize& s) {
    QImage img(s, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(s.width() - 1, s.height() - 1, qRgb(255, 0, 0));  // marks the corner at any size
    return img;
  });
  qt->windows().main()->resize(500, 420);
  QCoreApplication::processEvents();
  WIN_MESSAGE m;
  int type = EV_NONE;
  while ((type = qt->events().peek(m)) != EV_NONE && type != EV_RESIZE) {
  }
  ASSERT_EQ(type, EV_RESIZE);
  EXPECT_EQ(m.VALUE1, plot().width());
  EXPECT_EQ(m.VALUE2, plot().height());
  const QImage shown = plot().grabImage();
  EXPECT_EQ(shown.size(), plot().size());
  EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(255, 0, 0));
}

// An area far beyond the screen (as a remembered 32767 x 32767 window asks
// for) is rendered at most at the screen's size and shown scaled; the area
// is not shown here, so that no window system buffer of that size is made.
TEST_F(QtEventsTest, TheRasterOfAnAreaBeyondTheScreenIsCappedAtTheScreen) {
  const PlotRect space;
  QtPlotWidget area(qt->events(), space);
  QSize asked;
  area.show([&asked](const QSize& s) {
    asked = s;
    QImage img(s, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
  });
  const QSize screen = area.screen()->size();
  area.resize(32767, 32767);
  area.grabImage();
  EXPECT_EQ(area.cacheSize(), screen);
  EXPECT_EQ(asked, screen);
  area.resize(screen.width() + 100, screen.height() / 2);  // one side beyond it
  area.grabImage();
  EXPECT_EQ(area.cacheSize(), QSize(screen.width(), screen.height() / 2));
  area.resize(500, 420);  // back on the screen: the area's own size again
  area.grabImage();
  EXPECT_EQ(area.cacheSize(), QSize(500, 420));
  EXPECT_EQ(asked, QSize(500, 420));
}

}  // namespace
}  // namespace kit
