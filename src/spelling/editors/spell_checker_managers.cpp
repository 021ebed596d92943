#include "spelling/editors/spell_checker_managers.h"

#include "spelling/core/spell_checker_registries.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_adapters.h"
#include "spelling/editors/spell_checker_check_modes.h"

namespace qw {
namespace {

bool SpellingDisabled(Control* control) {
  for (Control* c = control; c != nullptr; c = c->Parent()) {
    if (QueryControl<IDisabledSpellChecking>(c) != nullptr) return true;
  }
  return false;
}

}  // namespace

SpellCheckerCustomManager::~SpellCheckerCustomManager() = default;

void SpellCheckerCustomManager::SetEdit(Control* control) {
  if (control == Edit() && (control != nullptr || !check_mode_)) return;
  DisconnectEdit();
  ConnectEdit(control);
}

void SpellCheckerCustomManager::CheckStart(Control* control) {
  if (!Active()) return;
  SetEdit(SpellCheckerAdapters::IsSupported(control) ? control : nullptr);
}

void SpellCheckerCustomManager::CheckFinish() { SetEdit(nullptr); }

void SpellCheckerCustomManager::EnsureEdit() {
  if (adapter_) return;
  const auto& focused = spell_checker_.Ui().focused_control;
  if (focused) CheckStart(focused());
}

SpellCheckerAdapterPtr SpellCheckerCustomManager::CreateAdapter(Control* control) {
  return SpellCheckerAdapters::CreateAdapter(control);
}

std::unique_ptr<SpellCheckerCustomCheckMode> SpellCheckerCustomManager::CreateCheckMode() {
  auto mode = std::make_unique<SpellCheckerCustomCheckMode>(spell_checker_, adapter_);
  mode->Initialize();
  return mode;
}

void SpellCheckerCustomManager::ConnectEdit(Control* control) {
  container_ = nullptr;
  if (control == nullptr || SpellingDisabled(control)) return;
  container_ = ContainerOf(control);
  SpellCheckerAdapterPtr adapter = CreateAdapter(control);
  if (!adapter || !DoCheckStart(container_)) {
    container_ = nullptr;
    return;
  }
  adapter_ = std::move(adapter);
  check_mode_ = CreateCheckMode();
}

void SpellCheckerCustomManager::DisconnectEdit() {
  if (check_mode_) {
    DoCheckFinish(container_);
    EditDisconnected();
    check_mode_.reset();
  }
  container_ = nullptr;
  adapter_.reset();
}

bool SpellCheckerCustomAutoCorrectManager::Active() const {
  return SpellChecker().AutoCorrectOptions().Active();
}

void SpellCheckerCustomAutoCorrectManager::KeyPress(char16_t key) {
  EnsureEdit();
  last_key_ = key;
}

bool SpellCheckerCustomAutoCorrectManager::DoAutoCorrect(SpellCheckerAutoCorrectCustomRule& rule,
                                                         SpellCheckerAutoCorrectWordRange& range) {
  return SpellChecker().DoAutoCorrect(rule, range);
}

void SpellCheckerCustomAutoCorrectManager::DoCheckFinish(Control* container) {
  SpellChecker().DoAutoCorrectFinish(container);
}

bool SpellCheckerCustomAutoCorrectManager::DoCheckStart(Control* container) {
  return SpellChecker().DoAutoCorrectStart(container);
}

bool SpellCheckerCustomCheckAsYouTypeManager::Active() const {
  return SpellChecker().CheckAsYouTypeOptions().Active();
}

SpellCheckerCheckAsYouTypeOptions& SpellCheckerCustomCheckAsYouTypeManager::Options() const {
  return SpellChecker().CheckAsYouTypeOptions();
}

bool SpellCheckerCustomCheckAsYouTypeManager::IsSpellCheckerReady() const {
  return SpellChecker().ActiveDictionaryCount() > 0;
}

void SpellCheckerCustomCheckAsYouTypeManager::BeginManualCheck() {
  if (++manual_check_count_ == 1) ManualCheckChanged();
}

void SpellCheckerCustomCheckAsYouTypeManager::EndManualCheck() {
  if (--manual_check_count_ == 0) ManualCheckChanged();
}

void SpellCheckerCustomCheckAsYouTypeManager::ManualCheckChanged() {
  if (manual_check_count_.load() != 0) return;
  // Restarted from the interface thread's queue, not inside the dialog's call stack.
  CustomSpellChecker& checker = SpellChecker();
  checker.UiDispatcher().Post([this, &checker, alive = std::weak_ptr<int>(alive_)] {
    if (alive.expired() || manual_check_count_.load() != 0) return;
    const auto& focused = checker.Ui().focused_control;
    CheckStart(focused ? focused() : nullptr);
  });
}

void SpellCheckerCustomCheckAsYouTypeManager::CheckFinish() {
  if (manual_check_count_.load() > 0) return;
  SpellCheckerCustomManager::CheckFinish();
}

void SpellCheckerCustomCheckAsYouTypeManager::CheckStart(Control* control) {
  if (manual_check_count_.load() > 0) return;
  SpellCheckerCustomManager::CheckStart(control);
}

void SpellCheckerCustomCheckAsYouTypeManager::ShowSpellingDialog(
    const SpellCheckerAdapterPtr& adapter) {
  SpellChecker().CheckAdapter(adapter);
}

void SpellCheckerCustomCheckAsYouTypeManager::DoCheckFinish(Control* container) {
  SpellChecker().DoCheckAsYouTypeFinish(container);
}

bool SpellCheckerCustomCheckAsYouTypeManager::DoCheckStart(Control* container) {
  return SpellChecker().DoCheckAsYouTypeStart(container);
}

void SpellCheckerCustomCheckAsYouTypeManager::EditDisconnected() {
  if (Container() != nullptr) Container()->Invalidate();
}

void SpellCheckerCheckAsYouTypeManager::ActiveChanged() {
  if (!Active()) CheckFinish();
}

bool SpellCheckerCheckAsYouTypeManager::QueryPopup(PopupMenu* popup, ScreenPoint) {
  if (Edit() == nullptr) return false;
  return SpellChecker().DoCheckAsYouTypePopup(popup);
}

}  // namespace qw
