/*
 * Parses shortcut text, builds shortcut values and turns message flags or live key state into
 * ShiftState sets. Parsing strips modifier prefixes first, then looks up what is left as a key and
 * joins both into one 16-bit value. The keyboard state in effect sits in one shared slot, but the
 * conversions do not read it: they use the keyboard their caller passes.
 */
#include "platform/input/keys.h"

#include <array>
#include <optional>
#include <string>

namespace qw {
namespace {

class NoKeysDown final : public IKeyboardState {
 public:
  bool IsKeyDown(uint16_t) const override { return false; }
};

// The static is created on first use, so the slot is filled whenever it is asked for, even during
// static initialization elsewhere.
std::shared_ptr<IKeyboardState>& KeyboardStateSlot() {
  static std::shared_ptr<IKeyboardState> slot = std::make_shared<NoKeysDown>();
  return slot;
}

// Only a to z are folded; other characters must match exactly.
char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

struct KeyName {
  std::u16string_view name;
  uint16_t key;
};

constexpr std::array kKeyNames = {
    KeyName{u"BkSp", kVkBack},  KeyName{u"Tab", kVkTab},     KeyName{u"Enter", kVkReturn},
    KeyName{u"Esc", kVkEscape}, KeyName{u"Space", kVkSpace}, KeyName{u"PgUp", kVkPrior},
    KeyName{u"PgDn", kVkNext},  KeyName{u"End", kVkEnd},     KeyName{u"Home", kVkHome},
    KeyName{u"Left", kVkLeft},  KeyName{u"Up", kVkUp},       KeyName{u"Right", kVkRight},
    KeyName{u"Down", kVkDown},  KeyName{u"Ins", kVkInsert},  KeyName{u"Del", kVkDelete},
};

struct ModifierName {
  std::u16string_view name;
  ShortCut bit;
};

// The plus belongs to the name, so "Shift" alone is not taken as a modifier; it names no key
// either and parses to 0.
constexpr std::array kModifierNames = {
    ModifierName{u"Shift+", kShortCutShift},
    ModifierName{u"Ctrl+", kShortCutCtrl},
    ModifierName{u"Alt+", kShortCutAlt},
};

// "F1" to "F24".
[[nodiscard]] std::optional<uint16_t> FunctionKey(std::u16string_view name) {
  // At most two digits follow the F, so the number stays small; a lone "F" is a letter and is
  // handled in KeyOfName.
  if (name.size() < 2 || name.size() > 3 || FoldAscii(name[0]) != u'F') return std::nullopt;
  int number = 0;
  for (char16_t c : name.substr(1)) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  if (number < 1 || number > 24) return std::nullopt;
  // "F12" gives 0x70 + 12 - 1 = 0x7B.
  return static_cast<uint16_t>(kVkF1 + number - 1);
}

// Letters (either case), digits, or a named key.
[[nodiscard]] std::optional<uint16_t> KeyOfName(std::u16string_view name) {
  if (name.size() == 1) {
    const char16_t c = FoldAscii(name[0]);
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return static_cast<uint16_t>(c);
    if (c == u' ') return kVkSpace;
    return std::nullopt;
  }
  for (const KeyName& entry : kKeyNames) {
    if (EqualsIgnoringCase(name, entry.name)) return entry.key;
  }
  return FunctionKey(name);
}

}  // namespace

// The reference does not share ownership, so do not hold it across SetCurrentKeyboardState, which
// releases the slot's hold on the old state.
IKeyboardState& CurrentKeyboardState() { return *KeyboardStateSlot(); }

void SetCurrentKeyboardState(std::shared_ptr<IKeyboardState> state) {
  // Null is replaced here so that the slot is never empty and CurrentKeyboardState can dereference
  // it unchecked.
  KeyboardStateSlot() = state ? std::move(state) : std::make_shared<NoKeysDown>();
}

ShortCut MakeShortCut(uint16_t key, ShiftState shift) {
  // A larger key would run into the modifier bits: 0x2041 would read as Shift+A.
  if (key > 0xFF) return 0;
  ShortCut result = key;
  if (shift.Contains(ShiftStateItem::Shift)) result |= kShortCutShift;
  if (shift.Contains(ShiftStateItem::Ctrl)) result |= kShortCutCtrl;
  if (shift.Contains(ShiftStateItem::Alt)) result |= kShortCutAlt;
  return result;
}

ShortCut TextToShortCut(std::u16string_view text) {
  ShortCut modifiers = 0;
  // Passes repeat until one strips nothing, which allows modifiers in any order. "Alt+Shift+A"
  // loses "Alt+" in the first pass and "Shift+" in the second, giving 0x8000 | 0x2000 | 0x41 =
  // 0xA041. A repeated modifier sets the same bit again.
  for (bool found = true; found;) {
    found = false;
    for (const ModifierName& modifier : kModifierNames) {
      // The strict size test leaves at least one character for the key, so "Ctrl+" alone is not
      // stripped and ends as 0.
      if (text.size() > modifier.name.size() && StartsWithIgnoringCase(text, modifier.name)) {
        modifiers |= modifier.bit;
        text.remove_prefix(modifier.name.size());
        found = true;
      }
    }
  }
  const std::optional<uint16_t> key = KeyOfName(text);
  // An unknown key discards the modifiers too, so a result never holds modifier bits alone.
  return key ? static_cast<ShortCut>(*key | modifiers) : 0;
}

ShiftState KeysToShiftState(uint32_t keys, const IKeyboardState& keyboard) {
  ShiftState state;
  if (keys & kMkShift) state.Include(ShiftStateItem::Shift);
  if (keys & kMkControl) state.Include(ShiftStateItem::Ctrl);
  if (keys & kMkLButton) state.Include(ShiftStateItem::Left);
  if (keys & kMkRButton) state.Include(ShiftStateItem::Right);
  if (keys & kMkMButton) state.Include(ShiftStateItem::Middle);
  if ((keys & kMkAlt) || keyboard.IsKeyDown(kVkMenu)) state.Include(ShiftStateItem::Alt);
  return state;
}

ShiftState KeyDataToShiftState(int32_t key_data, const IKeyboardState& keyboard) {
  ShiftState state;
  if (keyboard.IsKeyDown(kVkShift)) state.Include(ShiftStateItem::Shift);
  if (keyboard.IsKeyDown(kVkControl)) state.Include(ShiftStateItem::Ctrl);
  if (static_cast<uint32_t>(key_data) & 0x20000000u) state.Include(ShiftStateItem::Alt);
  return state;
}

ShiftState KeyboardStateToShiftState(const IKeyboardState& keyboard) {
  struct KeyItem {
    uint16_t key;
    ShiftStateItem item;
  };
  // Items without an entry, such as Double or Touch, are never reported from here.
  static constexpr KeyItem kItems[] = {
      {kVkShift, ShiftStateItem::Shift},   {kVkControl, ShiftStateItem::Ctrl},
      {kVkMenu, ShiftStateItem::Alt},      {kVkLButton, ShiftStateItem::Left},
      {kVkRButton, ShiftStateItem::Right}, {kVkMButton, ShiftStateItem::Middle},
  };
  ShiftState state;
  for (const KeyItem& entry : kItems) {
    if (keyboard.IsKeyDown(entry.key)) state.Include(entry.item);
  }
  return state;
}

}  // namespace qw
