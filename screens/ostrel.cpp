#include "screens/ostrel.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/step/reference_particle.h"
#include "plot/screen_text.h"
#include "screens/text_viewer.h"
#include "text/format_data.h"
#include "text/fortran_format.h"

namespace zv {

namespace {

using namespace fmt;

std::string v(FORMATDATA& fd, double x) {
  FINDFMATS(fd, {x}, 8);
  return trimRight(fd.valtext(1));
}

// "BEAM" + label + " = " with 4F15.6, "EMIT" + label + " = " with 2F15.9.
std::string beamLine(const std::string& label, const Vec1<double, 4>& c) {
  return write({"BEAM", A(), " = ", rep(4, F(15, 6))}, {label, c(1), c(2), c(3), c(4)});
}
std::string emitLine(const std::string& label, double ex, double ey) {
  return write({"EMIT", A(), " = ", rep(2, F(15, 9))}, {label, ex, ey});
}

// One beam of the report: its energy, Twiss values and emittances, and the
// label that names it (I incoming, O at the end).
struct Beam {
  const char* label;
  double T;
  const Vec1<double, 4>& twiss;
  const Vec1<double, 2>& emit;
};

}  // namespace

std::string OSTRELREPORT(const ZELVANE_DATA& d, FORMATDATA& fd) {
  std::ostringstream out;
  out << "Longitudinal beta and emittance are for a frequency of " << v(fd, d.FREQ) << " MHz\n";
  out << "Current = " << v(fd, d.XI) << " mA, Charge = " << v(fd, d.Q) << ", EREST = " << v(fd, d.ER)
      << " MeV,  N1 = " << ICHN(fd, d.N1) << ", N2 = " << ICHN(fd, d.N2) << "\n";
  // Without a trace since the read, nothing is at the end of the line yet.
  const Beam beams[] = {{"I", d.W, d.BEAMI, d.EMITI}, {"O", d.TRACED ? d.WW : 0.0, d.BEAMO, d.EMITO}};

  out << "\n";
  for (const Beam& b : beams) {
    const Kinematics s = kinematicsOf(b.T, d.ER);
    const double GNBL = s.BETA * d.WAVEL;
    out << "Beam energy = " << v(fd, b.T) << " MeV, v/c = " << v(fd, s.BETA) << ", v/c * c/freq = " << v(fd, GNBL / 10.0)
        << " cm, gamma = " << v(fd, s.GAM) << "\n";
    out << "Vindel unnormalized, total input units:  cm/rad cm*rad\n";
    // beta x 100: cm/rad; emittance / 10000: cm rad, x 6/4: the total
    // emittance of a four-dimensional waterbag.
    out << beamLine(b.label, {{b.twiss(1), 100.0 * b.twiss(2), b.twiss(3), 100.0 * b.twiss(4)}}) << "\n";
    out << emitLine(std::string(b.label) + ".4D-waterbag", b.emit(1) / 10000.0 / 4.0 * 6.0,
                    b.emit(2) / 10000.0 / 4.0 * 6.0)
        << "\n";
  }
  out << "\n";
  for (const Beam& b : beams) {
    const double GNBG = kinematicsOf(b.T, d.ER).BG;
    out << "Beam energy = " << v(fd, b.T)
        << " MeV, Vindel normalized rms output units:  cm/mrad cm*mrad, deg/MeV deg*MeV\n";
    // beta / 10: cm/mrad; emittance x beta gamma / 10 / 4: normalized rms in cm mrad.
    out << beamLine(b.label, {{b.twiss(1), b.twiss(2) / 10.0, b.twiss(3), b.twiss(4) / 10.0}}) << "\n";
    out << emitLine(std::string(b.label) + ".rms", b.emit(1) * GNBG / 10.0 / 4.0, b.emit(2) * GNBG / 10.0 / 4.0)
        << "\n";
  }
  out << "\n";
  for (const Beam& b : beams) {
    out << "Beam energy = " << v(fd, b.T) << " MeV, Halvorn total units:\n";
    out << "Transverse unnormalized: mm/mrad mm*mrad\n";
    out << beamLine(b.label, b.twiss) << "\n";
    out << emitLine(std::string(b.label) + ".KV", b.emit(1), b.emit(2)) << "\n";
  }
  return out.str();
}

namespace {

// What the system says of the last failure.
std::string lastError() { return errno != 0 ? std::strerror(errno) : "the file cannot be opened"; }

// The report written, then read back as the file holds it; the reason when
// either fails.
std::string writeAndReadBack(const std::string& report, std::string& text) {
  errno = 0;
  {
    std::ofstream out(REPORT_FILE, std::ios::binary | std::ios::trunc);
    if (!out) return lastError();
    out << report;
    out.close();
    if (!out) return lastError();
  }
  std::ifstream in(REPORT_FILE, std::ios::binary);
  if (!in) return lastError();
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return lastError();
  return {};
}

std::string currentFolder() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : here.string();
}

}  // namespace

void OSTREL(PlotContext& p) {
  const std::string report = OSTRELREPORT(p.d, p.fd);
  std::string text;
  if (const std::string reason = writeAndReadBack(report, text); !reason.empty()) {
    const ZV_CTRL& c = p.c;
    p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1,
                            std::string("The report file ") + REPORT_FILE + " cannot be written in " + currentFolder() +
                                ":" + c.CRTN + reason + c.CRTN + "The report is shown but not saved.",
                            REPORT_FILE);
    text = report;
  }
  TEXTVIEWER(p, {" Ostrel input, Ostrel output, and Halvorn units", text});
}

}  // namespace zv
