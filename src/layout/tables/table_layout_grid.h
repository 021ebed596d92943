// The horizontal geometry of a table being laid out: each cell's rectangle on the grid (left and
// width relative to the column), its row span, and the table's vertical border positions. The
// aligned positions hold every distinct cell edge once; the rows' layout grid before and after and
// the cells' layout spans are rewritten to index them, so border iteration and row bounds work on
// one grid whatever the rows' own grids were.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
  // What a cell's formatting puts around its text (model units): its top insets, the left and
  // right indents (the margin, or half the border where wider), and the spacing of its row.
  struct CellInsets {
    TopInsets top;
    int64_t left = 0;
    int64_t right = 0;
    int64_t spacing = 0;
  };
  static CellInsets CalculateCellInsets(const TableCell& cell,
                                        const TableCellVerticalBorderCalculator& vertical);
  // CalculateCellBounds and CalculateCellTextBounds from a cell's insets.
  static Rect CalculateCellBounds(const TableCell& cell, const LayoutGridRectangle& rectangle,
                                  int32_t row_text_top,
                                  const DocumentModelUnitToLayoutUnitConverter& converter,
                                  const TableCellVerticalBorderCalculator& vertical,
                                  const CellInsets& insets);
  static Rect CalculateCellTextBounds(const Rect& cell_bounds,
                                      const DocumentModelUnitToLayoutUnitConverter& converter,
                                      const CellInsets& insets);

  // What the model's formatting resolves to for a cell of this table (its insets and bottom
  // margin), and for a row separator (the room below it and its border pieces), is looked up the
  // first time it is asked for and kept with the grid, for the layouts that reuse the grid. An
  // edit that may change the formatting of rows drops them with ForgetFormattingOfRows.
  const CellInsets& Insets(const TableCell& cell);
  // The cell's bottom margin (model units, as the table gives margins to layout).
  int32_t BottomMargin(const TableCell& cell);
  // The cell's own left and right borders, before they meet the neighbours'.
  BorderInfo OwnLeftBorder(const TableCell& cell);
  BorderInfo OwnRightBorder(const TableCell& cell);
  struct SeparatorFormatting {
    int32_t bottom_text_indent = 0;  // layout units
    // Shared with the separators made from it (TableCellVerticalAnchor::SharedCellBorders).
    std::shared_ptr<const std::optional<HorizontalCellBordersInfoList>> borders;
  };
  // Separator s lies between rows s - 1 and s (0 above the first row, the row count below the
  // last).
  const SeparatorFormatting& Separator(const DocumentModelUnitToLayoutUnitConverter& converter,
                                       int32_t separator_index);
  // Forgets what was kept of the rows from `first_row` to `last_row`, their neighbours above and
  // below and the separators between them; all of it in a table with vertical merges, where a
  // cell's borders reach over the rows it spans.
  void ForgetFormattingOfRows(int32_t first_row, int32_t last_row);

  // How far a row moves right for its alignment: centred rows by half the free room (negative
  // when the table is too wide, except in the simple view), right-aligned rows by all of it.
  int32_t CalculateRowOffset(const TableRow& row, const Options& options) const;

  // Whether every cell of the grid spans one column and one row and every row is aligned left:
  // each cell's edges are then the edges of its grid column.
  bool CellsOnTheirColumnsAlignedLeft() const;
  // The grid's columns took other widths: `edges` holds the left edge of every grid column and
  // the right edge of the last (with the left offset), and each cell's rectangle takes the edges
  // of its columns. For a grid of CellsOnTheirColumnsAlignedLeft() whose layout spans were made
  // for column widths that put the edges in the same order.
  void MoveColumnEdges(const std::vector<int64_t>& edges);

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

  // A cell's rectangle, and what was kept of its formatting.
  struct CellEntry {
    LayoutGridRectangle rectangle;
    std::optional<CellInsets> insets;
    std::optional<int32_t> bottom_margin;
    std::optional<BorderInfo> left_border;
    std::optional<BorderInfo> right_border;
    uint32_t edges_stamp = 0;  // the grid's edges_stamp_ its rectangle took the edges of
    void ForgetFormatting() {
      insets.reset();
      bottom_margin.reset();
      left_border.reset();
      right_border.reset();
    }
  };
  // The cell's entry; one made for a cell of another table keeps nothing.
  CellEntry& EntryOf(const TableCell& cell);
  // The entry's rectangle takes the edges MoveColumnEdges gave last, where it has not yet.
  void TakeMovedEdges(CellEntry& entry);

  Table& table_;
  TableCellVerticalBorderCalculator vertical_borders_;
  bool has_vertical_merges_ = false;
  std::unordered_map<const TableCell*, CellEntry> cells_bounds_;
  std::unordered_map<int32_t, SeparatorFormatting> separators_formatting_;
  CellEntry foreign_cell_;
  std::vector<RowShape> rows_;
  std::vector<CellShape> cells_;
  std::vector<int32_t> row_starts_{0};
  int32_t table_right_ = 0;
  // The column edges MoveColumnEdges gave, which each cell's rectangle takes when it is next
  // found (a move costs the grid nothing per cell); empty once the positions are made anew.
  std::vector<int64_t> moved_edges_;
  uint32_t edges_stamp_ = 0;
  // The grid column index every cell ends before, sorted, made at the first move.
  std::vector<int64_t> cell_ends_;
};

}  // namespace qw
