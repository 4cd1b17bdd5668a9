#pragma once
// Program control: constants, version texts, settings, file names and paths,
// window and picture state, switches and the shared text buffers. One
// instance per run, owned by the program object and passed by reference.
#include <array>
#include <string>

namespace zv {

struct ZV_CTRL {
  // Constants. PI and its fractions stay 0 until the first data file is read.
  double CLIGHT = 299.792458;  // m per microsecond
  double PI = 0.0;
  double PIOVER2 = 0.0;
  double PIOVER4 = 0.0;
  double PIOVER180 = 0.0;
  double TWOPI = 0.0;

  std::string VERSION = "2006.02";
  std::string RELEASED = "1-12-2006";
  std::string CRTN = "\r";
  std::string CRCR = "\r\r";
  std::string NLN = "\r\n";
  std::string CODENAME;     // "Zelvane" from start-up on
  std::string CAPCODENAME;  // "ZELVANE" from start-up on

  // Settings (defaults set again by the settings reader before it reads).
  bool ALWAYSBROWSE = true;
  bool ROTATEWARNING = true;
  bool KEYBOARDEKEYACTIVE = true;
  bool KEYBOARDEKEYWARNING = true;
  bool ESCAPEKEYACTIVE = true;
  bool ESCAPEKEYWARNING = true;
  bool CLOSEREQUESTWARNING = false;
  bool STARTNEWLOG = false;
  int MAXELEMENTS = 10000;
  bool USESAVEDSETTINGS = true;
  std::string HARDCOPYDRIVER;  // text 4
  std::string SAVESETTINGSTO = "Local Directory";
  int MESSAGETIME = 10;

  // The settings file found.
  std::string INIFILE;
  std::string INIPATH;
  std::string INIDATE;  // text 24
  int INISIZE = 0;
  int INIERROR = 0;
  std::string PROGNAME;

  // Files and paths (texts of 256 unless said otherwise).
  std::string FILNAM;
  std::string FILPATH;
  std::string FILDIR;
  std::string FILDATE;  // text 24
  int FILSIZE = 0;
  std::string EXTENSION;  // text 4
  int IM = 0;
  std::string EDITFILE;
  std::string FNAME;
  std::string LOGFILE;
  std::string STARTDIR;
  std::string THISDIR;
  std::string COM;
  std::string COM1;
  std::string DATE;  // text 10
  std::string TIME;  // text 10
  std::string ZONE;  // text 10
  std::array<int, 8> TVALUES{};  // year, month, day, zone minutes, hour, minute, second, ms

  // Windows and picture.
  int MAINWINXPOS = -1;
  int MAINWINYPOS = -1;
  int MAINWINWIDTH = -1;
  int MAINWINHEIGHT = -1;
  int EDITWINXPOS = -1;
  int EDITWINYPOS = -1;
  int EDITWINWIDTH = -1;
  int EDITWINHEIGHT = -1;
  int IEDITWIN = 0;
  bool EDITTING = false;
  int IWINWID = 0;
  int IWINHGT = 0;
  int HELPWINXPOS = 0;
  int HELPWINYPOS = 0;
  int IHANDLE = 0;  // off-screen picture; 0 = none yet
  int IW = 0;
  int IH = 0;
  bool HARDCOPY = false;
  int IAPER = 0;  // aperture/profile file: 0 closed, 1 or 2 open
  bool LOGON = false;

  // Text buffers.
  std::string CBUF;                 // text 400, one screen line
  std::array<std::string, 6> PBUF;  // text 100 each
  std::string TITLE;                // text 80
  std::string FMATARR;              // text 64
  std::string TBUF;                 // text 12, hh:mm:ss.sss
  std::string DBUF;                 // text 10, MM/DD/YYYY
  std::string LONGMSG;              // text 2000
  std::string ISTR1;                // text 256
};

}  // namespace zv
