/*
 * Turns user commands into field operations on the active story: switching between codes and
 * results, updating, and creating or inserting fields. Commands on a single field settle which
 * field they mean only when they run, while the others work from the selection or from a code
 * string. Each update goes through the story's updater, which `StoryFieldUpdater` creates on
 * demand and which may be null; updating then does nothing. Insertion is layered: a merge field
 * command builds the code, `InsertFieldCommand` wraps the work, and its child
 * `InsertFieldCoreCommand` inserts the text, makes the field and updates it.
 */
#include "commands/structure/field_commands.h"

#include <algorithm>

#include "commands/core/command_captions.h"
#include "commands/core/view_commands.h"
#include "model/core/display_options.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/document_model_position.h"
#include "model/document/document_selections.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/fields/field_updater.h"
#include "model/fields/mail_merge_data_service.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story_fields/field_calculator_service_interface.h"
#include "model/story_fields/piece_table_fields.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// The field whose last run is `run_index`, else the first one ending after it: the index in the
// story's list (ordered by position), Count() when every field ends before it; `exact` tells
// which of the two it is.
int32_t SearchByLastRun(const FieldCollectionBase& fields, int32_t run_index, bool& exact) {
  // Binary search, so the list must be sorted by last run. With last runs 4, 9 and 15, run 9 gives
  // index 1 with `exact` set, run 10 gives 2 and run 16 gives 3, which is Count(). An empty list
  // skips the loop and gives 0, again Count(), so callers must compare the result with Count()
  // before indexing.
  int32_t low = 0;
  int32_t high = fields.Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t last = fields[middle]->LastRunIndex();
    if (last == run_index) {
      exact = true;
      return middle;
    }
    if (last < run_index) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  exact = false;
  return low;
}

}  // namespace

// ---- Show all codes / results ----

std::u16string ShowAllFieldCodesCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandShowAllFieldCodesDescription);
}
std::u16string ShowAllFieldCodesCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandShowAllFieldCodesMenuCaption);
}
// Goes through the document's stories rather than the active one alone, though the state below
// depends on the active story.
void ShowAllFieldCodesCommand::ExecuteCore() { GetStories().ToggleAllFieldCodes(true); }
void ShowAllFieldCodesCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(GetActivePieceTable().CanContainCompositeContent());
  state.SetVisible(true);
  state.SetChecked(false);
}

std::u16string ShowAllFieldResultsCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandShowAllFieldResultsDescription);
}
std::u16string ShowAllFieldResultsCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandShowAllFieldResultsMenuCaption);
}
void ShowAllFieldResultsCommand::ExecuteCore() { GetStories().ToggleAllFieldCodes(false); }
void ShowAllFieldResultsCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Has no check of the active story, so this stays enabled where showing the codes is disabled.
  state.SetEnabled(true);
  state.SetVisible(true);
  state.SetChecked(false);
}

// ---- Field-based commands ----

void FieldBasedRichEditMenuItemSimpleCommand::ForceExecute(ICommandUIState& state) {
  // The `ExecuteCore` of the derived commands dereferences `field_` unchecked and relies on this
  // gate.
  if (TryFindField()) RichEditMenuItemSimpleCommand::ForceExecute(state);
}

bool FieldBasedRichEditMenuItemSimpleCommand::TryFindField() {
  // A field found by an earlier run is kept too, so one command object stays with its first field
  // even if the caret moves on.
  if (field_ != nullptr) return true;
  PieceTable& story = GetActivePieceTable();
  // The caret's place as the view shows it; without a view, the selection's end.
  int32_t log_position = GetSimpleDocumentModel().Selection().End();
  if (RichEditView* view = GetActiveView()) log_position = view->CaretPosition().LogPosition();
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds are reversed.
  log_position = std::clamp(log_position, 0, std::max(0, story.DocumentEndLogPosition()));
  const DocumentModelPosition position =
      DocumentModelPosition::FromLogPosition(&story, log_position);
  field_ = story.FindFieldByRunIndex(position.RunIndex());
  return field_ != nullptr;
}

void FieldBasedRichEditMenuItemSimpleCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  state.SetChecked(false);
}

std::u16string ToggleFieldCodesCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandToggleFieldCodesDescription);
}
std::u16string ToggleFieldCodesCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandToggleFieldCodesMenuCaption);
}
void ToggleFieldCodesCommand::ExecuteCore() {
  GetActivePieceTable().FieldOperations().ToggleFieldCodesFromCommandOrApi(*field_);
}

