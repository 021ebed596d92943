// What the editing control offers an AI assistant: the commands it accepts (25, in a fixed order,
// which the application may change in OnGetAICommands), the selected text, and the answer put
// back at, after or in place of the selection.
#pragma once

#include <functional>
#include <string>

#include "commands/core/ai_text_control.h"

namespace qw {

class InnerRichEditControl;

class RichEditAITextControl : public IAITextControl {
 public:
  // Called with the freshly filled list on every request; it may remove, reorder, add or
  // disable entries.
  using GetAICommandsHandler = std::function<void(AICommandList& commands)>;

  explicit RichEditAITextControl(InnerRichEditControl& inner_control)
      : inner_control_(inner_control) {}

  void SetOnGetAICommands(GetAICommandsHandler value) { on_get_ai_commands_ = std::move(value); }

  const AICommandList& GetAICommands() override;
  // The control is editable and the selection may be edited.
  bool CanEditText() override;
  std::u16string GetSelectedText() override;
  // Before: at the selection's start; After: at its end; Replace: the selection is deleted and
  // the text goes where it began. The caret then stands at that position with nothing selected.
  // Other placements change nothing.
  void ApplyAIResult(const std::u16string& text, AIResultPlacement placement) override;
  std::u16string GetText(const std::u16string& /*command_id*/, bool /*for_menu*/) override {
    return GetSelectedText();
  }

 protected:
  virtual void PopulateAICommands(AICommandList& list);

 private:
  InnerRichEditControl& inner_control_;
  AICommandList commands_;
  GetAICommandsHandler on_get_ai_commands_;
};

}  // namespace qw
