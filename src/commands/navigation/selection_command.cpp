#include "commands/navigation/selection_command.h"

#include <algorithm>
#include <utility>

#include "base/finally.h"
#include "commands/navigation/caret_visibility_commands.h"
#include "commands/navigation/selection_validators.h"
#include "layout/boxes/box.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/position/document_layout_position.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/run_base.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/text_box_properties.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"

namespace qw {

// Caret-based commands -------------------------------------------------------------------------

CaretPosition* RichEditCaretBasedCommand::GetCaretPosition() const {
  RichEditView* view = GetActiveView();
  return view != nullptr ? &view->CaretPosition() : nullptr;
}

bool RichEditCaretBasedCommand::UpdateCaretPosition(DocumentLayoutDetailsLevel level) {
  if (level == DocumentLayoutDetailsLevel::None) return true;
  CaretPosition* caret = GetCaretPosition();
  return caret != nullptr && caret->Update(level);
}

void RichEditCaretBasedCommand::ApplyPreferredPageIndex(int32_t page_index) {
  if (page_index < 0) return;
  RichEditView* view = GetActiveView();
  if (view == nullptr) return;
  CaretPosition& caret = view->CaretPosition();
  caret.SetPreferredPageIndex(page_index);
  // Inside an update the header or footer of the new page is drawn and laid out again when the
  // update ends; outside one the caret's own update does it.
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  if (dynamic_cast<HeaderFooterCaretPosition*>(&caret) != nullptr &&
      model.IsUpdateLockedOrOverlapped()) {
    if (CustomPieceTable* story = caret.LayoutPosition().PieceTable()) {
      model.ApplyChangesCore(
          *story,
          {DocumentModelChangeAction::Redraw, DocumentModelChangeAction::ResetSelectionLayout,
           DocumentModelChangeAction::ResetCaretInputPositionFormatting,
           DocumentModelChangeAction::RaiseSelectionChanged, DocumentModelChangeAction::ResetRuler},
          -1, -1);
    }
  }
  view->SelectionLayout().SetPreferredPageIndex(page_index);
}

// The enhanced selection manager ---------------------------------------------------------------

namespace {

// The platform's drag threshold, pixels: a press that moves less is still a click.
constexpr int32_t kDragThresholdPixels = 4;
// A text box's text area keeps at least this far from its frame, pixels.
constexpr int32_t kTextBoxRimPixels = 5;
constexpr int32_t kMinTextAreaWidth = 50;
constexpr int32_t kMinTextAreaHeight = 10;

// The story's model at the tier that keeps the unit converters.
const CustomDocumentModel& ModelOf(const PieceTable& story) {
  return *story.CustomPieceTable::DocumentModel();
}

// Right and bottom edges lie outside, as for any rectangle of the layout.
bool Holds(const Rect& rect, Point point) {
  return rect.left <= point.x && point.x < rect.right && rect.top <= point.y &&
         point.y < rect.bottom;
}

}  // namespace

EnhancedSelectionManager::EnhancedSelectionManager(PieceTable& piece_table)
    : piece_table_(piece_table),
      drag_height_(kDragThresholdPixels),
      min_distance_(ModelOf(piece_table).LayoutUnitConverter().TwipsToLayoutUnits(14)),
      min_border_width_to_hit_test_(
          ModelOf(piece_table)
              .LayoutUnitConverter()
              .PixelsToLayoutUnits(4, CustomDocumentModel::DefaultDpiX())) {}

int32_t EnhancedSelectionManager::EndParagraphIndex(const Selection& selection) const {
  const int32_t last = piece_table_.Paragraphs().Count() - 1;
  return std::min(selection.Interval().NormalizedEnd().ParagraphIndex(), last);
}

int32_t EnhancedSelectionManager::ExtendSelectionStartToParagraphMark(const Selection& selection,
                                                                      int32_t log_position) const {
  const Paragraph& paragraph = *piece_table_.Paragraphs()[EndParagraphIndex(selection)];
  const int32_t start = selection.Start();
  if (paragraph.LogPosition() >= log_position &&
      paragraph.LogPosition() + paragraph.Length() == start + 1 && paragraph.Length() > 1)
    return start + 1;
  return start;
}

int32_t EnhancedSelectionManager::ExtendSelectionEndToParagraphMark(const Selection& selection,
                                                                    int32_t log_position) const {
  const Paragraph& paragraph = *piece_table_.Paragraphs()[EndParagraphIndex(selection)];
  if (log_position + 1 == paragraph.LogPosition() + paragraph.Length() &&
      paragraph.LogPosition() >= selection.NormalizedStart() && paragraph.Length() > 1) {
    return selection.NormalizedEnd() <= piece_table_.DocumentEndLogPosition() ? log_position + 1
                                                                              : log_position;
  }
  return log_position;
}

int32_t EnhancedSelectionManager::GetTableRowSelectionStart(const Selection& selection) const {
  const Paragraph& paragraph =
      *piece_table_.Paragraphs()[selection.Interval().NormalizedStart().ParagraphIndex()];
  const CustomTableCell* cell = paragraph.GetCellCore();
  if (cell == nullptr) return selection.Start();
  const TableCell& first = *AsTableCell(cell)->Row()->Cells().First();
  return piece_table_.Paragraphs()[first.StartParagraphIndex()]->LogPosition();
}

int32_t EnhancedSelectionManager::GetTableRowSelectionEnd(const Selection& selection) const {
  const int32_t paragraph_index = piece_table_.FindParagraphIndex(
      std::min(selection.NormalizedVirtualEnd(), piece_table_.DocumentEndLogPosition()));
  const CustomTableCell* cell = piece_table_.Paragraphs()[paragraph_index]->GetCellCore();
  if (cell == nullptr) return selection.End();
  const TableCell& last = *AsTableCell(cell)->Row()->Cells().Last();
  return piece_table_.Paragraphs()[last.EndParagraphIndex()]->EndLogPosition() + 1;
}

bool EnhancedSelectionManager::IsOwnStory(const BoxHitTestResult& result) const {
  return result.PieceTable() == &piece_table_;
}

bool EnhancedSelectionManager::ShouldSelectFloatingObject(const BoxHitTestResult& result) const {
  if (!result.IsValid(DocumentLayoutDetailsLevel::Page)) return false;
  FloatingObjectBox* box = result.GetFloatingObjectBox();
  return box != nullptr && ShouldSelectFloatingObject(*box, result.LogicalPoint());
}

bool EnhancedSelectionManager::ShouldSelectFloatingObject(FloatingObjectBox& box,
                                                          Point logical_point) const {
  CustomPieceTable* story = box.PieceTable();
  if (story == nullptr) return true;
  const auto* anchor = RunAs<FloatingObjectAnchorRun>(box.GetRun(*story));
  if (anchor == nullptr || box.GetDocumentLayout() == nullptr) return true;
  const auto* text_box = dynamic_cast<const TextBoxFloatingObjectContent*>(&anchor->Content());
  if (text_box == nullptr) return true;

  const CustomDocumentModel& model = ModelOf(piece_table_);
  const auto& to_layout = model.ToDocumentLayoutUnitConverter();
  const int32_t rim = model.LayoutUnitConverter().PixelsToLayoutUnits(
      kTextBoxRimPixels, CustomDocumentModel::DefaultDpiX());
  const qw::TextBoxProperties& margins = text_box->TextBoxProperties();
  const Rect& content = box.ContentBounds();
  const int32_t left = content.left + std::max(rim, to_layout.ToLayoutUnits(margins.LeftMargin()));
  const int32_t top = content.top + std::max(rim, to_layout.ToLayoutUnits(margins.TopMargin()));
  const int32_t right =
      content.right - std::max(rim, to_layout.ToLayoutUnits(margins.RightMargin()));
  const int32_t bottom =
      content.bottom - std::max(rim, to_layout.ToLayoutUnits(margins.BottomMargin()));
  const Rect text_area{left, top, left + std::max(kMinTextAreaWidth, right - left),
                       top + std::max(kMinTextAreaHeight, bottom - top)};
  return !Holds(text_area, box.TransformPointBackward(logical_point));
}

bool EnhancedSelectionManager::ShouldSelectToTheEndOfRow(const BoxHitTestResult& result) const {
  if (!IsOwnStory(result) || (result.Accuracy() & kExactCharacter) != 0) return false;
  const CharacterBox* character = result.Character();
  return character != nullptr && character->Bounds().right < result.LogicalPoint().x;
}

bool EnhancedSelectionManager::ShouldSelectEntireRow(const BoxHitTestResult& result) const {
  if (!IsOwnStory(result) || (result.Accuracy() & kExactCharacter) != 0) return false;
  const Row* row = result.GetRow();
  return row != nullptr && result.LogicalPoint().x < row->Bounds().left;
}

bool EnhancedSelectionManager::ShouldSelectEntireTableRow(const BoxHitTestResult& result) const {
  if (!IsOwnStory(result) || (result.Accuracy() & kExactTableRow) == 0) return false;
  TableRowViewInfoBase* row = result.TableRow();
  if (row == nullptr || row->Cells().Count() == 0 || result.GetFloatingObjectBox() != nullptr)
    return false;
  return result.LogicalPoint().x < row->Cells().First()->Left();
}

bool EnhancedSelectionManager::ShouldSelectEntireTableCell(const BoxHitTestResult& result) const {
  if (!IsOwnStory(result) || (result.Accuracy() & kExactTableCell) == 0) return false;
  const TableCellViewInfo* cell = result.TableCell();
  if (cell == nullptr) return false;
  const int32_t width = MarginToLayoutUnits(cell->Cell().GetActualLeftMargin());
  const int32_t x = result.LogicalPoint().x;
  return cell->Left() <= x && x <= cell->Left() + width;
}

int32_t EnhancedSelectionManager::MarginToLayoutUnits(const MarginUnitBase& margin) const {
  if (margin.Type() != WidthUnitType::ModelUnits) return margin.Value();
  return ModelOf(piece_table_).ToDocumentLayoutUnitConverter().ToLayoutUnits(margin.Value());
}

bool EnhancedSelectionManager::ShouldSelectEntireTableColumn(const BoxHitTestResult& result) const {
  if (!IsOwnStory(result) || (result.Accuracy() & kExactTableCell) == 0) return false;
  TableRowViewInfoBase* row = result.TableRow();
  if (row == nullptr || row->Row().IndexInTable() >= 1) return false;
  const TableCellVerticalAnchor* top = row->TopAnchor();
  const TableCellVerticalAnchor* bottom = row->BottomAnchor();
  if (top == nullptr || bottom == nullptr) return false;
  const int32_t band = std::min(top->BottomTextIndent() + drag_height_,
                                bottom->VerticalPosition() - top->VerticalPosition());
  const int32_t y = result.LogicalPoint().y;
  return top->VerticalPosition() <= y && y <= top->VerticalPosition() + band;
}

TableRowViewInfoBase* EnhancedSelectionManager::CalculateTableRowToResize(
    const BoxHitTestResult& result) const {
  if ((result.Accuracy() & kExactTableCell) == 0 || result.TableCell() == nullptr) return nullptr;
  const TableCellViewInfo& cell = *result.TableCell();
  TableViewInfo& table = cell.GetTableViewInfo();
  TableRowViewInfoBase* row = result.TableRow();
  if (row == nullptr) return nullptr;
  const Rect bounds = cell.GetBounds();
  auto band_at = [&](const TableCellVerticalAnchor& anchor) {
    const int32_t height = std::max(anchor.BottomTextIndent(), min_border_width_to_hit_test_);
    return Rect{bounds.left, anchor.VerticalPosition(), bounds.right,
                anchor.VerticalPosition() + height};
  };
  const Point point = result.LogicalPoint();
  if (cell.TopAnchorIndex() >= 0 && cell.TopAnchorIndex() < table.Anchors().Count() &&
      Holds(band_at(*table.Anchors().GetItem(cell.TopAnchorIndex())), point))
    return row->Previous();  // the border above a row belongs to the row above it
  if (row->IsLastRow() && table.NextTableViewInfo() == nullptr && table.Anchors().Count() > 0 &&
      Holds(band_at(*table.Anchors().GetItem(table.Anchors().Count() - 1)), point))
    return row;
  return nullptr;
}

// The selection command ------------------------------------------------------------------------

Selection& RichEditSelectionCommand::GetSelection() const { return *GetSelections().Full(); }

void RichEditSelectionCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(CanChangePosition(CalculateCurrentPosition(GetSelection())));
  state.SetVisible(true);
  state.SetChecked(false);
}

void RichEditSelectionCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IRichEditControl& control = RichEditControl();
  control.BeginUpdate();
  Finally end_control_update([&control] { control.EndUpdate(); });

  {
    CaretLooksScope looks(GetActiveView());
    UpdateCaretPositionToRequiredLevel();
    if (ensure_visible_before_) MakeCaretVisible();
  }
  BeforeUpdate();
  bool selection_changed = false;
  {
    DocumentModelUpdateScope update(GetSimpleDocumentModel());
    PerformModifyModel();
    selection_changed = ChangeSelectionInUpdate();
  }
  AfterUpdate();
  PieceTable& story = GetActivePieceTable();
  const bool in_comment = story.ContentType() != nullptr && story.ContentType()->IsComment();
  {
    CaretLooksScope looks(GetActiveView());
    if (ensure_visible_after_ && !in_comment) MakeCaretVisible();
    if (!ShouldKeepCaretX()) UpdateCaretX();
    if (ShouldUpdateCaretTableAnchor()) UpdateCaretTableAnchor();
  }
  if (in_comment) {
    if (RichEditView* view = GetActiveView()) view->OnActivePieceTableChanged();
  }
  if (selection_changed) {
    UpdateCaretPosition(DocumentLayoutDetailsLevel::Character);
    control.Refresh(RefreshAction::Selection);
  }
}

