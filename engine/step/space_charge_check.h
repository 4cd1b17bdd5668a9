#pragma once
// Whether the beam of the model can have space charge at all. A trace takes
// the space-charge strength per mm as |Q| WAVEL 9e-8 XI / (ER BG^3), with
// WAVEL from FREQ and BG from W: with a current, a frequency, energy, rest
// energy or charge that gives no bunch length, momentum, mass or charge
// makes it 0 (or of the wrong sign), and the trace then runs as if there were
// no current. The shell says so once, after a data file is read and after
// the input command changes the run.
#include <string>

#include "engine/model/zelvane_data.h"

namespace zv {

// The line to write at the text cursor for the run as the next trace would
// start it (current and energy of the hold slot IBS 14..40, else XI and W),
// e.g. " Space charge is off: FREQ=0 gives no bunch length."; empty when there
// is no current or the constant can be computed.
std::string spaceChargeOffLine(const ZELVANE_DATA& d);

// A value as these notes name it: "0", else its text at 8 significant
// digits without blanks ("1.5", "-2.0E-03", "NaN").
std::string noteValue(double v);

// A count as these notes name it: its digits without blanks ("12", "-3").
std::string countValue(long long n);

}  // namespace zv
