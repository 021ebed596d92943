#include "commands/navigation/place_caret_commands.h"

#include "base/messages.h"
#include "commands/navigation/selection_validators.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/run_base.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {

void PlaceCaretToPhysicalPointCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  RichEditView* view = GetActiveView();
  if (view == nullptr) return;
  BoxHitTestRequest request(&GetActivePieceTable());
  request.physical_point = physical_point_;
  request.details_level = DocumentLayoutDetailsLevel::Character;
  if (UseStrictPageHitTest())
    request.accuracy |= static_cast<uint32_t>(view->DefaultHitTestPageAccuracy());
  std::unique_ptr<BoxHitTestResult> result = view->HitTestCore(request, UseStrictPageHitTest());
  if (result == nullptr || !result->IsValid(DocumentLayoutDetailsLevel::Character)) return;
  const int32_t log_position =
      result->Character()->GetFirstPosition(*result->PieceTable()).LogPosition();
  {
    DocumentModelUpdateScope update(GetDocumentModel());
    ChangeSelectionAtPoint(*GetDocumentModel().FullSelection(), log_position, *result);
    if (update_caret_x_) {
      if (CaretPosition* caret = GetCaretPosition())
        caret->SetPreferredPageIndex(PageIndexOf(*result));
    }
  }
  if (!update_caret_x_) return;
  UpdateCaretPosition(DocumentLayoutDetailsLevel::Character);
  CaretPosition* caret = GetCaretPosition();
  if (caret == nullptr || caret->GetPageViewInfo() == nullptr) return;
  caret->SetX(
      view->CreateLogicalPoint(caret->GetPageViewInfo()->ClientBounds(), physical_point_).x);
  const TableCellViewInfo* cell = caret->LayoutPosition().TableCell();
  caret->SetTableCellTopAnchorIndex(
      cell != nullptr ? TableCellTopAnchorIndex{cell->Cell().IndexInRow(), cell->TopAnchorIndex()}
                      : TableCellTopAnchorIndex{});
}

int32_t PlaceCaretToPhysicalPointCommand::PageIndexOf(const BoxHitTestResult& result) {
  DocumentModel& model = GetDocumentModel();
  if (result.PieceTable() == model.MainPieceTable() &&
      result.IsValid(DocumentLayoutDetailsLevel::Page))
    return result.GetPageValue()->PageIndex();
  RichEditView& view = *GetActiveView();
  BoxHitTestRequest request(model.MainPieceTable());
  request.physical_point = physical_point_;
  request.details_level = DocumentLayoutDetailsLevel::Page;
  if (UseStrictPageHitTest())
    request.accuracy |= static_cast<uint32_t>(view.DefaultHitTestPageAccuracy());
  std::unique_ptr<BoxHitTestResult> main = view.HitTestCore(request, UseStrictPageHitTest());
  return main != nullptr && main->IsValid(DocumentLayoutDetailsLevel::Page)
             ? main->GetPageValue()->PageIndex()
             : 0;
}

void PlaceCaretToPhysicalPointCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(true);
  state.SetVisible(true);
}

void PlaceCaretToPhysicalPointCommand::ChangeSelectionAtPoint(Selection& selection,
                                                              int32_t log_position,
                                                              const BoxHitTestResult& result) {
  const int32_t items_before = selection.Count();
  const bool use_previous_box_bounds = ChangeSelectionEndAtPoint(selection, log_position, result);
  ChangeSelectionStartAtPoint(selection, log_position, result, items_before);
  selection.SetUsePreviousBoxBounds(use_previous_box_bounds);
  if (ExtendsSelectionAtPoint()) ValidateSelection();
}

bool PlaceCaretToPhysicalPointCommand::ChangeSelectionEndAtPoint(Selection& selection,
                                                                 int32_t log_position,
                                                                 const BoxHitTestResult& result) {
  bool changed = false;
  EnhancedSelectionManager manager(GetActivePieceTable());
  if (manager.ShouldSelectToTheEndOfRow(result) && result.GetRow() != nullptr)
    changed = SelectToTheEndOfRow(selection, *result.GetRow(), ExtendsSelectionAtPoint());
  if (!changed) {
    selection.SetEnd(log_position);
    if (ExtendsSelectionAtPoint()) UpdateTableSelectionEnd(selection, log_position, false);
  }
  return changed;
}

