/*
 * Runs the hyperlink dialog and turns its answer into document changes. ShowHyperlinkFormCommand
 * first widens an empty selection to a word, then the core command looks for a link in the
 * selection and sends either an insert or an edit request. The work happens later, in the
 * request's callback: it creates a link over the range, inserts new text as a link, or changes the
 * existing field, and then moves the caret to the end of the link's result. The objects captured
 * by the callbacks must therefore outlive the request.
 */
#include "commands/structure/hyperlink_form_commands.h"

#include <algorithm>

#include "commands/core/command_captions.h"
#include "commands/editing/insert_commands.h"
#include "commands/structure/dialog_support.h"
#include "commands/structure/hyperlink_commands.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/document_model_position.h"
#include "model/core/history.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/story/field.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {

namespace {

// Field indexes belong to one story, so `story` must be the one holding `field`.
bool IsHyperlink(const PieceTable& story, const Field& field) {
  return story.HyperlinkInfos().IsHyperlink(field.Index());
}

// Null stands for "not in a table" to the callers. It is also the answer when the story has no
// tables or the position belongs to no paragraph, which keeps an invalid index away from GetCell.
TableCell* CellAt(const PieceTable& story, int32_t log_position) {
  const StoryTables* tables = FindStoryTables(story);
  if (tables == nullptr) return nullptr;
  const int32_t paragraph = story.FindParagraphIndex(log_position, false);
  if (paragraph < 0 || paragraph >= story.Paragraphs().Count()) return nullptr;
  return tables->TableCellsManager().GetCell(paragraph);
}

// The end of the result of the field around the caret (the one just made or edited); the caret
// stays where it is outside any field.
void CollapseToEndOfFieldResult(DocumentSelections& selections, PieceTable& story, Field* field) {
  Selection& selection = *selections.Full();
  // The insert path has no field to pass, so the field is looked up at the selection's start; the
  // edit path passes the one it changed.
  if (field == nullptr) {
    const int32_t run = story.FindRunInfo(selection.NormalizedStart(), 1).Start().RunIndex();
    field = story.FindFieldByRunIndex(run);
  }
  if (field == nullptr) return;
  // Result().End() is the run after the result's last one, so the start of that run is the
  // position right behind the last character shown.
  const int32_t end =
      DocumentModelPosition::FromRunStart(&story, field->Result().End()).LogPosition();
  selection.BeginUpdate();
  selection.ClearMultiSelection();
  selection.SetStart(end);
  selection.SetEnd(end);
  selection.EndUpdate();
}

// The dialog's range: its end is the position after the last character (start and end equal for
// an empty range), as the selection's own interval has it.
RunInfo RangeOf(const PieceTable& story, int32_t start, int32_t end) {
  // RunInfo takes a non-const story, while this helper only calculates positions in it.
  RunInfo range(const_cast<PieceTable*>(&story));
  story.CalculateRunInfoStart(start, range);
  story.CalculateRunInfoEnd(end, range);
  return range;
}

}  // namespace

// Finds the cells at both ends, then tells whether the end cell is only partly covered, and
// decides from the pair. The order of the returns matters: each later test relies on the null
// cases already dealt with, and the last line dereferences both cells.
bool IsSelectionValidForTables(const PieceTable& story, const Selection& selection) {
  const TableCell* start_cell = CellAt(story, selection.NormalizedStart());
  const TableCell* end_cell = CellAt(story, selection.NormalizedVirtualEnd());
  bool partial = false;
  if (end_cell != nullptr) {
    const auto& last = *story.Paragraphs()[end_cell->EndParagraphIndex()];
    // Partial means that the selection does not stop exactly behind the cell's last paragraph. If
    // that paragraph ends at 20, a selection from 15 to 20 is partial and one from 15 to 21 is
    // not.
    partial = selection.NormalizedEnd() != last.EndLogPosition() + 1;
  }
  if (start_cell == nullptr && end_cell == nullptr) return true;
  // One cell at both ends passes only while it is partial. A selection running through the cell's
  // end falls to the last test, where its level cannot equal itself plus one, and is refused.
  if (partial && start_cell == end_cell) return true;
  if (start_cell != nullptr && end_cell == nullptr) return true;
  if (start_cell == nullptr) return false;
  // A start at level 1 with a partly selected end cell at level 0 passes. Two different cells of
  // one table have equal levels and fail.
  return start_cell->Table()->NestedLevel() == end_cell->Table()->NestedLevel() + 1 && partial;
}

