/*
 * Keeps a display-free model of each loaded dialog, built from its template into fields and grids,
 * and answers program calls from that model. Program calls act on the dialog chosen by select, so
 * load and then select must come before any other call; each records a line, reads or changes the
 * model, and calls that change state go on to inner when it is set. apply is the second path in:
 * it takes a script entry for the most recently shown visible dialog, changes the model as a user
 * would, and may return a field-changed event.
 */
#include "kit/scripted/scripted_dialogs.h"

#include <algorithm>

#include "kit/scripted/scripted_boxes.h"

namespace kit {

namespace {

std::string num(int v) { return std::to_string(v); }

// "G C R" of a grid call's record line.
std::string place(int grid, int column, int row) { return num(grid) + " " + num(column) + " " + num(row); }

// Spins and grids keep no text of their own; getString answers a spin with its value written as a
// number.
bool hasText(ControlKind k) { return k != ControlKind::Spin && k != ControlKind::Grid; }
// A spin keeps its number in value, an integer field keeps it in text; getInteger reads each from
// its own place.
bool holdsInteger(ControlKind k) { return k == ControlKind::Spin || k == ControlKind::IntegerField; }
// The kinds a "text" script line may type into; the read-only style is checked separately in
// apply.
bool typedInto(ControlKind k) {
  return k == ControlKind::TextField || k == ControlKind::MultiLineText || k == ControlKind::IntegerField;
}

// Marked noreturn, so the lookups that fault on a miss need nothing after the call.
[[noreturn]] void fault(const std::string& what) { throw ScriptError(what); }

// The first word of `rest` as a whole number, and what follows its blank.
int leadingNumber(const std::string& rest, std::string& after, const ScriptEntry& e) {
  // Splits at the first blank: "3 12 x" gives 3, with "12 x" left in after; with no blank, after
  // is empty. A first word readWholeNumber rejects is a ScriptError naming the line and verb.
  const auto blank = rest.find(' ');
  int v = 0;
  if (!readWholeNumber(rest.substr(0, blank), v))
    fault("script line " + num(e.line) + ": '" + e.verb + "' needs a number, not '" + rest + "'");
  after = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  return v;
}

}  // namespace

void ScriptedDialogs::add(const Dialog& d, const std::string& line) const {
  // Each dialog call line starts with "dialog" and the id from the dialog's own template.
  record_.add("dialog " + num(d.t.id) + " " + line);
}

ScriptedDialogs::Dialog& ScriptedDialogs::current(const char* call) {
  // A miss faults with the calling method's name; selected_ stays 0 until a select succeeds.
  const auto it = dialogs_.find(selected_);
  if (it == dialogs_.end())
    fault(std::string(call) + ": no dialog selected (" + (selected_ == 0 ? "none" : num(selected_) + " not loaded") +
          ")");
  return it->second;
}

ScriptedDialogs::Field* ScriptedDialogs::control(Dialog& d, int id, const char* call) {
  // A grid id passes and gives nullptr, so focus, state and columns calls may name a grid; any
  // other id goes to field and faults if it is absent.
  if (d.grids.count(id) != 0) return nullptr;
  return &field(d, id, call);
}

ScriptedDialogs::Field& ScriptedDialogs::field(Dialog& d, int id, const char* call) {
  const auto it = d.fields.find(id);
  if (it == d.fields.end()) fault(std::string(call) + ": dialog " + num(d.t.id) + " has no field " + num(id));
  return it->second;
}

// d is filled in as well, so the caller can record against the dialog after taking the cell.
GridCell& ScriptedDialogs::cell(const char* call, int id, int column, int row, Dialog*& d) {
  d = &current(call);
  const auto it = d->grids.find(id);
  if (it == d->grids.end()) fault(std::string(call) + ": dialog " + num(d->t.id) + " has no grid " + num(id));
  Grid& g = it->second;
  // Columns and rows count from 1: a grid of 3 columns and 2 rows accepts columns 1..3 and rows
  // 1..2.
  if (column < 1 || column > static_cast<int>(g.control.columns.size()) || row < 1 || row > g.control.rows)
    fault(std::string(call) + ": grid " + num(id) + " of dialog " + num(d->t.id) + " has no cell at column " +
          num(column) + ", row " + num(row));
  return g.at(column, row);
}

void ScriptedDialogs::load(const DialogTemplate& t) {
  record_.add("dialog load " + num(t.id) + " " + t.caption);
  Dialog d;
  d.t = t;
  d.title = t.caption;
  for (const Control& c : t.controls) {
    // Controls with an id of 0 or below get no field and cannot be named by later calls.
    if (c.id <= 0) continue;
    if (c.kind == ControlKind::Grid) {
      // One default cell per row and column: 4 rows of 3 columns gives 12 cells, laid out
      // row-major for Grid::at.
      Grid g{c, std::vector<GridCell>(static_cast<std::size_t>(c.rows) * c.columns.size())};
      d.grids[c.id] = std::move(g);
    } else {
      // A field starts enabled unless its template style has CS_DISABLED.
      Field f{c, c.text, c.value, (c.style & CS_DISABLED) == 0};
      // An empty integer field starts as "0", so its text reads back as a number.
      if (c.kind == ControlKind::IntegerField && f.text.empty()) f.text = "0";
      d.fields[c.id] = std::move(f);
    }
  }
  // Loading an id again replaces the earlier dialog, so its fields are reset and it is hidden
  // again; the selection is left as it was.
  dialogs_[t.id] = std::move(d);
  if (inner != nullptr) inner->load(t);
}

void ScriptedDialogs::select(int dialog) {
  record_.add("dialog select " + num(dialog));
  // The line is recorded before the check, so a select of an unknown dialog still shows in the
  // record ahead of the ScriptError.
  if (dialogs_.find(dialog) == dialogs_.end()) fault("select: dialog " + num(dialog) + " was never loaded");
  selected_ = dialog;
  if (inner != nullptr) inner->select(dialog);
}

void ScriptedDialogs::title(const std::string& text) {
  Dialog& d = current("title");
  add(d, "title " + text);
  d.title = text;
  if (inner != nullptr) inner->title(text);
}

void ScriptedDialogs::show(int x, int y, int focusField) {
  Dialog& d = current("show");
  add(d, "show " + num(x) + " " + num(y) + " focus " + num(focusField));
  // Only checks that the focus id names a field or grid; 0 means no focus and is not checked.
  if (focusField != 0) control(d, focusField, "show");
  d.visible = true;
  // shows_ rises with each show, so shownDialog picks the latest; showing a dialog again brings it
  // to the front.
  d.shownAt = ++shows_;
  // Only both coordinates at -1 mean the default place; a single -1 is kept as a coordinate.
  d.place = (x == -1 && y == -1) ? defaultPlace : DialogPosition{x, y};
  d.focus = focusField;
  if (inner != nullptr) inner->show(x, y, focusField);
}

void ScriptedDialogs::hide() {
  Dialog& d = current("hide");
  add(d, "hide");
  // Hiding keeps shownAt; the visible flag alone takes the dialog out of shownDialog's choice.
  d.visible = false;
  if (inner != nullptr) inner->hide();
}

void ScriptedDialogs::setField(int f) {
  Dialog& d = current("setField");
  add(d, "focus " + num(f));
  control(d, f, "setField");
  d.focus = f;
  if (inner != nullptr) inner->setField(f);
}

void ScriptedDialogs::fieldState(int f, bool enabled) {
  Dialog& d = current("fieldState");
  add(d, "state " + num(f) + (enabled ? " on" : " off"));
  // A grid id is recorded and passed on but changes no field; cells have their own cellState.
  if (Field* fl = control(d, f, "fieldState")) fl->enabled = enabled;
  if (inner != nullptr) inner->fieldState(f, enabled);
}

DialogPosition ScriptedDialogs::position() {
  Dialog& d = current("position");
  // Reports the held place, which show and a "move" script line set; inner is not asked.
  add(d, "position = " + num(d.place.x) + " " + num(d.place.y));
  return d.place;
}

void ScriptedDialogs::fitColumns(int f, int columns) {
  Dialog& d = current("fitColumns");
  add(d, "columns " + num(f) + " " + num(columns));
  // The column count is recorded and passed on; here it only checks that the id exists.
  control(d, f, "fitColumns");
  if (inner != nullptr) inner->fitColumns(f, columns);
}

void ScriptedDialogs::putString(int f, const std::string& text) {
  Dialog& d = current("putString");
  Field& fl = field(d, f, "putString");
  if (!hasText(fl.control.kind)) fault("putString: field " + num(f) + " of dialog " + num(d.t.id) + " holds no text");
  // The stored and recorded text is cut by fieldText to the field's maxLength, while inner
  // receives the text as given.
  fl.text = fieldText(text, fl.control.maxLength);
  add(d, "put " + num(f) + " " + escapeControl(fl.text));
  if (inner != nullptr) inner->putString(f, text);
}

std::string ScriptedDialogs::getString(int f) {
  Dialog& d = current("getString");
  Field& fl = field(d, f, "getString");
  const std::string text = fl.control.kind == ControlKind::Spin ? num(fl.value) : fl.text;
  add(d, "get " + num(f) + " = " + escapeControl(text));
  return text;
}

void ScriptedDialogs::putInteger(int f, int value) {
  Dialog& d = current("putInteger");
  Field& fl = field(d, f, "putInteger");
  if (fl.control.kind == ControlKind::Spin) {
    // A spin clamps to its range: 150 put into a 0..100 spin stores and records 100, while inner
    // is still given 150.
    fl.value = std::clamp(value, fl.control.minimum, fl.control.maximum);
  } else if (fl.control.kind == ControlKind::IntegerField) {
    // An integer field keeps the number as text, unclamped.
    fl.text = num(value);
  } else {
    fault("putInteger: field " + num(f) + " of dialog " + num(d.t.id) + " holds no whole number");
  }
  add(d, "putint " + num(f) + " " + num(fl.control.kind == ControlKind::Spin ? fl.value : value));
  if (inner != nullptr) inner->putInteger(f, value);
}

int ScriptedDialogs::getInteger(int f) {
  Dialog& d = current("getInteger");
  Field& fl = field(d, f, "getInteger");
  if (!holdsInteger(fl.control.kind))
    fault("getInteger: field " + num(f) + " of dialog " + num(d.t.id) + " holds no whole number");
  // A spin answers from value; for an integer field v is replaced by the number read from its
  // text.
  int v = fl.value;
  // Text that readWholeNumber rejects reads as 0 instead of faulting.
  if (fl.control.kind == ControlKind::IntegerField && !readWholeNumber(fl.text, v)) v = 0;
  add(d, "getint " + num(f) + " = " + num(v));
  return v;
}

bool ScriptedDialogs::getCheckBox(int f) {
  Dialog& d = current("getCheckBox");
  Field& fl = field(d, f, "getCheckBox");
  if (fl.control.kind != ControlKind::CheckBox)
    fault("getCheckBox: field " + num(f) + " of dialog " + num(d.t.id) + " is no check box");
  // Any nonzero value counts as checked and is recorded as 1.
  add(d, "getcheck " + num(f) + " = " + num(fl.value != 0 ? 1 : 0));
  return fl.value != 0;
}

void ScriptedDialogs::putCheckBox(int f, bool checked) {
  Dialog& d = current("putCheckBox");
  Field& fl = field(d, f, "putCheckBox");
  if (fl.control.kind != ControlKind::CheckBox)
    fault("putCheckBox: field " + num(f) + " of dialog " + num(d.t.id) + " is no check box");
  fl.value = checked ? 1 : 0;
  add(d, "putcheck " + num(f) + " " + num(fl.value));
  if (inner != nullptr) inner->putCheckBox(f, checked);
}

void ScriptedDialogs::putCellDouble(int g, int column, int row, double value, const std::string& text) {
  Dialog* d = nullptr;
  GridCell& c = cell("putCellDouble", g, column, row, d);
  // Cells use fieldText with a limit of 0; the recorded number is written by defaultCellText, and
  // the recorded text is what the cell stored.
  c.put(value, fieldText(text, 0));
  add(*d, "putcell " + place(g, column, row) + " double " + defaultCellText(value) + " text=" + escapeControl(c.text));
  if (inner != nullptr) inner->putCellDouble(g, column, row, value, text);
}

void ScriptedDialogs::putCellReal(int g, int column, int row, float value, const std::string& text) {
  Dialog* d = nullptr;
  GridCell& c = cell("putCellReal", g, column, row, d);
  // The float is widened to double before storing, and the record shows the value read back from
  // the cell rather than the argument.
  c.put(static_cast<double>(value), fieldText(text, 0));
  add(*d, "putcell " + place(g, column, row) + " real " + defaultCellText(c.value) + " text=" + escapeControl(c.text));
  if (inner != nullptr) inner->putCellReal(g, column, row, value, text);
}

double ScriptedDialogs::getCellDouble(int g, int column, int row) {
  Dialog* d = nullptr;
  // The cell's number() answer is both recorded and returned.
  const double v = cell("getCellDouble", g, column, row, d).number();
  add(*d, "getcell " + place(g, column, row) + " double = " + defaultCellText(v));
  return v;
}

void ScriptedDialogs::putCellInteger(int g, int column, int row, int value) {
  Dialog* d = nullptr;
  // An integer cell stores the value together with its decimal text, e.g. 42 and "42".
  cell("putCellInteger", g, column, row, d).put(value, num(value));
  add(*d, "putcell " + place(g, column, row) + " integer " + num(value));
  if (inner != nullptr) inner->putCellInteger(g, column, row, value);
}

int ScriptedDialogs::getCellInteger(int g, int column, int row) {
  Dialog* d = nullptr;
  const int v = cell("getCellInteger", g, column, row, d).whole();
  add(*d, "getcell " + place(g, column, row) + " integer = " + num(v));
  return v;
}

void ScriptedDialogs::putCellString(int g, int column, int row, const std::string& text) {
  Dialog* d = nullptr;
  GridCell& c = cell("putCellString", g, column, row, d);
  // A string cell stores 0.0 as its number beside the text.
  c.put(0.0, fieldText(text, 0));
  add(*d, "putcell " + place(g, column, row) + " string " + escapeControl(c.text));
  if (inner != nullptr) inner->putCellString(g, column, row, text);
}

std::string ScriptedDialogs::getCellString(int g, int column, int row) {
  Dialog* d = nullptr;
  const std::string text = cell("getCellString", g, column, row, d).text;
  add(*d, "getcell " + place(g, column, row) + " string = " + escapeControl(text));
  return text;
}

bool ScriptedDialogs::cellEdited(int g, int column, int row) {
  Dialog* d = nullptr;
  // edited is only read, not cleared, so asking twice gives the same answer.
  const bool edited = cell("cellEdited", g, column, row, d).edited;
  add(*d, "edited " + place(g, column, row) + " = " + (edited ? "1" : "0"));
  return edited;
}

void ScriptedDialogs::cellState(int g, int column, int row, bool editable) {
  Dialog* d = nullptr;
  cell("cellState", g, column, row, d).locked = !editable;
  add(*d, "cellstate " + place(g, column, row) + (editable ? " on" : " off"));
  if (inner != nullptr) inner->cellState(g, column, row, editable);
}

bool ScriptedDialogs::isDialogVerb(const std::string& verb) {
  // apply treats any verb besides move, cell, text and spin as check, so an entry needs this test
  // to pass before it goes to apply.
  return verb == "text" || verb == "spin" || verb == "check" || verb == "cell" || verb == "move";
}

int ScriptedDialogs::shownDialog() const {
  // The latest visible dialog wins: show A, show B, hide B leaves A. shownAt is at least 1 once a
  // dialog is shown, so a start of 0 finds only shown dialogs.
  int best = 0;
  long at = 0;
  for (const auto& [id, d] : dialogs_)
    if (d.visible && d.shownAt > at) {
      best = id;
      at = d.shownAt;
    }
  return best;
}

bool ScriptedDialogs::visible(int dialog) const {
  const auto it = dialogs_.find(dialog);
  return it != dialogs_.end() && it->second.visible;
}

std::string ScriptedDialogs::titleOf(int dialog) const {
  const auto it = dialogs_.find(dialog);
  return it == dialogs_.end() ? std::string() : it->second.title;
}

int ScriptedDialogs::focusOf(int dialog) const {
  const auto it = dialogs_.find(dialog);
  return it == dialogs_.end() ? 0 : it->second.focus;
}

int ScriptedDialogs::fieldEvent(const Dialog& d, int f, int row, int column, WIN_MESSAGE& m) const {
  // The message is reset first; for a grid VALUE1 is the grid id, and spins and check boxes pass
  // row and column 0.
  m = WIN_MESSAGE{};
  m.WIN = d.t.id;
  m.VALUE1 = f;
  m.VALUE2 = row;
  m.VALUE3 = column;
  return EV_FIELDCHANGED;
}

int ScriptedDialogs::apply(const ScriptEntry& e, WIN_MESSAGE& m) {
  const int shown = shownDialog();
  // A field line needs a visible dialog; with none it faults instead of doing nothing.
  if (shown == 0) fault("script line " + num(e.line) + ": '" + e.verb + "' with no dialog shown");
  Dialog& d = dialogs_.at(shown);
  std::string rest;
  // Every verb starts with a number: the field or grid id, or the x of a move.
  const int id = leadingNumber(e.rest, rest, e);
  if (e.verb == "move") {
    std::string none;
    // "move 300 40" sets place to (300, 40), which position then reports.
    d.place = {id, leadingNumber(rest, none, e)};
    add(d, "moved " + num(d.place.x) + " " + num(d.place.y));
    return EV_NONE;
  }
  const std::string where = "script line " + num(e.line) + ": dialog " + num(shown);
  if (e.verb == "cell") {
    std::string after;
    // Row comes before column here, unlike in the grid calls: "cell 5 2 3 abc" is grid 5, row 2,
    // column 3, with "abc" typed.
    const int row = leadingNumber(rest, after, e);
    // rest is reused to hold the typed text that follows the column.
    const int column = leadingNumber(after, rest, e);
    const auto g = d.grids.find(id);
    if (g == d.grids.end()) fault(where + " has no grid " + num(id));
    const Control& gc = g->second.control;
    if (column < 1 || column > static_cast<int>(gc.columns.size()) || row < 1 || row > gc.rows)
      fault(where + ": grid " + num(id) + " has no cell at row " + num(row) + ", column " + num(column));
    const GridColumn& col = gc.columns[static_cast<std::size_t>(column - 1)];
    const std::string typed = scriptText(rest);
    // A read-only column refuses before edit is tried; otherwise GridCell::edit decides from the
    // column's kind and the typed text.
    const bool taken = !col.readOnly && g->second.at(column, row).edit(col.kind, typed);
    add(d, "typedcell " + num(id) + " " + num(row) + " " + num(column) + " " + escapeControl(typed) +
               (taken ? "" : " refused"));
    // A refused edit is recorded with " refused" but is not passed on and raises no event.
    if (!taken) return EV_NONE;
    // inner receives the typed text as a string, even for a number column.
    if (inner != nullptr) inner->putCellString(id, column, row, typed);
    return fieldEvent(d, id, row, column, m);
  }
  const auto fi = d.fields.find(id);
  if (fi == d.fields.end()) fault(where + " has no field " + num(id));
  Field& f = fi->second;
  // Every field verb faults on a disabled field; cell edits are governed through the cell instead.
  if (!f.enabled) fault(where + ": field " + num(id) + " is disabled");
  if (e.verb == "text") {
    if (!typedInto(f.control.kind) || (f.control.style & CS_READONLY) != 0)
      fault(where + ": field " + num(id) + " takes no typing");
    // The text is cut to maxLength as a put would be; an integer field takes only empty text or a
    // whole number, and anything else is recorded as refused, leaving the text unchanged.
    const std::string typed = fieldText(scriptText(rest), f.control.maxLength);
    int whole = 0;
    const bool taken = f.control.kind != ControlKind::IntegerField || typed.empty() || readWholeNumber(typed, whole);
    add(d, "typed " + num(id) + " " + escapeControl(typed) + (taken ? "" : " refused"));
    if (taken) {
      f.text = typed;
      if (inner != nullptr) inner->putString(id, typed);
    }
    // Typing raises no event, even when it is taken.
    return EV_NONE;
  }
  if (e.verb == "spin") {
    if (f.control.kind != ControlKind::Spin) fault(where + ": field " + num(id) + " is no spin");
    std::string none;
    // The value is clamped before the comparison: "spin 4 500" on a 0..100 spin already at 100
    // records "spun 4 100" and gives no event.
    const int v = std::clamp(leadingNumber(rest, none, e), f.control.minimum, f.control.maximum);
    add(d, "spun " + num(id) + " " + num(v));
    if (v == f.value) return EV_NONE;
    f.value = v;
    if (inner != nullptr) inner->putInteger(id, v);
    return fieldEvent(d, id, 0, 0, m);
  }
  // check
  if (f.control.kind != ControlKind::CheckBox) fault(where + ": field " + num(id) + " is no check box");
  // Only an exact match is accepted: "check 3 1 " with a trailing blank leaves "1 " and faults.
  if (rest != "0" && rest != "1") fault("script line " + num(e.line) + ": 'check' takes 0 or 1, not '" + rest + "'");
  const int v = rest == "1" ? 1 : 0;
  add(d, "checked " + num(id) + " " + num(v));
  // The current state is compared as 0 or 1, so a stored nonzero value matches "1" and raises no
  // event.
  if (v == (f.value != 0 ? 1 : 0)) return EV_NONE;
  f.value = v;
  return fieldEvent(d, id, 0, 0, m);
}

}  // namespace kit
