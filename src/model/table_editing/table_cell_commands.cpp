#include "model/table_editing/table_cell_commands.h"

#include <algorithm>
#include <memory>

#include "model/document/piece_table.h"
#include "model/table_editing/normalize_table_grid_helpers.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// Insert cells to the left or right

void PieceTableInsertTableCellsBase::PerformChange() {
  Table& table = *pattern_cell_->Table();
  TableCell* head = table.GetFirstCellInVerticalMergingGroup(pattern_cell_);
  const std::vector<TableCell*> cells = (head ? head : pattern_cell_)->GetVerticalSpanCells();
  std::unique_ptr<NormalizeTableGridAfterInsertCellHelper> helper;
  if (can_normalize_table_) {
    helper = NormalizeTableGridAfterInsertCellHelper::Create(
        table, cells,
        CreateTableColumnWidthCalculator(table, DocumentServer())->GetTableGridColumns(), true);
  }
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    TableCell& cell = **it;
    if (can_normalize_vertical_merging_ && helper) helper->ResetVerticalMergingAfterCell(cell);
    TableCell& inserted = *InsertCell(cell);
    if (!can_copy_properties_) continue;
    inserted.Properties().CopyFrom(cell.Properties());
    inserted.SetStyleIndex(cell.StyleIndex());
  }
  if (!helper) return;
  helper->NormalizeGrid();
  EqualizeGridAfter(table);
  // Lining the rows up on the smallest end relies on the helper having widened the other rows;
  // without widths to go by (cells fitted to their content) it cannot, and the row with the new
  // cell would stick out: the rows are padded to the widest end.
  table.NormalizeTableGridAndCellColumnSpans();
  helper->NormalizeWidthsAfter(table);
}

// ---------------------------------------------------------------------------------------------
// Insert a cell with shift down

TableCell* PieceTableInsertTableCellWithShiftToTheDownCoreCommand::GetOtherCell() {
  TableRow* above = cell_->Row()->Previous();
  const int32_t index = cell_->IndexInRow();
  return above && index < above->CellCount() ? above->GetCell(index) : nullptr;
}

void PieceTableInsertTableCellWithShiftToTheDownCoreCommand::UpdateMergedCells(TableCell& other) {
  TableCellProperties& own = cell_->Properties();
  const TableCellProperties& from = other.Properties();
  own.Borders().CopyFrom(from.Borders());
  own.SetBackgroundColor(from.BackgroundColor());
  own.SetVerticalAlignment(from.VerticalAlignment());
}

void PieceTableInsertTableCellWithShiftToTheDownCoreCommand::DeleteOtherContent(
    TableCell&, const TableCellParagraphRange&) {
  // This cell's own content is replaced: it goes, the other cell keeps its own.
  ClearCellContent(*cell_);
}

void PieceTableInsertTableCellWithShiftToTheDownCoreCommand::RemoveEmptyParagraph(
    bool, bool other_empty) {
  // The emptied paragraph this cell kept goes once the other's content stands after it.
  if (other_empty) return;
  PieceTable()->DeleteContent(ParagraphAt(cell_->StartParagraphIndex()).LogPosition(), 1,
                              {.document_last_paragraph_selected = false});
}

void PieceTableInsertTableCellWithShiftToTheDownCommand::AppendCells(
    TableCell& last_cell, int32_t count, const WidthUnitInfo& preferred_width) {
  TableCell* cell = &last_cell;
  for (int32_t i = 0; i < count; ++i) {
    cell = InsertEmptyCellAfter(*cell, force_visible_);
    cell->Properties().PreferredWidth().CopyFrom(preferred_width);
  }
}

void PieceTableInsertTableCellWithShiftToTheDownCommand::ClearPatternCell() {
  ClearCellContent(*pattern_cell_);
}

void PieceTableInsertTableCellWithShiftToTheDownCommand::PerformChange() {
  Table& table = *pattern_cell_->Table();
  const int32_t index = pattern_cell_->IndexInRow();
  const int32_t pattern_row = pattern_cell_->RowIndex();
  // The last row's content would be pushed out of the table: a row below takes it.
  PieceTableInsertTableRowBelowCommand(*PieceTable(), *table.LastRow(), force_visible_).Execute();
  for (int32_t r = table.Rows().Count() - 1; r > pattern_row; --r) {
    TableRow& row = *table.Rows().GetItem(r);
    const TableRow& above = *row.Previous();
    if (index >= above.CellCount()) continue;
    if (index >= row.CellCount()) {
      AppendCells(*row.LastCell(), index - row.CellCount() + 1,
                  above.LastCell()->Properties().PreferredWidth().Info());
    }
    PieceTableInsertTableCellWithShiftToTheDownCoreCommand shift(*PieceTable(),
                                                                 *row.GetCell(index));
    shift.SetSuppressNormalizeTableRows(true);
    shift.Execute();
  }
  ClearPatternCell();
  table.NormalizeTableGridAndCellColumnSpans();
}

// ---------------------------------------------------------------------------------------------
// Split a cell into columns

void PieceTableSplitTableCellsHorizontally::PerformChange() {
  if (parts_count_ <= 1) return;
  Table& table = *pattern_cell_->Table();
  // A cell inside a vertical merge is split with its whole merge, as the cell insert below
  // inserts beside every cell of the merge.
  if (TableCell* head = table.GetFirstCellInVerticalMergingGroup(pattern_cell_))
    pattern_cell_ = head;
  const std::vector<TableCell*> cells = pattern_cell_->GetVerticalSpanCells();
  std::unique_ptr<NormalizeTableGridAfterSplitCellHelper> helper =
      NormalizeTableGridAfterSplitCellHelper::Create(
          table, cells,
          CreateTableColumnWidthCalculator(table, DocumentServer())->GetTableGridColumns(),
          parts_count_, true);
  const int32_t width = pattern_cell_->Properties().PreferredWidth().Value();
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    PreferredWidth& own = (*it)->Properties().PreferredWidth();
    own.SetValue(own.Value() / parts_count_);
  }
  for (int32_t i = 1; i < parts_count_; ++i) {
    PieceTableInsertTableCellToTheRight insert(*PieceTable(), *pattern_cell_, force_visible_,
                                               DocumentServer());
    insert.SetCanNormalizeTable(false);
    insert.SetCanNormalizeVerticalMerging(false);
    insert.SetCanCopyProperties(true);
    insert.PerformChangeStep();
  }
  // What the division left over goes one unit at a time to the parts from the first on.
  TableRow& row = *pattern_cell_->Row();
  const int32_t first = pattern_cell_->IndexInRow();
  const auto last = static_cast<int32_t>(
      std::min<int64_t>(int64_t{first} + parts_count_ - 1, row.CellCount() - 1));
  int64_t sum = 0;
  for (int32_t i = first; i <= last; ++i)
    sum += row.GetCell(i)->Properties().PreferredWidth().Value();
  for (int32_t i = first; width - sum > 0 && i <= last; ++i, ++sum) {
    PreferredWidth& own = row.GetCell(i)->Properties().PreferredWidth();
    own.SetValue(own.Value() + 1);
  }
  helper->NormalizeGrid();
  // Spans from a file need not line up with the grid the helper split: the rows are made to end
  // together again.
  table.NormalizeTableGridAndCellColumnSpans();
}

}  // namespace qw
