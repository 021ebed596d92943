// The column grid of a table and the grid intervals it is built from.
//
// An interval stands for one or more model grid columns and carries the width the document asks
// for them: fiftieths of a percent (5000 is 100%), layout units, or nothing. Widths come from
// files: every product and sum here is computed in 64 bits and clamped back to 32.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/core/utils_types.h"
#include "model/core/widths_info.h"
#include "model/formatting/border_info.h"
#include "model/formatting/unit_infos.h"

namespace qw {

struct TableGridInterval {
  int32_t col_span = 0;
  TableGridIntervalType interval_type = TableGridIntervalType::NotSet;
  int32_t width = 0;

  static TableGridInterval Create(int32_t width, int32_t col_span, TableGridIntervalType type) {
    return {.col_span = col_span, .interval_type = type, .width = width};
  }
  friend bool operator==(const TableGridInterval&, const TableGridInterval&) = default;
};
using TableGridIntervalList = std::vector<TableGridInterval>;

// a * b / c in 64 bits, truncated toward zero and clamped to 32 bits; -1 when c is 0.
int32_t SafeMulDiv(int64_t a, int64_t b, int64_t c);
// Clamps a 64-bit sum into the 32-bit range.
int32_t ClampToInt32(int64_t value);

// Walks a list of intervals, consuming them piece by piece.
class TableGridIntervalIterator {
 public:
  TableGridIntervalIterator(TableGridIntervalList intervals, int32_t percent_base_width);

  int32_t PercentBaseWidth() const { return percent_base_width_; }
  const TableGridIntervalList& Intervals() const { return intervals_; }
  const std::optional<TableGridInterval>& CurrentInterval() const { return current_; }
  bool EndOfIntervals() const { return !current_.has_value(); }
  void Reset();
  // Consumes `interval` from the current one: moves on when it takes the whole span, else the
  // current interval keeps what is left. True while there is a current interval.
  bool Advance(const TableGridInterval& interval);

  // What is left of `first` once `second` is taken from it.
  static TableGridInterval SubstructIntervals(const TableGridInterval& first,
                                              const TableGridInterval& second, int32_t base_width1,
                                              int32_t base_width2);

 private:
  bool MoveNext();

  int32_t percent_base_width_;
  TableGridIntervalList intervals_;
  int32_t index_ = -1;
  std::optional<TableGridInterval> current_;
};

struct TableGridColumn {
  int32_t width = 0;
  int32_t min_width = 0;
  int32_t max_width = 0;
  int32_t preferred_width = 0;
  int32_t total_horizontal_margins = 0;
  bool percent_based = false;

  friend bool operator==(const TableGridColumn&, const TableGridColumn&) = default;
};

struct TableGrid {
  std::vector<TableGridColumn> columns;

  // Raises the list-index error for an index the grid does not hold.
  const TableGridColumn& GetColumn(int32_t index) const;

  // One column per interval, with its width.
  static TableGrid FromIntervals(const TableGridIntervalList& intervals);
};

class TableCell;
class TableRow;

// For a table of automatic layout whose rows each hold one cell per grid column, without
// widths of their own (no preferred or percent widths, no cells kept from wrapping, no merges or
// grid before and after): what the grid was made from, so that an edit of cells' content makes
// it again from the widths of those cells alone. The columns' limits come from their cells'
// widths as the larger of them; the grid fitted to the table's width follows from the limits.
struct TablePlainColumns {
  std::vector<TableGridColumn> base;    // the columns the rows' intervals give
  std::vector<TableGridColumn> limits;  // the columns with their cells' widths added
  std::vector<WidthsInfo> cells;        // the widths of each cell, row by row
  // The rows, compared by address only: rows taken out or put in leave them otherwise (a row
  // made at a freed one's address is an edit's, whose cells it measures anew).
  std::vector<const TableRow*> rows;
  int32_t percent_base = 0;
  WidthUnitInfo preferred;  // the table's preferred width
};

// The grid the layout computed last, and what it was computed for.
//
// The content widths of the cells are kept with it, each as the layout measured it: an edit
// forgets those of the cells it changed (and of the cells holding them) and marks the grid as
// made for content that changed. The grid is then made again from the widths kept and those of
// the cells measured anew, so that a key typed into a long table measures its own cell only;
// where the columns come out as they were, the grid kept stays (and what layout set up from it).
struct TableLayoutInfo {
  std::shared_ptr<const TableGrid> table_grid;  // null while only content widths are kept
  int32_t max_table_width = 0;
  bool allow_tables_to_extend_into_margins = false;
  bool simple_view = false;
  int32_t percent_base_width = 0;
  // A cell's content changed since the grid was made.
  bool content_changed = false;
  // What the kept content widths were measured for (a nested table of fixed layout measures
  // differently in the simple view).
  bool content_simple_view = false;
  // The cells are not owned and are never read through: a cell freed and another made at its
  // address is reached by the edit that made it, which forgets its entry.
  std::unordered_map<const TableCell*, WidthsContentInfo> cell_content_widths;
  // The cells whose content changed since the grid was made: where each stood (its row and its
  // index in the row, -1 when not known) and the content widths it had then, if it was measured.
  // A cell is read through only once the table is found to hold it at that place.
  struct ChangedCell {
    int32_t row = -1;
    int32_t index = -1;
    std::optional<WidthsContentInfo> before;
  };
  std::unordered_map<const TableCell*, ChangedCell> changed_cells;
  // Something beside the cells' content changed (rows taken out at the table's end): the grid
  // is made again whole.
  bool grid_outdated = false;
  // The table's rows and cells when the grid was made.
  int64_t row_count = -1;
  int64_t cell_count = -1;
  // For a table of automatic layout whose rows each hold one cell per grid column, without
  // widths of their own: what the grid was made from (TablePlainColumns).
  using PlainColumns = TablePlainColumns;
  std::optional<PlainColumns> plain_columns;

