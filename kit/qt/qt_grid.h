#pragma once
// A dialog's grid on QTableWidget: the columns of its layout template (a
// heading, a kind, a width, read-only or not), optional row headings, and
// one GridCell per cell that keeps the full value put beside the text shown.
// The user's edit is committed through the delegate: a number cell refuses
// text that is no number (the editor closes, text and value stay); a taken
// edit marks the cell edited and is reported through `committed`.
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <vector>

#include "kit/dialog_cells.h"
#include "kit/dialogs.h"

namespace kit {

class QtGrid;

class QtCellDelegate : public QStyledItemDelegate {
 public:
  explicit QtCellDelegate(QtGrid& grid);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  QWidget* openEditor() const { return open_; }

 private:
  QtGrid& grid_;
  mutable QWidget* open_ = nullptr;
};

class QtGrid : public QTableWidget {
 public:
  // Sizes in pixels: the grid's own `size`; a column or heading width of w
  // dialog units is w * unitX, narrowed all alike when they would not fit
  // across. The heading and the rows share the height, each at least
  // minRowHeight (fewer rows then show at once).
  QtGrid(const Control& c, double unitX, QSize size, int minRowHeight, QWidget* parent);

  // Cells counted from 1; false when there is no such cell.
  bool put(int column, int row, double value, const std::string& text);
  // Lets the user edit the cell or not (a read-only column's cells never).
  void setEditable(int column, int row, bool editable);
  const GridCell* cell(int column, int row) const;
  // Commits an editor that is open, as a click elsewhere would.
  void commitOpenEditor();
  QWidget* openEditor() const { return delegate_->openEditor(); }

  // Called with the row and column (from 1) of every edit taken.
  std::function<void(int row, int column)> committed;

  // The delegate's commit of typed text into the cell at 0-based (row, column).
  void typed(int row, int column, const QString& text);

 private:
  GridCell* at(int column, int row);
  std::vector<GridColumn> columns_;
  std::vector<GridCell> cells_;  // row-major
  QtCellDelegate* delegate_;
};

}  // namespace kit
