/*
 * Records hard-copy calls and keeps its own driver, options and recording state, passing each call
 * except the options dialog on to `inner` when one is set. info reads from inner when set, and
 * otherwise from that state. The options dialog is always answered from an "hcoptions" script
 * line. Without inner, start gets its refusal from hardCopyUnavailable and stop answers
 * stopFailures.
 */
#include "kit/scripted/scripted_hardcopy.h"

#include <charconv>

#include "kit/hardcopy_drivers.h"

namespace kit {

int ScriptedHardCopy::info(int item) {
  if (inner != nullptr) return inner->info(item);
  if (item == HCI_DRIVER) return driver_;
  // Any item other than HCI_DRIVER is looked up as option item - 100: item 103 reads what
  // setOption stored for option 3, and an option never set reads 0.
  const auto it = options_.find(item - 100);
  return it == options_.end() ? 0 : it->second;
}

void ScriptedHardCopy::selectDriver(int driver) {
  record_.add("hardcopy driver " + std::to_string(driver));
  driver_ = driver;
  if (inner != nullptr) inner->selectDriver(driver);
}

void ScriptedHardCopy::setOption(int option, int value) {
  record_.add("hardcopy option " + std::to_string(option) + " " + std::to_string(value));
  options_[option] = value;
  if (inner != nullptr) inner->setOption(option, value);
}

void ScriptedHardCopy::colourToPen(int colour, int pen) {
  record_.add("hardcopy pen " + std::to_string(colour) + " " + std::to_string(pen));
  if (inner != nullptr) inner->colourToPen(colour, pen);
}

void ScriptedHardCopy::optionsDialog(int& units, std::string& fileName) {
  record_.add("hardcopy options " + std::to_string(units) + " " + fileName);
  const ScriptEntry e = script_.take("hcoptions", "the hard-copy options dialog");
  // A cancel leaves both units and fileName as they were.
  if (e.rest == "cancel") return;
  // "hcoptions 2 plot.svg" gives units 2 and the name "plot.svg", which may contain spaces.
  // "hcoptions 2" clears the name to empty. A first word that is not a whole integer is a
  // ScriptError.
  const auto blank = e.rest.find(' ');
  const std::string first = e.rest.substr(0, blank);
  int u = 0;
  const auto r = std::from_chars(first.data(), first.data() + first.size(), u);
  if (first.empty() || r.ec != std::errc() || r.ptr != first.data() + first.size())
    throw ScriptError("script line " + std::to_string(e.line) + ": 'hcoptions' needs UNITS [NAME] or 'cancel'");
  units = u;
  fileName = blank == std::string::npos ? std::string() : e.rest.substr(blank + 1);
}

std::string ScriptedHardCopy::start(const std::string& fileName) {
  std::string why = inner != nullptr ? inner->start(fileName) : hardCopyUnavailable(driver_);
  record_.add((why.empty() ? "hardcopy start " : "hardcopy refused ") + fileName);
  // An empty reason means the copy started; file_ is kept even when start is refused, but
  // recordingFile hands it out only while recording.
  recording_ = why.empty();
  file_ = fileName;
  return why;
}

std::vector<PlotFileError> ScriptedHardCopy::stop() {
  record_.add("hardcopy stop");
  recording_ = false;
  // Each failure is recorded on its own line, with the partly written text added in parentheses
  // when there is any.
  std::vector<PlotFileError> failed = inner != nullptr ? inner->stop() : stopFailures;
  for (const PlotFileError& f : failed)
    record_.add("hardcopy failed " + f.file + ": " + f.reason + (f.partWritten.empty() ? "" : " (" + f.partWritten + ")"));
  return failed;
}

}  // namespace kit
