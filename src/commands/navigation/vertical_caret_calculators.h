// Where Up and Down take the caret: the character under the caret's remembered X on the row above
// or below. A position in the right half of a character lands after it; a row shorter than X ends
// at its last position.
//
// Within a column the move follows the rows the column holds, but a row in a table cell steps by
// the table's geometry: down from a cell's last row into the cell at X of the next table row (its
// first row), up into the previous table row's cell at X (its last row), into and out of nested
// tables, over vertically merged cells to the first row they do not span. Leaving the column
// continues on the page row above or below the caret's page on screen, in the column under X; a
// page not placed on screen yet is placed off screen by the invisible page rows generator, which
// the caret visibility command borrows too.
//
// The two directions answer the questions the algorithm asks (which row is the entry row, which
// table row is adjacent, which index is a boundary); the extending calculators move X to ten
// layout units inside a cell's right edge going down, may enter a neighbouring cell while the
// selection spans cells, and reach the story's first or last paragraph when there is no row.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ref_counted.h"
#include "model/core/document_model_position.h"

namespace qw {

class CaretPosition;
class CharacterBox;
class Column;
class IRichEditControl;
class InvisiblePageRowsGenerator;
class Page;
class PageArea;
class PageGeneratorLayoutManager;
class PageViewInfo;
class PageViewInfoRow;
class PageViewInfoRowCollection;
class PieceTable;
class RichEditCommand;
class RichEditView;
class Row;
class Selection;
class TableCellViewInfo;
class TableRowViewInfoBase;
class TableViewInfo;

class NextCaretPositionVerticalDirectionCalculator {
 public:
  // The command that moves the caret; it outlives the calculator.
  explicit NextCaretPositionVerticalDirectionCalculator(const RichEditCommand& command);
  virtual ~NextCaretPositionVerticalDirectionCalculator();
  NextCaretPositionVerticalDirectionCalculator(
      const NextCaretPositionVerticalDirectionCalculator&) = delete;
  NextCaretPositionVerticalDirectionCalculator& operator=(
      const NextCaretPositionVerticalDirectionCalculator&) = delete;

  IRichEditControl& Control() const { return control_; }
  // True (the default): the invisible page rows run only in the calculator's direction; false
  // lets them cover every page when there is no invisible page in that direction.
  bool FixedDirection() const { return fixed_direction_; }
  void SetFixedDirection(bool value) { fixed_direction_ = value; }

  // The position to move to; the null position when there is none (the extending calculators:
  // the story's start or end).
  DocumentModelPosition CalculateNextPosition(CaretPosition& caret);
  // The character of the row under X (the nearer end when X lies beyond the row); null for a row
  // without characters.
  Ref<CharacterBox> GetTargetCharacter(Row& row, int32_t caret_x) const;
  // The column of the page under X, among the columns of the page area the move enters.
  Column* GetTargetColumn(Page& page, int32_t caret_x) const;
  // The entry row on the page row above or below the page view info, at X; X becomes X in the
  // target page's coordinates. `cell` is the cell the move leaves, or null.
  Row* ObtainTargetRowFromCurrentPageViewInfoAndCaretX(PageViewInfo& page_view_info,
                                                       TableCellViewInfo* cell, int32_t& caret_x);
  // The rows of pages not on screen, from the first invisible page in this direction.
  std::unique_ptr<InvisiblePageRowsGenerator> CreateInvisiblePageRowsGenerator() const;

