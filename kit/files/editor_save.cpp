#include "kit/files/editor_save.h"

namespace kit {

std::string editorChangedText(const std::string& file) {
  return file + " was changed on disk since the editor read it: replace it with the editor's text?";
}

// Saves the editor's text through WRITEWHOLEFILE, turning its changed-on-disk check into the
// user's question.
FileWriteResult saveEditorText(const std::string& file, const std::string& text, FileStamp& stamp,
                               const std::function<bool(const std::string& question)>& ask, const HeldFile* held,
                               FileWriteCalls& calls) {
  const FileWriteResult r =
      WRITEWHOLEFILE(file, text,
                     {.calls = &calls,
                      .known = &stamp,
                      .replaceChanged = [&] { return ask(editorChangedText(file)); },
                      .held = held});
  // The stamp moves only on a write, so after a No or a failure the next save still compares with
  // the file as the editor last knew it.
  if (r.written()) stamp = r.stamp;
  return r;
}

}  // namespace kit
