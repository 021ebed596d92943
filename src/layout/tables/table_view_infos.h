// A laid-out table as the columns hold it: one table view info per piece of a table on one column
// (pieces of a table broken across columns or pages are chained), a row view info per table row on
// that piece and a cell view info per cell piece. The row separators are the piece's vertical
// anchors. Painters, printing, hit testing and layout positions walk these; they are counted so
// that a reader keeps a piece alive while the formatter replaces it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ref_counted.h"
#include "layout/boxes/column_tables.h"
#include "layout/boxes/row.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "model/core/geometry.h"
#include "model/tables/table_grid.h"

namespace qw {

class BorderBase;
class Column;
class DocumentModelUnitToLayoutUnitConverter;
class FloatingObjectsLayout;
class IDocumentLayoutExporter;
class TableLayoutGrid;
class RowCollection;
class Table;
class TableCell;
class TableRow;
class TableCellVerticalBorderViewInfo;
class TableViewInfo;
class TableRowViewInfoBase;
class TableCellViewInfo;

// A counted list: adding takes a reference, removing lets it go.
template <typename T>
class RefList {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  T* GetItem(int32_t index) const { return items_[static_cast<size_t>(index)].Get(); }
  T* First() const { return items_.empty() ? nullptr : items_.front().Get(); }
  T* Last() const { return items_.empty() ? nullptr : items_.back().Get(); }
  void Add(T* item) { items_.emplace_back(item); }
  void Insert(int32_t index, T* item) { items_.insert(items_.begin() + index, Ref<T>(item)); }
  void Delete(int32_t index) { items_.erase(items_.begin() + index); }
  // Removes the item when listed; true when it was.
  bool Remove(const T* item);
  int32_t IndexOf(const T* item) const;
  void Clear() { items_.clear(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<Ref<T>>& Items() { return items_; }

 private:
  std::vector<Ref<T>> items_;
};

template <typename T>
bool RefList<T>::Remove(const T* item) {
  const int32_t index = IndexOf(item);
  if (index < 0) return false;
  Delete(index);
  return true;
}

template <typename T>
int32_t RefList<T>::IndexOf(const T* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Get() == item) return static_cast<int32_t>(i);
  return -1;
}

class TableCellViewInfoCollection : public RefList<TableCellViewInfo> {};

class TableRowViewInfoCollection : public RefList<TableRowViewInfoBase> {
 public:
  explicit TableRowViewInfoCollection(TableViewInfo& table_view_info)
      : table_view_info_(table_view_info) {}
  TableViewInfo& GetTableViewInfo() const { return table_view_info_; }
  // Deletes from the last index of the range down to its start.
  void RemoveRows(int32_t start_index, int32_t count);
  // Appends `delta` empty slots and moves every row up by `delta`, leaving the first slots empty.
  void ShiftForward(int32_t delta);

 private:
  TableViewInfo& table_view_info_;
};

// The tables of a column (and the nested tables of a cell piece).
class TableViewInfoCollection : public ColumnTables, public RefList<TableViewInfo> {
 public:
  int32_t Count() const override { return RefList::Count(); }
  void MoveVertically(int32_t delta_y) override;
  void ExportTo(IDocumentLayoutExporter& exporter) const;
  // Only the top-level tables: a nested table's background is painted by its parent cell's pass.
  void ExportBackground(IDocumentLayoutExporter& exporter) const;
  // Every piece's background, nested or not: a cell's own tables, exported with their cell.
  void ExportInnerTablesBackground(IDocumentLayoutExporter& exporter) const;
  // The right edge of the widest row of any piece; INT32_MIN for no rows.
  int32_t GetMaxRight() const override;
};

class TableCellViewInfo : public RefCounted {
 public:
  struct Geometry {
    int32_t left = 0;
    int32_t width = 0;
    int32_t text_left = 0;
    int32_t text_width = 0;
    int32_t text_offset = 0;
  };
  TableCellViewInfo(TableViewInfo& table_view_info, TableCell& cell, const Geometry& geometry,
                    int32_t top_anchor_index, int32_t bottom_anchor_index, int32_t start_row_index,
                    int32_t row_span);
  ~TableCellViewInfo() override;

