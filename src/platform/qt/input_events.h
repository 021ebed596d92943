// From Qt's key, mouse and drag events to the engine's keys, modifier states and drag effects.
//
// Only this layer sees Qt: the engine's controllers take what these functions return. Qt reports
// the AltGr key as the group-switch modifier, so AltGr comes from the event, not from a query.
#pragma once

#include <Qt>
#include <cstdint>

#include "platform/input/drag_drop.h"
#include "platform/input/keys.h"

class QKeyEvent;
class QWheelEvent;

namespace qw::qt {

// The virtual-key code of a Qt key as the shortcut tables store it (letters and digits are their
// upper-case codes; punctuation by its place on a US keyboard, as Qt reports the character it
// typed: Shift+8 is the 8 key); with the keypad modifier, the keypad's own codes (keypad 5 is 101,
// keypad minus 109). 0 for keys no code stands for (F25 and above, the Hyper and direction keys,
// the dead keys and the characters of other layouts).
uint16_t VirtualKeyFromQt(int qt_key, Qt::KeyboardModifiers modifiers = {});
ShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});
// The shortcut a key event stands for: its key with Shift, Ctrl and Alt.
ShortCut ShortCutFromQt(const QKeyEvent& event);
bool IsAltGr(const QKeyEvent& event);
MouseButtons MouseButtonsFromQt(Qt::MouseButtons buttons);

// A turn of the wheel: its delta in the engine's units (120 a notch, positive away from the user
// or to the right) and whether the wheel was tilted sideways.
struct WheelTurn {
  int32_t delta = 0;
  bool horizontal = false;
};
WheelTurn WheelTurnFromQt(const QWheelEvent& event);
// Qt has no scroll action: Scroll is dropped on the way to Qt.
DragDropEffects DragDropEffectsFromQt(Qt::DropActions actions);
Qt::DropActions DropActionsFromEffects(DragDropEffects effects);

// The modifier keys and mouse buttons that the running Qt application sees as down. Other keys
// are never reported down: Qt offers no query for them, and nothing in the engine asks.
class QtKeyboardState final : public IKeyboardState {
 public:
  bool IsKeyDown(uint16_t virtual_key) const override;
};

}  // namespace qw::qt
