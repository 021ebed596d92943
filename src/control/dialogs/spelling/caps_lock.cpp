#include "control/dialogs/spelling/caps_lock.h"

// Xlib's headers define macros (Bool, None, Status) that clash with Qt's and ours: they stay in
// this file.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace qw::qt {
namespace {

// One connection for the process, opened on first use and kept: the state is asked on every
// typed word, and an X server resets itself when its last client goes (Xvfb without other
// clients would drop the lock with the connection). Qt's own connection, when it has one, is not
// ours to use. Interface thread only.
Display* TheDisplay() {
  static Display* const kDisplay = []() -> Display* {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return nullptr;
    return XOpenDisplay(name);
  }();
  return kDisplay;
}

bool LockedOn(Display* display) {
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
  return (state.locked_mods & LockMask) != 0;
}

}  // namespace

bool CapsLockOn() {
  Display* display = TheDisplay();
  return display != nullptr && LockedOn(display);
}

bool ToggleCapsLock() {
  Display* display = TheDisplay();
  if (display == nullptr) return false;
  const bool on = LockedOn(display);
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? 0 : LockMask);
  XSync(display, False);
  return true;
}

}  // namespace qw::qt