  TableViewInfo& GetTableViewInfo() const { return table_view_info_; }
  TableCell& Cell() const { return cell_; }
  int32_t Left() const { return geometry_.left; }
  int32_t Width() const { return geometry_.width; }
  int32_t TextLeft() const { return geometry_.text_left; }
  int32_t TextWidth() const { return geometry_.text_width; }
  int32_t TextOffset() const { return geometry_.text_offset; }
  const Geometry& GetGeometry() const { return geometry_; }
  // The cell moved across or took another width with its table's columns (its rows too).
  void SetGeometry(const Geometry& value) { geometry_ = value; }
  int32_t TopAnchorIndex() const { return top_anchor_index_; }
  void SetTopAnchorIndex(int32_t value) { top_anchor_index_ = value; }
  int32_t BottomAnchorIndex() const { return bottom_anchor_index_; }
  void SetBottomAnchorIndex(int32_t value) { bottom_anchor_index_ = value; }
  int32_t InitialContentTop() const { return initial_content_top_; }
  void SetInitialContentTop(int32_t value) { initial_content_top_ = value; }
  TableViewInfoCollection& InnerTables() { return inner_tables_; }
  const TableViewInfoCollection& InnerTables() const { return inner_tables_; }
  int32_t RowSpan() const { return row_span_; }
  int32_t StartRowIndex() const { return start_row_index_; }
  // Set when the tables controller found the row could not stay on this column.
  bool EmptyCell() const { return has_content_; }
  void SetEmptyCell(bool value) { has_content_ = value; }

  const BorderBase& LeftBorder() const;
  const BorderBase& RightBorder() const;
  const BorderBase& TopBorder() const;
  const BorderBase& BottomBorder() const { return GetActualBottomCellBorder(); }

  void SetBottomAnchorIndexToLastAnchor();
  // The piece's first anchor: a cell continued on this piece starts at its top.
  void SetTopAnchorIndexToLastAnchor() { top_anchor_index_ = 0; }
  void ShiftBottom(int32_t delta) { bottom_anchor_index_ += delta; }
  Rect GetBounds() const;
  Rect GetBackgroundBounds() const { return GetBounds(); }
  void ExportTo(IDocumentLayoutExporter& exporter);

  bool IsStartOnPreviousTableViewInfo() const;
  bool IsEndOnNextTableViewInfo() const;
  bool SingleColumn() const {
    return !IsStartOnPreviousTableViewInfo() && !IsEndOnNextTableViewInfo();
  }
  // The cell of a vertical merge that lies in this piece's last row of the cell.
  TableCell* GetBottomCell() const;
  const BorderBase& GetActualBottomCellBorder() const;
  // The row view info of the cell's model row, clamped to the piece's rows.
  TableRowViewInfoBase* GetTableRow() const;

  // The rows of `rows` that hold the cell's text; the rows stay owned by their column.
  static std::vector<Row*> GetRows(RowCollection& rows, const TableCell& cell);
  std::vector<Row*> GetRows(Column& column) const;
  int32_t GetFirstRowIndex(Column& column) const;
  Row* GetFirstRow(Column& column) const;
  int32_t GetLastRowIndex(Column& column) const;
  Row* GetLastRow(Column& column) const;

  // The table pieces nested in this cell piece.
  void AddInnerTable(TableViewInfo& table_view_info);
  void RemoveInnerTable(TableViewInfo& table_view_info);

 private:
  TableViewInfo& table_view_info_;  // not owned: the piece owns its cells
  TableCell& cell_;
  Geometry geometry_;
  int32_t top_anchor_index_;
  int32_t bottom_anchor_index_;
  int32_t initial_content_top_ = INT32_MIN;
  TableViewInfoCollection inner_tables_;
  int32_t row_span_;
  int32_t start_row_index_;
  bool has_content_ = false;
};

class TableRowViewInfoBase : public RefCounted {
 public:
  ~TableRowViewInfoBase() override;

