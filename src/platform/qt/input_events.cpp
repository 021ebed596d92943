/*
 * Translates Qt's key, mouse, wheel and drag values into the engine's codes and sets. A key is
 * looked up in stages, first as a keypad key, then by arithmetic for letters, digits and function
 * keys, then in a table of named keys. A shortcut joins that code with the shift state of the same
 * event. The conversions keep no state, and the keyboard query asks Qt anew on each call.
 */
#include "platform/qt/input_events.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <array>

namespace qw::qt {
namespace {

// One row of the key tables. Several Qt keys can share a virtual key, so the tables can be read
// only from Qt to the engine.
struct KeyPair {
  int qt_key;
  uint16_t virtual_key;
};

// Searched from the top, with the first match winning, so a Qt key should have one row only.
// Letters, digits and function keys are absent because VirtualKeyFromQt computes them before it
// looks here. Qt reports Shift+Tab as Backtab, which maps to the Tab key and leaves the difference
// to the shift state. A row with a character such as '1' uses its ASCII value, as the digit keys'
// codes do: Key_Exclam gives 49.
constexpr std::array kNamedKeys = {
    KeyPair{Qt::Key_Backspace, kVkBack},
    KeyPair{Qt::Key_Tab, kVkTab},
    KeyPair{Qt::Key_Backtab, kVkTab},
    KeyPair{Qt::Key_Return, kVkReturn},
    KeyPair{Qt::Key_Enter, kVkReturn},
    KeyPair{Qt::Key_Shift, kVkShift},
    KeyPair{Qt::Key_Control, kVkControl},
    KeyPair{Qt::Key_Alt, kVkMenu},
    KeyPair{Qt::Key_AltGr, kVkRMenu},
    KeyPair{Qt::Key_Escape, kVkEscape},
    KeyPair{Qt::Key_Space, kVkSpace},
    KeyPair{Qt::Key_PageUp, kVkPrior},
    KeyPair{Qt::Key_PageDown, kVkNext},
    KeyPair{Qt::Key_End, kVkEnd},
    KeyPair{Qt::Key_Home, kVkHome},
    KeyPair{Qt::Key_Left, kVkLeft},
    KeyPair{Qt::Key_Up, kVkUp},
    KeyPair{Qt::Key_Right, kVkRight},
    KeyPair{Qt::Key_Down, kVkDown},
    KeyPair{Qt::Key_Insert, kVkInsert},
    KeyPair{Qt::Key_Delete, kVkDelete},
    KeyPair{Qt::Key_Clear, kVkClear},
    KeyPair{Qt::Key_Pause, kVkPause},
    KeyPair{Qt::Key_Print, kVkSnapshot},
    KeyPair{Qt::Key_SysReq, kVkSnapshot},
    KeyPair{Qt::Key_CapsLock, kVkCapital},
    KeyPair{Qt::Key_NumLock, kVkNumLock},
    KeyPair{Qt::Key_ScrollLock, kVkScroll},
    KeyPair{Qt::Key_Menu, kVkApps},
    // On Linux Qt reports the Windows logo keys as Meta (Super).
    KeyPair{Qt::Key_Meta, kVkLWin},
    KeyPair{Qt::Key_Super_L, kVkLWin},
    KeyPair{Qt::Key_Super_R, kVkRWin},
    KeyPair{Qt::Key_Help, 0x2F},
    KeyPair{Qt::Key_Select, 0x29},
    KeyPair{Qt::Key_Printer, 0x2A},
    KeyPair{Qt::Key_Execute, 0x2B},
    KeyPair{Qt::Key_Cancel, 0x03},
    KeyPair{Qt::Key_Sleep, 0x5F},
    KeyPair{Qt::Key_Play, 0xFA},
    KeyPair{Qt::Key_Zoom, 0xFB},
    // The browser, volume, media and launch keys.
    KeyPair{Qt::Key_Back, 0xA6},
    KeyPair{Qt::Key_Forward, 0xA7},
    KeyPair{Qt::Key_Refresh, 0xA8},
    KeyPair{Qt::Key_Stop, 0xA9},
    KeyPair{Qt::Key_Search, 0xAA},
    KeyPair{Qt::Key_Favorites, 0xAB},
    KeyPair{Qt::Key_HomePage, 0xAC},
    KeyPair{Qt::Key_VolumeMute, 0xAD},
    KeyPair{Qt::Key_VolumeDown, 0xAE},
    KeyPair{Qt::Key_VolumeUp, 0xAF},
    KeyPair{Qt::Key_MediaNext, 0xB0},
    KeyPair{Qt::Key_MediaPrevious, 0xB1},
    KeyPair{Qt::Key_MediaStop, 0xB2},
    KeyPair{Qt::Key_MediaPlay, 0xB3},
    KeyPair{Qt::Key_MediaTogglePlayPause, 0xB3},
    KeyPair{Qt::Key_LaunchMail, 0xB4},
    KeyPair{Qt::Key_LaunchMedia, 0xB5},
    KeyPair{Qt::Key_Launch0, 0xB6},
    KeyPair{Qt::Key_Launch1, 0xB7},
    // The input-method keys of Japanese and Korean keyboards.
    KeyPair{Qt::Key_Kana_Lock, 0x15},
    KeyPair{Qt::Key_Katakana, 0x15},
    KeyPair{Qt::Key_Hiragana, 0x15},
    KeyPair{Qt::Key_Hiragana_Katakana, 0x15},
    KeyPair{Qt::Key_Hangul, 0x15},
    KeyPair{Qt::Key_Hangul_Hanja, 0x19},
    KeyPair{Qt::Key_Kanji, 0x19},
    KeyPair{Qt::Key_Henkan, 0x1C},
    KeyPair{Qt::Key_Muhenkan, 0x1D},
    KeyPair{Qt::Key_Mode_switch, 0x1F},
    // Punctuation and the shifted characters of a US keyboard: the key that types them.
    KeyPair{Qt::Key_Exclam, '1'},
    KeyPair{Qt::Key_At, '2'},
    KeyPair{Qt::Key_NumberSign, '3'},
    KeyPair{Qt::Key_Dollar, '4'},
    KeyPair{Qt::Key_Percent, '5'},
    KeyPair{Qt::Key_AsciiCircum, '6'},
    KeyPair{Qt::Key_Ampersand, '7'},
    KeyPair{Qt::Key_Asterisk, '8'},
    KeyPair{Qt::Key_ParenLeft, '9'},
    KeyPair{Qt::Key_ParenRight, '0'},
    KeyPair{Qt::Key_Semicolon, kVkOem1},
    KeyPair{Qt::Key_Colon, kVkOem1},
    KeyPair{Qt::Key_Equal, kVkOemPlus},
    KeyPair{Qt::Key_Plus, kVkOemPlus},
    KeyPair{Qt::Key_Comma, kVkOemComma},
    KeyPair{Qt::Key_Less, kVkOemComma},
    KeyPair{Qt::Key_Minus, kVkOemMinus},
    KeyPair{Qt::Key_Underscore, kVkOemMinus},
    KeyPair{Qt::Key_Period, kVkOemPeriod},
    KeyPair{Qt::Key_Greater, kVkOemPeriod},
    KeyPair{Qt::Key_Slash, kVkOem2},
    KeyPair{Qt::Key_Question, kVkOem2},
    KeyPair{Qt::Key_QuoteLeft, kVkOem3},
    KeyPair{Qt::Key_AsciiTilde, kVkOem3},
    KeyPair{Qt::Key_BracketLeft, kVkOem4},
    KeyPair{Qt::Key_BraceLeft, kVkOem4},
    KeyPair{Qt::Key_Backslash, kVkOem5},
    KeyPair{Qt::Key_Bar, kVkOem5},
    KeyPair{Qt::Key_BracketRight, kVkOem6},
    KeyPair{Qt::Key_BraceRight, kVkOem6},
    KeyPair{Qt::Key_Apostrophe, kVkOem7},
    KeyPair{Qt::Key_QuoteDbl, kVkOem7},
};

// Keys of the numeric keypad, which Qt reports as the characters they type with the keypad
// modifier; without Num Lock they are the navigation keys, which keep their own codes.
constexpr std::array kKeypadKeys = {
    KeyPair{Qt::Key_Asterisk, kVkMultiply}, KeyPair{Qt::Key_Plus, kVkAdd},
    KeyPair{Qt::Key_Comma, kVkSeparator},   KeyPair{Qt::Key_Minus, kVkSubtract},
    KeyPair{Qt::Key_Period, kVkDecimal},    KeyPair{Qt::Key_Slash, kVkDivide},
    KeyPair{Qt::Key_Equal, kVkOemPlus},
};

}  // namespace

// The keypad has to be tested first, because Qt uses the same key values for it as for the main
// keys. Key_Plus gives kVkAdd with the keypad modifier and kVkOemPlus without it.
uint16_t VirtualKeyFromQt(int qt_key, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    // The digits are consecutive on both sides, so keypad 7 is kVkNumpad0 + 7, that is 103.
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
      return static_cast<uint16_t>(kVkNumpad0 + (qt_key - Qt::Key_0));
    // A keypad key without a row here falls through to the general lookup: the keypad's Enter ends
    // as kVkReturn, and its Home without Num Lock as kVkHome.
    for (const KeyPair& pair : kKeypadKeys)
      if (pair.qt_key == qt_key) return pair.virtual_key;
  }
  // Key_A is 65 whether or not Shift is held, so the case of a letter shows only in the shift
  // state.
  if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
      (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
    return static_cast<uint16_t>(qt_key);  // Qt uses the same codes for these
  }
  // Both sides number the function keys without gaps: F5 is kVkF1 + 4, that is 116.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) {
    return static_cast<uint16_t>(kVkF1 + (qt_key - Qt::Key_F1));
  }
  for (const KeyPair& pair : kNamedKeys) {
    if (pair.qt_key == qt_key) return pair.virtual_key;
  }
  return 0;
}

