#pragma once
// A file's bytes as the text-editor window's text, and that text back as
// bytes, so that a save changes only what was edited. A file of valid UTF-8
// is read and written as UTF-8; any other as ISO 8859-1, one character a
// byte. A file whose every line end is CR LF shows bare line breaks and is
// written with CR LF again; any other keeps its bytes as they are, a lone
// CR, a BOM and NUL bytes included.
//
// A QTextDocument turns CR, U+2029, U+FDD0 and U+FDD1 into line breaks of
// its own, and Shift+Enter types U+2028. The text stands in for each of
// these read from the file with a lone low surrogate (U+DC0D for CR), which
// no UTF-8 or ISO 8859-1 file decodes to and no keyboard types, so that the
// document's own breaks and the file's characters stay apart.
#include <QByteArray>
#include <QString>

namespace kit {

// How a file's bytes were read, so that its save writes them the same way.
struct EditorTextForm {
  bool utf8 = true;   // valid UTF-8; else ISO 8859-1
  bool crlf = false;  // every line end was CR LF
};

struct EditorText {
  QString text;  // line breaks as "\n", with the stand-ins above
  EditorTextForm form;
};

struct EditorBytes {
  QByteArray bytes;
  QString refused;  // set when the text holds a character the form cannot write: then no bytes
};

EditorText editorTextFromBytes(const QByteArray& bytes);

// `text` as the document gives it (toRawText: line breaks U+2029, U+2028
// or "\n"); each line break is written as the form's line end.
EditorBytes editorTextToBytes(const QString& text, const EditorTextForm& form);

}  // namespace kit
