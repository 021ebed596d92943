// Creating tables and adding rows, columns and cells to them, and splitting a table in two. The
// model's structure operations do the change; these commands decide where, with which pattern,
// how often, and what is selected afterwards. Rows and columns added from the ribbon or the menu
// stay selected, also on every redo, through a selection step recorded in the history.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "commands/core/command_texts.h"
#include "commands/editing/insert_object_command.h"
#include "model/ui_values/ui_property_records.h"
#include "view/options/dialog_requests.h"

namespace qw {

class Table;
class TableCell;
class TableRow;

// The insert table dialog's record: the size it opens on, as the dialog or a handler leaves it.
class InsertTableFormControllerParameters : public FormControllerParameters {
 public:
  InsertTableFormControllerParameters(IRichEditControl& control, const CreateTableParameters& p)
      : FormControllerParameters(control), parameters_(p) {}
  CreateTableParameters& Parameters() { return parameters_; }
  const CreateTableParameters& Parameters() const { return parameters_; }

 private:
  CreateTableParameters parameters_;
};

using InsertTableFormShowingEventArgs = FormShowingEventArgs<InsertTableFormControllerParameters>;
using InsertTableFormCallback = std::function<void(const CreateTableParameters&)>;

// The insert table dialog over the proposed size; the callback gets the accepted one.
struct InsertTableRequest {
  CreateTableParameters parameters;
  InsertTableFormCallback callback;
};

// The single model call that makes the table, "Table Simple 1" applied when the document has it.
class InsertTableInnerCommand final : public RichEditMenuItemSimpleCommand {
 public:
  InsertTableInnerCommand(IRichEditControl& control, int32_t start_position, int32_t row_count,
                          int32_t column_count, int32_t column_width)
      : RichEditMenuItemSimpleCommand(control),
        start_position_(start_position),
        row_count_(row_count),
        column_count_(column_count),
        column_width_(column_width) {}
  RichEditCommandId Id() const override { return RichEditCommandId::InsertTableInner; }
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }
  // The start of the inserted table's first cell, or -1 when nothing was inserted.
  int32_t FirstCellPosition() const { return first_cell_position_; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  int32_t start_position_;
  int32_t row_count_;
  int32_t column_count_;
  int32_t column_width_;
  int32_t first_cell_position_ = -1;
};

// Inserts a table of RowCount x ColumnCount at the selection's end; nothing for a count below 1.
// The caret then stands in the table's first cell, so that what is typed next fills it.
class InsertTableCoreCommand final
    : public CommandWithTexts<InsertObjectCommandBase,
                              CommandStringId::RichEditCommandInsertTableDescription,
                              CommandStringId::RichEditCommandInsertTableMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  int32_t RowCount() const { return row_count_; }
  void SetRowCount(int32_t value) { row_count_ = value; }
  int32_t ColumnCount() const { return column_count_; }
  void SetColumnCount(int32_t value) { column_count_ = value; }
  void ModifyModelAtCaret() override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
  // The text width of the caret's cell, or of its column outside tables, in model units; 0 when
  // the caret cannot be laid out.
  int32_t CalculateColumnWidth();

 private:
  int32_t row_count_ = 0;
  int32_t column_count_ = 0;
  // Where the last insertion put the table's first cell; -1 before one.
  int32_t first_cell_position_ = -1;
};

// The ribbon's Table command: the selection is deleted (keeping its last paragraph), then the
// table is inserted where it ended. A UI state carrying CreateTableParameters gives the size.
class InsertTableCommand final
    : public CommandWithTexts<TransactedInsertObjectCommand,
                              CommandStringId::RichEditCommandInsertTableDescription,
                              CommandStringId::RichEditCommandInsertTableMenuCaption> {
 public:
  explicit InsertTableCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::InsertTable; }
  std::u16string GetImageName() const override { return u"Grid\\Grid.png"; }
  // The dialog's first proposal: 2 rows of 5 columns.
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void UpdateUIState(ICommandUIState& state) override;
  // With dialogs, opens the insert-table dialog on 2 x 5 and inserts the accepted size; without,
  // inserts the size the state carries. One undo step; a plain state inserts nothing.
  void ForceExecute(ICommandUIState& state) override;
  // Inserts without a dialog, in one undo step.
  void InsertTableOfSize(int32_t row_count, int32_t column_count);

 protected:
  std::unique_ptr<Command> CreateInsertChildCommand() override;
  void ExecuteAvailableCommands(ICommandUIState& state) override;

 private:
  // The state's size inserted inside the control's update and one history transaction.
  void InsertTableOfState(ICommandUIState& state);
};

