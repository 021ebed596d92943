// The rows controller's companion for tables: a stack of states whose bottom is always the
// no-table state (text outside any table), with one table state per table being laid out above
// it, outermost lowest.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "layout/formatter/table_breaks.h"
#include "model/core/utils_types.h"

namespace qw {

class Column;
class PageController;
class Paragraph;
class PieceTable;
class Row;
class RowsController;
class CustomTableCell;
class Table;

class TablesController;
class TableCell;
struct TableGrid;
class TableLayoutGrid;
class TableViewInfo;
class TableViewInfoManager;
struct TableSetup;

class TablesControllerStateBase {
 public:
  explicit TablesControllerStateBase(TablesController& controller) : controller_(controller) {}
  virtual ~TablesControllerStateBase() = default;
  TablesControllerStateBase(const TablesControllerStateBase&) = delete;
  TablesControllerStateBase& operator=(const TablesControllerStateBase&) = delete;

  TablesController& Controller() const { return controller_; }

  virtual void EnsureCurrentCell(const CustomTableCell* cell) = 0;
  virtual void UpdateCurrentCellBottom(int32_t bottom) = 0;
  virtual void EndParagraph(Row* last_row) = 0;
  virtual void BeforeMoveRowToNextColumn() = 0;
  virtual void AfterMoveRowToNextColumn() = 0;
  virtual void UpdateCurrentCellHeight(Row* row) = 0;
  virtual CanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t last_text_row_bottom,
                                                           Column* column) = 0;
  virtual CanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t bottom,
                                                                        Column* column) = 0;
  virtual void OnCurrentRowFinished() = 0;
  virtual int32_t RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(
      bool first_table_row_view_info_in_column, bool inner_most_table) = 0;
  // The cell of the table being laid out; null outside tables.
  virtual const CustomTableCell* CurrentCell() const { return nullptr; }

 private:
  TablesController& controller_;
};

class TablesControllerNoTableState : public TablesControllerStateBase {
 public:
  using TablesControllerStateBase::TablesControllerStateBase;
  void EnsureCurrentCell(const CustomTableCell* cell) override;
  void UpdateCurrentCellBottom(int32_t /*bottom*/) override {}
  void EndParagraph(Row* /*last_row*/) override {}
  void BeforeMoveRowToNextColumn() override {}
  void AfterMoveRowToNextColumn() override {}
  void UpdateCurrentCellHeight(Row* /*row*/) override {}
  // A row that ends below the column does not fit, unless it is the column's first.
  CanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t last_text_row_bottom,
                                                   Column* column) override;
  CanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t /*bottom*/,
                                                                Column* /*column*/) override {
    return CanFitCurrentRowToColumnResult::RowFitted;
  }
  void OnCurrentRowFinished() override {}
  int32_t RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(bool, bool) override { return 0; }
};

class TablesController {
 public:
  TablesController(PageController* page_controller, RowsController& rows_controller);
  virtual ~TablesController();
  TablesController(const TablesController&) = delete;
  TablesController& operator=(const TablesController&) = delete;

  RowsController& GetRowsController() const { return rows_controller_; }
  PageController* GetPageController() const { return page_controller_; }
  TablesControllerStateBase& State() const { return *states_.back(); }
  int32_t StateCount() const { return static_cast<int32_t>(states_.size()); }
  bool IsInsideTable() const { return states_.size() > 1; }
  // The state at an index counted from the bottom (0 is the no-table state).
  TablesControllerStateBase& GetState(int32_t index) const {
    return *states_[static_cast<size_t>(index)];
  }
  virtual bool SimpleView() const { return false; }
  // The manager of a new table state; `parent` is the enclosing table's.
  virtual std::unique_ptr<TableViewInfoManager> CreateTableViewInfoManager(
      TableViewInfoManager* parent, PageController* page_controller,
      RowsController& rows_controller);

