// The AI assistant's commands in the editing control's context menu. Each wraps one AI command;
// the menu command only gives its caption, its availability and the call.
#pragma once

#include <memory>

#include "commands/core/ai_text_control.h"
#include "commands/core/simple_command.h"

namespace qw {

class RichEditMenuAICommand : public RichEditMenuItemSimpleCommand {
 public:
  // A registered AI command (one with an id) is only borrowed and must outlive this command;
  // one made for the menu (without an id) is owned.
  RichEditMenuAICommand(IRichEditControl& control, AICommand* ai_command, bool enabled);
  RichEditMenuAICommand(IRichEditControl& control, std::unique_ptr<AICommand> menu_command,
                        bool enabled);

  RichEditCommandId Id() const override { return RichEditCommandId::AI; }
  std::u16string GetObjectMenuCaption() const override;
  std::u16string GetObjectDescription() const override { return {}; }
  // No class texts: the menu shows the object's.
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
  AICommand* GetAICommand() const { return ai_command_; }

 private:
  std::unique_ptr<AICommand> owned_;
  AICommand* ai_command_;
  bool enabled_;
};

// Available only where text may be copied and the control has text for the command.
class RichEditMenuAITextCommand final : public RichEditMenuAICommand {
 public:
  using RichEditMenuAICommand::RichEditMenuAICommand;
  RichEditCommandId Id() const override { return RichEditCommandId::AIText; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

}  // namespace qw
