/*
 * Walks the list of child commands twice over in the life of a composite: once to merge their
 * states into one, and once to run those that are available. Availability means enabled and
 * visible, and it is asked of each child through a fresh state object. The transacted form wraps
 * that same run in a control update, a history transaction and a pause of syntax highlighting.
 */
#include "commands/core/multi_command.h"

#include "base/finally.h"
#include "model/core/batch_update_helper.h"
#include "model/core/history.h"
#include "model/document/document_syntax_highlight.h"
#include "model/story/simple_document_model.h"
#include "view/core/rich_edit_control.h"

namespace qw {

namespace {

void CopyState(const ICommandUIState& from, ICommandUIState& to) {
  to.SetEnabled(from.Enabled());
  to.SetVisible(from.Visible());
  to.SetChecked(from.Checked());
}

}  // namespace

void MultiCommand::SetCommandSourceType(qw::CommandSourceType value) {
  if (value == CommandSourceType()) return;
  RichEditMenuItemSimpleCommand::SetCommandSourceType(value);
  // Runs after the base has stored the value, since the children are given what
  // CommandSourceType() returns.
  PropagateCommandSourceType();
}

void MultiCommand::PropagateCommandSourceType() {
  for (const auto& child : commands_) child->SetCommandSourceType(CommandSourceType());
}

void MultiCommand::ForceExecute(ICommandUIState& state) {
  NotifyExecutionBegin(state);
  try {
    ExecuteAvailableCommands(state);
  } catch (...) {
    NotifyExecutionEnd(state);
    throw;
  }
  NotifyExecutionEnd(state);
}

bool MultiCommand::ExecuteChildCommand(Command& child, ICommandUIState& state) {
  child.ForceExecute(state);
  return true;
}

void MultiCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  for (const auto& child : commands_) {
    // Availability is asked just before each child's turn, so it reflects what earlier children
    // have already changed. The probe state is dropped afterwards; the child runs with the
    // composite's own state.
    const std::unique_ptr<ICommandUIState> child_state = child->CreateDefaultCommandUIState();
    child->UpdateUIState(*child_state);
    // An override of ExecuteChildCommand that returns false lets ExecuteFirstAvailable go on to
    // the next child, as if this one had not been available.
    if (child_state->Enabled() && child_state->Visible() && ExecuteChildCommand(*child, state) &&
        ExecutionMode() == MultiCommandExecutionMode::ExecuteFirstAvailable)
      return;
  }
}

void MultiCommand::UpdateUIState(ICommandUIState& state) {
  const bool all = UpdateUIStateMode() == MultiCommandUpdateUIStateMode::EnableIfAllAvailable;
  for (const auto& child : commands_) {
    const std::unique_ptr<ICommandUIState> child_state = child->CreateDefaultCommandUIState();
    child->UpdateUIState(*child_state);
    const bool available = child_state->Enabled() && child_state->Visible();
    if (available) {
      // In the EnableIfAllAvailable mode this copy is provisional: a later unavailable child
      // overwrites it, and so do the lines after the loop when every child is available.
      CopyState(*child_state, state);
      if (!all) return;
    } else if (all) {
      CopyState(*child_state, state);
      return;
    }
  }
  // Reached when no child settled the result. With all children available in EnableIfAllAvailable
  // mode the composite is enabled; with none available in the other mode, or with an empty list,
  // it is disabled. It stays visible and unchecked in each of these cases.
  state.SetEnabled(!commands_.empty() && all);
  state.SetVisible(true);
  state.SetChecked(false);
}

void TransactedMultiCommand::ForceExecute(ICommandUIState& state) {
  NotifyExecutionBegin(state);
  try {
    // Destruction runs in reverse, so the history transaction closes while the control update is
    // still open. Both are closed before NotifyExecutionEnd, also on the path through the catch
    // block.
    UpdateScope update(RichEditControl());
    HistoryTransaction transaction(&GetSimpleDocumentModel().History());
    DocumentSyntaxHighlight& highlight = GetSyntaxHighlight();
    {
      highlight.Suspend();
      // Resumes highlighting even when a child throws, so Suspend and Resume stay paired. Force,
      // further down, runs only after a successful run and needs highlighting resumed first.
      Finally resume([&highlight] { highlight.Resume(); });
      MultiCommand::ForceExecute(state);
    }
    highlight.Force();
    transaction.SetSuppressRaiseOperationComplete(true);
  } catch (...) {
    NotifyExecutionEnd(state);
    throw;
  }
  NotifyExecutionEnd(state);
}

CustomTransactedMultiCommand::CustomTransactedMultiCommand(
    IRichEditControl& control, CommandCollection commands, MultiCommandExecutionMode execution_mode,
    MultiCommandUpdateUIStateMode update_ui_state_mode)
    : TransactedMultiCommand(control),
      execution_mode_(execution_mode),
      update_ui_state_mode_(update_ui_state_mode) {
  // Called from a constructor, this resolves to this class's own empty CreateCommands, so the list
  // holds just the commands passed in, in their given order.
  CreateCommands();
  for (auto& command : commands) AddCommand(std::move(command));
}

}  // namespace qw