// Flags without a counterpart here are dropped, among them Meta, the keypad and group-switch
// modifiers and the two extra mouse buttons. A caller that needs the extra buttons gets them from
// MouseButtonsFromQt.
ShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  ShiftState state;
  if (modifiers & Qt::ShiftModifier) state.Include(ShiftStateItem::Shift);
  if (modifiers & Qt::ControlModifier) state.Include(ShiftStateItem::Ctrl);
  if (modifiers & Qt::AltModifier) state.Include(ShiftStateItem::Alt);
  if (buttons & Qt::LeftButton) state.Include(ShiftStateItem::Left);
  if (buttons & Qt::RightButton) state.Include(ShiftStateItem::Right);
  if (buttons & Qt::MiddleButton) state.Include(ShiftStateItem::Middle);
  return state;
}

// The keypad modifier affects the key code but not the shift state, so Ctrl with the keypad's plus
// and Ctrl with the main plus are different shortcuts. A key that has no code leaves 0 as the key
// part.
ShortCut ShortCutFromQt(const QKeyEvent& event) {
  return MakeShortCut(VirtualKeyFromQt(event.key(), event.modifiers()),
                      ShiftStateFromQt(event.modifiers()));
}

// The modifier covers other keys pressed while AltGr is held. The key test covers the event of
// AltGr itself, which need not carry the modifier.
bool IsAltGr(const QKeyEvent& event) {
  return event.modifiers().testFlag(Qt::GroupSwitchModifier) || event.key() == Qt::Key_AltGr;
}