bool PlaceCaretToPhysicalPointCommand::SelectToTheEndOfRow(Selection& selection, const Row& row,
                                                           bool extend) {
  PieceTable& story = GetActivePieceTable();
  const DocumentModelPosition last = row.GetLastPosition(story);
  if (extend) {
    selection.SetEnd(last.LogPosition() + 1);
    UpdateTableSelectionEnd(selection, last.LogPosition(), false);
    return true;
  }
  if (RunIs<ParagraphRun>(story.Runs()[last.RunIndex()])) return false;
  const bool line_break = story.GetPlainText(last.LogPosition(), 1) == u"\v";
  selection.SetEnd(line_break ? last.LogPosition() : last.LogPosition() + 1);
  UpdateTableSelectionEnd(selection, last.LogPosition(), false);
  return !line_break;
}

void PlaceCaretToPhysicalPointCommand::ChangeSelectionStartAtPoint(Selection& selection,
                                                                   int32_t log_position,
                                                                   const BoxHitTestResult&,
                                                                   int32_t items_before) {
  if (ExtendsSelectionAtPoint()) {
    EnhancedSelectionManager manager(GetActivePieceTable());
    selection.SetStart(manager.ExtendSelectionStartToParagraphMark(selection, log_position));
    UpdateTableSelectionStart(selection, log_position);
    return;
  }
  selection.SetStart(selection.End());
  if (selection.Count() > items_before) selection.ClearMultiSelection(items_before - 1);
  SetStartCell(selection, log_position);
}

void PlaceCaretToPhysicalPointCommand::ValidateSelection() {
  FieldIsSelectValidator(GetActivePieceTable())
      .ValidateSelection(*GetDocumentModel().FullSelection());
}

bool PlaceCaretToPhysicalPointCommand2::ChangeSelectionEndAtPoint(Selection& selection,
                                                                  int32_t log_position,
                                                                  const BoxHitTestResult& result) {
  auto* story = static_cast<PieceTable*>(result.PieceTable());
  if (story != nullptr && result.GetRow() != nullptr &&
      EnhancedSelectionManager(*story).ShouldSelectEntireRow(result) &&
      SelectToTheEndOfRow(selection, *result.GetRow(), true))
    return true;
  return PlaceCaretToPhysicalPointCommand::ChangeSelectionEndAtPoint(selection, log_position,
                                                                     result);
}

// Drags by ranges ------------------------------------------------------------------------------

void ExtendSelectionByRangesCommandBase::SetInitialBox(const Box* value) {
  initial_box_ = value;
  if (value != nullptr)
    initial_log_position_ = value->GetFirstPosition(GetActivePieceTable()).LogPosition();
}

int32_t ExtendSelectionByRangesCommand::HitPosition(const BoxHitTestResult& result) {
  return result.Character()->GetFirstPosition(*result.PieceTable()).LogPosition();
}

bool ExtendSelectionByRangesCommand::ChangeSelectionEndAtPoint(Selection& selection,
                                                               int32_t /*log_position*/,
                                                               const BoxHitTestResult& result) {
  PieceTable& story = GetActivePieceTable();
  const int32_t hit = HitPosition(result);
  std::unique_ptr<PieceTableIterator> ranges = CreateRangeIterator();
  const DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&story, hit);
  selection.SetEnd(hit >= InitialLogPosition() ? ranges->MoveForward(position).LogPosition()
                                               : ranges->MoveBack(position).LogPosition());
  return false;
}

void ExtendSelectionByRangesCommand::ChangeSelectionStartAtPoint(Selection& selection,
                                                                 int32_t /*log_position*/,
                                                                 const BoxHitTestResult& result,
                                                                 int32_t /*items_before*/) {
  if (InitialBox() == nullptr) return;
  PieceTable& story = GetActivePieceTable();
  std::unique_ptr<PieceTableIterator> ranges = CreateRangeIterator();
  const DocumentModelPosition initial = InitialBox()->GetFirstPosition(story);
  if (HitPosition(result) < InitialLogPosition()) {
    selection.SetStart(ranges->MoveForward(initial).LogPosition());
    return;
  }
  selection.SetStart(ranges->IsNewElement(initial) ? initial.LogPosition()
                                                   : ranges->MoveBack(initial).LogPosition());
}

std::unique_ptr<PieceTableIterator> ExtendSelectionByWordsCommand::CreateRangeIterator() const {
  return std::make_unique<WordsDocumentModelIterator>(&GetActivePieceTable());
}

std::unique_ptr<PieceTableIterator> ExtendSelectionByParagraphsCommand::CreateRangeIterator()
    const {
  return std::make_unique<ParagraphsDocumentModelIterator>(&GetActivePieceTable());
}

std::u16string PlaceCaretToPhysicalPointCommand::GetDescription() const {
  return Str(StringId::RichEditCommandPlaceCaretToPhysicalPointDescription);
}
std::u16string PlaceCaretToPhysicalPointCommand::GetMenuCaption() const {
  return Str(StringId::RichEditCommandPlaceCaretToPhysicalPointMenuCaption);
}

}  // namespace qw
