/*
 * Supplies the execution frame shared by simple commands, with notifications around ExecuteCore,
 * and two queries that derived commands use. The selected-cells query gives a collection built for
 * the caller, filled from the table selection's rows or, for several selection items, from the
 * cells at their ends.
 */
#include "commands/core/simple_command.h"

#include <algorithm>

#include "model/core/formatting_mark_visibility_options.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

namespace qw {

void RichEditMenuItemSimpleCommand::ForceExecute(ICommandUIState& state) {
  // Stands before the begin notification and outside the try, so a failure here sends neither
  // notification.
  CheckExecutedAtUIThread();
  NotifyExecutionBegin(state);
  try {
    ExecuteCore();
  } catch (...) {
    NotifyExecutionEnd(state);
    throw;
  }
  NotifyExecutionEnd(state);
}

bool RichEditMenuItemSimpleCommand::ShouldHideHiddenText() const {
  // An Unknown source stands for a call that did not come from the user, and the visibility option
  // is then not consulted.
  if (CommandSourceType() == qw::CommandSourceType::Unknown) return false;
  return !GetSimpleDocumentModel().FormattingMarkVisibilityOptions().ShowHiddenText();
}

std::unique_ptr<SelectedCellsCollection> RichEditMenuItemSimpleCommand::GetSelectedCells() const {
  // An empty collection means that no cells are selected, and null that a multiple selection
  // leaves the tables. Callers have to tell the two apart.
  auto result = std::make_unique<SelectedCellsCollection>();
  const Selection* selection = GetSelections().Full();
  if (selection == nullptr) return result;
  if (selection->Count() < 2) {
    const SelectedTableStructureBase* cells = selection->SelectedCells().get();
    if (cells == nullptr) return result;
    // Copied before the class test, so a selected structure of another kind still hands on its
    // original start position, with no rows.
    result->SetOriginalStartLogPosition(cells->OriginalStartLogPosition());
    if (!cells->IsSelectedCellsCollection()) return result;
    // IsSelectedCellsCollection answers for exactly this class.
    const auto& rows = static_cast<const SelectedCellsCollection&>(*cells);
    for (int32_t i = 0; i < rows.RowsCount(); ++i) {
      const SelectedCellsIntervalInRow& row = rows.GetItem(i);
      result->AddSelectedCells(row.Row(), row.NormalizedStartCellIndex(),
                               row.NormalizedEndCellIndex());
    }
    return result;
  }
  // Every story of the full model is a PieceTable.
  PieceTable& story = AsPieceTable(*selection->PieceTable());
  const TableCellsManager& cells = TableCellsManagerOf(story);
  for (int32_t i = 0; i < selection->Count(); ++i) {
    const SelectionItem& item = *selection->GetItem(i);
    TableCell* start = cells.GetCell(story.FindParagraphIndex(item.NormalizedStart()));
    // The end of an item is exclusive, so the last selected character is one before it. An item
    // covering 10 to 20 looks up the paragraph at 19. The max keeps an empty item at position 0
    // from asking for -1.
    TableCell* end = cells.GetCell(story.FindParagraphIndex(std::max(0, item.NormalizedEnd() - 1)));
    // One item outside the tables voids the whole answer, including the rows already gathered from
    // earlier items.
    if (start == nullptr || end == nullptr) return nullptr;
    // The row comes from the start cell and the end cell gives only its index, so an item is taken
    // to lie within one row.
    result->AddSelectedCells(start->Row(), start->IndexInRow(), end->IndexInRow());
  }
  return result;
}

}  // namespace qw
