/*
 * Keeps the records that Qt's handlers push in arrival order, each stamped with the milliseconds
 * since construction. wait sleeps in nested local loops until a record arrives. wait and peek hand
 * records out through take.
 */
#include "kit/qt/qt_event_queue.h"

#include <QApplication>
#include <QEventLoop>
#include <algorithm>

namespace kit {

QtEventQueue::QtEventQueue() { clock_.start(); }

void QtEventQueue::push(int type, WIN_MESSAGE message) {
  message.TIME = static_cast<double>(clock_.elapsed());
  queue_.push_back({type, message});
  // Only the newest wait is woken; outer waits sleep on until a later push reaches them.
  if (!waits_.empty()) waits_.back()->quit();
}

int QtEventQueue::take(WIN_MESSAGE& message) {
  const Entry e = queue_.front();
  queue_.pop_front();
  message = e.message;
  // Handing out a close request tells the window it names.
  if (e.type == EV_CLOSEREQUEST && closeRequestTaken) closeRequestTaken(e.message.WIN);
  return e.type;
}

int QtEventQueue::wait(WIN_MESSAGE& message) {
  while (queue_.empty()) {
    QEventLoop loop;
    waits_.push_back(&loop);
    loop.exec();
    waits_.pop_back();
  }
  return take(message);
}

int QtEventQueue::peek(WIN_MESSAGE& message) {
  if (queue_.empty()) QCoreApplication::processEvents();
  if (queue_.empty()) {
    message = WIN_MESSAGE{};
    return EV_NONE;
  }
  return take(message);
}

bool QtEventQueue::takeKey(int code) {
  QCoreApplication::processEvents();
  const auto it = std::find_if(queue_.begin(), queue_.end(),
                               [code](const Entry& e) { return e.type == EV_KEY && e.message.VALUE1 == code; });
  if (it == queue_.end()) return false;
  queue_.erase(it);
  return true;
}

void QtEventQueue::bell() { QApplication::beep(); }

}  // namespace kit