// ---- Create and insert

void CreateHyperlinkCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  // The target is position_ and length_, not the selection, so links already selected are not
  // counted here.
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::Hyperlinks));
  ApplyCharacterProtectionToUIState(state);
}

// Splits only when the range starts in a cell and leaves it, whether into another cell or out of
// the table. `end` is the position behind the range, and no cell there still means a split.
bool CreateHyperlinkCommand::SplitTableAtRange(int32_t start, int32_t end) {
  PieceTable& story = GetActivePieceTable();
  TableCell* start_cell = CellAt(story, start);
  if (start_cell == nullptr) return false;
  TableCell* end_cell = CellAt(story, end);
  if (end_cell != nullptr && end_cell == start_cell) return false;
  Table& table = *start_cell->Table();
  SplitTable(story, table.Index(), start_cell->Row()->IndexInTable(), ShouldHideHiddenText());
  return true;
}

void CreateHyperlinkCommand::ExecuteCore() {
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  // Groups the split, the new field and the caret move into one model update. EndUpdate has to
  // match this call on both ways out, which is why the catch block calls it before rethrowing.
  model.BeginUpdate();
  try {
    // The split puts a paragraph mark between the tables, inside the range.
    if (SplitTableAtRange(position_, position_ + length_)) ++length_;
    FieldHyperlinkOperations(GetActivePieceTable())
        .CreateHyperlink(position_, length_, info_, ShouldHideHiddenText());
    Selection& selection = *GetSelections().Full();
    // Leaves an empty selection where the new link begins. The dialog's callback depends on this:
    // CollapseToEndOfFieldResult finds the new field from the selection's start.
    selection.ClearMultiSelection();
    selection.SetStart(position_);
    selection.SetEnd(position_);
  } catch (...) {
    model.EndUpdate();
    throw;
  }
  model.EndUpdate();
}

InsertHyperlinkCommand::InsertHyperlinkCommand(IRichEditControl& control, std::u16string text,
                                               HyperlinkInfo info)
    : CommandWithTexts(control), text_(std::move(text)) {
  // The text has to go in before the link is created, because the second command wraps characters
  // that must already exist. text_ is used since `text` has been moved from.
  AddCommand(std::make_unique<InsertTextCommand>(control, text_));
  // The zero range is a placeholder until ForceExecute sets the real one.
  auto create = std::make_unique<CreateHyperlinkCommand>(control, std::move(info), 0, 0);
  // Taken before ownership passes to the command list; create_ is a plain pointer and does not own
  // the command.
  create_ = create.get();
  AddCommand(std::move(create));
}

void InsertHyperlinkCommand::ForceExecute(ICommandUIState& state) {
  // Read before the base runs the commands, because inserting the text moves the selection. With
  // 12 to 15 selected and the text "site", the link gets position 12 and length 4, counted in
  // UTF-16 units.
  create_->SetPosition(GetSelections().Full()->NormalizedStart());
  create_->SetLength(static_cast<int32_t>(text_.size()));
  TransactedMultiCommand::ForceExecute(state);
}

// ---- The dialog

void SelectTextForHyperlinkCommand::UpdateUIStateCore(ICommandUIState& state) {
  // The enclosing command is enabled only if all its parts are, so this part stays enabled and
  // leaves the decision to ShowHyperlinkFormCoreCommand.
  state.SetEnabled(true);
  state.SetVisible(true);
}

