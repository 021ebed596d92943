#include "layout/formatter/tables_controller.h"

#include "layout/boxes/document_layout.h"
#include "layout/formatter/column_controller.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/table_state.h"
#include "layout/formatter/table_view_info_manager.h"
#include "model/document/document_model.h"
#include "model/tables/table.h"

namespace qw {

void TablesControllerNoTableState::EnsureCurrentCell(const CustomTableCell* cell) {
  if (!cell) return;
  if (PageController* pages = Controller().GetPageController()) pages->BeginTableFormatting(cell);
  Controller().StartNewTable(cell);
}

CanFitCurrentRowToColumnResult TablesControllerNoTableState::CanFitRowToColumn(
    int32_t last_text_row_bottom, Column* column) {
  const Column* current = Controller().GetRowsController().CurrentColumn();
  if (current && !current->Rows().IsEmpty() && column &&
      last_text_row_bottom > column->Bounds().bottom)
    return CanFitCurrentRowToColumnResult::PlainRowNotFitted;
  return CanFitCurrentRowToColumnResult::RowFitted;
}

TablesController::TablesController(PageController* page_controller, RowsController& rows_controller)
    : page_controller_(page_controller), rows_controller_(rows_controller) {
  states_.push_back(std::make_unique<TablesControllerNoTableState>(*this));
}

TablesController::~TablesController() = default;

void TablesController::BeginParagraph(const Paragraph& paragraph) {
  State().EnsureCurrentCell(paragraph.GetCellCore());
}

CanFitCurrentRowToColumnResult TablesController::CanFitRowToColumn(int32_t last_text_row_bottom,
                                                                   Column* column) {
  return State().CanFitRowToColumn(last_text_row_bottom, column);
}

CanFitCurrentRowToColumnResult TablesController::CanFitFloatingObjectInTableRow(int32_t bottom,
                                                                                Column* column) {
  return State().CanFitFloatingObjectInTableRow(bottom, column);
}

void TablesController::BeforeMoveRowToNextColumn() {
  for (auto& state : states_) state->BeforeMoveRowToNextColumn();
}

void TablesController::AfterMoveRowToNextColumn() {
  for (auto& state : states_) state->AfterMoveRowToNextColumn();
}

void TablesController::UpdateCurrentCellBottom(int32_t bottom) {
  for (auto& state : states_) state->UpdateCurrentCellBottom(bottom);
}

void TablesController::UpdateCurrentCellHeight() {
  for (auto& state : states_) state->UpdateCurrentCellHeight(rows_controller_.CurrentRow());
}

void TablesController::OnCurrentRowFinished() {
  for (auto& state : states_) state->OnCurrentRowFinished();
}

void TablesController::EndParagraph(Row* last_row) {
  for (auto it = states_.rbegin(); it != states_.rend(); ++it) (*it)->EndParagraph(last_row);
}

int32_t TablesController::RollbackToStartOfRowTableOnFirstCellRowColumnOverfull() {
  // Asked from the innermost table outwards; the first that names a paragraph decides. A nested
  // table that removes itself answers -1 and hands the roll-back to the enclosing one.
  const int32_t count = StateCount();
  bool first = false;
  if (count >= 2) {
    if (auto* top = dynamic_cast<TablesControllerTableState*>(&State()))
      first = top->IsFirstTableRowViewInfoInColumn();
  }
  for (int32_t i = count - 1; i >= 0; --i) {
    if (i >= StateCount()) continue;
    const int32_t paragraph =
        GetState(i).RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(first, i == count - 1);
    if (paragraph >= 0) return paragraph;
  }
  return 0;
}

std::unique_ptr<TableViewInfoManager> TablesController::CreateTableViewInfoManager(
    TableViewInfoManager* parent, PageController* page_controller,
    RowsController& rows_controller) {
  return std::make_unique<TableViewInfoManager>(parent, page_controller, rows_controller);
}

void TablesController::Reset() { ClearInvalidatedContent(); }

void TablesController::ClearInvalidatedContent() {
  while (states_.size() > 1) states_.pop_back();
}

void TablesController::ReturnToPrevState() {
  if (states_.size() > 1) states_.pop_back();
}

void TablesController::LeaveCurrentTableCore() {
  if (states_.size() <= 1) return;
  if (auto* table = dynamic_cast<TablesControllerTableState*>(&State()))
    table->LeaveCurrentTable(false, false);
  ReturnToPrevState();
  if (states_.size() == 1 && page_controller_) page_controller_->EndTableFormatting();
}

void TablesController::LeaveCurrentTable(const CustomTableCell* next_cell) {
  LeaveCurrentTableCore();
  State().EnsureCurrentCell(next_cell);
}

void TablesController::StartNewTable(const CustomTableCell* custom_cell) {
  auto* cell = const_cast<TableCell*>(dynamic_cast<const TableCell*>(custom_cell));
  if (!cell || !cell->Table()) return;
  // The enclosing tables not open yet, innermost first in the list, are opened outermost first.
  std::vector<TableCell*> cells{cell};
  const int64_t open = StateCount() - 1;
  for (TableCell* outer = cell; outer->Table() && outer->Table()->NestedLevel() > open;) {
    TableCell* parent = outer->Table()->ParentCell();
    if (!parent || !parent->Table()) break;
    cells.push_back(parent);
    outer = parent;
  }
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    TableCell& next = **it;
    if (next.Table()->NestedLevel() <= 0)
      StartTopLevelTable(next);
    else
      StartInnerTable(next);
  }
}

void TablesController::StartTopLevelTable(TableCell& cell) {
  rows_controller_.NewTableStarted();
  const Column* column = rows_controller_.CurrentColumn();
  const bool first = !column || const_cast<Column*>(column)->Rows().IsEmpty();
  Push(std::make_unique<TablesControllerTableState>(*this, cell, first, SimpleView()));
}

void TablesController::StartInnerTable(TableCell& cell) {
  rows_controller_.NewTableStarted();
  bool first = true;
  if (auto* table = dynamic_cast<TablesControllerTableState*>(&State()))
    first = table->CurrentCellViewInfoEmpty();
  Push(std::make_unique<TablesControllerTableState>(*this, cell, first, SimpleView()));
}

}  // namespace qw
