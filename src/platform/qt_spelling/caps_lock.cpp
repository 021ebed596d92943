#include "platform/qt_spelling/caps_lock.h"

// Xlib's headers define macros (Bool, None, Status) that clash with Qt's and ours: they stay in
// this file.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>

namespace qw::qt {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Each call opens its own connection: the state is asked on key presses only, and Qt's own
// connection (when it has one) is not ours to use.
DisplayPtr OpenDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return nullptr;
  return DisplayPtr(XOpenDisplay(name));
}

bool LockedOn(Display* display) {
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
  return (state.locked_mods & LockMask) != 0;
}

}  // namespace

bool CapsLockOn() {
  const DisplayPtr display = OpenDisplay();
  return display != nullptr && LockedOn(display.get());
}

bool ToggleCapsLock() {
  const DisplayPtr display = OpenDisplay();
  if (display == nullptr) return false;
  const bool on = LockedOn(display.get());
  XkbLockModifiers(display.get(), XkbUseCoreKbd, LockMask, on ? 0 : LockMask);
  XSync(display.get(), False);
  return true;
}

}  // namespace qw::qt
