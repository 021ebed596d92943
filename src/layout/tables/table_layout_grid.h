// The horizontal geometry of a table being laid out: each cell's rectangle on the grid (left and
// width relative to the column), its row span, and the table's vertical border positions. The
// aligned positions hold every distinct cell edge once; the rows' layout grid before and after and
// the cells' layout spans are rewritten to index them, so border iteration and row bounds work on
// one grid whatever the rows' own grids were.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/tables/table_cell_vertical_border_calculator.h"
#include "model/core/geometry.h"
#include "model/formatting/table_infos.h"
#include "model/tables/table_grid.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class Table;
class TableCell;
class TableRow;

struct LayoutGridRectangle {
  Rect bounds;  // left and right in layout units relative to the column; top and bottom unused
  int32_t row_index = 0;
  int32_t column_index = 0;  // model grid columns
  int32_t column_span = 0;
  int32_t row_span = 0;
};

class TableLayoutGrid {
 public:
  // Prepares the grid rectangle and row span of every cell.
  explicit TableLayoutGrid(Table& table);

  // nullptr for a cell of another table.
  const LayoutGridRectangle* Find(const TableCell& cell) const;
  LayoutGridRectangle* Find(const TableCell& cell);
  int32_t TableRight() const { return table_right_; }
  // The table's vertical border calculator, its column index kept while the grid lives (and
  // dropped when CreateVerticalBorderPositions rewrites the layout spans).
  const TableCellVerticalBorderCalculator& VerticalBorders() const { return vertical_borders_; }

  struct Options {
    int32_t left_offset = 0;
    int32_t max_table_width = 0;
    bool simple_view = false;
    // Added to the room of right-aligned rows of a top-level table: the first cell's left margin.
    int32_t right_alignment_margin = 0;
    bool operator==(const Options&) const = default;
  };
  // `column_widths` are the layout widths of the table's grid columns (each counts at least 1).
  VerticalBorderPositions CreateVerticalBorderPositions(const std::vector<int32_t>& column_widths,
                                                        const Options& options);
  // The cell's rectangle in a row whose text starts at `row_text_top` (the row's start anchor
  // plus its bottom text indent): it reaches up over the cell's top margin and border; with cell
  // spacing, a row's outer sides keep the full spacing and inner sides half of it, and a width
  // that would go negative becomes 1. Without `vertical`, a calculator of the cell's table is
  // made for the call.
  static Rect CalculateCellBounds(const TableCell& cell, const LayoutGridRectangle& rectangle,
                                  int32_t row_text_top,
                                  const DocumentModelUnitToLayoutUnitConverter& converter,
                                  const TableCellVerticalBorderCalculator* vertical = nullptr);
  // Where the cell's text goes: inside its margins, or half its borders where they are wider.
  static Rect CalculateCellTextBounds(const TableCell& cell, const Rect& cell_bounds,
                                      const DocumentModelUnitToLayoutUnitConverter& converter,
                                      const TableCellVerticalBorderCalculator* vertical = nullptr);
  // The cell's top border width and top margin (model units), which both bounds above start
  // from: a caller asking for both looks them up once and hands them to each.
  struct TopInsets {
    int64_t border = 0;
    int64_t margin = 0;
  };
  static TopInsets CellTopInsets(const TableCell& cell);
  static Rect CalculateCellBounds(const TableCell& cell, const LayoutGridRectangle& rectangle,
                                  int32_t row_text_top,
                                  const DocumentModelUnitToLayoutUnitConverter& converter,
                                  const TableCellVerticalBorderCalculator* vertical,
                                  const TopInsets& top);
  static Rect CalculateCellTextBounds(const TableCell& cell, const Rect& cell_bounds,
                                      const DocumentModelUnitToLayoutUnitConverter& converter,
                                      const TableCellVerticalBorderCalculator* vertical,
                                      const TopInsets& top);
  // How far a row moves right for its alignment: centred rows by half the free room (negative
  // when the table is too wide, except in the simple view), right-aligned rows by all of it.
  int32_t CalculateRowOffset(const TableRow& row, const Options& options) const;

  // The rows the grid was made for.
  int32_t RowCount() const { return static_cast<int32_t>(row_starts_.size()) - 1; }
  // Whether the table still has as many rows, each with as many cells, and the rows from
  // `first_row` to `last_row` the cells, spans, merges, grid before and alignment the grid was
  // made from.
  bool RowsUnchanged(int32_t first_row, int32_t last_row) const;

 private:
  // What the grid read of a cell; per row, its cells from row_starts_[r] to row_starts_[r + 1].
  struct CellShape {
    const TableCell* cell = nullptr;
    int32_t column_index = 0;
    int32_t column_span = 0;
    MergingState merging = MergingState::None;
  };
  struct RowShape {
    const TableRow* row = nullptr;
    int32_t grid_before = 0;
    RichEditTableRowAlignment alignment = RichEditTableRowAlignment::Left;
  };

  // A grid column and span; a row's places sorted.
  using GridPlace = std::pair<int32_t, int32_t>;
  using GridPlaces = std::vector<GridPlace>;
  int32_t CalculateRowSpan(const LayoutGridRectangle& rectangle,
                           const std::vector<GridPlaces>& continues) const;
  static int32_t CalculateColumnsWidth(const std::vector<int32_t>& widths, int64_t start,
                                       int64_t count);

  Table& table_;
  TableCellVerticalBorderCalculator vertical_borders_;
  std::unordered_map<const TableCell*, LayoutGridRectangle> cells_bounds_;
  std::vector<RowShape> rows_;
  std::vector<CellShape> cells_;
  std::vector<int32_t> row_starts_{0};
  int32_t table_right_ = 0;
};

}  // namespace qw