bool RichEditSelectionCommand::ChangeSelectionInUpdate() {
  Selection& selection = GetSelection();
  const int32_t length_before = selection.Length();
  selection.BeginUpdate();
  Finally end_update([&selection] { selection.EndUpdate(); });
  ChangeSelection(selection);
  return length_before != 0 || selection.Length() != 0;
}

void RichEditSelectionCommand::ChangeSelection(Selection& selection) {
  PieceTable& story = GetActivePieceTable();
  const DocumentModelPosition current = CalculateCurrentPosition(selection);
  int32_t position = CalculateNewPosition(current);
  bool use_previous_box_bounds = false;
  if (ExtendsSelection()) {
    position = std::min(position, story.DocumentEndLogPosition() + 1);
    use_previous_box_bounds = CalculateExtendedSelectionEnd(selection, position) != position;
  } else {
    position = std::min(position, story.DocumentEndLogPosition());
  }
  const int32_t old_end_run = selection.Interval().End().RunIndex();
  const int32_t old_length = selection.Length();

  use_previous_box_bounds = ChangeSelectionEnd(selection, position) || use_previous_box_bounds;
  UpdateSelectionStart(selection, position);
  if (!ExtendsSelection()) selection.SetEnd(selection.Start());
  selection.SetUsePreviousBoxBounds(use_previous_box_bounds);
  if (!ExtendsSelection()) selection.ClearMultiSelection();

  auto cell_of_run = [&story](int32_t run_index) {
    return AsParagraph(story.Runs()[run_index]->Paragraph())->GetCellCore();
  };
  const CustomTableCell* old_cell = cell_of_run(old_end_run);
  const CustomTableCell* new_cell = cell_of_run(selection.Interval().End().RunIndex());
  // A selection that shrinks back into a cell keeps the cell selection it started.
  const bool shrank_into_cell =
      selection.Length() < old_length && old_cell == nullptr && new_cell != nullptr;
  if (!shrank_into_cell) UpdateTableSelection(selection, position);
  ValidateSelectionFields(selection, selection.Length() > old_length);
}

