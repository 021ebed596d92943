// Turns a table into its column grid: the widths the document asks for (absolute, percentages
// or none) merged over all rows, the content limits of the cells, and the room available.
// Every width is layout units; percentages are fiftieths of a percent (5000 is 100%).
//
// Widths and spans come from files: products and sums are 64-bit and clamped, every proportional
// step that could divide by zero leaves the columns as they are, and every column stays >= 1.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/unit_converters.h"
#include "model/formatting/unit_infos.h"
#include "model/tables/table_grid.h"

namespace qw {

class Table;
class TableRow;
class TableWidthsCalculatorBase;

struct TableGridCalculatorOptions {
  bool allow_tables_to_extend_into_margins = false;
  bool simple_view = false;
};

// The margin guarantee of one grid calculation. Every column that holds a one-column cell, and
// then every column still unclaimed, is marked black; the columns left white (inner columns of
// spanning cells) must be at least as wide as their cells' horizontal margins, and what they
// gain is taken from the other columns in proportion to what those have above their need.
class TableGridCalculatorCompressHelper {
 public:
  enum class MatrixItemType : uint8_t { Clear, White, Black };

  // The grid is not owned and is changed by Work; the matrices are sized by the grid's columns
  // and the table's rows.
  TableGridCalculatorCompressHelper(const Table& table, TableGrid& result);
  void Work();
  // Raises the range error for a column or row the matrix does not hold.
  MatrixItemType GetItem(int32_t column, int32_t row) const;

 private:
  void FillSpans();
  void Mark(size_t column);
  bool HoldsOneColumnCell(size_t column) const;
  void RaiseColumnsToTheirMargins();

  const Table* table_;  // not owned
  TableGrid* result_;   // not owned
  size_t cols_count_;
  size_t rows_count_;
  std::vector<std::vector<MatrixItemType>> matrix_;
  // Per column and row: how many grid columns of its cell start here, 1 in its last; 0 where
  // no cell is.
  std::vector<std::vector<int64_t>> spans_;
};

class TableGridCalculator {
 public:
  // The widths calculator is not owned and must outlive the calculator.
  TableGridCalculator(TableWidthsCalculatorBase* table_widths_calculator, int32_t max_table_width,
                      TableGridCalculatorOptions options);

  bool AllowTablesToExtendIntoMargins() const {
    return options_.allow_tables_to_extend_into_margins;
  }
  bool SimpleView() const { return options_.simple_view; }

  // The grid of the table; the cached one when the widths calculator accepts it for the same
  // parameters. A new grid is stored in the table's cache when the calculator makes a record.
  std::shared_ptr<const TableGrid> CalculateTableGrid(Table& table, int32_t percent_base_width);
  // The intervals of every row merged into one list.
  TableGridIntervalList CalculateGridIntervals(const Table& table,
                                               int32_t percent_base_width) const;

 private:
  TableGridIntervalList GetRowIntervals(const TableRow& row) const;
  TableGridIntervalList MergeIntervals(const TableGridIntervalList& a,
                                       const TableGridIntervalList& b,
                                       int32_t percent_base_width) const;
  TableGridInterval ToInterval(const WidthUnitInfo& width, int32_t span) const;
  int32_t AutoTablePercentBase(Table& table, const TableGridIntervalList& intervals,
                               int32_t percent_base) const;
  void ResolvePercentages(TableGridIntervalList& intervals, int32_t percent_base);
  // With `cells`, a table of plain columns (TableLayoutInfo::PlainColumns) gives each cell's
  // widths, row by row.
  void CalculateColumnLimits(Table& table, TableGrid& grid, int32_t percent_base,
                             std::vector<WidthsInfo>* cells = nullptr) const;
  // The grid of a table of plain columns from the limits kept, with the widths of the cells
  // whose content changed measured anew (and kept); nullopt where the table is not of plain
  // columns as it was, or a changed cell is not where it stood.
  std::optional<TableGrid> RecalculatePlainColumns(Table& table, TableLayoutInfo& info) const;
  void FitToTableWidth(Table& table, TableGrid& grid, int32_t percent_base) const;
  void CompressToFixedWidth(TableGrid& grid, int32_t target) const;

  const DocumentModelUnitToLayoutUnitConverter* converter_;  // not owned
  int32_t max_table_width_;
  TableWidthsCalculatorBase* table_widths_calculator_;  // not owned
  TableGridCalculatorOptions options_;
  bool flex_ = false;
};

}  // namespace qw
