// Autocorrect as the user types: four rules (the replacement table, an accidental Caps Lock, two
// initial capitals, a capital at a sentence start) tried in that order on the word before the
// caret, the engine that runs them over a text controller, and the manager that runs the engine
// in the edit box that has the focus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_core.h"
#include "spelling/editors/spell_checker_managers.h"

namespace qw {

class CustomSpellChecker;

class SpellCheckerAutoCorrectCustomRule : public ISpellCheckerAutoCorrectCustomRule {
 public:
  // The options are read through a weak link: none once they are gone.
  SpellCheckerAutoCorrectCustomRule(CustomSpellChecker& checker,
                                    std::weak_ptr<SpellCheckerAutoCorrectOptions> options);

  virtual bool Active() const { return false; }
  void AfterCorrect() override {}
  // True when the rule corrects; `info.word` then holds the correction.
  virtual bool IsCheckWord(ISpellCheckTextController& controller,
                           SpellCheckerAutoCorrectWordInfo& info) = 0;
  // Whether the rules after this one are still tried once it corrected.
  virtual bool IsTerminating() const { return true; }
  void Undo() override {}

  bool IsWordDelimiter(char16_t c) const {
    return word_delimiters_.find(c) != std::u16string::npos;
  }
  const std::u16string& WordDelimiters() const { return word_delimiters_; }
  void SetWordDelimiters(std::u16string value) { word_delimiters_ = std::move(value); }
  std::shared_ptr<SpellCheckerAutoCorrectOptions> Options() const { return options_.lock(); }

  // The 36 delimiters every rule starts with.
  static std::u16string DefaultWordDelimiters();

 protected:
  CustomSpellChecker& Checker() const { return checker_; }

 private:
  CustomSpellChecker& checker_;
  std::weak_ptr<SpellCheckerAutoCorrectOptions> options_;
  std::u16string word_delimiters_;
};

class SpellCheckerCorrectReplaceTextAsYouTypeRule final : public SpellCheckerAutoCorrectCustomRule {
 public:
  SpellCheckerCorrectReplaceTextAsYouTypeRule(
      CustomSpellChecker& checker, std::weak_ptr<SpellCheckerAutoCorrectOptions> options);
  bool Active() const override;
  bool IsCheckWord(ISpellCheckTextController& controller,
                   SpellCheckerAutoCorrectWordInfo& info) override;
  bool IsTerminating() const override { return false; }
};

class SpellCheckerCorrectCapsLockRule final : public SpellCheckerAutoCorrectCustomRule {
 public:
  using SpellCheckerAutoCorrectCustomRule::SpellCheckerAutoCorrectCustomRule;
  bool Active() const override;
  bool IsCheckWord(ISpellCheckTextController& controller,
                   SpellCheckerAutoCorrectWordInfo& info) override;
  void AfterCorrect() override;
};

class SpellCheckerCorrectInitialCapsRule final : public SpellCheckerAutoCorrectCustomRule {
 public:
  using SpellCheckerAutoCorrectCustomRule::SpellCheckerAutoCorrectCustomRule;
  bool Active() const override;
  bool IsCheckWord(ISpellCheckTextController& controller,
                   SpellCheckerAutoCorrectWordInfo& info) override;
  // Keeps the word as typed among the exceptions when AutoInclude is on.
  void Undo() override;

 private:
  std::u16string prev_word_;
};

class SpellCheckerCorrectSentenceCapsRule final : public SpellCheckerAutoCorrectCustomRule {
 public:
  SpellCheckerCorrectSentenceCapsRule(CustomSpellChecker& checker,
                                      std::weak_ptr<SpellCheckerAutoCorrectOptions> options);
  bool Active() const override;
  bool IsCheckWord(ISpellCheckTextController& controller,
                   SpellCheckerAutoCorrectWordInfo& info) override;
  // Keeps the abbreviation before the word among the exceptions when AutoInclude is on.
  void Undo() override;
  const std::u16string& SentenceDelimiters() const { return sentence_delimiters_; }

 private:
  std::u16string prev_word_;
  std::u16string sentence_delimiters_;
};

class SpellCheckerAutoCorrectEngine {
 public:
  using CheckEvent = std::function<bool(SpellCheckerAutoCorrectCustomRule& rule,
                                        SpellCheckerAutoCorrectWordInfo& info)>;

  SpellCheckerAutoCorrectEngine(CustomSpellChecker& checker,
                                SpellCheckTextControllerPtr text_controller);

  // Clears `info.rule`, then lets each rule correct `info.word`.
  void Check(SpellCheckerAutoCorrectWordInfo& info);
  void PopulateRules();

  bool IgnoreCaretReturn() const { return ignore_caret_return_; }
  void SetIgnoreCaretReturn(bool value) { ignore_caret_return_ = value; }
  const SpellCheckTextControllerPtr& TextController() const { return text_controller_; }
  void SetOnCheckEvent(CheckEvent handler) { on_check_event_ = std::move(handler); }
  const std::vector<std::shared_ptr<SpellCheckerAutoCorrectCustomRule>>& Rules() const {
    return rules_;
  }

 private:
  bool DoCheck(SpellCheckerAutoCorrectCustomRule& rule, SpellCheckerAutoCorrectWordInfo& info);
  bool TryRule(SpellCheckerAutoCorrectCustomRule& rule, SpellCheckerAutoCorrectWordInfo& info);

  CustomSpellChecker& checker_;
  bool ignore_caret_return_ = false;
  std::vector<std::shared_ptr<SpellCheckerAutoCorrectCustomRule>> rules_;
  SpellCheckTextControllerPtr text_controller_;
  CheckEvent on_check_event_;
};

using SpellCheckerAutoCorrectEngineCheckEvent = SpellCheckerAutoCorrectEngine::CheckEvent;

class SpellCheckerAutoCorrectManager final : public SpellCheckerCustomAutoCorrectManager {
 public:
  using SpellCheckerCustomAutoCorrectManager::SpellCheckerCustomAutoCorrectManager;

  void ActiveChanged() override { ResetEngine(); }
  void OptionsChanged() override { ResetEngine(); }
  void UndoLastCorrection() override;
  void KeyPress(char16_t key) override;
  void ResetEngine();
  // Made on first use for the connected edit box; null without an autocorrect adapter.
  SpellCheckerAutoCorrectEngine* Engine();

 private:
  bool CheckHandler(SpellCheckerAutoCorrectCustomRule& rule, SpellCheckerAutoCorrectWordInfo& info);

  std::unique_ptr<SpellCheckerAutoCorrectEngine> engine_;
  SpellCheckerAutoCorrectCustomRulePtr last_apply_rule_;
  std::u16string prev_word_;
};

}  // namespace qw
