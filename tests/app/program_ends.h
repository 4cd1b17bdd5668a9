#pragma once
// The normal ends of a run, each as the script line that asks for it, the
// answer to its own box and the settings that make it end (and ask), and
// the run of commands up to the end.
#include <algorithm>
#include <string>

#include "app/zelvane.h"
#include "tests/app/winchecker_fixture.h"

namespace zv::testing {

struct End {
  const char* event;  // the script line that ends the run
  const char* box;    // the answer to the end's own box, "" when it has none
  void (*settings)(ZV_CTRL&);
};

inline const End NORMAL_ENDS[] = {
    {"key E", "box 1",
     [](ZV_CTRL& c) {
       c.KEYBOARDEKEYACTIVE = true;
       c.KEYBOARDEKEYWARNING = true;
     }},
    {"key 27", "box 1",
     [](ZV_CTRL& c) {
       c.ESCAPEKEYACTIVE = true;
       c.ESCAPEKEYWARNING = true;
     }},
    {"menu 40002", "", [](ZV_CTRL&) {}},
    {"close 0", "box 1", [](ZV_CTRL& c) { c.CLOSEREQUESTWARNING = true; }},
};

// Runs commands until the script is used up; the exit code, or -1 when the
// program is still running.
inline int runCommands(ProgramOnScript& s) {
  try {
    while (!s.k.script.empty()) COMMANDSTEP(s.p);
  } catch (const kit::ExitRequested& e) {
    return e.code;
  }
  return -1;
}

// The place of the first record line that starts with `prefix`; the count
// of lines when none does.
inline std::size_t recordAt(const ProgramOnScript& s, const std::string& prefix) {
  const auto& l = s.k.record.lines();
  return static_cast<std::size_t>(
      std::find_if(l.begin(), l.end(), [&](const std::string& x) { return x.rfind(prefix, 0) == 0; }) - l.begin());
}

}  // namespace zv::testing