// Inserts one row beside Row and selects it (a history step that selects it again on redo).
class InsertTableRowCoreCommandBase : public InsertObjectCommandBase {
 public:
  using InsertObjectCommandBase::InsertObjectCommandBase;
  TableRow* Row() const { return row_; }
  void SetRow(TableRow* row) { row_ = row; }
  void ModifyModelAtCaret() override;
  using InsertObjectCommandBase::PerformModifyModel;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  // The new row.
  virtual TableRow* InsertRow(TableRow& pattern_row) = 0;
  virtual void SelectRow(TableRow& row);

 private:
  TableRow* row_ = nullptr;  // not owned
};

class InsertTableRowBelowCoreCommand final
    : public CommandWithTexts<InsertTableRowCoreCommandBase,
                              CommandStringId::RichEditCommandInsertTableRowBelowDescription,
                              CommandStringId::RichEditCommandInsertTableRowBelowMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  TableRow* InsertRow(TableRow& pattern_row) override;
  // Run as a whole command (the Tab key) the caret goes to the start of the new row; after the
  // table's last row it stays.
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

class InsertTableRowAboveCoreCommand final
    : public CommandWithTexts<InsertTableRowCoreCommandBase,
                              CommandStringId::RichEditCommandInsertTableRowAboveDescription,
                              CommandStringId::RichEditCommandInsertTableRowAboveMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  TableRow* InsertRow(TableRow& pattern_row) override;
};

// Inserts one column beside the pattern cell and selects it.
class InsertTableColumnCoreCommandBase : public InsertObjectCommandBase {
 public:
  using InsertObjectCommandBase::InsertObjectCommandBase;
  TableCell* PatternCell() const { return pattern_cell_; }
  void SetPatternCell(TableCell* cell) { pattern_cell_ = cell; }
  void ModifyModelAtCaret() override;
  using InsertObjectCommandBase::PerformModifyModel;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  // The new cell of the pattern cell's row.
  virtual TableCell* InsertColumn(TableCell& pattern_cell) = 0;
  virtual void SelectColumn(TableCell& cell);

 private:
  TableCell* pattern_cell_ = nullptr;  // not owned
};

class InsertTableColumnToTheLeftCoreCommand final
    : public CommandWithTexts<
          InsertTableColumnCoreCommandBase,
          CommandStringId::RichEditCommandInsertTableColumnToTheLeftDescription,
          CommandStringId::RichEditCommandInsertTableColumnToTheLeftMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  TableCell* InsertColumn(TableCell& pattern_cell) override;
};

class InsertTableColumnToTheRightCoreCommand final
    : public CommandWithTexts<
          InsertTableColumnCoreCommandBase,
          CommandStringId::RichEditCommandInsertTableColumnToTheRightDescription,
          CommandStringId::RichEditCommandInsertTableColumnToTheRightMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  TableCell* InsertColumn(TableCell& pattern_cell) override;
};

// The row and column commands' state: the whole selection in one table, the Tables capability,
// document protection.
class InsertTableElementCommandBase : public RichEditCaretBasedCommand {
 public:
  using RichEditCaretBasedCommand::RichEditCaretBasedCommand;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The context menu's Insert submenu; shown only when enabled, it does nothing itself.
class InsertTableElementMenuCommand final
    : public CommandWithTexts<InsertTableElementCommandBase,
                              CommandStringId::RichEditCommandInsertTableElementMenuCaption,
                              CommandStringId::RichEditCommandInsertTableElementMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class InsertTableRowCommandBase : public InsertTableElementCommandBase {
 public:
  InsertTableRowCommandBase(IRichEditControl& control,
                            std::unique_ptr<InsertTableRowCoreCommandBase> core)
      : InsertTableElementCommandBase(control), insert_row_command_(std::move(core)) {}
  InsertTableRowCoreCommandBase& InsertRowCommand() const { return *insert_row_command_; }
  std::u16string GetDescription() const override { return insert_row_command_->GetDescription(); }
  std::u16string GetMenuCaption() const override { return insert_row_command_->GetMenuCaption(); }

 protected:
  void ExecuteCore() override;
  // The paragraph whose row is the pattern.
  virtual int32_t FindParagraphIndexForRow() const = 0;
  TableRow* FindRow() const;

 private:
  std::unique_ptr<InsertTableRowCoreCommandBase> insert_row_command_;
};

class InsertTableRowBelowCommand final : public InsertTableRowCommandBase {
 public:
  explicit InsertTableRowBelowCommand(IRichEditControl& control)
      : InsertTableRowCommandBase(control,
                                  std::make_unique<InsertTableRowBelowCoreCommand>(control)) {}
  RichEditCommandId Id() const override { return RichEditCommandId::InsertTableRowBelow; }
  std::u16string GetImageName() const override { return u"RichEdit\\InsertTableRowsBelow.png"; }

 protected:
  // The last range's end; a range ending at the start of a paragraph belongs to the one before.
  int32_t FindParagraphIndexForRow() const override;
};

class InsertTableRowAboveCommand final : public InsertTableRowCommandBase {
 public:
  explicit InsertTableRowAboveCommand(IRichEditControl& control)
      : InsertTableRowCommandBase(control,
                                  std::make_unique<InsertTableRowAboveCoreCommand>(control)) {}
  RichEditCommandId Id() const override { return RichEditCommandId::InsertTableRowAbove; }
  std::u16string GetImageName() const override { return u"RichEdit\\InsertTableRowsAbove.png"; }

