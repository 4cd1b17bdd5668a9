/*
 * Builds the texts the data-file reader shows for a namelist error. errorWording turns a
 * NamelistError into a long message and an optional one-line summary. typedTextClosing or
 * fileClosing then append the closing sentences and fill a ReaderBox with its buttons, icon and
 * title. Except for error 1, the message opens with a sentence quoting the bad line, and the
 * error's own sentence, when it has one, follows it. appendSentence is the one joining rule used
 * throughout, so trailing blanks of the first part never show before an added sentence.
 */
#include "datafile/namelist_messages.h"

#include "text/fortran_format.h"

namespace zv {

namespace {

const std::string DQ = "\"";

std::string trimRight(std::string s) {
  // For an empty or all-blank string, find_last_not_of gives npos, and npos + 1 wraps to 0, so
  // everything is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string maximumSentence(const NamelistError& e, const FORMATDATA& fd) {
  // An ELEM of only blanks means the entry was typed without indices, so the sentence names no
  // starting element and gives only the count formatted by ICHN.
  if (trimRight(e.ELEM).empty()) return "The maximum allowed is " + ICHN(fd, e.maxEntries) + " entries.";
  return "Starting from element " + trimRight(e.ELEM) + " the maximum allowed is " + ICHN(fd, e.maxEntries) +
         " entries.";
}

}  // namespace

std::string appendSentence(const std::string& msg, const std::string& sentence) {
  const std::string head = trimRight(msg);
  // A blank or empty msg gives the sentence alone, with no leading blank; "Bad line.  " joined to
  // "Fix it." gives "Bad line. Fix it."
  return head.empty() ? sentence : head + " " + sentence;
}

ErrorWording errorWording(const NamelistError& e, const FORMATDATA& fd) {
  const std::string NAME = trimRight(e.NAME);
  // The line is cut to LINELIMIT (320) characters before its trailing blanks go, so an over-long
  // line is quoted by its first 320 characters only.
  const std::string LINE = trimRight(e.LINE.substr(0, LINELIMIT));
  const std::string first = "The line " + DQ + LINE + DQ + " contains a bad data entry.";
  const std::string badLine = "Bad entry on line " + DQ + LINE + DQ;
  std::string own;
  std::optional<std::string> summary;
  // Each case sets its own sentence and its summary. A case that leaves own empty (9 with no name
  // read, 14 with no name, and the default) gets only the opening sentence. The default case also
  // returns no summary.
  switch (e.number) {
    case 1:
      // Error 1 returns at once, so its message does not quote the line and is never cut or joined
      // below.
      return {"An unknown error has occurred trying to read namelist DATA.  Check for a damaged file.",
              std::string("Unreadable line")};
    case 2:
      own = "The isolated character " + DQ + std::string(1, e.C) + DQ + " at position " + ICHN(fd, e.P) +
            " is not a valid entry.";
      summary = "Isolated character at position " + ICHN(fd, e.P);
      break;
    case 3:
      own = "Namelist entry " + NAME +
            " is not followed by a quoted string, or the string is missing a leading quotation mark.";
      summary = "Check quotes on " + NAME;
      break;
    case 4:
      own = "Namelist entry " + NAME + " needs a matching close quotation mark <" + std::string(1, e.Q) + ">.";
      summary = "Check quotes on " + NAME;
      break;
    case 5:
      own = "Array variable " + NAME + " has too many string entries. " + maximumSentence(e, fd);
      summary = "Too many string entries for " + NAME;
      break;
    case 6:
      own = "Variable " + NAME + " has more than one string entry, but only one is allowed.";
      summary = "Too many string entries for " + NAME;
      break;
    case 7:
      own = "The numerical entry " + DQ + e.WORD + DQ +
            (e.singleText ? std::string(" appears where a new variable name is expected.")
                          : " appears where a new variable name or another element of array " + NAME +
                                " is expected.");
      summary = "Number " + DQ + e.WORD + DQ + " appears out of place";
      break;
    case 8:
      own = "No data (or an invalid numerical entry) has been supplied for " + NAME + ".";
      summary = "Bad entry for " + NAME;
      break;
    case 9:
      if (e.nameRead) {
        own = "There are too many numerical entries for " + NAME + ".";
        summary = "Too many entries for " + NAME;
      } else {
        summary = badLine;
      }
      break;
    case 10:
      own = "Variable " + NAME + " is a scalar quantity and cannot include indices.";
      summary = "Parenthesis illegal for scalar " + NAME;
      break;
    case 11:
      own = "Array entry " + NAME + " is missing a right parenthesis.";
      summary = NAME + " is missing " + DQ + ")" + DQ;
      break;
    case 12:
      own = "Array entry " + NAME + " contains no indices between parentheses.";
      summary = NAME + " has missing index";
      break;
    case 13:
      own = e.count <= 1 ? "Array entry " + NAME + " contains a non-integer index."
                         : "Array entry " + NAME + " contains " + ICHN(fd, e.count) + " non-integer indices.";
      summary = NAME + " has a bad index";
      break;
    case 14:
      if (e.arrayTakingValues) {
        own = NAME + " is either an invalid numerical entry or an unrecognized  namelist variable.";
        summary = NAME + " is an invalid entry";
      } else if (!NAME.empty()) {
        own = NAME + " is not a valid  namelist variable.";
        summary = NAME + " is an invalid entry";
      } else {
        summary = badLine;
      }
      break;
    case 15:
    case 16:
      // Errors 15 and 16 share one wording and differ only in "few" or "many".
      own = "Array entry " + NAME + " has too " + (e.number == 15 ? "few" : "many") + " indices.";
      summary = NAME + " has too " + (e.number == 15 ? "few" : "many") + " indices";
      break;
    case 17: {
      const std::string head = "Index" + fmt::integer(e.position, 2);
      own = head + " for array entry " + NAME + " is out of range.  The value must be between 1 and " +
            ICHN(fd, e.extent) + ".";
      summary = head + " for " + NAME + " is out of range";
      break;
    }
    case 18:
      own = "Array variable " + NAME + " has too many numerical entries. " + maximumSentence(e, fd);
      summary = "Too many entries for " + NAME;
      break;
    case ERROR_LINE_TOO_LONG:
      own = "The line is longer than " + ICHN(fd, LINELIMIT) + " characters, the most a data line may hold.";
      summary = "Line longer than " + ICHN(fd, LINELIMIT) + " characters";
      break;
    default:
      break;
  }
  // The summary is cut to 64 characters after it is built, so a long NAME or WORD is cut at the
  // end rather than refused.
  if (summary && summary->size() > 64) summary->resize(64);
  return {own.empty() ? first : appendSentence(first, own), summary};
}

ReaderBox typedTextClosing(const std::string& msg) {
  ReaderBox b;
  b.buttons = ReaderBox::Buttons::Ok;
  b.icon = ReaderBox::Icon::None;
  b.text = appendSentence(
      msg, "Please note the error and make any necessary changes in the dialog box that will appear after clicking OK.");
  b.title = "Input data error";
  return b;
}

ReaderBox fileClosing(const std::string& msg, const std::string& fileName, const ZV_CTRL& c) {
  ReaderBox b;
  // Only the file closing offers Cancel, which the shell's quitAfterReadError turns into ending
  // the program.
  b.buttons = ReaderBox::Buttons::OkCancel;
  b.icon = ReaderBox::Icon::Exclamation;
  // At most the first 256 characters of the name are used, and a blank name falls back to the
  // sentence that names no file.
  const std::string name = trimRight(fileName.substr(0, 256));  // file names are 256 characters
  std::string t = appendSentence(msg, name.empty() ? "Try reloading the input file after fixing this error."
                                                   : "Try reloading file " + name + " after fixing this error.");
  // CRCR opens a new paragraph for the two button instructions, and CRTN puts them on separate
  // lines.
  t = appendSentence(t, c.CRCR + "Press Cancel to quit now." + c.CRTN +
                            "Press OK to continue and open another file from the menu.");
  b.text = t;
  b.title = "Input data error";
  return b;
}

}  // namespace zv
