// Replacement words for a word a Hunspell dictionary rejects: suggestions by the word's
// capitalization, edit strategies in a plain and a compound pass, n-gram scoring over the whole
// word list, suggestions for dash-separated parts, and the affix file's output conversion.
//
// The builder lives for one search and owns every buffer it uses; it reads the dictionary's
// content under the content lock its base holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/dictionaries/suggestions.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {

class HunspellContent;
class HunspellDictionary;
struct WordStem;

class HunspellSuggestionBuilder : public NearMissStrategy {
 public:
  explicit HunspellSuggestionBuilder(HunspellDictionary& dictionary);

  // 0 (not acceptable), or 1 to 3 (a simple word, an affixed compound-flagged word, a compound).
  int32_t CheckSuggestionWord(std::u16string_view word, bool compound) const;

 protected:
  bool IsValidCandidate(std::u16string_view word) override;
  void BuildSuggestions() override;
  bool KeepCandidateCase() const override { return true; }
  std::u16string PrepareWord(std::u16string_view word) override;

 private:
  struct Flags {
    bool capwords = false;
    bool only_compound = false;
  };

  void Suggest(std::u16string_view word);
  void SuggestByCapitalization(std::u16string_view word, Flags& flags);
  void SuggestEdits(std::u16string_view word, Flags& flags);
  void TryReplacementTable(std::u16string_view word);
  void TryMapCombinations(std::u16string_view word);
  // Offers the combinations with exactly `changes` more related characters from `position` on.
  void TryMap(std::u16string& word, size_t position, size_t changes);
  void TryShortWordSwaps(std::u16string_view word);
  void TryKeyboardNeighbours(std::u16string_view word);
  void TryTwoWords(std::u16string_view word);
  void SuggestNgrams(std::u16string_view word, Flags& flags);
  void NgramSuggest(std::u16string_view word);
  void SuggestDashParts(std::u16string_view word);
  void FixForbiddenCapitalization();
  void FixHungarianDashes();
  bool FullCheck(std::u16string_view word) const;
  // The search part of the time budget is spent.
  bool SearchTimedOut() const;
  bool MapTimedOut() const;
  void Offer(std::u16string_view candidate) { AddIfValid(candidate); }
  void InsertFront(std::u16string word);
  bool Contains(std::u16string_view word) const;

  struct NgramOptions {
    bool lowering = false;      // compare with s2 in lower case
    bool longer_worse = false;  // a longer s2 scores less
    bool any_mismatch = false;  // a length difference scores less either way
  };
  int32_t Ngram(size_t size, std::u16string_view s1, std::u16string_view s2, NgramOptions options);
  int32_t LeftCommon(std::u16string_view s1, std::u16string_view s2) const;

  HunspellDictionary& hunspell_;
  const HunspellContent* content_ = nullptr;
  int32_t language_ = kUserDefaultLanguage;
  int32_t abbreviation_count_ = 0;
  CapitalizationType capitalization_type_ = CapitalizationType::Lower;
  bool check_compound_ = false;
  std::chrono::steady_clock::time_point map_start_;  // when the current map step began
  // What the map steps of the current edits (both passes) have spent before the current one.
  std::chrono::steady_clock::duration map_spent_{};
  int32_t max_ngram_suggestion_count_ = 4;
  // Scratch of Ngram: s2 in lower case, the characters of s2 (entries equal to the stamp), and
  // which substrings of s1 of the size before occur in s2.
  std::u16string lowered_;
  std::vector<uint32_t> seen_;
  uint32_t seen_stamp_ = 0;
  std::vector<uint8_t> matched_;
};

}  // namespace qw::hunspell
