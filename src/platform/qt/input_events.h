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

namespace qw::qt {

// The virtual-key code of a Qt key (letters and digits are their upper-case codes); 0 for keys
// the engine has no code for.
uint16_t VirtualKeyFromQt(int qt_key);
ShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});
// The shortcut a key event stands for: its key with Shift, Ctrl and Alt.
ShortCut ShortCutFromQt(const QKeyEvent& event);
bool IsAltGr(const QKeyEvent& event);
MouseButtons MouseButtonsFromQt(Qt::MouseButtons buttons);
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
