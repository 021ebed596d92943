/*
 * Collects spelling suggestions by trying edited forms of a word against a dictionary, and caches
 * finished lists. AddSuggestions drives a search: it locks the dictionary's content, prepares the
 * alphabet and the word, then calls the virtual BuildSuggestions, whose steps offer candidates to
 * AddIfValid or IsValidCandidate. The steps share the builder's word, alphabet, start time and
 * target list, so AddSuggestions must have set these first. A spent time budget travels out of the
 * steps as an exception that AddSuggestions catches. The list numbers its entries to keep sorting
 * repeatable, and the cache copies lists in and out under its own mutex.
 */
#include "spelling/dictionaries/suggestions.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <shared_mutex>
#include <stdexcept>

#include "base/exception.h"
#include "spelling/dictionaries/custom_dictionary.h"
#include "spelling/text/similarity.h"
#include "spelling/text/text_utils.h"

namespace qw {

namespace {

// Thrown where the time budget ends a search; caught by AddSuggestions.
struct SearchTimedOut {};

}  // namespace

// --- list ----------------------------------------------------------------------------------------

void SpellCheckerSuggestionList::Add(std::u16string word, CustomSpellCheckerDictionary* dictionary,
                                     int32_t distance) {
  auto order = static_cast<uint32_t>(items_.size());
  items_.push_back({dictionary, distance, order, std::move(word)});
}

void SpellCheckerSuggestionList::Insert(int32_t index, std::u16string word,
                                        CustomSpellCheckerDictionary* dictionary,
                                        int32_t distance) {
  if (index < 0 || index > Count()) ThrowListIndexError(index);
  // The order is the count, not the index: a word inserted at index 0 of a three-word list gets
  // order 3, and SortByDistance puts it after the others of equal distance.
  auto order = static_cast<uint32_t>(items_.size());
  items_.insert(items_.begin() + index, {dictionary, distance, order, std::move(word)});
}

void SpellCheckerSuggestionList::Delete(int32_t index) {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  items_.erase(items_.begin() + index);
}

void SpellCheckerSuggestionList::Assign(const SpellCheckerSuggestionList& source) {
  // Without this test, assigning a list to itself would clear the source before it is copied.
  if (&source == this) return;
  items_.clear();
  for (const SpellCheckerSuggestion& s : source.items_) Add(s.word, s.dictionary, s.distance);
}

int32_t SpellCheckerSuggestionList::IndexOf(std::u16string_view word) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].word == word) return static_cast<int32_t>(i);
  }
  return -1;
}

void SpellCheckerSuggestionList::SortByDistance() {
  // std::sort is not stable, so the order field must settle ties, or equal distances could come
  // out in any sequence.
  std::sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
  });
}

void SpellCheckerSuggestionList::SortByWord() {
  std::sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
    int c = CompareIgnoringCase(a.word, b.word);
    return c != 0 ? c < 0 : a.order < b.order;
  });
}

void SpellCheckerSuggestionList::RemoveDuplicates() {
  SortByWord();
  for (size_t i = 1; i < items_.size(); ++i) {
    // Of equal words the one with the lower order survives, whatever its distance. After an erase
    // the same index is tested again, because the next word has moved into it: three equal words
    // in a row shrink to one.
    while (i < items_.size() && items_[i].word == items_[i - 1].word) {
      items_.erase(items_.begin() + static_cast<ptrdiff_t>(i));
    }
  }
  SortByDistance();
}

void SpellCheckerSuggestionList::FixCapitalization(std::u16string_view mask) {
  if (mask.empty()) return;
  // Capitalized raises the first unit and keeps the rest, Upper raises the whole word, and other
  // types change nothing. With the mask "Teh", "the" becomes "The".
  CapitalizationType type = GetCapitalizationType(mask);
  for (SpellCheckerSuggestion& s : items_) {
    if (s.word.empty()) continue;
    if (type == CapitalizationType::Capitalized) {
      s.word[0] = ToUpperChar(s.word[0]);
    } else if (type == CapitalizationType::Upper) {
      UpperCaseInPlace(s.word);
    }
  }
}

void SpellCheckerSuggestionList::SaveToStrings(
    std::vector<SpellCheckerSuggestionLine>& lines) const {
  lines.clear();
  for (const SpellCheckerSuggestion& s : items_) lines.push_back({s.word, s.distance});
}