void SelectTextForHyperlinkCommand::ChangeSelection(Selection& selection) {
  PieceTable& story = GetActivePieceTable();
  // Text the user selected is kept as it is.
  if (selection.Length() != 0) return;
  const int32_t caret = selection.NormalizedStart();
  const int32_t run = story.FindRunInfo(caret, 1).Start().RunIndex();
  // A caret inside a link stays put, so that the next command finds that link and opens it for
  // editing.
  if (const Field* field = story.FindFieldByRunIndex(run);
      field != nullptr && IsHyperlink(story, *field)) {
    return;
  }
  SpellCheckerWordIterator words(&story, story.GetVisibleTextFilter());
  const DocumentModelPosition at = DocumentModelPosition::FromLogPosition(&story, caret);
  // MoveToWordEndCore changes its argument, so it works on a copy and `at` can still serve the
  // search for the word's start. With the caret at 7 in a word from 5 to 10, the selection becomes
  // 5 to 10.
  DocumentModelPosition end = at;
  words.MoveToWordEndCore(end, false);
  const DocumentModelPosition start = words.MoveToWordStart(at, false);
  selection.SetStart(start.LogPosition());
  selection.SetEnd(end.LogPosition());
}

// Each test can only take the enabled state away: first capability and protection, then the shape
// of the selection, then the links inside it.
void ShowHyperlinkFormCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::Hyperlinks));
  ApplyCharacterProtectionToUIState(state);
  if (!state.Enabled()) return;
  const PieceTable& story = GetActivePieceTable();
  const Selection& selection = *GetSelections().Full();
  if (selection.IsMultiSelection() || !IsSelectionValidForTables(story, selection)) {
    state.SetEnabled(false);
    return;
  }
  const FieldList selected = HyperlinkFieldsInSelection(story, selection);
  // No link means the insert dialog, for which the tests above are enough.
  if (selected.empty()) return;
  // Several links: which one the dialog would edit is unclear, so none is.
  if (selected.size() > 1) {
    state.SetEnabled(false);
    return;
  }
  const Field& only = *selected.front();
  // A link hidden by its parent field cannot be edited, the same rule as in
  // CanModifySelectedHyperlink.
  if (only.HideByParent()) state.SetEnabled(only.Parent() == nullptr);
}

void ShowHyperlinkFormCoreCommand::ExecuteCore() {
  // Looked up again at execution, when the word selection may already have changed the range.
  // Taking the first link is enough, as the state test refuses more than one.
  const FieldList selected =
      HyperlinkFieldsInSelection(GetActivePieceTable(), *GetSelections().Full());
  if (!selected.empty()) {
    ShowEditHyperlinkForm(*selected.front());
  } else {
    ShowInsertHyperlinkForm();
  }
}

void ShowHyperlinkFormCoreCommand::ShowInsertHyperlinkForm() {
  DialogRequestHandlers* dialogs = AvailableDialogs(RichEditControl());
  // With no dialog handlers the command ends without changing anything.
  if (dialogs == nullptr) return;
  PieceTable& story = GetActivePieceTable();
  const Selection& selection = *GetSelections().Full();
  const RunInfo range = RangeOf(story, selection.NormalizedStart(), selection.NormalizedEnd());
  IRichEditControl& control = RichEditControl();
  DocumentSelections& selections = GetSelections();
  // The callback captures the control, selections and story by reference, and gets the range back
  // as run_info instead of keeping the local one.
  dialogs->Send(HyperlinkRequest{
      HyperlinkInfo{}, range, Str(CommandStringId::RichEditInsertHyperlinkTitle),
      [&control, &selections, &story](const HyperlinkInfo& info, TextToDisplaySource source,
                                      const RunInfo& run_info, const std::u16string& text) {
        // New text replaces whatever is selected when the answer arrives, so run_info is not used.
        // Otherwise the link covers the returned range: from 12 to 16 gives position 12 and length
        // 4.
        if (source == TextToDisplaySource::NewText) {
          InsertHyperlinkCommand(control, text, info).Execute();
        } else {
          const int32_t from = run_info.NormalizedStart().LogPosition();
          const int32_t to = run_info.NormalizedEnd().LogPosition();
          CreateHyperlinkCommand(control, info, from, to - from).Execute();
        }
        CollapseToEndOfFieldResult(selections, story, nullptr);
      }});
}

