#include "app/save_file.h"

#include <filesystem>
#include <system_error>

#include "app/data_file_open.h"
#include "app/winchecker.h"
#include "app/zelvane.h"
#include "datafile/save_file_text.h"
#include "plot/screen_text.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

// A list of names for a box: the first few, then how many in all.
std::string nameList(const std::vector<std::string>& names) {
  constexpr std::size_t shown = 10;
  std::string s;
  for (std::size_t k = 0; k < names.size() && k < shown; ++k) s += (k == 0 ? "" : ", ") + names[k];
  if (names.size() > shown) s += " ... (" + std::to_string(names.size()) + " in all)";
  return s;
}

std::string fullPath(const std::string& name) {
  std::error_code ec;
  const fs::path full = fs::absolute(name, ec);
  return ec ? name : full.lexically_normal().string();
}

}  // namespace

std::string SAVETARGET(const std::string& chosen) {
  return fs::path(chosen).extension().empty() ? chosen + ".zvx" : chosen;
}

std::string SAVEFAILEDTEXT(const ZV_CTRL& c, const std::string& target, const kit::FileWriteResult& r) {
  const std::string damage = kit::damageText(r);
  return "The file was not saved: " + target + c.CRTN + r.why + c.CRTN +
         (damage.empty() ? "Any earlier file of that name is unchanged." : damage);
}

std::string CHANGEDONDISKTEXT(const std::string& target) {
  return target + " was changed on disk since it was read: replace it with the line in memory?";
}

std::string SAVEDCHANGESTEXT(const ZV_CTRL& c, const std::vector<std::string>& texts,
                             const std::vector<std::string>& zeroed) {
  std::string s = "Changed so that the file reads back:";
  if (!texts.empty()) s += c.CRTN + "Texts: " + nameList(texts);
  if (!zeroed.empty()) s += c.CRTN + "Not finite or too large, saved as 0: " + nameList(zeroed);
  return s;
}

void SAVEFILE(Program& p, kit::FileWriteCalls& calls) {
  ZV_CTRL& c = p.C;
  // The target stays apart from FILNAM until the file is written.
  std::string chosen;
  WINCHECK(p, {.FILE_NAME = &chosen});
  if (chosen.empty()) return;
  const std::string target = SAVETARGET(chosen);

  const SAVEDTEXT saved = SAVEFILETEXT(p.D, p.FD);
  kit::FileWriteOptions how;
  how.calls = &calls;
  how.held = &p.SF.HELD;  // the open aperture file is never written over, by any name or link
  if (kit::sameFile(target, c.FILPATH)) {
    how.known = &p.SF.DATASTAMP;
    how.replaceChanged = [&] {
      return p.kit.boxes->messageBox(kit::BoxButtons::YesNo, kit::BoxIcon::Question, 2, CHANGEDONDISKTEXT(target),
                                     "Changed on disk") == 1;
    };
  }
  // No box while the file is open: it is closed (or gone) when this returns.
  const kit::FileWriteResult written = kit::WRITEWHOLEFILE(target, saved.text(), how);
  if (written.declined) return;
  if (!written.written()) {
    p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, SAVEFAILEDTEXT(c, target, written),
                            "Error");
    return;
  }
  p.SF.DATASTAMP = written.stamp;
  KEEPSAVEDCHANGES(saved);

  // The file on disk is the current one now, as after "Save As".
  SAVEDFILECURRENT(c, p.SF, p.kit, p.CODE_INDEX, fullPath(target));
  p.kit.windows->setTitle(fileTitle(c));

  DATIME(*p.kit.os, c.DBUF, c.TBUF);
  p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Information, 1,
                          "File saved as " + target + c.CRTN + c.DBUF + "  " + c.TBUF, "Information");
  if (!saved.CHANGEDTEXTS.empty() || !saved.ZEROEDVALUES.empty())
    p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1,
                            SAVEDCHANGESTEXT(c, saved.CHANGEDTEXTS, saved.ZEROEDVALUES), "Saved with changes");
}

}  // namespace zv
