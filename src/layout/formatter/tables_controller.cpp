#include "layout/formatter/tables_controller.h"

#include "layout/boxes/document_layout.h"
#include "layout/formatter/column_controller.h"
#include "layout/formatter/rows_controller.h"
#include "model/document/document_model.h"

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
  // Asked from the innermost table outwards; the first that names a paragraph decides.
  const int32_t count = static_cast<int32_t>(states_.size());
  for (int32_t i = count - 1; i >= 0; --i) {
    const int32_t paragraph =
        states_[static_cast<size_t>(i)]->RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(
            true, i == count - 1);
    if (paragraph >= 0) return paragraph;
  }
  return -1;
}

void TablesController::Reset() {
  while (states_.size() > 1) states_.pop_back();
}

void TablesController::LeaveCurrentTableCore() {
  if (states_.size() > 1) states_.pop_back();
}

}  // namespace qw
