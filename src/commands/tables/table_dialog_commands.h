// The commands that open the table dialogs: table properties, split cells, insert cells and
// delete cells. The control shows the dialog (or a handler of its form-showing event answers);
// what the user accepts runs the matching table command inside one undo transaction, so a
// dialog's change is one undo step. Without dialogs the commands are hidden.
#pragma once

#include <functional>
#include <memory>

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "commands/tables/table_insert_commands.h"
#include "model/ui_values/ui_property_records.h"
#include "view/options/dialog_requests.h"

namespace qw {

// The table dialogs' records, with their form-showing event arguments and callbacks.
class TableCellsFormControllerParameters : public FormControllerParameters {
 public:
  TableCellsFormControllerParameters(IRichEditControl& control, const TableCellsParameters& p)
      : FormControllerParameters(control), parameters_(p) {}
  TableCellsParameters& CellsParameters() { return parameters_; }
  const TableCellsParameters& CellsParameters() const { return parameters_; }

 private:
  TableCellsParameters parameters_;
};

class InsertTableCellsFormControllerParameters : public TableCellsFormControllerParameters {
 public:
  using TableCellsFormControllerParameters::TableCellsFormControllerParameters;
};

class DeleteTableCellsFormControllerParameters : public TableCellsFormControllerParameters {
 public:
  using TableCellsFormControllerParameters::TableCellsFormControllerParameters;
};

class SplitTableCellsFormControllerParameters : public FormControllerParameters {
 public:
  SplitTableCellsFormControllerParameters(IRichEditControl& control,
                                          const SplitTableCellsParameters& p)
      : FormControllerParameters(control), parameters_(p) {}
  SplitTableCellsParameters& Parameters() { return parameters_; }
  const SplitTableCellsParameters& Parameters() const { return parameters_; }

 private:
  SplitTableCellsParameters parameters_;
};

using InsertTableCellsFormShowingEventArgs =
    FormShowingEventArgs<InsertTableCellsFormControllerParameters>;
using DeleteTableCellsFormShowingEventArgs =
    FormShowingEventArgs<DeleteTableCellsFormControllerParameters>;
using TableCellsFormCallback = std::function<void(const TableCellsParameters&)>;

class TablePropertiesFormControllerParameters : public FormControllerParameters {
 public:
  TablePropertiesFormControllerParameters(IRichEditControl& control,
                                          const SelectedCellsCollection& cells)
      : FormControllerParameters(control), selected_cells_(&cells) {}
  const SelectedCellsCollection& SelectedCells() const { return *selected_cells_; }

 private:
  const SelectedCellsCollection* selected_cells_;
};

using TablePropertiesFormShowingEventArgs =
    FormShowingEventArgs<TablePropertiesFormControllerParameters>;

class TableOptionsFormControllerParameters : public FormControllerParameters {
 public:
  TableOptionsFormControllerParameters(IRichEditControl& control, Table& table)
      : FormControllerParameters(control), table_(&table) {}
  Table& GetTable() const { return *table_; }

