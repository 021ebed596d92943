/*
 * Wraps each table edit in a short-lived command object that is built from the arguments and
 * executed within the call. Merging a selection takes several commands, so MergeCells and
 * MergeCellsHorizontally run them inside AsOneStep. Both share MergeSelectedRowsHorizontally,
 * which opens no step itself and leaves that to its caller. Joining tables uses no command here:
 * it looks up the neighbour and calls JoinTables directly.
 */
#include "model/table_editing/table_command_operations.h"

#include <algorithm>

#include "base/exception.h"
#include "model/core/history.h"
#include "model/core/history_rollback.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/table_editing/table_delete_commands.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_merge_commands.h"

namespace qw {

void InsertTableRowAbove(PieceTable& piece_table, TableRow& pattern_row, bool force_visible) {
  PieceTableInsertTableRowAboveCommand(piece_table, pattern_row, force_visible).Execute();
}

void InsertTableRowBelow(PieceTable& piece_table, TableRow& pattern_row, bool force_visible) {
  PieceTableInsertTableRowBelowCommand(piece_table, pattern_row, force_visible).Execute();
}

void InsertColumnToTheLeft(PieceTable& piece_table, TableCell& pattern_cell, bool force_visible) {
  PieceTableInsertColumnToTheLeft(piece_table, pattern_cell, force_visible).Execute();
}

void InsertColumnToTheRight(PieceTable& piece_table, TableCell& pattern_cell, bool force_visible) {
  PieceTableInsertColumnToTheRight(piece_table, pattern_cell, force_visible).Execute();
}

void InsertTableCellToTheLeft(PieceTable& piece_table, TableCell& pattern_cell, bool force_visible,
                              IInnerRichEditDocumentServerOwner* server) {
  PieceTableInsertTableCellToTheLeft(piece_table, pattern_cell, force_visible, server).Execute();
}

void InsertTableCellToTheRight(PieceTable& piece_table, TableCell& pattern_cell, bool force_visible,
                               IInnerRichEditDocumentServerOwner* server) {
  PieceTableInsertTableCellToTheRight(piece_table, pattern_cell, force_visible, server).Execute();
}

void InsertTableCellWithShiftToTheDown(PieceTable& piece_table, TableCell& pattern_cell,
                                       bool force_visible,
                                       IInnerRichEditDocumentServerOwner* server) {
  PieceTableInsertTableCellWithShiftToTheDownCommand(piece_table, pattern_cell, force_visible,
                                                     server)
      .Execute();
}

// The count is in grid columns, not cells: covering a cell of span 2 and its neighbour of span 1
// takes a count of 3.
void MergeTableCellsHorizontally(PieceTable& piece_table, TableCell& cell, int32_t count) {
  PieceTableMergeTableCellsHorizontallyCommand(piece_table, cell, count).Execute();
}

void MergeTableCellsVertically(PieceTable& piece_table, TableCell& cell, int32_t count) {
  PieceTableMergeTableCellsVerticallyCommand(piece_table, cell, count).Execute();
}

// The command caps parts_count at kMaxTableColumnCount, so a larger count is cut down without an
// error.
void SplitTableCellsHorizontally(PieceTable& piece_table, TableCell& cell, int32_t parts_count,
                                 bool force_visible, IInnerRichEditDocumentServerOwner* server) {
  PieceTableSplitTableCellsHorizontally(piece_table, cell, parts_count, force_visible, server)
      .Execute();
}

void SplitTableCellsVertically(PieceTable& piece_table, TableCell& pattern_cell,
                               int32_t parts_count, int32_t columns_count, bool force_visible) {
  PieceTableSplitTableCellsVertically(piece_table, pattern_cell, parts_count, columns_count,
                                      force_visible)
      .Execute();
}

void SplitTable(PieceTable& piece_table, int32_t table_index, int32_t row_index,
                bool force_visible) {
  PieceTableSplitTableCommand(piece_table, table_index, row_index, force_visible).Execute();
}

Table* JoinTableWithPrevious(PieceTable& piece_table, Table& table) {
  const int32_t start = table.StartParagraphIndex();
  // A table starting at paragraph 0 has nothing before it, and start - 1 would be no valid index.
  if (start <= 0) return &table;
  TableCell* before = TableCellsManagerOf(piece_table).GetCell(start - 1);
  // The cell holding the paragraph just before the table decides: for a table starting at 12 that
  // is paragraph 11. Plain text there gives no cell, and a paragraph of an enclosing cell has a
  // lower nesting level, so neither is joined.
  if (!before || before->Table()->NestedLevel() != table.NestedLevel()) return &table;
  Table& top = *before->Table();
  JoinTables(piece_table, top, table);
  return &top;
}

int32_t MergeCellsHorizontallyCore(PieceTable& piece_table, const std::vector<TableCell*>& cells,
                                   int32_t column_count) {
  for (TableCell* cell : cells) MergeTableCellsHorizontally(piece_table, *cell, column_count);
  return static_cast<int32_t>(cells.size());
}

namespace {

// The steps of an operation as one undo step, taken back whole when a step raises.
template <typename Action>
void AsOneStep(PieceTable& piece_table, Action&& action) {
  RunInUndoStep(piece_table.SimpleModel(), std::forward<Action>(action));
}

}  // namespace

void MergeCellsHorizontally(PieceTable& piece_table,
                            const SelectedCellsCollection& selected_cells) {
  AsOneStep(piece_table, [&] { MergeSelectedRowsHorizontally(piece_table, selected_cells); });
}

void MergeSelectedRowsHorizontally(PieceTable& piece_table,
                                   const SelectedCellsCollection& selected_cells) {
  std::vector<const SelectedCellsIntervalInRow*> rows;
  for (int32_t i = 0; i < selected_cells.RowsCount(); ++i)
    rows.push_back(&selected_cells.GetItem(i));
  // The skip over a merge group below counts entries, so the group's rows have to follow their
  // head in table order, whatever order the selection holds them in. Only the pointers are sorted;
  // the selection stays as it is.
  std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
    return a->Row()->IndexInTable() < b->Row()->IndexInTable();
  });
  for (size_t i = 0; i < rows.size(); ++i) {
    TableCell* start = rows[i]->NormalizedStartCell();
    if (!start) continue;
    // A span below 1 becomes 1, and the 64-bit value is limited before it is narrowed.
    const auto span =
        static_cast<int32_t>(std::clamp<int64_t>(rows[i]->GetNormalizedColumnSpan(), 1, INT32_MAX));
    if (start->VerticalMerging() == MergingState::Restart) {
      // The head is taken out because it is merged after the branch, like an unmerged cell. The
      // returned count then skips the rows just handled: with rows 2 to 5 selected and a group
      // over 2 to 4, i goes from 0 to 2, and the loop's own step leads to row 5.
      std::vector<TableCell*> group = start->GetVerticalSpanCells();
      group.erase(group.begin());
      i += static_cast<size_t>(MergeCellsHorizontallyCore(piece_table, group, span));
    }
    MergeTableCellsHorizontally(piece_table, *start, span);
  }
}

