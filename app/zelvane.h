#pragma once
// The main program: start-up, the choice and reading of the first data file,
// and the command loop. It returns only by ending the process.
#include <string>

#include "app/program.h"

namespace zv {

[[noreturn]] void ZELVANE(Program& p);

// Start-up steps 1 to 14: settings, element table, last-run record, log,
// main window with its geometry, plot space, menu states.
void ZELVANE_STARTUP(Program& p);

// Where the main window opens: at the remembered place when that lies on
// the screen (limits inclusive) and the remembered size fits it, else over
// the whole of a screen at most 800 pixels wide with the larger text cell,
// else where the kit places it.
struct MainWindowPlace {
  int x = -1, y = -1, width = 0, height = 0;
  bool largeTextCell = false;
};
MainWindowPlace mainWindowPlace(int rememberedX, int rememberedY, int rememberedWidth, int rememberedHeight,
                                int screenWidth, int screenHeight);

// The first data file: command line, last file of this program, or browse;
// then opened and read, with the boxes and quits of a failed choice or read.
void CHOOSEFIRSTFILE(Program& p);
// The browse step, repeated until an existing file is chosen (Cancel quits).
void BROWSEFORFILE(Program& p);
// The reading steps after a file was opened: read, and on failure the box
// and a browse; then what depends on the file.
void READINGSTEPS(Program& p);

// The not-found box for a file name; Cancel quits with code 70.
void NOTFOUNDBOX(Program& p, const std::string& title);

// One pass of the command loop: copy the picture, wait for a code, dispatch.
void COMMANDSTEP(Program& p);

// The title bar text without the file: "Zelvane <version> --- Interactive beam transport".
std::string mainTitle(const ZV_CTRL& c);
// The title bar text with the current file: TITLE + " file " + FILNAM.
std::string fileTitle(const ZV_CTRL& c);

}  // namespace zv
