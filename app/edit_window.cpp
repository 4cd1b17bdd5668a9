#include "app/edit_window.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/data_file_open.h"
#include "app/left_copy_notice.h"
#include "kit/files/in_place_write.h"
#include "resources/menu_ids.h"
#include "resources/string_50002.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

std::string fullPath(const std::string& name) {
  std::error_code ec;
  const fs::path full = fs::absolute(name, ec);
  return ec ? name : full.lexically_normal().string();
}

}  // namespace

kit::WindowGeometry FIRSTEDITORPLACE(const ZV_CTRL& C) {
  // Integer divisions truncate toward zero, so no remembered window (-1)
  // asks for the kit's default place and size (-1, -1, 0, -1).
  kit::WindowGeometry g;
  g.x = C.MAINWINWIDTH / 2 + C.MAINWINXPOS;
  g.y = C.MAINWINHEIGHT / 10 + C.MAINWINYPOS;
  g.width = std::min(C.IWINWID / 2, C.MAINWINWIDTH / 2);
  g.height = C.MAINWINHEIGHT - C.MAINWINHEIGHT / 10;
  return g;
}

void EDITWINDOWOPEN(ZV_CTRL& C, kit::Kit& k) {
  C.EDITFILE = C.FILNAM;
  const auto chosen = k.files->selectFile(kit::FileDialogMode::OpenMustExist, STRING_50002(), C.EDITFILE,
                                          "Select filename");
  if (!chosen || chosen->empty()) return;
  C.EDITFILE = *chosen;
  // A FIFO or a device is there, but holds no text to edit.
  struct stat st {};
  if (::stat(C.EDITFILE.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    k.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1,
                        "This file cannot be edited." + C.CRTN + kit::notPlainFileText(st.st_mode), C.EDITFILE);
    return;
  }
  if (!FEXIST(C.EDITFILE)) {
    k.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, "This file does not exist.", C.EDITFILE);
    return;
  }
  TELLLEFTCOPY(C, k, C.EDITFILE, C.EDITFILE);
  if (C.EDITWINXPOS == -1) {
    const kit::WindowGeometry g = FIRSTEDITORPLACE(C);
    C.EDITWINXPOS = g.x;
    C.EDITWINYPOS = g.y;
    C.EDITWINWIDTH = g.width;
    C.EDITWINHEIGHT = g.height;
  }
  C.IEDITWIN = k.windows->openEditor(C.EDITWINXPOS, C.EDITWINYPOS, C.EDITWINWIDTH, C.EDITWINHEIGHT,
                                     "Vexaron Text Editor", C.EDITFILE);
  k.windows->menuEnable(ID_EDIT, false);  // one editor window at a time
  C.EDITTING = true;
}

bool EDITWINDOWCLOSED(ZV_CTRL& C, SHELLFILES& S, kit::Kit& k, int CODE_INDEX) {
  k.windows->menuEnable(ID_EDIT, true);
  bool OPENEDITTEDFILE = false;
  // The dialog gives a full path and FILNAM is a bare name: the current
  // file is recognised by its full path.
  bool current = !C.FILPATH.empty() && fullPath(C.EDITFILE) == fullPath(C.FILPATH);
  if (!current && k.boxes->messageBox(kit::BoxButtons::YesNo, kit::BoxIcon::Question, 1, "Open the edited file?",
                                      C.EDITFILE) == 1)
    current = true;
  if (current) {
    C.FILNAM = C.EDITFILE;
    OPENNEWFILE(C, S, k, CODE_INDEX);
    OPENEDITTEDFILE = true;
  }
  C.EDITTING = false;
  return OPENEDITTEDFILE;
}

}  // namespace zv
