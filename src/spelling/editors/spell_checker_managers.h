// The managers that follow the keyboard focus: each connects to the focused edit control when an
// adapter can be made for it, creates a check mode for it and lets it go when the focus leaves.
// The autocorrect manager applies the autocorrect rules to typed words; the check-as-you-type
// manager here keeps the manual-check count and the connection (underlining in edit boxes is the
// check-as-you-type mode's, which this program does not draw).
#pragma once

#include <atomic>
#include <memory>

#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {

class CustomSpellChecker;
class SpellCheckerCustomCheckMode;
class SpellCheckerCheckAsYouTypeOptions;
class SpellCheckerAutoCorrectCustomRule;

class SpellCheckerCustomManager {
 public:
  explicit SpellCheckerCustomManager(CustomSpellChecker& spell_checker)
      : spell_checker_(spell_checker) {}
  virtual ~SpellCheckerCustomManager();
  SpellCheckerCustomManager(const SpellCheckerCustomManager&) = delete;
  SpellCheckerCustomManager& operator=(const SpellCheckerCustomManager&) = delete;

  CustomSpellChecker& SpellChecker() const { return spell_checker_; }
  virtual bool Active() const { return false; }
  Control* Edit() const { return adapter_ ? adapter_->GetEdit() : nullptr; }
  void SetEdit(Control* control);
  const SpellCheckerAdapterPtr& Adapter() const { return adapter_; }
  SpellCheckerCustomCheckMode* CheckMode() const { return check_mode_.get(); }
  Control* Container() const { return container_; }

  virtual void ActiveChanged() = 0;
  virtual void OptionsChanged() = 0;
  virtual void CheckFinish();
  virtual void CheckStart(Control* control);
  // Connects to the focused control when nothing is connected.
  virtual void EnsureEdit();

 protected:
  [[nodiscard]] virtual SpellCheckerAdapterPtr CreateAdapter(Control* control);
  virtual void EditDisconnected() {}
  virtual void DoCheckFinish(Control* container) = 0;
  virtual bool DoCheckStart(Control* container) = 0;
  virtual std::unique_ptr<SpellCheckerCustomCheckMode> CreateCheckMode();
  virtual void DisconnectEdit();
  virtual void ConnectEdit(Control* control);

 private:
  CustomSpellChecker& spell_checker_;
  std::unique_ptr<SpellCheckerCustomCheckMode> check_mode_;
  Control* container_ = nullptr;
  SpellCheckerAdapterPtr adapter_;
};

class SpellCheckerCustomAutoCorrectManager : public SpellCheckerCustomManager {
 public:
  using SpellCheckerCustomManager::SpellCheckerCustomManager;

  bool Active() const override;
  virtual void KeyPress(char16_t key);
  virtual void UndoLastCorrection() {}
  char16_t LastKey() const { return last_key_; }

 protected:
  bool DoAutoCorrect(SpellCheckerAutoCorrectCustomRule& rule,
                     SpellCheckerAutoCorrectWordRange& range);
  void DoCheckFinish(Control* container) override;
  bool DoCheckStart(Control* container) override;

 private:
  char16_t last_key_ = 0;
};

class SpellCheckerCustomCheckAsYouTypeManager : public SpellCheckerCustomManager {
 public:
  using SpellCheckerCustomManager::SpellCheckerCustomManager;

  bool Active() const override;
  void BeginManualCheck();
  void EndManualCheck();
  int32_t ManualCheckCount() const { return manual_check_count_.load(); }
  bool IsSpellCheckerReady() const;
  SpellCheckerCheckAsYouTypeOptions& Options() const;
  // While a manual check runs, focus changes connect nothing.
  void CheckFinish() override;
  void CheckStart(Control* control) override;

  virtual void ShowSpellingDialog(const SpellCheckerAdapterPtr& adapter);
  virtual void KeyDown(uint16_t, ShiftState) {}
  virtual void KeyUp(uint16_t, ShiftState) {}
  virtual void Refresh(ChangeType change_type) = 0;
  virtual void DrawMisspellings(Control* control, Painter& painter) = 0;
  virtual void LayoutChanged(Control* control) = 0;
  virtual bool QueryPopup(PopupMenu* popup, ScreenPoint point) = 0;
  virtual void SelectionChanged(Control* control) = 0;
  virtual void TextChanged(Control* control) = 0;

 protected:
  virtual void ManualCheckChanged();
  void DoCheckFinish(Control* container) override;
  bool DoCheckStart(Control* container) override;
  void EditDisconnected() override;

 private:
  std::atomic<int32_t> manual_check_count_{0};
  // Queued restarts run only while the manager exists.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The checker's own check-as-you-type manager: it follows the focus and the manual checks;
// edit boxes are not underlined, so drawing, layout and text changes need nothing.
class SpellCheckerCheckAsYouTypeManager final : public SpellCheckerCustomCheckAsYouTypeManager {
 public:
  using SpellCheckerCustomCheckAsYouTypeManager::SpellCheckerCustomCheckAsYouTypeManager;

  void ActiveChanged() override;
  void OptionsChanged() override {}
  void Refresh(ChangeType) override {}
  void DrawMisspellings(Control*, Painter&) override {}
  void LayoutChanged(Control*) override {}
  bool QueryPopup(PopupMenu* popup, ScreenPoint point) override;
  void SelectionChanged(Control*) override {}
  void TextChanged(Control*) override {}
};

}  // namespace qw
