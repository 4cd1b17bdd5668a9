#pragma once
// Message boxes answered from the script ("box 1" or "box 0"); each box is
// recorded as: box buttons=B icon=I default=D title=<title> text=<text>
// with CR in the text written as "\r".
#include "kit/message_box.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedBoxes : public MessageBoxes {
 public:
  ScriptedBoxes(Script& script, Record& record) : script_(script), record_(record) {}
  int messageBox(BoxButtons buttons, BoxIcon icon, int defaultButton, const std::string& text,
                 const std::string& title) override;

 private:
  Script& script_;
  Record& record_;
};

// Writes CR as the two characters "\r" so a recorded line stays one line.
std::string escapeControl(const std::string& text);

}  // namespace kit
