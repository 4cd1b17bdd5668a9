#pragma once
// The event handler as the screen-text routines reach it: the text cursor
// placement handles pending window events without waiting, and the wait for
// the next command waits. The application implements it with its WINCHECK.
namespace zv {

class EventHandler {
 public:
  virtual ~EventHandler() = default;
  // One window event. Null pointers are outputs nobody asked for. KEY gets the
  // latched command code (then cleared) or 0; MOUSEX, MOUSEY the text cursor.
  // WAIT: wait for the next event; else take a pending one, if any.
  virtual void WINCHECK(int* KEY, int* MOUSEX, int* MOUSEY, bool WAIT) = 0;
};

}  // namespace zv
