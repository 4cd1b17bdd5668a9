#pragma once
// The kit side of the analysis commands: dialog 103 with its error box, the
// marks and the picture copy of L; dialog 101 and the look for Escape of U;
// the graph routines of Q.
#include "app/program.h"
#include "engine/fit/emittance_fit.h"
#include "engine/fit/range_search.h"
#include "engine/fit/rfq_match.h"

namespace zv {

class ProgramEmittanceDialog final : public EmittanceDialog {
 public:
  explicit ProgramEmittanceDialog(Program& p) : p_(p) {}
  bool ask(const std::string& title, const std::string& text, WidthEntries& rows,
           const std::string& emittances) override;
  void errorBox(const std::string& message) override;
  void mark(double x, double y) override;
  void showPicture() override;

 private:
  Program& p_;
};

class ProgramRangeDialog final : public RangeDialog {
 public:
  explicit ProgramRangeDialog(Program& p) : p_(p) {}
  std::optional<std::string> ask(const std::string& title, const std::string& text) override;
  bool escapePressed() override;

 private:
  Program& p_;
};

class ProgramGraph final : public RfqGraph {
 public:
  explicit ProgramGraph(Program& p) : p_(p) {}
  void BKGND(int ICNTR) override { p_.steps.BKGND(p_, ICNTR); }
  void FINGRAF(int ICNTR) override { p_.steps.FINGRAF(p_, ICNTR); }

 private:
  Program& p_;
};

}  // namespace zv
