#include "commands/core/history_commands.h"

#include "model/core/history.h"
#include "model/story/simple_document_model.h"
#include "view/core/rich_edit_control.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// The capabilities the model makes are always of this class (SimpleDocumentModel's factory).
DocumentCapability UndoCapabilityOf(const CustomDocumentCapabilitiesOptions& capabilities) {
  return static_cast<const DocumentCapabilitiesOptions&>(capabilities)
      .Get(DocumentCapabilityOption::Undo);
}

}  // namespace

void HistoryCommandBase::ExecuteCore() {
  CheckExecutedAtUIThread();
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  DocumentModelUpdateScope update(model);
  PerformHistoryOperation(model.History());
  // The rich-text history tells layout the range each step changed; another lays out everything.
  if (!model.History().TellsLayoutOfUndo()) model.InvalidateDocumentLayout();
  RichEditControl().EnsureCaretVisible(false);
}

void HistoryCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable() &&
                   CanPerformHistoryOperation(GetSimpleDocumentModel().History()));
  state.SetVisible(true);
}

void HistoryCommandBase::ApplyUndoCapability(ICommandUIState& state,
                                             DocumentCapability capability) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityWithCondition(
      state, capability, CanPerformHistoryOperation(GetSimpleDocumentModel().History()));
}

bool UndoCommand::CanPerformHistoryOperation(const DocumentHistory& history) const {
  return history.CanUndo();
}
void UndoCommand::PerformHistoryOperation(DocumentHistory& history) { history.Undo(); }
void UndoCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyUndoCapability(state, UndoCapabilityOf(GetSimpleDocumentModel().DocumentCapabilities()));
}

bool RedoCommand::CanPerformHistoryOperation(const DocumentHistory& history) const {
  return history.CanRedo();
}
void RedoCommand::PerformHistoryOperation(DocumentHistory& history) { history.Redo(); }
void RedoCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyUndoCapability(state, UndoCapabilityOf(GetSimpleDocumentModel().DocumentCapabilities()));
}

void ClearUndoCommand::PerformHistoryOperation(DocumentHistory& history) { history.SmartClear(); }
void ClearUndoCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyUndoCapability(state, Capability(DocumentCapabilityOption::Undo));
}

}  // namespace qw
