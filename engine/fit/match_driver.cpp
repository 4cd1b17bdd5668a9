#include "engine/fit/match_driver.h"

#include <string>

#include "engine/fit/match_objective.h"
#include "engine/fit/mismatch.h"
#include "engine/fit/phase_advance.h"
#include "engine/fit/solver.h"

namespace zv {
namespace {

constexpr const char* STEPS_LINE = " Matching stopped: a trial point needs more steps than a trace may take (raise SMAX).";
constexpr const char* START_LINE =
    " Matching stopped: the starting point is rejected (beta, drift or edge out of range, or no ellipse).";

bool isCommandN(int NTP) { return NTP == 14 || NTP == 46; }

// The number of conditions of a matching type, as NC keeps it: 4 for 1 and
// 5, 3 for 2, 2 for 3 and 4. Type 2 still has two residuals only (the beta
// residuals of x and y), and the solver works on those.
int conditionsOf(int MT) { return MT == 1 || MT == 5 ? 4 : MT == 2 ? 3 : 2; }
int residualsOf(int MT, int NC) { return MT == 2 ? 2 : NC; }

void restore(FitContext& f, MATCHDATA& m) {
  ZELVANE_DATA& d = f.d;
  if (d.MT == 2) {
    writeLine(f.screen, d, "PREMATCH RESTORE GOOD ONLY FOR MATCH TYPES 1, 3, 4, and 5.");
    return;
  }
  if (!m.saved) {
    writeLine(f.screen, d, " PREMATCH VALUES NOT RESTORED: no match since the data file was read");
    return;
  }
  const PREMATCH& s = *m.saved;
  if (s.MT != d.MT || s.NC != d.NC || s.MP != d.MP || s.MVC != d.MVC) {
    writeLine(f.screen, d, " PREMATCH VALUES NOT RESTORED: MT, NC, MP or MVC changed");
    return;
  }
  if (d.MT == 1) {
    d.BEAMI = s.XSAVE;
  } else {
    const MatchVariables vars = matchVariables(d, d.NC);
    for (int n = 1; n <= vars.count; ++n) {
      d.A(vars(n).p, vars(n).e) = s.SAVEX(n);
      if (vars(n).coupled) d.A(vars(n).c, vars(n).ce) = s.SAVMVC(n);
    }
  }
  writeLine(f.screen, d, "PREMATCH VALUES RESTORED");
}

// The refusals of M and N, before anything changes: types 1 and 2 with a
// starting beam that the trace takes from SIGI, and a coupling that keeps a
// ratio to a variable starting at 0. True when refused (its line written).
bool refused(FitContext& f, const FORMATDATA& fd) {
  ZELVANE_DATA& d = f.d;
  if ((d.MT == 1 || d.MT == 2) && d.IBS != 0) {
    writeLine(f.screen, d, " Types 1 and 2 vary BEAMI, which a trace with IBS=" + ICHN(fd, d.IBS) + " does not use.");
    return true;
  }
  if (d.MT < 3) return false;
  const std::string line = COUPLINGREFUSAL(d, fd, conditionsOf(d.MT));
  if (!line.empty()) writeLine(f.screen, d, line);
  return !line.empty();
}

// The variables into X and NV, kept as the prematch values.
PREMATCH collect(ZELVANE_DATA& d, const FitStart& start) {
  PREMATCH s;
  s.MT = d.MT;
  s.NC = d.NC;
  s.MP = d.MP;
  s.MVC = d.MVC;
  if (d.MT == 1) {
    d.NV = 4;
    d.X = s.XSAVE = d.BEAMI;
  } else if (d.MT == 2) {
    d.NV = 2;
    d.X(1) = s.XSAVE(1) = d.BEAMI(2);
    d.X(2) = s.XSAVE(2) = d.BEAMI(4);
  } else {
    d.NV = matchVariables(d, d.NC).count;
    for (int n = 1; n <= d.NV; ++n) {
      d.X(n) = s.SAVEX(n) = start.V0(n);
      s.SAVMVC(n) = start.C0(n);
    }
  }
  return s;
}

}  // namespace

std::string COUPLINGREFUSAL(const ZELVANE_DATA& d, const FORMATDATA& fd, int NC) {
  const MatchVariables vars = matchVariables(d, NC);
  for (int n = 1; n <= vars.count; ++n) {
    const MatchVariable& v = vars(n);
    if (!v.coupled || d.NT(v.ce) == NT_DRIFT || d.A(v.p, v.e) != 0.0) continue;
    return " Coupling refused: A(" + ICHN(fd, v.p) + "," + ICHN(fd, v.e) + ")=0 gives A(" + ICHN(fd, v.c) + "," +
           ICHN(fd, v.ce) + ") no ratio to keep.";
  }
  return {};
}

void MATCHFIND(FitContext& f, FORMATDATA& fd, MATCHDATA& m) {
  ZELVANE_DATA& d = f.d;
  FitScreen& screen = f.screen;
  if (d.MT < 1 || d.MT > 5) {
    writeLine(screen, d, "MT=" + ICHN(fd, d.MT) + " is not a valid matching type.");
    return;
  }
  bool MFLG = false;
  for (int k = 1; k <= 4; ++k) MFLG = MFLG || d.MVC(1, k) != 0;
  screen.POSITN();
  if (d.NTP == -31) {
    restore(f, m);
    return;
  }
  if (refused(f, fd) || traceRefused(f)) return;
  writeLine(screen, d, !MFLG || d.MT < 3 ? "Matching...  (NIT=" + ICHN(fd, d.NIT) + ")" : "Matching with coupled variables...");
  if (d.IDISC != 0) {
    writeLine(screen, d, "CAUTION: FITTING NOT RECOMMENDED WITH BEAM CENTROID OFFSET!");
    d.LOWR += 2 * d.ICSV;
  }
  const bool N = isCommandN(d.NTP);
  if (N) MMFAC(f, fd);
  d.NC = conditionsOf(d.MT);
  const double DEL = d.DELTA != 0.0 ? d.DELTA : 5e-5;
  const FitStart start = fitStart(d, d.NC);
  m.saved = collect(d, start);
  m.NEVAL = 0;

  // Every evaluation; a point the trace refuses ends the match, said once.
  bool stopped = false;
  const auto evaluate = [&]() {
    ++m.NEVAL;
    const FuncOutcome o = FUNC(f, start);
    if (o == FuncOutcome::StepsRefused) {
      if (!stopped) writeLine(screen, d, STEPS_LINE);
      stopped = true;
    }
    return o;
  };

  const FuncOutcome first = evaluate();
  if (first == FuncOutcome::Rejected) writeLine(screen, d, START_LINE);
  if (first != FuncOutcome::Accepted) return;
  if (d.FC <= DEL) {
    if (N) MMFAC(f, fd);
    return;
  }
  if (d.MT == 1 || d.MT == 2) {
    // The periodic ellipse of the range as a start; kept unless it is
    // rejected or worse.
    const double FCS = d.FC;
    const Vec1<double, 4> XS = d.X;
    PHADV(d, screen, fd, 0);
    if (d.MT == 1) {
      d.X = d.BMP;
    } else {
      d.X(1) = d.BMP(2);
      d.X(2) = d.BMP(4);
    }
    const FuncOutcome periodic = evaluate();
    if (periodic == FuncOutcome::Accepted && d.FC <= DEL) return;
    if (periodic != FuncOutcome::Accepted || d.FC > FCS) {
      d.X = XS;
      evaluate();
    }
  }
  if (!stopped)
    NLS(d, m.generator, residualsOf(d.MT, d.NC), DEL, d.NIT,
        [&evaluate] { return evaluate() != FuncOutcome::StepsRefused; });
  if (d.FC > DEL) {
    FINDFMATS(fd, {d.FC}, 4);
    writeLine(screen, d, " Not converged (NIT=" + ICHN(fd, d.NIT) + "): best FC=" + fd.valtext(1));
  }
  if (N) MMFAC(f, fd);
  if (d.JF == 0 && d.FC <= 0.01) screen.bell();
  if (d.JF == 0 && d.FC < 0.0005) screen.bell();
}

}  // namespace zv
