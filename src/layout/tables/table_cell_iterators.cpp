/*
 * Steps through a row's cells while tracking the layout columns the current one covers, both ends
 * inclusive. The walk begins before the first cell, so a move is needed before CurrentCell returns
 * one; past the last cell it returns null again. The empty iterator has no columns and raises the
 * internal error when asked for them.
 */
#include "layout/tables/table_cell_iterators.h"

#include <algorithm>

#include "base/exception.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"

namespace qw {

TableCell* TableCellIterator::CurrentCell() const {
  if (current_cell_index_ < 0 || current_cell_index_ >= row_.CellCount()) return nullptr;
  return row_.GetCell(current_cell_index_);
}

bool TableCellIterator::EndOfRow() const { return current_cell_index_ >= row_.CellCount(); }

bool TableCellIterator::MoveNextCell() {
  if (EndOfRow()) return false;
  ++current_cell_index_;
  // With one grid column before and spans 2 and 3, the cells cover 1 to 2 and 3 to 5, and the end
  // position is 6.
  current_start_column_index_ = current_cell_index_ == 0
                                    ? row_.LayoutProperties().grid_before
                                    : ClampToInt32(int64_t{current_end_column_index_} + 1);
  if (current_cell_index_ < row_.CellCount()) {
    // A span below 1 (a damaged table) still takes its column, so every step moves on.
    const int64_t span =
        std::max(row_.GetCell(current_cell_index_)->LayoutProperties().column_span, 1);
    current_end_column_index_ = ClampToInt32(int64_t{current_start_column_index_} + span - 1);
  } else {
    current_end_column_index_ = current_start_column_index_;
  }
  return true;
}

void TableCellIterator::SetStartColumnIndex(int32_t new_start_column_index) {
  if (new_start_column_index < current_start_column_index_) ThrowInternalException();
  while (current_end_column_index_ < new_start_column_index)
    if (!MoveNextCell()) return;
  // Trims the current cell from the left: at 3 to 5, asking for 4 leaves 4 to 5.
  current_start_column_index_ = new_start_column_index;
}

int32_t TableCellEmptyIterator::CurrentStartColumnIndex() const { ThrowInternalException(); }
int32_t TableCellEmptyIterator::CurrentEndColumnIndex() const { ThrowInternalException(); }
void TableCellEmptyIterator::SetStartColumnIndex(int32_t /*new_start_column_index*/) {
  ThrowInternalException();
}

}  // namespace qw
