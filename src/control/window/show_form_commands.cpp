/*
 * Two commands that edit the selection's font or paragraph settings in a dialog. ForceExecute
 * works in two stages: the first reads the merged current values and passes them to the control's
 * dialog requests; the second, run from the accept callback, wraps the accepted values in a typed
 * UI state and executes the base command. The modifier factories take the values back out of such
 * a state, and applying_ tells the stages apart.
 */
#include "control/window/show_form_commands.h"

#include "base/finally.h"
#include "commands/core/view_commands.h"
#include "commands/editing/insert_commands.h"
#include "model/document/piece_table.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/editing/run_property_modifiers.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "view/core/rich_edit_control.h"
#include "view/options/dialog_requests.h"

namespace qw {

using FontState = ValueBasedCommandUIState<MergedCharacterProperties>;

std::unique_ptr<ICommandUIState> ShowFontFormCommand::CreateDefaultCommandUIState() {
  return std::make_unique<FontState>();
}

// The base goes first because its Enabled result is then narrowed by the dialog support;
// visibility follows that support alone.
void ShowFontFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CommandWithTexts::UpdateUIStateCore(state);
  const bool supported = RichEditControl().SupportsDialogs();
  state.SetVisible(supported);
  state.SetEnabled(state.Enabled() && supported);
}

// While applying_ is set, a call that comes back to this override goes to the base command instead
// of asking for another form.
void ShowFontFormCommand::ForceExecute(ICommandUIState& state) {
  if (applying_) {
    CommandWithTexts::ForceExecute(state);
    return;
  }
  IDialogRequests* requests = RichEditControl().DialogRequests();
  if (requests == nullptr) return;
  MergedCharacterProperties current;
  // Read over the selection: a value the runs disagree on keeps its use flag clear.
  (void)GetCurrentValue(current);
  requests->ShowFontForm(current, [this](const MergedCharacterProperties& accepted) {
    FontState apply(accepted);
    applying_ = true;
    // Cleared on an exception too, since a flag left set would keep the form from opening again.
    Finally done([this] { applying_ = false; });
    CommandWithTexts::ForceExecute(apply);
  });
}

std::unique_ptr<RunPropertyModifier<MergedCharacterProperties>>
ShowFontFormCommand::CreateRunModifier(const ICommandUIState& state) const {
  // A state of another type gives a modifier with default-constructed properties.
  const auto* value = dynamic_cast<const FontState*>(&state);
  return std::make_unique<FontPropertiesModifier>(value != nullptr ? value->Value()
                                                                   : MergedCharacterProperties());
}

using ParagraphState = ValueBasedCommandUIState<MergedParagraphProperties>;

std::unique_ptr<ICommandUIState> ShowParagraphFormCommand::CreateDefaultCommandUIState() {
  return std::make_unique<ParagraphState>();
}

void ShowParagraphFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CommandWithTexts::UpdateUIStateCore(state);
  const bool supported = RichEditControl().SupportsDialogs();
  state.SetVisible(supported);
  state.SetEnabled(state.Enabled() && supported);
}

// Folds the properties of all selection items into one value; with no items the result stays
// default-constructed.
MergedParagraphProperties ShowParagraphFormCommand::ReadSelectedParagraphs() {
  const ParagraphPropertiesModifier reader{MergedParagraphProperties()};
  MergedParagraphProperties merged;
  bool first = true;
  for (SelectionItem* item : GetSelectionItems()) {
    const int32_t start = CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = CalculateEndPosition(*item, false).LogPosition();
    // A bare caret has equal ends, so the length is raised to 1 and its paragraph is still read:
    // 12 to 12 asks for one position, 12 to 20 for eight.
    const MergedParagraphProperties read =
        GetActivePieceTable().Formatting().ObtainMergedParagraphsProperties(
            start, std::max(1, end - start), reader);
    // The first item is copied, because the default-constructed start value was not read from the
    // document and must not take part in the merge.
    if (first)
      merged = read;
    else
      reader.Merge(merged, read);
    first = false;
  }
  return merged;
}

void ShowParagraphFormCommand::ForceExecute(ICommandUIState& state) {
  if (applying_) {
    CommandWithTexts::ForceExecute(state);
    return;
  }
  IDialogRequests* requests = RichEditControl().DialogRequests();
  if (requests == nullptr) return;
  requests->ShowParagraphForm(ReadSelectedParagraphs(),
                              [this](const MergedParagraphProperties& accepted) {
                                ParagraphState apply(accepted);
                                applying_ = true;
                                // Resets the flag when the callback ends, so the next execution
                                // asks for the form again.
                                Finally done([this] { applying_ = false; });
                                CommandWithTexts::ForceExecute(apply);
                              });
}

std::unique_ptr<ParagraphPropertyModifier<MergedParagraphProperties>>
ShowParagraphFormCommand::CreateParagraphModifier(const ICommandUIState& state) {
  const auto* value = dynamic_cast<const ParagraphState*>(&state);
  return std::make_unique<ParagraphPropertiesModifier>(
      value != nullptr ? value->Value() : MergedParagraphProperties());
}

}  // namespace qw