 protected:
  virtual int32_t GetFirstInvisiblePageIndex() const = 0;
  virtual int32_t GetFirstInvalidPageIndex(int32_t first_page_index) const = 0;
  virtual void ArrangeGeneratedPageRow(const PageGeneratorLayoutManager& layout_manager,
                                       PageViewInfoRow& row) const = 0;
  // X kept inside the cell's text.
  virtual void CorrectCaretXInCell(const TableCellViewInfo& cell, int32_t& caret_x) const;
  virtual DocumentModelPosition GetDefaultTargetPosition() const;
  virtual bool IsBoundaryRowOfCell(Column& column, const TableCellViewInfo& cell,
                                   const Row& row) const = 0;
  virtual bool IsCellInBoundaryTableRow(const TableCellViewInfo* cell) const = 0;
  virtual PageViewInfoRow* GetAdjacentPageRow(const PageViewInfoRowCollection& rows,
                                              int32_t index) const = 0;
  virtual bool IsBoundaryIndex(int32_t index, int32_t count) const = 0;
  virtual PageViewInfo* GetTargetPageViewInfo(PageViewInfo& page_view_info, int32_t physical_x);
  virtual Row* GetRowInAdjacentTableRowCell(int32_t caret_x, Column& column,
                                            TableCellViewInfo& cell, TableCellViewInfo* next_cell);
  virtual Row* GetRowInNestedTable(int32_t row_index, int32_t caret_x, Column& column,
                                   int32_t nesting_level);
  virtual Row* GetRowOutsideCell(Column& column, TableCellViewInfo& cell, int32_t caret_x,
                                 TableCellViewInfo& boundary_cell);
  virtual PageArea* GetTargetPageArea(Page& page) const = 0;
  virtual Row* GetEntryRow(const std::vector<Row*>& rows) const = 0;
  virtual int32_t GetAdjacentRowIndex(int32_t index) const = 0;
  virtual Row* GetExitRow(const std::vector<Row*>& rows) const = 0;
  virtual Row* GetColumnExitRow(Column& column) const = 0;
  virtual int32_t GetCellExitRowIndex(Column& column, const TableCellViewInfo& cell) const = 0;
  virtual TableRowViewInfoBase* GetTableRowAfterRowSpan(const TableCellViewInfo& cell) const;
  virtual TableCellViewInfo* GetLastCellNotRestartingMerge(
      const TableRowViewInfoBase& table_row) const;
  virtual TableCellViewInfo* GetPreviousCellNotMerged(const TableCellViewInfo& cell) const;
  virtual TableRowViewInfoBase* GetAdjacentTableRow(
      const TableRowViewInfoBase& table_row) const = 0;
  virtual TableCellViewInfo* GetCellOfAdjacentTableRow(
      const TableRowViewInfoBase* table_row) const = 0;
  virtual TableCellViewInfo* GetCellAtXInNestingLevel(const Row& row, int32_t caret_x,
                                                      int32_t nesting_level) const;
  virtual Row* GetNestedEntryRow(const std::vector<Row*>& rows) const = 0;
  // Not asked by the moves: whether the cell goes on in the neighbouring table piece.
  virtual bool IsCellContinued(const TableCellViewInfo& cell) const = 0;
  virtual Row* LeaveCell(TableCellViewInfo& cell, Column& column, TableCellViewInfo& boundary_cell,
                         int32_t caret_x) = 0;
  virtual Row* GetAdjacentRowInCell(const std::vector<Row*>& rows, int32_t index) const;
  virtual bool CanEnterAdjacentTableRowCell(bool entering_nested_table,
                                            const TableCellViewInfo* next_cell,
                                            bool at_boundary) const;
  virtual bool CanMoveWithinCell(bool at_boundary) const { return !at_boundary; }
  virtual TableRowViewInfoBase* GetTableRowInTable(const TableViewInfo* table,
                                                   TableCellViewInfo* cell) const;

  PieceTable& ActivePieceTable() const;
  // The document's selection, which an extending move keeps.
  const Selection& FullSelection() const;
  RichEditView& View() const;
  // The cell of the table row whose range holds X; the nearest one otherwise.
  static TableCellViewInfo* GetCellAtX(const TableRowViewInfoBase& table_row, int32_t caret_x);
  // The cell at X in the first table row in this direction whose cell at X is another one.
  TableCellViewInfo* GetNextCellAtX(const TableCellViewInfo& cell, int32_t caret_x) const;
  // The steps for a row in a cell: within the cell, into the adjacent table row, into a nested
  // table or out of the table.
  Row* GetRowInCell(int32_t row_index, int32_t caret_x, Column& column, TableCellViewInfo& cell);
  // The index of `row` in the column's rows, -1 when it is not there.
  static int32_t RowIndexInColumn(Column& column, const Row* row);

