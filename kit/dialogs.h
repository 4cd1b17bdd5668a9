#pragma once
// Dialogs and grids, built from templates that the program hands over as data
// (resources/ holds them). A dialog is loaded once and then reused: the
// program selects it, titles and fills it, shows it modeless and runs an event
// loop of its own until a push button ends it.
//
// Behaviour both kits keep:
// - The kit never closes or hides a dialog by itself. A push button queues
//   EV_PUSHBUTTON with WIN the dialog's id and VALUE1 the button's id; the
//   dialog's close box and Escape queue button 2.
// - Enter presses the default button (Enter on a focused push button presses
//   that one), except in a multi-line text field, where it starts a new line,
//   and in a spin box or on a grid cell, where it commits the value (with its
//   field-changed event) and is consumed.
// - F1 to F12 queue EV_KEY with VALUE1 300 + n and WIN the dialog's id.
// - A spin or check box changed by the user, or a committed grid cell edit,
//   queues EV_FIELDCHANGED (see events.h); typing in a text field queues none.
// - An open cell editor is committed before any push-button event is queued,
//   so a button's loop reads what the user typed.
// - Field ids are per dialog. An id the selected dialog does not have, or a
//   dialog that was never loaded, is a fault of the program: the Qt kit
//   ignores the call, the scripted kit raises ScriptError.
// Texts put into a field keep "\n" line ends (CR LF and CR become "\n") and at
// most the control's maxLength characters; gets give "\n" line ends.
//
// Grid cells are addressed (grid, column, row), counted from 1. A cell keeps
// the full value it was put with beside the text it shows; a get gives that
// value until the user edits the text, and the text's number after. An edit
// of a number cell that is no number is refused: text and value stay.
#include <string>
#include <vector>

namespace kit {

// ---- Templates, in dialog units: a quarter of the dialog font's average
// character width across, an eighth of its character height down. ----

enum class ControlKind {
  Label,          // static text; put and get its text
  TextField,      // one line of text
  MultiLineText,  // several lines, "\n" between them; Enter starts a new line
  IntegerField,   // one line holding a whole number
  Spin,           // a whole number within minimum..maximum, with arrows
  CheckBox,       // text is its caption; value 1 checked at load
  PushButton,     // text is its caption
  Grid,           // rows x columns of cells
};

enum class CellKind { Integer, Double, Real, String };

struct GridColumn {
  std::string heading;
  CellKind kind = CellKind::Double;
  int width = 40;         // dialog units
  bool readOnly = false;  // shown only: the user cannot edit its cells
};

// A grid's column layout: templates of their own, which the grid controls of
// the dialogs take their columns from.
struct GridLayout {
  int id = 0;
  std::vector<GridColumn> columns;
};

enum ControlStyle : unsigned {
  CS_NONE = 0,
  CS_DEFAULT = 1u << 0,    // push button: the one Enter presses
  CS_READONLY = 1u << 1,   // text: shown and selectable, not editable
  CS_RIGHT = 1u << 2,      // label: right-aligned
  CS_VSCROLL = 1u << 3,    // multi-line: a vertical scroll bar
  CS_HSCROLL = 1u << 4,    // multi-line: lines not wrapped, a horizontal scroll bar
  CS_MONOSPACE = 1u << 5,  // multi-line: a fixed-pitch font
  CS_DISABLED = 1u << 6,   // loaded disabled
};

struct Control {
  int id = 0;  // -1 for a label the program never addresses
  ControlKind kind = ControlKind::Label;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  std::string text;                         // caption or initial text
  unsigned style = CS_NONE;
  int maxLength = 0;                          // texts: 0 for the kit's own limit
  int tabStop = 0;                            // multi-line: a tab stop every n characters (0: the kit's)
  int minimum = 0, maximum = 0, value = 0;    // spin: range and initial value; check box: value
  // Grid: its rows, the column layout's id and columns, and the row headings
  // (none: no heading column) with their width.
  int rows = 0;
  int layout = 0;
  std::vector<GridColumn> columns;
  std::vector<std::string> rowHeadings;
  int rowHeadingWidth = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int width = 0, height = 0;  // dialog units
  std::string font = "MS Sans Serif";
  int fontSize = 8;           // points
  std::vector<Control> controls;

  // The control with this id, or nullptr.
  const Control* control(int controlId) const;
};

struct DialogPosition {
  int x = 0, y = 0;  // the dialog's top-left corner on the screen, pixels
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Builds the dialog from its template (hidden); loading an id again builds
  // it afresh.
  virtual void load(const DialogTemplate& t) = 0;
  // The dialog the calls below act on.
  virtual void select(int dialog) = 0;
  virtual void title(const std::string& text) = 0;
  // Shows the selected dialog modeless, raised and active, with its top-left
  // corner at (x, y) in screen pixels, or where the kit places it for -1, -1;
  // kept on the screen either way. The keyboard focus goes to `focusField`
  // (0: the first control that takes it).
  virtual void show(int x, int y, int focusField = 0) = 0;
  virtual void hide() = 0;
  // Keyboard focus to a field of the selected dialog.
  virtual void setField(int field) = 0;
  // Enables (true) or greys (false) a field.
  virtual void fieldState(int field, bool enabled) = 0;
  // Where the selected dialog stands now (moved by the user or not).
  virtual DialogPosition position() = 0;
  // Gives the selected dialog its template's width, or, when the multi-line
  // `field` shows fewer than `columns` characters of its font a line there,
  // the width that shows that many, as far as the screen allows. The field
  // widens with the dialog; the other controls keep their distance to its
  // right edge. A dialog shown stays on the screen, moved left only as far
  // as needed.
  virtual void fitColumns(int field, int columns) = 0;

  // Fields: strings on any control with a text (labels and captions too);
  // integers on spins (kept within their range) and integer fields.
  virtual void putString(int field, const std::string& text) = 0;
  virtual std::string getString(int field) = 0;
  virtual void putInteger(int field, int value) = 0;
  virtual int getInteger(int field) = 0;
  virtual bool getCheckBox(int field) = 0;
  // Checks or clears a check box; the program's own put is no change by the
  // user and queues no event.
  virtual void putCheckBox(int field, bool checked) = 0;

  // Grid cells. A double or single-precision cell shows `text` (the program's
  // display format applied to the value; without it the shortest text that
  // reads back as the value) and keeps the value itself.
  virtual void putCellDouble(int grid, int column, int row, double value, const std::string& text) = 0;
  void putCellDouble(int grid, int column, int row, double value) {
    putCellDouble(grid, column, row, value, defaultCellText(value));
  }
  virtual void putCellReal(int grid, int column, int row, float value, const std::string& text) = 0;
  // Any number cell: the value put, or the edited text's number.
  virtual double getCellDouble(int grid, int column, int row) = 0;
  virtual void putCellInteger(int grid, int column, int row, int value) = 0;
  virtual int getCellInteger(int grid, int column, int row) = 0;
  virtual void putCellString(int grid, int column, int row, const std::string& text) = 0;
  virtual std::string getCellString(int grid, int column, int row) = 0;
  // The user changed the cell's text since the program last put it.
  virtual bool cellEdited(int grid, int column, int row) = 0;
  // Lets the user edit the cell (true) or not (false); every cell is
  // editable at load. A cell of a read-only column stays read-only, and a
  // put changes neither.
  virtual void cellState(int grid, int column, int row, bool editable) = 0;

  // The shortest text that reads back as exactly v ("0.30000000000000004").
  static std::string defaultCellText(double v);
};

}  // namespace kit
