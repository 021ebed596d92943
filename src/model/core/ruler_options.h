// The options the editing control keeps for itself rather than in the document: how its rulers
// show, and how hyperlinks answer the mouse.
#pragma once

#include <cstdint>

#include "model/core/control_options.h"
#include "model/core/rich_edit_notification_options.h"

namespace qw {

class RulerOptions : public RichEditNotificationOptions {
 public:
  RichEditRulerVisibility Visibility() const { return visibility_.Get(); }
  void SetVisibility(RichEditRulerVisibility value) { visibility_.Set(value); }
  // From a ruler of either direction: its visibility only.
  void Assign(const RulerOptions& source) { SetVisibility(source.Visibility()); }

 private:
  Option<RichEditRulerVisibility> visibility_{*this, Action::Visibility,
                                              RichEditRulerVisibility::Auto};
};

class HorizontalRulerOptions : public RulerOptions {
 public:
  bool ShowTabs() const { return show_tabs_.Get(); }
  void SetShowTabs(bool value) { show_tabs_.Set(value); }
  bool ShowLeftIndent() const { return show_left_indent_.Get(); }
  void SetShowLeftIndent(bool value) { show_left_indent_.Set(value); }
  bool ShowRightIndent() const { return show_right_indent_.Get(); }
  void SetShowRightIndent(bool value) { show_right_indent_.Set(value); }
  void Assign(const HorizontalRulerOptions& source) { AssignOptions(source); }

 private:
  Option<bool> show_tabs_{*this, Action::ShowTabs, true};
  Option<bool> show_left_indent_{*this, Action::ShowLeftIndent, true};
  Option<bool> show_right_indent_{*this, Action::ShowRightIndent, true};
};

class VerticalRulerOptions : public RulerOptions {};

// ModifierKeys is a shortcut value: its Shift (0x2000), Ctrl (0x4000) and Alt (0x8000) flags, or a
// modifier key's own code (16 Shift, 17 Ctrl, 18 Alt). Both 17 and 0x4000 mean Ctrl.
class HyperlinkOptions : public RichEditNotificationOptions {
 public:
  static constexpr uint16_t kCtrlKey = 17;
  static constexpr uint16_t kCtrlFlag = 0x4000;

  bool ShowToolTip() const { return show_tool_tip_.Get(); }
  void SetShowToolTip(bool value) { show_tool_tip_.Set(value); }
  uint16_t ModifierKeys() const { return modifier_keys_.Get(); }
  void SetModifierKeys(uint16_t value) { modifier_keys_.Set(value); }
  // Whether the value is worth storing: anything but the Ctrl flag.
  bool ShouldStoreModifierKeys() const { return modifier_keys_.Get() != kCtrlFlag; }
  void ResetModifierKeys() { SetModifierKeys(kCtrlFlag); }
  void Assign(const HyperlinkOptions& source) { AssignOptions(source); }

 private:
  Option<bool> show_tool_tip_{*this, Action::ShowToolTip, true};
  Option<uint16_t> modifier_keys_{*this, Action::ModifierKeys, kCtrlKey};
};

}  // namespace qw
