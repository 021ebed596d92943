/*
 * Walks the rows top to bottom and returns a message for the first broken rule, testing a row's
 * grid and total before its cells; the table is only read, and one without rows passes.
 */
#include "model/tables/table_invariants.h"

#include "model/tables/table.h"

namespace qw {

namespace {

// Both numbers count from 0; a violation of the whole row passes -1 as the cell.
std::string At(const char* what, int32_t row, int32_t cell) {
  return std::string(what) + " at row " + std::to_string(row) + ", cell " + std::to_string(cell);
}

}  // namespace

std::optional<std::string> CheckTableInvariants(const Table& table) {
  const TableRowCollection& rows = table.Rows();
  // Empty until the first row sets it, so that row has nothing to differ from.
  std::optional<int64_t> total;
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TableRow& row = *rows.GetItem(r);
    if (row.GridBefore() < 0 || row.GridAfter() < 0) return At("negative grid", r, -1);
    const int64_t row_total = Table::GetTotalCellsInRowConsiderGrid(row);
    if (total && *total != row_total) return At("unequal row total", r, -1);
    total = row_total;
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      const TableCell& cell = *row.GetCell(i);
      if (cell.ColumnSpan() < 1) return At("span below 1", r, i);
      // Merges are matched by grid column, since cell indexes need not line up between rows.
      const int32_t column = cell.GetStartColumnIndexConsiderRowGrid();
      if (cell.VerticalMerging() == MergingState::Continue) {
        const TableCell* above = r > 0 ? table.GetCell(r - 1, column) : nullptr;
        // Either Restart or Continue will do above, so Restart, Continue, Continue passes; a
        // Continue in row 0 fails.
        if (!above || above->VerticalMerging() == MergingState::None)
          return At("continue without a merged cell above", r, i);
      }
      if (cell.VerticalMerging() == MergingState::Restart) {
        // A Restart in the last row has nothing below and fails, so a merge spans at least two
        // rows.
        const TableCell* below = r + 1 < rows.Count() ? table.GetCell(r + 1, column) : nullptr;
        if (!below || below->VerticalMerging() != MergingState::Continue)
          return At("restart without a continue below", r, i);
      }
    }
  }
  return std::nullopt;
}

}  // namespace qw
