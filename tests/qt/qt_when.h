#pragma once
// Acting in a test once a state holds rather than after a time: a short
// polling timer checks the state from whichever event loop runs, and acts
// the first time it holds. The states that matter are loops that run: a
// dialog's own (QDialog::exec) or the program's wait in the kit's queue,
// each a QEventLoop one level deeper than where its window was shown. A
// timer can also fire in a processEvents on the way there (the program
// peeks at its queue before it shows a dialog), where the loop is not yet
// running and an action would land in the wrong place. Time only bounds a
// state that never comes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "kit/qt/qt_kit.h"

namespace kit::testing {

// How many QEventLoops run on this thread, each inside the one before.
inline int loopDepth() { return QThread::currentThread()->loopLevel(); }

// The time every wait of one test shares: far longer than all its states
// take together on a busy machine (each came within 0.25 s with twice as
// many busy loops as cores), and well inside a test's limit however many
// waits the test chains. Once it is spent (the test has failed), a wait
// still gets a short look of its own (LAST_LOOK), so that the test goes on
// to its end through states that do come, and each that does not costs
// little more.
inline constexpr std::chrono::seconds HANG_GUARD{20};
inline constexpr std::chrono::seconds LAST_LOOK{2};

struct TestGuard {
  const ::testing::TestInfo* test = nullptr;
  QDeadlineTimer end;
  std::chrono::milliseconds lastLook = LAST_LOOK;
};

// The guard of the current test, begun by its first wait: one for each
// test of a test program.
inline TestGuard& testGuard() {
  static TestGuard guard;
  const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
  if (guard.test != now) guard = {now, QDeadlineTimer(HANG_GUARD), LAST_LOOK};
  return guard;
}

// The current test's guard ends `budget` from now instead, and its last
// looks take `lastLook` (a test of the guard itself).
inline void guardBudget(std::chrono::milliseconds budget, std::chrono::milliseconds lastLook) {
  TestGuard& g = testGuard();
  g.end = QDeadlineTimer(budget);
  g.lastLook = lastLook;
}

// Until when a wait begun now may poll: the end of the test's guard, or
// its last look when that ends later.
inline QDeadlineTimer waitGuard() {
  const TestGuard& g = testGuard();
  return std::max(g.end, QDeadlineTimer(g.lastLook));
}

// Runs `action` once `ready` holds, polled from the event loops that run.
// The polling ends with `owner` (when not null). A state that has not come
// by the end of the test's guard fails the test, naming `what`, and runs
// `giveUp`, so that a loop the action was to end ends and the test fails
// rather than hangs.
inline void when(QObject* owner, const std::string& what, std::function<bool()> ready,
                 std::function<void()> action, std::function<void()> giveUp = {}) {
  auto* poll = new QTimer(owner);
  const QDeadlineTimer guard = waitGuard();
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    const bool now = ready();
    if (!now && !guard.hasExpired()) return;
    poll->stop();
    poll->deleteLater();
    if (now) {
      action();
      return;
    }
    ADD_FAILURE() << "still not so when the test's hang guard ran out: " << what;
    if (giveUp) giveUp();
  });
  poll->start(5);
}

// The widget of type W last shown by the program (the window system's own
// show events aside) among those it watches, and the loop depth then.
template <class W>
class ShownAt : public QObject {
 public:
  QPointer<W> widget;
  int depth = -1;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      if (auto* w = qobject_cast<W*>(watched)) {
        widget = w;
        depth = loopDepth();
      }
    }
    return false;
  }
};

// Runs `action` on the modal widget of type W (a box or dialog shown with
// exec) from inside its own loop: shown after this call, modal, and a loop
// deeper than where it was shown running. A widget closed before its loop
// runs would leave that loop waiting for ever.
template <class W>
void whenModal(std::function<void(W*)> action) {
  auto shown = std::make_shared<ShownAt<W>>();
  qApp->installEventFilter(shown.get());
  when(
      nullptr, std::string("a modal ") + W::staticMetaObject.className() + " running its loop",
      [shown] {
        W* w = shown->widget.data();
        return w != nullptr && w->isVisible() && QApplication::activeModalWidget() == w && loopDepth() > shown->depth;
      },
      [shown, action] {
        qApp->removeEventFilter(shown.get());
        action(shown->widget.data());
      },
      [shown] { qApp->removeEventFilter(shown.get()); });
}

// The program waiting in the loop of one of the kit's windows (a dialog,
// which never runs a loop of its own): the window shown after this was
// made, still up, the thread in a loop deeper than where it was shown,
// and nothing queued that the program has yet to take. Each whenWaiting
// acts on the next such wait, polling for as long as this lives.
class KitLoop : public QObject {
 public:
  KitLoop(QtKit& qt, QWidget* window) : qt_(qt), window_(window) { window->installEventFilter(&shown_); }
  ~KitLoop() override {
    if (window_) window_->removeEventFilter(&shown_);
  }

  bool waiting() const {
    return window_ && window_->isVisible() && shown_.depth >= 0 && loopDepth() > shown_.depth &&
           qt_.events().size() == 0;
  }
  // Runs `action` at the next wait (at the hang guard, too, to end the wait).
  void whenWaiting(const std::string& what, std::function<void()> action) {
    when(this, what, [this] { return waiting(); }, action, action);
  }

 private:
  QtKit& qt_;
  QPointer<QWidget> window_;
  ShownAt<QWidget> shown_;
};

}  // namespace kit::testing
