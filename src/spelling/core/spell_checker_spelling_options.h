// Which words the spell checker passes without a dictionary, and how the spelling dialog starts.
// The options build the rule set that decides a word (spelling/text/check_rules.h).
#pragma once

#include <functional>

#include "spelling/core/spell_checker_options.h"
#include "spelling/text/check_rules.h"

namespace qw {

class SpellCheckerSpellingOptions final : public SpellCheckerCustomOptions {
 public:
  using ChangedEvent = std::function<void(SpellCheckerSpellingOptions& sender)>;

  bool IgnoreMixedCaseWords() const { return ignore_mixed_case_words_; }
  void SetIgnoreMixedCaseWords(bool value) { SetAndNotify(ignore_mixed_case_words_, value); }
  bool IgnoreUpperCaseWords() const { return ignore_upper_case_words_; }
  void SetIgnoreUpperCaseWords(bool value) { SetAndNotify(ignore_upper_case_words_, value); }
  bool IgnoreRepeatedWords() const { return ignore_repeated_words_; }
  void SetIgnoreRepeatedWords(bool value) { SetAndNotify(ignore_repeated_words_, value); }
  bool CheckSelectedTextFirst() const { return check_selected_text_first_; }
  void SetCheckSelectedTextFirst(bool value) { SetAndNotify(check_selected_text_first_, value); }
  bool IgnoreUrls() const { return ignore_urls_; }
  void SetIgnoreUrls(bool value) { SetAndNotify(ignore_urls_, value); }
  bool CheckFromCursorPos() const { return check_from_cursor_pos_; }
  void SetCheckFromCursorPos(bool value) { SetAndNotify(check_from_cursor_pos_, value); }
  bool IgnoreEmails() const { return ignore_emails_; }
  void SetIgnoreEmails(bool value) { SetAndNotify(ignore_emails_, value); }
  bool IgnoreWordsWithNumbers() const { return ignore_words_with_numbers_; }
  void SetIgnoreWordsWithNumbers(bool value) { SetAndNotify(ignore_words_with_numbers_, value); }

  void SetOnChanged(ChangedEvent handler) { on_changed_ = std::move(handler); }

  // Copies the nine flags and notifies once when any of them differed: the rule set, check as
  // you type and the editors must see options set through the checker's setter.
  void Assign(const SpellCheckerSpellingOptions& source);

  // Nothing without a helper. Otherwise the rules the flags ask for, each for the helper, in a
  // fixed order; the word-exists rule always comes last.
  void PopulateRules(SpellCheckerRules& rules, ISpellCheckerCheckModeHelper* helper) const;

 protected:
  void DoChanged() override;

 private:
  bool ignore_mixed_case_words_ = true;
  bool ignore_upper_case_words_ = true;
  bool ignore_markup_tags_ = true;  // copied, never used
  bool ignore_repeated_words_ = false;
  bool check_selected_text_first_ = true;
  bool ignore_urls_ = true;
  bool check_from_cursor_pos_ = false;
  bool ignore_emails_ = true;
  bool ignore_words_with_numbers_ = true;
  ChangedEvent on_changed_;
};

using SpellCheckerSpellingOptionsChangedEvent = SpellCheckerSpellingOptions::ChangedEvent;

}  // namespace qw