DocumentModelPosition RichEditSelectionCommand::CalculateCurrentPosition(
    const Selection& selection) const {
  const RunInfo& interval = selection.Interval();
  if (ExtendsSelection()) return interval.End();
  const DocumentModelPosition& start = interval.Start();
  const DocumentModelPosition& end = interval.End();
  if (UseSelectionStartAsCurrent()) return end.LogPosition() < start.LogPosition() ? end : start;
  return start.LogPosition() > end.LogPosition() ? start : end;
}

int32_t RichEditSelectionCommand::CalculateExtendedSelectionStart(const Selection& selection,
                                                                  int32_t log_position) const {
  return EnhancedSelectionManager(GetActivePieceTable())
      .ExtendSelectionStartToParagraphMark(selection, log_position);
}

int32_t RichEditSelectionCommand::CalculateExtendedSelectionEnd(const Selection& selection,
                                                                int32_t log_position) const {
  return EnhancedSelectionManager(GetActivePieceTable())
      .ExtendSelectionEndToParagraphMark(selection, log_position);
}

void RichEditSelectionCommand::UpdateTableSelection(Selection& selection, int32_t log_position) {
  SetStartCell(selection, log_position);
}

void RichEditSelectionCommand::ValidateSelectionFields(Selection& selection, bool grew) {
  if (grew)
    FieldIsSelectValidator(GetActivePieceTable()).ValidateSelection(selection);
  else
    FieldIsUnselectValidator(GetActivePieceTable()).ValidateSelection(selection);
}