void ShowHyperlinkFormCoreCommand::ShowEditHyperlinkForm(Field& field) {
  DialogRequestHandlers* dialogs = AvailableDialogs(RichEditControl());
  if (dialogs == nullptr) return;
  PieceTable& story = GetActivePieceTable();
  // Switches a field showing its code to its result before the result's range is measured for the
  // dialog.
  if (field.IsCodeView()) story.ToggleFieldCodes(field);
  const int32_t from =
      DocumentModelPosition::FromRunStart(&story, field.Result().Start()).LogPosition();
  const int32_t to =
      DocumentModelPosition::FromRunStart(&story, field.Result().End()).LogPosition();
  const RunInfo range = RangeOf(story, from, to);
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  DocumentSelections& selections = GetSelections();
  Field* edited = &field;
  // The request stores its own copy of the link info, so changes made to it in the dialog reach
  // the story only through the callback. The callback also keeps a plain pointer to the field,
  // which must still exist when the answer comes.
  dialogs->Send(HyperlinkRequest{story.HyperlinkInfos().GetItem(field.Index()), range,
                                 Str(CommandStringId::RichEditEditHyperlinkTitle),
                                 [&model, &selections, &story, edited](
                                     const HyperlinkInfo& info, TextToDisplaySource source,
                                     const RunInfo& /*run_info*/, const std::u16string& text) {
                                   {
                                     // Makes the text and address changes one undo step. The inner
                                     // block ends the transaction before the caret is moved.
                                     HistoryTransaction transaction(&model.History());
                                     FieldHyperlinkOperations operations(story);
                                     if (source == TextToDisplaySource::NewText)
                                       operations.ModifyHyperlinkResult(*edited, text);
                                     // The link's code is rewritten for either answer, whereas the
                                     // shown text changes only when new text was given.
                                     operations.ModifyHyperlinkCode(*edited, info);
                                   }
                                   CollapseToEndOfFieldResult(selections, story, edited);
                                 }});
}

ShowHyperlinkFormCommand::ShowHyperlinkFormCommand(IRichEditControl& control)
    : CommandWithTexts(control) {
  // The class is named because a virtual call in a constructor does not reach derived classes;
  // EditHyperlinkCommand and CreateHyperlinkContextMenuItemCommand share these same two commands.
  ShowHyperlinkFormCommand::CreateCommands();
}

void ShowHyperlinkFormCommand::CreateCommands() {
  // Must come first: the core command reads the selection that this one may have widened.
  AddCommand(std::make_unique<SelectTextForHyperlinkCommand>(RichEditControl()));
  AddCommand(std::make_unique<ShowHyperlinkFormCoreCommand>(RichEditControl()));
}

// Only the id and the texts differ from the base command; the selection still decides whether the
// dialog inserts or edits.
std::u16string EditHyperlinkCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandEditHyperlinkDescription);
}
std::u16string EditHyperlinkCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandEditHyperlinkMenuCaption);
}

// The context menu's entry reads as a dialog item.
std::u16string CreateHyperlinkContextMenuItemCommand::GetDescription() const {
  // A literal, so unlike the captions fetched through Str it does not come from the string table.
  return u"Hyperlink...";
}
std::u16string CreateHyperlinkContextMenuItemCommand::GetMenuCaption() const {
  return u"Hyperlink...";
}

}  // namespace qw
