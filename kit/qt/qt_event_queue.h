#pragma once
// The event queue of the real kit. Qt's handlers only push records; the
// program pulls them. A wait with nothing queued runs a local QEventLoop,
// which sleeps in the event dispatcher until a handler pushes a record and
// quits it, so waiting never spins the CPU and waits may nest.
#include <QElapsedTimer>
#include <deque>
#include <functional>
#include <vector>

#include "kit/events.h"

class QEventLoop;

namespace kit {

class QtEventQueue : public Events {
 public:
  QtEventQueue();

  // Queues one event; TIME is stamped here. Wakes the innermost wait.
  void push(int type, WIN_MESSAGE message);

  int wait(WIN_MESSAGE& message) override;
  // Lets Qt deliver what the window system has pending, then takes the
  // first queued event, if any.
  int peek(WIN_MESSAGE& message) override;
  // Lets Qt deliver what is pending, then takes the first key with this code.
  bool takeKey(int code) override;
  void bell() override;

  std::size_t size() const { return queue_.size(); }

  // Told the window of every close request a wait or peek hands out.
  std::function<void(int win)> closeRequestTaken;

 private:
  struct Entry {
    int type;
    WIN_MESSAGE message;
  };
  int take(WIN_MESSAGE& message);

  std::deque<Entry> queue_;
  std::vector<QEventLoop*> waits_;  // innermost last
  QElapsedTimer clock_;
};

}  // namespace kit