IFieldUpdater* StoryFieldUpdater(PieceTable& piece_table) {
  PieceTableFields& fields = piece_table.FieldOperations();
  if (fields.FieldUpdater() == nullptr) {
    // A story made after the field layer joined the document gets its updater on first use.
    const CustomDocumentModel& model = *piece_table.CustomPieceTable::DocumentModel();
    // Both the service container and the calculator may be absent; the updater then stays null,
    // and callers have to test for that.
    std::shared_ptr<IFieldCalculatorService> calculator =
        model.Services() != nullptr ? model.Services()->GetService<IFieldCalculatorService>()
                                    : nullptr;
    if (calculator != nullptr) fields.SetFieldUpdater(calculator->CreateFieldUpdater(piece_table));
  }
  return fields.FieldUpdater();
}

void UpdateFieldAndNestedFields(PieceTable& piece_table, Field& field) {
  IFieldUpdater* updater = StoryFieldUpdater(piece_table);
  // Only the concrete `FieldUpdater` has a call for a field together with its nested ones. Any
  // other implementation gets a list of one field plus that field's parent, and a null updater
  // falls through both branches.
  if (auto* own = dynamic_cast<FieldUpdater*>(updater)) {
    own->UpdateFieldAndNestedFields(field);
  } else if (updater != nullptr) {
    updater->UpdateFields(FieldList{&field}, field.Parent(), UpdateFieldOperationType::Normal);
  }
}

std::u16string UpdateFieldCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandUpdateFieldDescription);
}
std::u16string UpdateFieldCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandUpdateFieldMenuCaption);
}
void UpdateFieldCommand::ExecuteCore() {
  UpdateFieldAndNestedFields(GetActivePieceTable(), *field_);
}

// ---- Create field ----

std::u16string CreateFieldCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandCreateFieldDescription);
}
std::u16string CreateFieldCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandCreateFieldMenuCaption);
}

void CreateFieldCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  state.SetChecked(false);
  // Comes after SetEnabled, which would otherwise overwrite what the protection check decided.
  ApplyCharacterProtectionToUIState(state);
}

Field* CreateFieldCommand::CreateFieldCore(bool force_visible, int32_t start, int32_t length) {
  return GetActivePieceTable().CreateField(start, length, force_visible);
}

void CreateFieldCommand::ExecuteCore() {
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  // Opened before the first change so that the inserted blanks, the new field and the caret move
  // all belong to one update.
  DocumentModelUpdateScope update(model);
  const bool force_visible = ShouldHideHiddenText();
  Selection& selection = *GetSelections().Full();
  const int32_t start = selection.NormalizedStart();
  int32_t length = selection.Length();
  // Remembered now because `length` is changed below, while the caret position still depends on
  // whether the selection was empty.
  const bool blanks = length == 0;
  if (blanks) {
    GetActivePieceTable().InsertText(start, u"  ", force_visible);
    length = 2;
  }
  CreateFieldCore(force_visible, start, length);
  // The field's opening mark takes one position. With an empty selection at 10, the mark lands at
  // 10 and the blanks at 11 and 12, so caret 12 lies between them. With text selected, caret 11 is
  // right before the first character of the code.
  const int32_t caret = blanks ? start + 2 : start + 1;
  // Start and end are set to the same place, which leaves a bare caret instead of a selection over
  // the new field.
  selection.SetStart(caret);
  selection.SetEnd(caret);
}

// ---- Update fields ----

std::u16string UpdateFieldsCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandUpdateFieldsDescription);
}
std::u16string UpdateFieldsCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandUpdateFieldsMenuCaption);
}

void UpdateFieldsCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  state.SetChecked(false);
}

