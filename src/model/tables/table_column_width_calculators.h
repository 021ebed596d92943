// Widths kept across a structure edit of a table. Before the edit the table's grid is computed as
// layout would and every cell's width and every row's space before its first cell are recorded;
// after the edit the recorded widths become column boundaries and a new list of columns, without
// measuring anything. Widths are layout units.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/tables/table_grid.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class IParagraphContentBoxes;
class Table;
class TableCell;
class TableRow;

using CellWidths = std::unordered_map<const TableCell*, int32_t>;
using GridBeforeWidths = std::unordered_map<const TableRow*, int32_t>;

struct TableWidthsContainer {
  CellWidths cell_widths;
  GridBeforeWidths grid_before_widths;
  void Clear() {
    cell_widths.clear();
    grid_before_widths.clear();
  }
};

class CustomTableColumnWidthCalculator {
 public:
  virtual ~CustomTableColumnWidthCalculator() = default;
  virtual std::vector<TableGridColumn> GetTableGridColumns() = 0;
};

// What layout knows of where a table stands: the width of the page column that holds it.
class ITableColumnBounds {
 public:
  virtual int32_t GetColumnWidth(const Table& table) const = 0;

 protected:
  ~ITableColumnBounds() = default;
};

// The grid of a table as layout computes it, and the widths it gives the cells.
class TableColumnWidthCalculator : public CustomTableColumnWidthCalculator {
 public:
  // The converter, bounds and boxes are not owned; boxes may be null (no content known).
  TableColumnWidthCalculator(Table& table, const DocumentModelUnitToLayoutUnitConverter& converter,
                             const ITableColumnBounds& bounds, IParagraphContentBoxes* boxes);

  Table& GetTable() const { return *table_; }
  // The available width: the page column's.
  int32_t CalculateColumnWidth() const { return bounds_->GetColumnWidth(*table_); }
  std::vector<TableGridColumn> GetTableGridColumns() override;
  std::shared_ptr<const TableGrid> GetTableGrid(Table& table, int32_t percent_width_base) const;
  // Each row's grid-before width and each cell's width, as sums of the grid's columns.
  TableWidthsContainer CalculateWidths();
  // The sum of the columns' widths from the first to the last index; 0 for an empty range.
  static int32_t GetColumnsWidth(const std::vector<TableGridColumn>& grid_columns,
                                 int32_t first_index, int32_t last_index);

 private:
  Table* table_;                                             // not owned
  const DocumentModelUnitToLayoutUnitConverter* converter_;  // not owned
  const ITableColumnBounds* bounds_;                         // not owned
  IParagraphContentBoxes* boxes_;                            // not owned
};

// Columns rebuilt from widths recorded before an edit. Every row and cell of the table must have
// a recorded width: a missing one raises the internal error.
class TableColumnKnownWidthCalculator : public CustomTableColumnWidthCalculator {
 public:
  // The container is not owned and must outlive the calculator.
  TableColumnKnownWidthCalculator(const Table& table, const TableWidthsContainer& container)
      : table_(&table), container_(&container) {}

  std::vector<TableGridColumn> GetTableGridColumns() override {
    return CreateColumnCollection(CalculateWidths());
  }
  // The sorted column boundaries, each once.
  std::vector<int32_t> CalculateWidths() const;
  static std::vector<TableGridColumn> CreateColumnCollection(const std::vector<int32_t>& widths);

 private:
  const Table* table_;                     // not owned
  const TableWidthsContainer* container_;  // not owned
};

}  // namespace qw
