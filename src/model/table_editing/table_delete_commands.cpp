#include "model/table_editing/table_delete_commands.h"

#include <algorithm>

#include "base/exception.h"
#include "model/table_editing/normalize_table_grid_helpers.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_history_items.h"

namespace qw {

TableWidthsContainer MeasureWidths(const Table& table,
                                   const std::vector<TableGridColumn>& columns) {
  TableWidthsContainer result;
  size_t cells = 0;
  for (int32_t r = 0; r < table.Rows().Count(); ++r)
    cells += static_cast<size_t>(table.Rows().GetItem(r)->CellCount());
  result.cell_widths.reserve(cells);
  result.grid_before_widths.reserve(static_cast<size_t>(table.Rows().Count()));
  table.ForEachRow([&](TableRow& row) {
    int64_t column = std::max(row.GridBefore(), 0);
    result.grid_before_widths[&row] = TableColumnWidthCalculator::GetColumnsWidth(
        columns, 0, static_cast<int32_t>(std::min<int64_t>(column - 1, INT32_MAX)));
    row.ForEachCell([&](TableCell& cell) {
      const int64_t end = column + std::max(cell.ColumnSpan(), 1) - 1;
      result.cell_widths[&cell] = TableColumnWidthCalculator::GetColumnsWidth(
          columns, static_cast<int32_t>(std::min<int64_t>(column, INT32_MAX)),
          static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)));
      column = end + 1;
    });
  });
  return result;
}

