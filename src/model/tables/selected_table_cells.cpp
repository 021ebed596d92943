/*
 * Answers what a table selection covers and builds one from a position or from two cells. A
 * selection is either a bare start without intervals or a list of intervals, one per selected row,
 * each storing a row pointer and two cell indexes as the selection ran. Questions about edges go
 * through the normalized forms, which put the lower cell index and the upper table row first. The
 * calculator builds a rectangle by walking the rows from the first cell's row and matching cells
 * by grid column. Rows and cells are not owned, so a structure must not outlive them.
 */
#include "model/tables/selected_table_cells.h"

#include <algorithm>
#include <cstdlib>

#include "base/exception.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {

namespace {

// The cell of a row that covers a grid column; null when the row does not reach it.
TableCell* CellAtColumn(const TableRow& row, int32_t column) {
  if (row.CellCount() == 0) return nullptr;
  const int32_t index = Table::GetAbsoluteCellIndexInRow(row, column, false);
  return index < row.CellCount() ? row.GetCell(index) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

StartSelectedCellInTable::StartSelectedCellInTable(TableCell* first_selected_cell,
                                                   int32_t original_start_log_position)
    : first_selected_cell_(first_selected_cell) {
  SetOriginalStartLogPosition(original_start_log_position);
}

StartSelectedCellInTable::StartSelectedCellInTable(const SelectedTableStructureBase& old)
    : StartSelectedCellInTable(old.FirstSelectedCell(), old.OriginalStartLogPosition()) {}

void StartSelectedCellInTable::SetFirstSelectedCell(TableCell* cell, int32_t log_position) {
  first_selected_cell_ = cell;
  SetOriginalStartLogPosition(log_position);
}

// ---------------------------------------------------------------------------------------------

qw::Table* SelectedCellsIntervalInRow::Table() const { return row_->Table(); }

int32_t SelectedCellsIntervalInRow::NormalizedStartCellIndex() const {
  return std::min(start_cell_index_, end_cell_index_);
}

int32_t SelectedCellsIntervalInRow::NormalizedEndCellIndex() const {
  return std::max(start_cell_index_, end_cell_index_);
}

namespace {
// An interval stores bare indexes that are not checked when set, so cell lookups go through this
// range test and give null for an index the row lacks.
TableCell* CellOrNull(const TableRow& row, int32_t index) {
  return index >= 0 && index < row.CellCount() ? row.GetCell(index) : nullptr;
}
}  // namespace

TableCell* SelectedCellsIntervalInRow::NormalizedStartCell() const {
  return CellOrNull(*row_, NormalizedStartCellIndex());
}

TableCell* SelectedCellsIntervalInRow::NormalizedEndCell() const {
  return CellOrNull(*row_, NormalizedEndCellIndex());
}

TableCell* SelectedCellsIntervalInRow::StartCell() const {
  return CellOrNull(*row_, start_cell_index_);
}

TableCell* SelectedCellsIntervalInRow::EndCell() const {
  return CellOrNull(*row_, end_cell_index_);
}

// A distance, not a count: cells 1 to 4 give 3 and one cell gives 0, which SelectedOnlyOneCell
// relies on. Subtracting in 64 bits keeps extreme indexes from overflowing.
int32_t SelectedCellsIntervalInRow::NormalizedLength() const {
  return static_cast<int32_t>(std::abs(int64_t{end_cell_index_} - start_cell_index_));
}

int64_t SelectedCellsIntervalInRow::GetNormalizedColumnSpan() const {
  int64_t result = 0;
  // Both ends are clamped to the cells the row has: indexes -1 to 9 in a row of three cells sum
  // cells 0 to 2, and an empty row gives 0.
  const int32_t last = std::min(NormalizedEndCellIndex(), row_->CellCount() - 1);
  for (int32_t i = std::max(NormalizedStartCellIndex(), 0); i <= last; ++i)
    result += row_->GetCell(i)->ColumnSpan();
  return result;
}

bool SelectedCellsIntervalInRow::ContainsCell(const TableCell* cell) const {
  if (!cell || cell->Row() != row_) return false;
  const int32_t index = cell->IndexInRow();
  return index >= NormalizedStartCellIndex() && index <= NormalizedEndCellIndex();
}

// ---------------------------------------------------------------------------------------------

SelectedCellsCollection::SelectedCellsCollection(const StartSelectedCellInTable& old)
    : SelectedCellsCollection(old.FirstSelectedCell(), old.OriginalStartLogPosition()) {}

SelectedCellsCollection::SelectedCellsCollection(TableCell* first_selected_cell,
                                                 int32_t original_start_log_position) {
  SetFirstSelectedCell(first_selected_cell, original_start_log_position);
}

void SelectedCellsCollection::SetFirstSelectedCell(TableCell* cell, int32_t log_position) {
  if (cell) AddSelectedCells(cell->Row(), cell->IndexInRow(), cell->IndexInRow());
  SetOriginalStartLogPosition(log_position);
}

void SelectedCellsCollection::AddSelectedCells(TableRow* row, int32_t start, int32_t end) {
  items_.push_back(std::make_unique<SelectedCellsIntervalInRow>(row, start, end));
}

SelectedCellsIntervalInRow& SelectedCellsCollection::GetItem(int32_t index) const {
  return *CheckedItem(items_, index);
}

void SelectedCellsCollection::Remove(int32_t index) {
  CheckListIndex(index, items_.size());
  // Erasing destroys the interval, so pointers to it from First, Last or GetItem dangle
  // afterwards, and later intervals move down one index.
  items_.erase(items_.begin() + index);
}

SelectedCellsIntervalInRow* SelectedCellsCollection::First() const {
  return items_.empty() ? nullptr : items_.front().get();
}

SelectedCellsIntervalInRow* SelectedCellsCollection::Last() const {
  return items_.empty() ? nullptr : items_.back().get();
}

// Takes the first interval's start as stored, not normalized, so for a right-to-left interval this
// is its rightmost cell.
TableCell* SelectedCellsCollection::FirstSelectedCell() const {
  return items_.empty() ? nullptr : First()->StartCell();
}

// One index outside its row makes the whole selection count as empty; after a true result the end
// cells of every interval can be dereferenced.
bool SelectedCellsCollection::IsNotEmpty() const {
  if (items_.empty()) return false;
  return std::all_of(items_.begin(), items_.end(),
                     [](const auto& item) { return item->StartCell() && item->EndCell(); });
}

bool SelectedCellsCollection::SelectedOnlyOneCell() const {
  return items_.size() == 1 && items_.front()->NormalizedLength() == 0;
}

int32_t SelectedCellsCollection::GetTopRowIndex() const { return 0; }

// A position in the list, not a row number of the table; -1 when empty.
int32_t SelectedCellsCollection::GetBottomRowIndex() const { return RowsCount() - 1; }

// Compares the table rows of the first and last intervals only, so the list must run in one
// direction. Selecting from table row 5 up to row 2 stores four intervals, and the topmost is at
// position 3. With one interval the test is false and RowsCount() - 1 gives 0.
int32_t SelectedCellsCollection::GetNormalizedTopRowIndex() const {
  if (items_.empty()) return -1;
  return First()->Row()->IndexInTable() < Last()->Row()->IndexInTable() ? 0 : RowsCount() - 1;
}

int32_t SelectedCellsCollection::GetNormalizedBottomRowIndex() const {
  if (items_.empty()) return -1;
  return First()->Row()->IndexInTable() < Last()->Row()->IndexInTable() ? RowsCount() - 1 : 0;
}

SelectedCellsIntervalInRow* SelectedCellsCollection::NormalizedFirst() const {
  return items_.empty() ? nullptr : items_[static_cast<size_t>(GetNormalizedTopRowIndex())].get();
}

SelectedCellsIntervalInRow* SelectedCellsCollection::NormalizedLast() const {
  // An empty selection has no last row.
  return items_.empty() ? nullptr
                        : items_[static_cast<size_t>(GetNormalizedBottomRowIndex())].get();
}

TableCell* SelectedCellsCollection::TopLeftCell() const {
  return items_.empty() ? nullptr : NormalizedFirst()->NormalizedStartCell();
}

std::vector<TableRow*> SelectedCellsCollection::GetSelectedTableRows() const {
  std::vector<TableRow*> result;
  for (const auto& item : items_) result.push_back(item->Row());
  return result;
}

bool SelectedCellsCollection::IsSelectedEntireTable() const {
  if (items_.empty()) return false;
  const TableCell* top_left = TopLeftCell();
  const TableCell* bottom_right = NormalizedLast()->NormalizedEndCell();
  if (!top_left || !bottom_right) return false;
  const Table& table = *top_left->Table();
  return top_left == table.FirstRow()->FirstCell() && bottom_right == table.LastRow()->LastCell();
}

bool SelectedCellsCollection::IsSelectedEntireTableRows() const {
  if (items_.empty()) return false;
  return std::all_of(items_.begin(), items_.end(), [](const auto& item) {
    return item->NormalizedStartCell() == item->Row()->FirstCell() &&
           item->NormalizedEndCell() == item->Row()->LastCell();
  });
}

bool SelectedCellsCollection::IsSelectedEntireTableColumns() const {
  const TableCell* first = FirstSelectedCell();
  return first && RowsCount() == first->Table()->Rows().Count();
}

// Counts the table rows covered in one grid column. A merge adds its full height at its Restart
// cell and nothing at its Continue cells, so a merge over three rows gives 3 + 0 + 0, and still 3
// if just its first row is selected. A row that does not reach the column adds nothing.
int32_t SelectedCellsCollection::GetSelectedRowsCount(int32_t column_index) const {
  int64_t result = 0;
  for (const auto& item : items_) {
    const TableCell* cell = CellAtColumn(*item->Row(), column_index);
    if (!cell) continue;
    switch (cell->VerticalMerging()) {
      case MergingState::Continue:
        break;
      case MergingState::Restart:
        result += static_cast<int64_t>(cell->GetVerticalSpanCells().size());
        break;
      case MergingState::None:
        ++result;
        break;
    }
  }
  return static_cast<int32_t>(std::min<int64_t>(result, INT32_MAX));
}

bool SelectedCellsCollection::IsWholeCellSelected(const TableCell& cell,
                                                  const qw::PieceTable& selection_piece_table,
                                                  int32_t start, int32_t length) const {
  const SelectedCellsIntervalInRow* first = First();
  if (!first || cell.Table() != first->Table()) return false;
  // A single cell is tested by its text: one from position 10 to 14 needs start 10 and length 5,
  // in the same story. For larger selections start and length are not read; the interval on the
  // cell's row decides.
  if (SelectedOnlyOneCell()) {
    if (&cell != first->NormalizedStartCell() || cell.PieceTable() != &selection_piece_table)
      return false;
    const ParagraphCollection& paragraphs = selection_piece_table.Paragraphs();
    const int32_t cell_start = paragraphs.GetItem(cell.StartParagraphIndex())->LogPosition();
    const int32_t cell_end = paragraphs.GetItem(cell.EndParagraphIndex())->EndLogPosition();
    return start == cell_start && int64_t{length} == int64_t{cell_end} - cell_start + 1;
  }
  for (const auto& item : items_)
    if (item->Row() == cell.Row()) return item->ContainsCell(&cell);
  return false;
}

bool SelectedCellsCollection::IsSquare() const {
  // Ensures non-null end cells in every interval, which the dereferences below need.
  if (!IsNotEmpty()) return false;
  const int32_t left = TopLeftCell()->GetStartColumnIndexConsiderRowGrid();
  const int32_t right = NormalizedFirst()->NormalizedEndCell()->GetEndColumnIndexConsiderRowGrid();
  for (const auto& item : items_) {
    if (item->NormalizedStartCell()->GetStartColumnIndexConsiderRowGrid() != left) return false;
    if (item->NormalizedEndCell()->GetEndColumnIndexConsiderRowGrid() != right) return false;
  }
  // Straight edges are not enough, as a vertical merge may reach below the selected rows. If
  // column 0 is a merge over four rows and only its first three are selected, column 0 counts 4
  // while an unmerged column 1 counts 3, so the result is false.
  const int32_t rows = GetSelectedRowsCount(left);
  for (int64_t column = int64_t{left} + 1; column <= right; ++column)
    if (GetSelectedRowsCount(static_cast<int32_t>(column)) != rows) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<SelectedCellsCollection> SelectedTableCellsCalculator::CalculateSelectedCells(
    TableCell* first_cell, TableCell* last_cell, bool to_last_row) const {
  if (first_cell->Table() != last_cell->Table()) throw InternalException();
  const Table& table = *first_cell->Table();
  const int32_t c1 = first_cell->GetStartColumnIndexConsiderRowGrid();
  const int32_t c2 = last_cell->GetStartColumnIndexConsiderRowGrid();
  const int32_t r1 = first_cell->RowIndex();
  int32_t r2 = last_cell->RowIndex();
  // Within one row the columns decide, and the same cell twice counts as downwards. This is fixed
  // before to_last_row changes r2, so the direction follows the two given cells.
  const bool downwards = r2 > r1 || (r2 == r1 && c2 >= c1);
  const int64_t left = std::min(c1, c2);
  const int64_t right = std::max(c1, c2);
  if (to_last_row) r2 = table.Rows().Count() - 1;
  const TableCell& span_cell = downwards && !to_last_row ? *last_cell : *first_cell;
  // A cell may span beyond its start column: with start columns 1 and 3 and a span of 2, the
  // rectangle covers grid columns 1 to 4.
  const int64_t right_edge = right + span_cell.ColumnSpan() - 1;
  auto result = std::make_shared<SelectedCellsCollection>();
  result->SetOriginalStartLogPosition(0);
  auto add_row = [&](int32_t row_index) {
    TableRow* row = table.Rows().GetItem(row_index);
    // The last grid column covered so far. Columns skipped before the first cell count too:
    // GridBefore 1 and a first cell of span 2 end at column 2.
    int64_t last_column = int64_t{row->GridBefore()} - 1;
    int32_t start = -1;
    int32_t end = -1;
    for (int32_t i = 0; i < row->CellCount(); ++i) {
      last_column += row->GetCell(i)->ColumnSpan();
      // A cell is taken once its last column reaches left, so a wide cell that begins further left
      // is included whole.
      if (start < 0 && last_column >= left) start = i;
      if (start < 0) continue;
      // Moves along with each cell, so a row that ends before right_edge is taken up to its last
      // cell.
      end = i;
      if (last_column >= right_edge) break;
    }
    if (start < 0) return false;
    if (downwards)
      result->AddSelectedCells(row, start, end);
    else
      result->AddSelectedCells(row, end, start);
    return true;
  };
  const int32_t step = downwards ? 1 : -1;
  // min and max keep stop at r1 or on the side that step moves to, so the loop reaches it even
  // after to_last_row has replaced r2.
  const int32_t stop = downwards ? std::max(r2, r1) : std::min(r2, r1);
  // The cells of the rows ahead are asked of memory while a row is read, up to the cell after
  // the last one read in the row before: the one after next for the cells, the next for their
  // settings (down a long table, each cell's read would wait for both in turn).
  int32_t reach = 1;
  const auto prefetch = [&](int64_t index, bool settings) {
    if (index < std::min(r1, stop) || index > std::max(r1, stop)) return;
    const TableRow& row = *table.Rows().GetItem(static_cast<int32_t>(index));
    for (int32_t c = 0; c < std::min(row.CellCount(), reach + 1); ++c) {
      if (settings)
        row.GetCell(c)->PrefetchGeneralSettings();
      else
        row.GetCell(c)->PrefetchCell();
    }
  };
  for (int32_t r = r1;; r += step) {
    prefetch(int64_t{r} + 2 * step, false);
    prefetch(int64_t{r} + step, true);
    // A row too short to reach left ends the selection, and rows beyond it are not tried. Past
    // this line a row was just added, so Last() is not null.
    if (!add_row(r) || r == stop) break;
    reach = std::max(result->Last()->StartCellIndex(), result->Last()->EndCellIndex()) + 1;
  }
  return result;
}

std::shared_ptr<SelectedTableStructureBase> SelectedTableCellsCalculator::CalculateStartCell(
    int32_t log_position) const {
  const Paragraph* paragraph = piece_table_->FindParagraph(log_position);
  // FindStoryTables creates nothing, so asking about a position in a story without tables leaves
  // it without them.
  const StoryTables* tables = FindStoryTables(*piece_table_);
  TableCell* cell = tables ? tables->TableCellsManager().GetCell(paragraph->Index()) : nullptr;
  if (!cell) return std::make_shared<StartSelectedCellInTable>(nullptr, log_position);
  return std::make_shared<SelectedCellsCollection>(cell, log_position);
}

}  // namespace qw