  TableCellViewInfoCollection& Cells() { return cells_; }
  const TableCellViewInfoCollection& Cells() const { return cells_; }
  TableViewInfo& GetTableViewInfo() const { return table_view_info_; }
  std::vector<std::unique_ptr<TableCellVerticalBorderViewInfo>>& VerticalBorders() {
    return vertical_borders_;
  }
  int32_t RowIndex() const { return row_index_; }
  TableRow& Row() const;
  int32_t GetTopAnchorIndex() const;
  int32_t GetBottomAnchorIndex() const { return GetTopAnchorIndex() + 1; }
  TableCellVerticalAnchor* TopAnchor() const;
  TableCellVerticalAnchor* BottomAnchor() const;
  TableRowViewInfoBase* Previous() const;
  TableRowViewInfoBase* Next() const;
  bool IsFirstRow() const;
  bool IsLastRow() const;
  bool ContainsEmptyCell() const;

  virtual bool HasCellSpacing() const = 0;
  virtual void ExportTo(IDocumentLayoutExporter& exporter) = 0;
  virtual Rect GetBounds() const = 0;
  virtual Rect GetVerticalBorderBounds(int32_t layout_border_index) const = 0;

 protected:
  TableRowViewInfoBase(TableViewInfo& table_view_info, int32_t row_index);
  // Each kind makes its own borders once it is complete.
  void SetVerticalBorders(std::vector<std::unique_ptr<TableCellVerticalBorderViewInfo>> value);

 private:
  TableCellViewInfoCollection cells_;
  TableViewInfo& table_view_info_;  // not owned: the piece owns its rows
  std::vector<std::unique_ptr<TableCellVerticalBorderViewInfo>> vertical_borders_;
  int32_t row_index_;
};

// Neighbouring cells share one vertical border.
class TableRowViewInfoNoCellSpacing final : public TableRowViewInfoBase {
 public:
  // With `grid`, the cells' own borders are the ones it keeps.
  static Ref<TableRowViewInfoNoCellSpacing> Create(TableViewInfo& table_view_info,
                                                   int32_t row_index,
                                                   TableLayoutGrid* grid = nullptr);
  bool HasCellSpacing() const override { return false; }
  void ExportTo(IDocumentLayoutExporter& exporter) override;
  Rect GetBounds() const override;
  Rect GetVerticalBorderBounds(int32_t layout_border_index) const override;
  // The vertical border at a layout grid index (or where it would be inserted).
  int32_t GetBorderIndexByColumnIndex(int32_t layout_border_index);

 private:
  using TableRowViewInfoBase::TableRowViewInfoBase;
  void CreateVerticalBorders(TableLayoutGrid* grid);
};

// Every cell draws its own four borders, apart from its neighbours.
class TableRowViewInfoWithCellSpacing final : public TableRowViewInfoBase {
 public:
  // `cell_spacing` is in model units.
  TableRowViewInfoWithCellSpacing(TableViewInfo& table_view_info, int32_t row_index,
                                  int32_t cell_spacing)
      : TableRowViewInfoBase(table_view_info, row_index), cell_spacing_(cell_spacing) {}
  int32_t CellSpacing() const { return cell_spacing_; }
  bool HasCellSpacing() const override { return true; }
  void ExportTo(IDocumentLayoutExporter& exporter) override;
  Rect GetBounds() const override;
  Rect GetVerticalBorderBounds(int32_t layout_border_index) const override;
  void ExportOuterBorders(IDocumentLayoutExporter& exporter);
  // The cell spacing in layout units.
  int32_t LayoutCellSpacing() const;

 private:
  int32_t cell_spacing_;
};

// The vertical border of a row without cell spacing at a layout grid column; nullptr when no cell
// edge of the row lies there (or there is no row).
TableCellVerticalBorderViewInfo* FindVerticalBorder(TableRowViewInfoBase* row,
                                                    int32_t layout_column);

// FindVerticalBorder for columns asked in ascending order: the walk along the row goes on from
// the last answer, so a row of n cells costs n for all its corners. A column before the last one
// asked walks again from the row's start.
class VerticalBorderFinder {
 public:
  explicit VerticalBorderFinder(TableRowViewInfoBase* row);
  TableCellVerticalBorderViewInfo* Find(int32_t layout_column);

 private:
  void Restart();

  TableRowViewInfoBase* row_;  // not owned; may be null
  int64_t column_ = 0;         // the start column of cell `passed_`
  int32_t passed_ = 0;         // the cells walked past
  int64_t last_asked_ = INT64_MIN;
};

class TableViewInfo : public RefCounted {
 public:
  TableViewInfo(Table& table, Column& top_level_column, Column& column,
                VerticalBorderPositions vertical_border_positions, int32_t top_row_index,
                TableCellViewInfo* parent_table_cell_view_info, bool first_content_in_parent_cell);
  ~TableViewInfo() override;