namespace {

// What one walk over the table's cells finds for a column delete: whether every row starts and
// ends on the table's edge and has the same spans, with no cell taking part in a vertical merge;
// whether every row has cells; and each row's cells covering any of the grid columns, last row
// first. Each cell's settings are read once.
struct ColumnDeleteShape {
  bool uniform = false;
  bool every_row_has_cells = true;
  std::vector<std::vector<TableCell*>> rows;
};

ColumnDeleteShape ReadColumnDeleteShape(const Table& table, int32_t start, int32_t end) {
  ColumnDeleteShape shape;
  const TableRow* first = table.FirstRow();
  shape.uniform = first != nullptr;
  std::vector<int32_t> first_spans;
  if (first) {
    first_spans.reserve(static_cast<size_t>(first->CellCount()));
    for (int32_t i = 0; i < first->CellCount(); ++i)
      first_spans.push_back(first->GetCell(i)->ColumnSpan());
  }
  const int32_t count = table.Rows().Count();
  shape.rows.reserve(static_cast<size_t>(count));
  // The cells in the order they are read, last row first, so that each read finds its cell and
  // its settings already asked for (a long table's cells do not stay in the caches).
  std::vector<TableCell*> order;
  for (int32_t r = count - 1; r >= 0; --r) {
    const TableRow& row = *table.Rows().GetItem(r);
    for (int32_t i = 0; i < row.CellCount(); ++i) order.push_back(row.GetCell(i));
  }
  constexpr size_t kAhead = 8;
  for (size_t k = 0; k < std::min(order.size(), 2 * kAhead); ++k) order[k]->PrefetchCell();
  for (size_t k = 0; k < std::min(order.size(), kAhead); ++k) order[k]->PrefetchGeneralSettings();
  size_t next = 0;
  for (int32_t r = count - 1; r >= 0; --r) {
    const TableRow& row = *table.Rows().GetItem(r);
    shape.every_row_has_cells = shape.every_row_has_cells && row.CellCount() > 0;
    const int32_t grid_before = row.GridBefore();
    shape.uniform = shape.uniform && grid_before == 0 && row.GridAfter() == 0 &&
                    row.CellCount() == first->CellCount();
    std::vector<TableCell*>& cells = shape.rows.emplace_back();
    int64_t column = grid_before;
    for (int32_t i = 0; i < row.CellCount(); ++i, ++next) {
      TableCell* cell = row.GetCell(i);
      if (next + 2 * kAhead < order.size()) order[next + 2 * kAhead]->PrefetchCell();
      if (next + kAhead < order.size()) order[next + kAhead]->PrefetchGeneralSettings();
      // The span and the merge from one read of the cell's settings.
      const TableCellGeneralSettingsInfo& settings = cell->Properties().GeneralSettings().Info();
      shape.uniform = shape.uniform && static_cast<size_t>(i) < first_spans.size() &&
                      settings.column_span == first_spans[static_cast<size_t>(i)] &&
                      settings.vertical_merging == MergingState::None;
      const int64_t last = column + std::max(settings.column_span, 1) - 1;
      if (last >= start && column <= end) cells.push_back(cell);
      column = last + 1;
    }
  }
  return shape;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Delete a cell with its content

std::unique_ptr<CustomTableColumnWidthCalculator>
PieceTableDeleteTableCellWithContentCommand::CreateWidthCalculator(Table& table) {
  return CreateTableColumnWidthCalculator(table, DocumentServer());
}

std::unique_ptr<CustomTableColumnWidthCalculator>
PieceTableDeleteTableCellWithContentKnownWidthsCommand::CreateWidthCalculator(Table& table) {
  return std::make_unique<TableColumnKnownWidthCalculator>(table, *container_);
}

void PieceTableDeleteTableCellWithContentCommand::DeleteRowsWithoutCells(
    Table& table, const std::vector<int32_t>& rows_of_cells) {
  const TableRowCollection& all = table.Rows();
  std::vector<int32_t> rows;
  if (every_row_has_cells_) {
    for (const int32_t r : rows_of_cells)
      if (r >= 0 && r < all.Count() && all.GetItem(r)->CellCount() == 0) rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  } else {
    for (int32_t r = 0; r < all.Count(); ++r)
      if (all.GetItem(r)->CellCount() == 0) rows.push_back(r);
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    AddAndExecute(std::make_unique<DeleteTableRowHistoryItem>(PieceTable(), TablesOf(*PieceTable()),
                                                              table.Index(), *it));
  }
}

void PieceTableDeleteTableCellWithContentCommand::PerformChange() {
  Table& table = *deleted_cell_->Table();
  // With span collection a cell inside a vertical merge goes with its whole merge.
  TableCell* head = collect_vertical_span_cells_
                        ? table.GetFirstCellInVerticalMergingGroup(deleted_cell_)
                        : nullptr;
  const std::vector<TableCell*> cells = collect_vertical_span_cells_
                                            ? (head ? head : deleted_cell_)->GetVerticalSpanCells()
                                            : std::vector<TableCell*>{deleted_cell_};
  // The helper measures the whole table: a deletion that lays no grid needs it only for the
  // vertical merges.
  const bool normalize_grid = !suppress_grid_normalization_;
  std::unique_ptr<NormalizeTableGridAfterDeleteCellHelper> helper;
  if (normalize_grid || can_normalize_cell_vertical_merging_)
    helper = NormalizeTableGridAfterDeleteCellHelper::Create(
        table, cells, CreateWidthCalculator(table)->GetTableGridColumns(),
        use_delta_between_columns_update_);
  std::vector<int32_t> rows_of_cells;
  if (every_row_has_cells_)
    for (const TableCell* cell : cells) rows_of_cells.push_back(cell->RowIndex());
  // In a table no cell holds, the paragraphs a cell leaves behind belong to no cell, and the
  // story goes on after the table: they go whole, content and marks in one deletion, and the
  // neighbours keep their own marks.
  const bool whole_paragraphs = table.NestedLevel() == 0 && table.ParentCell() == nullptr;
  const TableCellsManager& manager = TableCellsManagerOf(*PieceTable());
  // Paragraphs going whole from between two tables join the tables: a cell on the table's edge
  // with another table right beside it is emptied, and its last paragraph joins a neighbour.
  const auto between_tables = [&](int32_t first, int32_t last) {
    const TableCell* before = first > 0 ? manager.GetCellByNestingLevel(first - 1, 0) : nullptr;
    const TableCell* after = before ? manager.GetCellByNestingLevel(last + 1, 0) : nullptr;
    return after && before->Table() != after->Table();
  };
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    TableCell& cell = **it;
    if (can_normalize_cell_vertical_merging_) helper->ResetVerticalMergingAfterCell(cell);
    const int32_t first = cell.StartParagraphIndex();
    const int32_t last = cell.EndParagraphIndex();
    if (whole_paragraphs && last + 1 < PieceTable()->Paragraphs().Count() &&
        !between_tables(first, last)) {
      DeleteTableCellWithNestedTables(table.Index(), cell.RowIndex(), cell.IndexInRow());
      DeleteParagraphs(first, last);
      continue;
    }
    ClearCellContent(cell);
    const int32_t paragraph = cell.StartParagraphIndex();
    DeleteTableCellWithNestedTables(table.Index(), cell.RowIndex(), cell.IndexInRow());
    RemoveOrphanParagraph(paragraph, table.NestedLevel());
  }
  if (normalize_grid) helper->NormalizeGrid();
  // A row left without cells goes; a table left without rows goes with it.
  DeleteRowsWithoutCells(table, rows_of_cells);
  if (table.Rows().Count() == 0) {
    DeleteTableCore(*PieceTable(), table);
    return;
  }
  if (can_normalize_cell_vertical_merging_) {
    table.RemoveInvalidVerticalSpans(true);
    NormalizeRowsWithContent(table);
  }
  if (!normalize_grid) return;
  table.NormalizeTableGridAndCellColumnSpans(false);
  helper->NormalizeWidthsAfter(table);
}

// ---------------------------------------------------------------------------------------------
// Delete columns

void PieceTableDeleteTableColumnsCommand::PrepareExecution() {
  const SelectedCellsIntervalInRow* first = selected_cells_->First();
  if (!first || !first->NormalizedStartCell() || !first->NormalizedEndCell())
    ThrowArgumentExceptionForObjectValue(u"selectedCells", std::nullopt);
  const TableCell& start_cell = *first->NormalizedStartCell();
  const TableCell& end_cell = *first->NormalizedEndCell();
  int32_t start = start_cell.GetStartColumnIndexConsiderRowGrid();
  int32_t end = end_cell.GetEndColumnIndexConsiderRowGrid();
  // Only the columns selected in every selected row go.
  for (int32_t i = 0; i < selected_cells_->RowsCount(); ++i) {
    const SelectedCellsIntervalInRow& interval = selected_cells_->GetItem(i);
    if (!interval.NormalizedStartCell() || !interval.NormalizedEndCell()) continue;
    start = std::max(start, interval.NormalizedStartCell()->GetStartColumnIndexConsiderRowGrid());
    end = std::min(end, interval.NormalizedEndCell()->GetEndColumnIndexConsiderRowGrid());
  }
  start_column_index_ = start;
  end_column_index_ = end;
}

bool PieceTableDeleteTableColumnsCommand::DeleteRowOfContinuedCells(TableRow& row) {
  for (int32_t i = 0; i < row.CellCount(); ++i)
    if (!row.GetCell(i)->IsContinueVerticalMerging()) return false;
  DeleteTableRowWithContent(row);
  return true;
}

void PieceTableDeleteTableColumnsCommand::NormalizeVerticalMergingAfterDelete(Table& table) {
  for (int32_t r = table.Rows().Count() - 1; r >= 0; --r) {
    if (r >= table.Rows().Count()) continue;
    TableRow& row = *table.Rows().GetItem(r);
    if (table.Rows().Count() > 1 && DeleteRowOfContinuedCells(row)) continue;
    const bool last_row = row.IsLastRowInTable();
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      TableCell& cell = *row.GetCell(i);
      const MergingState state = cell.VerticalMerging();
      if (state == MergingState::None) continue;
      const int32_t column = cell.GetStartColumnIndexConsiderRowGrid();
      const TableCell* above = FindCellByStartColumn(row.Previous(), column, true);
      const TableCell* below = FindCellByStartColumn(row.Next(), column, true);
      const bool below_continues = below && below->IsContinueVerticalMerging();
      if (state == MergingState::Restart) {
        if (last_row || !below_continues) cell.SetVerticalMerging(MergingState::None);
        continue;
      }
      const bool above_merged = above && above->VerticalMerging() != MergingState::None;
      if (above_merged) continue;
      cell.SetVerticalMerging(below_continues ? MergingState::Restart : MergingState::None);
    }
  }
}

