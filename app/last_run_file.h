#pragma once
// The last-run file ZV95.PRF, shared with the sibling program: one record of
// two slots (1 the sibling's, 2 ours), each with the main window's place and
// size and the last data file opened. Each program rewrites the whole
// record: its own slot with current values, the other byte for byte as it
// was read.
//
// Layout, 548 bytes: a 2-byte header marker (0x81 0x08, the data length 544
// as a sequential-record marker, low byte first); eight little-endian int32
// (X1 X2 Y1 Y2 W1 W2 H1 H2); two 256-byte blank-padded names; a 2-byte
// trailer marker (0x08 0x89, 546 high byte first).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/file_information.h"
#include "kit/files/whole_file_write.h"
#include "kit/os.h"
#include "kit/windows.h"

namespace zv {

inline constexpr int LASTRUN_NAMELENGTH = 256;
inline constexpr int LASTRUN_DATALENGTH = 8 * 4 + 2 * LASTRUN_NAMELENGTH;  // 544

struct ZVLASTRUNDATA {
  // Per slot, index 1 (the sibling) and 2 (this program); -1 = none.
  std::array<int, 3> MAINWINDOWX{0, -1, -1};
  std::array<int, 3> MAINWINDOWY{0, -1, -1};
  std::array<int, 3> MAINWINDOWWIDTH{0, -1, -1};
  std::array<int, 3> MAINWINDOWHEIGHT{0, -1, -1};
  std::array<std::string, 3> LASTFILEOPENED{};
  std::array<std::string, 3> LASTFILEFIELD{};  // the 256 bytes of each name as read; blank when none was
  std::string PRFFILENAME = "ZV95.PRF";
  std::string LASTRUNPRFFILE;  // the file read or written in this run; blank until one was
  std::string LASTDIR;
  std::string LASTFILE;
  int CODE_INDEX = 0;  // this program's slot, 2 from start-up on
};

// The record as the file holds it, and back. DECODE takes a record only
// when the frame is whole: header and trailer markers agree with a data
// length of at least 544 bytes and the bytes are all there.
std::vector<unsigned char> ENCODELASTRUN(const ZVLASTRUNDATA& R);
bool DECODELASTRUN(const std::vector<unsigned char>& bytes, ZVLASTRUNDATA& R);

// Sets the defaults, finds the file (ZVDIR, then along PATH) and reads it.
void RDZVLASTRUNINFO(ZVLASTRUNDATA& R, FILEINFORMATION& FI, kit::OperatingSystem& os);

// The file the record is written to: the one read or written in this run,
// else ZV95.PRF in QXDIR, else along PATH, else beside ZV.INI found along
// PATH; blank when there is none.
std::string LASTRUNTARGET(const ZVLASTRUNDATA& R, FILEINFORMATION& FI, kit::OperatingSystem& os);

// Stores FILEINUSE's full path and the main window's geometry in slot II
// and writes the record; the file then holds the record alone. False when
// no file was chosen or the write failed; nothing is reported to the user.
// The file the program holds open (`held`) is not written, by any name.
bool WRZVLASTRUNINFO(ZVLASTRUNDATA& R, FILEINFORMATION& FI, kit::OperatingSystem& os, kit::Windows& windows,
                     const std::string& FILEINUSE, int II, const kit::HeldFile* held = nullptr,
                     kit::FileWriteCalls& calls = kit::systemFileWriteCalls());

// Makes the folder of LASTFILESPEC (or its nearest existing parent) the
// current folder. LASTDIR_ = that folder (with "/" when it is the file's own
// folder), blank when none; LASTFILE = the file's name when it exists there.
void ZVLASTDIRECTORY(const std::string& LASTFILESPEC, std::string& LASTDIR_, std::string& LASTFILE);

}  // namespace zv
