// The commands that open the control's dialogs from the ribbon, the menus and the keys: each asks
// the control's dialog requests with the current values and applies what the user accepted.
// Without dialogs (SupportsDialogs false) they are hidden.
#pragma once

#include "base/finally.h"
#include "commands/core/command_captions.h"
#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "commands/formatting/character_commands.h"
#include "commands/formatting/paragraph_commands.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "view/options/dialog_requests.h"

namespace qw {

// The font, paragraph and tabs dialogs' requests.
struct FontFormRequest {
  MergedCharacterProperties properties;
  FontFormCallback callback;
};
struct ParagraphFormRequest {
  MergedParagraphProperties properties;
  ParagraphFormCallback callback;
};
struct TabsFormRequest {
  TabFormattingInfo tab_info;
  int32_t default_tab_width = 0;
  TabsFormCallback callback;
};

// A command that opens its dialog over the selection and applies what the user accepted through
// its base's own execution, as one undo step.
template <typename Base>
class FormCommand : public Base {
 public:
  using Base::Base;

 protected:
  // The accepted value's own run goes past the dialog to the base's execution. Otherwise `send`
  // gets the control's dialog requests (nothing happens without them) between the execution's
  // notifications.
  template <typename Send>
  void OpenForm(ICommandUIState& state, Send send) {
    if (applying_) {
      Base::ForceExecute(state);
      return;
    }
    this->CheckExecutedAtUIThread();
    DialogRequestHandlers* requests = this->RichEditControl().DialogRequests();
    if (requests == nullptr) return;
    this->NotifyExecutionBegin(state);
    Finally notify_end([this, &state] { this->NotifyExecutionEnd(state); });
    send(*requests);
  }
  // Runs the base's execution with the state that carries the accepted value.
  void ApplyAccepted(ICommandUIState& accepted) {
    applying_ = true;
    Finally done([this] { applying_ = false; });
    Base::ForceExecute(accepted);
  }

 private:
  bool applying_ = false;
};

// The font dialog over the selection's common character formatting (a value the selection
// disagrees on is left out); what the user changed applies to the selection as one undo step.
class ShowFontFormCommand final
    : public FormCommand<
          CommandWithTexts<ChangeCharacterFormattingCommandBase<MergedCharacterProperties>,
                           CommandStringId::RichEditCommandShowFontFormDescription,
                           CommandStringId::RichEditCommandShowFontFormMenuCaption>> {
 public:
  using FormCommand::FormCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowFontForm; }
  bool ShowsModalDialog() const override { return true; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  // Opens the dialog; the accepted properties are applied by the base's run through a state
  // that carries them. Run with a state of another kind than the command's own, the accepted
  // value raises the internal error.
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  std::unique_ptr<RunPropertyModifier<MergedCharacterProperties>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

// The paragraph dialog over what the selected paragraphs share; what the user changed applies to
// them as one undo step.
class ShowParagraphFormCommand final
    : public FormCommand<
          CommandWithTexts<ChangeParagraphFormattingCommandBase<MergedParagraphProperties>,
                           CommandStringId::RichEditCommandShowParagraphFormDescription,
                           CommandStringId::RichEditCommandShowParagraphFormMenuCaption>> {
 public:
  using FormCommand::FormCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowParagraphForm; }
  bool ShowsModalDialog() const override { return true; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  // As the font dialog's: a state of another kind makes the accepted value raise the internal
  // error.
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  std::unique_ptr<ParagraphPropertyModifier<MergedParagraphProperties>> CreateParagraphModifier(
      const ICommandUIState& state) override;

 private:
  // What the selected paragraphs share: a use flag stays set only where they all agree.
  MergedParagraphProperties ReadSelectedParagraphs();
};

// The tabs dialog over the stops the selected paragraphs share (none when they differ) and the
// document's default tab width; the stops accepted replace the paragraphs' stops and the width the
// document's, as one undo step. It has no identifier: the paragraph dialog's Tabs button makes it.
// The paragraph-tabs capability rules it; under protection the selected paragraphs must be
// editable.
class ShowTabsFormCommand final
    : public FormCommand<
          CommandWithTexts<ChangeParagraphFormattingCommandBase<TabFormattingInfo>,
                           CommandStringId::RichEditCommandShowTabsFormDescription,
                           CommandStringId::RichEditCommandShowTabsFormMenuCaption>> {
 public:
  using FormCommand::FormCommand;
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  // As the font dialog's: a state of another kind makes the accepted stops raise the internal
  // error.
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  std::unique_ptr<ParagraphPropertyModifier<TabFormattingInfo>> CreateParagraphModifier(
      const ICommandUIState& state) override;

 private:
  TabFormattingInfo ReadSelectedParagraphs();
};

}  // namespace qw
