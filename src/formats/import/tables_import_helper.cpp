/*
 * Turns rows and cells met in source order into model tables and fills in the cells that vertical
 * merges cover. Each open table has an info on a stack: its span collection tells per column how
 * far merges still reach, its column index where the next cell goes. CreateNewRow completes the
 * row above before adding one and covering its leading columns; UpdateFirstRowSpanCollection then
 * records each later cell and covers what follows it. FinalizeTableCreation repairs the table and
 * pops it. The row and span methods act on the top of the stack and need an open table.
 */
#include "formats/import/tables_import_helper.h"

#include <algorithm>

#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {

TablesImportHelper::~TablesImportHelper() = default;

qw::Table* TablesImportHelper::Table() const {
  const ImportedTableInfo* info = TableInfo();
  return info ? info->Table() : nullptr;
}

bool TablesImportHelper::TablesAllowed() const { return builder_.TablesAllowed(); }

qw::Table* TablesImportHelper::CreateTable(TableCell* parent_cell) {
  qw::Table& table = builder_.AddTable(parent_cell);
  PushTable(table);
  return &table;
}

void TablesImportHelper::PushTable(qw::Table& table) {
  ImportedTableInfo* info = table_stack_.Push(CreateTableInfo(table));
  // Only the bottom info is remembered, so nested tables leave it as it is until PopTable empties
  // the stack.
  if (table_stack_.Count() == 1) top_level_table_info_ = info;
}

void TablesImportHelper::PopTable() {
  table_stack_.Pop();
  if (table_stack_.Empty()) top_level_table_info_ = nullptr;
}

TableRow* TablesImportHelper::CreateNewRow() {
  qw::Table& table = *Table();
  // This must come before the new row is added, because it works on the table's last row and on
  // the column index where that row stopped. The index is then reset before the new row's leading
  // columns are covered.
  CoverColumnsLeftInRow();
  TableRow* row = &TableBuilder::AddRow(table);
  MoveNextRow();
  InsertCoveredByVerticalMergingCellsInRow();
  return row;
}

TableRow* TablesImportHelper::CreateNewRowOrGetLastEmpty() {
  TableRow* last = Table()->LastRow();
  if (last && last->CellCount() == 0) return last;
  return CreateNewRow();
}

void TablesImportHelper::RemoveEmptyRow() {
  qw::Table& table = *Table();
  TableRow* last = table.LastRow();
  if (!last || last->CellCount() > 0) return;
  table.Rows().DeleteRowCore(table.Rows().Count() - 1);
  SkipFakeRow();
}

void TablesImportHelper::MoveNextRow() {
  if (ImportedTableInfo* info = TableInfo()) info->MoveNextRow();
}

void TablesImportHelper::InsertCoveredByVerticalMergingCellsInRow() {
  ImportedTableInfo& info = *TableInfo();
  const auto& spans = info.CellsRowSpanCollection();
  // The first row has nothing above it that could cover its columns.
  if (info.Table()->Rows().Count() == 1 || spans.empty()) return;
  const auto count = static_cast<int32_t>(spans.size());
  const int32_t column = CreateCoveredInVerticalMergeCells(info.ColumnIndex());
  info.SetColumnIndex(std::min(column, count));
}

void TablesImportHelper::CoverColumnsLeftInRow() {
  ImportedTableInfo& info = *TableInfo();
  TableRow* row = info.Table()->LastRow();
  // The first row's spans start merges rather than continue them.
  const TableRow* above = row ? row->Previous() : nullptr;
  // An empty row stays empty: CreateNewRowOrGetLastEmpty and RemoveEmptyRow recognise such a row
  // by its cell count.
  if (!above || row->CellCount() == 0) return;
  const auto& spans = info.CellsRowSpanCollection();
  const auto count = static_cast<int32_t>(spans.size());
  const auto covered_from_above = [&](int32_t column) {
    const TableCell* cell = qw::Table::GetCellByColumnIndex(*above, column);
    // The count alone is not enough: without a merging cell above, the covered cell would continue
    // nothing.
    return spans[static_cast<size_t>(column)] >= 2 && cell &&
           cell->VerticalMerging() != MergingState::None;
  };
  int32_t column = info.ColumnIndex();
  while (column >= 0 && column < count) {
    // With spans {1, 1, 2} and a row that stopped at column 1, `covered` becomes 2: one empty cell
    // takes column 1 and a covered cell takes column 2.
    int32_t covered = column;
    while (covered < count && !covered_from_above(covered)) ++covered;
    if (covered >= count) break;
    // Free columns before it get one empty cell, as a browser leaves the slots empty.
    if (covered > column) CreateTableCell(*row)->SetColumnSpan(covered - column);
    column = CreateCoveredInVerticalMergeCells(covered);
  }
  info.SetColumnIndex(std::min(column, count));
}

