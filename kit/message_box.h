#pragma once
// Modal message boxes. Texts join their lines with CR ("\r"); "\r\r" is a
// paragraph break.
#include <string>

namespace kit {

enum class BoxButtons { Ok = 0, OkCancel = 1, YesNo = 2 };
enum class BoxIcon { None = 0, Information = 1, Question = 2, Exclamation = 3 };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box and waits for it. Returns 1 for OK or Yes, 0 for Cancel or No.
  // defaultButton is 1 for the first button, 2 for the second.
  virtual int messageBox(BoxButtons buttons, BoxIcon icon, int defaultButton, const std::string& text,
                         const std::string& title) = 0;
};

}  // namespace kit
