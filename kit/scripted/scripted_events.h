#pragma once
// The event queue answered from the script. One event per line:
//
//   key C [GX GY]   a key: C is one character as typed ("key g", "key #"),
//                   a number of two or more digits the key code ("key 27"
//                   Escape, "key 13"), or F1..F12 (code 300 + n); GX GY the
//                   pointer's position in plot units (default 0 0)
//   menu ID         a menu item chosen ("menu 40003" File/Open)
//   button ID       a push button in a dialog ("button 2" its close box)
//   mouse GX GY     a mouse button pressed at that plot position
//   close WIN       a close request for window WIN (0 the main window)
//   expose          the window needs a repaint
//   resize W H      the client area became W x H pixels
//   other           an event of a kind the program ignores
//   pending EVENT   any of the above, arriving while the program is busy:
//                   only a look without waiting (peek) takes it, as well
//                   as a wait
//
// Where the program waits, the lines of what a user does inside the dialog
// shown (text, spin, check, cell; see scripted_dialogs.h) are taken too: a
// line that changes a field gives its field-changed event, "text" none. A
// "button" carries the id of the dialog shown, as a real dialog's does. So
// are the lines of what a user does in the editor window ("editor type
// TEXT", see scripted_windows.h), which give no event.
//
// Wherever the program looks for an event (waiting or not), the lines
//   screenshot PATH the window as shown written to PATH (through `grab`)
// come first; each is recorded as "screenshot PATH ok", "... failed" or,
// with no window to grab, "... no window".
//
// wait() takes the next event line and fails (ScriptError) when the script
// is empty or holds another verb next; peek() takes only a "pending" line
// and otherwise reports no event; takeKey(code) looks through the "pending"
// lines that come next and takes the first that is that key, leaving the
// others where they are. Every event taken is recorded as
//   event TYPE WIN V1 V2 GX GY
// and a field-changed event as
//   event 11 WIN FIELD ROW COLUMN
// With `recordLooks` set, every call is recorded as well, before what it
// takes: "wait", "look" (peek) or "look for key CODE" (takeKey), so a test
// can tell a loop that waits from one that polls.
#include <functional>
#include <string>

#include "kit/events.h"
#include "kit/scripted/script.h"
#include "kit/scripted/scripted_dialogs.h"
#include "kit/scripted/scripted_windows.h"

namespace kit {

class ScriptedEvents : public Events {
 public:
  ScriptedEvents(Script& script, Record& record) : script_(script), record_(record) {}
  int wait(WIN_MESSAGE& message) override;
  int peek(WIN_MESSAGE& message) override;
  bool takeKey(int code) override;
  void bell() override { record_.add("bell"); }

  std::function<bool(const std::string&)> grab;
  bool recordLooks = false;
  // The dialogs the user's lines act on and a button belongs to.
  ScriptedDialogs* dialogs = nullptr;
  // The windows whose editor the user's "editor" lines type into.
  ScriptedWindows* windows = nullptr;

 private:
  void screenshots();
  int deliver(const ScriptEntry& e, WIN_MESSAGE& message);
  void record(int type, const WIN_MESSAGE& message);
  Script& script_;
  Record& record_;
};

// Parses one event line (verb and rest) into a message; returns its type.
// Throws ScriptError for a verb that is no event or for bad values.
int parseScriptedEvent(const std::string& verb, const std::string& rest, int line, WIN_MESSAGE& message);

// True when the verb names an event ("key", "menu", ... or "pending").
bool isEventVerb(const std::string& verb);

}  // namespace kit
