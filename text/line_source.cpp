/*
 * Reads a stream line by line and records where each line began, so backspace can seek to a
 * recorded start to read lines again and rewind can return to the beginning; stepping back drops
 * the positions of the lines stepped over.
 */
#include "text/line_source.h"

namespace zv {

LineSource::LineSource(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

LineSource::Read LineSource::next(std::string& line) {
  line.clear();
  if (in_.bad()) return Read::Error;
  // Taken before reading, so that backspace can seek here to read this line again.
  const std::streampos at = in_.tellg();
  if (!std::getline(in_, line)) {
    if (in_.bad()) return Read::Error;
    return Read::End;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The UTF-8 byte-order mark some editors put before the first line.
  if (at == std::streampos(0) && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  starts_.push_back(at);
  return Read::Line;
}

bool LineSource::backspace(int n) {
  if (n < 1) return true;
  if (static_cast<std::size_t>(n) > starts_.size()) return false;
  const std::streampos to = starts_[starts_.size() - static_cast<std::size_t>(n)];
  starts_.resize(starts_.size() - static_cast<std::size_t>(n));
  // After end of file the stream's fail state would make seekg do nothing.
  in_.clear();
  in_.seekg(to);
  return !in_.fail();
}

void LineSource::rewind() {
  starts_.clear();
  in_.clear();
  in_.seekg(0);
}

}  // namespace zv
