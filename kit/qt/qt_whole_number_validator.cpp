/*
 * Accepts text that readWholeNumber reads, marks text that startsWholeNumber allows as
 * Intermediate so typing can go on, and rejects the rest; the cursor position is not used.
 */
#include "kit/qt/qt_whole_number_validator.h"

#include "kit/dialog_cells.h"

namespace kit {

QValidator::State WholeNumberValidator::validate(QString& input, int& /*pos*/) const {
  const std::string text = input.toStdString();
  int value = 0;
  if (readWholeNumber(text, value)) return Acceptable;
  return startsWholeNumber(text) ? Intermediate : Invalid;
}

}  // namespace kit
