// The inner control's side of the keyboard: the owner the keyboard controller makes its commands
// through. A shortcut's command and the insert commands of typed text come from the inner
// control's command table (a shortcut's class is registered there when its table names it), the
// shortcut event is the inner control's, and so are the overtype mode, the hyperlink under the
// pointer and the update lock. What is the window's own (the cursor, AltGr, the clock and the
// timers) comes from the window the owner is made with.
#pragma once

#include <memory>
#include <string>

#include "control/input/keyboard_controller_owner.h"

namespace qw {

class InnerRichEditControl;

class InnerControlKeyboardOwner final : public IKeyboardControllerOwner {
 public:
  InnerControlKeyboardOwner(InnerRichEditControl& inner, IKeyboardWindow& window)
      : inner_(inner), window_(window) {}

  std::unique_ptr<Command> CreateCommand(RichEditCommandId id) override;
  void RegisterShortCutCommand(RichEditCommandId id) override;
  std::unique_ptr<Command> CreateTypedTextCommand(std::u16string text, bool overtype) override;
  void DoShortCut(RichEditShortCutEventArgs& args) override;
  bool Overtype() const override;
  bool IsHyperlinkActive() const override;
  // While the window exists and the inner control is inside an update.
  bool IsUpdateLocked() const override;
  IKeyboardWindow& Window() override { return window_; }

 private:
  InnerRichEditControl& inner_;
  IKeyboardWindow& window_;
};

}  // namespace qw
