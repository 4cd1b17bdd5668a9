#pragma once
// How the data-file reader reaches the user when it finds an error. The
// reader composes the whole box; the shell only shows it and, on the file
// closing's Cancel, ends the program.
#include <string>

namespace zv {

struct ReaderBox {
  enum class Buttons { Ok, OkCancel } buttons = Buttons::Ok;
  enum class Icon { None, Exclamation } icon = Icon::None;
  std::string text;   // lines joined by CRTN, paragraphs by CRCR
  std::string title;  // "Input data error"
  bool operator==(const ReaderBox&) const = default;
};

class NamelistErrorBox {
 public:
  virtual ~NamelistErrorBox() = default;
  // Shows the box (modal, first button the default); 1 for OK, 0 for Cancel.
  virtual int showReaderBox(const ReaderBox& box) = 0;
  // Cancel in the box of a data file: close the scratch file and end the
  // program at once with this exit code, writing no last-run file.
  virtual void quitAfterReadError(int code) = 0;
};

}  // namespace zv
