// The Caps Lock state, read and switched through XKB on the X11 display. Without a display
// (Wayland, the offscreen platform with no DISPLAY) Caps Lock reads as off and cannot be switched.
#pragma once

namespace qw::qt {

bool CapsLockOn();
// Switches Caps Lock to the other state; false when there is no display to ask.
bool ToggleCapsLock();

}  // namespace qw::qt
