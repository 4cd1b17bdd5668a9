// The editor's text from a file's bytes and back: which files count as
// UTF-8 and which as CR LF, what the editor shows, that every byte comes
// back through a real QTextDocument with text typed at the end, and which
// characters a save refuses.
#include "kit/qt/editor_text.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "tests/qt/qt_kit_app.h"

namespace kit {
namespace {

using namespace Qt::StringLiterals;

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray bytesOf(const char (&s)[N]) {
  return QByteArray(s, static_cast<qsizetype>(N - 1));
}

std::string hex(const QByteArray& b) { return b.toHex(' ').toStdString(); }

TEST(EditorText, ValidUtf8IsUtf8AndAnythingElseIsOneCharacterAByte) {
  struct Case {
    QByteArray bytes;
    bool utf8;
    QString shown;
  } cases[] = {
      {bytesOf(""), true, u""_s},
      {bytesOf("caf\xc3\xa9 \xc2\xb5" "A"), true, u"café µA"_s},
      {bytesOf("\xef\xbb\xbf&DATA"), true, u"\uFEFF&DATA"_s},          // a BOM stays a character
      {bytesOf("a\0b"), true, QString::fromUtf16(u"a\0b", 3)},                      // NUL kept
      {bytesOf("\xc2\x80"), true, u"\u0080"_s},                         // the lowest two-byte form
      {bytesOf("\xed\x9f\xbf"), true, u"\uD7FF"_s},                     // just below the surrogates
      {bytesOf("\xf4\x8f\xbf\xbf"), true, QString::fromUcs4(U"\U0010FFFF", 1)},  // the last code point
      {bytesOf("\xf0\x9f\x98\x80"), true, QString::fromUcs4(U"\U0001F600", 1)},
      {bytesOf("caf\xe9"), false, u"café"_s},
      {bytesOf("caf\xc3\xa9 \xe9"), false, u"cafÃ© é"_s},  // one stray byte makes the whole file ISO 8859-1
      {bytesOf("caf\xc3"), false, u"cafÃ"_s},               // a sequence cut short at the end
      {bytesOf("\xc1\xbf"), false, u"Á¿"_s},                // overlong
      {bytesOf("\xed\xa0\x80"), false, u"í\u00A0\u0080"_s},  // a surrogate encoded
      {bytesOf("\xf4\x90\x80\x80"), false, u"ô\u0090\u0080\u0080"_s},  // beyond U+10FFFF
      {bytesOf("\xa0\x85\x9f\xff\0"), false, QString::fromUtf16(u"\u00A0\u0085\u009F\u00FF\0", 5)},
  };
  for (const Case& c : cases) {
    const EditorText t = editorTextFromBytes(c.bytes);
    EXPECT_EQ(t.form.utf8, c.utf8) << hex(c.bytes);
    EXPECT_EQ(t.text.toStdString(), c.shown.toStdString()) << hex(c.bytes);
    const EditorBytes back = editorTextToBytes(t.text, t.form);
    EXPECT_TRUE(back.refused.isEmpty()) << hex(c.bytes);
    EXPECT_EQ(hex(back.bytes), hex(c.bytes));
  }
}

TEST(EditorText, CrLfOnlyWhenEveryLineEndIsCrLf) {
  struct Case {
    QByteArray bytes;
    bool crlf;
  } cases[] = {
      {bytesOf("a\r\nb\r\n"), true}, {bytesOf("a\r\nb"), true},     {bytesOf("\r\n"), true},
      {bytesOf("a\r\nb\n"), false},  {bytesOf("a\nb\r\n"), false},  {bytesOf("a\r\n\r"), false},
      {bytesOf("\r\r\n"), false},    {bytesOf("a\rb\r"), false},    {bytesOf("a\n"), false},
      {bytesOf("a"), false},         {bytesOf(""), false},
  };
  for (const Case& c : cases) {
    const EditorText t = editorTextFromBytes(c.bytes);
    EXPECT_EQ(t.form.crlf, c.crlf) << hex(c.bytes);
    // A CR LF file shows bare line breaks and no CR at all.
    if (c.crlf) {
      EXPECT_EQ(t.text.toStdString(), QString::fromLatin1(c.bytes).replace(u"\r\n"_s, u"\n"_s).toStdString())
          << hex(c.bytes);
    }
    EXPECT_EQ(hex(editorTextToBytes(t.text, t.form).bytes), hex(c.bytes));
  }
  EXPECT_EQ(editorTextFromBytes(bytesOf("! r\xe9" "f\r\n&DATA /\r\n")).text.toStdString(), "! réf\n&DATA /\n");
}

// Through the document the editor window holds, as a user leaves it after
// typing at the end: everything read comes back, and only the end differs.
TEST(EditorText, EveryByteComesBackThroughTheDocumentWithTypingAtTheEnd) {
  testing::qtApp();
  struct Case {
    const char* what;
    QByteArray bytes;
    QByteArray typedAs;  // "X", a line break, "Y", as the file writes them
  } cases[] = {
      {"lone CR, CR LF, LF, NUL, NBSP, C1 bytes",
       bytesOf("a\rb\r\nc\n\0\xa0\x85\x9f\xe9"), bytesOf("X\nY")},
      {"CR ends only", bytesOf("a\rb\r"), bytesOf("X\nY")},
      {"UTF-8 with the characters a document turns into line breaks",
       bytesOf("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\xef\xb7\x90" "d\xef\xb7\x91" "e\r\xc2\xa0\n"), bytesOf("X\nY")},
      {"UTF-8 CR LF with a BOM and U+2028", bytesOf("\xef\xbb\xbf" "a\xe2\x80\xa8" "b\r\n\0\r\n"),
       bytesOf("X\r\nY")},
      {"ISO 8859-1 CR LF", bytesOf("! beam 5 \xb5" "A, r\xe9" "f. caf\xe9\r\n"), bytesOf("X\r\nY")},
      {"empty", bytesOf(""), bytesOf("X\nY")},
  };
  for (const Case& c : cases) {
    QPlainTextEdit edit;
    const EditorText t = editorTextFromBytes(c.bytes);
    edit.setPlainText(t.text);
    const EditorBytes unchanged = editorTextToBytes(edit.document()->toRawText(), t.form);
    EXPECT_EQ(hex(unchanged.bytes), hex(c.bytes)) << c.what;
    // A typed line break is U+2029 in the document, Shift+Enter's U+2028:
    // both are the file's line end.
    for (const QChar typedBreak : {QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)}) {
      QPlainTextEdit typed;
      typed.setPlainText(t.text);
      typed.moveCursor(QTextCursor::End);
      typed.textCursor().insertText(u"X"_s + typedBreak + u"Y"_s);
      const EditorBytes saved = editorTextToBytes(typed.document()->toRawText(), t.form);
      EXPECT_TRUE(saved.refused.isEmpty()) << c.what;
      EXPECT_EQ(hex(saved.bytes), hex(c.bytes + c.typedAs)) << c.what;
    }
  }
}

TEST(EditorText, ACharacterTheFileCannotHoldIsRefusedWithItsPlace) {
  const EditorTextForm latin1CrLf{false, true}, utf8{true, false};
  // The boundary: U+00FF is a byte of ISO 8859-1, U+0100 is not.
  EXPECT_EQ(hex(editorTextToBytes(u"\u00FF\n"_s, latin1CrLf).bytes), "ff 0d 0a");
  struct Case {
    QString text;
    EditorTextForm form;
    std::string refused;
  } cases[] = {
      {u"ab\ncd\u0100"_s, latin1CrLf,
       "Line 2, column 3 holds \"\u0100\" (U+0100), a character ISO 8859-1 does not have: this file was not UTF-8 "
       "when it was read, so it is written back in ISO 8859-1, one byte a character."},
      // A pair is one character, and a line break typed with Shift+Enter counts as a line.
      {u"\u00E9\u2028"_s + QString::fromUcs4(U"x\U0001F600\u20AC", 3), latin1CrLf,
       "Line 2, column 2 holds \"\U0001F600\" (U+1F600), a character ISO 8859-1 does not have: this file was not "
       "UTF-8 when it was read, so it is written back in ISO 8859-1, one byte a character."},
      {u"a\u2029b"_s + QChar(0xD800) + u"c"_s, utf8,
       "Line 2, column 2 holds U+D800, half of a UTF-16 surrogate pair, which is no character and cannot be "
       "written."},
  };
  for (const Case& c : cases) {
    const EditorBytes b = editorTextToBytes(c.text, c.form);
    EXPECT_EQ(b.refused.toStdString(), c.refused);
    EXPECT_TRUE(b.bytes.isEmpty());
  }
  // The same characters in a UTF-8 file are written.
  EXPECT_EQ(hex(editorTextToBytes(u"\u0100"_s + QString::fromUcs4(U"\U0001F600", 1), utf8).bytes),
            "c4 80 f0 9f 98 80");
}

}  // namespace
}  // namespace kit