 private:
  Table* table_;
};

using TableOptionsFormShowingEventArgs = FormShowingEventArgs<TableOptionsFormControllerParameters>;

using SplitTableCellsFormShowingEventArgs =
    FormShowingEventArgs<SplitTableCellsFormControllerParameters>;
using SplitTableCellsFormCallback = std::function<void(const SplitTableCellsParameters&)>;

// The table dialogs' requests.
struct TablePropertiesRequest {
  const SelectedCellsCollection& selected_cells;
};
struct TableOptionsRequest {
  Table& table;
};
struct SplitTableCellsRequest {
  SplitTableCellsParameters parameters;
  SplitTableCellsFormCallback callback;
};
struct InsertTableCellsRequest {
  TableCellsParameters parameters;
  TableCellsFormCallback callback;
};
struct DeleteTableCellsRequest {
  TableCellsParameters parameters;
  TableCellsFormCallback callback;
};

// The table properties dialog over the selected cells; the dialog applies its changes itself, so
// the command hands it the cells and nothing more. No cells (a selection leaving the tables):
// no dialog.
class ShowTablePropertiesFormCommand
    : public CommandWithTexts<
          RichEditMenuItemSimpleCommand,
          CommandStringId::RichEditCommandShowTablePropertiesFormDescription,
          CommandStringId::RichEditCommandShowTablePropertiesFormDescriptionMenuItemMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowTablePropertiesForm; }
  std::u16string GetImageName() const override { return u"RichEdit\\TableProperties.png"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The context menu's item: shown only where it can run.
class ShowTablePropertiesFormMenuCommand final : public ShowTablePropertiesFormCommand {
 public:
  using ShowTablePropertiesFormCommand::ShowTablePropertiesFormCommand;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ShowTablePropertiesFormMenuItem;
  }
  std::u16string GetDescription() const override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The split cells dialog, opened on what CreateSplitTableCellsParameters proposes for the
// selected cells; the accepted values split them through SplitTableCellsCommand.
class ShowSplitTableCellsFormCommand
    : public CommandWithTexts<RichEditCommand,
                              CommandStringId::RichEditCommandShowSplitTableCellsFormDescription,
                              CommandStringId::RichEditCommandShowSplitTableCellsFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowSplitTableCellsForm; }
  std::u16string GetImageName() const override { return u"RichEdit\\SplitTableCells.png"; }
  bool ShowsModalDialog() const override { return true; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;
  // The dialog's answer: the split, in one undo step; nothing when the split cannot run (the
  // selection changed meanwhile).
  void ApplyFormResult(const SplitTableCellsParameters& parameters);

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The context menu's item: one cell selected, and shown only then.
class ShowSplitTableCellsFormMenuCommand final : public ShowSplitTableCellsFormCommand {
 public:
  using ShowSplitTableCellsFormCommand::ShowSplitTableCellsFormCommand;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ShowSplitTableCellsFormMenuItem;
  }
  std::u16string GetMenuCaption() const override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The insert and delete cells dialogs: the user picks a cell operation, which the dispatcher the
// command owns then runs. Texts are the dispatcher's.
class ShowInsertDeleteTableCellsFormCommandBase : public RichEditCommand {
 public:
  ShowInsertDeleteTableCellsFormCommandBase(
      IRichEditControl& control,
      std::unique_ptr<InsertDeleteTableCellsDispatcherCommandBase> dispatcher);
  bool ShowsModalDialog() const override { return true; }
  std::u16string GetDescription() const override { return dispatcher_->GetDescription(); }
  std::u16string GetMenuCaption() const override { return dispatcher_->GetMenuCaption(); }
  // A state carrying TableCellsParameters.
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  // Opens the dialog on the default cell operation.
  void ForceExecute(ICommandUIState& state) override;
  // The dialog's answer: the chosen operation, in one undo step.
  void ApplyFormResult(const TableCellsParameters& parameters);
  InsertDeleteTableCellsDispatcherCommandBase& InsertDeleteTableCellsCommand() const {
    return *dispatcher_;
  }

 protected:
  virtual TableCellOperation GetDefaultCellOperation() const = 0;
  virtual void ShowForm(DialogRequestHandlers& dialogs, const TableCellsParameters& parameters,
                        TableCellsFormCallback callback) = 0;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  std::unique_ptr<InsertDeleteTableCellsDispatcherCommandBase> dispatcher_;
};

// Insert cells: opens on shifting cells down.
class ShowInsertTableCellsFormCommand final : public ShowInsertDeleteTableCellsFormCommandBase {
 public:
  explicit ShowInsertTableCellsFormCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::ShowInsertTableCellsForm; }
  std::u16string GetImageName() const override { return u"RichEdit\\InsertTableCells.png"; }
  static std::unique_ptr<InsertDeleteTableCellsDispatcherCommandBase>
  CreateInsertDeleteTableCellsCommand(IRichEditControl& control);

 protected:
  TableCellOperation GetDefaultCellOperation() const override {
    return TableCellOperation::ShiftToTheVertically;
  }
  void ShowForm(DialogRequestHandlers& dialogs, const TableCellsParameters& parameters,
                TableCellsFormCallback callback) override;
};

// Delete cells: opens on shifting cells left.
class ShowDeleteTableCellsFormCommand : public ShowInsertDeleteTableCellsFormCommandBase {
 public:
  explicit ShowDeleteTableCellsFormCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::ShowDeleteTableCellsForm; }
  std::u16string GetImageName() const override { return u"RichEdit\\DeleteTableCells.png"; }
  static std::unique_ptr<InsertDeleteTableCellsDispatcherCommandBase>
  CreateInsertDeleteTableCellsCommand(IRichEditControl& control);

 protected:
  TableCellOperation GetDefaultCellOperation() const override {
    return TableCellOperation::ShiftToTheHorizontally;
  }
  void ShowForm(DialogRequestHandlers& dialogs, const TableCellsParameters& parameters,
                TableCellsFormCallback callback) override;
};

// The context menu's item: hidden when whole rows or whole columns are selected, which have
// items of their own.
class ShowDeleteTableCellsFormMenuCommand final : public ShowDeleteTableCellsFormCommand {
 public:
  using ShowDeleteTableCellsFormCommand::ShowDeleteTableCellsFormCommand;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ShowDeleteTableCellsFormMenuItem;
  }
  std::u16string GetMenuCaption() const override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

}  // namespace qw
