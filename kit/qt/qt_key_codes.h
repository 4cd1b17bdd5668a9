#pragma once
// Key codes as the program reads them: the character as typed, Escape 27,
// function key n as 300 + n.
#include <QString>

namespace kit {

// 0 for a key the program never sees (a modifier alone, a key without a
// character of one byte).
int keyCodeFor(int qtKey, const QString& text);

}  // namespace kit
