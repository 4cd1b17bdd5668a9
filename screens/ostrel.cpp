#include "screens/ostrel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/step/reference_particle.h"
#include "kit/files/file_write_calls.h"
#include "kit/files/in_place_write.h"
#include "kit/files/write_target.h"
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

// Which planes (x, y) of a beam have an emittance, and so Twiss values.
struct Planes {
  bool x = true, y = true;
  bool operator[](int k) const { return k == 1 ? x : y; }
};

constexpr const char* NO_EMITTANCE = "no emittance";

// A field's value: a product of finite terms (an emittance times the beta
// gamma of an energy of 1e300 MeV) can leave the range of numbers; it is
// then written as the largest number of its sign, which the field shows as
// asterisks, as it does for any finite value too large for it.
double inRange(double x) { return std::isinf(x) ? std::copysign(DBL_MAX, x) : x; }

// "BEAM" + label + " = " with 4F15.6, "EMIT" + label + " = " with 2F15.9. A
// plane without emittance says so in its fields, right-justified as the
// numbers are: one text across its two Twiss fields, one in its emittance's.
std::string beamLine(const std::string& label, const Vec1<double, 4>& c, Planes has = {}) {
  Format f{"BEAM", A(), " = "};
  std::vector<Arg> v{label};
  for (int k = 1; k <= 2; ++k) {
    f = {f, has[k] ? rep(2, F(15, 6)) : Format(A(30))};
    if (has[k]) v.insert(v.end(), {inRange(c(2 * k - 1)), inRange(c(2 * k))});
    else v.emplace_back(NO_EMITTANCE);
  }
  return write(f, v);
}
std::string emitLine(const std::string& label, double ex, double ey, Planes has = {}) {
  Format f{"EMIT", A(), " = "};
  std::vector<Arg> v{label};
  for (int k = 1; k <= 2; ++k) {
    f = {f, has[k] ? F(15, 9) : A(15)};
    v.emplace_back(has[k] ? Arg(inRange(k == 1 ? ex : ey)) : Arg(NO_EMITTANCE));
  }
  return write(f, v);
}

// One beam of the report: its energy, Twiss values and emittances, the
// label that names it (I incoming, O at the end), and the planes that have
// an emittance.
struct Beam {
  const char* label;
  double T;
  const Vec1<double, 4>& twiss;
  const Vec1<double, 2>& emit;
  Planes has;
};

}  // namespace

std::string OSTRELREPORT(const ZELVANE_DATA& d, FORMATDATA& fd) {
  std::ostringstream out;
  out << "Longitudinal beta and emittance are for a frequency of " << v(fd, d.FREQ) << " MHz\n";
  out << "Current = " << v(fd, d.XI) << " mA, Charge = " << v(fd, d.Q) << ", EREST = " << v(fd, d.ER)
      << " MeV,  N1 = " << ICHN(fd, d.N1) << ", N2 = " << ICHN(fd, d.N2) << "\n";
  // Without a trace since the read, nothing is at the end of the line yet.
  // A plane the trace found no emittance for (EMITO 0) has no Twiss values
  // of this trace: BEAMO holds the ones it had before.
  const Planes end{!d.TRACED || d.EMITO(1) != 0.0, !d.TRACED || d.EMITO(2) != 0.0};
  const Beam beams[] = {{"I", d.W, d.BEAMI, d.EMITI, {}}, {"O", d.TRACED ? d.WW : 0.0, d.BEAMO, d.EMITO, end}};

  out << "\n";
  for (const Beam& b : beams) {
    const Kinematics s = kinematicsOf(b.T, d.ER);
    const double GNBL = s.BETA * d.WAVEL;
    out << "Beam energy = " << v(fd, b.T) << " MeV, v/c = " << v(fd, s.BETA) << ", v/c * c/freq = " << v(fd, GNBL / 10.0)
        << " cm, gamma = " << v(fd, s.GAM) << "\n";
    out << "Vindel unnormalized, total input units:  cm/rad cm*rad\n";
    // beta x 100: cm/rad; emittance / 10000: cm rad, x 6/4: the total
    // emittance of a four-dimensional waterbag.
    out << beamLine(b.label, {{b.twiss(1), 100.0 * b.twiss(2), b.twiss(3), 100.0 * b.twiss(4)}}, b.has) << "\n";
    out << emitLine(std::string(b.label) + ".4D-waterbag", b.emit(1) / 10000.0 / 4.0 * 6.0,
                    b.emit(2) / 10000.0 / 4.0 * 6.0, b.has)
        << "\n";
  }
  out << "\n";
  for (const Beam& b : beams) {
    const double GNBG = kinematicsOf(b.T, d.ER).BG;
    out << "Beam energy = " << v(fd, b.T)
        << " MeV, Vindel normalized rms output units:  cm/mrad cm*mrad, deg/MeV deg*MeV\n";
    // beta / 10: cm/mrad; emittance x beta gamma / 10 / 4: normalized rms in cm mrad.
    out << beamLine(b.label, {{b.twiss(1), b.twiss(2) / 10.0, b.twiss(3), b.twiss(4) / 10.0}}, b.has) << "\n";
    out << emitLine(std::string(b.label) + ".rms", b.emit(1) * GNBG / 10.0 / 4.0, b.emit(2) * GNBG / 10.0 / 4.0, b.has)
        << "\n";
  }
  out << "\n";
  for (const Beam& b : beams) {
    out << "Beam energy = " << v(fd, b.T) << " MeV, Halvorn total units:\n";
    out << "Transverse unnormalized: mm/mrad mm*mrad\n";
    out << beamLine(b.label, b.twiss, b.has) << "\n";
    out << emitLine(std::string(b.label) + ".KV", b.emit(1), b.emit(2), b.has) << "\n";
  }
  return out.str();
}

namespace {

// The report written, then read back as the file holds it; the reason when
// either fails. The file is opened without being cut and is cut only once
// it is known to be neither the held file nor another copy's aperture file
// and is locked: a FIFO would wait for a reader, and those files must keep
// every byte.
std::string writeAndReadBack(const std::string& report, const kit::HeldFile& held, std::string& text) {
  const kit::WriteTarget f =
      kit::openWriteTarget(REPORT_FILE, {.flags = O_RDWR | O_CREAT, .mode = 0666, .held = &held, .cut = true});
  if (f.fd < 0) return f.why;
  if (const int err = kit::writeAll(kit::systemFileWriteCalls(), f.fd, report.data(), report.size()); err != 0)
    return kit::errorText(err);
  if (!kit::readAll(f.fd, text)) return kit::errorText(errno);
  return {};
}

std::string currentFolder() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : here.string();
}

}  // namespace

void OSTREL(PlotContext& p, const kit::HeldFile& held) {
  const std::string report = OSTRELREPORT(p.d, p.fd);
  std::string text;
  if (const std::string reason = writeAndReadBack(report, held, text); !reason.empty()) {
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
