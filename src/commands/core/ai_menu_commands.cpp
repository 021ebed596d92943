/*
 * Backs the AI entries of the context menu: the caption comes from the wrapped AI command, the
 * availability from the flag given at construction, and running passes the control's text service
 * to the command. Without a wrapped command or that service, running does nothing. The text
 * variant starts from the same state and narrows it by the copy capability and by the text the
 * service reports.
 */
#include "commands/core/ai_menu_commands.h"

#include "model/core/rich_edit_options.h"
#include "view/core/rich_edit_control.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' ||
         c == 0x00A0 || c == 0x2028 || c == 0x2029;
}

// An empty string gives false, and so does one of only no-break spaces and line breaks.
bool HasTextBesidesWhiteSpace(const std::u16string& text) {
  for (char16_t c : text)
    if (!IsWhiteSpace(c)) return true;
  return false;
}

}  // namespace

RichEditMenuAICommand::RichEditMenuAICommand(IRichEditControl& control, AICommand* ai_command,
                                             bool enabled)
    : RichEditMenuItemSimpleCommand(control), ai_command_(ai_command), enabled_(enabled) {}

// owned_ is declared before ai_command_, so it is initialised first and get() already sees the
// moved-in command.
RichEditMenuAICommand::RichEditMenuAICommand(IRichEditControl& control,
                                             std::unique_ptr<AICommand> menu_command, bool enabled)
    : RichEditMenuItemSimpleCommand(control),
      owned_(std::move(menu_command)),
      ai_command_(owned_.get()),
      enabled_(enabled) {}

std::u16string RichEditMenuAICommand::GetObjectMenuCaption() const {
  return ai_command_ != nullptr ? ai_command_->Caption() : std::u16string();
}

void RichEditMenuAICommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(enabled_);
  state.SetVisible(true);
  state.SetChecked(false);
}

void RichEditMenuAICommand::ExecuteCore() {
  const std::shared_ptr<IAITextControl> text_control = GetService<IAITextControl>();
  if (ai_command_ != nullptr && text_control != nullptr) ai_command_->Execute(*text_control);
}

void RichEditMenuAITextCommand::UpdateUIStateCore(ICommandUIState& state) {
  RichEditMenuAICommand::UpdateUIStateCore(state);
  const std::shared_ptr<IAITextControl> text_control = GetService<IAITextControl>();
  // A disabled state must leave here, because the capability helper below assigns Enabled afresh
  // and could turn it back on.
  if (!state.Enabled() || GetAICommand() == nullptr || text_control == nullptr) return;
  ApplyDocumentCapabilityToUIState(
      state, Behavior().Copy(),
      HasTextBesidesWhiteSpace(text_control->GetText(GetAICommand()->Id(), true)));
}

}  // namespace qw
