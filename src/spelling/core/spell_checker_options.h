// What the user configures of the spell checker, as objects that tell their listeners when they
// change: the base of every option object and the check-as-you-type options. The spelling options
// (which words are ignored) build rules and live with them in spelling/text; the autocorrect
// options are in spell_checker_auto_correct_options.h.
//
// Every setter stores and notifies only when the value differs. An option object is owned by the
// spell checker through a shared pointer, so that the holders of weak links (the autocorrect
// rules) read none once it is gone.
#pragma once

#include <cstdint>
#include <functional>

#include "base/multicast_event.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {

class SpellCheckerCustomOptions {
 public:
  SpellCheckerCustomOptions() = default;
  virtual ~SpellCheckerCustomOptions() = default;
  SpellCheckerCustomOptions(const SpellCheckerCustomOptions&) = delete;
  SpellCheckerCustomOptions& operator=(const SpellCheckerCustomOptions&) = delete;

  // Listeners run in the order added; the same handler added twice runs twice.
  EventToken AddChangedHandler(NotifyHandler handler) {
    return on_changed_.Add(std::move(handler));
  }
  void RemoveChangedHandler(EventToken token) { on_changed_.Remove(token); }
  void Changed() { DoChanged(); }

 protected:
  // Listeners first; the component-level classes then call their OnChanged.
  virtual void DoChanged() { on_changed_.Invoke(); }

  // Stores `value` and notifies when it differs from `field`.
  template <typename T>
  void SetAndNotify(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }

 private:
  MulticastEvent<> on_changed_;
};

// What the check-as-you-type and autocorrect options ask of the spell checker that owns them.
class ISpellCheckerOptionsOwner {
 public:
  virtual ~ISpellCheckerOptionsOwner() = default;
  // Switch the manager on (at the focused control) or off.
  virtual void CheckAsYouTypeActiveChanged() = 0;
  virtual void AutoCorrectActiveChanged() = 0;
  // The checker's suggestions for a misspelt word, best first; empty for a valid word.
  virtual std::vector<std::u16string> GetSuggestionWords(const std::u16string& word) = 0;
};

inline constexpr uint32_t kDefaultUnderlineColor = 255;  // red
inline constexpr int32_t kDefaultSuggestionCount = 5;

class SpellCheckerCustomCheckAsYouTypeOptions : public SpellCheckerCustomOptions {
 public:
  bool Active() const { return active_; }
  // Switches the manager before the listeners hear of it.
  void SetActive(bool value);
  SpellCheckerPopupMenuItems PopupMenuItems() const { return popup_menu_items_; }
  void SetPopupMenuItems(SpellCheckerPopupMenuItems value) {
    SetAndNotify(popup_menu_items_, value);
  }
  // The most suggestions the context menu shows; not range-checked.
  int32_t SuggestionCount() const { return suggestion_count_; }
  void SetSuggestionCount(int32_t value) { SetAndNotify(suggestion_count_, value); }
  uint32_t UnderlineColor() const { return underline_color_; }
  void SetUnderlineColor(uint32_t value) { SetAndNotify(underline_color_, value); }
  SpellCheckerUnderlineStyle UnderlineStyle() const { return underline_style_; }
  void SetUnderlineStyle(SpellCheckerUnderlineStyle value) {
    SetAndNotify(underline_style_, value);
  }

  // Copies everything but Active, then notifies.
  void DoAssign(const SpellCheckerCustomCheckAsYouTypeOptions& source);

 protected:
  virtual void ActiveChanged() = 0;

 private:
  bool active_ = false;
  SpellCheckerPopupMenuItems popup_menu_items_ =
      PopupMenuItemsFromByte(kDefaultSpellCheckerPopupMenuItems);
  int32_t suggestion_count_ = kDefaultSuggestionCount;
  uint32_t underline_color_ = kDefaultUnderlineColor;
  SpellCheckerUnderlineStyle underline_style_ = SpellCheckerUnderlineStyle::Auto;
};

class SpellCheckerCheckAsYouTypeOptions final : public SpellCheckerCustomCheckAsYouTypeOptions {
 public:
  using ChangedEvent = std::function<void(SpellCheckerCheckAsYouTypeOptions& sender)>;

  // The owner may be null (options used on their own).
  explicit SpellCheckerCheckAsYouTypeOptions(ISpellCheckerOptionsOwner* owner = nullptr)
      : owner_(owner) {}

  bool ModifyControlPopupMenu() const { return modify_control_popup_menu_; }
  void SetModifyControlPopupMenu(bool value) { SetAndNotify(modify_control_popup_menu_, value); }
  // Not owned; the holder calls PopupMenuRemoved when the menu goes away.
  PopupMenu* GetPopupMenu() const { return popup_menu_; }
  void SetPopupMenu(PopupMenu* value) { SetAndNotify(popup_menu_, value); }
  void PopupMenuRemoved(PopupMenu* menu) {
    if (menu != nullptr && menu == popup_menu_) SetPopupMenu(nullptr);
  }
  void SetOnChanged(ChangedEvent handler) { on_changed_ = std::move(handler); }

  // The popup menu and its flag, then everything the base copies; Active stays.
  void Assign(const SpellCheckerCheckAsYouTypeOptions& source);

 protected:
  void DoChanged() override;
  void ActiveChanged() override;

 private:
  ISpellCheckerOptionsOwner* owner_;
  bool modify_control_popup_menu_ = true;
  PopupMenu* popup_menu_ = nullptr;
  ChangedEvent on_changed_;
};

using SpellCheckerCheckAsYouTypeOptionsChangedEvent =
    SpellCheckerCheckAsYouTypeOptions::ChangedEvent;

}  // namespace qw
