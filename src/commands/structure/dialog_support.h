// What every command that opens one of the control's dialogs shares: a control without dialogs
// hides the command, and the command asks nothing of it.
#pragma once

#include "commands/core/command.h"
#include "commands/core/simple_command.h"
#include "view/core/rich_edit_control.h"
#include "view/options/dialog_requests.h"

namespace qw {

// The control's dialogs when it shows any; null otherwise.
inline DialogRequestHandlers* AvailableDialogs(const IRichEditControl& control) {
  DialogRequestHandlers* requests = control.DialogRequests();
  return requests != nullptr && requests->SupportsDialogs() ? requests : nullptr;
}

// Disabled and hidden without dialogs; left alone otherwise.
inline void ApplyDialogSupportToUIState(const IRichEditControl& control, ICommandUIState& state) {
  if (AvailableDialogs(control) != nullptr) return;
  state.SetEnabled(false);
  state.SetVisible(false);
}

class DialogCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;

 protected:
  void ApplyExternalUIStateRules(ICommandUIState& state) override {
    ApplyDialogSupportToUIState(RichEditControl(), state);
  }
  DialogRequestHandlers* Dialogs() const { return AvailableDialogs(RichEditControl()); }
};

}  // namespace qw
