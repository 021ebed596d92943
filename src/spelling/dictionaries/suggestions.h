// Suggestions for a misspelt word: the list every active dictionary adds to, the cache keyed by
// the misspelt word, the builder base with its time budget, and the near-miss strategy that tries
// single edits of the word against the dictionary.
//
// A builder lives for one search and owns all its working buffers, so searches on different
// threads share nothing but the dictionary, which they read under its content lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/text/text_utils.h"

namespace qw {

class CustomSpellCheckerDictionary;
class StringSimilarityCalculator;

struct SpellCheckerSuggestion {
  CustomSpellCheckerDictionary* dictionary = nullptr;  // not owned
  int32_t distance = 0;                                // smaller is better
  uint32_t order = 0;  // the list's count when it was added; breaks ties
  std::u16string word;
};

// A suggestion's word with its distance, as the spelling dialogs list them.
struct SpellCheckerSuggestionLine {
  std::u16string word;
  int32_t distance = 0;
};

class SpellCheckerSuggestionList {
 public:
  void Add(std::u16string word, CustomSpellCheckerDictionary* dictionary, int32_t distance);
  void Insert(int32_t index, std::u16string word, CustomSpellCheckerDictionary* dictionary,
              int32_t distance);
  void Delete(int32_t index);
  void Clear() { items_.clear(); }
  // A copy of every suggestion of `source`, orders renumbered.
  void Assign(const SpellCheckerSuggestionList& source);

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  SpellCheckerSuggestion& operator[](int32_t index) { return CheckedItem(items_, index); }
  const SpellCheckerSuggestion& operator[](int32_t index) const {
    return CheckedItem(items_, index);
  }
  // Exact (case-sensitive) search; -1 when absent.
  int32_t IndexOf(std::u16string_view word) const;

  // Ascending distance, ties by ascending order.
  void SortByDistance();
  // Words ignoring case, ties by ascending order.
  void SortByWord();
  // Removes a word equal (case-sensitively) to its predecessor after SortByWord, then sorts by
  // distance. Two equal words separated by a variant in other case both stay.
  void RemoveDuplicates();
  // Re-cases every suggestion after the capitalization of `mask` (capitalized or upper case).
  void FixCapitalization(std::u16string_view mask);
  void SaveToStrings(std::vector<SpellCheckerSuggestionLine>& lines) const;
  std::vector<std::u16string> Words() const;

 private:
  std::vector<SpellCheckerSuggestion> items_;
};

// Suggestions of recent misspellings, so a repeated request (popup menu, dialog) is instant. Safe
// to use from several threads.
class SpellCheckerSuggestionCache {
 public:
  static constexpr int32_t kDefaultCapacity = 256;

  explicit SpellCheckerSuggestionCache(int32_t max_capacity = kDefaultCapacity);

  // Copies the cached suggestions of `word` (case-sensitive) into `suggestions`; false when none.
  bool GetSuggestions(std::u16string_view word, SpellCheckerSuggestionList& suggestions);
  // At capacity, the least-used entry (the first with the smallest use count) is reused.
  void Add(std::u16string_view word, const SpellCheckerSuggestionList& suggestions);
  void Reset();
  int32_t Count() const;

 private:
  struct Item {
    int32_t use_count = 0;
    SpellCheckerSuggestionList suggestions;
    std::u16string word;
  };

  mutable std::mutex mutex_;
  int32_t max_capacity_;
  std::vector<Item> items_;
};

class SpellCheckerSuggestionBuilder {
 public:
  explicit SpellCheckerSuggestionBuilder(CustomSpellCheckerDictionary& dictionary);
  virtual ~SpellCheckerSuggestionBuilder() = default;
  SpellCheckerSuggestionBuilder(const SpellCheckerSuggestionBuilder&) = delete;
  SpellCheckerSuggestionBuilder& operator=(const SpellCheckerSuggestionBuilder&) = delete;

  // Adds this dictionary's suggestions for `word` to `suggestions`. The dictionary's content lock
  // is held (shared) for the whole search. A spent time budget ends the search silently, keeping
  // what was found; other errors reach the caller.
  void AddSuggestions(std::u16string_view word, SpellCheckerSuggestionList* suggestions);

  // Used by dictionaries while they add suggestions.
  CustomSpellCheckerDictionary& Dictionary() const { return dictionary_; }
  SpellCheckerSuggestionList& Suggestions() const { return *suggestions_; }
  bool TimedOut() const;
  // Twice the spell checker's metaphone distance.
  int32_t MaxDistance() const;
  const StringSimilarityCalculator& Similarity() const;
  // Adds `word` when the distance between the two upper-case forms is within MaxDistance, then
  // ends the search if the time budget is spent.
  void AddSimilarWord(std::u16string_view word, std::u16string_view upper_word,
                      std::u16string_view upper_target);

 protected:
  virtual bool IsValidCandidate(std::u16string_view word);
  virtual void AddMetaphoneSuggestions();
  virtual void BuildSuggestions();
  virtual bool KeepCandidateCase() const { return false; }
  virtual std::u16string PrepareWord(std::u16string_view word);

  // Ends the whole search; caught by AddSuggestions.
  [[noreturn]] static void AbortSearch();

  // Adds `candidate` with distance 2 when IsValidCandidate accepts it: as it is when
  // KeepCandidateCase, else in the capitalization of the given word.
  void AddIfValid(std::u16string_view candidate);

  // The edit steps, on Word(); every try is AddIfValid.
  void TryDeleteLetter();
  void TryInsertLetter();
  void TryMoveLetter();
  void TryReplaceLetter();
  void TryDeleteRepeatedPair();
  void TrySplitWord();

  const std::u16string& Alphabet() const { return alphabet_; }
  const std::u16string& Word() const { return word_; }
  void SetWord(std::u16string word) { word_ = std::move(word); }
  std::chrono::steady_clock::time_point StartTime() const { return start_time_; }

 private:
  void InitializeAlphabet();

  std::u16string alphabet_;
  CustomSpellCheckerDictionary& dictionary_;
  std::u16string given_word_;
  std::chrono::steady_clock::time_point start_time_;
  SpellCheckerSuggestionList* suggestions_ = nullptr;
  std::u16string word_;
};

// The default builder: the dictionary's capitalization suggestion, then single edits of the word.
class NearMissStrategy : public SpellCheckerSuggestionBuilder {
 public:
  using SpellCheckerSuggestionBuilder::SpellCheckerSuggestionBuilder;

 protected:
  void BuildSuggestions() override;
  void TrySwapAdjacentLetters();
  void TrySwapDistantLetters();
};

}  // namespace qw
