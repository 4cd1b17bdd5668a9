#pragma once
// Hard copy on the scripted kit: every call is recorded
//   hardcopy driver D | hardcopy option N V | hardcopy pen C P
//   hardcopy options UNITS NAME      (the dialog, with what it was shown)
//   hardcopy start NAME | hardcopy refused NAME | hardcopy stop
//   hardcopy failed FILE: REASON     (each plot file stop could not write)
// and the options dialog is answered from the script:
//   hcoptions UNITS NAME   the dialog left with these values (NAME may be blank)
//   hcoptions cancel       the dialog cancelled, values unchanged
// Without `inner` no file is written; the Windows-only drivers refuse to
// start, as on the real kit, and stop answers `stopFailures`. With `inner`
// (a scripted run of the program) every call but the options dialog goes on
// to that hard copy, which records and writes the plot files.
#include <map>
#include <vector>

#include "kit/hardcopy.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedHardCopy : public HardCopy {
 public:
  ScriptedHardCopy(Script& script, Record& record) : script_(script), record_(record) {}

  HardCopy* inner = nullptr;
  std::vector<PlotFileError> stopFailures;  // what stop answers without `inner`

  int info(int item) override;
  void selectDriver(int driver) override;
  void setOption(int option, int value) override;
  void colourToPen(int colour, int pen) override;
  void optionsDialog(int& units, std::string& fileName) override;
  std::string start(const std::string& fileName) override;
  std::vector<PlotFileError> stop() override;
  bool recording() override { return inner != nullptr ? inner->recording() : recording_; }
  std::string recordingFile() override {
    return inner != nullptr ? inner->recordingFile() : recording_ ? file_ : std::string();
  }
  void holdFile(const HeldFile& held) override {
    if (inner != nullptr) inner->holdFile(held);
  }

 private:
  Script& script_;
  Record& record_;
  int driver_ = HC_SVG;
  std::map<int, int> options_;
  bool recording_ = false;
  std::string file_;  // the name the last start was given
};

}  // namespace kit
