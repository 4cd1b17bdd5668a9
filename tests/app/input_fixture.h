#pragma once
// The program on a script, ready for its commands: an element table of a
// chosen capacity holding a labelled line, the dialogs loaded, the event
// handler in place and a scratch file in a folder of the test's own.
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/winchecker.h"
#include "engine/model/array_setup.h"
#include "resources/dialog_templates.h"
#include "tests/app/temp_folder.h"
#include "tests/app/winchecker_fixture.h"
#include "text/format_data.h"

namespace zv::testing {

class CommandRun : public TempFolder {
 protected:
  // Starts a run on `script` with a table of `capacity` places holding
  // `elements` labelled drifts: element k is "E<k>" with A(i, k) = 10 k + i.
  void start(const std::string& script, int capacity = 12, int elements = 10) {
    run = std::make_unique<ProgramOnScript>(script);
    Program& p = run->p;
    FILLCHN(p.FD);
    p.C.MAXELEMENTS = capacity;
    ASSERT_TRUE(ARRAYSETUP(p.D, p.C, std::size_t{1} << 30));
    for (int k = 1; k <= capacity; ++k) {
      p.D.NT(k) = k <= elements ? NT_DRIFT : NT_END;
      p.D.CMT(k) = k <= elements ? "E" + std::to_string(k) : "";
      for (int i = 1; i <= 5; ++i) p.D.A(i, k) = k <= elements ? 10.0 * k + i : 0.0;
    }
    p.D.N1 = 1;
    p.D.N2 = p.D.NEL2 = p.D.NP2 = elements;
    p.D.NEL1 = p.D.NP1 = 1;
    p.C.IWINWID = 1024;
    p.D.IX = 1000;
    p.D.IY = 2000;
    for (int id : STARTUP_DIALOGS) p.kit.dialogs->load(DIALOG_TEMPLATE(id));
    p.HANDLER = std::make_unique<Winchecker>(p);
    p.PC.handler = p.HANDLER.get();
    ASSERT_TRUE(p.SF.SCRATCH.create(root));
  }
  // Runs the command of a key, as the main loop does.
  void command(char key) {
    Program& p = run->p;
    p.D.NTP = key - 64;
    DISPATCH(p);
  }
  Program& P() { return run->p; }
  ZELVANE_DATA& D() { return run->p.D; }
  const kit::Record& record() const { return run->k.record; }
  std::vector<std::string> titles(int dialog) const {
    std::vector<std::string> out;
    const std::string head = "dialog " + std::to_string(dialog) + " title ";
    for (const std::string& l : record().starting(head)) out.push_back(l.substr(head.size()));
    return out;
  }
  // The texts drawn, without their positions.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const std::string& l : record().starting("text ")) {
      const auto a = l.find(' ', 5), b = l.find(' ', a + 1);
      out.push_back(l.substr(b + 1));
    }
    return out;
  }
  std::string labels() {
    std::string out;
    for (int k = 1; k <= D().NELMAX; ++k) out += (k > 1 ? " " : "") + (D().CMT(k).empty() ? "-" : D().CMT(k));
    return out;
  }

  std::unique_ptr<ProgramOnScript> run;
};

}  // namespace zv::testing
