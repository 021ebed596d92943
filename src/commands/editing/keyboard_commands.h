// Enter and Insert. Enter decides between existing commands and runs the chosen one: a hyperlink
// or a paragraph.
#pragma once

#include <memory>

#include "commands/core/command_texts.h"
#include "commands/core/multi_command.h"
#include "commands/navigation/selection_command.h"

namespace qw {

class Field;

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

}  // namespace qw