std::vector<std::u16string> SpellCheckerSuggestionList::Words() const {
  std::vector<std::u16string> words;
  words.reserve(items_.size());
  for (const SpellCheckerSuggestion& s : items_) words.push_back(s.word);
  return words;
}

// --- cache ---------------------------------------------------------------------------------------

SpellCheckerSuggestionCache::SpellCheckerSuggestionCache(int32_t max_capacity)
    : max_capacity_(std::max(max_capacity, 0)) {
  items_.reserve(static_cast<size_t>(max_capacity_));
}

bool SpellCheckerSuggestionCache::GetSuggestions(std::u16string_view word,
                                                 SpellCheckerSuggestionList& suggestions) {
  std::lock_guard lock(mutex_);
  for (Item& item : items_) {
    if (item.word != word) continue;
    ++item.use_count;
    // Copied while the mutex is held, since another thread's Add may overwrite this item once it
    // is released.
    suggestions.Assign(item.suggestions);
    return true;
  }
  return false;
}

void SpellCheckerSuggestionCache::Add(std::u16string_view word,
                                      const SpellCheckerSuggestionList& suggestions) {
  std::lock_guard lock(mutex_);
  if (max_capacity_ == 0) return;
  if (static_cast<int32_t>(items_.size()) < max_capacity_) {
    Item& item = items_.emplace_back();
    item.word = word;
    item.suggestions.Assign(suggestions);
    return;
  }
  size_t least = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    // The strict comparison keeps the first of equal counts: with counts 3, 1, 1 the item at index
    // 1 is reused. A count of 0 ends the scan, as none can be lower.
    if (items_[i].use_count < items_[least].use_count) least = i;
    if (items_[least].use_count == 0) break;
  }
  Item& item = items_[least];
  item.word = word;
  item.use_count = 0;
  item.suggestions.Assign(suggestions);
}

void SpellCheckerSuggestionCache::Reset() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

int32_t SpellCheckerSuggestionCache::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(items_.size());
}

// --- builder -------------------------------------------------------------------------------------

SpellCheckerSuggestionBuilder::SpellCheckerSuggestionBuilder(
    CustomSpellCheckerDictionary& dictionary)
    : dictionary_(dictionary) {}

// With KeepCandidateCase the alphabet is used as the dictionary gives it. Otherwise it is
// lower-cased to suit the prepared word, and letters that fall together are kept once: "AaB"
// becomes "ab", which spares repeated candidates.
void SpellCheckerSuggestionBuilder::InitializeAlphabet() {
  std::u16string alphabet = dictionary_.GetActiveAlphabet();
  if (KeepCandidateCase()) {
    alphabet_ = std::move(alphabet);
    return;
  }
  LowerCaseInPlace(alphabet, static_cast<int32_t>(dictionary_.Language()));
  alphabet_.clear();
  for (char16_t c : alphabet) {
    if (alphabet_.find(c) == std::u16string::npos) alphabet_.push_back(c);
  }
}

void SpellCheckerSuggestionBuilder::AddSuggestions(std::u16string_view word,
                                                   SpellCheckerSuggestionList* suggestions) {
  if (suggestions == nullptr || word.empty()) return;
  // The content stays while the search reads it; unloading waits for the search to end.
  std::shared_lock lock(dictionary_.ContentMutex());
  if (!dictionary_.Loaded()) return;
  // Taken here, not in the constructor, so that a derived builder's KeepCandidateCase counts.
  InitializeAlphabet();
  suggestions_ = suggestions;
  given_word_ = word;
  word_ = PrepareWord(word);
  start_time_ = dictionary_.SteadyNow();
  try {
    BuildSuggestions();
    // Empty() looks at the caller's whole list: suggestions put there before this call also keep
    // the metaphone search from running.
    if (suggestions_->Empty() && dictionary_.UsesMetaphoneSuggestions()) AddMetaphoneSuggestions();
  } catch (const SearchTimedOut&) {
    // Not an error: the list keeps what was found in time.
  }
}

bool SpellCheckerSuggestionBuilder::TimedOut() const {
  std::chrono::milliseconds time_out = dictionary_.TimeOut();
  if (time_out.count() == 0) return false;
  // Elapsed time on a steady clock: no tick counter that could wrap.
  return dictionary_.SteadyNow() - start_time_ >= time_out;
}

void SpellCheckerSuggestionBuilder::AbortSearch() { throw SearchTimedOut{}; }

