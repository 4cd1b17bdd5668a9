/*
 * Converts between a file's bytes and the editor's text. Reading detects CR LF line ends and valid
 * UTF-8, falling back to Latin-1. It swaps each character the document would alter for a lone low
 * surrogate. Writing reverses the swap and turns each line break into the form's line end. It
 * refuses characters the form cannot hold, reporting their line and column.
 */
#include "kit/qt/editor_text.h"

#include <QObject>
#include <QStringDecoder>
#include <utility>

namespace kit {

namespace {

// A file's character the document would not keep, and what the text holds
// in its place.
constexpr std::pair<char16_t, char16_t> STAND_INS[] = {
    {u'\r', 0xDC0D}, {0x2028, 0xDC28}, {0x2029, 0xDC29}, {0xFDD0, 0xDDD0}, {0xFDD1, 0xDDD1}};

char16_t standInFor(char16_t c) {
  for (const auto& [original, standIn] : STAND_INS)
    if (c == original) return standIn;
  return c;
}

// 0 when `c` stands in for no character.
char16_t originalOf(char16_t c) {
  for (const auto& [original, standIn] : STAND_INS)
    if (c == standIn) return original;
  return 0;
}

bool isLineBreak(char16_t c) { return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator; }

QString codeText(char32_t code) { return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

EditorText editorTextFromBytes(const QByteArray& bytes) {
  EditorText t;
  const qsizetype ends = bytes.count('\n');
  // CR LF counts only when every LF follows a CR and no CR stands elsewhere; a file without LF
  // keeps crlf false.
  t.form.crlf = ends > 0 && bytes.count("\r\n") == ends && bytes.count('\r') == ends;
  const QByteArray body = t.form.crlf ? QByteArray(bytes).replace("\r\n", "\n") : bytes;
  // A BOM is a character of the file like any other: kept, and written back.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  t.text = utf8.decode(body);
  t.form.utf8 = !utf8.hasError();
  // Any invalid UTF-8 makes the whole file Latin-1, where each byte decodes to one character.
  if (!t.form.utf8) t.text = QString::fromLatin1(body);
  for (QChar& c : t.text) c = QChar(standInFor(c.unicode()));
  return t;
}

EditorBytes editorTextToBytes(const QString& text, const EditorTextForm& form) {
  const QString lineEnd = form.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString out;
  out.reserve(text.size());
  int line = 1, column = 1;
  for (qsizetype i = 0; i < text.size(); ++i, ++column) {
    const char16_t c = text[i].unicode();
    if (isLineBreak(c)) {
      out += lineEnd;
      ++line;
      // The loop's increment turns this 0 into column 1 for the next line.
      column = 0;
      continue;
    }
    char32_t code = c;
    // A proper pair is copied whole and checked below as one code point.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
      out += text[i];
      out += text[++i];
    } else if (const char16_t original = originalOf(c)) {
      code = original;
      out += QChar(original);
    } else if (QChar::isSurrogate(c)) {
      return {{},
              QObject::tr("Line %1, column %2 holds %3, half of a UTF-16 surrogate pair, which is no character and "
                          "cannot be written.")
                  .arg(line)
                  .arg(column)
                  .arg(codeText(code))};
    } else {
      out += QChar(c);
    }
    // In Latin-1 form U+20AC is refused, while U+00E9 passes and toLatin1 writes it as one byte.
    if (!form.utf8 && code > 0xFF)
      return {{},
              QObject::tr("Line %1, column %2 holds \"%3\" (%4), a character ISO 8859-1 does not have: this file "
                          "was not UTF-8 when it was read, so it is written back in ISO 8859-1, one byte a "
                          "character.")
                  .arg(line)
                  .arg(column)
                  .arg(QString::fromUcs4(&code, 1), codeText(code))};
  }
  return {form.utf8 ? out.toUtf8() : out.toLatin1(), {}};
}

}  // namespace kit
