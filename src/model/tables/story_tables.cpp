/*
 * Wires a story's table collection, cells manager and range deletion together, and checks that the
 * selection still points at rows and cells the story holds, starting it afresh if not.
 */
#include "model/tables/story_tables.h"

#include <unordered_set>

#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table_selection.h"

namespace qw {

StoryTables::StoryTables(qw::PieceTable& piece_table)
    : document_styles_(piece_table),
      tables_(&document_styles_),
      cells_manager_(piece_table, tables_),
      range_deletion_(piece_table) {}

void StoryTables::SetStartCell(Selection& selection, int32_t log_position) {
  qw::SetStartCell(selection, log_position);
}

void StoryTables::KeepOrFindSelectedCells(Selection& selection) {
  const std::shared_ptr<SelectedTableStructureBase>& selected = selection.SelectedCells();
  if (!selected) return;
  // Only addresses are compared: the rows and cells a step took out may be gone.
  std::unordered_set<const void*> held;
  tables_.ForEach([&held](Table& table) {
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow* row = table.Rows().GetItem(r);
      held.insert(row);
      for (int32_t c = 0; c < row->Cells().Count(); ++c) held.insert(row->Cells().GetItem(c));
    }
  });
  bool kept = true;
  if (selected->IsSelectedCellsCollection()) {
    const auto& cells = static_cast<const SelectedCellsCollection&>(*selected);
    // Every selected row must still be held; cells are not checked, as an interval stores them by
    // index.
    for (int32_t i = 0; i < cells.RowsCount() && kept; ++i)
      kept = held.contains(cells.GetItem(i).Row());
  } else {
    // A start without a cell has nothing to lose and counts as kept.
    kept = selected->FirstSelectedCell() == nullptr || held.contains(selected->FirstSelectedCell());
  }
  // The old structure may point at freed rows, so the start cell is looked up again by position.
  if (!kept) qw::SetStartCell(selection, selection.Start());
}

}  // namespace qw
