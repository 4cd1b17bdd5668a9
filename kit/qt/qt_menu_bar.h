#pragma once
// The main window's menu built from a kit::MenuBar, its items addressed by
// id: enable or grey (a popup's id greys the whole popup), check or uncheck.
// Check marks change only when the program says so, not when an item is
// chosen. An unknown id does nothing.
#include <QObject>
#include <functional>
#include <map>

#include "kit/menu.h"

class QAction;
class QMenu;
class QMenuBar;

namespace kit {

class QtMenuBar : public QObject {
  Q_OBJECT
 public:
  // `chosen` is called with the item's id when the user picks it.
  QtMenuBar(QMenuBar* bar, const MenuBar& menu, std::function<void(int)> chosen);

  void enable(int id, bool on);
  void check(int id, bool on);
  bool isEnabled(int id) const;
  bool isChecked(int id) const;
  // The action of an item or popup, for tests; nullptr for an unknown id.
  QAction* action(int id) const;

 private:
  void addItems(QMenu* into, const std::vector<MenuItem>& items);
  QAction* addItem(QWidget* into, const MenuItem& item);

  std::function<void(int)> chosen_;
  std::map<int, QAction*> actions_;
  std::map<int, bool> checked_;
};

}  // namespace kit
