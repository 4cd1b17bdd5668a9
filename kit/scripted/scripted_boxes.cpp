/*
 * Records each message-box call, then answers it from the next script entry, which must be a box
 * line.
 */
#include "kit/scripted/scripted_boxes.h"

#include <string>

namespace kit {

// LF is also written as "\n", so a multi-line box text still records as one line.
std::string escapeControl(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

int ScriptedBoxes::messageBox(BoxButtons buttons, BoxIcon icon, int defaultButton, const std::string& text,
                              const std::string& title) {
  record_.add("box buttons=" + std::to_string(static_cast<int>(buttons)) +
              " icon=" + std::to_string(static_cast<int>(icon)) + " default=" + std::to_string(defaultButton) +
              " title=" + title + " text=" + escapeControl(text));
  const ScriptEntry e = script_.take("box", "a message-box answer to \"" + escapeControl(text) + "\"");
  // Only exactly "1" or "0" is accepted; "1 " or "yes" is a ScriptError naming the script line.
  if (e.rest == "1") return 1;
  if (e.rest == "0") return 0;
  throw ScriptError("script line " + std::to_string(e.line) + ": a box answer is 1 or 0, not '" + e.rest + "'");
}

}  // namespace kit
