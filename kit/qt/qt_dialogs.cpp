/*
 * Implements the dialog calls on Qt with one QtDialogWindow per loaded template, keyed by dialog
 * id. select picks a dialog, and the field, cell, title, show and position calls then act on the
 * selected one. When the window, field or cell is missing, these calls do nothing or return 0,
 * false or an empty string. Screen limits come from the screen of the widget parent_ returns, or
 * from the primary screen. Strings pass through fieldText with the control's maxLength both in and
 * out, and values the program puts queue no change events.
 */
#include "kit/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

#include "kit/dialog_cells.h"
#include "kit/qt/qt_dialog_window.h"
#include "kit/qt/qt_grid.h"

namespace kit {

namespace {

// The area dialogs must stay within: the screen of `over`, else the primary one.
QRect screenArea(const QWidget* over) {
  // Falls back to the primary screen when there is no parent or it has no screen. With no screen
  // at all, the empty rectangle makes the window skip clamping.
  const QScreen* s = over != nullptr && over->screen() != nullptr ? over->screen() : QGuiApplication::primaryScreen();
  return s != nullptr ? s->availableGeometry() : QRect();
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QtDialogs::QtDialogs(QtEventQueue& queue, std::function<QWidget*()> parent)
    : queue_(queue), parent_(std::move(parent)) {}

QtDialogs::~QtDialogs() = default;

QtDialogWindow* QtDialogs::window(int dialog) const {
  const auto it = dialogs_.find(dialog);
  return it == dialogs_.end() ? nullptr : it->second.get();
}

QWidget* QtDialogs::widget(int field) const {
  const QtDialogWindow* w = current();
  return w != nullptr ? w->field(field) : nullptr;
}

const Control* QtDialogs::control(int field) const {
  const QtDialogWindow* w = current();
  return w != nullptr ? w->control(field) : nullptr;
}

void QtDialogs::load(const DialogTemplate& t) {
  // Loading an id again destroys the earlier window of that id and puts a new one in its place.
  dialogs_[t.id] = std::make_unique<QtDialogWindow>(queue_, t, screenArea(parent_ ? parent_() : nullptr));
}

void QtDialogs::select(int dialog) { selected_ = dialog; }

void QtDialogs::title(const std::string& text) {
  if (QtDialogWindow* w = current()) w->setWindowTitle(qs(text));
}

void QtDialogs::show(int x, int y, int focusField) {
  QtDialogWindow* w = current();
  if (w == nullptr) return;
  const QWidget* over = parent_ ? parent_() : nullptr;
  w->showAt(x, y, over, screenArea(over));
  // Focus is set after showing, since a hidden widget cannot take the focus.
  if (focusField != 0) setField(focusField);
}

void QtDialogs::hide() {
  if (QtDialogWindow* w = current()) w->hide();
}

void QtDialogs::setField(int field) {
  QWidget* f = widget(field);
  if (f == nullptr) return;
  f->setFocus(Qt::OtherFocusReason);
  // A line edit gets all its text selected, so typing replaces it.
  if (auto* e = qobject_cast<QLineEdit*>(f)) e->selectAll();
}

void QtDialogs::fieldState(int field, bool enabled) {
  if (QWidget* f = widget(field)) f->setEnabled(enabled);
}

DialogPosition QtDialogs::position() {
  const QtDialogWindow* w = current();
  if (w == nullptr) return {};
  return {w->pos().x(), w->pos().y()};
}

void QtDialogs::fitColumns(int field, int columns) {
  if (QtDialogWindow* w = current()) w->fitColumns(field, columns, screenArea(parent_ ? parent_() : nullptr));
}

void QtDialogs::putString(int field, const std::string& text) {
  QWidget* f = widget(field);
  const Control* c = control(field);
  if (f == nullptr || c == nullptr) return;
  // The text is cut to the control's maxLength by fieldText before it is shown.
  const QString t = qs(fieldText(text, c->maxLength));
  if (auto* l = qobject_cast<QLabel*>(f)) l->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(f)) e->setText(t);
  else if (auto* m = qobject_cast<QPlainTextEdit*>(f)) m->setPlainText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(f)) b->setText(t);
}

std::string QtDialogs::getString(int field) {
  QWidget* f = widget(field);
  const Control* c = control(field);
  if (f == nullptr || c == nullptr) return {};
  QString t;
  if (auto* l = qobject_cast<QLabel*>(f)) t = l->text();
  else if (auto* e = qobject_cast<QLineEdit*>(f)) t = e->text();
  else if (auto* m = qobject_cast<QPlainTextEdit*>(f)) t = m->toPlainText();
  else if (auto* b = qobject_cast<QAbstractButton*>(f)) t = b->text();
  else if (auto* s = qobject_cast<QSpinBox*>(f)) t = QString::number(s->value());
  // The same fieldText limit applies to what is read.
  return fieldText(t.toStdString(), c->maxLength);
}

void QtDialogs::putInteger(int field, int value) {
  QWidget* f = widget(field);
  if (auto* s = qobject_cast<QSpinBox*>(f)) {
    // The program's own put is no change by the user: no event.
    const QSignalBlocker quiet(s);
    s->setValue(value);
  } else if (auto* e = qobject_cast<QLineEdit*>(f)) {
    // Line edits queue no event here, since build connects only spin boxes, check boxes, buttons
    // and grids.
    e->setText(QString::number(value));
  }
}

int QtDialogs::getInteger(int field) {
  QWidget* f = widget(field);
  if (auto* s = qobject_cast<QSpinBox*>(f)) return s->value();
  int v = 0;
  // Text that readWholeNumber rejects, or a field of any other kind, reads as 0.
  if (auto* e = qobject_cast<QLineEdit*>(f); e != nullptr && readWholeNumber(e->text().toStdString(), v)) return v;
  return 0;
}

bool QtDialogs::getCheckBox(int field) {
  auto* b = qobject_cast<QAbstractButton*>(widget(field));
  // Only a checkable button can read as checked; any other widget reads false.
  return b != nullptr && b->isCheckable() && b->isChecked();
}

void QtDialogs::putCheckBox(int field, bool checked) {
  auto* b = qobject_cast<QAbstractButton*>(widget(field));
  // Only a click is the user's change: setting it queues no event.
  if (b != nullptr && b->isCheckable()) b->setChecked(checked);
}

void QtDialogs::putCellDouble(int grid, int column, int row, double value, const std::string& text) {
  const QtDialogWindow* w = current();
  if (QtGrid* g = w != nullptr ? w->grid(grid) : nullptr) g->put(column, row, value, text);
}

void QtDialogs::putCellReal(int grid, int column, int row, float value, const std::string& text) {
  // A float is widened to double and takes the double path.
  putCellDouble(grid, column, row, static_cast<double>(value), text);
}

const GridCell* QtDialogs::cell(int grid, int column, int row) const {
  const QtDialogWindow* w = current();
  const QtGrid* g = w != nullptr ? w->grid(grid) : nullptr;
  return g != nullptr ? g->cell(column, row) : nullptr;
}

double QtDialogs::getCellDouble(int grid, int column, int row) {
  const GridCell* c = cell(grid, column, row);
  // A missing grid or cell reads as 0.
  return c != nullptr ? c->number() : 0.0;
}

void QtDialogs::putCellInteger(int grid, int column, int row, int value) {
  // An integer is stored with its decimal text beside the value.
  putCellDouble(grid, column, row, value, std::to_string(value));
}

int QtDialogs::getCellInteger(int grid, int column, int row) {
  const GridCell* c = cell(grid, column, row);
  return c != nullptr ? c->whole() : 0;
}

void QtDialogs::putCellString(int grid, int column, int row, const std::string& text) {
  // A string is stored with 0.0 as its value.
  putCellDouble(grid, column, row, 0.0, text);
}

std::string QtDialogs::getCellString(int grid, int column, int row) {
  const GridCell* c = cell(grid, column, row);
  return c != nullptr ? c->text : std::string();
}

bool QtDialogs::cellEdited(int grid, int column, int row) {
  const GridCell* c = cell(grid, column, row);
  return c != nullptr && c->edited;
}

void QtDialogs::cellState(int grid, int column, int row, bool editable) {
  const QtDialogWindow* w = current();
  if (QtGrid* g = w != nullptr ? w->grid(grid) : nullptr) g->setEditable(column, row, editable);
}

}  // namespace kit
