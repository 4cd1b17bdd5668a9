#pragma once
// Command @: opens the aperture/profile file with its factor, or, while it is
// open, takes a new factor (a new table header) or closes it. Every trace
// appends its rows, maxima and summary while the file is open (IAPER 1 or 2).
#include <optional>
#include <string>
#include <vector>

#include "plot/plot_context.h"
#include "screens/aperture_stream.h"

namespace zv {

// What the command keeps between calls.
struct APER_STATE {
  std::string FLNM;  // the file's full path as chosen, proposed the next time
  std::string BCD;   // the factor as typed
};

// A file the aperture file may not be (the data file, the log ...), and the
// line that says why.
struct ApertureRefusal {
  std::string file;
  std::string why;
};

struct ApertureCommand {
  PlotContext& p;
  APER_STATE& s;
  ApertureStream& file;  // open while IAPER is 1 or 2
  std::vector<ApertureRefusal> refused = {};
};

// Why another write onto the open aperture file is refused.
inline constexpr const char* APERTURE_HELD_TEXT =
    "It is the open aperture file, which every trace writes its rows to: @, then 0, closes it.";
// The open aperture file as held; none while it is closed.
inline kit::HeldFile APERTUREHELD(const ApertureStream& file) { return file.held(APERTURE_HELD_TEXT); }

void APER(ApertureCommand& x);

// Closes the open aperture file: the closing box when `confirm`, and always
// when a write to the file failed or its name no longer reached it, so that
// the loss is told again.
void APERCLOSE(PlotContext& p, const APER_STATE& s, ApertureStream& file, bool confirm);

// The file header (the data file's name, the date, the file comment) and the
// table header with the factor, as the file is opened with; also written
// when a data file is read while the file is open, so that every row stands
// under the name of its line.
void APERHEADERS(PlotContext& p, ApertureStream& out);

std::vector<std::string> apertureFileHeader(const std::string& FILNAM, const std::string& DBUF,
                                            const std::string& COMENT);
std::vector<std::string> apertureTableHeader(double AFCTOR);

// The factor as typed: the first word of the text, when it is a number.
std::optional<double> apertureFactor(const std::string& text);

}  // namespace zv
