/*
 * Builds Qt menus from a MenuBar, descending through submenus, and keeps each id's QAction in
 * actions_ so the program can enable, check and query items by id. Choosing an item first restores
 * its check mark from checked_ and then calls chosen_, so only check() changes marks.
 */
#include "kit/qt/qt_menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kit {

QtMenuBar::QtMenuBar(QMenuBar* bar, const MenuBar& menu, std::function<void(int)> chosen)
    : QObject(bar), chosen_(std::move(chosen)) {
  for (const MenuItem& p : menu.popups) {
    // A top-level entry with no items becomes a plain action on the bar, not a popup.
    if (p.items.empty()) {
      addItem(bar, p);
      continue;
    }
    QMenu* popup = bar->addMenu(QString::fromStdString(p.text));
    // A popup with id 0 is not registered, so it cannot be greyed by id.
    if (p.id != 0) actions_[p.id] = popup->menuAction();
    addItems(popup, p.items);
  }
}

void QtMenuBar::addItems(QMenu* into, const std::vector<MenuItem>& items) {
  for (const MenuItem& m : items) {
    // Id 0 without items is a separator; a submenu may still have id 0.
    if (m.id == 0 && m.items.empty()) {
      into->addSeparator();
    } else if (!m.items.empty()) {
      QMenu* sub = into->addMenu(QString::fromStdString(m.text));
      if (m.id != 0) actions_[m.id] = sub->menuAction();
      addItems(sub, m.items);
    } else {
      addItem(into, m);
    }
  }
}

QAction* QtMenuBar::addItem(QWidget* into, const MenuItem& m) {
  auto* a = new QAction(QString::fromStdString(m.text), into);
  into->addAction(a);
  // A repeated id maps to the last action made with it.
  actions_[m.id] = a;
  if (m.checkable) {
    a->setCheckable(true);
    a->setChecked(m.checked);
    checked_[m.id] = m.checked;
  }
  const int id = m.id;
  connect(a, &QAction::triggered, this, [this, a, id] {
    // Qt toggles a checkable action when it is chosen; the program owns the marks.
    if (a->isCheckable()) a->setChecked(checked_[id]);
    chosen_(id);
  });
  return a;
}

QAction* QtMenuBar::action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void QtMenuBar::enable(int id, bool on) {
  if (QAction* a = action(id)) a->setEnabled(on);
}

void QtMenuBar::check(int id, bool on) {
  QAction* a = action(id);
  // A popup's action never takes a check mark; an item made without one becomes checkable on its
  // first check.
  if (a == nullptr || a->menu() != nullptr) return;
  checked_[id] = on;
  a->setCheckable(true);
  a->setChecked(on);
}

bool QtMenuBar::isEnabled(int id) const {
  QAction* a = action(id);
  return a != nullptr && a->isEnabled();
}

bool QtMenuBar::isChecked(int id) const {
  QAction* a = action(id);
  return a != nullptr && a->isChecked();
}

}  // namespace kit
