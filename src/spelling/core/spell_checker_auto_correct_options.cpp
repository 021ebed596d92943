/*
 * Keeps the data behind autocorrection: a replacement table searched by bisection, two exception
 * lists whose add handlers normalize or refuse each word, and the flags that choose the rules.
 * Flag changes notify through Changed, and switching the active flag also tells the owner.
 * GetReplacement brings the parts together: it asks the table first and falls back on the owner's
 * suggestions.
 */
#include "spelling/core/spell_checker_auto_correct_options.h"

#include <algorithm>

#include "base/culture.h"
#include "base/stream.h"
#include "base/utf.h"
#include "spelling/text/text_utils.h"

namespace qw {
namespace {

std::u16string Folded(std::u16string_view text) { return CurrentCulture()->ToLower(text); }

// True for an empty text too, so callers that need at least one letter test for emptiness
// themselves.
bool AllLetters(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return IsLetterChar(c); });
}

}  // namespace

// Bisection over the half-open range [low, high), which needs the items sorted by folded text. If
// the text is absent, low ends at the first entry that sorts after it, which is the place to
// insert. With "adn" and "teh" stored, "Recieve" folds to "recieve" and gives 1.
size_t SpellCheckerReplacementList::Search(std::u16string_view text, bool& found) const {
  const std::u16string key = Folded(text);
  size_t low = 0;
  size_t high = items_.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const std::u16string probe = Folded(items_[middle]->Text());
    if (probe == key) {
      found = true;
      return middle;
    }
    if (probe < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  found = false;
  return low;
}

void SpellCheckerReplacementList::SortByText() {
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
    return Folded(a->Text()) < Folded(b->Text());
  });
}

