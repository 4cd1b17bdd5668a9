#pragma once
// File names and folders on a POSIX system: whether a file exists, where a
// bare or partial name really is (the current folder, then the folders of
// PATH), its full name, date and size, the bare name and extension of a
// path, changing the current folder, and making a folder with its parents.
// Paths keep their case; "/" separates folders; an absolute path starts
// with "/".
#include <string>

#include "kit/os.h"

namespace zv {

// What the last folder listing of FINDFILE or FINDONPATH found.
struct FILEINFORMATION {
  std::string FILENAME;  // bare name of the file found, blank when none
  long long IFSIZE = 0;  // its size in bytes
  long long IFDATE = 0;  // its modification time, seconds since the epoch
};

// False for a blank name; else whether a regular file of that name exists
// (a relative name is taken in the current folder).
bool FEXIST(const std::string& NAME);

// The bare name of FULL without folder and extension; LEN = the 1-based
// column of that name's last character in FULL; EXT = the text after the
// last dot of the last component, blank when none.
std::string FILENAME_ONLY(const std::string& FULL, int& LEN, std::string& EXT);

// The current folder; blank when it cannot be had.
std::string CURDIR();

// Joins a folder and a file name into a full name; blank when a "../.."
// form climbs above the root.
std::string BUILDNAME(const std::string& FOLDERNAME, const std::string& NAME);

// Full name of the first file NAME found in the folders of PATH (from the
// kit's environment, split at ":"); blank when none.
std::string FINDONPATH(FILEINFORMATION& FI, kit::OperatingSystem& os, const std::string& NAME);

// Full name of the file NAME designates: a bare name in the current folder,
// else along PATH; a name with a folder only in that folder. Blank when none.
std::string FINDFILE(FILEINFORMATION& FI, kit::OperatingSystem& os, const std::string& NAME);

// FULL = FINDFILE(NAME); DATETEXT (" 3-05-2006   9:07:04") and SIZE describe
// it when FULL is not blank.
void FILEINFO(FILEINFORMATION& FI, kit::OperatingSystem& os, const std::string& NAME, std::string& FULL,
              std::string& DATETEXT, int& SIZE);

// The date text of a modification time, in local time: month and hour in
// two columns (blank before a single digit), day, minute and second in two
// digits, the year in four.
std::string FILEDATETEXT(long long secondsSinceEpoch);

// Whether NAME is an existing folder.
bool DIREXISTS(const std::string& NAME);

// FOLDER + "/" (unless it ends in one) + NAME.
std::string INFOLDER(std::string FOLDER, const std::string& NAME);

// The value of an environment variable from the kit; blank when unset.
std::string ENVVALUE(kit::OperatingSystem& os, const std::string& NAME);

// Makes FOLDERNAME the current folder. ISTAT 0 done, 1 no such folder,
// 13 the change failed.
void CHANGEDIR(const std::string& FOLDERNAME, int& ISTAT);

// Creates every missing level of FOLDER. ISTAT 0 when the folder exists
// afterwards; 1 when FOLDER is not absolute or could not be made.
void MKDIRS(const std::string& FOLDER, int& ISTAT);

}  // namespace zv
