// Undo, redo and clearing the undo history, as commands the keys, the ribbon and the API reach
// through the command table. Each runs inside a model update of its own, lays out again what the
// step changed and scrolls to the caret.
#pragma once

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"

namespace qw {

class DocumentHistory;
class HistoryItem;

class HistoryCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;

 protected:
  virtual bool CanPerformHistoryOperation(const DocumentHistory& history) const = 0;
  virtual void PerformHistoryOperation(DocumentHistory& history) = 0;
  // The step the operation undoes or redoes, or null for an operation that is no such step.
  virtual const HistoryItem* StepToPerform(const DocumentHistory&) const { return nullptr; }
  void ExecuteCore() override;
  // Enabled when the control is editable and there is something to do.
  void UpdateUIStateCore(ICommandUIState& state) override;
  // Enabled as the control, the Undo capability and the history allow; hidden with the
  // capability.
  void ApplyUndoCapability(ICommandUIState& state, DocumentCapability capability);
};

class UndoCommand final
    : public CommandWithTexts<HistoryCommandBase, CommandStringId::RichEditCommandUndoDescription,
                              CommandStringId::RichEditCommandUndoMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::Undo; }
  std::u16string GetImageName() const override { return u"History\\Undo.png"; }

 protected:
  bool CanPerformHistoryOperation(const DocumentHistory& history) const override;
  void PerformHistoryOperation(DocumentHistory& history) override;
  const HistoryItem* StepToPerform(const DocumentHistory& history) const override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class RedoCommand final
    : public CommandWithTexts<HistoryCommandBase, CommandStringId::RichEditCommandRedoDescription,
                              CommandStringId::RichEditCommandRedoMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::Redo; }
  std::u16string GetImageName() const override { return u"History\\Redo.png"; }

 protected:
  bool CanPerformHistoryOperation(const DocumentHistory& history) const override;
  void PerformHistoryOperation(DocumentHistory& history) override;
  const HistoryItem* StepToPerform(const DocumentHistory& history) const override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Always possible; reads the Undo capability from the control's options rather than the model.
class ClearUndoCommand final
    : public CommandWithTexts<HistoryCommandBase,
                              CommandStringId::RichEditCommandClearUndoDescription,
                              CommandStringId::RichEditCommandClearUndoMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ClearUndo; }

 protected:
  bool CanPerformHistoryOperation(const DocumentHistory&) const override { return true; }
  void PerformHistoryOperation(DocumentHistory& history) override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

}  // namespace qw
