#pragma once
// The event queue. The kit only fills it; the program pulls one event at a
// time, waiting (wait) or not (peek). Waiting never spins the CPU, and waits
// nest (a dialog's loop inside a command inside the main loop).
#include <string>

namespace kit {

// Event types, as the program dispatches on them.
enum EventType : int {
  EV_NONE = 0,         // peek found nothing
  EV_KEY = 1,          // VALUE1 the character as typed; Escape 27; function key n is 300 + n
                       // (in a dialog only the function keys come, with WIN the dialog's id)
  EV_MENU = 2,         // VALUE1 the menu item id
  EV_PUSHBUTTON = 3,   // WIN the dialog's id, VALUE1 the button id; a dialog's close box and Escape are button 2
  EV_MOUSEDOWN = 4,    // VALUE1 the button
  EV_EXPOSE = 7,
  EV_RESIZE = 8,       // VALUE1, VALUE2 the new client width and height in pixels
  EV_CLOSEREQUEST = 9, // WIN the window's handle, 0 the main window
  // A field of a dialog changed by the user: a spin or a check box, or a grid
  // cell whose edit was committed (a refused edit queues none). WIN the
  // dialog's id, VALUE1 the field, VALUE2 and VALUE3 the cell's row and
  // column (0 for a field that is no grid). Typing in a text field queues
  // none. A loop that does not expect it takes it and ignores it.
  EV_FIELDCHANGED = 11,
  EV_OTHER = 99,       // taken and ignored
};

struct WIN_MESSAGE {
  int WIN = 0;  // window or dialog handle; 0 the main window
  int VALUE1 = 0, VALUE2 = 0, VALUE3 = 0, VALUE4 = 0;
  int X = 0, Y = 0;            // pointer position in pixels
  double GX = 0.0, GY = 0.0;   // pointer position in plot units, y up
  double TIME = 0.0;
};

class Events {
 public:
  virtual ~Events() = default;
  virtual int wait(WIN_MESSAGE& message) = 0;  // the next event's type
  virtual int peek(WIN_MESSAGE& message) = 0;  // EV_NONE when the queue is empty
  // A look without waiting for a key with this code (VALUE1) among the
  // events queued: the first such key event is taken (true), every other
  // event stays queued in its order, so a long computation can watch for
  // Escape and leave the rest for later.
  virtual bool takeKey(int code) = 0;
  virtual void bell() = 0;
};

}  // namespace kit
