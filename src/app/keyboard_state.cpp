#include "app/keyboard_state.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status) would clash with Qt's names: it comes after Qt.
#include <X11/XKBlib.h>

namespace qw {

KeyboardLocks ReadKeyboardLocks() {
  KeyboardLocks locks;
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return locks;
  unsigned int state = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return locks;
  locks.caps = (state & 0x1U) != 0;
  locks.num = (state & 0x2U) != 0;
  locks.scroll = (state & 0x4U) != 0;
  return locks;
}

}  // namespace qw