bool RichEditSelectionCommand::ChangeSelectionEnd(Selection& selection, int32_t log_position) {
  selection.SetEnd(log_position);
  return false;
}

void RichEditSelectionCommand::UpdateSelectionStart(Selection& selection, int32_t log_position) {
  if (ExtendsSelection())
    selection.SetStart(CalculateExtendedSelectionStart(selection, log_position));
  else
    selection.SetStart(selection.VirtualEnd());
}

void RichEditSelectionCommand::MakeCaretVisible() {
  if (GetSimpleDocumentModel().IsUpdateLocked()) return;
  CaretLooksScope looks(GetActiveView());
  if (std::unique_ptr<Command> vertical = CreateEnsureCaretVisibleVerticallyCommand())
    vertical->Execute();
  UpdateCaretPositionToRequiredLevel();
  if (ShouldKeepCaretX()) return;
  if (std::unique_ptr<Command> horizontal = CreateEnsureCaretVisibleHorizontallyCommand())
    horizontal->Execute();
}

int32_t RichEditSelectionCommand::GetSelectionEndParagraphIndex() const {
  const SelectionRangeCollection ranges = GetSelection().GetSortedSelectionCollection();
  const int64_t end = ranges.Last() != nullptr ? ranges.Last()->End() : GetSelection().End();
  return GetActivePieceTable().FindParagraphIndex(static_cast<int32_t>(end), true);
}

bool RichEditSelectionCommand::IsSelectionEndInTableCell() const {
  return GetActivePieceTable().Paragraphs()[GetSelectionEndParagraphIndex()]->IsInCell();
}

bool RichEditSelectionCommand::IsSelectionEndAfterTable() const {
  const int32_t index = GetSelectionEndParagraphIndex();
  const ParagraphCollection& paragraphs = GetActivePieceTable().Paragraphs();
  return index > 0 && paragraphs[index - 1]->IsInCell() && !paragraphs[index]->IsInCell();
}

const CustomTableCell* RichEditSelectionCommand::GetSelectionEndTableCell() const {
  return GetActivePieceTable().Paragraphs()[GetSelectionEndParagraphIndex()]->GetCellCore();
}

std::unique_ptr<Command> RichEditSelectionCommand::CreateEnsureCaretVisibleVerticallyCommand() {
  return std::make_unique<EnsureCaretVisibleVerticallyCommand>(RichEditControl());
}

std::unique_ptr<Command> RichEditSelectionCommand::CreateEnsureCaretVisibleHorizontallyCommand() {
  return std::make_unique<EnsureCaretVisibleHorizontallyCommand>(RichEditControl());
}

bool RichEditSelectionCommand::UpdateCaretPositionToRequiredLevel() {
  return UpdateCaretPosition(RequiredDetailsLevel());
}

