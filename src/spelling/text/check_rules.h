// The rules that decide a word before and around the dictionaries.
//
// Explicit rules accept a word without a dictionary (web and e-mail addresses, words in capitals
// or mixed case, words with digits, words the dictionaries know); the one rule that is not
// explicit rejects a word that repeats the one before it. The spelling options choose which rules
// the list holds and in which order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/text/text_utils.h"

namespace qw {

enum class SpellCheckerSpellingCode : uint8_t { NoError, Misspelled, RepeatedWords };

// What the rules ask of the check mode that runs them.
class ISpellCheckerCheckModeHelper {
 public:
  virtual ~ISpellCheckerCheckModeHelper() = default;
  virtual std::u16string GetPrevWord() = 0;
  // The spell checker's dictionaries have the word.
  virtual bool WordExists(std::u16string_view word) = 0;
};

class SpellCheckerRule {
 public:
  // The helper is not owned; the rule set is rebuilt whenever the helper changes.
  explicit SpellCheckerRule(ISpellCheckerCheckModeHelper* text_helper)
      : text_helper_(text_helper) {}
  virtual ~SpellCheckerRule() = default;

  // True: the rule accepts words. False: it can reject them.
  virtual bool IsExplicit() const { return true; }
  // The code reported when the rule decides.
  virtual SpellCheckerSpellingCode GetSpellingCode() const {
    return SpellCheckerSpellingCode::NoError;
  }
  virtual bool CanApply(std::u16string_view word) = 0;

 protected:
  ISpellCheckerCheckModeHelper* TextHelper() const { return text_helper_; }

 private:
  ISpellCheckerCheckModeHelper* text_helper_;
};

class SpellCheckerIgnoreUrlRule : public SpellCheckerRule {
 public:
  using SpellCheckerRule::SpellCheckerRule;
  bool CanApply(std::u16string_view word) override;
};

class SpellCheckerIgnoreEmailRule : public SpellCheckerRule {
 public:
  using SpellCheckerRule::SpellCheckerRule;
  bool CanApply(std::u16string_view word) override;
};

class SpellCheckerIgnoreUpperCaseWordsRule : public SpellCheckerRule {
 public:
  using SpellCheckerRule::SpellCheckerRule;
  bool CanApply(std::u16string_view word) override;
};

class SpellCheckerIgnoreMixedCaseWordsRule : public SpellCheckerRule {
 public:
  using SpellCheckerRule::SpellCheckerRule;
  bool CanApply(std::u16string_view word) override;
};

class SpellCheckerIgnoreWordsWithNumbersRule : public SpellCheckerRule {
 public:
  using SpellCheckerRule::SpellCheckerRule;
  bool CanApply(std::u16string_view word) override;
};

class SpellCheckerWordExistsRule : public SpellCheckerRule {
 public:
  using SpellCheckerRule::SpellCheckerRule;
  bool CanApply(std::u16string_view word) override;
};

// Passes a word unless it repeats the previous word (ignoring case).
class SpellCheckerRepeatedWordsRule : public SpellCheckerRule {
 public:
  using SpellCheckerRule::SpellCheckerRule;
  bool IsExplicit() const override { return false; }
  SpellCheckerSpellingCode GetSpellingCode() const override {
    return SpellCheckerSpellingCode::RepeatedWords;
  }
  bool CanApply(std::u16string_view word) override;
};

class SpellCheckerRules {
 public:
  void Add(std::unique_ptr<SpellCheckerRule> rule) { rules_.push_back(std::move(rule)); }
  int32_t Count() const { return static_cast<int32_t>(rules_.size()); }
  SpellCheckerRule& GetItem(int32_t index) const { return *CheckedItem(rules_, index); }
  void Clear() { rules_.clear(); }

  // The code of the last test.
  SpellCheckerSpellingCode ErrorCode() const { return error_code_; }

  // The first rule, in list order, that accepts the word; null when none does.
  SpellCheckerRule* FindRule(std::u16string_view word);
  // From `index` on, the first rule of class T (or derived from it); `index` is set to its
  // position. Null, with `index` unchanged, when there is none.
  template <typename T>
  T* FindNextRuleByClass(int32_t& index) const {
    for (int32_t i = std::max(index, 0); i < Count(); ++i) {
      if (auto* rule = dynamic_cast<T*>(rules_[static_cast<size_t>(i)].get())) {
        index = i;
        return rule;
      }
    }
    return nullptr;
  }

  // An explicit rule accepts the word. ErrorCode is Misspelled when none does.
  bool IsValidExplicit(std::u16string_view word);
  // No rule that is not explicit rejects the word.
  bool IsValidImplicit(std::u16string_view word);
  bool IsValid(std::u16string_view word);

 private:
  std::vector<std::unique_ptr<SpellCheckerRule>> rules_;
  SpellCheckerSpellingCode error_code_ = SpellCheckerSpellingCode::NoError;
};

}  // namespace qw