void SpellCheckerReplacementList::Add(std::u16string_view text, std::u16string_view replacement) {
  auto item =
      std::make_unique<SpellCheckerReplacement>(std::u16string(text), std::u16string(replacement));
  if (allow_duplicates_) {
    items_.push_back(std::move(item));
    return;
  }
  bool found = false;
  const size_t index = Search(text, found);
  if (found) {
    // Only the replacement changes; the entry keeps the spelling of its first text. Adding "teh"
    // over an entry "Teh" leaves "Teh" as its text, and the new item is dropped.
    items_[index]->ChangeReplacement(std::u16string(replacement));
    return;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

const SpellCheckerReplacement* SpellCheckerReplacementList::FindReplacement(
    std::u16string_view text) const {
  if (allow_duplicates_) return nullptr;
  bool found = false;
  const size_t index = Search(text, found);
  // The pointer stays owned by the list. Each entry has its own allocation, so it survives
  // insertions of others but not the removal of this entry.
  return found ? items_[index].get() : nullptr;
}

void SpellCheckerReplacementList::Remove(std::u16string_view text) {
  if (allow_duplicates_) return;
  bool found = false;
  const size_t index = Search(text, found);
  if (found) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

int32_t SpellCheckerAutoCorrectExceptions::Add(std::u16string_view exception) {
  std::u16string text(exception);
  bool allow = true;
  // The handler runs before the lookup because it may rewrite the word. With the first-letter
  // rule, "Mr" and "mr." both become "mr.", so the second one added gets the index of the first.
  if (on_add_) on_add_(text, allow);
  if (!allow || text.empty()) return -1;
  if (const int32_t index = Find(text); index >= 0) return index;
  std::lock_guard lock(lock_);
  list_.push_back(std::move(text));
  return static_cast<int32_t>(list_.size()) - 1;
}

int32_t SpellCheckerAutoCorrectExceptions::Find(std::u16string_view exception) const {
  for (size_t i = 0; i < list_.size(); ++i) {
    if (list_[i] == exception) return static_cast<int32_t>(i);
  }
  return -1;
}

void SpellCheckerAutoCorrectExceptions::Delete(int32_t index) {
  // Also absorbs the -1 that Find gives for an absent word, which makes deletion by text do
  // nothing then.
  if (index < 0 || index >= Count()) return;
  bool allow = true;
  if (on_delete_) on_delete_(list_[static_cast<size_t>(index)], allow);
  if (!allow) return;
  std::lock_guard lock(lock_);
  list_.erase(list_.begin() + index);
}

void SpellCheckerAutoCorrectExceptions::Clear() {
  if (list_.empty()) return;
  std::lock_guard lock(lock_);
  list_.clear();
}

const std::u16string& SpellCheckerAutoCorrectExceptions::GetException(int32_t index) const {
  return CheckedItem(list_, index);
}

void SpellCheckerAutoCorrectExceptions::PopulateExceptions(
    std::vector<std::u16string>* list) const {
  if (list == nullptr) return;
  // Appends, so what the caller's list already holds stays in front.
  list->insert(list->end(), list_.begin(), list_.end());
}

SpellCheckerCustomAutoCorrectOptions::SpellCheckerCustomAutoCorrectOptions()
    : first_letter_exceptions_(this), initial_caps_exceptions_(this) {
  // Both rules are static functions, so the handlers hold no pointer to this object. A later
  // SetOnAdd replaces the rule rather than adding to it.
  first_letter_exceptions_.SetOnAdd(&FirstLetterExceptionAdd);
  initial_caps_exceptions_.SetOnAdd(&InitialCapsExceptionAdd);
}

void SpellCheckerCustomAutoCorrectOptions::SetActive(bool value) {
  if (active_ == value) return;
  // Set before the calls below, so that both see the new value when they read Active.
  active_ = value;
  ActiveChanged();
  Changed();
}

void SpellCheckerCustomAutoCorrectOptions::DoAssign(
    const SpellCheckerCustomAutoCorrectOptions& source) {
  if (&source == this) return;
  active_ = source.active_;
  automatically_use_suggestions_ = source.automatically_use_suggestions_;
  correct_caps_lock_ = source.correct_caps_lock_;
  correct_initial_caps_ = source.correct_initial_caps_;
  correct_sentence_caps_ = source.correct_sentence_caps_;
  disable_caps_lock_ = source.disable_caps_lock_;
  replace_text_as_you_type_ = source.replace_text_as_you_type_;
}

void SpellCheckerCustomAutoCorrectOptions::FirstLetterExceptionAdd(std::u16string& exception,
                                                                   bool& allow) {
  allow = false;
  if (exception.empty()) return;
  // The empty check above has to come first, as size() - 1 would wrap around. Only the last
  // character may be a full stop: "etc." passes, while "e.g." is refused for the stop inside its
  // body.
  const std::u16string_view body(exception.data(), exception.size() - 1);
  const char16_t last = exception.back();
  if (!AllLetters(body) || !(IsLetterChar(last) || last == u'.')) return;
  if (last != u'.') exception += u'.';
  exception = CurrentCulture()->ToLower(exception);
  allow = true;
}

void SpellCheckerCustomAutoCorrectOptions::InitialCapsExceptionAdd(std::u16string& exception,
                                                                   bool& allow) {
  allow = false;
  // Lowering first makes the result independent of the case typed: "IDS" and "ids" both end as
  // "IDs". Two letters or fewer are refused, since no lower-case letter would follow the capitals.
  exception = CurrentCulture()->ToLower(exception);
  if (exception.size() <= 2 || !AllLetters(exception)) return;
  exception[0] = ToUpperChar(exception[0]);
  exception[1] = ToUpperChar(exception[1]);
  allow = true;
}

void SpellCheckerAutoCorrectOptions::DoChanged() {
  SpellCheckerCustomAutoCorrectOptions::DoChanged();
  if (on_changed_) on_changed_(*this);
}

void SpellCheckerAutoCorrectOptions::ActiveChanged() {
  if (owner_ != nullptr) owner_->AutoCorrectActiveChanged();
}

std::optional<std::u16string> SpellCheckerAutoCorrectOptions::GetReplacement(
    const std::u16string& text) {
  // The table wins even when suggestions are switched off, and its texts may hold characters other
  // than letters.
  if (const SpellCheckerReplacement* entry = Replacements().FindReplacement(text)) {
    return entry->Replacement();
  }
  if (!AutomaticallyUseSuggestions() || text.empty() || !AllLetters(text) || owner_ == nullptr) {
    return std::nullopt;
  }
  std::vector<std::u16string> suggestions = owner_->GetSuggestionWords(text);
  // Two or more suggestions leave the choice open, so nothing is replaced.
  if (suggestions.size() != 1) return std::nullopt;
  return std::move(suggestions.front());
}

}  // namespace qw