void MergeCells(PieceTable& piece_table, const SelectedCellsCollection& selected_cells) {
  AsOneStep(piece_table, [&] {
    MergeSelectedRowsHorizontally(piece_table, selected_cells);
    // Rows merge first, so that one cell per row is left to join downwards: 3 rows of 2 cells take
    // three horizontal merges, then one vertical merge over 3 rows. Without a start cell in the
    // first row, the horizontal merges stand alone.
    const SelectedCellsIntervalInRow* first = selected_cells.NormalizedFirst();
    if (!first || !first->NormalizedStartCell()) return;
    MergeTableCellsVertically(piece_table, *first->NormalizedStartCell(),
                              selected_cells.RowsCount());
  });
}

// Passing false leaves out the repair of vertical merges around the deleted cell, so the caller
// then has to keep them valid. The flag must be set before Execute, which reads it.
void DeleteTableCellWithContent(PieceTable& piece_table, TableCell& cell,
                                IInnerRichEditDocumentServerOwner* server,
                                bool can_normalize_cell_vertical_merging) {
  PieceTableDeleteTableCellWithContentCommand command(piece_table, cell, server);
  command.SetCanNormalizeCellVerticalMerging(can_normalize_cell_vertical_merging);
  command.Execute();
}

// Only columns shared by the selected rows go: rows covering columns 1 to 3 and 2 to 4 lose 2 and
// 3. The command throws when the first selected row has no start or end cell.
void DeleteTableColumns(PieceTable& piece_table, const SelectedCellsCollection& selected_cells,
                        IInnerRichEditDocumentServerOwner* server) {
  PieceTableDeleteTableColumnsCommand(piece_table, selected_cells, server).Execute();
}

// Works from the last selected row up, since each deletion pulls the content below it up by one
// row. With rows 1 and 2 of 0 to 3 selected, row 2 first takes row 3's content, then row 1 takes
// it from row 2; starting at the top would leave row 2's old content in row 1.
void DeleteTableCellsWithShiftToTheUp(PieceTable& piece_table,
                                      const SelectedCellsCollection& selected_cells) {
  PieceTableDeleteTableCellsWithShiftToTheUpCommand(piece_table, selected_cells).Execute();
}

}  // namespace qw
