/*
 * Maps a Qt key and its text to the program's key code: Escape 27, F1 to F12 as 301 to 312, Return
 * and Enter 13, otherwise the first character when it lies in 1..255, else 0.
 */
#include "kit/qt/qt_key_codes.h"

#include <Qt>

namespace kit {

int keyCodeFor(int qtKey, const QString& text) {
  if (qtKey == Qt::Key_Escape) return 27;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 300 + (qtKey - Qt::Key_F1 + 1);
  if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return 13;
  if (text.isEmpty()) return 0;
  const char16_t c = text.at(0).unicode();
  return c > 0 && c < 256 ? static_cast<int>(c) : 0;
}

}  // namespace kit