MouseButtons MouseButtonsFromQt(Qt::MouseButtons buttons) {
  MouseButtons result;
  if (buttons & Qt::LeftButton) result.Include(MouseButton::Left);
  if (buttons & Qt::RightButton) result.Include(MouseButton::Right);
  if (buttons & Qt::MiddleButton) result.Include(MouseButton::Middle);
  if (buttons & Qt::XButton1) result.Include(MouseButton::X1);
  if (buttons & Qt::XButton2) result.Include(MouseButton::X2);
  return result;
}

// Qt's angle delta is in eighths of a degree, 120 for the usual notch of 15 degrees: the
// engine's unit. Qt counts a sideways tilt to the left as positive, the engine to the right.
WheelTurn WheelTurnFromQt(const QWheelEvent& event) {
  const QPoint angle = event.angleDelta();
  // A turn counts as sideways only when it has no vertical part. A delta of x 120, y 0 gives -120
  // sideways, while x 30, y 120 gives 120 upright and the x part is dropped. No movement at all
  // gives 0, upright.
  if (angle.y() == 0 && angle.x() != 0) return {-angle.x(), true};
  return {angle.y(), false};
}

// Each action is tested by its bits, so Qt's TargetMoveAction, which contains the bit of
// MoveAction, also comes out as Move. IgnoreAction has no bits and gives an empty set.
DragDropEffects DragDropEffectsFromQt(Qt::DropActions actions) {
  DragDropEffects effects;
  if (actions & Qt::CopyAction) effects.Include(DragDropEffect::Copy);
  if (actions & Qt::MoveAction) effects.Include(DragDropEffect::Move);
  if (actions & Qt::LinkAction) effects.Include(DragDropEffect::Link);
  return effects;
}

Qt::DropActions DropActionsFromEffects(DragDropEffects effects) {
  // Starts out empty, which is Qt's IgnoreAction, and stays so when none of the three effects is
  // allowed.
  Qt::DropActions actions;
  if (effects.Contains(DragDropEffect::Copy)) actions |= Qt::CopyAction;
  if (effects.Contains(DragDropEffect::Move)) actions |= Qt::MoveAction;
  if (effects.Contains(DragDropEffect::Link)) actions |= Qt::LinkAction;
  return actions;
}

bool QtKeyboardState::IsKeyDown(uint16_t virtual_key) const {
  // This asks for the keys held at the moment of the call. The mouse buttons on the next line are
  // instead as of the events Qt has processed so far.
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (virtual_key) {
    case kVkShift:
      return modifiers.testFlag(Qt::ShiftModifier);
    case kVkControl:
      return modifiers.testFlag(Qt::ControlModifier);
    case kVkMenu:
      return modifiers.testFlag(Qt::AltModifier);
    // Answered from the group-switch modifier alone, so holding plain Alt reports kVkMenu as down
    // but not this key.
    case kVkRMenu:
      return modifiers.testFlag(Qt::GroupSwitchModifier);
    case kVkLButton:
      return buttons.testFlag(Qt::LeftButton);
    case kVkRButton:
      return buttons.testFlag(Qt::RightButton);
    case kVkMButton:
      return buttons.testFlag(Qt::MiddleButton);
    case kVkXButton1:
      return buttons.testFlag(Qt::XButton1);
    case kVkXButton2:
      return buttons.testFlag(Qt::XButton2);
    default:
      return false;
  }
}

}  // namespace qw::qt
