#pragma once
// What the event handler keeps from one call to the next for the whole run.
#include <string>

#include "kit/events.h"

namespace zv {

struct WINCHECK_STATE {
  bool FIRSTTIME = true;      // the first call has not yet happened
  int MSGTYPE = 0;            // the event of the current call
  kit::WIN_MESSAGE MESG;
  int LKEY = 0;               // latched command code
  bool KEYPRESS = false;      // a code is latched
  bool FILESELECTED = false;  // a file dialog was confirmed, its name (FNAME) not yet handed over
  int FILECODE = 0;           // the code that selection was made for (CODE_OPEN or CODE_SAVE)
  bool EXPO = false;          // a repaint came while there was no picture; not yet reported
  bool EDITCLOSED = false;    // a latched 581 was replaced by a later code; handed over after it

  // Hard copy: driver, units, help page and the next plot file.
  int IDRIVER = 3;
  int IUNITS = 0;
  int IPAGE = 0;
  int ISEQ = 0;
  std::string BASENAME;  // stem of 5; blank for drivers that write no named file
  std::string SQFILE;    // ISEQ in three digits
  std::string HPPSEXT;   // extension with its dot
  std::string FULLPATH;  // folder of plot files, with a trailing separator
  std::string HPPSFILE;  // FULLPATH + BASENAME + SQFILE + HPPSEXT
};

}  // namespace zv