  Table& GetTable() const { return table_; }
  TableRowViewInfoCollection& Rows() { return rows_; }
  const TableRowViewInfoCollection& Rows() const { return rows_; }
  TableCellViewInfoCollection& Cells() { return cells_; }
  const TableCellViewInfoCollection& Cells() const { return cells_; }
  TableCellVerticalAnchorCollection& Anchors() { return anchors_; }
  const TableCellVerticalAnchorCollection& Anchors() const { return anchors_; }
  bool IsNested() const { return is_nested_; }
  void SetIsNested(bool value) { is_nested_ = value; }
  int32_t MinBottomVerticalOffset() const { return min_bottom_vertical_offset_; }
  void SetMinBottomVerticalOffset(int32_t value) { min_bottom_vertical_offset_ = value; }
  int32_t TextAreaOffset() const { return text_area_left_; }
  void SetTextAreaOffset(int32_t value) { text_area_left_ = value; }
  Column& TopLevelColumn() const { return *top_level_column_; }
  Column& GetColumn() const { return *column_; }
  int32_t TopRowIndex() const { return top_row_index_; }
  void SetTopRowIndex(int32_t value) { top_row_index_ = value; }
  const VerticalBorderPositions& GetVerticalBorderPositions() const {
    return vertical_border_positions_;
  }
  void SetVerticalBorderPositions(VerticalBorderPositions value) {
    vertical_border_positions_ = std::move(value);
  }
  int32_t LeftOffset() const { return left_offset_; }
  void SetLeftOffset(int32_t value) { left_offset_ = value; }
  int32_t ModelRelativeIndent() const { return model_relative_indent_; }
  void SetModelRelativeIndent(int32_t value) { model_relative_indent_ = value; }
  TableViewInfo* PrevTableViewInfo() const { return prev_.Get(); }
  // The piece before keeps living while this one names it: a page laid out again frees its
  // pieces while later pages, still kept, name them (the final pass reads them there).
  void SetPrevTableViewInfo(TableViewInfo* value);
  TableViewInfo* NextTableViewInfo() const { return next_; }
  void SetNextTableViewInfo(TableViewInfo* value) { next_ = value; }
  TableCellViewInfo* ParentTableCellViewInfo() const { return parent_table_cell_view_info_; }
  bool FirstContentInParentCell() const { return first_content_in_parent_cell_; }
  FloatingObjectsLayout* AssociatedFloatingObjectsLayout() const {
    return associated_floating_objects_layout_;
  }
  void SetAssociatedFloatingObjectsLayout(FloatingObjectsLayout* value) {
    associated_floating_objects_layout_ = value;
  }

  int32_t RowCount() const { return anchors_.Count() - 1; }
  int32_t BottomRowIndex() const { return top_row_index_ + RowCount() - 1; }
  TableCellVerticalAnchor* TopAnchor() const;
  TableCellVerticalAnchor* BottomAnchor() const;
  bool SingleColumn() const { return !prev_ && !next_; }
  const DocumentModelUnitToLayoutUnitConverter& Converter() const;

  int32_t GetColumnLeft(int32_t column_index) const;
  int32_t GetColumnRight(int32_t column_index) const;
  int32_t GetVerticalBorderPosition(int32_t border_index) const;
  int32_t GetAlignedPosition(int32_t position_index) const;
  const BorderBase& GetActualLeftBorder() const;
  const BorderBase& GetActualRightBorder() const;
  const BorderBase& GetActualTopBorder() const;
  const BorderBase& GetActualBottomBorder() const;
  int32_t GetTableTop() const;
  int32_t GetTableBottom() const;
  // Without the last anchor's bottom text indent when the table goes on in the next piece.
  int32_t GetActualBottomPosition() const;
  Rect GetRowBounds(const TableRowViewInfoBase& row) const { return row.GetBounds(); }
  // From the top anchor (less the cell's top border and margin) to the bottom anchor; empty when
  // an anchor is missing.
  Rect GetCellBounds(const TableCellViewInfo& cell) const;

