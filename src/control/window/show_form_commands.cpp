#include "control/window/show_form_commands.h"

#include "commands/editing/insert_commands.h"
#include "view/core/rich_edit_control.h"
#include "view/options/dialog_requests.h"

namespace qw {

void ShowFormCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  const bool supported = RichEditControl().SupportsDialogs();
  state.SetVisible(supported);
  state.SetEnabled(supported);
}

void ShowSearchFormCommand::ExecuteCore() {
  if (IDialogRequests* requests = RichEditControl().DialogRequests()) requests->ShowSearchForm();
}

void ShowReplaceFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  ShowFormCommandBase::UpdateUIStateCore(state);
  state.SetEnabled(state.Enabled() && IsControlEditable());
}

void ShowReplaceFormCommand::ExecuteCore() {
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

}  // namespace qw
