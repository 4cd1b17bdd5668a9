#pragma once
// The save of the text-editor window, the same in every kit: the text
// written over its file as every save writes (whole_file_write.h), after a
// question when the file was changed on disk since the editor read it or
// last wrote it (by the program's own save, say).
#include <functional>
#include <string>

#include "kit/files/file_stamp.h"
#include "kit/files/file_write_calls.h"
#include "kit/files/whole_file_write.h"

namespace kit {

// The question, to be answered Yes (replace) or No (write nothing).
std::string editorChangedText(const std::string& file);

// Writes text over file. `stamp` is the file as the editor read or last
// wrote it; it becomes the file as written. `ask` puts the question and
// returns true for Yes. The file the program holds open (`held`) is not
// written, by any name or link.
FileWriteResult saveEditorText(const std::string& file, const std::string& text, FileStamp& stamp,
                               const std::function<bool(const std::string& question)>& ask,
                               const HeldFile* held = nullptr, FileWriteCalls& calls = systemFileWriteCalls());

}  // namespace kit