  void BeginParagraph(const Paragraph& paragraph);
  // The layout is about to lay out the paragraph: a column that owes a move of the paragraph's
  // table row settles it first, as the boxes the paragraph keeps from its last layout are the
  // ones those rows hold (and take their new places in the rows laid out now).
  void SettleMovesOwedFor(const Paragraph& paragraph);
  virtual CanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t last_text_row_bottom,
                                                           Column* column);
  CanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t bottom, Column* column);
  void BeforeMoveRowToNextColumn();
  void AfterMoveRowToNextColumn();
  void BeforeMoveRowToNextPage() {}
  void AfterMoveRowToNextPage() {}
  void UpdateCurrentCellBottom(int32_t bottom);
  void UpdateCurrentCellHeight();
  void OnCurrentRowFinished();
  void EndParagraph(Row* last_row);
  int32_t RollbackToStartOfRowTableOnFirstCellRowColumnOverfull();
  // An object placed in a cell can push text laid out earlier in an open table. That text is laid
  // out again from the start of its table row, in the innermost open table that holds the
  // paragraph, through the same roll-back as a first cell row that does not fit (a row reached by
  // vertical merges from above goes back to where they start; a nested table's row 0 goes back to
  // the enclosing table's row). Answers the paragraph where layout resumes, or -1 when no open
  // table holds the paragraph.
  int32_t GetRestartParagraphDueFloatingObject(int32_t paragraph_index) const;
  // Rolls layout back for such a restart: the tables deeper than the one holding the paragraph
  // are left from their start, that table loses its rows from the restart row on. Answers the
  // paragraph to continue from; -1 when no open table holds the paragraph: then every open table
  // is left from its start and layout restarts before them.
  int32_t RollbackDueFloatingObject(int32_t paragraph_index);
  // Whether a table state lays the table out now.
  bool IsTableOpen(const Table* table) const;
  // Leaves every table: only the no-table state stays.
  virtual void Reset();
  virtual void ClearInvalidatedContent();
  // Completes the innermost table and returns to the state below; leaving the last table ends the
  // page controller's table formatting.
  virtual void LeaveCurrentTableCore();
  // Leaves the innermost table; the state below then takes the next paragraph's cell (or none).
  void LeaveCurrentTable(const CustomTableCell* next_cell);
  // Pops and frees the top state.
  void ReturnToPrevState();
  // Opens the tables of the cell's paragraph not open yet, the outermost first.
  virtual void StartNewTable(const CustomTableCell* cell);
  void StartTopLevelTable(TableCell& cell);
  void StartInnerTable(TableCell& cell);
  const CustomTableCell* CurrentCell() const { return State().CurrentCell(); }
  const CustomTableCell* GetCurrentCell() const {
    return IsInsideTable() ? State().CurrentCell() : nullptr;
  }

  // Table breaks and infinity heights outlive roll-backs and restarts of the layout.
  void AddTableBreak(const Table& table, int32_t table_view_info_index, int32_t bottom_bounds) {
    table_breaks_.AddTableBreak(table, table_view_info_index, bottom_bounds);
  }
  [[nodiscard]] std::optional<int32_t> GetTableBreak(const Table& table,
                                                     int32_t table_view_info_index) const {
    return table_breaks_.GetTableBreak(table, table_view_info_index);
  }
  void RemoveAllTableBreaks() { table_breaks_.RemoveAllTableBreaks(); }
  void AddInfinityTableBreak(int32_t table_view_info_index, int32_t bottom_anchor_index) {
    table_breaks_.AddInfinityTableBreak(table_view_info_index, bottom_anchor_index);
  }
  [[nodiscard]] std::optional<int32_t> IsInfinityHeight(int32_t table_view_info_index) const {
    return table_breaks_.IsInfinityHeight(table_view_info_index);
  }

  // What a table's state sets up before its first row (the layout grid, the border positions)
  // is kept for the next time the table is laid out, across roll-backs and restarts, while the
  // table does not change: a restart inside a long table does not measure the whole table again.
  // The setup made for the table, or null. The caller checks it against the model's grid.
  TableSetup* FindTableSetup(const Table& table);
  TableSetup& KeepTableSetup(std::unique_ptr<TableSetup> setup);
  // An edit changed the story from paragraph `first` to `last`: the setups of the tables there
  // go unless the rows of the edit hold what they did (the same cells, spans, merges, grid before
  // and alignment) and every row of the table as many cells.
  void CheckTableSetups(const PieceTable& story, int32_t first, int32_t last);
  // A change the layout is not told the end of: every setup goes.
  void ForgetTableSetups();
  // The grids of the setups kept now: a setup found later with one of them was not made again.
  std::vector<std::weak_ptr<const TableLayoutGrid>> SetupGrids() const;

  // Layout restarts at a row of a top-level table that begins a page, the pages before it kept:
  // when the table state opens at that row, its first piece follows on from `previous`, the
  // table's piece on the page before, as a piece the row had moved on to would. Forgotten at
  // the next reset or clear.
  struct TableResume {
    const Table* table = nullptr;  // not owned
    int32_t row_index = -1;
    TableViewInfo* previous = nullptr;  // not owned: a piece of a kept page
  };
  void ResumeTableAtRow(const TableResume& resume) { resume_ = resume; }

 protected:
  void Push(std::unique_ptr<TablesControllerStateBase> state) {
    states_.push_back(std::move(state));
  }

 private:
  // Whether the model's grid of the table is still `grid`, made again first where a cell's
  // content changed since it was made.
  bool GridStays(Table& table, const std::shared_ptr<const TableGrid>& grid);
  // The table's columns took other widths (its rows and cells as before): where no cell's rows
  // can change for it, the setup takes the new grid and every piece of the table laid out moves
  // its cells, and their rows, across to the new column edges, instead of the table being laid
  // out again from its first row. The rows `first_row` to `last_row` are laid out again anyway
  // (the edit changed them). False, with nothing moved, where a row could come out otherwise.
  bool MoveTableToItsNewColumns(Table& table, TableSetup& setup, int32_t first_row,
                                int32_t last_row);
  // The state (by index) and row of its table where layout goes back to for text at the
  // paragraph; false when no open table holds it.
  bool FindRestartRow(int32_t paragraph_index, int32_t& state_index, int32_t& row_index) const;

  PageController* page_controller_;  // not owned; null while no page controller exists
  RowsController& rows_controller_;
  std::vector<std::unique_ptr<TablesControllerStateBase>> states_;  // [0] is the no-table state
  TableBreaks table_breaks_;
  // The setups, the one used last at the end. The tables are not owned: a setup's table is
  // touched only once the table's own grid in the model is found to be the setup's (a table
  // freed since cannot have it, as the setup holds that grid).
  std::vector<std::unique_ptr<TableSetup>> table_setups_;
  std::optional<TableResume> resume_;

 public:
  // The column moves laid on columns that they still owe (each takes itself out as it is done or
  // dropped with its column, which may outlive this controller).
  struct OwedMoves;

 private:
  // Settles the moves the columns owe of `table` (null: of every table).
  void SettleOwedMoves(const Table* table);
  std::shared_ptr<OwedMoves> owed_moves_;
};

}  // namespace qw