 protected:
  int32_t FindParagraphIndexForRow() const override;
};

class InsertTableColumnCommandBase : public InsertTableElementCommandBase {
 public:
  InsertTableColumnCommandBase(IRichEditControl& control,
                               std::unique_ptr<InsertTableColumnCoreCommandBase> core)
      : InsertTableElementCommandBase(control), insert_column_command_(std::move(core)) {}
  std::u16string GetDescription() const override {
    return insert_column_command_->GetDescription();
  }
  std::u16string GetMenuCaption() const override {
    return insert_column_command_->GetMenuCaption();
  }

 protected:
  void ExecuteCore() override;
  virtual TableCell* FindPatternCell() const = 0;

 private:
  std::unique_ptr<InsertTableColumnCoreCommandBase> insert_column_command_;
};

class InsertTableColumnToTheLeftCommand final : public InsertTableColumnCommandBase {
 public:
  explicit InsertTableColumnToTheLeftCommand(IRichEditControl& control)
      : InsertTableColumnCommandBase(
            control, std::make_unique<InsertTableColumnToTheLeftCoreCommand>(control)) {}
  RichEditCommandId Id() const override { return RichEditCommandId::InsertTableColumnToTheLeft; }
  std::u16string GetImageName() const override {
    return u"RichEdit\\InsertTableColumnsToTheLeft.png";
  }

 protected:
  TableCell* FindPatternCell() const override;
};

class InsertTableColumnToTheRightCommand final : public InsertTableColumnCommandBase {
 public:
  explicit InsertTableColumnToTheRightCommand(IRichEditControl& control)
      : InsertTableColumnCommandBase(
            control, std::make_unique<InsertTableColumnToTheRightCoreCommand>(control)) {}
  RichEditCommandId Id() const override { return RichEditCommandId::InsertTableColumnToTheRight; }
  std::u16string GetImageName() const override {
    return u"RichEdit\\InsertTableColumnsToTheRight.png";
  }

 protected:
  TableCell* FindPatternCell() const override;
};

// Selection commands of the table structure edits: no caret X kept, the caret where it stands,
// always allowed.
class TableStructureSelectionCommandBase : public InPlaceSelectionCommand {
 public:
  using InPlaceSelectionCommand::InPlaceSelectionCommand;

 protected:
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
};

// Inserts, left of the selected cells of each row, as many cells as the row has selected.
class InsertTableCellsWithShiftToTheHorizontallyCommand final
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandInsertTableCellsDescription,
                              CommandStringId::RichEditCommandInsertTableCellsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void PerformModifyModel() override;
};

// Inserts cells above the selected ones, pushing each selected column down: rows are appended
// to the table to make room, as many as the smallest vertical merge among the selected cells.
class InsertTableCellsWithShiftToTheVerticallyCommand final
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandInsertTableCellsDescription,
                              CommandStringId::RichEditCommandInsertTableCellsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void PerformModifyModel() override;
};

// Runs one of four commands, chosen by the cell operation a value-based state carries; a plain
// state runs nothing.
class InsertDeleteTableCellsDispatcherCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  const TableCellsParameters& CellsParameters() const { return cells_parameters_; }
  void SetCellsParameters(const TableCellsParameters& value) { cells_parameters_ = value; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual void RunShiftHorizontally() = 0;
  virtual void RunShiftVertically() = 0;
  virtual void RunRowOperation() = 0;
  virtual void RunColumnOperation() = 0;

 private:
  TableCellsParameters cells_parameters_;
};

class InsertTableCellsDispatcherCommand final
    : public CommandWithTexts<InsertDeleteTableCellsDispatcherCommandBase,
                              CommandStringId::RichEditCommandInsertTableCellsDescription,
                              CommandStringId::RichEditCommandInsertTableCellsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void RunShiftHorizontally() override;
  void RunShiftVertically() override;
  void RunRowOperation() override;
  void RunColumnOperation() override;
};

// Splits the table before the first selected row; the caret goes to the paragraph between the
// two tables (before the table when the first row was selected).
class SplitTableCommand final
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandSplitTableDescription,
                              CommandStringId::RichEditCommandSplitTableMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SplitTable; }
  std::u16string GetImageName() const override { return u"RichEdit\\SplitTable.png"; }
  // Also the section-break insertion's way to split a table first.
  void PerformTableSplitBySelectionStart();

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void PerformModifyModel() override;
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
  bool CanSplit() const;
  TableCell* GetStartCell() const;
  TableCell* GetEndCell() const;

 private:
  int32_t first_cell_log_position_ = -1;
};

}  // namespace qw