// An entry still counts the row above, so 2 or more means that the merge reaches into this row. A
// row span of 3 is lowered to 2 and then to 1 by the next two rows, which get one covered cell
// each; the row after them finds 1 and is free. A column outside the collection is answered
// unchanged.
int32_t TablesImportHelper::CreateCoveredInVerticalMergeCells(int32_t column_index) {
  const auto& spans = TableInfo()->CellsRowSpanCollection();
  // Each step moves to a later column (or to the end), so the walk ends.
  while (column_index >= 0 && column_index < static_cast<int32_t>(spans.size()) &&
         spans[static_cast<size_t>(column_index)] >= 2) {
    column_index = InsertCoveredCell(column_index);
  }
  return column_index;
}

int32_t TablesImportHelper::InsertCoveredCell(int32_t column_index) {
  ImportedTableInfo& info = *TableInfo();
  qw::Table& table = *info.Table();
  TableRow& last_row = *table.LastRow();
  TableCell* cell = CreateTableCell(last_row);

  // The look of the cell the covered one continues: walk up through the continuing cells to the
  // one that starts the merge.
  TableCell* pattern = nullptr;
  // If no cell starts the merge, the pattern is the topmost cell reached. A row with no cell at
  // this column ends the search with no pattern, and the new cell keeps its own properties.
  for (TableRow* row = last_row.Previous(); row; row = row->Previous()) {
    pattern = qw::Table::GetCellByColumnIndex(*row, column_index);
    if (!pattern || pattern->VerticalMerging() == MergingState::Restart) break;
  }
  if (pattern) cell->Properties().CopyFrom(pattern->Properties());
  // Set after the copy, so that the cell continues the merge whatever state the pattern brought
  // along.
  cell->SetVerticalMerging(MergingState::Continue);

  auto& spans = info.CellsRowSpanCollection();
  const auto count = static_cast<int32_t>(spans.size());
  if (column_index < 0 || column_index >= count) return column_index;
  // Uses up one row of the merge. Zeros after this column belong to the same horizontal span, so
  // the next cell starts at the first entry that is not 0.
  --spans[static_cast<size_t>(column_index)];
  int32_t next = column_index + 1;
  while (next < count && spans[static_cast<size_t>(next)] == 0) ++next;
  const int32_t cell_end = column_index + cell->ColumnSpan();
  // No later column starts a cell: a cell that follows in this row starts where this one ends
  // (answering the collection's end put it at the end in the bookkeeping while the row had it
  // right after the covered cell).
  if (next >= count) return std::min(cell_end, count);
  // The covered cell may be narrower than the columns its entry takes up. With spans {2, 0, 1} and
  // a covered cell one column wide, `cell_end` is 1 and `next` is 2, so an empty cell of span 1
  // keeps the following cell in its column.
  if (cell_end < next) {
    TableCell* gap = CreateTableCell(last_row);
    gap->SetColumnSpan(next - cell_end);
  }
  return next;
}

void TablesImportHelper::InitializeTableCell(TableCell* cell, int32_t start_paragraph_index,
                                             int32_t end_paragraph_index) {
  if (!cell || start_paragraph_index == -1 || end_paragraph_index == -1) return;
  builder_.SetCellParagraphs(*cell, start_paragraph_index, end_paragraph_index);
}

