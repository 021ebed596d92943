// Enter, Tab, Shift+Tab and Insert. Each decides between existing commands and runs the chosen
// one: a hyperlink or a paragraph; the next cell, a new row, an indent or a tab character.
#pragma once

#include <memory>

#include "commands/core/command_texts.h"
#include "commands/core/multi_command.h"
#include "commands/navigation/selection_command.h"

namespace qw {

class Field;
class Table;
class TableCell;

// Opens the hyperlink whose result holds the caret (not one the caret stands just before).
class OpenHyperlinkAtCaretPositionCommand final
    : public CommandWithTexts<
          RichEditMenuItemSimpleCommand,
          CommandStringId::RichEditCommandOpenHyperlinkAtCaretPositionDescription,
          CommandStringId::RichEditCommandOpenHyperlinkAtCaretPositionMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  // Found once and kept for the command's life; null without one.
  Field* HyperlinkField();

 protected:
  // The control's hyperlink click event first; when no handler handles it, the link is followed
  // (FollowHyperlink's rules).
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  Field* FindHyperlinkField() const;

  Field* hyperlink_field_ = nullptr;  // not owned
  bool searched_ = false;
};

// Enter: the hyperlink under the caret, else a new paragraph.
class EnterKeyCommand final
    : public CommandWithTexts<MultiCommand, CommandStringId::RichEditCommandEnterKeyDescription,
                              CommandStringId::RichEditCommandEnterKeyMenuCaption> {
 public:
  explicit EnterKeyCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::EnterKey; }

 protected:
  void CreateCommands() override;
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteFirstAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
};

// Insert: switches typing between inserting and overtyping, where the options allow overtype.
class ToggleOvertypeCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandToggleOvertypeDescription,
                              CommandStringId::RichEditCommandToggleOvertypeMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleOvertype; }

 protected:
  void ExecuteCore() override;
  // Enabled where overtype is allowed; checked while overtyping.
  void UpdateUIStateCore(ICommandUIState& state) override;
};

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
