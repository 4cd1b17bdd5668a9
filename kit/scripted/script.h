#pragma once
// The script a scripted kit answers from, and the record of every call made.
//
// A script is text, one entry per line: a verb and the rest of the line, e.g.
//   box 1            answer of the next message box (1 OK/Yes, 0 Cancel/No)
// Blank lines and lines starting with '#' are skipped. Each scripted group
// takes the entries of its own verbs in order; asking for an entry when the
// script is empty or holds another verb next is a ScriptError, never a wait.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptEntry {
  std::string verb;
  std::string rest;  // the text after the verb and its blank, may be empty
  int line = 0;      // line number in the script text, for messages
};

class Script {
 public:
  Script() = default;
  explicit Script(const std::string& text) { append(text); }

  void append(const std::string& text);
  void push(std::string verb, std::string rest = {});

  bool empty() const { return entries_.empty(); }
  bool nextIs(const std::string& verb) const { return !entries_.empty() && entries_.front().verb == verb; }
  const ScriptEntry* peek() const { return entries_.empty() ? nullptr : &entries_.front(); }
  // Entry i counted from the next one (0), or nullptr past the end.
  const ScriptEntry* peek(std::size_t i) const { return i < entries_.size() ? &entries_[i] : nullptr; }

  // Takes the next entry, which must have the given verb; `what` says what the
  // program was waiting for, for the error message.
  ScriptEntry take(const std::string& verb, const std::string& what);
  // Takes the next entry whatever its verb.
  ScriptEntry takeAny(const std::string& what);
  // Takes entry i counted from the next one; the others keep their order.
  ScriptEntry takeAt(std::size_t i);

 private:
  std::deque<ScriptEntry> entries_;
  int lines_ = 0;
};

// Text typed by a script line: "\n" in it stands for a line break.
std::string scriptText(const std::string& rest);

// Every call a scripted group receives, as one line of text each, in order.
class Record {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // Lines that start with the given prefix.
  std::vector<std::string> starting(const std::string& prefix) const;
  bool contains(const std::string& line) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace kit
