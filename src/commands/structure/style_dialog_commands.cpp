#include "commands/structure/style_dialog_commands.h"

#include <algorithm>

#include "base/finally.h"
#include "commands/editing/insert_commands.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/document_model_position.h"
#include "model/core/history.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_controller.h"
#include "model/fields/toc_field.h"
#include "model/formatting/styles.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"

namespace qw {

namespace {

const TextRunBase* TextRunAt(const PieceTable& story, int32_t run_index) {
  return story.Runs()[run_index];
}

}  // namespace

// ---- Modify style

void ShowEditStyleFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  // The paragraph styles decide: the character style's restriction is set anew by them.
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::ParagraphStyle));
  ApplyDocumentProtectionToUIState(state);
}

void ShowEditStyleFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (DialogRequestHandlers* dialogs = Dialogs()) FindStyleAndShowForm(*dialogs);
}

void ShowEditStyleFormCommand::FindStyleAndShowForm(DialogRequestHandlers& dialogs) {
  PieceTable& story = GetActivePieceTable();
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  const Selection& selection = *GetSelections().Full();
  const int32_t start = selection.NormalizedStart();
  const RunInfo runs = story.FindRunInfo(start, std::max(1, selection.NormalizedEnd() - start));
  const int32_t first_run = runs.NormalizedStart().RunIndex();
  const int32_t last_run = std::max(first_run, runs.NormalizedEnd().RunIndex());
  const RunBase& first = *story.Runs()[first_run];
  const auto& paragraph = static_cast<const SimpleParagraph&>(*first.Paragraph());
  const TextRunBase* first_text = TextRunAt(story, first_run);
  const int32_t character_style = first_text != nullptr ? first_text->CharacterStyleIndex() : 0;
  const int32_t paragraph_style = paragraph.ParagraphStyleIndex();
  bool use_paragraph_style = false;
  for (int32_t i = first_run; i <= last_run; ++i) {
    const RunBase& run = *story.Runs()[i];
    if (static_cast<const SimpleParagraph&>(*run.Paragraph()).ParagraphStyleIndex() !=
        paragraph_style) {
      return;  // mixed paragraph styles: nothing to show
    }
    const TextRunBase* text = TextRunAt(story, i);
    const int32_t own = text != nullptr ? text->CharacterStyleIndex() : 0;
    if (own != character_style || own == 0) use_paragraph_style = true;
  }
  const int32_t paragraph_index = story.FindParagraphIndex(first.Paragraph()->LogPosition());
  if (use_paragraph_style) {
    dialogs.Send(EditParagraphStyleRequest{*model.ParagraphStyles().GetItem(paragraph_style),
                                           paragraph_index});
  } else {
    dialogs.Send(EditCharacterStyleRequest{*model.CharacterStyles().GetItem(character_style),
                                           paragraph_index});
  }
}

// ---- Table style

namespace {

// The dialog edits a copy of the style that is not in the document: making it is no edit of the
// document, so it records nothing in the undo history (the dialog's answer is the one step).
std::unique_ptr<TableStyle> DialogCopy(TableStyle& style, const RichEditCommand& command) {
  DocumentHistory& history = command.GetSimpleDocumentModel().History();
  history.DisableHistory();
  Finally enable([&history] { history.EnableHistory(); });
  return style.CopyTo(command.GetDocumentModel());
}

}  // namespace

void ShowTableStyleFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(state, Capability(DocumentCapabilityOption::TableStyle));
}

void ShowTableStyleFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  DialogRequestHandlers* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  if (style_ != nullptr) {
    dialogs->Send(TableStyleRequest{DialogCopy(*style_, *this)});
    return;
  }
  FindStyleAndShowForm(*dialogs);
}

void ShowTableStyleFormCommand::FindStyleAndShowForm(DialogRequestHandlers& dialogs) {
  const PieceTable& story = GetActivePieceTable();
  const StoryTables* tables = FindStoryTables(story);
  const int32_t paragraph = story.FindParagraphIndex(GetSelections().Full()->NormalizedStart());
  if (tables == nullptr || paragraph < 0) return;
  const TableCell* cell = tables->TableCellsManager().GetCell(paragraph);
  if (cell == nullptr) return;  // no table at the selection's start: nothing to show
  TableStyle* style = DocumentTableStyle(*cell->Table());
  if (style == nullptr) return;
  dialogs.Send(TableStyleRequest{DialogCopy(*style, *this)});
}

// ---- Symbol

std::unique_ptr<ICommandUIState> ShowSymbolFormCommand::CreateDefaultCommandUIState() {
  auto state = std::make_unique<InsertSymbolCommandUIState>();
  state->SetValue(SymbolProperties{});
  return state;
}

void ShowSymbolFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  ApplyCharacterProtectionToUIState(state);
}

void ShowSymbolFormCommand::ForceExecute(ICommandUIState& state) {
  auto* symbol_state = dynamic_cast<InsertSymbolCommandUIState*>(&state);
  if (symbol_state == nullptr) return;
  SymbolProperties value = symbol_state->Value();
  if (value.font_name.empty()) {
    const PieceTable& story = GetActivePieceTable();
    // The character before the end: what the new symbol follows.
    const int32_t end = GetSelections().Full()->NormalizedEnd();
    const int32_t at = std::max(0, end - 1);
    const int32_t run = story.FindRunInfo(at, 1).Start().RunIndex();
    if (const TextRunBase* text = TextRunAt(story, run)) value.font_name = text->FontName();
  }
  CheckExecutedAtUIThread();
  DialogRequestHandlers* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  NotifyExecutionBegin(state);
  IRichEditControl& control = RichEditControl();
  try {
    dialogs->Send(
        SymbolRequest{value, [&control](const SymbolProperties& chosen) {
                        InsertSymbolCommand insert(control);
                        const std::unique_ptr<ICommandUIState> insert_state =
                            insert.CreateDefaultCommandUIState();
                        static_cast<InsertSymbolCommandUIState&>(*insert_state).SetValue(chosen);
                        insert.UpdateUIState(*insert_state);
                        if (insert_state->Enabled()) insert.ForceExecute(*insert_state);
                      }});
  } catch (...) {
    NotifyExecutionEnd(state);
    throw;
  }
  NotifyExecutionEnd(state);
}

// ---- Table of contents

std::unique_ptr<CalculatedFieldBase> FindTocField(PieceTable& story, const Selection& selection) {
  for (Field* field = FieldController::FindFieldBySelection(selection); field != nullptr;
       field = field->Parent()) {
    std::unique_ptr<CalculatedFieldBase> parsed = FieldCalculatorService::ParseField(story, *field);
    if (dynamic_cast<TocField*>(parsed.get()) != nullptr) return parsed;
  }
  return nullptr;
}

ShowTOCFormCommand::ShowTOCFormCommand(IRichEditControl& control) : CommandWithTexts(control) {}
ShowTOCFormCommand::~ShowTOCFormCommand() = default;

void ShowTOCFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  toc_ = FindTocField(GetActivePieceTable(), *GetSelections().Full());
  state.SetEnabled(toc_ != nullptr && IsControlEditable());
  state.SetVisible(toc_ != nullptr);
}

void ShowTOCFormCommand::ExecuteCore() {
  DialogRequestHandlers* dialogs = Dialogs();
  if (dialogs == nullptr || toc_ == nullptr) return;
  dialogs->Send(TocRequest{static_cast<TocField&>(*toc_)});
}

}  // namespace qw
