// The two process-wide registries that connect the spell checker with controls that do not know
// its class: the one checker of the process, seen through its three service interfaces, with the
// listeners told when it changes; and the adapter factories by control class. Also the hook
// through which controls offer their context-menu request to the checker first.
//
// Everything here is used on the interface thread; the checker references are guarded all the
// same, because an editor's background formatter may read the service it took earlier.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {

// Told when the registered checker changes; `sender` is the new checker object, null when it
// went away.
class ISpellCheckerInstanceListener {
 public:
  virtual ~ISpellCheckerInstanceListener() = default;
  virtual void SpellCheckerInstanceChanged(const void* sender) = 0;
};

class SpellCheckerInstance {
 public:
  SpellCheckerInstance() = delete;

  // Each reference takes the object's interface of that kind, or none; then every listener is
  // called in registration order. Null clears all three.
  template <typename T>
  static void SetInstance(T* instance) {
    SetInterfaces(dynamic_cast<ISpellChecker*>(instance), dynamic_cast<ISpellChecker2*>(instance),
                  dynamic_cast<ISpellChecker3*>(instance), dynamic_cast<const void*>(instance));
  }
  static void SetInstance(std::nullptr_t) { SetInterfaces(nullptr, nullptr, nullptr, nullptr); }

  static ISpellChecker* SpellChecker();
  static ISpellChecker2* SpellChecker2();
  static ISpellChecker3* SpellChecker3();

  // The same listener may be registered twice; it is then called twice.
  static void RegisterListener(ISpellCheckerInstanceListener* listener);
  // Removes the first registration of the listener.
  static void UnregisterListener(ISpellCheckerInstanceListener* listener);
  static int32_t ListenerCount();

  // Forwarded to the registered checker; nothing without one.
  static void CheckFinish();
  static void CheckStart(Control* control);
  static void DrawMisspellings(Control* control, Painter& painter);
  static void LayoutChanged(Control* control);
  static void SelectionChanged(Control* control);
  static void TextChanged(Control* control);
  static void Undo();

 private:
  static void SetInterfaces(ISpellChecker* checker, ISpellChecker2* checker2,
                            ISpellChecker3* checker3, const void* sender);
};

using SpellCheckerCreateAdapterProc = std::function<SpellCheckerAdapterPtr(Control& control)>;

class SpellCheckerAdapters {
 public:
  SpellCheckerAdapters() = delete;

  // A class registered twice throws.
  static void Register(std::string_view class_name, SpellCheckerCreateAdapterProc proc);
  static void Unregister(std::string_view class_name);
  // The factory of the nearest registered class in the control's ancestry; null when none.
  [[nodiscard]] static SpellCheckerAdapterPtr CreateAdapter(Control* control);
  // A control with a window and a factory; a container (or the control) that offers
  // ISpellCheckerControl decides itself.
  static bool IsSupported(Control* control);
  static bool HasFactory(Control* control);
};

// What a control calls before it shows its own context menu: true when the checker showed its
// menu instead.
using ContextPopupHook = std::function<bool(Control* control, PopupMenu* menu, ScreenPoint point)>;
void SetContextPopupHook(ContextPopupHook hook);
bool CallContextPopupHook(Control* control, PopupMenu* menu, ScreenPoint point);
// Installs the spell checker's hook: the registered checker's QueryPopup, false without one.
void InstallSpellCheckerContextPopupHook();

}  // namespace qw
