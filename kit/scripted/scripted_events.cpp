/*
 * Turns script lines into window messages for wait, peek and takeKey, and records each event it
 * takes. wait loops over the script: screenshot lines come first, then dialog lines go to
 * dialogs->apply, "editor" lines go to windows->editorAction, and an event line goes through
 * deliver. deliver parses the line with parseScriptedEvent, gives a push button the id of the
 * dialog shown, and records the event. peek takes only a "pending" line, and takeKey searches the
 * run of "pending" lines at the front. Every failure is a ScriptError that names the script line.
 */
#include "kit/scripted/scripted_events.h"

#include <array>
#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

namespace kit {

namespace {

// "pending" is listed too, so isEventVerb accepts the wrapper as well as the events it wraps.
constexpr std::array<std::string_view, 9> EVENT_VERBS{"key",   "menu",  "button", "mouse",  "close",
                                                      "expose", "resize", "other",  "pending"};

[[noreturn]] void bad(int line, const std::string& what) {
  throw ScriptError("script line " + std::to_string(line) + ": " + what);
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool toInt(const std::string& s, int& v) {
  // from_chars must use the whole word, so "12x" and "" fail, as does a leading '+'.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

double toReal(const std::string& s, int line) {
  std::istringstream in(s);
  double v = 0.0;
  // The eof check rejects a number followed by more text, such as "1.5x".
  if (!(in >> v) || !in.eof()) bad(line, "'" + s + "' is no number");
  return v;
}

int intWord(const std::vector<std::string>& w, std::size_t i, int line, const std::string& verb) {
  int v = 0;
  if (i >= w.size() || !toInt(w[i], v)) bad(line, "'" + verb + "' needs a whole number");
  return v;
}

int keyCode(const std::string& word, int line) {
  // A single character gives its byte value, so "key 5" gives 53; a code written as digits needs
  // two or more of them. The unsigned char cast keeps bytes above 127 positive.
  if (word.size() == 1) return static_cast<unsigned char>(word[0]);
  int v = 0;
  // "F3" or "f3" gives 303; "F13" or "F0" fails this test and falls through to the numeric check
  // below.
  if ((word[0] == 'F' || word[0] == 'f') && toInt(word.substr(1), v) && v >= 1 && v <= 12) return 300 + v;
  if (toInt(word, v) && v >= 0) return v;
  // bad() never returns, so no value has to follow it.
  bad(line, "'" + word + "' is no key (one character, a code of two or more digits, or F1..F12)");
}

}  // namespace

bool isEventVerb(const std::string& verb) {
  for (auto v : EVENT_VERBS)
    if (verb == v) return true;
  return false;
}

int parseScriptedEvent(const std::string& verb, const std::string& rest, int line, WIN_MESSAGE& m) {
  // Clearing first leaves fields an event does not set at zero, such as GX and GY of a key line
  // given without a position.
  m = WIN_MESSAGE{};
  const auto w = words(rest);
  if (verb == "pending") {
    if (w.empty()) bad(line, "'pending' needs an event");
    // Drops the first word of rest and parses the words after it with that word as the verb: rest
    // "key g 3 4" is parsed as verb "key" with rest "g 3 4". A nested "pending" is unwrapped the
    // same way.
    const auto blank = rest.find_first_not_of(' ');
    const auto after = rest.find(' ', blank);
    return parseScriptedEvent(w[0], after == std::string::npos ? std::string() : rest.substr(after + 1), line, m);
  }
  if (verb == "key") {
    if (w.empty()) bad(line, "'key' needs a key");
    m.VALUE1 = keyCode(w[0], line);
    // The position is read only when both GX and GY are given; a single extra word is ignored.
    if (w.size() >= 3) {
      m.GX = toReal(w[1], line);
      m.GY = toReal(w[2], line);
    }
    return EV_KEY;
  }
  if (verb == "menu") {
    m.VALUE1 = intWord(w, 0, line, verb);
    return EV_MENU;
  }
  if (verb == "button") {
    m.VALUE1 = intWord(w, 0, line, verb);
    return EV_PUSHBUTTON;
  }
  if (verb == "mouse") {
    if (w.size() < 2) bad(line, "'mouse' needs GX GY");
    m.VALUE1 = 1;
    m.GX = toReal(w[0], line);
    m.GY = toReal(w[1], line);
    return EV_MOUSEDOWN;
  }
  if (verb == "close") {
    // A close line with no window id closes window 0.
    m.WIN = w.empty() ? 0 : intWord(w, 0, line, verb);
    return EV_CLOSEREQUEST;
  }
  if (verb == "expose") return EV_EXPOSE;
  if (verb == "resize") {
    m.VALUE1 = intWord(w, 0, line, verb);
    m.VALUE2 = intWord(w, 1, line, verb);
    return EV_RESIZE;
  }
  if (verb == "other") return EV_OTHER;
  bad(line, "'" + verb + "' is no event");
}

int ScriptedEvents::deliver(const ScriptEntry& e, WIN_MESSAGE& message) {
  const int type = parseScriptedEvent(e.verb, e.rest, e.line, message);
  // Without dialogs set, a button keeps WIN 0 from the cleared message.
  if (type == EV_PUSHBUTTON && dialogs != nullptr) message.WIN = dialogs->shownDialog();
  record(type, message);
  return type;
}

void ScriptedEvents::record(int type, const WIN_MESSAGE& message) {
  std::ostringstream r;
  // A field-changed event records VALUE3 in place of GX and GY.
  if (type == EV_FIELDCHANGED) {
    r << "event " << type << ' ' << message.WIN << ' ' << message.VALUE1 << ' ' << message.VALUE2 << ' '
      << message.VALUE3;
    record_.add(r.str());
    return;
  }
  r << "event " << type << ' ' << message.WIN << ' ' << message.VALUE1 << ' ' << message.VALUE2 << ' ' << message.GX
    << ' ' << message.GY;
  record_.add(r.str());
}

void ScriptedEvents::screenshots() {
  // Takes every screenshot line in a row; with no grab set, each is recorded as "no window".
  while (script_.nextIs("screenshot")) {
    const ScriptEntry e = script_.take("screenshot", "a screenshot");
    record_.add("screenshot " + e.rest + (grab ? (grab(e.rest) ? " ok" : " failed") : " no window"));
  }
}

int ScriptedEvents::wait(WIN_MESSAGE& message) {
  if (recordLooks) record_.add("wait");
  for (;;) {
    screenshots();
    const ScriptEntry* next = script_.peek();
    if (next == nullptr) throw ScriptError("script ran out while the program waited for an event");
    if (ScriptedDialogs::isDialogVerb(next->verb)) {
      if (dialogs == nullptr)
        throw ScriptError("script line " + std::to_string(next->line) + " acts on a dialog, and this kit has none");
      const int type = dialogs->apply(script_.takeAny("a dialog field"), message);
      // A dialog line that gives EV_NONE returns nothing and the loop goes on to the next line,
      // which may be a screenshot again.
      if (type == EV_NONE) continue;
      record(type, message);
      return type;
    }
    if (next->verb == "editor") {
      if (windows == nullptr)
        throw ScriptError("script line " + std::to_string(next->line) + " acts on the editor, and this kit has none");
      windows->editorAction(script_.takeAny("the editor"));
      continue;
    }
    // Any other verb is an error rather than being skipped, so the script must follow the
    // program's calls in order.
    if (!isEventVerb(next->verb))
      throw ScriptError("script line " + std::to_string(next->line) + " has '" + next->verb +
                        "' where the program waited for an event");
    return deliver(script_.takeAny("an event"), message);
  }
}

int ScriptedEvents::peek(WIN_MESSAGE& message) {
  if (recordLooks) record_.add("look");
  screenshots();
  // A plain event line that is not "pending" is left in place for a later wait.
  if (!script_.nextIs("pending")) {
    message = WIN_MESSAGE{};
    return EV_NONE;
  }
  return deliver(script_.takeAny("a pending event"), message);
}

bool ScriptedEvents::takeKey(int code) {
  if (recordLooks) record_.add("look for key " + std::to_string(code));
  screenshots();
  // Only the run of "pending" lines at the front is searched: with "pending key a", "pending key
  // b", "menu 5", asking for 'b' takes the second line and leaves the first. A pending line with
  // bad values still throws here.
  for (std::size_t i = 0; const ScriptEntry* e = script_.peek(i); ++i) {
    if (e->verb != "pending") return false;
    WIN_MESSAGE m;
    // This parse only tests the line; deliver parses it again and records it.
    if (parseScriptedEvent(e->verb, e->rest, e->line, m) != EV_KEY || m.VALUE1 != code) continue;
    deliver(script_.takeAt(i), m);
    return true;
  }
  return false;
}

}  // namespace kit
