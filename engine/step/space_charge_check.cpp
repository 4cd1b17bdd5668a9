/*
 * Builds the single note that tells why the next trace's space charge will be off or reversed, and
 * the compact value texts it uses. spaceChargeOffLine tests current, frequency, energy, rest
 * energy and charge in that order and returns only the first failure.
 */
#include "engine/step/space_charge_check.h"

#include <cmath>
#include <memory>

#include "text/format_data.h"
#include "text/fortran_format.h"

namespace zv {

std::string noteValue(double v) {
  if (v == 0.0) return "0";
  const auto fd = std::make_unique<FORMATDATA>();  // a one-off: its tables are large
  FINDFMATS(*fd, {v}, 8);
  std::string s = fd->valtext(1);
  // Trims the blanks that FINDFMATS pads around the value text on both sides.
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string countValue(long long n) {
  std::string s = fmt::integer(n, 20);
  return s.substr(s.find_first_not_of(' '));
}

namespace {

std::string off(const char* name, double v, const char* why) {
  return std::string(" Space charge is off: ") + name + "=" + noteValue(v) + " gives " + why + ".";
}

}  // namespace

std::string spaceChargeOffLine(const ZELVANE_DATA& d) {
  // Hold slots 14 to 40 supply their own current and energy, and any other IBS uses XI and W.
  const bool slot = d.IBS >= 14 && d.IBS <= 40;
  const double XI = slot ? d.XXI(d.IBS) : d.XI;
  const double W = slot ? d.WS(d.IBS) : d.W;
  if (XI == 0.0) return {};
  if (d.FREQ < 0.0)
    return " Space charge is reversed: FREQ=" + noteValue(d.FREQ) + " gives a negative bunch length.";
  // The negated test also catches a NaN frequency, and isfinite catches an infinite one.
  if (!(d.FREQ > 0.0) || !std::isfinite(d.FREQ)) return off("FREQ", d.FREQ, "no bunch length");
  if (!(W > 0.0)) return off("W", W, "no beam momentum");
  if (!(d.ER > 0.0)) return off("ER", d.ER, "no rest energy");
  if (d.Q == 0.0) return off("Q", d.Q, "no charge");
  return {};
}

}  // namespace zv
