// The lock keys for the status bar: from XKB where the program runs on X11, else all off.
#pragma once

namespace qw {

struct KeyboardLocks {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

KeyboardLocks ReadKeyboardLocks();

}  // namespace qw
