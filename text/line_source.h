#pragma once
// Lines of a text read one at a time with the possibility to step back, so
// that a data file and an in-memory text (the typed input) are read by the
// same code: both are std::istream. Either line ending is accepted, and a
// UTF-8 byte-order mark at the start of the text is skipped.
#include <istream>
#include <string>
#include <vector>

namespace zv {

class LineSource {
 public:
  enum class Read { Line, End, Error };

  // name: the name under which the text's file is open ("" for none).
  explicit LineSource(std::istream& in, std::string name = {});

  // The next line without its line ending.
  Read next(std::string& line);

  // Steps back over the last n lines read, so that they are read again.
  // False (and nothing changes) when fewer than n lines were read.
  bool backspace(int n = 1);

  // Back to the first line.
  void rewind();

  const std::string& name() const { return name_; }

 private:
  std::istream& in_;
  std::string name_;
  std::vector<std::streampos> starts_;  // where each line read began
};

}  // namespace zv