int32_t SpellCheckerSuggestionBuilder::MaxDistance() const {
  ISpellCheckerDictionaryHost* host = dictionary_.SpellChecker();
  return host != nullptr ? 2 * host->MetaphoneDistance() : 2 * kDefaultMetaphoneDistance;
}

const StringSimilarityCalculator& SpellCheckerSuggestionBuilder::Similarity() const {
  static const StringSimilarityCalculator kCalculator;
  ISpellCheckerDictionaryHost* host = dictionary_.SpellChecker();
  return host != nullptr ? host->Similarity() : kCalculator;
}

void SpellCheckerSuggestionBuilder::AddSimilarWord(std::u16string_view word,
                                                   std::u16string_view upper_word,
                                                   std::u16string_view upper_target) {
  int32_t distance = Similarity().GetDistance(upper_word, upper_target);
  // The word is added before the clock is checked, so the match that used up the budget is kept,
  // unlike in IsValidCandidate.
  if (distance <= MaxDistance()) suggestions_->Add(std::u16string(word), &dictionary_, distance);
  if (TimedOut()) AbortSearch();
}

bool SpellCheckerSuggestionBuilder::IsValidCandidate(std::u16string_view word) {
  bool valid = dictionary_.HasWordLocked(word);
  // The candidate being looked up when time runs out is not added.
  if (TimedOut()) AbortSearch();
  return valid;
}

void SpellCheckerSuggestionBuilder::AddMetaphoneSuggestions() {
  dictionary_.SuggestByMetaphone(*this, word_);
}

void SpellCheckerSuggestionBuilder::BuildSuggestions() {
  dictionary_.AddCapitalizationSuggestion(*this, word_);
}

std::u16string SpellCheckerSuggestionBuilder::PrepareWord(std::u16string_view word) {
  return ToLower(word, static_cast<int32_t>(dictionary_.Language()));
}

void SpellCheckerSuggestionBuilder::AddIfValid(std::u16string_view candidate) {
  if (!IsValidCandidate(candidate)) return;
  std::u16string text =
      KeepCandidateCase() ? std::u16string(candidate) : CopyCase(given_word_, candidate);
  // The fixed distance of 2 makes edit suggestions tie, so SortByDistance leaves them in the order
  // in which the steps found them.
  suggestions_->Add(std::move(text), &dictionary_, 2);
}

void SpellCheckerSuggestionBuilder::TryDeleteLetter() {
  const std::u16string w = word_;
  const size_t n = w.size();
  if (n < 2) return;
  std::u16string candidate;
  // Works from the last letter to the first, with i as a 1-based position. For "hello" it tries
  // "hell", "helo", "hllo" and "ello"; the other l is skipped because removing it also gives
  // "helo".
  for (size_t i = n; i >= 1;) {
    candidate.assign(w, 0, i - 1).append(w, i, std::u16string::npos);
    AddIfValid(candidate);
    // A run of equal letters is tried once.
    size_t j = i - 1;
    while (j >= 1 && w[j - 1] == w[i - 1]) --j;
    i = j;
  }
}

void SpellCheckerSuggestionBuilder::TryInsertLetter() {
  const std::u16string w = word_;
  const size_t n = w.size();
  std::u16string candidate;
  for (char16_t c : alphabet_) {
    // p is the 1-based place of the new letter, and n + 1 appends it. Places in front of an equal
    // letter are passed over, as inserting after the run gives the same text: for "al" and l the
    // tries are "lal" and "all".
    for (size_t p = 1; p <= n + 1; ++p) {
      while (p <= n && w[p - 1] == c) ++p;
      candidate.assign(w, 0, p - 1).push_back(c);
      candidate.append(w, p - 1, std::u16string::npos);
      AddIfValid(candidate);
      // The base IsValidCandidate throws by itself when time is up; this check serves overrides
      // that do not, and leaves just this step.
      if (TimedOut()) return;
    }
  }
}

