#pragma once
// Hard copy on the scripted kit: no file is written; every call is recorded
//   hardcopy driver D | hardcopy option N V | hardcopy pen C P
//   hardcopy options UNITS NAME      (the dialog, with what it was shown)
//   hardcopy start NAME | hardcopy refused NAME | hardcopy stop
// and the options dialog is answered from the script:
//   hcoptions UNITS NAME   the dialog left with these values (NAME may be blank)
//   hcoptions cancel       the dialog cancelled, values unchanged
// A driver the kits cannot write yet refuses to start, as the real kit does.
#include <map>

#include "kit/hardcopy.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedHardCopy : public HardCopy {
 public:
  ScriptedHardCopy(Script& script, Record& record) : script_(script), record_(record) {}

  int info(int item) override;
  void selectDriver(int driver) override;
  void setOption(int option, int value) override;
  void colourToPen(int colour, int pen) override;
  void optionsDialog(int& units, std::string& fileName) override;
  std::string start(const std::string& fileName) override;
  void stop() override;
  bool recording() override { return recording_; }

 private:
  Script& script_;
  Record& record_;
  int driver_ = HC_SVG;
  std::map<int, int> options_;
  bool recording_ = false;
};

}  // namespace kit
