#include "spelling/core/spell_checker_registries.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace qw {
namespace {

struct InstanceState {
  std::mutex mutex;
  ISpellChecker* checker = nullptr;
  ISpellChecker2* checker2 = nullptr;
  ISpellChecker3* checker3 = nullptr;
  std::vector<ISpellCheckerInstanceListener*> listeners;
};

InstanceState& State() {
  static InstanceState state;
  return state;
}

std::map<std::string, SpellCheckerCreateAdapterProc, std::less<>>& Factories() {
  static std::map<std::string, SpellCheckerCreateAdapterProc, std::less<>> factories;
  return factories;
}

const SpellCheckerCreateAdapterProc* FindFactory(Control* control) {
  if (control == nullptr) return nullptr;
  auto& factories = Factories();
  for (const std::string& name : control->ClassChain()) {
    if (auto it = factories.find(name); it != factories.end()) return &it->second;
  }
  return nullptr;
}

ContextPopupHook& Hook() {
  static ContextPopupHook hook;
  return hook;
}

}  // namespace

void SpellCheckerInstance::SetInterfaces(ISpellChecker* checker, ISpellChecker2* checker2,
                                         ISpellChecker3* checker3, const void* sender) {
  std::vector<ISpellCheckerInstanceListener*> listeners;
  {
    InstanceState& state = State();
    std::lock_guard lock(state.mutex);
    state.checker = checker;
    state.checker2 = checker2;
    state.checker3 = checker3;
    listeners = state.listeners;
  }
  for (ISpellCheckerInstanceListener* listener : listeners) {
    listener->SpellCheckerInstanceChanged(sender);
  }
}

ISpellChecker* SpellCheckerInstance::SpellChecker() {
  std::lock_guard lock(State().mutex);
  return State().checker;
}

ISpellChecker2* SpellCheckerInstance::SpellChecker2() {
  std::lock_guard lock(State().mutex);
  return State().checker2;
}

ISpellChecker3* SpellCheckerInstance::SpellChecker3() {
  std::lock_guard lock(State().mutex);
  return State().checker3;
}

void SpellCheckerInstance::RegisterListener(ISpellCheckerInstanceListener* listener) {
  if (listener == nullptr) return;
  std::lock_guard lock(State().mutex);
  State().listeners.push_back(listener);
}

void SpellCheckerInstance::UnregisterListener(ISpellCheckerInstanceListener* listener) {
  std::lock_guard lock(State().mutex);
  auto& listeners = State().listeners;
  if (auto it = std::find(listeners.begin(), listeners.end(), listener); it != listeners.end()) {
    listeners.erase(it);
  }
}

int32_t SpellCheckerInstance::ListenerCount() {
  std::lock_guard lock(State().mutex);
  return static_cast<int32_t>(State().listeners.size());
}

void SpellCheckerInstance::CheckFinish() {
  if (ISpellChecker* checker = SpellChecker()) checker->CheckFinish();
}
void SpellCheckerInstance::CheckStart(Control* control) {
  if (ISpellChecker* checker = SpellChecker()) checker->CheckStart(control);
}
void SpellCheckerInstance::DrawMisspellings(Control* control, Painter& painter) {
  if (ISpellChecker* checker = SpellChecker()) checker->DrawMisspellings(control, painter);
}
void SpellCheckerInstance::LayoutChanged(Control* control) {
  if (ISpellChecker* checker = SpellChecker()) checker->LayoutChanged(control);
}
void SpellCheckerInstance::SelectionChanged(Control* control) {
  if (ISpellChecker* checker = SpellChecker()) checker->SelectionChanged(control);
}
void SpellCheckerInstance::TextChanged(Control* control) {
  if (ISpellChecker* checker = SpellChecker()) checker->TextChanged(control);
}
void SpellCheckerInstance::Undo() {
  if (ISpellChecker* checker = SpellChecker()) checker->Undo();
}

void SpellCheckerAdapters::Register(std::string_view class_name,
                                    SpellCheckerCreateAdapterProc proc) {
  auto [it, inserted] = Factories().emplace(std::string(class_name), std::move(proc));
  if (!inserted) {
    throw SpellCheckerException(u"Duplicates not allowed: " +
                                std::u16string(class_name.begin(), class_name.end()));
  }
}

void SpellCheckerAdapters::Unregister(std::string_view class_name) {
  auto& factories = Factories();
  if (auto it = factories.find(class_name); it != factories.end()) factories.erase(it);
}

SpellCheckerAdapterPtr SpellCheckerAdapters::CreateAdapter(Control* control) {
  const SpellCheckerCreateAdapterProc* factory = FindFactory(control);
  return factory != nullptr ? (*factory)(*control) : nullptr;
}

bool SpellCheckerAdapters::HasFactory(Control* control) { return FindFactory(control) != nullptr; }

bool SpellCheckerAdapters::IsSupported(Control* control) {
  if (control == nullptr || !control->HandleAllocated() || !HasFactory(control)) return false;
  if (auto* spelling = QueryControl<ISpellCheckerControl>(ContainerOf(control))) {
    return spelling->SupportsSpelling();
  }
  return true;
}

void SetContextPopupHook(ContextPopupHook hook) { Hook() = std::move(hook); }

bool CallContextPopupHook(Control* control, PopupMenu* menu, ScreenPoint point) {
  const ContextPopupHook& hook = Hook();
  return hook ? hook(control, menu, point) : false;
}

void InstallSpellCheckerContextPopupHook() {
  SetContextPopupHook([](Control*, PopupMenu* menu, ScreenPoint point) {
    ISpellChecker* checker = SpellCheckerInstance::SpellChecker();
    return checker != nullptr && checker->QueryPopup(menu, point);
  });
}

}  // namespace qw
