#pragma once
// The event handler: one window event per call. Keys and the Commands and
// File menu items become command codes, latched until a caller asks for one;
// key presses and clicks move the text cursor; the open and save dialogs,
// repaint, Escape, File/Exit, close requests, the help items and the hard
// copy items are handled here.
#include <string>
#include <system_error>

#include "app/program.h"
#include "plot/event_handler.h"

namespace zv {

// Every argument is optional: a null pointer is an output nobody asked for.
struct WincheckArgs {
  std::string* FILE_NAME = nullptr;  // name confirmed in the save dialog of the S handed over, else blank
  int* KEY = nullptr;                // the latched code (then cleared), else 0
  bool* REDRAW = nullptr;            // a repaint came while there was no picture (then cleared)
  int* MOUSEX = nullptr;             // the text cursor IX
  int* MOUSEY = nullptr;             // the text cursor IY
  bool WAIT = false;                 // wait for the next event; else take a pending one, if any
};

// Codes delivered besides typed keys.
inline constexpr int CODE_OPEN = 35;         // '#': File/Open
inline constexpr int CODE_SAVE = 83;         // 'S': File/Save
inline constexpr int CODE_EDIT = 580;        // File/Edit
inline constexpr int CODE_EDIT_CLOSED = 581; // the editor window was closed

void WINCHECK(Program& p, const WincheckArgs& args = {});

// The name confirmed in the file dialog of `code` (CODE_OPEN or CODE_SAVE)
// and not yet handed over (then blanked and handed over), or blank. A
// selection lives only with the code it was made for and is taken only by
// the command that code runs, once the code is handed over: a later code
// replaces both, and a wait for a new code drops a name the command of its
// code left. So a save takes only a name chosen in its own save dialog.
std::string TAKECHOSENFILE(Program& p, int code);

// The event handler as the screen-text routines and the command screens
// reach it (the text cursor placement, the wait for a key, the close
// requests met in a dialog's loop).
class Winchecker final : public EventHandler {
 public:
  explicit Winchecker(Program& p) : p_(p) {}
  void WINCHECK(int* KEY, int* MOUSEX, int* MOUSEY, bool WAIT) override {
    zv::WINCHECK(p_, {.KEY = KEY, .MOUSEX = MOUSEX, .MOUSEY = MOUSEY, .WAIT = WAIT});
  }
  void CLOSEWARNING(int IWINDOW) override;

 private:
  Program& p_;
};

// Titles of the dialogs, the Escape box text.
inline constexpr const char* OPEN_TITLE = "Select File name";
inline constexpr const char* SAVE_TITLE = "Select File name to save";
std::string ESCAPE_BOX_TEXT(const ZV_CTRL& c);

// Plot-file naming (first call and every driver choice): the stem, the
// extension of driver IDRIVER, the current folder and the first free number.
void PLOTFILESETUP(Program& p);
// HPPSFILE from FULLPATH, BASENAME, ISEQ and HPPSEXT, ISEQ raised past the
// names already taken; number 999 is used whether it exists or not.
void PLOTFILEFREE(WINCHECK_STATE& w);
// The box text that refuses a start when every number from the current one
// to 999 is taken: the names from the lowest number on which all are taken,
// and the folder.
std::string PLOTFILESTAKEN(const Program& p);
// The folder creation of the hard-copy options, so that a test can make it
// fail (a test run as root cannot rely on permissions for that).
class FolderCalls {
 public:
  virtual ~FolderCalls() = default;
  // std::filesystem::create_directories: the folder and each missing level.
  virtual bool createDirectories(const std::string& folder, std::error_code& ec);
};
FolderCalls& systemFolderCalls();

// The hard-copy options dialog, shown again until the plot-file folder
// exists (a missing one is created after a question; a failure to create it
// is shown with the system's reason); then the stem, number and extension
// are taken from the name the user left. "/" separates folders, a "/" in
// column 1 included, and the "." of an extension counts only after the
// last "/".
void PLOTFILEOPTIONS(Program& p, FolderCalls& calls = systemFolderCalls());

}  // namespace zv
