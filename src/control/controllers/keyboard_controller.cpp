#include "control/controllers/keyboard_controller.h"

#include <algorithm>
#include <string_view>

namespace qw {

KeyEventArgs KeyEventArgs::Create(uint16_t key, ShiftState shift, const IKeyboardState& keyboard) {
  KeyEventArgs args;
  args.key_data = key;
  args.shift_state = shift;
  args.shift = shift.Contains(ShiftStateItem::Shift);
  args.alt = shift.Contains(ShiftStateItem::Alt);
  args.control = shift.Contains(ShiftStateItem::Ctrl);
  args.alt_gr = keyboard.IsKeyDown(kVkRMenu);
  return args;
}

KeyPressEventArgs KeyPressEventArgs::Create(char16_t key, ShiftState shift,
                                            const IKeyboardState& keyboard) {
  return {.alt_gr = keyboard.IsKeyDown(kVkRMenu), .key = key, .handled = false, .shift = shift};
}

void CustomKeyboardController::AddHandler(std::shared_ptr<IKeyboardHandlerService> handler) {
  handlers_.push_back(std::move(handler));
}

void CustomKeyboardController::RemoveHandler(
    const std::shared_ptr<IKeyboardHandlerService>& handler) {
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it != handlers_.end()) handlers_.erase(it);
}

std::shared_ptr<IKeyboardHandlerService> CustomKeyboardController::Handler() const {
  return handlers_.empty() ? nullptr : handlers_.back();
}

template <typename Ask>
bool CustomKeyboardController::OfferNewestFirst(Ask ask) const {
  const auto handlers = handlers_;
  return std::any_of(handlers.rbegin(), handlers.rend(),
                     [&](const std::shared_ptr<IKeyboardHandlerService>& h) { return ask(*h); });
}

bool CustomKeyboardController::CanKeyDownModifyEdit(uint16_t key, ShiftState shift) {
  const KeyEventArgs args = KeyEventArgs::Create(key, shift);
  return OfferNewestFirst([&](IKeyboardHandlerService& h) { return h.CanKeyDownModifyEdit(args); });
}

void CustomKeyboardController::KeyDown(uint16_t key, ShiftState shift) {
  KeyEventArgs args = KeyEventArgs::Create(key, shift);
  OfferNewestFirst([&](IKeyboardHandlerService& h) {
    args.handled = h.HandleKeyDown(args);
    return args.handled;
  });
  suppress_key_press_handling_ = args.handled;
}

void CustomKeyboardController::KeyPress(char16_t key) {
  if (suppress_key_press_handling_) return;  // the character of a key-down a handler consumed
  KeyPressEventArgs args = KeyPressEventArgs::Create(key, {});
  OfferNewestFirst([&](IKeyboardHandlerService& h) { return h.HandleKeyPress(args); });
}

void CustomKeyboardController::KeyUp(uint16_t key, ShiftState shift) {
  suppress_key_press_handling_ = false;
  KeyEventArgs args = KeyEventArgs::Create(key, shift);
  OfferNewestFirst([&](IKeyboardHandlerService& h) { return h.HandleKeyUp(args); });
}

bool IsKeyDown(uint16_t virtual_key) { return CurrentKeyboardState().IsKeyDown(virtual_key); }

ShiftState CurrentShiftState() { return KeyboardStateToShiftState(CurrentKeyboardState()); }

ShortCut ModifierKeysShortCut() { return MakeShortCut(0, CurrentShiftState()); }

ShortCut KeysToShortCut(uint16_t key, ShiftState shift) { return MakeShortCut(key, shift); }

std::optional<uint16_t> TryCharToKey(char16_t c) {
  if (c < 0x20) {
    const bool has_key = c == kVkBack || c == kVkTab || c == kVkReturn || c == kVkEscape;
    return has_key ? std::optional<uint16_t>(c) : std::nullopt;
  }
  const ShortCut short_cut = TextToShortCut(std::u16string_view(&c, 1));
  return short_cut != 0 ? std::optional<uint16_t>(short_cut) : std::nullopt;
}

ShortCut CharToShortCut(char16_t c, ShiftState shift) {
  const std::optional<uint16_t> key = TryCharToKey(c);
  return key ? KeysToShortCut(*key, shift) : 0;
}

ShiftState ShortCutToShiftState(ShortCut short_cut) {
  ShiftState state;
  if (short_cut & kShortCutAlt) state.Include(ShiftStateItem::Alt);
  if (short_cut & kShortCutShift) state.Include(ShiftStateItem::Shift);
  if (short_cut & kShortCutCtrl) state.Include(ShiftStateItem::Ctrl);
  return state;
}

}  // namespace qw
