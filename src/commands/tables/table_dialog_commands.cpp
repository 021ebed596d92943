/*
 * Puts the table dialogs between a menu or toolbar item and the table edits behind it. Each
 * command sets its UI state from the tables capability, the document protection, the selection and
 * the control's dialog support. Running one sends a request to the control's dialog handlers; the
 * split, insert and delete requests also carry proposed values and a callback into the command.
 * That callback holds a plain pointer to the command, so the command must stay alive until the
 * dialog has been answered. The answer then goes to an inner command, which is asked again whether
 * it can run, since the document may have changed in between.
 */
#include "commands/tables/table_dialog_commands.h"

#include "base/finally.h"
#include "commands/core/view_commands.h"
#include "commands/tables/table_command_helpers.h"
#include "commands/tables/table_delete_commands.h"
#include "commands/tables/table_merge_commands.h"
#include "model/core/history.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table_selection.h"
#include "view/core/rich_edit_control.h"

namespace qw {

namespace {

// The control's dialogs when it shows any; null otherwise.
DialogRequestHandlers* Dialogs(const RichEditCommand& command) {
  // Support is asked first, so DialogRequests is not called on a control without dialogs. Callers
  // must test the result for null.
  IRichEditControl& control = command.RichEditControl();
  return control.SupportsDialogs() ? control.DialogRequests() : nullptr;
}

// A control without dialogs has nothing to open: the item goes.
void ApplyDialogSupport(const RichEditCommand& command, ICommandUIState& state) {
  // With dialogs present the state stays untouched: this step only takes away and never enables.
  // It therefore has to come after the capability and protection step, whose result it overrides.
  if (Dialogs(command) != nullptr) return;
  state.SetEnabled(false);
  state.SetVisible(false);
}

const Selection& SelectionOf(const RichEditCommand& command) {
  return *command.GetSelections().Full();
}

// The run of a dialog's answer: inside the control's update and one history transaction, which
// stays empty when the inner command does nothing.
template <typename Work>
void RunAsOneStep(const RichEditCommand& command, Work work) {
  IRichEditControl& control = command.RichEditControl();
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  // Declared after end_update so that it is destroyed first: the transaction closes before
  // EndUpdate runs, even when work throws.
  HistoryTransaction transaction(&command.GetSimpleDocumentModel().History());
  work();
}

}  // namespace

// Table properties ------------------------------------------------------------------------------

void ShowTablePropertiesFormCommand::ExecuteCore() {
  DialogRequestHandlers* dialogs = Dialogs(*this);
  if (dialogs == nullptr) return;
  // None, or an empty collection for a single selection outside the tables.
  const std::unique_ptr<SelectedCellsCollection> cells = GetSelectedCells();
  if (cells == nullptr || !cells->IsNotEmpty()) return;
  // The request holds a reference to this local collection, which is gone once the method returns.
  // A handler that needs the cells for longer must copy them.
  dialogs->Send(TablePropertiesRequest{*cells});
}

void ShowTablePropertiesFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(SelectionOf(*this)));
  ApplyDialogSupport(*this, state);
}

std::u16string ShowTablePropertiesFormMenuCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandShowTablePropertiesFormMenuItemDescription);
}

void ShowTablePropertiesFormMenuCommand::UpdateUIStateCore(ICommandUIState& state) {
  ShowTablePropertiesFormCommand::UpdateUIStateCore(state);
  // Visibility is read from Enabled after the base has settled it, so whatever disables the
  // command also removes it from the menu.
  state.SetVisible(state.Enabled());
}

// Split cells -----------------------------------------------------------------------------------

std::unique_ptr<ICommandUIState> ShowSplitTableCellsFormCommand::CreateDefaultCommandUIState() {
  return std::make_unique<SplitTableCellsCommand::CommandUIState>();
}

void ShowSplitTableCellsFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  const Selection& selection = SelectionOf(*this);
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(selection) && AreAllItemsInSelectedCells(selection));
  ApplyDialogSupport(*this, state);
}

void ShowSplitTableCellsFormCommand::ForceExecute(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  NotifyExecutionBegin(state);
  // Pairs the end notification with the begin one on each way out, including the early return
  // below when there is no dialog or no cell selection.
  Finally end([this, &state] { NotifyExecutionEnd(state); });
  DialogRequestHandlers* dialogs = Dialogs(*this);
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(SelectionOf(*this));
  if (dialogs == nullptr || cells == nullptr) return;
  // The proposal is a value of its own, so the request does not depend on the cell collection
  // while the dialog is open.
  const SplitTableCellsParameters proposal = CreateSplitTableCellsParameters(*cells);
  // A state of another kind is simply not filled in; the dialog still opens on the same proposal.
  if (auto* valued = AsValueBasedState<SplitTableCellsParameters>(state))
    valued->SetValue(proposal);
  dialogs->Send(SplitTableCellsRequest{
      proposal, [this](const SplitTableCellsParameters& accepted) { ApplyFormResult(accepted); }});
}

void ShowSplitTableCellsFormCommand::ApplyFormResult(const SplitTableCellsParameters& parameters) {
  RunAsOneStep(*this, [this, &parameters] {
    // Created when the answer arrives rather than when the dialog opens, so CanExecute judges the
    // document as it is now. The accepted values reach the split through the state.
    SplitTableCellsCommand split(RichEditControl());
    if (!split.CanExecute()) return;
    SplitTableCellsCommand::CommandUIState state(parameters);
    split.ForceExecute(state);
  });
}

std::u16string ShowSplitTableCellsFormMenuCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandSplitTableCellsMenuItemMenuCaption);
}

