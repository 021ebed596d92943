// The managers that follow the keyboard focus: each connects to the focused edit control when an
// adapter can be made for it, creates a check mode for it and lets it go when the focus leaves.
// The autocorrect manager applies the autocorrect rules to typed words; the check-as-you-type
// manager keeps the manual-check count and the connection, and underlines the focused box's
// misspelled words through its check-as-you-type mode.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {

class CustomSpellChecker;
class SpellCheckerCustomCheckMode;
class SpellCheckerCheckAsYouTypeOptions;
class SpellCheckerAutoCorrectCustomRule;
class SpellCheckerCheckAsYouTypeMode;
class SpellCheckerMisspelledWord;
class SpellCheckerPainter;
class ISpellCheckerCheckAsYouTypeAdapter;
class ISpellCheckerUnderlineCanvas;
struct SpellCheckerMenuEntry;

// The point a context menu asked for from the keyboard has.
inline constexpr ScreenPoint kSpellCheckerKeyboardPoint{-1, -1};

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
  virtual void KeyDown(uint16_t, SpellCheckerModifiers) {}
  virtual void KeyUp(uint16_t, SpellCheckerModifiers) {}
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

// The checker's own check-as-you-type manager: it connects a check-as-you-type mode to the
// focused box, forwards the box's changes to it, draws its underlines with the painter and
// builds and answers the spelling context menu of an underlined word.
class SpellCheckerCheckAsYouTypeManager final : public SpellCheckerCustomCheckAsYouTypeManager {
 public:
  explicit SpellCheckerCheckAsYouTypeManager(CustomSpellChecker& spell_checker);
  ~SpellCheckerCheckAsYouTypeManager() override;

  ISpellCheckerCheckAsYouTypeAdapter* CheckAsYouTypeAdapter() const;
  SpellCheckerCheckAsYouTypeMode* AsYouTypeMode() const;
  SpellCheckerPainter& Painter() const { return *painter_; }

  // The copy of the word the context menu was asked for; none when it was not on a word.
  const SpellCheckerMisspelledWord* MisspelledItem() const { return misspelled_item_.get(); }
  void SetMisspelledItem(const SpellCheckerMisspelledWord* value);
  // The underlined word at the point (client coordinates; kSpellCheckerKeyboardPoint for the
  // word at the caret) becomes the misspelled item; true when there is one.
  bool FindMisspelledItem(ScreenPoint client_point);
  // The menu entries for the misspelled item.
  std::vector<SpellCheckerMenuEntry> CreateInternalPopupMenu();
  // What a menu entry does, by its tag.
  void MenuItemClick(int32_t tag);

  void ActiveChanged() override;
  void OptionsChanged() override;
  void Refresh(ChangeType change_type) override;
  // The document's painter is not the boxes': boxes draw through DrawMisspellingsOn.
  void DrawMisspellings(Control*, qw::Painter&) override {}
  void DrawMisspellingsOn(Control* control, ISpellCheckerUnderlineCanvas& canvas);
  void LayoutChanged(Control* control) override;
  // `point` is in screen coordinates, kSpellCheckerKeyboardPoint from the keyboard.
  bool QueryPopup(PopupMenu* popup, ScreenPoint point) override;
  void SelectionChanged(Control* control) override;
  void TextChanged(Control* control) override;

 protected:
  [[nodiscard]] SpellCheckerAdapterPtr CreateAdapter(Control* control) override;
  std::unique_ptr<SpellCheckerCustomCheckMode> CreateCheckMode() override;
  void EditDisconnected() override;
  void ManualCheckChanged() override;

 private:
  std::unique_ptr<SpellCheckerMisspelledWord> misspelled_item_;
  std::unique_ptr<SpellCheckerPainter> painter_;
};

}  // namespace qw
