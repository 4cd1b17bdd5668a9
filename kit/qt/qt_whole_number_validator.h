#pragma once
// The validator of an integer field: the field takes what readWholeNumber
// reads (and the start of it while it is typed), and nothing else. Qt's
// QIntValidator follows the locale, so it takes "1,000" and numbers past the
// int range, which the program would then read as 0.
#include <QValidator>

namespace kit {

class WholeNumberValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace kit
