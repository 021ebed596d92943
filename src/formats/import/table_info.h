// A table as the writers and readers see it: its nesting, its parent and root tables, the
// vertical merge of each cell, and the grid and width computations the writers need; and, for
// readers, the column bookkeeping of a table being built row by row.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/tables/table_grid.h"

namespace qw {

class BorderBase;
class DocumentModel;
class Table;
class TableCell;

// A vertically merged cell as a whole: how many rows it spans, and the border that closes it.
struct VerticalMergeCellProperties {
  int32_t row_span = 1;
  const BorderBase* actual_bottom_border = nullptr;  // not owned
};

class VerticalMergeCellsCollection {
 public:
  void Add(const TableCell* cell, VerticalMergeCellProperties properties) {
    items_[cell] = properties;
  }
  // 1 for a cell without entry.
  int32_t GetRowSpan(const TableCell* cell) const;
  // (1, null) for a cell without entry.
  VerticalMergeCellProperties GetMergedCellProperties(const TableCell* cell) const;
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

 private:
  std::unordered_map<const TableCell*, VerticalMergeCellProperties> items_;
};

class TableInfo {
 public:
  // Works out the nesting level and the vertical merges: a cell that continues a merge gets
  // (0, null), a cell that starts one the size of its group and the bottom border of the group's
  // last cell.
  explicit TableInfo(qw::Table* table);
  virtual ~TableInfo();
  TableInfo(const TableInfo&) = delete;
  TableInfo& operator=(const TableInfo&) = delete;

  qw::Table* Table() const { return table_; }
  int32_t NestedLevel() const { return nested_level_; }
  qw::DocumentModel* DocumentModel() const;
  const VerticalMergeCellsCollection& VerticalMergeCells() const { return vertical_merge_cells_; }

  // With the writers' widths calculator on the document's layout units and no width limit.
  virtual TableGridIntervalList CalculateTableGridIntervals();
  virtual std::shared_ptr<const TableGrid> CalculateTableGrid(int32_t percent_base_width);
  // The page width less the left and right margins of the section holding the table's start.
  virtual int32_t CalculateAvailableWidth();

  // The number of cells around the table.
  static int32_t GetNestingLevel(const qw::Table& table);
  // The table enclosing this one at that nesting level (this table at its own level).
  qw::Table* GetParentTable(int32_t nesting_level) const;
  qw::Table* GetRootTable() const { return GetParentTable(0); }
  VerticalMergeCellProperties GetMergedCellProperties(const TableCell* cell) const {
    return vertical_merge_cells_.GetMergedCellProperties(cell);
  }

 private:
  void BuildVerticalMergeCells();

  qw::Table* table_;  // not owned
  int32_t nested_level_;
  VerticalMergeCellsCollection vertical_merge_cells_;
};

// One entry per grid column: how many rows, counting the current one, the cell starting in that
// column still covers; 0 for a column inside a horizontal span.
using CellsRowSpanCollection = std::vector<int32_t>;

class ImportedTableInfo : public TableInfo {
 public:
  using TableInfo::TableInfo;

  qw::CellsRowSpanCollection& CellsRowSpanCollection() { return cells_row_span_collection_; }
  const qw::CellsRowSpanCollection& CellsRowSpanCollection() const {
    return cells_row_span_collection_;
  }
  int32_t ColumnIndex() const { return column_index_; }
  void SetColumnIndex(int32_t value) { column_index_ = value; }

  // Spans are held to the builder's bounds (TableBuilder::ClampRowSpan, ClampColumnSpan).
  // First row: the row span, then 0 for each further column; the column index stays.
  virtual void AddCellToSpanCollection(int32_t row_span, int32_t column_span);
  // Later rows: a cell past the collection's end adds its row span, then zeros up to the column
  // index plus the column span.
  virtual void ExpandSpanCollection(int32_t row_span, int32_t column_span);
  // Appends the cell's entries; answers the last column it occupies.
  virtual int32_t AddCellToSpanCollectionCore(int32_t column_index, int32_t row_span,
                                              int32_t column_span);
  void MoveNextRow() { column_index_ = 0; }

 private:
  qw::CellsRowSpanCollection cells_row_span_collection_;
  int32_t column_index_ = 0;
};

}  // namespace qw