 private:
  Row* GetTargetRow(CaretPosition& caret, int32_t& caret_x);
  Row* GetRowWithinColumn(int32_t row_index, int32_t caret_x, Column& column,
                          TableCellViewInfo* cell);
  // Past the column's boundary row: the next column or page area of the page, else the page row
  // on screen, else (a caret off screen) the next page of the layout.
  Row* LeaveColumn(CaretPosition& caret, Column& column, TableCellViewInfo* cell, int32_t& caret_x);
  bool IsOnScreen(const PageViewInfo& page_view_info) const;
  // The entry row of the column at X, following the table the move comes from.
  Row* EnterColumn(Column& column, TableCellViewInfo* cell, int32_t caret_x);
  bool LeavesColumnFromTable(TableCellViewInfo& cell, Column& column, int32_t row_index) const;
  DocumentModelPosition GetTargetPosition(Row& row, int32_t caret_x) const;
  // The cell descended into the nested tables that open it, at X.
  TableCellViewInfo* DescendIntoNestedTables(TableCellViewInfo& cell, Column& column,
                                             int32_t caret_x) const;
  void GenerateNextInvisiblePageRow();

  const RichEditCommand& command_;
  IRichEditControl& control_;
  bool fixed_direction_ = true;
  Ref<PageViewInfoRow> current_page_row_;
};

class NextCaretPositionUpDirectionCalculator : public NextCaretPositionVerticalDirectionCalculator {
 public:
  using NextCaretPositionVerticalDirectionCalculator::NextCaretPositionVerticalDirectionCalculator;

