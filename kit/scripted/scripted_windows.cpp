/*
 * Records window, menu and editor calls and passes them to `inner` when one is set, while keeping
 * its own copy of each open editor's text keyed by handle. openEditor reads the file and its
 * stamp; editorAction appends typed script text to the editor with the highest handle or saves it;
 * editorLetsClose asks the script what to do with unsaved text. Saving goes through
 * saveEditorText, which is given a yes/no question answered through boxes and the file last passed
 * to holdFile.
 */
#include "kit/scripted/scripted_windows.h"

#include <fstream>
#include <iterator>

#include "kit/files/editor_save.h"
#include "kit/scripted/scripted_boxes.h"

namespace kit {

void ScriptedWindows::openMain(const WIN_STYLE& s, const MenuBar& menu) {
  record_.add("screen " + std::to_string(screenWidth()) + " " + std::to_string(screenHeight()));
  record_.add("window open x=" + std::to_string(s.X) + " y=" + std::to_string(s.Y) + " width=" +
              std::to_string(s.WIDTH) + " height=" + std::to_string(s.HEIGHT) + " title=" + s.TITLE);
  // The size and position are kept whether or not an inner window is opened.
  main = {s.WIDTH, s.HEIGHT, s.X, s.Y};
  if (inner != nullptr) inner->openMain(s, menu);
}

void ScriptedWindows::setTitle(const std::string& title) {
  record_.add("window title " + title);
  if (inner != nullptr) inner->setTitle(title);
}

void ScriptedWindows::clear() {
  record_.add("window clear");
  if (inner != nullptr) inner->clear();
}

void ScriptedWindows::menuEnable(int id, bool on) {
  record_.add("menu enable " + std::to_string(id) + (on ? " on" : " off"));
  if (inner != nullptr) inner->menuEnable(id, on);
}

void ScriptedWindows::menuCheck(int id, bool on) {
  record_.add("menu check " + std::to_string(id) + (on ? " on" : " off"));
  if (inner != nullptr) inner->menuCheck(id, on);
}

int ScriptedWindows::openEditor(int x, int y, int width, int height, const std::string& title,
                                const std::string& file) {
  record_.add("editor open x=" + std::to_string(x) + " y=" + std::to_string(y) + " width=" + std::to_string(width) +
              " height=" + std::to_string(height) + " title=" + title + " file=" + file);
  // Handles of child windows start above the main window's 0.
  lastEditor = inner != nullptr ? inner->openEditor(x, y, width, height, title, file) : lastEditor + 1;
  // The stamp before the read: a change made while it reads counts as one made after it.
  const FileStamp stamp = fileStamp(file);
  // A file that cannot be opened gives an empty stream, so the editor starts with empty text
  // instead of failing.
  std::ifstream in(file, std::ios::binary);
  // A handle that is already in the map has its entry replaced, starting again as saved.
  editors_[lastEditor] = {file, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                          stamp, false};
  return lastEditor;
}

void ScriptedWindows::closeEditor(int handle) {
  record_.add("editor close " + std::to_string(handle));
  // Erasing a handle that is not open does nothing.
  editors_.erase(handle);
  if (inner != nullptr) inner->closeEditor(handle);
}

void ScriptedWindows::editorAction(const ScriptEntry& e) {
  const std::string where = "script line " + std::to_string(e.line) + ": ";
  // The rest must be exactly "save" or begin with "type ": "editor type abc" appends what
  // scriptText makes of "abc".
  const bool save = e.rest == "save";
  if (!save && e.rest.rfind("type ", 0) != 0)
    throw ScriptError(where + "'editor' takes 'type TEXT' or 'save', not '" + e.rest + "'");
  if (editors_.empty()) throw ScriptError(where + "'editor " + (save ? "save" : "type") + "' with no editor open");
  auto& [handle, ed] = *editors_.rbegin();  // handles grow: the one opened last
  if (save) {
    saveEditor(handle, ed);
    return;
  }
  const std::string typed = scriptText(e.rest.substr(5));
  // Typing only appends at the end, and the text stays unsaved until a save writes it.
  ed.text += typed;
  ed.unsaved = true;
  record_.add("editor " + std::to_string(handle) + " typed " + escapeControl(typed));
}

std::string ScriptedWindows::editorText(int handle) const {
  const auto it = editors_.find(handle);
  return it == editors_.end() ? std::string() : it->second.text;
}

bool ScriptedWindows::saveEditor(int handle, EditorText& e) {
  const std::string editor = "editor " + std::to_string(handle);
  const FileWriteResult r = saveEditorText(e.file, e.text, e.stamp, [&](const std::string& question) {
    // The question is answered yes only when boxes is set and messageBox returns 1; with no boxes
    // it is always no.
    return boxes != nullptr &&
           boxes->messageBox(BoxButtons::YesNo, BoxIcon::Question, 2, question, e.file) == 1;
  }, &held_);
  // Only a write clears unsaved; after a declined or failed save editorLetsClose still asks.
  if (r.written()) {
    e.unsaved = false;
    record_.add(editor + " saved");
  } else if (r.declined) {
    record_.add(editor + " save declined");
  } else {
    const std::string damage = damageText(r);
    record_.add(editor + " save failed " + r.why + (damage.empty() ? "" : " " + damage));
  }
  return r.written();
}

void ScriptedWindows::holdFile(const HeldFile& held) {
  // Kept so that saveEditorText is handed the held file on each save.
  held_ = held;
  if (inner != nullptr) inner->holdFile(held);
}

bool ScriptedWindows::editorLetsClose(int handle) {
  const auto it = editors_.find(handle);
  // An unknown handle or saved text lets the window close without reading any script line.
  if (it == editors_.end() || !it->second.unsaved) return true;
  record_.add("editor " + std::to_string(handle) + " question file=" + it->second.file);
  const ScriptEntry e =
      script_.take("editorsave", "an answer to the editor's question about the unsaved text of " + it->second.file);
  // Closing is allowed only if the save wrote, so a declined or failed save keeps the editor open.
  if (e.rest == "save") return saveEditor(handle, it->second);
  if (e.rest == "discard") return true;
  if (e.rest == "cancel") return false;
  throw ScriptError("script line " + std::to_string(e.line) + ": 'editorsave' takes save, discard or cancel, not '" +
                    e.rest + "'");
}

}  // namespace kit