  void MoveVertically(int32_t delta_y) { anchors_.MoveVertically(delta_y); }
  // Moves the nested tables one level down too; they move by their anchors only.
  void MoveVerticallyRecursive(int32_t delta_y);

  void ExportTo(IDocumentLayoutExporter& exporter);
  void ExportBackground(IDocumentLayoutExporter& exporter);
  void ExportAnchor(IDocumentLayoutExporter& exporter, TableCellVerticalAnchor& anchor);
  void ExportAnchorCorner(IDocumentLayoutExporter& exporter, TableCellVerticalAnchor& anchor);

  // Called when the table is laid out: drops rows that could not stay, sorts the cells by their
  // first paragraph and makes the corners on every separator.
  void Complete();
  void RemoveEmptyCells();
  // Drops the rows from `first` on, the cells that start there (with their text rows and nested
  // tables) and the anchors below.
  void RemoveRowsFromIndex(int32_t first);

 private:
  void CreateAnchorCorners(TableCellVerticalAnchor& anchor, TableRowViewInfoBase* row_above,
                           TableRowViewInfoBase* row_below);

  Table& table_;
  TableRowViewInfoCollection rows_{*this};
  TableCellViewInfoCollection cells_;
  bool is_nested_ = false;
  int32_t min_bottom_vertical_offset_ = 0;
  int32_t text_area_left_ = 0;
  Column* top_level_column_;  // not owned
  Column* column_;            // not owned
  // A nested piece's column is a cell column of the enclosing table: the piece keeps it alive.
  Ref<Column> cell_column_;
  TableCellVerticalAnchorCollection anchors_;
  int32_t top_row_index_;
  VerticalBorderPositions vertical_border_positions_;
  int32_t left_offset_ = 0;
  int32_t model_relative_indent_ = 0;
  Ref<TableViewInfo> prev_;
  TableViewInfo* next_ = nullptr;  // not owned: the next piece forgets itself here as it goes
  TableCellViewInfo* parent_table_cell_view_info_;  // not owned
  bool first_content_in_parent_cell_;
  FloatingObjectsLayout* associated_floating_objects_layout_ = nullptr;  // not owned
};

// A row of text inside a table cell: it knows its cell piece.
class TableCellRow : public Row {
 public:
  explicit TableCellRow(TableCellViewInfo* cell_view_info) : cell_view_info_(cell_view_info) {}
  bool IsTableCellRow() const override { return true; }
  TableCellViewInfo* GetCellViewInfo() const override { return cell_view_info_; }
  void SetCellViewInfo(TableCellViewInfo* value) { cell_view_info_ = value; }

 private:
  TableCellViewInfo* cell_view_info_;  // not owned: the cell piece outlives its rows' layout
};

// The column's table list; made on first use.
TableViewInfoCollection* InnerTables(const Column& column);
// The list as it stands, what the column owes not done first: for a reader of which pieces the
// column holds, their rows and the pieces they follow on from, not of where their cells lie.
TableViewInfoCollection* InnerTablesAsTheyStand(const Column& column);
TableViewInfoCollection& Tables(Column& column);

// Orders cell pieces by their model cell's first paragraph.
struct CellViewInfoParagraphIndexComparer {
  bool operator()(const Ref<TableCellViewInfo>& a, const Ref<TableCellViewInfo>& b) const;
};

}  // namespace qw

namespace qw {

// What a column does with the tables it holds.
// Deletes the text rows of the cell piece and the paragraph frames of its paragraphs.
void RemoveTableCellViewInfoContent(Column& column, const TableCellViewInfo& cell);
void RemoveTableViewInfoWithContent(Column& column, TableViewInfo& table_view_info);
// Drops the pieces (all but the first) that are left without cells.
void RemoveEmptyTableViewInfos(Column& column);
// The column's first row continues a table row begun on the previous column.
bool IsIntersectedWithPrevColumn(const Column& column);

struct FoundTableViewInfo {
  TableViewInfo* table_view_info = nullptr;
  TableCellViewInfo* cell_view_info = nullptr;
};
// The piece of the cell's table that holds the cell; else the last piece of its table, without a
// cell.
FoundTableViewInfo FindTableViewInfo(const Column& column, const TableCell& cell);

}  // namespace qw
