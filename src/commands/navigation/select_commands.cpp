#include "commands/navigation/select_commands.h"

#include "base/messages.h"
#include "model/core/run_base.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table_selection.h"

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

std::u16string SelectAllCommand::GetDescription() const {
  return Str(StringId::RichEditCommandSelectAllDescription);
}
std::u16string SelectAllCommand::GetMenuCaption() const {
  return Str(StringId::RichEditCommandSelectAllMenuCaption);
}
std::u16string DeselectAllCommand::GetDescription() const {
  return Str(StringId::RichEditCommandDeselectAllDescription);
}
std::u16string DeselectAllCommand::GetMenuCaption() const {
  return Str(StringId::RichEditCommandDeselectAllMenuCaption);
}
std::u16string SelectFieldNextToCaretCommand::GetDescription() const {
  return Str(StringId::RichEditCommandSelectFieldNextToCaretDescription);
}
std::u16string SelectFieldNextToCaretCommand::GetMenuCaption() const {
  return Str(StringId::RichEditCommandSelectFieldNextToCaretMenuCaption);
}
std::u16string SelectFieldPrevToCaretCommand::GetDescription() const {
  return Str(StringId::RichEditCommandSelectFieldPrevToCaretDescription);
}
std::u16string SelectFieldPrevToCaretCommand::GetMenuCaption() const {
  return Str(StringId::RichEditCommandSelectFieldPrevToCaretMenuCaption);
}

}  // namespace qw
