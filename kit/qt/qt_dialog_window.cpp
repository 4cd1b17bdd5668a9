/*
 * Builds a fixed-size Qt dialog from a template and turns what the user does into queued events.
 * build turns dialog units into pixels from the template's font, shrinks everything when the
 * dialog would not fit the screen, and creates one widget per control, recording it in placed_, in
 * fields_ by positive id, and in grids_. The window filters every widget's events, so key()
 * handles F-keys, Escape and Enter before the widgets do. Clicks, spin and check changes and grid
 * commits each push a WIN_MESSAGE tagged with the template id. showAt and fitColumns place and
 * widen the window within a screen area.
 */
#include "kit/qt/qt_dialog_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "kit/qt/qt_event_queue.h"
#include "kit/qt/qt_grid.h"
#include "kit/qt/qt_whole_number_validator.h"

namespace kit {

namespace {

// Dialog units follow the font as on the desktop the templates come from: a
// quarter of the average width of the letters, an eighth of the line height.
const QString LETTERS = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
// The button id that both Escape and the close box report.
constexpr int CANCEL_BUTTON = 2;

// Rounds to the nearest pixel, halves away from zero: 2.5 gives 3.
int px(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

QtDialogWindow::QtDialogWindow(QtEventQueue& queue, const DialogTemplate& t, const QRect& screen)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      queue_(queue),
      t_(t) {
  build(screen);
}

void QtDialogWindow::build(const QRect& screen) {
  setWindowTitle(QString::fromStdString(t_.caption));
  // The template's point size as the desktop shows it, at 96 pixels per inch.
  const int basePixels = std::max(6, px(t_.fontSize * 96.0 / 72.0));
  QFont font = QApplication::font();
  font.setPixelSize(basePixels);
  const QFontMetricsF fm(font);
  // ux is the average advance of the 52 letters divided by 4; uy is an eighth of the line height.
  double ux = fm.horizontalAdvance(LETTERS) / LETTERS.size() / 4.0;
  double uy = fm.height() / 8.0;
  const double w = t_.width * ux, h = t_.height * uy;
  // E.g. a dialog 1000 pixels wide on a 916-pixel screen gives (916 - 16) / 1000 = 0.9. An empty
  // template size or an empty screen leaves the scale at 1.
  if (w > 0 && h > 0 && !screen.isEmpty())
    scale_ = std::min({1.0, (screen.width() - FRAME_WIDTH) / w, (screen.height() - FRAME_HEIGHT) / h});
  // The font shrinks with the layout, but never below 6 pixels.
  if (scale_ < 1.0) font.setPixelSize(std::max(6, px(basePixels * scale_)));
  ux *= scale_;
  uy *= scale_;
  setFont(font);
  // built_ is the width that applyColumns widens from, so repeated calls do not add up.
  built_ = QSize(px(w * scale_), px(h * scale_));
  setFixedSize(built_);
  const int lineHeight = QFontMetrics(font).height();

  for (const Control& c : t_.controls) {
    // Width and height are at least 1 pixel, so no control gets an empty rectangle.
    const QRect r(px(c.x * ux), px(c.y * uy), std::max(1, px(c.width * ux)), std::max(1, px(c.height * uy)));
    const QString text = QString::fromStdString(c.text);
    QWidget* widget = nullptr;
    switch (c.kind) {
      case ControlKind::Label: {
        auto* l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        // A label at least two lines high wraps and aligns to the top; a shorter one stays on one
        // line, centred vertically.
        const bool lines = r.height() >= 2 * lineHeight;
        l->setWordWrap(lines);
        l->setAlignment(((c.style & CS_RIGHT) ? Qt::AlignRight : Qt::AlignLeft) |
                        (lines ? Qt::AlignTop : Qt::AlignVCenter));
        widget = l;
        break;
      }
      case ControlKind::TextField:
      case ControlKind::IntegerField: {
        auto* e = new QLineEdit(text, this);
        if (c.maxLength > 0) e->setMaxLength(c.maxLength);
        e->setReadOnly((c.style & CS_READONLY) != 0);
        if (c.kind == ControlKind::IntegerField) {
          e->setValidator(new WholeNumberValidator(e));
          e->setAlignment(Qt::AlignRight);
        }
        widget = e;
        break;
      }
      case ControlKind::MultiLineText: {
        auto* e = new QPlainTextEdit(text, this);
        e->setReadOnly((c.style & CS_READONLY) != 0);
        // Tab moves the focus instead of typing a tab, so keyboard navigation through the dialog
        // keeps working.
        e->setTabChangesFocus(true);
        e->setVerticalScrollBarPolicy((c.style & CS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (c.style & CS_HSCROLL) {
          // With a horizontal scroll bar, long lines run past the edge instead of wrapping.
          e->setLineWrapMode(QPlainTextEdit::NoWrap);
          e->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        if (c.style & CS_MONOSPACE) {
          // The fixed font takes the dialog font's pixel size, so the screen scaling applies to it
          // too.
          QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
          mono.setPixelSize(font.pixelSize());
          e->setFont(mono);
        }
        if (c.tabStop > 0)
          e->setTabStopDistance(c.tabStop * QFontMetricsF(e->font()).horizontalAdvance(QLatin1Char(' ')));
        widget = e;
        break;
      }
      case ControlKind::Spin: {
        auto* s = new QSpinBox(this);
        s->setRange(c.minimum, c.maximum);
        s->setValue(c.value);
        // Only a finished entry (Enter, arrows, leaving the field) counts.
        s->setKeyboardTracking(false);
        const int id = c.id;
        connect(s, &QSpinBox::valueChanged, this, [this, id] { fieldChanged(id, 0, 0); });
        widget = s;
        break;
      }
      case ControlKind::CheckBox: {
        auto* b = new QCheckBox(text, this);
        b->setChecked(c.value != 0);
        const int id = c.id;
        // clicked fires for the user's click, not for setChecked, so putCheckBox queues no event.
        connect(b, &QCheckBox::clicked, this, [this, id] { fieldChanged(id, 0, 0); });
        widget = b;
        break;
      }
      case ControlKind::PushButton: {
        auto* b = new QPushButton(text, this);
        // Auto-default is off, so Enter reaches key(), which presses the CS_DEFAULT button;
        // defaultButton_ keeps the last such id.
        b->setAutoDefault(false);
        b->setDefault((c.style & CS_DEFAULT) != 0);
        if (c.style & CS_DEFAULT) defaultButton_ = c.id;
        const int id = c.id;
        connect(b, &QPushButton::clicked, this, [this, id] { pushButton(id); });
        widget = b;
        break;
      }
      case ControlKind::Grid: {
        auto* g = new QtGrid(c, ux, r.size(), lineHeight + 2, this);
        const int id = c.id;
        g->committed = [this, id](int row, int column) { fieldChanged(id, row, column); };
        grids_[c.id] = g;
        // Its viewport is watched as well, so key() sees keys aimed at either the grid or its
        // viewport.
        watch(g->viewport());
        widget = g;
        break;
      }
    }
    widget->setGeometry(r);
    // placed_ keeps the template rectangle, so applyColumns always re-places from it.
    placed_.emplace_back(widget, r);
    if (c.style & CS_DISABLED) widget->setEnabled(false);
    watch(widget);
    // Controls with id 0 or less are not entered, so field() cannot find them.
    if (c.id > 0) fields_[c.id] = widget;
  }
}

void QtDialogWindow::watch(QWidget* w) { w->installEventFilter(this); }

QWidget* QtDialogWindow::field(int id) const {
  const auto it = fields_.find(id);
  return it == fields_.end() ? nullptr : it->second;
}

QtGrid* QtDialogWindow::grid(int id) const {
  const auto it = grids_.find(id);
  return it == grids_.end() ? nullptr : it->second;
}

QSize QtDialogWindow::frameExtent() const {
  // The frame is the frame geometry minus the client size. Before the dialog is shown that
  // difference is unknown, so FRAME_WIDTH by FRAME_HEIGHT is used.
  const QSize known = frameGeometry().size() - size();
  return isVisible() && !known.isNull() ? known : QSize(FRAME_WIDTH, FRAME_HEIGHT);
}

QPoint QtDialogWindow::onScreen(QPoint at, const QRect& screen) const {
  if (screen.isEmpty()) return at;
  const QSize frame = size() + frameExtent();
  // Each axis is pulled left of the far edge first and then right of the near edge, so a dialog
  // larger than the screen keeps its top-left corner visible. E.g. screen 0..1919, framed width
  // 500, x 1600: min(1600, 1420) = 1420.
  return {std::max(screen.left(), std::min(at.x(), screen.right() + 1 - frame.width())),
          std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - frame.height()))};
}

void QtDialogWindow::showAt(int x, int y, const QWidget* over, const QRect& screen) {
  if (over != nullptr && over->windowHandle() != nullptr) {
    // create() gives the widget a native window, so a transient parent can be set before the first
    // show.
    if (windowHandle() == nullptr) create();
    windowHandle()->setTransientParent(over->windowHandle());
  }
  QPoint at(x, y);
  // For -1, -1 the framed dialog is centred on the parent's frame when the parent is visible, else
  // on the screen area.
  if (x == -1 && y == -1) {
    const QSize frame = size() + frameExtent();
    const QRect around = over != nullptr && over->isVisible() ? over->frameGeometry() : screen;
    at = around.center() - QPoint(frame.width() / 2, frame.height() / 2);
  }
  move(onScreen(at, screen));
  show();
  // Only a dialog shown knows its frame: the width within the screen again.
  if (columns_ > 0) applyColumns(screen);
  // Offscreen there is no window system to raise the dialog in.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
}

void QtDialogWindow::fitColumns(int id, int columns, const QRect& screen) {
  // These are kept so that showAt can redo the width once the real frame is known.
  columnsField_ = id;
  columns_ = columns;
  applyColumns(screen);
}

void QtDialogWindow::applyColumns(const QRect& screen) {
  auto* text = qobject_cast<QPlainTextEdit*>(field(columnsField_));
  const auto home = std::find_if(placed_.begin(), placed_.end(), [text](const auto& p) { return p.first == text; });
  // Nothing happens unless the field is a multi-line text that build placed.
  if (text == nullptr || home == placed_.end()) return;
  // The lines' width, and what the field takes beside them: its frame, the
  // document's margins, the vertical scroll bar and the cursor.
  const double lines = QFontMetricsF(text->font()).horizontalAdvance(QString(std::max(0, columns_), QLatin1Char('0')));
  const int beside = 2 * text->frameWidth() + 2 * static_cast<int>(std::ceil(text->document()->documentMargin())) +
                     text->verticalScrollBar()->sizeHint().width() + text->cursorWidth();
  // The extra width is what the lines need beyond the template width, never negative. E.g. 80
  // zeros at 7 pixels (560), plus 30 beside them, in a 400-pixel field gives 190.
  int wider = columns_ > 0 ? std::max(0, static_cast<int>(std::ceil(lines)) + beside - home->second.width()) : 0;
  // The widening is capped at the room the screen leaves beside the built dialog and its frame.
  if (!screen.isEmpty()) wider = std::min(wider, std::max(0, screen.width() - frameExtent().width() - built_.width()));
  setFixedSize(built_.width() + wider, built_.height());
  // The text field stretches by the extra width, and every other control moves right by the same
  // amount.
  for (const auto& [w, r] : placed_) w->setGeometry(w == text ? r.adjusted(0, 0, wider, 0) : r.translated(wider, 0));
  // The window just grew, so a visible dialog is pulled back within the screen.
  if (isVisible()) move(onScreen(pos(), screen));
}

void QtDialogWindow::commitEditors() {
  // Grid editors write back their cells and spin boxes parse typed text, so the program reads
  // final values after the event.
  for (auto& [id, g] : grids_) g->commitOpenEditor();
  for (auto& [id, w] : fields_)
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->interpretText();
}

void QtDialogWindow::pushButton(int id) {
  commitEditors();
  WIN_MESSAGE m;
  m.WIN = t_.id;
  m.VALUE1 = id;
  queue_.push(EV_PUSHBUTTON, m);
}

void QtDialogWindow::fieldChanged(int field, int row, int column) {
  WIN_MESSAGE m;
  m.WIN = t_.id;
  m.VALUE1 = field;
  m.VALUE2 = row;
  m.VALUE3 = column;
  queue_.push(EV_FIELDCHANGED, m);
}

bool QtDialogWindow::key(QObject* target, int k) {
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
    WIN_MESSAGE m;
    m.WIN = t_.id;
    // F1 to F12 become key codes 301 to 312.
    m.VALUE1 = 300 + (k - Qt::Key_F1 + 1);
    queue_.push(EV_KEY, m);
    return true;
  }
  if (k == Qt::Key_Escape) {
    pushButton(CANCEL_BUTTON);
    return true;
  }
  if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
  // Enter in a multi-line text is left to the field, which adds a new line.
  if (qobject_cast<QPlainTextEdit*>(target) != nullptr) return false;  // a new line
  if (auto* s = qobject_cast<QAbstractSpinBox*>(target)) {
    // Enter in a spin box only commits its text, which may fire valueChanged and so a field event.
    s->interpretText();
    return true;
  }
  for (auto& [id, g] : grids_)
    if (target == g || target == g->viewport()) return true;  // the cell's editor commits itself
  if (auto* b = qobject_cast<QPushButton*>(target)) {
    // Enter on a focused push button clicks that button, and only when the button is enabled.
    if (b->isEnabled()) b->click();
    return true;
  }
  // Otherwise Enter presses the default button when there is one and it is enabled; the key is
  // taken either way.
  if (QWidget* d = field(defaultButton_); d != nullptr && d->isEnabled()) pushButton(defaultButton_);
  return true;
}

bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  // A key that key() takes is stopped here, before the watched widget sees it.
  if (event->type() == QEvent::KeyPress && key(watched, static_cast<QKeyEvent*>(event)->key())) return true;
  return QWidget::eventFilter(watched, event);
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
  if (!key(this, event->key())) QWidget::keyPressEvent(event);
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
  // Only the program hides its dialogs: the close box is a push button.
  event->ignore();
  pushButton(CANCEL_BUTTON);
}

}  // namespace kit
