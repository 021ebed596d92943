// The keyboard side of the editing control: key records, the stack of handlers that keys are
// offered to, and the shortcut helpers.
//
// Handlers are offered a key from the newest to the oldest, and the first that handles it ends
// the round: a temporary mode added later takes precedence over the default handler added first.
// A key-down that a handler consumed swallows the character message that follows it, until the
// key-up. What is down at this moment comes from CurrentKeyboardState().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/keys.h"

namespace qw {

struct KeyEventArgs {
  bool alt = false;
  bool alt_gr = false;
  bool control = false;
  bool handled = false;
  uint16_t key_data = 0;
  bool modifiers = false;
  bool shift = false;
  ShiftState shift_state;
  bool suppress_key_press = false;

  // AltGr is whether the right Alt key is down now.
  static KeyEventArgs Create(uint16_t key, ShiftState shift,
                             const IKeyboardState& keyboard = CurrentKeyboardState());
  ShortCut ToShortCut() const { return MakeShortCut(key_data, shift_state); }
};

struct KeyPressEventArgs {
  bool alt_gr = false;
  char16_t key = 0;
  bool handled = false;
  ShiftState shift;

  static KeyPressEventArgs Create(char16_t key, ShiftState shift,
                                  const IKeyboardState& keyboard = CurrentKeyboardState());
};

// Each answers true when it handled the key.
class IKeyboardHandlerService {
 public:
  virtual ~IKeyboardHandlerService() = default;
  virtual bool CanKeyDownModifyEdit(const KeyEventArgs& args) = 0;
  virtual bool HandleKeyDown(KeyEventArgs& args) = 0;
  virtual bool HandleKeyUp(KeyEventArgs& args) = 0;
  virtual bool HandleKeyPress(KeyPressEventArgs& args) = 0;
};

class CustomKeyboardController {
 public:
  virtual ~CustomKeyboardController() = default;

  void AddHandler(std::shared_ptr<IKeyboardHandlerService> handler);
  // Removes the first occurrence; nothing when the handler was never added.
  void RemoveHandler(const std::shared_ptr<IKeyboardHandlerService>& handler);
  // The newest handler, or nullptr.
  std::shared_ptr<IKeyboardHandlerService> Handler() const;

  virtual bool CanKeyDownModifyEdit(uint16_t key, ShiftState shift);
  virtual void KeyDown(uint16_t key, ShiftState shift);
  virtual void KeyPress(char16_t key);
  virtual void KeyUp(uint16_t key, ShiftState shift);

 private:
  // Asks the handlers, newest first, until one answers true. Works on a copy of the list, so that
  // a handler may add or remove handlers while it runs.
  template <typename Ask>
  bool OfferNewestFirst(Ask ask) const;

  std::vector<std::shared_ptr<IKeyboardHandlerService>> handlers_;
  bool suppress_key_press_handling_ = false;
};

// Shortcut helpers.
bool IsKeyDown(uint16_t virtual_key);
ShiftState CurrentShiftState();
// The modifiers that are down now, as shortcut bits.
ShortCut ModifierKeysShortCut();
ShortCut KeysToShortCut(uint16_t key, ShiftState shift);
// The key that types `c`: for control characters only Backspace, Tab, Enter and Escape have one.
[[nodiscard]] std::optional<uint16_t> TryCharToKey(char16_t c);
// 0 when the character has no key.
ShortCut CharToShortCut(char16_t c, ShiftState shift);
constexpr ShortCut ShortCutWithoutModifiers(ShortCut short_cut) {
  return short_cut & ~(kShortCutShift | kShortCutCtrl | kShortCutAlt);
}
ShiftState ShortCutToShiftState(ShortCut short_cut);

}  // namespace qw