void SpellCheckerSuggestionBuilder::TryMoveLetter() {
  constexpr size_t kMaxMove = 10;
  const std::u16string w = word_;
  const size_t n = w.size();
  if (n < 2) return;
  std::u16string candidate;
  // Forwards: the letter at b+1 (1-based) moves right; the first letter never does.
  for (size_t b = 1; b + 1 <= n; ++b) {
    size_t from = b;  // 0-based index of position b+1
    candidate = w;
    // Each pass carries the letter one place further by a swap. A move of one place is not tried,
    // being a swap of neighbours: in "abcd" the letter b passes through "acbd" and is tried at
    // "acdb".
    for (size_t moved = 1; moved <= kMaxMove && from + moved < n; ++moved) {
      std::swap(candidate[from + moved - 1], candidate[from + moved]);
      if (moved >= 2) AddIfValid(candidate);
    }
  }
  // Backwards: the letter at b-1 moves left; the last letter never does.
  for (size_t b = n; b >= 2; --b) {
    size_t from = b - 2;  // 0-based index of position b-1
    candidate = w;
    // The test moved <= from keeps the unsigned index from going below zero. In "abcd" the letter
    // c is tried at "cabd".
    for (size_t moved = 1; moved <= kMaxMove && moved <= from; ++moved) {
      std::swap(candidate[from - moved + 1], candidate[from - moved]);
      if (moved >= 2) AddIfValid(candidate);
    }
  }
}

void SpellCheckerSuggestionBuilder::TryReplaceLetter() {
  const std::u16string w = word_;
  std::u16string candidate = w;
  for (size_t i = 0; i < w.size(); ++i) {
    for (char16_t c : alphabet_) {
      if (c != w[i]) {
        candidate[i] = c;
        AddIfValid(candidate);
      }
      if (TimedOut()) return;
    }
    candidate[i] = w[i];
  }
}

void SpellCheckerSuggestionBuilder::TryDeleteRepeatedPair() {
  const std::u16string w = word_;
  const size_t n = w.size();
  if (n < 4) return;
  std::u16string candidate;
  for (size_t i = 0; i + 3 < n; ++i) {
    // Of two equal neighbouring pairs one is cut out. "banana" matches at i = 1 and i = 2 and
    // yields "bana" both times; RemoveDuplicates can collapse such repeats.
    if (w[i] == w[i + 2] && w[i + 1] == w[i + 3]) {
      candidate.assign(w, 0, i).append(w, i + 2, std::u16string::npos);
      AddIfValid(candidate);
    }
  }
}

void SpellCheckerSuggestionBuilder::TrySplitWord() {
  const std::u16string w = word_;
  const size_t n = w.size();
  if (n < 2) return;
  for (size_t k = n - 1; k >= 1; --k) {
    std::u16string_view first(w.data(), k);
    std::u16string_view second(w.data() + k, n - k);
    // The second part is looked up only if the first is valid. For "alot" the split at k = 1 gives
    // "a lot", provided both parts are accepted.
    if (IsValidCandidate(first) && IsValidCandidate(second)) {
      std::u16string pair(first);
      pair.push_back(u' ');
      pair.append(second);
      suggestions_->Add(std::move(pair), &dictionary_, 2);
    }
  }
}

// --- near-miss strategy --------------------------------------------------------------------------

void NearMissStrategy::BuildSuggestions() {
  // The sequence matters twice: earlier steps win ties of equal distance, and when the budget runs
  // out it is the later steps that are lost.
  SpellCheckerSuggestionBuilder::BuildSuggestions();
  TrySwapAdjacentLetters();
  TrySwapDistantLetters();
  TryDeleteLetter();
  TryInsertLetter();
  TryMoveLetter();
  TryReplaceLetter();
  TryDeleteRepeatedPair();
  TrySplitWord();
}

void NearMissStrategy::TrySwapAdjacentLetters() {
  const std::u16string w = Word();
  if (w.size() < 2) return;
  std::u16string candidate = w;
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    if (w[i] == w[i + 1]) continue;
    std::swap(candidate[i], candidate[i + 1]);
    AddIfValid(candidate);
    std::swap(candidate[i], candidate[i + 1]);
  }
}

void NearMissStrategy::TrySwapDistantLetters() {
  const std::u16string w = Word();
  if (w.size() < 3) return;
  std::u16string candidate = w;
  for (size_t i = 0; i < w.size(); ++i) {
    // Starts two places on because TrySwapAdjacentLetters has covered the neighbours. "abc" has
    // one such pair and yields "cba".
    for (size_t j = i + 2; j < w.size(); ++j) {
      std::swap(candidate[i], candidate[j]);
      AddIfValid(candidate);
      std::swap(candidate[i], candidate[j]);
    }
  }
}

}  // namespace qw