int32_t RichEditSelectionCommand::ToVisibleLogPosition(
    const DocumentModelPosition& position) const {
  const PieceTable& story = GetActivePieceTable();
  const int32_t visible = story.NavigationVisibleTextFilter().GetVisibleLogPosition(position, true);
  return visible < story.DocumentStartLogPosition() ? position.LogPosition() : visible;
}

void RichEditSelectionCommand::UpdateCaretX() {
  CaretPosition* caret = GetCaretPosition();
  if (caret == nullptr) return;
  // The caret follows the selection's new end down to its character (the scrolling steps would
  // have asked the same).
  if (!caret->Update(DocumentLayoutDetailsLevel::Character) ||
      caret->LayoutPosition().Character() == nullptr)
    return;
  caret->SetX(caret->CalculateCaretBounds().left);
}

void RichEditSelectionCommand::UpdateCaretTableAnchor() {
  CaretPosition* caret = GetCaretPosition();
  if (caret == nullptr) return;
  const TableCellViewInfo* cell = caret->LayoutPosition().TableCell();
  if (cell == nullptr) return;  // outside tables the anchor stays as it was
  caret->SetTableCellTopAnchorIndex(
      {.cell_index = cell->Cell().IndexInRow(), .row_index = cell->TopAnchorIndex()});
}

// Commands over every selection item ---------------------------------------------------------

DocumentModelPosition SelectionBasedCommandBase::CalculateStartPosition(
    const SelectionItem& item, bool allow_expanding) const {
  return item.CalculateStartPosition(allow_expanding);
}

DocumentModelPosition SelectionBasedCommandBase::CalculateEndPosition(const SelectionItem& item,
                                                                      bool allow_expanding) const {
  return item.CalculateEndPosition(allow_expanding);
}

void SelectionBasedPropertyChangeCommandBase::ForceExecute(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  if (!ValidateUIState(state)) return;
  NotifyExecutionBegin(state);
  Finally notify_end([this, &state] { NotifyExecutionEnd(state); });
  IRichEditControl& control = RichEditControl();
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  ModifyDocumentModelInUpdate(state);
  if (RichEditView* view = GetActiveView()) view->EnsureCaretVisible(true);
}

void SelectionBasedPropertyChangeCommandBase::ModifyDocumentModelInUpdate(ICommandUIState& state) {
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  ModifyDocumentModelCore(state);
}

void SelectionBasedPropertyChangeCommandBase::ModifyDocumentModelCore(ICommandUIState& state) {
  DocumentModelChangeActions actions;
  for (SelectionItem* item : GetSelectionItems()) {
    const bool modify = ShouldModifySelectionItem(*item);
    const DocumentModelPosition start = CalculateStartPosition(*item, true);
    const DocumentModelPosition end = CalculateEndPosition(*item, true);
    if (modify) actions = actions | ModifyDocumentModel(start, end, state);
  }
  GetActivePieceTable().ApplyChangesCore(actions, -1, -1);
}

std::vector<SelectionItem*> SelectionBasedPropertyChangeCommandBase::GetSelectionItems() const {
  std::vector<SelectionItem*> items;
  const Selection& selection = *GetSelections().Full();
  for (int32_t i = 0; i < selection.Count(); ++i) items.push_back(selection.GetItem(i));
  return items;
}

bool SelectionBasedPropertyChangeCommandBase::CanEditSelection() const {
  PieceTable& story = GetActivePieceTable();
  for (SelectionItem* item : GetSelectionItems()) {
    if (!story.CanEditRange(CalculateStartPosition(*item, true).LogPosition(),
                            CalculateEndPosition(*item, true).LogPosition()))
      return false;
  }
  return true;
}

// Setting the selection to a kept position -----------------------------------------------------

void SimpleSetSelectionCommand::ExecuteCore() {
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  Selection& selection = *GetSelections().Full();
  selection.SetStart(position_.LogPosition());
  selection.SetEnd(position_.LogPosition());
}

void SimpleSetSelectionCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetChecked(false);
  state.SetEnabled(true);
  state.SetVisible(true);
}

// Never shown.

}  // namespace qw
