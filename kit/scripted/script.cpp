/*
 * Parses script text into a queue of verb entries that scripted groups take from the front, and
 * holds the record lines that tests search.
 */
#include "kit/scripted/script.h"

#include <algorithm>
#include <sstream>

namespace kit {

void Script::append(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Every line counts, skipped ones too, and the count runs on across appends, so entry line
    // numbers match the joined text.
    ++lines_;
    // A trailing CR is dropped so CRLF text parses the same as LF text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line.erase(0, start);
    // Only the first blank splits: "box 1 2" gives verb "box" and rest "1 2"; a tab after the verb
    // does not split.
    const auto blank = line.find(' ');
    ScriptEntry e;
    e.line = lines_;
    e.verb = line.substr(0, blank);
    if (blank != std::string::npos) e.rest = line.substr(blank + 1);
    entries_.push_back(std::move(e));
  }
}

void Script::push(std::string verb, std::string rest) {
  entries_.push_back(ScriptEntry{std::move(verb), std::move(rest), 0});
}

ScriptEntry Script::take(const std::string& verb, const std::string& what) {
  if (entries_.empty()) throw ScriptError("script ran out while the program waited for " + what);
  // On a mismatch the entry stays in the queue; the error names its line and verb.
  if (entries_.front().verb != verb) {
    const ScriptEntry& e = entries_.front();
    throw ScriptError("script line " + std::to_string(e.line) + " has '" + e.verb + "' where the program waited for " +
                      what + " ('" + verb + "')");
  }
  ScriptEntry e = std::move(entries_.front());
  entries_.pop_front();
  return e;
}

ScriptEntry Script::takeAny(const std::string& what) {
  if (entries_.empty()) throw ScriptError("script ran out while the program waited for " + what);
  ScriptEntry e = std::move(entries_.front());
  entries_.pop_front();
  return e;
}

ScriptEntry Script::takeAt(std::size_t i) {
  if (i >= entries_.size()) throw ScriptError("script has no entry " + std::to_string(i) + " ahead");
  ScriptEntry e = std::move(entries_[i]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  return e;
}

std::string scriptText(const std::string& rest) {
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Only a backslash followed by n becomes a break; any other backslash, or one at the end, is
    // kept as typed.
    if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += rest[i];
    }
  }
  return out;
}

std::vector<std::string> Record::starting(const std::string& prefix) const {
  std::vector<std::string> out;
  std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(out),
               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  return out;
}

bool Record::contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace kit