void ShowSplitTableCellsFormMenuCommand::UpdateUIStateCore(ICommandUIState& state) {
  const Selection& selection = SelectionOf(*this);
  const SelectedTableStructureBase* cells = selection.SelectedCells().get();
  // This replaces the base class's test instead of adding to it, so the dialog step must be
  // repeated here. The null check comes before SelectedOnlyOneCell because there may be no
  // selected cells. With two cells selected that last test fails and the item is hidden.
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state,
      IsWholeSelectionInOneTable(selection) && cells != nullptr && cells->SelectedOnlyOneCell());
  ApplyDialogSupport(*this, state);
  state.SetVisible(state.Enabled());
}

// Insert and delete cells -----------------------------------------------------------------------

ShowInsertDeleteTableCellsFormCommandBase::ShowInsertDeleteTableCellsFormCommandBase(
    IRichEditControl& control,
    std::unique_ptr<InsertDeleteTableCellsDispatcherCommandBase> dispatcher)
    : RichEditCommand(control), dispatcher_(std::move(dispatcher)) {}

std::unique_ptr<ICommandUIState>
ShowInsertDeleteTableCellsFormCommandBase::CreateDefaultCommandUIState() {
  return std::make_unique<ValueBasedCommandUIState<TableCellsParameters>>();
}

void ShowInsertDeleteTableCellsFormCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(SelectionOf(*this)));
  ApplyDialogSupport(*this, state);
}

void ShowInsertDeleteTableCellsFormCommandBase::ForceExecute(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  NotifyExecutionBegin(state);
  Finally end([this, &state] { NotifyExecutionEnd(state); });
  DialogRequestHandlers* dialogs = Dialogs(*this);
  if (dialogs == nullptr) return;
  // The derived class picks the starting operation: ShiftToTheVertically for inserting,
  // ShiftToTheHorizontally for deleting. Unlike the split command, nothing here examines the
  // selection before the dialog opens.
  const TableCellsParameters proposal{GetDefaultCellOperation()};
  if (auto* valued = AsValueBasedState<TableCellsParameters>(state)) valued->SetValue(proposal);
  // ShowForm wraps the proposal and the callback in the request type of the derived class.
  ShowForm(*dialogs, proposal,
           [this](const TableCellsParameters& accepted) { ApplyFormResult(accepted); });
}

void ShowInsertDeleteTableCellsFormCommandBase::ApplyFormResult(
    const TableCellsParameters& parameters) {
  RunAsOneStep(*this, [this, &parameters] {
    // The same dispatcher serves each answer and also supplies the command's texts. If it cannot
    // run now, the answer is dropped and the document stays unchanged.
    if (!dispatcher_->CanExecute()) return;
    ValueBasedCommandUIState<TableCellsParameters> state(parameters);
    dispatcher_->ForceExecute(state);
  });
}

ShowInsertTableCellsFormCommand::ShowInsertTableCellsFormCommand(IRichEditControl& control)
    : ShowInsertDeleteTableCellsFormCommandBase(control,
                                                CreateInsertDeleteTableCellsCommand(control)) {}

// Static because the constructor calls it while preparing the base class's argument, before the
// object exists; a virtual call could not work there.
std::unique_ptr<InsertDeleteTableCellsDispatcherCommandBase>
ShowInsertTableCellsFormCommand::CreateInsertDeleteTableCellsCommand(IRichEditControl& control) {
  return std::make_unique<InsertTableCellsDispatcherCommand>(control);
}

void ShowInsertTableCellsFormCommand::ShowForm(DialogRequestHandlers& dialogs,
                                               const TableCellsParameters& parameters,
                                               TableCellsFormCallback callback) {
  // The request keeps its own copy of the parameters and takes over the callback, so neither
  // depends on this call's arguments afterwards.
  dialogs.Send(InsertTableCellsRequest{parameters, std::move(callback)});
}

ShowDeleteTableCellsFormCommand::ShowDeleteTableCellsFormCommand(IRichEditControl& control)
    : ShowInsertDeleteTableCellsFormCommandBase(control,
                                                CreateInsertDeleteTableCellsCommand(control)) {}

std::unique_ptr<InsertDeleteTableCellsDispatcherCommandBase>
ShowDeleteTableCellsFormCommand::CreateInsertDeleteTableCellsCommand(IRichEditControl& control) {
  return std::make_unique<DeleteTableCellsDispatcherCommand>(control);
}

void ShowDeleteTableCellsFormCommand::ShowForm(DialogRequestHandlers& dialogs,
                                               const TableCellsParameters& parameters,
                                               TableCellsFormCallback callback) {
  dialogs.Send(DeleteTableCellsRequest{parameters, std::move(callback)});
}

std::u16string ShowDeleteTableCellsFormMenuCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandDeleteTableCellsMenuItem);
}

void ShowDeleteTableCellsFormMenuCommand::UpdateUIStateCore(ICommandUIState& state) {
  ShowDeleteTableCellsFormCommand::UpdateUIStateCore(state);
  // Only narrows what the base allowed. For example, with a whole row selected the base may enable
  // the item, this block disables it, and the last line then hides it. Without a cell collection
  // the base's decision stands.
  if (state.Enabled()) {
    const SelectedCellsCollection* cells = SelectedCellsInOneTable(SelectionOf(*this));
    if (cells != nullptr &&
        (cells->IsSelectedEntireTableRows() || cells->IsSelectedEntireTableColumns()))
      state.SetEnabled(false);
  }
  state.SetVisible(state.Enabled());
}

}  // namespace qw