void UpdateFieldsCommand::ModifyDocumentModelCore(ICommandUIState& /*state*/) {
  PieceTable& story = GetActivePieceTable();
  const FieldCollectionBase& fields = story.Fields();
  const Selection& selection = *GetSelections().Full();
  // An empty selection is widened to one character, so a bare caret still yields a run to search
  // from.
  const RunInfo runs =
      story.FindRunInfo(selection.NormalizedStart(), std::max<int32_t>(1, selection.Length()));
  bool exact = false;
  const int32_t first_at = SearchByLastRun(fields, runs.Start().RunIndex(), exact);
  // Every field ends before the selection, or the story has none: nothing to update.
  if (first_at >= fields.Count()) return;
  // A nested field is replaced by its outermost one, so the range always begins at a top-level
  // field.
  const int32_t first = fields[first_at]->GetTopLevelParent().Index();
  // The field holding the end run counts as the last one even when the run is not its last:
  // with the caret inside a field that follows another, that field is the one updated.
  const int32_t end_at = SearchByLastRun(fields, runs.End().RunIndex(), exact);
  // Cases in order: the end run closes a field, lies inside one, or lies outside, where the field
  // before it counts. With A on runs 2 to 5 and B on runs 8 to 12, a selection over runs 3 to 9
  // starts at A and ends at B, as 9 lies inside B, so both are updated.
  int32_t last = -1;
  if (exact) {
    last = fields[end_at]->GetTopLevelParent().Index();
  } else if (end_at < fields.Count() && fields[end_at]->FirstRunIndex() <= runs.End().RunIndex()) {
    last = fields[end_at]->GetTopLevelParent().Index();
  } else if (end_at > 0) {
    last = fields[end_at - 1]->GetTopLevelParent().Index();
  }
  // Still -1 when the end run lies before the first field; the field found from the start is then
  // the only one updated.
  if (last < 0) last = first;
  FieldList list;
  // Nested fields sit in the same list, ahead of the field that encloses them because they end
  // earlier, so they have to be skipped here.
  for (int32_t i = first; i <= last; ++i) {
    if (fields[i]->Parent() == nullptr) list.push_back(fields[i]);
  }
  // Happens when the selection lies wholly between two fields: with A on runs 2 to 5 and B on 8 to
  // 12, runs 6 to 7 give `first` 1 and `last` 0, and the loop never runs.
  if (list.empty()) return;
  IFieldUpdater* updater = StoryFieldUpdater(story);
  if (auto* own = dynamic_cast<FieldUpdater*>(updater)) {
    own->UpdateFields(list, UpdateFieldOperationType::Normal);
  } else if (updater != nullptr) {
    // The parent is null because the list holds top-level fields only.
    updater->UpdateFields(list, nullptr, UpdateFieldOperationType::Normal);
  }
}

// ---- Insert field ----

void InsertFieldCoreCommand::ModifyModelAtCaret() {
  // Position and length are taken before the base class inserts the text, since insertion can move
  // the selection's end. For the code PAGE the text is " PAGE ", so at position 20 the field is
  // made over 6 characters from 20.
  const int32_t at = GetSelection().End();
  const int32_t length = static_cast<int32_t>(GetInsertedText().size());
  InsertTextCoreBaseCommand::ModifyModelAtCaret();
  if (Field* field = GetActivePieceTable().CreateField(at, length, ShouldHideHiddenText()))
    UpdateInsertedField(*field);
}

void InsertFieldCoreCommand::UpdateInsertedField(Field& field) {
  // Passing the field explicitly keeps `TryFindField` from searching around the caret, which may
  // no longer be inside the new field.
  UpdateFieldCommand(RichEditControl(), &field).Execute();
}

InsertFieldCommand::InsertFieldCommand(IRichEditControl& control, std::u16string field_code)
    : TransactedInsertObjectCommand(control), initial_code_(std::move(field_code)) {
  // Must follow the initialisation of `initial_code_`, which `CreateInsertChildCommand` reads.
  // During construction a virtual call reaches this class's version, so an override in a derived
  // class would not take part.
  CreateCommands();
}

std::unique_ptr<Command> InsertFieldCommand::CreateInsertChildCommand() {
  return std::make_unique<InsertFieldCoreCommand>(RichEditControl(), initial_code_);
}

std::u16string InsertFieldCommand::FieldCode() const {
  // The child holds the current code; `initial_code_` only seeds it and does not follow later
  // changes. An insert command of another type gives an empty string.
  const auto* core = dynamic_cast<const InsertFieldCoreCommand*>(GetInsertCommand());
  return core != nullptr ? core->FieldCode() : std::u16string();
}

void InsertFieldCommand::SetFieldCode(std::u16string value) {
  if (auto* core = dynamic_cast<InsertFieldCoreCommand*>(GetInsertCommand()))
    core->SetFieldCode(std::move(value));
}