 protected:
  int32_t GetFirstInvisiblePageIndex() const override;
  int32_t GetFirstInvalidPageIndex(int32_t /*first_page_index*/) const override { return -1; }
  // Rows generated backwards hold their pages right to left: laid out again left to right.
  void ArrangeGeneratedPageRow(const PageGeneratorLayoutManager& layout_manager,
                               PageViewInfoRow& row) const override;
  bool IsBoundaryRowOfCell(Column& column, const TableCellViewInfo& cell,
                           const Row& row) const override;
  bool IsCellInBoundaryTableRow(const TableCellViewInfo* cell) const override;
  PageViewInfoRow* GetAdjacentPageRow(const PageViewInfoRowCollection& rows,
                                      int32_t index) const override;
  bool IsBoundaryIndex(int32_t index, int32_t /*count*/) const override { return index == 0; }
  PageArea* GetTargetPageArea(Page& page) const override;
  Row* GetEntryRow(const std::vector<Row*>& rows) const override;
  int32_t GetAdjacentRowIndex(int32_t index) const override;
  Row* GetExitRow(const std::vector<Row*>& rows) const override;
  Row* GetColumnExitRow(Column& column) const override;
  int32_t GetCellExitRowIndex(Column& column, const TableCellViewInfo& cell) const override;
  TableRowViewInfoBase* GetAdjacentTableRow(const TableRowViewInfoBase& table_row) const override;
  TableCellViewInfo* GetCellOfAdjacentTableRow(
      const TableRowViewInfoBase* table_row) const override;
  TableCellViewInfo* GetCellAtXInNestingLevel(const Row& row, int32_t caret_x,
                                              int32_t nesting_level) const override;
  Row* GetNestedEntryRow(const std::vector<Row*>& rows) const override;
  bool IsCellContinued(const TableCellViewInfo& cell) const override;
  Row* LeaveCell(TableCellViewInfo& cell, Column& column, TableCellViewInfo& boundary_cell,
                 int32_t caret_x) override;
  // The cell of the row's chain of cells whose table lies at the nesting level.
  virtual TableCellViewInfo* GetAncestorCellAtLevel(const Row& row, int32_t nesting_level) const;
};

class NextCaretPositionDownDirectionCalculator
    : public NextCaretPositionVerticalDirectionCalculator {
 public:
  using NextCaretPositionVerticalDirectionCalculator::NextCaretPositionVerticalDirectionCalculator;

 protected:
  int32_t GetFirstInvisiblePageIndex() const override;
  int32_t GetFirstInvalidPageIndex(int32_t first_page_index) const override;
  void ArrangeGeneratedPageRow(const PageGeneratorLayoutManager& /*layout_manager*/,
                               PageViewInfoRow& /*row*/) const override {}
  bool IsBoundaryRowOfCell(Column& column, const TableCellViewInfo& cell,
                           const Row& row) const override;
  bool IsCellInBoundaryTableRow(const TableCellViewInfo* cell) const override;
  PageViewInfoRow* GetAdjacentPageRow(const PageViewInfoRowCollection& rows,
                                      int32_t index) const override;
  bool IsBoundaryIndex(int32_t index, int32_t count) const override { return index + 1 == count; }
  PageArea* GetTargetPageArea(Page& page) const override;
  Row* GetEntryRow(const std::vector<Row*>& rows) const override;
  int32_t GetAdjacentRowIndex(int32_t index) const override { return index + 1; }
  Row* GetExitRow(const std::vector<Row*>& rows) const override;
  Row* GetColumnExitRow(Column& column) const override;
  int32_t GetCellExitRowIndex(Column& column, const TableCellViewInfo& cell) const override;
  TableRowViewInfoBase* GetAdjacentTableRow(const TableRowViewInfoBase& table_row) const override;
  TableCellViewInfo* GetCellOfAdjacentTableRow(
      const TableRowViewInfoBase* table_row) const override;
  Row* GetNestedEntryRow(const std::vector<Row*>& rows) const override;
  bool IsCellContinued(const TableCellViewInfo& cell) const override;
  Row* LeaveCell(TableCellViewInfo& cell, Column& column, TableCellViewInfo& boundary_cell,
                 int32_t caret_x) override;
};

class NextCaretPositionLineUpCalculator : public NextCaretPositionUpDirectionCalculator {
 public:
  using NextCaretPositionUpDirectionCalculator::NextCaretPositionUpDirectionCalculator;
};

class NextCaretPositionLineDownCalculator : public NextCaretPositionDownDirectionCalculator {
 public:
  using NextCaretPositionDownDirectionCalculator::NextCaretPositionDownDirectionCalculator;
};

// While the selection spans cells, a move may enter the neighbouring table row's cell from any
// row of the cell; from the first row, extending up reaches the start of the first paragraph.
class ExtendNextCaretPositionLineUpCalculator final : public NextCaretPositionLineUpCalculator {
 public:
  using NextCaretPositionLineUpCalculator::NextCaretPositionLineUpCalculator;

 protected:
  DocumentModelPosition GetDefaultTargetPosition() const override;
  bool CanEnterAdjacentTableRowCell(bool entering_nested_table, const TableCellViewInfo* next_cell,
                                    bool at_boundary) const override;
};

// Going down X stays ten layout units inside the cell's right edge, so that the selection takes
// the whole cell; from the last row it reaches the end of the last paragraph.
class ExtendNextCaretPositionLineDownCalculator final : public NextCaretPositionLineDownCalculator {
 public:
  using NextCaretPositionLineDownCalculator::NextCaretPositionLineDownCalculator;

 protected:
  void CorrectCaretXInCell(const TableCellViewInfo& cell, int32_t& caret_x) const override;
  DocumentModelPosition GetDefaultTargetPosition() const override;
  bool CanEnterAdjacentTableRowCell(bool entering_nested_table, const TableCellViewInfo* next_cell,
                                    bool at_boundary) const override;
};

}  // namespace qw
