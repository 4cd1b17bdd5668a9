#pragma once
// A program on the real kit whose current data file, line.zvx in a folder
// of its own, is open in File/Edit's editor window. The end of the run is
// caught (kit::ExitRequested) and the last-run file goes to that folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/program.h"
#include "kit/picture_drawing.h"
#include "kit/qt/qt_editor_window.h"
#include "kit/scripted/scripted_os.h"
#include "kit/scripted/scripted_process.h"
#include "tests/qt/qt_kit_app.h"

namespace zv::testing {

inline constexpr const char* EDITED_LINE = "&DATA NT(1)=1, A(1,1)=100 &END\n";

inline std::string slurp(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct QtProgramWithEditor {
  QtProgramWithEditor() : file(QDir(dir.path()).filePath("line.zvx").toStdString()) {
    EXPECT_TRUE(dir.isValid());
    std::ofstream(file, std::ios::binary) << EDITED_LINE;
    os.environment["QXDIR"] = dir.path().toStdString();
    k.os = &os;
    k.process = &process;
    k.drawing = &pictures;
    p.C.FILNAM = "line.zvx";
    p.C.FILPATH = file;
    p.C.IEDITWIN = k.windows->openEditor(-1, -1, 0, -1, "Vexaron Text Editor", file);
    p.C.EDITTING = true;
    editor = qt->windows().editor(p.C.IEDITWIN);
    EXPECT_NE(editor, nullptr);
  }
  // Types at the end of the editor's text, as a user does.
  void type(const QString& text) {
    editor->editor().moveCursor(QTextCursor::End);
    editor->editor().insertPlainText(text);
  }

  std::unique_ptr<kit::QtKit> qt = kit::testing::makeQtKit();
  QTemporaryDir dir;
  std::string file;
  kit::Record record;
  kit::ScriptedOS os{record};
  kit::ScriptedProcess process{record};
  kit::PictureDrawing pictures;
  kit::Kit k = qt->kit();
  Program p{k};
  kit::QtEditorWindow* editor = nullptr;
};

}  // namespace zv::testing
