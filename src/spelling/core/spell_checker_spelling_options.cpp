/*
 * Copies and compares the spelling options, turns them into the ordered rule set that judges a
 * word, and reports changes. A change reaches DoChanged, which runs the base class's handling and
 * then the owner's handler.
 */
#include "spelling/core/spell_checker_spelling_options.h"

#include <memory>
#include <tuple>

namespace qw {
namespace {

// The markup flag has no getter to read here, so Assign compares that one by itself.
auto Flags(const SpellCheckerSpellingOptions& o) {
  return std::make_tuple(o.IgnoreMixedCaseWords(), o.IgnoreUpperCaseWords(),
                         o.IgnoreRepeatedWords(), o.CheckSelectedTextFirst(), o.IgnoreUrls(),
                         o.CheckFromCursorPos(), o.IgnoreEmails(), o.IgnoreWordsWithNumbers());
}

}  // namespace

void SpellCheckerSpellingOptions::Assign(const SpellCheckerSpellingOptions& source) {
  if (&source == this) return;
  // Must be worked out before the copying below; afterwards both sides would be equal and no
  // change would be reported. The handler is not copied, so the target keeps its own.
  const bool differs =
      Flags(*this) != Flags(source) || ignore_markup_tags_ != source.ignore_markup_tags_;
  ignore_mixed_case_words_ = source.ignore_mixed_case_words_;
  ignore_upper_case_words_ = source.ignore_upper_case_words_;
  ignore_markup_tags_ = source.ignore_markup_tags_;
  ignore_repeated_words_ = source.ignore_repeated_words_;
  check_selected_text_first_ = source.check_selected_text_first_;
  ignore_urls_ = source.ignore_urls_;
  check_from_cursor_pos_ = source.check_from_cursor_pos_;
  ignore_emails_ = source.ignore_emails_;
  ignore_words_with_numbers_ = source.ignore_words_with_numbers_;
  if (differs) Changed();
}

void SpellCheckerSpellingOptions::PopulateRules(SpellCheckerRules& rules,
                                                ISpellCheckerCheckModeHelper* helper) const {
  if (helper == nullptr) return;
  // Opposite sense to the other flags: this rule reports repeats, so it is added when they are not
  // to be ignored.
  if (!ignore_repeated_words_) rules.Add(std::make_unique<SpellCheckerRepeatedWordsRule>(helper));
  if (ignore_emails_) rules.Add(std::make_unique<SpellCheckerIgnoreEmailRule>(helper));
  if (ignore_mixed_case_words_) {
    rules.Add(std::make_unique<SpellCheckerIgnoreMixedCaseWordsRule>(helper));
  }
  if (ignore_upper_case_words_) {
    rules.Add(std::make_unique<SpellCheckerIgnoreUpperCaseWordsRule>(helper));
  }
  if (ignore_urls_) rules.Add(std::make_unique<SpellCheckerIgnoreUrlRule>(helper));
  if (ignore_words_with_numbers_) {
    rules.Add(std::make_unique<SpellCheckerIgnoreWordsWithNumbersRule>(helper));
  }
  rules.Add(std::make_unique<SpellCheckerWordExistsRule>(helper));
}

void SpellCheckerSpellingOptions::DoChanged() {
  SpellCheckerCustomOptions::DoChanged();
  // An unset handler is skipped.
  if (on_changed_) on_changed_(*this);
}

}  // namespace qw
