/*
 * Builds kit::Control and kit::DialogTemplate values by plain field assignment, so each dialog
 * table can list a control as one call. control fills the fields every kind shares; the kind
 * helpers call it and then set their own extra fields: the maximum length, the spin range and
 * value, the check state, or the grid's columns and rows. grid copies the column list and id out
 * of a GridLayout, so that layout has to be built before the dialog. None of the helpers checks
 * its numbers; they reach the template as given.
 */
#pragma once
// Short constructors of template controls, so the dialog tables read as
// tables: id, place and size in dialog units, text.
#include <string>
#include <vector>

#include "kit/dialogs.h"

namespace zv::dlg {

// Fields not set here keep the defaults of kit::Control. Text and style default to empty and
// CS_NONE, so most helpers need pass only what differs.
inline kit::Control control(kit::ControlKind kind, int id, int x, int y, int w, int h, std::string text = {},
                            unsigned style = kit::CS_NONE) {
  kit::Control c;
  c.id = id;
  c.kind = kind;
  c.x = x;
  c.y = y;
  c.width = w;
  c.height = h;
  c.text = std::move(text);
  c.style = style;
  return c;
}

inline kit::Control label(int id, int x, int y, int w, int h, std::string text, unsigned style = kit::CS_NONE) {
  return control(kit::ControlKind::Label, id, x, y, w, h, std::move(text), style);
}

inline kit::Control textField(int id, int x, int y, int w, int h, int maxLength, unsigned style = kit::CS_NONE) {
  kit::Control c = control(kit::ControlKind::TextField, id, x, y, w, h, {}, style);
  c.maxLength = maxLength;
  return c;
}

inline kit::Control multiLine(int id, int x, int y, int w, int h, int maxLength, unsigned style) {
  kit::Control c = control(kit::ControlKind::MultiLineText, id, x, y, w, h, {}, style);
  c.maxLength = maxLength;
  return c;
}

inline kit::Control integerField(int id, int x, int y, int w, int h) {
  // An integer field starts with the text "0", not empty.
  return control(kit::ControlKind::IntegerField, id, x, y, w, h, "0");
}

// The range and the start value are stored as given; nothing here relates value to minimum and
// maximum.
inline kit::Control spin(int id, int x, int y, int w, int h, int minimum, int maximum, int value) {
  kit::Control c = control(kit::ControlKind::Spin, id, x, y, w, h);
  c.minimum = minimum;
  c.maximum = maximum;
  c.value = value;
  return c;
}

inline kit::Control checkBox(int id, int x, int y, int w, int h, std::string text, bool checked) {
  kit::Control c = control(kit::ControlKind::CheckBox, id, x, y, w, h, std::move(text));
  // A check box keeps its state in value, 1 for checked and 0 for not, which is the same field a
  // spin uses for its number.
  c.value = checked ? 1 : 0;
  return c;
}

inline kit::Control button(int id, int x, int y, int w, int h, std::string text, unsigned style = kit::CS_NONE) {
  return control(kit::ControlKind::PushButton, id, x, y, w, h, std::move(text), style);
}

// A grid with the columns of a layout template; row headings may be none.
inline kit::Control grid(int id, int x, int y, int w, int h, const kit::GridLayout& layout, int rows,
                         std::vector<std::string> rowHeadings = {}, int rowHeadingWidth = 0) {
  kit::Control c = control(kit::ControlKind::Grid, id, x, y, w, h);
  // Only the layout's id and a copy of its columns go into the control; the row count and headings
  // come from the caller.
  c.layout = layout.id;
  c.columns = layout.columns;
  c.rows = rows;
  c.rowHeadings = std::move(rowHeadings);
  c.rowHeadingWidth = rowHeadingWidth;
  return c;
}

// A dialog in the templates' font, 8 point "MS Sans Serif".
inline kit::DialogTemplate dialog(int id, std::string caption, int w, int h, std::vector<kit::Control> controls) {
  kit::DialogTemplate t;
  t.id = id;
  t.caption = std::move(caption);
  t.width = w;
  t.height = h;
  t.controls = std::move(controls);
  return t;
}

// The headings "1" to "n".
inline std::vector<std::string> numbered(int n) {
  std::vector<std::string> out;
  // For n = 3 this gives "1", "2", "3"; an n of 0 or less gives an empty list.
  for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
  return out;
}

}  // namespace zv::dlg
