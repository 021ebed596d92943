// Keys, modifier states and shortcuts as the engine sees them, whatever the window system.
//
// Key codes are the classic virtual-key numbers (letters and digits are their upper-case ASCII
// codes), because documents, settings and the shortcut tables store them. A shortcut is a key code
// in the low byte plus the modifier bits Shift 0x2000, Ctrl 0x4000 and Alt 0x8000.
//
// What is down at this moment is asked of an IKeyboardState: the desktop adapter answers from the
// window system, and tests put their own in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/enum_set.h"

namespace qw {

enum class ShiftStateItem : uint8_t {
  Shift,
  Alt,
  Ctrl,
  Left,
  Right,
  Middle,
  Double,
  Touch,
  Pen,
  Command,
  Horizontal
};
using ShiftState = EnumSet<ShiftStateItem>;

// X1 and X2 are the side buttons (back and forward in a browser).
enum class MouseButton : uint8_t { Left, Right, Middle, X1, X2 };
using MouseButtons = EnumSet<MouseButton>;

using ShortCut = uint16_t;
inline constexpr ShortCut kShortCutShift = 0x2000;
inline constexpr ShortCut kShortCutCtrl = 0x4000;
inline constexpr ShortCut kShortCutAlt = 0x8000;

inline constexpr uint16_t kVkLButton = 0x01;
inline constexpr uint16_t kVkRButton = 0x02;
inline constexpr uint16_t kVkMButton = 0x04;
inline constexpr uint16_t kVkXButton1 = 0x05;
inline constexpr uint16_t kVkXButton2 = 0x06;
inline constexpr uint16_t kVkBack = 0x08;
inline constexpr uint16_t kVkTab = 0x09;
inline constexpr uint16_t kVkClear = 0x0C;  // keypad 5 without Num Lock
inline constexpr uint16_t kVkReturn = 0x0D;
inline constexpr uint16_t kVkShift = 0x10;
inline constexpr uint16_t kVkControl = 0x11;
inline constexpr uint16_t kVkMenu = 0x12;  // either Alt key
inline constexpr uint16_t kVkPause = 0x13;
inline constexpr uint16_t kVkCapital = 0x14;  // Caps Lock
inline constexpr uint16_t kVkEscape = 0x1B;
inline constexpr uint16_t kVkSpace = 0x20;
inline constexpr uint16_t kVkPrior = 0x21;
inline constexpr uint16_t kVkNext = 0x22;
inline constexpr uint16_t kVkEnd = 0x23;
inline constexpr uint16_t kVkHome = 0x24;
inline constexpr uint16_t kVkLeft = 0x25;
inline constexpr uint16_t kVkUp = 0x26;
inline constexpr uint16_t kVkRight = 0x27;
inline constexpr uint16_t kVkDown = 0x28;
inline constexpr uint16_t kVkSnapshot = 0x2C;  // Print Screen
inline constexpr uint16_t kVkInsert = 0x2D;
inline constexpr uint16_t kVkDelete = 0x2E;
inline constexpr uint16_t kVkLWin = 0x5B;
inline constexpr uint16_t kVkRWin = 0x5C;
inline constexpr uint16_t kVkApps = 0x5D;       // the context-menu key
inline constexpr uint16_t kVkNumpad0 = 0x60;    // keypad 1 to 9 follow
inline constexpr uint16_t kVkMultiply = 0x6A;   // keypad *
inline constexpr uint16_t kVkAdd = 0x6B;        // keypad +
inline constexpr uint16_t kVkSeparator = 0x6C;  // keypad , (where the keypad has one)
inline constexpr uint16_t kVkSubtract = 0x6D;   // keypad -
inline constexpr uint16_t kVkDecimal = 0x6E;    // keypad .
inline constexpr uint16_t kVkDivide = 0x6F;     // keypad /
inline constexpr uint16_t kVkF1 = 0x70;         // F2 to F24 follow
inline constexpr uint16_t kVkNumLock = 0x90;
inline constexpr uint16_t kVkScroll = 0x91;  // Scroll Lock
inline constexpr uint16_t kVkRMenu = 0xA5;   // the right Alt key (AltGr)
// The keys whose label depends on the layout, by their place on a US keyboard.
inline constexpr uint16_t kVkOem1 = 0xBA;       // ; :
inline constexpr uint16_t kVkOemPlus = 0xBB;    // = +
inline constexpr uint16_t kVkOemComma = 0xBC;   // , <
inline constexpr uint16_t kVkOemMinus = 0xBD;   // - _
inline constexpr uint16_t kVkOemPeriod = 0xBE;  // . >
inline constexpr uint16_t kVkOem2 = 0xBF;       // / ?
inline constexpr uint16_t kVkOem3 = 0xC0;       // ` ~
inline constexpr uint16_t kVkOem4 = 0xDB;       // [ {
inline constexpr uint16_t kVkOem5 = 0xDC;       // \ |
inline constexpr uint16_t kVkOem6 = 0xDD;       // ] }
inline constexpr uint16_t kVkOem7 = 0xDE;       // ' "

// Mouse-message key flags, as drag-and-drop reports them.
inline constexpr uint32_t kMkLButton = 0x01;
inline constexpr uint32_t kMkRButton = 0x02;
inline constexpr uint32_t kMkShift = 0x04;
inline constexpr uint32_t kMkControl = 0x08;
inline constexpr uint32_t kMkMButton = 0x10;
inline constexpr uint32_t kMkAlt = 0x20;

class IKeyboardState {
 public:
  virtual ~IKeyboardState() = default;
  // Whether the key or mouse button is down at this moment.
  virtual bool IsKeyDown(uint16_t virtual_key) const = 0;
};

// The state in effect: the desktop adapter's once the program has installed it, otherwise one
// where nothing is down. Setting nullptr restores that default. Meant for start-up and tests.
IKeyboardState& CurrentKeyboardState();
void SetCurrentKeyboardState(std::shared_ptr<IKeyboardState> state);

// The key with the modifier bits of `shift`; 0 when the key does not fit the low byte.
ShortCut MakeShortCut(uint16_t key, ShiftState shift);

// Parses "Ctrl+Shift+A", "Alt+F4", "Del" and one-character texts ("a" is the A key); modifier and
// key names compare without regard to case. 0 when the text names no key.
ShortCut TextToShortCut(std::u16string_view text);

// Shift, Ctrl and mouse buttons from mouse-message flags; Alt from its flag or from the keyboard.
ShiftState KeysToShiftState(uint32_t keys, const IKeyboardState& keyboard);
// Shift and Ctrl as they are down now; Alt from bit 29 of a key message's data.
ShiftState KeyDataToShiftState(int32_t key_data, const IKeyboardState& keyboard);
// Modifiers and mouse buttons as they are down now.
ShiftState KeyboardStateToShiftState(const IKeyboardState& keyboard);

}  // namespace qw
