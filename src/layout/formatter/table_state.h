// The tables controller's state for one table being laid out. It turns the table model into
// layout geometry: the horizontal extent of every cell once when the table starts, then, paragraph
// by paragraph, it switches the rows controller from cell to cell, places the row separators as
// cells finish, judges whether a row of text still fits the column, and rolls the layout back to
// the start of a table row when the first row of a cell does not fit.
#pragma once

#include <cstdint>
#include <memory>

#include "layout/formatter/table_view_info_manager.h"
#include "layout/formatter/tables_controller.h"
#include "layout/tables/table_layout_grid.h"
#include "model/core/geometry.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class TableCell;
class TableRow;

enum class TableRestartFrom : uint8_t { NoRestart, CellStart, TableStart };

// What a table's state sets up before the table's first row, kept by the tables controller for
// the next layout of the table while the table and its grid in the model stay the same.
struct TableSetup {
  const Table* table = nullptr;              // not owned
  std::shared_ptr<const TableGrid> columns;  // the model's grid the positions were made from
  TableLayoutGrid::Options options;
  std::shared_ptr<TableLayoutGrid> grid;
  VerticalBorderPositions positions{{}, {}};
  // Whether the rows stay on their pages (TablesControllerTableState::RowsStayOnTheirPages):
  // -1 not found yet, else 0 or 1.
  int8_t rows_stay_on_their_pages = -1;
};

class TablesControllerTableState : public TablesControllerStateBase {
 public:
  // With `resume_after`, the table was laid out up to the start cell's row before: its first
  // piece here follows on from that piece of the page before (TablesController::TableResume).
  TablesControllerTableState(TablesController& controller, TableCell& start_cell,
                             bool first_content_in_parent_cell, bool simple_view,
                             TableViewInfo* resume_after = nullptr);
  ~TablesControllerTableState() override;

  TableViewInfoManager& GetTableViewInfoManager() const { return *manager_; }
  const CustomTableCell* CurrentCell() const override;
  TableRow* CurrentRow() const { return current_row_; }
  Table* CurrentTable() const;
  bool CurrentCellViewInfoEmpty() const { return current_cell_row_count_ == 0; }
  TableRestartFrom RestartFrom() const { return restart_from_; }

  void EnsureCurrentCell(const CustomTableCell* cell) override;
  void UpdateCurrentCellBottom(int32_t bottom) override;
  void EndParagraph(Row* last_row) override { UpdateCurrentCellHeight(last_row); }
  void BeforeMoveRowToNextColumn() override {}
  void AfterMoveRowToNextColumn() override;
  void UpdateCurrentCellHeight(Row* row) override;
  CanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t last_text_row_bottom,
                                                   Column* column) override;
  CanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t bottom,
                                                                Column* column) override {
    return CanFitRowToColumn(bottom, column);
  }
  void OnCurrentRowFinished() override { ++current_cell_row_count_; }
  int32_t RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(
      bool first_table_row_view_info_in_column, bool inner_most_table) override;

  // Completes the table unless a restart follows, and hands the rows controller back to the
  // enclosing column controller.
  void LeaveCurrentTable(bool before_restart, bool rollback_parent);
  bool IsFirstTableRowViewInfoInColumn() const {
    return manager_->IsFirstTableRowViewInfoInColumn();
  }
  int32_t GetRestartRowIndex() const;
  // The row from which rows down to `row_index` are laid out again: a row that vertical merges
  // reach from above goes back to the row where they start.
  int32_t GetRestartRowIndex(int32_t row_index) const;
  // The paragraph where layout resumes when it goes back to the row: its first cell that does
  // not continue a merge (row 0: the table's first paragraph).
  int32_t GetRowRestartParagraphIndex(int32_t row_index) const;
  // Removes the rows from the row on with their content; from row 0 the table is left without
  // being completed and this state is freed. Answers the paragraph to continue from, or -1 for a
  // nested table left from its start (the enclosing table decides then).
  int32_t RollbackToRow(int32_t row_index);
  Table& GetTable() const { return table_; }

  // Model units: twice the spacing of a row given in model units; a cell's margins.
  static int32_t GetActualCellTopMargin(const TableCell* cell);
  static int32_t GetActualCellBottomMargin(const TableCell* cell);
  static int32_t GetActualCellLeftMargin(const TableCell* cell);
  static int32_t GetActualCellRightMargin(const TableCell* cell);

 protected:
  virtual void CreateCurrentRowStartAnchor();

 private:
  RowsController& Rows() const { return Controller().GetRowsController(); }
  int32_t Layout(int64_t model_value) const;
  int64_t RowHeightBottom() const;
  void PrepareTableLayout(bool first_content_in_parent_cell, bool simple_view);
  // The first piece takes the geometry of the piece it follows on from, and the start row's
  // separator at its column's top, as a piece made for a row moved on to the next page does.
  void FollowOnFrom(TableViewInfo& piece, int32_t start_row);
  int32_t CalculateTableLeftOffset(const Table& table) const;
  std::unique_ptr<TableCellVerticalAnchor> CreateSeparatorAnchor(int32_t separator_index,
                                                                 int32_t position) const;
  Rect CalculateCellBounds(const TableCell& cell, const TableLayoutGrid::CellInsets& insets) const;
  Rect CalculateCellTextBounds(const Rect& cell_bounds,
                               const TableLayoutGrid::CellInsets& insets) const;
  TableCell* OuterCellOfThisLevel(TableCell* cell) const;
  void ChangeCurrentCell(TableCell& cell);
  void FinishCurrentCell();
  void FinishCurrentTable();
  void MoveCurrentRowTo(int32_t top);
  // A new row of a top-level table begins: the table's pieces on pages before the last are
  // completed, and so are those pages, where no later row can move back to them.
  void CompletePagesBeforeLast();
  // No roll-back reaches rows before the current one: no vertical merge, no floating object or
  // frame in the table. Found once per table.
  bool RowsStayOnTheirPages();
  bool RowsStayOnTheirPagesCore() const;

  std::unique_ptr<TableViewInfoManager> manager_;
  // Shared with the controller's setup of the table, which may go while this state lives.
  std::shared_ptr<TableLayoutGrid> grid_;
  const DocumentModelUnitToLayoutUnitConverter& converter_;
  TableRow* current_row_ = nullptr;    // not owned
  TableCell* current_cell_ = nullptr;  // not owned; null once the table was left
  int32_t current_cell_row_count_ = 0;
  TableRestartFrom restart_from_ = TableRestartFrom::NoRestart;
  Rect row_bounds_before_table_start_;
  int32_t max_table_width_ = 0;
  // RowsStayOnTheirPages once found for this layout of the table: -1 not yet, else 0 or 1.
  int8_t rows_stay_on_their_pages_ = -1;
  // The pieces, from the first, completed before the table was left.
  int32_t completed_piece_count_ = 0;
  // The piece of the page before that the first piece follows on from; null from the table's
  // start. Not owned: it is on a kept page.
  TableViewInfo* resume_after_ = nullptr;
  Table& table_;
};

}  // namespace qw
