/*
 * Runs the aperture command: the first call opens an aperture table file and writes its headers,
 * and later calls change the multiplication factor or close the file. APER picks the path by
 * IAPER, where 0 means no file is open. opening sets IAPER to 1 once the file and headers are
 * ready; change sets it to 2 when a positive factor starts a new table header; APERCLOSE sets it
 * back to 0. Both paths read the factor through dialog 101, keep the typed text in BCD and store
 * the factor in AFCTOR.
 */
#include "screens/aperture.h"

#include "plot/screen_text.h"
#include "resources/dialog_ids.h"
#include "resources/file_filters.h"
#include "text/fortran_format.h"
#include "text/number_word.h"

namespace zv {

namespace {

using namespace fmt;

constexpr const char* READ_ERROR = " ERROR in reading Aper Factor";
constexpr const char* OPEN_ERROR = " ERROR in opening Aper File";

// Cuts or pads s to exactly n characters, so "abc" with n = 5 becomes "abc  ". The fixed-width
// header fields rely on this.
std::string padded(const std::string& s, std::size_t n) {
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}

void box(PlotContext& p, kit::BoxIcon icon, const std::string& text) {
  p.kit.boxes->messageBox(kit::BoxButtons::Ok, icon, 1, text, "Information");
}

void writeLines(ApertureStream& out, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) out.line(l);
  out.flush();
}

// Dialog 101 with the title; the factor typed, or none for Cancel. Every
// event but its push buttons is taken and has no effect.
std::optional<std::string> askFactor(ApertureCommand& x, const char* title, bool blank) {
  kit::Dialogs& dlg = *x.p.kit.dialogs;
  dlg.select(IDD_INPUTTEXT);
  // Only the opening prompt clears the field; the change prompt shows the last text typed.
  if (blank) dlg.putString(IDF_STRING1, "");
  dlg.title(title);
  dlg.show(-1, -1);
  dlg.setField(IDF_STRING1);
  for (;;) {
    kit::WIN_MESSAGE m;
    // Only the OK and Cancel push buttons end the loop.
    if (x.p.kit.events->wait(m) != kit::EV_PUSHBUTTON || (m.VALUE1 != IDOK && m.VALUE1 != IDCANCEL)) continue;
    // Dialog 101 is selected again before hide, so that hide acts on this dialog.
    dlg.select(IDD_INPUTTEXT);
    dlg.hide();
    if (m.VALUE1 == IDCANCEL) return std::nullopt;
    // The answer is cut to 64 characters, kept in BCD and returned.
    x.s.BCD = dlg.getString(IDF_STRING1).substr(0, 64);
    return x.s.BCD;
  }
}

// The file chosen for the table; false, with the box, when none is chosen,
// when it is a file the program writes otherwise (the data file, the log,
// the last-run file), or when it cannot be made or is no plain file (the box
// then says why).
bool openFile(ApertureCommand& x) {
  ZV_CTRL& c = x.p.c;
  const auto chosen = x.p.kit.files->selectFile(kit::FileDialogMode::SaveKeepFolder, FILEFILTERS(APERTURE_FILTER_TEXT),
                                                x.s.FLNM, "Select File name for Aperture File:");
  // An empty name counts the same as no choice.
  if (!chosen || chosen->empty()) {
    box(x.p, kit::BoxIcon::Exclamation, OPEN_ERROR);
    return false;
  }
  x.s.FLNM = *chosen;
  // A name that is the same file as any refused entry is turned down with that entry's reason.
  for (const ApertureRefusal& r : x.refused)
    if (kit::sameFile(x.s.FLNM, r.file)) {
      box(x.p, kit::BoxIcon::Exclamation, OPEN_ERROR + c.CRTN + r.why);
      return false;
    }
  if (!x.file.open(x.s.FLNM)) {
    box(x.p, kit::BoxIcon::Exclamation, OPEN_ERROR + c.CRTN + x.file.whyNotOpened());
    return false;
  }
  return true;
}

void opening(ApertureCommand& x) {
  const std::optional<std::string> typed = askFactor(x, " Enter aperture multiplication factor:", true);
  if (!typed) return;
  const std::optional<double> factor = apertureFactor(*typed);
  // When opening, zero and negative factors are refused. In change, the same values close the file
  // instead.
  if (!factor || *factor <= 0.0) {
    box(x.p, kit::BoxIcon::Exclamation, READ_ERROR);
    return;
  }
  // AFCTOR and IAPER change only after both the factor and the file have been accepted.
  if (!openFile(x)) return;
  x.p.d.AFCTOR = *factor;
  x.p.c.IAPER = 1;
  APERHEADERS(x.p, x.file);
}

// Cancel and an unreadable factor close the file too: whatever the user
// meant, its rows so far are on disk and no later trace adds to it.
void change(ApertureCommand& x) {
  const std::optional<std::string> typed = askFactor(x, "Enter New Aperture Factor or \"0\" to close file:", false);
  if (!typed) {
    APERCLOSE(x.p, x.s, x.file, false);
    return;
  }
  const std::optional<double> factor = apertureFactor(*typed);
  if (!factor) {
    box(x.p, kit::BoxIcon::Exclamation, READ_ERROR);
    APERCLOSE(x.p, x.s, x.file, false);
    return;
  }
  // AFCTOR takes even a zero or negative factor before the file is closed.
  x.p.d.AFCTOR = *factor;
  if (*factor <= 0.0) {
    APERCLOSE(x.p, x.s, x.file, true);
    return;
  }
  x.p.c.IAPER = 2;
  // A positive factor writes a new table header into the same file.
  writeLines(x.file, apertureTableHeader(*factor));
}

}  // namespace

