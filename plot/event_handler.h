#pragma once
// The event handler as the screen-text routines and the command screens reach
// it: the text cursor placement handles pending window events without
// waiting, the wait for the next command waits, and a dialog's own event
// loop passes close requests on. The application implements it with its
// WINCHECK and CLOSEWARNING.
namespace zv {

class EventHandler {
 public:
  virtual ~EventHandler() = default;
  // One window event. Null pointers are outputs nobody asked for. KEY gets the
  // latched command code (then cleared) or 0; MOUSEX, MOUSEY the text cursor.
  // WAIT: wait for the next event; else take a pending one, if any.
  virtual void WINCHECK(int* KEY, int* MOUSEX, int* MOUSEY, bool WAIT) = 0;
  // A close request met in a dialog's loop, with the request's window: only
  // the main window's (0) may end the run; otherwise the loop goes on.
  virtual void CLOSEWARNING(int IWINDOW) = 0;
};

}  // namespace zv
