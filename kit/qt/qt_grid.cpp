/*
 * Builds a table from a grid's Control, sizing rows and columns in pixels from dialog units, and
 * keeps a row-major GridCell for each item. Program writes go through put; user edits come back
 * from the delegate to typed, where the GridCell decides whether the text is taken before the item
 * shows it. The delegate tracks the open editor, so setEditable and commitOpenEditor can drop or
 * commit it.
 */
#include "kit/qt/qt_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {

bool isNumber(CellKind k) { return k != CellKind::String; }

}  // namespace

QtCellDelegate::QtCellDelegate(QtGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

QWidget* QtCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Remembers the editor last opened so the grid can commit or drop it later; destroyEditor
  // forgets it.
  open_ = editor;
  return editor;
}

void QtCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Forgets only the remembered editor, so an older one going after a newer one opened leaves the
  // newer tracked.
  if (editor == open_) open_ = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

void QtCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  // The grid decides whether the text is taken; the model only shows it.
  if (const auto* line = qobject_cast<QLineEdit*>(editor)) grid_.typed(index.row(), index.column(), line->text());
}

QtGrid::QtGrid(const Control& c, double unitX, QSize size, int minRowHeight, QWidget* parent)
    : QTableWidget(c.rows, static_cast<int>(c.columns.size()), parent),
      columns_(c.columns),
      cells_(static_cast<std::size_t>(c.rows) * c.columns.size()),
      delegate_(new QtCellDelegate(*this)) {
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setWordWrap(false);
  const int frame = 2 * frameWidth();
  // The height is split among the rows plus the heading: 220 pixels inside the frame and 10 rows
  // give 20 each, unless minRowHeight is larger.
  const int rowHeight = std::max(minRowHeight, (size.height() - frame) / (c.rows + 1));
  const int headingWidth = c.rowHeadings.empty() ? 0 : static_cast<int>(std::lround(c.rowHeadingWidth * unitX));
  double across = 0.0;
  for (const GridColumn& col : columns_) across += col.width * unitX;
  const double room = size.width() - frame - headingWidth;
  // One shrink factor for every column: 300 pixels of columns in 240 of room gives 0.8; it stays 1
  // when they fit.
  const double narrow = across > room && across > 0.0 ? room / across : 1.0;
  // The columns always fit across; the rows fit down unless the height gives
  // each less than its minimum. A scroll bar is there only when they do not.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Otherwise the vertical bar keeps Qt's as-needed default, which shows when the rows overflow.
  if ((c.rows + 1) * rowHeight <= size.height() - frame) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  QStringList headings;
  for (const GridColumn& col : columns_) headings << QString::fromStdString(col.heading);
  setHorizontalHeaderLabels(headings);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setFixedHeight(rowHeight);
  horizontalHeader()->setHighlightSections(false);
  // Stretching the last column fills the width that truncating the narrowed widths to whole pixels
  // leaves.
  horizontalHeader()->setStretchLastSection(true);
  for (int j = 0; j < columnCount(); ++j)
    setColumnWidth(j, static_cast<int>(columns_[static_cast<std::size_t>(j)].width * unitX * narrow));
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  if (c.rowHeadings.empty()) {
    verticalHeader()->hide();
  } else {
    QStringList rows;
    for (const std::string& h : c.rowHeadings) rows << QString::fromStdString(h);
    setVerticalHeaderLabels(rows);
    verticalHeader()->setFixedWidth(headingWidth);
    verticalHeader()->setHighlightSections(false);
  }
  for (int i = 0; i < rowCount(); ++i)
    for (int j = 0; j < columnCount(); ++j) {
      const GridColumn& col = columns_[static_cast<std::size_t>(j)];
      auto* item = new QTableWidgetItem;
      if (col.readOnly) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      item->setTextAlignment(isNumber(col.kind) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
      setItem(i, j, item);
    }
}

GridCell* QtGrid::at(int column, int row) {
  if (column < 1 || column > columnCount() || row < 1 || row > rowCount()) return nullptr;
  // Row-major index: with 3 columns, column 2 of row 2 is (2-1)*3+2-1 = 4.
  return &cells_[static_cast<std::size_t>((row - 1) * columnCount() + column - 1)];
}

const GridCell* QtGrid::cell(int column, int row) const { return const_cast<QtGrid*>(this)->at(column, row); }

bool QtGrid::put(int column, int row, double value, const std::string& text) {
  GridCell* c = at(column, row);
  if (c == nullptr) return false;
  // The item then shows the text the cell stored, not the raw argument.
  c->put(value, fieldText(text, 0));
  item(row - 1, column - 1)->setText(QString::fromStdString(c->text));
  return true;
}

void QtGrid::setEditable(int column, int row, bool editable) {
  GridCell* c = at(column, row);
  if (c == nullptr) return;
  c->locked = !editable;
  QTableWidgetItem* it = item(row - 1, column - 1);
  const bool open = editable && !columns_[static_cast<std::size_t>(column - 1)].readOnly;
  it->setFlags(open ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
  // An editor open on a cell that is now locked is dropped unread.
  if (!open && delegate_->openEditor() != nullptr && currentRow() == row - 1 && currentColumn() == column - 1)
    closeEditor(delegate_->openEditor(), QAbstractItemDelegate::RevertModelCache);
}

void QtGrid::typed(int row, int column, const QString& text) {
  // The delegate gives a 0-based row and column; at() counts from 1.
  GridCell* c = at(column + 1, row + 1);
  if (c == nullptr) return;
  const GridColumn& col = columns_[static_cast<std::size_t>(column)];
  // A refused edit returns before the item changes, so the cell keeps its old text and value once
  // the editor closes.
  if (col.readOnly || !c->edit(col.kind, text.toStdString())) return;
  item(row, column)->setText(text);
  if (committed) committed(row + 1, column + 1);
}

void QtGrid::commitOpenEditor() {
  QWidget* editor = delegate_->openEditor();
  if (editor == nullptr) return;
  // commitData runs the delegate's setModelData, and so typed(), before the editor is closed.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

}  // namespace kit
