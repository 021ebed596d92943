// Removing rows, grid columns, cells and whole tables with their content, each one undo step.
// The selection collapses to a caret afterwards; a column deletion puts it at the start of the
// first-row cell that took the first deleted column's place.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/core/command_texts.h"
#include "commands/tables/table_insert_commands.h"

namespace qw {

class SelectedCellsCollection;
class SelectedCellsIntervalInRow;
class Table;
class TableRow;

class DeleteTableRowsCommand
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandDeleteTableRowsDescription,
                              CommandStringId::RichEditCommandDeleteTableRowsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::DeleteTableRows; }
  std::u16string GetImageName() const override { return u"RichEdit\\DeleteTableRows.png"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void PerformModifyModel() override;
  virtual void DeleteRows(const std::vector<TableRow*>& rows);
  // Some rows selected, not all of the table's.
  virtual bool UpdateEnabledForRows() const;
};

// The context menu's item: shown only for whole selected rows.
class DeleteTableRowsMenuCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandDeleteTableRowsDescription,
                              CommandStringId::RichEditCommandDeleteTableRowsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::DeleteTableRowsMenuItem; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class DeleteTableColumnsCommand
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandDeleteTableColumnsDescription,
                              CommandStringId::RichEditCommandDeleteTableColumnsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::DeleteTableColumns; }
  std::u16string GetImageName() const override { return u"RichEdit\\DeleteTableColumns.png"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void PerformModifyModel() override;
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
  bool HasSelectedCells() const;
  // The caret goes to the start of the first-row cell that took the leftmost deleted column's
  // place, or of the first row's first cell when none did.
  virtual void DeleteColumns(const SelectedCellsCollection& cells);

 private:
  int32_t new_log_position_ = 0;
  bool is_not_empty_selected_cells_ = false;
};

// The context menu's item: shown only for whole selected columns.
class DeleteTableColumnsMenuCommand final : public DeleteTableColumnsCommand {
 public:
  using DeleteTableColumnsCommand::DeleteTableColumnsCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::DeleteTableColumnsMenuItem; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The cells go, those right of them move left; a whole selected row goes as a row, a whole
// selected table as a table.
class DeleteTableCellsWithShiftToTheHorizontallyCommand final
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandDeleteTableCellsDescription,
                              CommandStringId::RichEditCommandDeleteTableCellsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void PerformModifyModel() override;
  void DeleteRow(TableRow& row);
  void DeleteWholeTable();
  static bool IsWholeRowSelected(const SelectedCellsIntervalInRow& interval);
};

// The cells go, those below them move up.
class DeleteTableCellsWithShiftToTheVerticallyCommand final
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandDeleteTableCellsDescription,
                              CommandStringId::RichEditCommandDeleteTableCellsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void PerformModifyModel() override;
};

// Deletes DeletedTable with its content.
class DeleteTableCoreCommand
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandDeleteTableDescription,
                              CommandStringId::RichEditCommandDeleteTableMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  Table* DeletedTable() const { return deleted_table_; }
  void SetDeletedTable(Table* table) { deleted_table_ = table; }
  void PerformModifyModel() override;

 private:
  Table* deleted_table_ = nullptr;  // not owned
};

// Deletes the table that holds the selection.
class DeleteTableCommand final : public DeleteTableCoreCommand {
 public:
  using DeleteTableCoreCommand::DeleteTableCoreCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::DeleteTable; }
  std::u16string GetImageName() const override { return u"RichEdit\\DeleteTable.png"; }
  void PerformModifyModel() override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class DeleteTableCellsDispatcherCommand final
    : public CommandWithTexts<InsertDeleteTableCellsDispatcherCommandBase,
                              CommandStringId::RichEditCommandDeleteTableCellsDescription,
                              CommandStringId::RichEditCommandDeleteTableCellsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void RunShiftHorizontally() override;
  void RunShiftVertically() override;
  void RunRowOperation() override;
  void RunColumnOperation() override;
};

}  // namespace qw