void PieceTableDeleteTableColumnsCommand::PerformChange() {
  const SelectedCellsIntervalInRow* first = selected_cells_->First();
  Table& table = *first->Table();
  if (selected_cells_->IsSelectedEntireTable()) {
    DeleteTableWithContent(table);
    return;
  }
  // In a table whose rows all have the same cells, laying the grid after each cell gives what
  // laying it once from the measured widths at the end gives; skipping it keeps the cost of a
  // column linear in the table's size.
  ColumnDeleteShape shape = ReadColumnDeleteShape(table, start_column_index_, end_column_index_);
  const bool uniform = shape.uniform;
  // When each of those cells takes one grid column, so do the cells left, and laying the grid
  // again from their widths gives each of them one column again: nothing needs the widths.
  bool one_column_cells = uniform;
  for (int32_t i = 0; one_column_cells && i < table.FirstRow()->CellCount(); ++i)
    one_column_cells = table.FirstRow()->GetCell(i)->ColumnSpan() == 1;
  const TableWidthsContainer widths =
      one_column_cells
          ? TableWidthsContainer{}
          : MeasureWidths(
                table,
                CreateTableColumnWidthCalculator(table, DocumentServer())->GetTableGridColumns());
  // Once a cell has gone, any row without cells has gone with it.
  bool every_row_has_cells = shape.every_row_has_cells;
  for (const std::vector<TableCell*>& cells : shape.rows) {
    if (cells.empty()) continue;
    TableRow& row = *cells.front()->Row();
    if (cells.front() == row.FirstCell() && cells.back() == row.LastCell()) {
      if (table.Rows().Count() == 1) {
        DeleteTableWithContent(table);
        return;
      }
      DeleteTableRowWithContent(row);
      continue;
    }
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
      TableCell& cell = **it;
      if (cell.IsContinueVerticalMerging() && row.IndexOf(&cell) < 0) continue;
      PieceTableDeleteTableCellWithContentKnownWidthsCommand command(*PieceTable(), cell,
                                                                     DocumentServer(), widths);
      command.SetCanNormalizeCellVerticalMerging(false);
      command.SetUseDeltaBetweenColumnsUpdate(false);
      command.SetCollectVerticalSpanCells(false);
      command.SetSuppressGridNormalization(uniform);
      command.SetEveryRowHasCells(every_row_has_cells);
      command.Execute();
      every_row_has_cells = true;
    }
  }
  if (one_column_cells) {
    // Equal rows of one-column cells, none of them merged, all ending at the table's edge: the
    // grid, the spans and the merges need no repair, and the story's other tables were not
    // touched.
    edit_keeps_vertical_merges_valid_ = true;
    return;
  }
  // The grid is laid again from the widths the remaining cells had.
  const std::vector<TableGridColumn> columns =
      TableColumnKnownWidthCalculator(table, widths).GetTableGridColumns();
  TableGridMerger({&table}).MergeGrids({columns}, {table.Rows().Count()});
  NormalizeVerticalMergingAfterDelete(table);
  table.NormalizeCellColumnSpans();
}