void InsertPageFieldCommandBase::UpdateUIState(ICommandUIState& state) {
  InsertFieldCommand::UpdateUIState(state);
  state.SetChecked(false);
  const DocumentCapability capability = Capability(DocumentCapabilityOption::HeadersFooters);
  // Saved because the capability step may set visibility itself; combining both values below keeps
  // a command hidden if the base class hid it.
  const bool visible = state.Visible();
  ApplyDocumentCapabilityToUIState(state, capability, state.Enabled() && IsControlEditable());
  state.SetVisible(visible && state.Visible());
  // Only narrows the result: a command disabled by an earlier rule is never enabled again by the
  // story and view check.
  if (state.Enabled()) {
    state.SetEnabled(GetActivePieceTable().ContentType()->IsHeaderFooter() &&
                     GetActiveViewType() == RichEditViewType::PrintLayout);
  }
}

std::u16string InsertPageNumberFieldCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandInsertPageNumberFieldDescription);
}
std::u16string InsertPageNumberFieldCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandInsertPageNumberFieldMenuCaption);
}
std::u16string InsertPageCountFieldCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandInsertPageCountFieldDescription);
}
std::u16string InsertPageCountFieldCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandInsertPageCountFieldMenuCaption);
}

// ---- Merge field ----

std::u16string MergeFieldCode(std::u16string_view field_name) {
  // Plain names stay bare: Name gives MERGEFIELD Name, and First Name gives MERGEFIELD "First
  // Name". A name such as a"b is quoted with the inner quote escaped, giving MERGEFIELD "a\"b".
  const bool quote = field_name.find_first_of(u" \"\\") != std::u16string_view::npos;
  if (!quote) return u"MERGEFIELD " + std::u16string(field_name);
  std::u16string code = u"MERGEFIELD \"";
  for (char16_t c : field_name) {
    if (c == u'"' || c == u'\\') code += u'\\';
    code += c;
  }
  code += u'"';
  return code;
}

std::u16string InsertMergeFieldCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandInsertMergeFieldDescription);
}
std::u16string InsertMergeFieldCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandInsertMergeFieldMenuCaption);
}

std::unique_ptr<ICommandUIState> InsertMergeFieldCommand::CreateDefaultCommandUIState() {
  // Seeded with the current name, so running with an untouched default state inserts the name
  // given at creation.
  return std::make_unique<ValueBasedCommandUIState<std::u16string>>(field_name_);
}

void InsertMergeFieldCommand::ForceExecute(ICommandUIState& state) {
  // The name has to be stored before the base call, because `ExecuteCore` reads it from the
  // member. It also stays there for later runs of this command object.
  if (auto* value = AsValueBasedState<std::u16string>(state);
      value != nullptr && !value->Value().empty())
    field_name_ = value->Value();
  RichEditMenuItemSimpleCommand::ForceExecute(state);
}

void InsertMergeFieldCommand::ExecuteCore() {
  InsertFieldCommand insert(RichEditControl(), MergeFieldCode(field_name_));
  // Passed on before Execute so that the inner command runs with the same source as this one.
  insert.SetCommandSourceType(CommandSourceType());
  insert.Execute();
}

void InsertMergeFieldCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  state.SetChecked(false);
  ApplyCharacterProtectionToUIState(state);
}

bool IsMailMergeDataReady(const CustomDocumentModel& model) {
  if (model.Services() == nullptr) return false;
  const std::shared_ptr<IMailMergeDataService> data =
      model.Services()->GetService<IMailMergeDataService>();
  return data != nullptr && data->BoundMode();
}

void ShowInsertMergeFieldFormCommand::ExecuteCore() {
  // Checked here as well as in the state, so running the command on a control without dialogs does
  // nothing.
  if (DialogRequestHandlers* dialogs = Dialogs()) dialogs->Send(InsertMergeFieldRequest{});
}

void ShowInsertMergeFieldFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(IsControlEditable() && IsMailMergeDataReady(GetSimpleDocumentModel()));
  state.SetVisible(true);
  state.SetChecked(false);
  ApplyCharacterProtectionToUIState(state);
}

void ToggleViewMergedDataCommand::ExecuteCore() {
  RichEditMailMergeOptions* options = Options().MailMerge();
  if (options != nullptr) options->SetViewMergedData(!options->ViewMergedData());
}

void ToggleViewMergedDataCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Does not ask whether the control is editable, so the view can be switched in a read-only
  // document too.
  state.SetEnabled(IsMailMergeDataReady(GetSimpleDocumentModel()));
  state.SetVisible(true);
  const RichEditMailMergeOptions* options = Options().MailMerge();
  // Follows the option alone, so the command can be checked while it is disabled.
  state.SetChecked(options != nullptr && options->ViewMergedData());
}

}  // namespace qw
