#pragma once
// Dialogs with no display: each dialog is built from its template into
// fields and grid cells held here, every call is recorded with its full
// text, and what a user would do in a dialog comes from the script.
//
// Recorded lines (D the dialog, F a field, G C R a grid, its column and row;
// texts with line breaks written as "\n"):
//   dialog load D CAPTION          dialog select D
//   dialog D title TEXT            dialog D show X Y focus F | dialog D hide
//   dialog D focus F               dialog D state F on|off
//   dialog D position = X Y        dialog D columns F N
//   dialog D put F TEXT            dialog D get F = TEXT
//   dialog D putint F N            dialog D getint F = N
//   dialog D getcheck F = 0|1       dialog D putcheck F 0|1
//   dialog D putcell G C R double|real V text=TEXT | putcell G C R integer N | putcell G C R string TEXT
//   dialog D getcell G C R double|integer = V | getcell G C R string = TEXT
//   dialog D edited G C R = 0|1     dialog D cellstate G C R on|off
//
// Script lines, taken only where the program waits for an event (never by a
// look without waiting), act on the dialog shown most recently that is still
// visible, as a user would:
//   text F TEXT          types TEXT into field F ("\n" a line break); no event
//   spin F N             sets spin F (kept within its range)
//   check F 0|1          sets check box F
//   cell G R C TEXT      types TEXT into row R, column C of grid G and commits it
//   move X Y             drags the dialog to (X, Y) on the screen; no event
// Each is recorded as "dialog D typed F TEXT", "dialog D spun F N",
// "dialog D checked F 0|1", "dialog D typedcell G R C TEXT", "dialog D moved
// X Y"; a spin, check or cell that changed gives the field-changed event, one
// that did not change (or a cell edit refused: a read-only column or a cell
// the program locked, a number cell given no number, recorded with
// " refused") gives none. A field line with no dialog
// shown, or naming a field the dialog does not have or the user cannot type
// into, is a ScriptError; so is any call naming a dialog never loaded or a
// field its dialog does not have.
//
// With `inner` set, every call goes on to that kit's dialogs as well (a
// scripted run of the program shown in real windows); the answers stay the
// ones held here.
#include <map>
#include <string>
#include <vector>

#include "kit/dialog_cells.h"
#include "kit/dialogs.h"
#include "kit/events.h"
#include "kit/scripted/script.h"

namespace kit {

class ScriptedDialogs : public Dialogs {
 public:
  explicit ScriptedDialogs(Record& record) : record_(record) {}

  Dialogs* inner = nullptr;
  DialogPosition defaultPlace{200, 150};  // where show(-1, -1) puts a dialog

  void load(const DialogTemplate& t) override;
  void select(int dialog) override;
  void title(const std::string& text) override;
  void show(int x, int y, int focusField) override;
  void hide() override;
  void setField(int field) override;
  void fieldState(int field, bool enabled) override;
  DialogPosition position() override;
  void fitColumns(int field, int columns) override;
  void putString(int field, const std::string& text) override;
  std::string getString(int field) override;
  void putInteger(int field, int value) override;
  int getInteger(int field) override;
  bool getCheckBox(int field) override;
  void putCheckBox(int field, bool checked) override;
  using Dialogs::putCellDouble;
  void putCellDouble(int grid, int column, int row, double value, const std::string& text) override;
  void putCellReal(int grid, int column, int row, float value, const std::string& text) override;
  double getCellDouble(int grid, int column, int row) override;
  void putCellInteger(int grid, int column, int row, int value) override;
  int getCellInteger(int grid, int column, int row) override;
  void putCellString(int grid, int column, int row, const std::string& text) override;
  std::string getCellString(int grid, int column, int row) override;
  bool cellEdited(int grid, int column, int row) override;
  void cellState(int grid, int column, int row, bool editable) override;

  // The script lines a user acts through.
  static bool isDialogVerb(const std::string& verb);
  // Applies one; EV_FIELDCHANGED with the message filled, or EV_NONE.
  int apply(const ScriptEntry& line, WIN_MESSAGE& message);
  // The dialog shown most recently that is still visible; 0 for none.
  int shownDialog() const;

  // What a test may look at.
  bool visible(int dialog) const;
  std::string titleOf(int dialog) const;
  int focusOf(int dialog) const;

 private:
  struct Field {
    Control control;
    std::string text;
    int value = 0;
    bool enabled = true;
  };
  struct Grid {
    Control control;
    std::vector<GridCell> cells;  // row-major
    GridCell& at(int column, int row) {
      return cells[static_cast<std::size_t>((row - 1) * static_cast<int>(control.columns.size()) + column - 1)];
    }
  };
  struct Dialog {
    DialogTemplate t;
    std::string title;
    bool visible = false;
    long shownAt = 0;  // order of the last show
    DialogPosition place;
    int focus = 0;
    std::map<int, Field> fields;
    std::map<int, Grid> grids;
  };

  Dialog& current(const char* call);
  Field& field(Dialog& d, int id, const char* call);
  // A field or a grid (nullptr); neither is a ScriptError.
  Field* control(Dialog& d, int id, const char* call);
  // The cell a grid call names, in the selected dialog (d).
  GridCell& cell(const char* call, int grid, int column, int row, Dialog*& d);
  void add(const Dialog& d, const std::string& line) const;
  int fieldEvent(const Dialog& d, int field, int row, int column, WIN_MESSAGE& m) const;

  Record& record_;
  std::map<int, Dialog> dialogs_;
  int selected_ = 0;
  long shows_ = 0;
};

}  // namespace kit