std::optional<double> apertureFactor(const std::string& text) {
  // The factor is the first word, split off by blanks, tabs, newlines or commas; " 1.5, 2" gives
  // "1.5".
  const std::size_t first = text.find_first_not_of(" \t\n,");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t end = text.find_first_of(" \t\n,", first);
  // With no delimiter after the word, npos is passed as the length, so substr takes the rest of
  // the text.
  const NumberWord w = classifyNumber(std::string_view(text).substr(first, end == std::string::npos ? end : end - first));
  // A type of ' ' from classifyNumber marks a word that is not a number.
  if (w.type == ' ') return std::nullopt;
  return w.anumb;
}

std::vector<std::string> apertureFileHeader(const std::string& FILNAM, const std::string& DBUF,
                                            const std::string& COMENT) {
  const std::string name = padded(FILNAM, 20), date = padded(DBUF, 10), comment = padded(COMENT, 60);
  // The padding keeps the columns fixed: the date starts after 11 + 20 + 37 = 68 characters.
  return {write({" FILENAME: ", A(20), X(37), A(10)}, {name, date}), write({" FILE COMMENT: ", A(60)}, {comment})};
}

std::vector<std::string> apertureTableHeader(double AFCTOR) {
  return {write({" ZELVANE PROFILES/APERTURE DATA (Aperture Multiplication Factor= ", F(13, 6), ")"}, {AFCTOR}),
          " (all units =  mm)",
          " Values at Point of Maximum Beam Extent:",
          std::string(50, ' ') + "Factor*  Factor*  Circular",
          "  TRACE" + std::string(8, ' ') + "Radial   Radial" + std::string(19, ' ') + " Profile  Profile  Beampipe",
          " Element      Profile  Profile   Center   Center  +Center  +Center   radius",
          "   No." + std::string(11, ' ') + "X" + std::string(8, ' ') + "Y" + std::string(8, ' ') + "X" +
              std::string(8, ' ') + "Y" + std::string(8, ' ') + "X" + std::string(8, ' ') + "Y" +
              std::string(9, ' ') + "R",
          ""};
}

void APERHEADERS(PlotContext& p, ApertureStream& out) {
  // DATIME refreshes DBUF and TBUF first, so the header carries the date at the moment of writing.
  DATIME(*p.kit.os, p.c.DBUF, p.c.TBUF);
  writeLines(out, apertureFileHeader(p.c.FILNAM, p.c.DBUF, p.d.COMENT));
  writeLines(out, apertureTableHeader(p.d.AFCTOR));
}

void APERCLOSE(PlotContext& p, const APER_STATE& s, ApertureStream& file, bool confirm) {
  ZV_CTRL& c = p.c;
  // The file is closed and IAPER is reset before any box appears, so the state is closed whatever
  // the box shows.
  file.close();
  c.IAPER = 0;
  const std::string closed = "file " + trimRight(s.FLNM) + " closed";
  std::string lost;
  // The gone and incomplete texts are read after the close, and each non-empty one is added on its
  // own line.
  for (const std::string& why : {file.goneText(), file.incompleteText()})
    if (!why.empty()) lost += c.CRTN + why;
  // A loss report is shown even when confirm is false; the plain notice appears only when confirm
  // is true and nothing was lost.
  if (!lost.empty()) box(p, kit::BoxIcon::Exclamation, closed + lost);
  else if (confirm) box(p, kit::BoxIcon::Information, closed);
}

void APER(ApertureCommand& x) {
  POSITN(x.p);
  // The prompt depends on IAPER: 0 asks for a factor to open a file, and any other value asks for
  // a new factor or 0 to close.
  if (x.p.c.IAPER == 0) opening(x);
  else change(x);
}

}  // namespace zv