int32_t TablesImportHelper::FindStartParagraphIndexForCell(int32_t paragraph_index) {
  const TableRow* last_row = Table()->LastRow();
  if (!last_row) return paragraph_index;
  int32_t candidate = 0;
  // The cell being placed is expected to be in the row already. Its predecessor is therefore the
  // last cell but one or, when it is alone, the last cell of the row above.
  if (last_row->CellCount() == 1) {
    const TableRow* previous = last_row->Previous();
    if (!previous || previous->CellCount() == 0) return paragraph_index;
    candidate = previous->LastCell()->EndParagraphIndex();
  } else if (last_row->CellCount() >= 2) {
    candidate = last_row->GetCell(last_row->CellCount() - 2)->EndParagraphIndex();
  } else {
    return paragraph_index;
  }
  // A cell before it without a range yet bounds nothing: the cell would reach back to the story's
  // start.
  if (candidate < 0) return paragraph_index;
  // Takes in paragraphs left between the two cells: with a predecessor ending at 7 and the reader
  // at 10, the cell starts at 8. The start never moves past `paragraph_index`, and the 64-bit sum
  // cannot overflow.
  return int64_t{candidate} + 1 < paragraph_index ? candidate + 1 : paragraph_index;
}

void TablesImportHelper::UpdateFirstRowSpanCollection(int32_t row_span, int32_t column_span) {
  ImportedTableInfo& info = *TableInfo();
  if (info.Table()->Rows().Count() <= 1) return;
  row_span = TableBuilder::ClampRowSpan(row_span);
  column_span = TableBuilder::ClampColumnSpan(column_span);
  auto& spans = info.CellsRowSpanCollection();
  const int32_t k = info.ColumnIndex();
  if (spans.empty()) {
    info.SetColumnIndex(0);
    return;
  }
  // Columns gained here count 1, which means that nothing from above covers them.
  if (k >= static_cast<int32_t>(spans.size())) spans.resize(static_cast<size_t>(k) + 1, 1);
  const auto count = static_cast<int32_t>(spans.size());
  // A count of 2 or more belongs to a merge still running and is not overwritten.
  if (spans[static_cast<size_t>(k)] < 2) spans[static_cast<size_t>(k)] = row_span;
  if (k == count - 1) {
    if (column_span < 2) {
      info.SetColumnIndex(k + 1);
    } else {
      ProcessLastCellInRow(row_span, column_span, k);
    }
    return;
  }
  if (spans[static_cast<size_t>(k) + 1] < 2) {
    // With spans {2, 1, 1}, a cell at column 1 of row span 3 and column span 2 leaves {2, 3, 0}
    // and moves the index to 3.
    const int32_t next = ProcessUnCoveredCell(row_span, column_span, k);
    info.SetColumnIndex(CreateCoveredInVerticalMergeCells(next));
    return;
  }
  // The next column is still covered from above: the cell cannot reach into it.
  TableCell* last_cell = info.Table()->LastRow()->LastCell();
  // The row's last cell is taken to be the one recorded, so it has to be in the row before this
  // method is called.
  if (last_cell &&
      k + 1 <= last_cell->GetStartColumnIndexConsiderRowGrid() + last_cell->ColumnSpan()) {
    last_cell->SetColumnSpan(1);
  }
  info.SetColumnIndex(CreateCoveredInVerticalMergeCells(k + 1));
}

void TablesImportHelper::ProcessLastCellInRow(int32_t, int32_t column_span, int32_t column_index) {
  ImportedTableInfo& info = *TableInfo();
  auto& spans = info.CellsRowSpanCollection();
  const auto count = static_cast<int32_t>(spans.size());
  int32_t column = column_index;
  while (column_span > 1 && column < count) {
    spans[static_cast<size_t>(column)] = 0;
    ++column;
    --column_span;
  }
  info.SetColumnIndex(column);
}

