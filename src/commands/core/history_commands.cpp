/*
 * Runs undo, redo and history clearing through one shared ExecuteCore, which each command steers
 * by naming the step it will perform and then performing it. Control enters a model update, judges
 * how much layout the step touches, moves the history, and ends by bringing the caret into view.
 * For the menu state, undo and redo take the Undo capability from the model, while clearing takes
 * it from the control's options.
 */
#include "commands/core/history_commands.h"

#include "model/core/history.h"
#include "model/document/rich_edit_history.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"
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
  DocumentHistory& history = model.History();
  // The rich-text history tells layout the range of a step whose items tell theirs; for any other
  // step the whole document is laid out again.
  const HistoryItem* step = history.TellsLayoutOfUndo() ? StepToPerform(history) : nullptr;
  // Decided before the history moves, because StepToPerform finds the step relative to
  // CurrentIndex and would name a neighbour afterwards. A null step short-circuits to true, so
  // StepLayoutChange gets only real steps; clearing the history goes that way too, as it names no
  // step.
  const bool whole = step == nullptr || StepLayoutChange(*step, *model.MainPieceTable()) ==
                                            HistoryLayoutChange::WholeDocument;
  PerformHistoryOperation(history);
  if (whole) model.InvalidateDocumentLayout();
  RichEditControl().EnsureCaretVisible(false);
}

void HistoryCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable() &&
                   CanPerformHistoryOperation(GetSimpleDocumentModel().History()));
  state.SetVisible(true);
}

// Both conditions are read afresh on each call: the capability comes from the caller, the
// availability from the current history through CanPerformHistoryOperation.
void HistoryCommandBase::ApplyUndoCapability(ICommandUIState& state,
                                             DocumentCapability capability) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityWithCondition(
      state, capability, CanPerformHistoryOperation(GetSimpleDocumentModel().History()));
}

bool UndoCommand::CanPerformHistoryOperation(const DocumentHistory& history) const {
  return history.CanUndo();
}
const HistoryItem* UndoCommand::StepToPerform(const DocumentHistory& history) const {
  // CurrentIndex points at the last step performed, so undo takes that item and redo the one after
  // it. With CurrentIndex at 2, undo names item 2 and redo names item 3. The CanUndo test keeps
  // Item from being asked for a step that does not exist.
  return history.CanUndo() ? history.Item(history.CurrentIndex()) : nullptr;
}
void UndoCommand::PerformHistoryOperation(DocumentHistory& history) { history.Undo(); }
void UndoCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyUndoCapability(state, UndoCapabilityOf(GetSimpleDocumentModel().DocumentCapabilities()));
}

bool RedoCommand::CanPerformHistoryOperation(const DocumentHistory& history) const {
  return history.CanRedo();
}
const HistoryItem* RedoCommand::StepToPerform(const DocumentHistory& history) const {
  return history.CanRedo() ? history.Item(history.CurrentIndex() + 1) : nullptr;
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
