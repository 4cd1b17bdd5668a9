#pragma once
// Dialogs and grids on Qt: one QtDialogWindow per loaded template, made
// once and reused; the calls act on the selected one. Dialogs stand above
// the main window that `parent` gives and fit on its screen. Calls naming a
// dialog never loaded or a field it does not have do nothing (getters give
// 0 or blank).
#include <functional>
#include <map>
#include <memory>

#include "kit/dialogs.h"

class QWidget;

namespace kit {

struct GridCell;
class QtDialogWindow;
class QtEventQueue;

class QtDialogs : public Dialogs {
 public:
  QtDialogs(QtEventQueue& queue, std::function<QWidget*()> parent = {});
  ~QtDialogs() override;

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

  // The window of a loaded dialog, or nullptr.
  QtDialogWindow* window(int dialog) const;

 private:
  QtDialogWindow* current() const { return window(selected_); }
  QWidget* widget(int field) const;
  const Control* control(int field) const;
  const GridCell* cell(int grid, int column, int row) const;

  QtEventQueue& queue_;
  std::function<QWidget*()> parent_;
  std::map<int, std::unique_ptr<QtDialogWindow>> dialogs_;
  int selected_ = 0;
};

}  // namespace kit
