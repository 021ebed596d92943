// Tab and Shift+Tab: the next or previous cell in a table (Tab in the last cell adds a row), an
// indent at a row start, else a tab character.
#pragma once

#include <memory>

#include "commands/core/command_texts.h"
#include "commands/navigation/selection_command.h"

namespace qw {

class Table;
class TableCell;

// Tab: in a table the next cell (a new row after the last); at the start of a row of a paragraph
// without tab stops of its own, an indent; else a tab character.
class TabKeyCommand : public CommandWithTexts<RichEditCaretBasedCommand,
                                              CommandStringId::RichEditCommandTabKeyDescription,
                                              CommandStringId::RichEditCommandTabKeyMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::TabKey; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

  // Selects the whole cell; `move_to_next_row` lets the caret's table anchor follow.
  virtual void SelectCell(TableCell& cell, bool move_to_next_row);
  virtual void AppendTableRow(Table& table);
  virtual void ChangeIndent();
  virtual std::unique_ptr<Command> CreateIndentCommand();
  virtual std::unique_ptr<Command> CreateInsertTabCommand();
  virtual TableCell* GetNeighbourCell(TableCell& cell) const;
  virtual bool IsRowEndCell(const TableCell& cell) const;
  virtual void StepCaretTableAnchor();
  virtual void MoveToNeighbourCell(TableCell& cell);
  virtual bool ShouldAppendTableRow(const TableCell& cell) const;

  Selection& GetSelection() const;
  // The top left cell when the whole selection lies in one table (a caret in a cell too).
  TableCell* WholeSelectionCell() const;
  // The selection starts at the first character of a laid-out row.
  bool IsSelectionStartFromBeginRow();
  // Whether Tab at a row's start indents rather than inserting a tab (see the class comment).
  bool ShouldChangeIndent();
  bool ParagraphHasOwnTabs() const;

 private:
  // The cell at the cell's start column in the row the caret's table anchor names.
  TableCell* CellInCaretRow(TableCell& cell, bool clamp_to_rows) const;
};

// Shift+Tab: the previous cell (nothing in the table's first cell), an outdent at an indented
// row start, else a tab character.
class ShiftTabKeyCommand final : public TabKeyCommand {
 public:
  using TabKeyCommand::TabKeyCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::ShiftTabKey; }

 protected:
  void ChangeIndent() override;
  std::unique_ptr<Command> CreateIndentCommand() override;
  virtual std::unique_ptr<Command> CreateDecrementIndentCommand();
  TableCell* GetNeighbourCell(TableCell& cell) const override;
  bool IsRowEndCell(const TableCell& cell) const override;
  void StepCaretTableAnchor() override;
  void MoveToNeighbourCell(TableCell& cell) override;
  bool ShouldAppendTableRow(const TableCell& /*cell*/) const override { return false; }
};

}  // namespace qw