// ---------------------------------------------------------------------------------------------
// Delete cells with shift up

void PieceTableDeleteTableCellsWithShiftToTheUpCommand::PerformChange() {
  for (int32_t i = selected_cells_->RowsCount() - 1; i >= 0; --i) {
    const SelectedCellsIntervalInRow& interval = selected_cells_->GetItem(i);
    for (int32_t c = interval.NormalizedEndCellIndex(); c >= interval.NormalizedStartCellIndex();
         --c) {
      if (c < 0 || c >= interval.Row()->CellCount()) continue;
      PieceTableDeleteTableCellWithShiftToTheUpCoreCommand(*PieceTable(),
                                                           *interval.Row()->GetCell(c))
          .Execute();
    }
  }
}

void PieceTableDeleteTableCellWithShiftToTheUpCoreCommand::PerformChange() {
  Table& table = *cell_->Table();
  const int32_t column = cell_->GetStartColumnIndexConsiderRowGrid();
  for (int32_t r = cell_->RowIndex(); r < table.Rows().Count(); ++r) {
    TableCell* cell = FindCellByStartColumn(table.Rows().GetItem(r), column);
    if (cell) PieceTableDeleteOneTableCellWithShiftToTheUpCommand(*PieceTable(), *cell).Execute();
  }
}

PieceTableDeleteOneTableCellWithShiftToTheUpCommand::
    PieceTableDeleteOneTableCellWithShiftToTheUpCommand(qw::PieceTable& piece_table,
                                                        TableCell& cell)
    : PieceTableMergeTwoTableCellsVerticallyCommand(piece_table, cell),
      run_info_{cell.StartParagraphIndex(), cell.EndParagraphIndex()} {
  SetSuppressNormalizeTableRows(true);
}

void PieceTableDeleteOneTableCellWithShiftToTheUpCommand::DeleteOwnContent() {
  ClearCellContent(*cell_);
}

void PieceTableDeleteOneTableCellWithShiftToTheUpCommand::PerformChange() {
  if (cell_->IsLastRow() || !GetOtherCell()) {
    DeleteOwnContent();
    return;
  }
  PieceTableMergeTwoTableCellsVerticallyCommand::PerformChange();
}

void PieceTableDeleteOneTableCellWithShiftToTheUpCommand::RemoveEmptyParagraph(bool,
                                                                               bool other_empty) {
  if (other_empty) {
    DeleteOwnContent();
    return;
  }
  // The content the cell had before the move stands before the moved paragraphs.
  DeleteParagraphs(run_info_.start_paragraph_index, run_info_.end_paragraph_index);
}

}  // namespace qw
