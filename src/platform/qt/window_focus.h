// Where the keyboard goes back to when a dialog closes. A window system without a window manager
// (a bare X server) hands its input focus to nobody when a dialog's window goes, and Qt only
// remembers the widget inside a window that is active: without asking for the window again, the
// user's next keys are lost until a click brings the window back.
#pragma once

class QWidget;

namespace qw::qt {

// Activates `widget`'s window and gives `widget` the keyboard focus, when both are shown and
// enabled; nothing for null.
void ReturnKeyboardFocus(QWidget* widget);

}  // namespace qw::qt
