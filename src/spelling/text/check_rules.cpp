/*
 * Decides a word by asking a list of rules in turn, where the meaning of CanApply depends on the
 * kind of rule: true from an explicit rule accepts the word, false from another rule rejects it.
 * Some rules look only at the word's characters, while others ask the check mode's helper. The
 * IsValid tests overwrite the shared error code, so it has to be read before the next test.
 */
#include "spelling/text/check_rules.h"

#include <algorithm>

#include "spelling/text/text_utils.h"

namespace qw {

namespace {

// Compares one code unit at a time, so strings of unequal length never match: "ß" differs from
// "SS".
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && ToUpperChar(a[i]) != ToUpperChar(b[i])) return false;
  }
  return true;
}

}  // namespace

bool SpellCheckerIgnoreUrlRule::CanApply(std::u16string_view word) { return IsWebAddress(word); }

bool SpellCheckerIgnoreEmailRule::CanApply(std::u16string_view word) {
  return IsEmailAddress(word);
}

bool SpellCheckerIgnoreUpperCaseWordsRule::CanApply(std::u16string_view word) {
  return GetCapitalizationType(word) == CapitalizationType::Upper;
}

bool SpellCheckerIgnoreMixedCaseWordsRule::CanApply(std::u16string_view word) {
  CapitalizationType type = GetCapitalizationType(word);
  return type == CapitalizationType::MixedCapitalized || type == CapitalizationType::Mixed;
}

bool SpellCheckerIgnoreWordsWithNumbersRule::CanApply(std::u16string_view word) {
  return std::any_of(word.begin(), word.end(), [](char16_t c) { return IsDigitCharacter(c); });
}

bool SpellCheckerWordExistsRule::CanApply(std::u16string_view word) {
  return TextHelper() != nullptr && TextHelper()->WordExists(word);
}

bool SpellCheckerRepeatedWordsRule::CanApply(std::u16string_view word) {
  // With no helper there is no previous word to compare, so the word passes.
  if (TextHelper() == nullptr) return true;
  return !EqualIgnoringCase(TextHelper()->GetPrevWord(), word);
}

// Doesn't look at IsExplicit, so the repeated-word rule is also returned when it passes the word.
// The error code stays as it was.
SpellCheckerRule* SpellCheckerRules::FindRule(std::u16string_view word) {
  for (const auto& rule : rules_) {
    if (rule->CanApply(word)) return rule.get();
  }
  return nullptr;
}

bool SpellCheckerRules::IsValidExplicit(std::u16string_view word) {
  error_code_ = SpellCheckerSpellingCode::Misspelled;
  for (const auto& rule : rules_) {
    if (rule->IsExplicit() && rule->CanApply(word)) {
      error_code_ = rule->GetSpellingCode();
      return true;
    }
  }
  return false;
}

bool SpellCheckerRules::IsValidImplicit(std::u16string_view word) {
  error_code_ = SpellCheckerSpellingCode::NoError;
  for (const auto& rule : rules_) {
    if (!rule->IsExplicit() && !rule->CanApply(word)) {
      error_code_ = rule->GetSpellingCode();
      return false;
    }
  }
  return true;
}

bool SpellCheckerRules::IsValid(std::u16string_view word) {
  // The second test runs only after the first accepts, and it resets the code. An unknown word
  // thus ends with Misspelled, and a known but repeated one with RepeatedWords.
  return IsValidExplicit(word) && IsValidImplicit(word);
}

}  // namespace qw
