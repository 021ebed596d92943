#include "commands/navigation/select_commands.h"

#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/run_base.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

void SelectAllCommand::ChangeSelection(Selection& selection) {
  PieceTable& story = GetActivePieceTable();
  selection.ClearMultiSelection();
  SetStartCell(selection, story.DocumentStartLogPosition());
  selection.SetStart(story.DocumentStartLogPosition());
  const int32_t end = story.DocumentEndLogPosition() + 1;
  selection.SetEnd(end);
  UpdateTableSelectionEnd(selection, end, false);
}

void DeselectAllCommand::ChangeSelection(Selection& selection) {
  selection.ClearMultiSelection();
  selection.SetStart(0);
  selection.SetEnd(0);
}

void SelectFieldNextPrevToCaretCommand::UpdateUIState(ICommandUIState& state) {
  const Selection& selection = GetSelection();
  if (selection.Length() != 0) {
    state.SetEnabled(false);
    return;
  }
  const DocumentModelPosition position = ExaminedPosition(selection);
  const RunBase* run = GetActivePieceTable().Runs()[position.RunIndex()];
  state.SetEnabled(RunIs<FieldCodeRunBase>(run) || RunIs<FieldResultEndRun>(run));
}

void SelectFieldNextPrevToCaretCommand::ChangeSelection(Selection& selection) {
  PieceTable& story = GetActivePieceTable();
  const DocumentModelPosition position = ExaminedPosition(selection);
  Field* field = story.FindFieldByRunIndex(position.RunIndex());
  if (field == nullptr) return;
  const DocumentModelPosition first =
      DocumentModelPosition::FromRunStart(&story, field->FirstRunIndex());
  const DocumentModelPosition last =
      DocumentModelPosition::FromRunEnd(&story, field->LastRunIndex());
  if (!field->IsCodeView() && field->Result().Start() == field->Result().End()) {
    // An empty result: take the characters around the field along.
    const VisibleTextFilterBase& filter = story.NavigationVisibleTextFilter();
    const int32_t start = filter.GetPrevVisibleLogPosition(first, false);
    const int32_t end = filter.GetNextVisibleLogPosition(last, {});
    if (start < story.DocumentStartLogPosition() || end > story.DocumentEndLogPosition()) return;
    selection.SetStart(start);
    selection.SetEnd(end);
    return;
  }
  selection.SetStart(first.LogPosition());
  selection.SetEnd(last.LogPosition());
}

DocumentModelPosition SelectFieldNextToCaretCommand::ExaminedPosition(
    const Selection& selection) const {
  return selection.Interval().NormalizedEnd();
}

DocumentModelPosition SelectFieldPrevToCaretCommand::ExaminedPosition(
    const Selection& selection) const {
  const PieceTable& story = GetActivePieceTable();
  if (selection.NormalizedStart() > story.DocumentStartLogPosition())
    return DocumentModelPosition::MoveBackward(selection.Interval().NormalizedStart());
  return DocumentModelPosition::FromLogPosition(const_cast<PieceTable*>(&story),
                                                story.DocumentStartLogPosition());
}

// Story switching ------------------------------------------------------------------------------

ChangeActivePieceTableCommand::ChangeActivePieceTableCommand(IRichEditControl& control,
                                                             PieceTable* new_active_piece_table,
                                                             Section* section,
                                                             int32_t preferred_page_index)
    : CommandWithTexts(control),
      new_active_piece_table_(new_active_piece_table),
      section_(new_active_piece_table != nullptr && !new_active_piece_table->IsMain() ? section
                                                                                      : nullptr),
      preferred_page_index_(preferred_page_index) {}

void ChangeActivePieceTableCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetVisible(true);
  state.SetChecked(true);
  if (new_active_piece_table_ == nullptr) return;
  auto capability = [this](DocumentCapabilityOption option) { return Capability(option); };
  const ContentTypeBase* kind = new_active_piece_table_->ContentType();
  if (kind != nullptr && kind->IsHeaderFooter()) {
    state.SetEnabled(GetActiveViewType() == RichEditViewType::PrintLayout);
    ApplyEditableCapabilityWithCondition(
        state, capability(DocumentCapabilityOption::HeadersFooters), state.Enabled());
    ApplyEditableCapabilityWithCondition(state, capability(DocumentCapabilityOption::Sections),
                                         state.Enabled());
  } else if (kind != nullptr && kind->IsTextBox()) {
    state.SetEnabled(true);
    ApplyEditableCapabilityWithCondition(
        state, capability(DocumentCapabilityOption::FloatingObjects), true);
  }
}

void ChangeActivePieceTableCommand::SelectStoryRange(int32_t start, int32_t length) {
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  Selection& selection = GetSelection();
  selection.SetStart(start);
  selection.SetEnd(start + length);
  SetStartCell(selection, selection.Start());
}

void ChangeActivePieceTableCommand::ActivatePieceTable(PieceTable* new_piece_table,
                                                       Section* section) {
  GetSelections().SetActivePieceTable(new_piece_table, section);
  Selection& selection = GetSelection();
  if (new_piece_table->IsMain()) {
    // Back in the main text the caret goes to the start of the page it was shown on, when the
    // view knows that page.
    if (std::optional<int32_t> page_start = CaretPageStartInMainStory()) {
      SelectStoryRange(*page_start, 0);
      return;
    }
  }
  SetStartCell(selection, selection.Start());
}

std::optional<int32_t> ChangeActivePieceTableCommand::CaretPageStartInMainStory() const {
  return std::nullopt;
}

bool ChangeActivePieceTableCommand::ChangeSelectionInUpdate() {
  ActivatePieceTable(new_active_piece_table_, section_);
  return true;
}

void ChangeActivePieceTableCommand::AfterUpdate() {
  WholeSelectionCommandBase::AfterUpdate();
  if (preferred_page_index_ < 0 || new_active_piece_table_ == nullptr ||
      new_active_piece_table_->IsMain())
    return;
  ApplyPreferredPageIndex(preferred_page_index_);
  // A place found before the page was known is found again on that page.
  if (CaretPosition* caret = GetCaretPosition()) caret->Invalidate();
}

bool SelectUpperLevelObjectCommand::IsSingleObjectSelected() const {
  const Selection& selection = GetSelection();
  if (selection.Length() != 1) return false;
  const RunBase* run =
      GetActivePieceTable().Runs()[selection.Interval().NormalizedStart().RunIndex()];
  return RunIs<FloatingObjectAnchorRun>(run) || RunIs<InlinePictureRun>(run);
}

bool SelectUpperLevelObjectCommand::SelectParentOfObject() {
  if (!IsSingleObjectSelected()) return false;
  SelectStoryRange(GetSelection().NormalizedStart(), 0);
  return true;
}

bool SelectUpperLevelObjectCommand::ChangeSelectionInUpdate() {
  PieceTable& story = GetActivePieceTable();
  if (auto* text_box = dynamic_cast<TextBoxContentType*>(story.ContentType())) {
    FloatingObjectAnchorRun* anchor = text_box->AnchorRun();
    auto* parent = AsPieceTable(anchor->PieceTable());
    const int32_t anchor_position = parent->GetRunLogPosition(parent->Runs().IndexOf(anchor));
    GetSelections().SetActivePieceTable(parent, nullptr);
    SelectStoryRange(anchor_position, 1);
    return true;
  }
  if (story.IsMain()) return SelectParentOfObject();
  if (!SelectParentOfObject()) ActivatePieceTable(&GetMainPieceTable(), nullptr);
  return true;
}

void SelectUpperLevelObjectCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetVisible(true);
  state.SetChecked(true);
  const Selection& selection = GetSelection();
  PieceTable& story = GetActivePieceTable();
  if (selection.Length() == 1)
    state.SetEnabled(!story.IsMain() || IsSingleObjectSelected());
  else
    state.SetEnabled(!story.IsMain());
}

}  // namespace qw
