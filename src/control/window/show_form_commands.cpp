#include "control/window/show_form_commands.h"

#include "commands/core/view_commands.h"
#include "commands/editing/insert_commands.h"
#include "model/editing/run_property_modifiers.h"
#include "view/core/rich_edit_control.h"
#include "view/options/dialog_requests.h"

namespace qw {

void ShowFormCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  const bool supported = RichEditControl().SupportsDialogs();
  state.SetVisible(supported);
  state.SetEnabled(supported);
}

void FindCommand::ExecuteCore() {
  if (IDialogRequests* requests = RichEditControl().DialogRequests()) requests->ShowSearchForm();
}

void ReplaceCommand::UpdateUIStateCore(ICommandUIState& state) {
  ShowFormCommandBase::UpdateUIStateCore(state);
  state.SetEnabled(state.Enabled() && IsControlEditable());
}

void ReplaceCommand::ExecuteCore() {
  if (IDialogRequests* requests = RichEditControl().DialogRequests()) requests->ShowReplaceForm();
}

void ShowSymbolFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  ShowFormCommandBase::UpdateUIStateCore(state);
  state.SetEnabled(state.Enabled() && CanEditSelection());
}

void ShowSymbolFormCommand::ExecuteCore() {
  IDialogRequests* requests = RichEditControl().DialogRequests();
  if (requests == nullptr) return;
  IRichEditControl& control = RichEditControl();
  requests->ShowSymbolForm({.unicode_char = u' ', .font_name = {}},
                           [&control](const SymbolProperties& symbol) {
                             InsertSymbolCoreCommand insert(control);
                             InsertSymbolCommandUIState state;
                             state.SetValue(symbol);
                             insert.ForceExecute(state);
                           });
}

using FontState = ValueBasedCommandUIState<MergedCharacterProperties>;

std::unique_ptr<ICommandUIState> ShowFontFormCommand::CreateDefaultCommandUIState() {
  return std::make_unique<FontState>();
}

void ShowFontFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CommandWithTexts::UpdateUIStateCore(state);
  const bool supported = RichEditControl().SupportsDialogs();
  state.SetVisible(supported);
  state.SetEnabled(state.Enabled() && supported);
}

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
    try {
      CommandWithTexts::ForceExecute(apply);
    } catch (...) {
      applying_ = false;
      throw;
    }
    applying_ = false;
  });
}

std::unique_ptr<RunPropertyModifier<MergedCharacterProperties>>
ShowFontFormCommand::CreateRunModifier(const ICommandUIState& state) const {
  const auto* value = dynamic_cast<const FontState*>(&state);
  return std::make_unique<FontPropertiesModifier>(value != nullptr ? value->Value()
                                                                   : MergedCharacterProperties());
}

}  // namespace qw
