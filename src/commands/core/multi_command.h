// A command made of an ordered list of child commands. It runs the first available child or all
// available ones, and shows the state of its first available child (EnableIfAnyAvailable) or of
// its first unavailable one (EnableIfAllAvailable). The transacted form runs its children inside
// one control update and one undo transaction, so the composite step is undone at once.
#pragma once

#include <memory>
#include <vector>

#include "commands/core/simple_command.h"

namespace qw {

enum class MultiCommandExecutionMode : uint8_t { ExecuteFirstAvailable, ExecuteAllAvailable };
enum class MultiCommandUpdateUIStateMode : uint8_t { EnableIfAnyAvailable, EnableIfAllAvailable };

// Owns its commands, in the order they are tried.
using CommandCollection = std::vector<std::unique_ptr<Command>>;

class MultiCommand : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;

  // A new source reaches every child; the same one again changes nothing.
  void SetCommandSourceType(qw::CommandSourceType value) override;
  void ForceExecute(ICommandUIState& state) override;
  // Replaces the root's rule: the children decide, and HideDisabled has no effect.
  void UpdateUIState(ICommandUIState& state) override;

  const CommandCollection& Commands() const { return commands_; }

 protected:
  // Fills Commands(); concrete classes call it from their constructor.
  virtual void CreateCommands() = 0;
  void AddCommand(std::unique_ptr<Command> command) { commands_.push_back(std::move(command)); }
  // For a list built again (another format asked for).
  void ClearCommands() { commands_.clear(); }
  // Runs the child with this command's state.
  virtual bool ExecuteChildCommand(Command& child, ICommandUIState& state);
  virtual void ExecuteAvailableCommands(ICommandUIState& state);
  virtual MultiCommandExecutionMode ExecutionMode() const = 0;
  virtual MultiCommandUpdateUIStateMode UpdateUIStateMode() const = 0;
  virtual void PropagateCommandSourceType();

  void UpdateUIStateCore(ICommandUIState&) override {}
  // Never reached: ForceExecute runs the children.
  void ExecuteCore() override {}

 private:
  CommandCollection commands_;
};

class TransactedMultiCommand : public MultiCommand {
 public:
  using MultiCommand::MultiCommand;
  // The children inside BeginUpdate/EndUpdate and one history transaction. A child that throws
  // leaves what the children did so far recorded in that transaction; the exception propagates.
  void ForceExecute(ICommandUIState& state) override;
};

// Assembled at run time from a list of commands, which it then owns.
class CustomTransactedMultiCommand final : public TransactedMultiCommand {
 public:
  CustomTransactedMultiCommand(IRichEditControl& control, CommandCollection commands,
                               MultiCommandExecutionMode execution_mode,
                               MultiCommandUpdateUIStateMode update_ui_state_mode);

  std::u16string GetDescription() const override { return u"InternalError"; }
  std::u16string GetMenuCaption() const override { return u"InternalError"; }

 protected:
  void CreateCommands() override {}
  MultiCommandExecutionMode ExecutionMode() const override { return execution_mode_; }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override { return update_ui_state_mode_; }

 private:
  const MultiCommandExecutionMode execution_mode_;
  const MultiCommandUpdateUIStateMode update_ui_state_mode_;
};

}  // namespace qw
