// The options the editing control keeps for itself rather than in the document: how its rulers
// show, and how hyperlinks answer the mouse.
#pragma once

#include <cstdint>

#include "model/core/control_options.h"
#include "model/core/rich_edit_notification_options.h"

namespace qw {

class RulerOptions : public RichEditNotificationOptions {
 public:
  RichEditRulerVisibility Visibility() const { return visibility_; }
  void SetVisibility(RichEditRulerVisibility value) {
    Store(visibility_, value, RichEditOptionsAction::Visibility);
  }
  void Assign(const RulerOptions& source) { SetVisibility(source.visibility_); }

 protected:
  void DoReset() override { SetVisibility(RichEditRulerVisibility::Auto); }

 private:
  RichEditRulerVisibility visibility_ = RichEditRulerVisibility::Auto;
};

class HorizontalRulerOptions : public RulerOptions {
 public:
  bool ShowTabs() const { return show_tabs_; }
  void SetShowTabs(bool value) { Store(show_tabs_, value, RichEditOptionsAction::ShowTabs); }
  bool ShowLeftIndent() const { return show_left_indent_; }
  void SetShowLeftIndent(bool value) {
    Store(show_left_indent_, value, RichEditOptionsAction::ShowLeftIndent);
  }
  bool ShowRightIndent() const { return show_right_indent_; }
  void SetShowRightIndent(bool value) {
    Store(show_right_indent_, value, RichEditOptionsAction::ShowRightIndent);
  }
  void Assign(const HorizontalRulerOptions& source) {
    Locked([this, &source] {
      RulerOptions::Assign(source);
      SetShowTabs(source.show_tabs_);
      SetShowLeftIndent(source.show_left_indent_);
      SetShowRightIndent(source.show_right_indent_);
    });
  }

 protected:
  void DoReset() override {
    RulerOptions::DoReset();
    SetShowTabs(true);
    SetShowLeftIndent(true);
    SetShowRightIndent(true);
  }

 private:
  bool show_tabs_ = true;
  bool show_left_indent_ = true;
  bool show_right_indent_ = true;
};

class VerticalRulerOptions : public RulerOptions {};

// ModifierKeys is a shortcut value: its Shift (0x2000), Ctrl (0x4000) and Alt (0x8000) flags, or a
// modifier key's own code (16 Shift, 17 Ctrl, 18 Alt). Both 17 and 0x4000 mean Ctrl.
class HyperlinkOptions : public RichEditNotificationOptions {
 public:
  static constexpr uint16_t kCtrlKey = 17;
  static constexpr uint16_t kCtrlFlag = 0x4000;

  bool ShowToolTip() const { return show_tool_tip_; }
  void SetShowToolTip(bool value) {
    Store(show_tool_tip_, value, RichEditOptionsAction::ShowToolTip);
  }
  uint16_t ModifierKeys() const { return modifier_keys_; }
  void SetModifierKeys(uint16_t value) {
    Store(modifier_keys_, value, RichEditOptionsAction::ModifierKeys);
  }
  // Whether the value is worth storing: anything but the Ctrl flag.
  bool ShouldStoreModifierKeys() const { return modifier_keys_ != kCtrlFlag; }
  void ResetModifierKeys() { SetModifierKeys(kCtrlFlag); }
  void Assign(const HyperlinkOptions& source) {
    Locked([this, &source] {
      SetShowToolTip(source.show_tool_tip_);
      SetModifierKeys(source.modifier_keys_);
    });
  }

 protected:
  void DoReset() override {
    SetShowToolTip(true);
    SetModifierKeys(kCtrlKey);
  }

 private:
  bool show_tool_tip_ = true;
  uint16_t modifier_keys_ = kCtrlKey;
};

}  // namespace qw
