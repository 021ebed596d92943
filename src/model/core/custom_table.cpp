/*
 * Finds a cell's place through its table and row, both of which a non-null cell must have.
 */
#include "model/core/custom_table.h"

namespace qw {

TableCellAddress AddressOf(const CustomTableCell* cell) {
  if (!cell) return {};
  return {.table_index = cell->GetTableCore()->GetIndexCore(),
          .row_index = cell->GetRowCore()->GetIndexCore(),
          .cell_index = cell->GetIndexCore()};
}

}  // namespace qw