int32_t TablesImportHelper::ProcessUnCoveredCell(int32_t, int32_t column_span,
                                                 int32_t column_index) {
  auto& spans = TableInfo()->CellsRowSpanCollection();
  const auto count = static_cast<int32_t>(spans.size());
  int32_t column = column_index;
  // Stops at the collection's last column, so a wide span does not add columns here.
  while (column_span > 1 && column < count - 1) {
    ++column;
    spans[static_cast<size_t>(column)] = 0;
    --column_span;
  }
  return column + 1;
}

void TablesImportHelper::InitializeLastCell(qw::Table& table, int32_t paragraph_index) {
  // Rows without cells at the bottom are passed over; only the last cell of the lowest row that
  // has any is completed.
  for (int32_t i = table.Rows().Count() - 1; i >= 0; --i) {
    TableRow& row = *table.Rows().GetItem(i);
    if (row.CellCount() == 0) continue;
    TableCell& cell = *row.LastCell();
    // An end the reader has already set is kept. If the index is not above 0, the end stays -1 and
    // InitializeTableCell then leaves the cell alone.
    if (cell.EndParagraphIndex() == -1 && paragraph_index > 0) {
      cell.SetEndParagraphIndex(paragraph_index);
    }
    InitializeTableCell(&cell, cell.StartParagraphIndex(), cell.EndParagraphIndex());
    return;
  }
}

void TablesImportHelper::PostProcessTableCells() {
  qw::Table& table = *Table();
  // The last row is left out. Cells are walked from the right, so that a deletion does not shift
  // those still to be visited.
  for (int32_t i = 0; i + 1 < table.Rows().Count(); ++i) {
    TableRow& row = *table.Rows().GetItem(i);
    for (int32_t j = row.CellCount() - 1; j >= 0; --j) {
      TableCell* cell = row.GetCell(j);
      if (cell->StartParagraphIndex() == -1 || cell->EndParagraphIndex() == -1) {
        row.DeleteCell(cell);
      }
    }
  }
}

void TablesImportHelper::RemoveEmptyRows(qw::Table& table) {
  for (int32_t i = table.Rows().Count() - 1; i >= 0; --i) {
    if (table.Rows().GetItem(i)->CellCount() == 0) table.Rows().DeleteRowCore(i);
  }
}

void TablesImportHelper::FixBrokenCells(qw::Table& table) {
  if (table.Rows().Count() == 0) return;
  const std::vector<int32_t> positions = table.GetExistingValidColumnsPositions();
  if (positions.empty()) return;
  const int64_t last = positions.back();
  for (int32_t i = 0; i < table.Rows().Count(); ++i) {
    TableRow& row = *table.Rows().GetItem(i);
    const int64_t total = qw::Table::GetTotalCellsInRowConsiderGrid(row);
    if (total >= last) continue;
    // The search relies on ascending positions. With positions {2, 3, 5} and a row total of 1, the
    // target is 2: the last cell grows by 1 and the grid after by 3, which brings the row to 5.
    auto it = std::lower_bound(positions.begin(), positions.end(), total);
    const int64_t target = it == positions.end() ? last : *it;
    if (target != total && row.LastCell()) {
      TableCell& cell = *row.LastCell();
      cell.SetColumnSpan(static_cast<int32_t>(cell.ColumnSpan() + (target - total)));
    }
    if (target != last) row.SetGridAfter(static_cast<int32_t>(row.GridAfter() + (last - target)));
  }
  table.Normalize();
}

void TablesImportHelper::FinalizeTableCreation() {
  qw::Table& table = *Table();
  if (TableBuilder::GotCells(table)) {
    // The order matters: covering columns needs this table's info on the stack, the last cell
    // needs its range before cells are sorted out by range, and deleting cells can leave rows
    // empty, which must go before widths are evened out.
    CoverColumnsLeftInRow();
    InitializeLastCell(table, piece_table_->Paragraphs().Count() - 2);
    PostProcessTableCells();
    RemoveEmptyRows(table);
    FixBrokenCells(table);
    PopTable();
    return;
  }
  // Popping frees the info but not the table, which belongs to the story, so the reference still
  // serves to drop it.
  PopTable();
  // A table that never got a cell is not kept.
  builder_.DropTable(table);
}

}  // namespace qw