  // The grid was made for these parameters (whether or not content changed since).
  bool MadeFor(int32_t max_width, bool allow_into_margins, bool simple,
               int32_t percent_base) const {
    return table_grid && max_table_width == max_width &&
           allow_tables_to_extend_into_margins == allow_into_margins && simple_view == simple &&
           percent_base_width == percent_base;
  }
  bool CanUseTableGrid(int32_t max_width, bool allow_into_margins, bool simple,
                       int32_t percent_base) const {
    return !content_changed && MadeFor(max_width, allow_into_margins, simple, percent_base);
  }
  // The cell's content changed: it is measured again, and the grid made again (from the cells'
  // widths, or found to stay where the cell's widths cannot have moved its column). `row` and
  // `index` say where the cell stands.
  void ForgetCellContent(const TableCell& cell, int32_t row = -1, int32_t index = -1) {
    ChangedCell changed{row, index, std::nullopt};
    if (auto it = cell_content_widths.find(&cell); it != cell_content_widths.end()) {
      changed.before = it->second;
      cell_content_widths.erase(it);
    }
    // A cell changed twice keeps the widths it had when the grid was made.
    if (auto [it, inserted] = changed_cells.try_emplace(&cell, changed); !inserted) {
      it->second.row = row;
      it->second.index = index;
    }
    content_changed = true;
  }
  // Something beside the content of the cells changed.
  void ForgetGrid() {
    grid_outdated = true;
    content_changed = true;
  }
};

// The border layout draws between a cell and the cell below it, over a run of grid columns.
class HorizontalCellBordersInfo {
 public:
  // An end column before the start raises the argument error.
  static HorizontalCellBordersInfo Create(TableCell* above_cell, TableCell* below_cell,
                                          const BorderInfo& border, int32_t start_column_index,
                                          int32_t end_column_index);
  TableCell* AboveCell() const { return above_cell_; }
  TableCell* BelowCell() const { return below_cell_; }
  const BorderInfo& Border() const { return border_; }
  int32_t ColumnSpan() const { return column_span_; }
  int32_t StartColumnIndex() const { return start_column_index_; }
  int32_t EndColumnIndex() const {
    return ClampToInt32(int64_t{start_column_index_} + column_span_ - 1);
  }

 private:
  HorizontalCellBordersInfo(TableCell* above_cell, TableCell* below_cell, const BorderInfo& border,
                            int32_t column_span, int32_t start_column_index)
      : above_cell_(above_cell),
        below_cell_(below_cell),
        border_(border),
        column_span_(column_span),
        start_column_index_(start_column_index) {}

  TableCell* above_cell_;  // not owned
  TableCell* below_cell_;  // not owned
  BorderInfo border_;
  int32_t column_span_;
  int32_t start_column_index_;
};
using HorizontalCellBordersInfoList = std::vector<HorizontalCellBordersInfo>;

// Where layout found the vertical borders of a table's rows, and where it aligned them.
class VerticalBorderPositions {
 public:
  VerticalBorderPositions(std::vector<int32_t> initial_positions,
                          std::vector<int32_t> aligned_position)
      : initial_positions_(std::move(initial_positions)),
        aligned_position_(std::move(aligned_position)) {}
  const std::vector<int32_t>& InitialPositions() const { return initial_positions_; }
  const std::vector<int32_t>& AlignedPosition() const { return aligned_position_; }

 private:
  std::vector<int32_t> initial_positions_;
  std::vector<int32_t> aligned_position_;
};

// `count` shares of `width`: each share is what is left divided by the shares still to make,
// at least 1; the remainder goes to the last shares. Empty for a count below 1.
std::vector<int32_t> DistributeWidthsToAllColumns(int32_t width, int32_t count);

}  // namespace qw
