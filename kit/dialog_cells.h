#pragma once
// What both kits share about the contents of dialog fields and grid cells:
// texts kept with "\n" line ends and within a length, numbers read from what
// the user typed, and the cell that keeps its full value beside its text.
#include <string>

#include "kit/dialogs.h"

namespace kit {

// CR LF and CR become "\n"; at most maxLength characters (0: no limit).
std::string fieldText(const std::string& text, int maxLength);

// A whole number as typed: one optional sign and decimal digits, blanks
// around them allowed; false for anything else (a group separator, a second
// sign) or a number outside the int range. What both kits' integer fields
// take and what getInteger reads.
bool readWholeNumber(const std::string& text, int& value);
// A text on the way to a whole number that is none yet: blanks at most and
// a sign alone. An integer field being typed into may hold it; it reads 0.
bool startsWholeNumber(const std::string& text);
// A real number as typed: decimal, with an exponent in E or D (1.5D-3 as the
// data files write it); false for anything else, infinities and NaN included.
bool readRealNumber(const std::string& text, double& value);

struct GridCell {
  std::string text;    // as shown
  double value = 0.0;  // as put (a single-precision value widened)
  bool edited = false; // the user changed the text since the last put
  bool locked = false; // the program barred the user's edits

  void put(double v, std::string shown) {
    value = v;
    text = std::move(shown);
    edited = false;
  }
  // The user's edit of a cell of this kind: false when it is refused (a
  // locked cell, a number cell given no number) or changes nothing; the
  // cell then stays.
  bool edit(CellKind kind, const std::string& typed);
  // The number a get gives: the value put, or the edited text's number.
  double number() const;
  // The same as a whole number: truncated toward zero, 0 when it is no
  // whole number within the int range.
  int whole() const;
};

}  // namespace kit
