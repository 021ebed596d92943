// The commands that open the control's dialogs from the ribbon, the menus and the keys: each asks
// the control's dialog requests with the current values and applies what the user accepted.
// Without dialogs (SupportsDialogs false) they are hidden.
#pragma once

#include "commands/core/command_captions.h"
#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"

namespace qw {

// Shown and enabled while the control has dialogs.
class ShowFormCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Find and Replace: the modeless search form on its find or replace page.
class ShowSearchFormCommand final
    : public CommandWithTexts<ShowFormCommandBase, CommandStringId::RichEditCommandFindDescription,
                              CommandStringId::RichEditCommandFindMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::Find; }
  bool ShowsModalDialog() const override { return false; }

 protected:
  void ExecuteCore() override;
};

class ShowReplaceFormCommand final
    : public CommandWithTexts<ShowFormCommandBase,
                              CommandStringId::RichEditCommandReplaceDescription,
                              CommandStringId::RichEditCommandReplaceMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::Replace; }
  bool ShowsModalDialog() const override { return false; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

// The symbol dialog; the accepted character is inserted at the caret as one undo step.
class ShowSymbolFormCommand final
    : public CommandWithTexts<ShowFormCommandBase,
                              CommandStringId::RichEditCommandInsertSymbolDescription,
                              CommandStringId::RichEditCommandInsertSymbolMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowSymbolForm; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

}  // namespace qw
