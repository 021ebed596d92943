// An edit control as the spell checker sees it: its place among its parents, whether it has a
// window yet, its class ancestry (so that the adapter registry can find the nearest registered
// class), the spelling interfaces it offers and a notice when it goes away. The Qt layer wraps its
// widgets in this; tests make plain ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/spell_check_interfaces.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {

class Control {
 public:
  Control() = default;
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual Control* Parent() const = 0;
  // The container editor whose inner edit this control is; null for every other control.
  virtual Control* OuterContainer() const { return nullptr; }
  // Whether the native window exists; a control without one has no text to check yet.
  virtual bool HandleAllocated() const = 0;
  virtual uintptr_t Handle() const { return 0; }
  virtual bool CanFocus() const { return true; }
  virtual bool Focused() const { return false; }
  // Every windowed descendant, in tab order.
  virtual std::vector<Control*> TabOrderList() const { return {}; }
  // Class names from the control's own class up to the root class.
  virtual std::vector<std::string> ClassChain() const = 0;
  // Where the control's spelling interfaces (ISpellCheckerControl, IDisabledSpellChecking) are
  // asked for; null when it offers none.
  virtual ISpellCheckerObject* SpellingInterfaces() { return nullptr; }
  // Repaint, so that underlines appear or go.
  virtual void Invalidate() {}
  // Between screen coordinates and the control's client area (the same for a control that is
  // not on a screen).
  virtual ScreenPoint ScreenToClient(ScreenPoint point) const { return point; }
  virtual ScreenPoint ClientToScreen(ScreenPoint point) const { return point; }

  // Called with the control while it is being destroyed, before its parts go.
  EventToken AddFreeNotification(std::function<void(Control&)> handler) {
    return destroying_.Add(std::move(handler));
  }
  void RemoveFreeNotification(EventToken token) { destroying_.Remove(token); }
  bool HasFreeNotifications() const { return !destroying_.IsEmpty(); }

 protected:
  // Derived destructors call this first, while the whole control can still be asked.
  void NotifyDestroying() {
    destroying_.Invoke(*this);
    destroying_.Clear();
  }

 private:
  MulticastEvent<Control&> destroying_;
};

// The control the user sees: the container of an inner edit, else the control itself.
inline Control* ContainerOf(Control* control) {
  if (control == nullptr) return nullptr;
  Control* outer = control->OuterContainer();
  return outer != nullptr ? outer : control;
}

template <typename Interface>
Interface* QueryControl(Control* control) {
  if (control == nullptr) return nullptr;
  return dynamic_cast<Interface*>(control->SpellingInterfaces());
}

}  // namespace qw
