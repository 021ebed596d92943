/*
 * Builds the suggestions for a misspelled word in stages that share one list: edits tried in the
 * letter cases that suit the word, then a similarity search over the whole word list, then, for a
 * dashed word, the first part the dictionary refuses. PrepareWord has to run first, since it sets
 * the language, capitalization type, dot count and n-gram limit that BuildSuggestions and the
 * steps below it read. Initial capitals, dots and output conversion are applied to the finished
 * list. The long searches ask a common clock test and stop early with what they have found, which
 * leaves time for those last steps.
 */
#include "spelling/hunspell/suggestion_builder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "spelling/hunspell/affix_manager.h"
#include "spelling/hunspell/hunspell_content.h"
#include "spelling/hunspell/hunspell_dictionary.h"
#include "spelling/text/similarity.h"

namespace qw::hunspell {
namespace {

constexpr size_t kRootSlots = 100;
constexpr size_t kGuessSlots = 200;
constexpr size_t kFormsPerRoot = 100;
// The share of the time budget (one in ten) kept for what follows the search: checking the best
// n-gram guesses, case fixes and output conversion.
constexpr int kFinishShare = 10;
// The related-character combinations of a long word outnumber what the whole budget can check:
// they get a share of it (one in five) of their own, so the edits after them still run.
constexpr int kMapShare = 5;
// Entries of the word file scored between two looks at the clock.
constexpr size_t kStemsPerTimeCheck = 4096;

// A fixed set of best-scored items: slots start at 0, -100, -200, ...; an item enters when its
// score is above `floor` and above the lowest slot's score, which it replaces.
template <typename Item>
class BestSlots {
 public:
  // The staggered starting scores make empty slots fill from the last to the first: with three
  // slots (0, -100, -200) a first item scoring 5 takes the third, the next one the second. `count`
  // must be at least 1, because `lowest_` always names a slot.
  explicit BestSlots(size_t count) : scores_(count), items_(count), present_(count, false) {
    for (size_t i = 0; i < count; ++i) scores_[i] = -100 * static_cast<int32_t>(i);
    lowest_ = count - 1;
  }
  int32_t LowestScore() const { return scores_[lowest_]; }
  // An item that only equals the lowest score is refused, so among equals the one offered first
  // stays. After a replacement the new lowest slot is found by a full pass; refusals, the common
  // case in a long scan, cost two comparisons.
  bool Offer(int32_t score, int32_t floor, Item item) {
    if (score <= floor || score <= scores_[lowest_]) return false;
    scores_[lowest_] = score;
    items_[lowest_] = std::move(item);
    present_[lowest_] = true;
    lowest_ = 0;
    for (size_t i = 1; i < scores_.size(); ++i) {
      if (scores_[i] < scores_[lowest_]) lowest_ = i;
    }
    return true;
  }
  // The number of slots, filled or not: callers must ask Present(i) before they use Get(i), which
  // for an empty slot gives a default-made item.
  size_t Count() const { return scores_.size(); }
  bool Present(size_t i) const { return present_[i]; }
  int32_t Score(size_t i) const { return scores_[i]; }
  const Item& Get(size_t i) const { return items_[i]; }

 private:
  std::vector<int32_t> scores_;
  std::vector<Item> items_;
  std::vector<bool> present_;
  size_t lowest_;
};

// One expanded form of a root. `word` is the spelling that is scored and checked; when `has_orig`
// is set, `orig` is what goes into the suggestion list in its place.
struct Guess {
  std::u16string word;
  std::u16string orig;
  bool has_orig = false;
  int32_t score = 0;
};

}  // namespace

HunspellSuggestionBuilder::HunspellSuggestionBuilder(HunspellDictionary& dictionary)
    : NearMissStrategy(dictionary), hunspell_(dictionary) {}

// Input conversion comes before cleaning, so dots and capitalization are judged on the converted
// text. `word` may then view the local `converted`, which is why the result is copied into a
// string of its own. Without content the word comes back as given and the other fields keep their
// earlier values.
std::u16string HunspellSuggestionBuilder::PrepareWord(std::u16string_view word) {
  content_ = hunspell_.Content();
  if (content_ == nullptr) return std::u16string(word);
  language_ = content_->Words().Language();
  const int32_t ngrams = content_->Affixes().MaxNgramSuggestionCount();
  // A negative count means that 4 is used; 0 is kept and turns the n-gram search off in
  // SuggestNgrams.
  max_ngram_suggestion_count_ = ngrams >= 0 ? ngrams : 4;
  std::u16string converted;
  if (content_->Affixes().InputConvertTable().Convert(word, converted)) word = converted;
  std::u16string cleaned(HunspellContent::CleanWord(word, abbreviation_count_));
  capitalization_type_ = GetCapitalizationType(cleaned, language_);
  return cleaned;
}

bool HunspellSuggestionBuilder::Contains(std::u16string_view word) const {
  return Suggestions().IndexOf(word) >= 0;
}

// A time-out of 0 means no limit. With 1000 ms the search ends at 900 ms; the division is in whole
// milliseconds, so below 10 ms nothing is held back for the finish.
bool HunspellSuggestionBuilder::SearchTimedOut() const {
  const std::chrono::milliseconds time_out = Dictionary().TimeOut();
  if (time_out.count() == 0) return false;
  return Dictionary().SteadyNow() - StartTime() >= time_out - time_out / kFinishShare;
}

// `map_spent_` holds the time of finished map runs and `map_start_` the start of the current one,
// so this is meaningful only inside TryMapCombinations. With 1000 ms the maps may use 200 ms in
// total per SuggestEdits call.
bool HunspellSuggestionBuilder::MapTimedOut() const {
  const std::chrono::milliseconds time_out = Dictionary().TimeOut();
  if (time_out.count() == 0) return false;
  // The map's own share never reaches past the search's budget: once that is spent, no
  // combination could be accepted anyway.
  const std::chrono::steady_clock::time_point now = Dictionary().SteadyNow();
  return map_spent_ + (now - map_start_) >= time_out / kMapShare ||
         now - StartTime() >= time_out - time_out / kFinishShare;
}

bool HunspellSuggestionBuilder::IsValidCandidate(std::u16string_view word) {
  // Unlike the base, the candidate test never ends the search: the steps after the edits (case
  // fixes, output conversion) must still run. Once the time budget is spent it refuses every
  // candidate unchecked instead, so that no strategy can run far past the budget.
  if (SearchTimedOut()) return false;
  return !Contains(word) && CheckSuggestionWord(word, check_compound_) != 0;
}

// Puts a word ahead of all present ones without looking for it in the list; a repeated word stays
// until FixForbiddenCapitalization removes duplicates.
void HunspellSuggestionBuilder::InsertFront(std::u16string word) {
  Suggestions().Insert(0, std::move(word), &Dictionary(), 2);
}

bool HunspellSuggestionBuilder::FullCheck(std::u16string_view word) const {
  return content_ != nullptr && content_->HasWord(word);
}

// Returns 0 for a word that must not be suggested and 1 for an ordinary one. 3 means a compound,
// or an entry with the compound flag found directly or through a prefix; 2 means such an entry
// reached by the later affix checks. TryTwoWords uses the difference between these values, other
// callers only ask for non-zero.
int32_t HunspellSuggestionBuilder::CheckSuggestionWord(std::u16string_view word,
                                                       bool compound) const {
  if (content_ == nullptr) return 0;
  const AffixManager& affixes = content_->Affixes();
  if (compound) {
    return affixes.IsCompoundWordsAvailable() &&
                   affixes.CompoundCheck(word, 0, 0, 100, 0, nullptr, {.suggest = true}) != nullptr
               ? 3
               : 0;
  }
  CheckState state;
  bool from_lookup_or_prefix = true;
  // The first homonym decides on forbidden and no-suggest words at once, without trying affixes.
  // After that, homonyms that cannot stand alone as written are skipped until a usable one is
  // found or the chain ends.
  const WordStem* rv = affixes.Lookup(word);
  if (rv) {
    if (affixes.IsForbiddenOrNoSuggestWord(rv, true)) return 0;
    while (rv && (rv->NeedAffix() || rv->UpcaseOnly() || rv->InCompoundOnly()))
      rv = content_->Words().NextHomonym(*rv);
  }
  // Entries that all need an affix do not end the test: the word may still be one of their
  // forms through an empty affix (the French infinitives).
  if (!rv) {
    rv = affixes.ProcessPrefixCheck(word, state, CompoundWordPart::None, 0);
    if (!rv) {
      from_lookup_or_prefix = false;
      rv = affixes.ProcessSuffixCheck(word, 0, nullptr, state, 0, 0, CompoundWordPart::None);
      // The forms with two suffixes, or with a prefix and suffixes, are the last resort and are
      // tried only when the affix data has flags that can be combined.
      if (!rv && affixes.CompatibleFlagsExist()) {
        rv = affixes.ProcessTwoSuffixCheck(word, 0, nullptr, state, 0);
        if (!rv)
          rv = affixes.ProcessPrefixWithSuffixesCheck(word, state, CompoundWordPart::First, 0);
      }
    }
  }
  // Needed again here: a root found through an affix, or a later homonym, has not yet passed the
  // tests made on the first looked-up entry.
  if (!rv || rv->UpcaseOnly() || affixes.IsForbiddenOrNoSuggestWord(rv, true) ||
      rv->InCompoundOnly())
    return 0;
  if (rv->Compound()) return from_lookup_or_prefix ? 3 : 2;
  return 1;
}

void HunspellSuggestionBuilder::BuildSuggestions() {
  content_ = hunspell_.Content();
  if (content_ == nullptr) return;
  // Other dictionaries' suggestions stay out of this builder's list steps (reversal, re-casing,
  // duplicate removal); they are put back in front of ours at the end.
  SpellCheckerSuggestionList others;
  others.Assign(Suggestions());
  Suggestions().Clear();
  // Runs on every way out of the function, and before `others` is destroyed because it is declared
  // after it. Inserting from last to first keeps the order: others a, b and own x end as a, b, x.
  // The renumbering then makes `order` agree with the places in the joined list.
  struct Restore {
    SpellCheckerSuggestionList& list;
    SpellCheckerSuggestionList& others;
    ~Restore() {
      for (int32_t i = others.Count() - 1; i >= 0; --i)
        list.Insert(0, others[i].word, others[i].dictionary, others[i].distance);
      for (int32_t i = 0; i < list.Count(); ++i) list[i].order = static_cast<uint32_t>(i);
    }
  } restore{Suggestions(), others};
  // A copy, not a view: SuggestEdits replaces the stored word while this one is still being read.
  const std::u16string word = Word();
  const CompoundSearchDeadline deadline([this] { return SearchTimedOut(); });
  Suggest(word);
}

// Also called by SuggestDashParts for one part of a word, with the list emptied first, so the
// loops below touch only suggestions made in this call. The flags are new for each call. An empty
// word, or one of 100 characters or more, gets no suggestions.
void HunspellSuggestionBuilder::Suggest(std::u16string_view word) {
  if (word.empty() || word.size() >= 100) return;
  const AffixManager& affixes = content_->Affixes();
  Flags flags;
  SuggestByCapitalization(word, flags);
  SuggestNgrams(word, flags);
  SuggestDashParts(word);
  SpellCheckerSuggestionList& list = Suggestions();
  // The order matters: with complex prefixes the text must be turned round before its first letter
  // can be raised, and the dots belong after the last letter of the final reading order.
  for (int32_t i = 0; i < list.Count(); ++i) {
    std::u16string& text = list[i].word;
    if (affixes.ComplexPrefixes()) ReverseInPlace(text);
    if (flags.capwords) UpperCaseFirstInPlace(text, language_);
    if (abbreviation_count_ > 0 && affixes.SuggestionsWithDots())
      text.append(static_cast<size_t>(abbreviation_count_), u'.');
  }
  // This looks the suggestions up in the dictionary, so it has to come before output conversion,
  // which may change them into spellings the dictionary does not hold.
  FixForbiddenCapitalization();
  std::u16string converted;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (affixes.OutputConvertTable().Convert(list[i].word, converted)) list[i].word = converted;
  }
}

// Chooses the letter cases whose edits are worth trying. A capitalized word is tried as written
// and in lower case, and `capwords` lets Suggest raise the first letters later; an upper-case word
// is tried in lower case and with an initial capital, and its results are raised here.
void HunspellSuggestionBuilder::SuggestByCapitalization(std::u16string_view word, Flags& flags) {
  std::u16string lower = ToLower(word, language_);
  std::u16string initial = lower;
  UpperCaseFirstInPlace(initial, language_);
  SpellCheckerSuggestionList& list = Suggestions();
  switch (capitalization_type_) {
    case CapitalizationType::Capitalized:
      flags.capwords = true;
      SuggestEdits(word, flags);
      SuggestEdits(lower, flags);
      break;
    case CapitalizationType::Lower:
      SuggestEdits(word, flags);
      break;
    case CapitalizationType::Upper: {
      SuggestEdits(lower, flags);
      // With a keep-case flag a word can be wrong only because of its capitals, so a valid
      // lower-case form is put first. It is raised with the rest just below;
      // FixForbiddenCapitalization later brings back a form the dictionary accepts.
      if (content_->Affixes().KeepCaseFlag() != 0 && FullCheck(lower)) InsertFront(lower);
      SuggestEdits(initial, flags);
      for (int32_t i = 0; i < list.Count(); ++i) {
        std::u16string& text = list[i].word;
        UpperCaseInPlace(text, language_);
        // Any sharp s still present after raising is written as SS. The search goes on from the
        // same index because the inserted letters cannot match again.
        if (content_->Affixes().CheckSharps()) {
          for (size_t at = text.find(u'\u00DF'); at != std::u16string::npos;
               at = text.find(u'\u00DF', at))
            text.replace(at, 1, u"SS");
        }
      }
      break;
    }
    case CapitalizationType::MixedCapitalized:
    case CapitalizationType::Mixed: {
      const bool mixed_capitalized = capitalization_type_ == CapitalizationType::MixedCapitalized;
      if (mixed_capitalized) flags.capwords = true;
      SuggestEdits(word, flags);
      // A missing space after a full stop: "foo.Bar" has its dot at 3 and a capitalized rest, so
      // "foo. Bar" goes to the front. The search starts at 1 to pass over a leading dot, and a dot
      // at the very end has nothing after it to split off.
      size_t dot = word.find(u'.', 1);
      if (dot != std::u16string_view::npos && dot + 1 < word.size() &&
          GetCapitalizationType(word.substr(dot + 1), language_) ==
              CapitalizationType::Capitalized) {
        std::u16string spaced(word.substr(0, dot + 1));
        spaced += u' ';
        spaced += word.substr(dot + 1);
        InsertFront(std::move(spaced));
      }
      if (mixed_capitalized) {
        // Lowers only the first letter, so capitals further inside the word survive for this round
        // of edits. Index 0 exists because Suggest turns empty words away.
        std::u16string first_lower(word);
        first_lower[0] = ToLowerChar(first_lower[0], language_);
        SuggestEdits(first_lower, flags);
      }
      const int32_t recase_index = list.Count();
      if (FullCheck(lower)) InsertFront(lower);
      SuggestEdits(lower, flags);
      if (mixed_capitalized) {
        if (FullCheck(initial)) InsertFront(initial);
        SuggestEdits(initial, flags);
      }
      if (recase_index < list.Count()) {
        std::u16string& text = list[recase_index].word;
        size_t space = text.find(u' ');
        if (space != std::u16string::npos && space + 1 < text.size() &&
            !word.ends_with(std::u16string_view(text).substr(space + 1)))
          text[space + 1] = ToUpperChar(text[space + 1], language_);
      }
      break;
    }
  }
  FixHungarianDashes();
}

// The edit steps that take no argument work on the stored word, so it is exchanged for `word` and
// put back at the end. The first pass accepts plain words, the second compounds. `plain_found`
// looks at the whole list, so results of an earlier call for another letter case also prevent the
// compound pass.
void HunspellSuggestionBuilder::SuggestEdits(std::u16string_view word, Flags& flags) {
  const std::u16string saved_word = Word();
  SetWord(std::u16string(word));
  bool plain_found = false;
  // Without compounding no candidate passes the compound test: that pass would offer nothing.
  const int passes = content_->Affixes().IsCompoundWordsAvailable() ? 2 : 1;
  // The related-character combinations of both passes share one part of the budget.
  map_spent_ = {};
  for (int pass = 0; pass < passes && !plain_found; ++pass) {
    check_compound_ = pass == 1;
    Offer(ToUpper(word, language_));
    TryReplacementTable(word);
    if (word.size() >= 2 && !content_->Affixes().Maps().empty()) TryMapCombinations(word);
    TrySwapAdjacentLetters();
    TryShortWordSwaps(word);
    TrySwapDistantLetters();
    // Up to here come the likelier edits. The steps after the `plain_found` test still run in the
    // plain pass, but what they find does not stop the compound pass.
    TryKeyboardNeighbours(word);
    // Words found by the plain pass make the compound pass unnecessary.
    if (pass == 0) plain_found = !Suggestions().Empty();
    TryDeleteLetter();
    TryInsertLetter();
    TryMoveLetter();
    TryReplaceLetter();
    TryDeleteRepeatedPair();
    TryTwoWords(word);
  }
  // Set when the likelier plain edits left the list empty and something was found afterwards, be
  // it by the later plain steps or as a compound. SuggestNgrams then still searches, unless lite
  // mode is on.
  if (!plain_found && !Suggestions().Empty()) flags.only_compound = true;
  SetWord(saved_word);
  check_compound_ = false;
}

// Replaces one occurrence at a time: with the entry f to ph, "fone" gives "phone". Stepping on by
// one character also finds overlapping occurrences.
void HunspellSuggestionBuilder::TryReplacementTable(std::u16string_view word) {
  if (word.size() < 2) return;
  std::u16string candidate;
  for (const ReplaceTableItem& entry : content_->Affixes().Replacements()) {
    if (entry.text.empty()) continue;
    for (size_t at = word.find(entry.text); at != std::u16string_view::npos;
         at = word.find(entry.text, at + 1)) {
      // The length is the same for every occurrence of this entry, so one that is too long ends
      // the entry. Subtracting first cannot wrap, since the entry's text was found inside the
      // word.
      if (word.size() - entry.text.size() + entry.replacement.size() > kMaxWordLength) break;
      candidate.assign(word.substr(0, at));
      candidate += entry.replacement;
      candidate += word.substr(at + entry.text.size());
      size_t space = candidate.find(u' ');
      if (space == std::u16string::npos) {
        Offer(candidate);
        continue;
      }
      // The replacement may hold a space, as in "alot" to "a lot". The first part must be a plain
      // word of its own; then "lot" is offered, and if the list grew, its new last item is
      // overwritten with the full pair. This relies on Offer adding at the end.
      if (CheckSuggestionWord(std::u16string_view(candidate).substr(0, space), false) == 0)
        continue;
      const int32_t before = Suggestions().Count();
      Offer(std::u16string_view(candidate).substr(space + 1));
      if (Suggestions().Count() > before) Suggestions()[before].word = candidate;
    }
  }
}

void HunspellSuggestionBuilder::TryMapCombinations(std::u16string_view word) {
  // Every combination of related characters, those with fewest changes first: a map table of
  // many entries makes the full set far larger than the time budget, and a misspelling rarely
  // needs more than one or two of them.
  const std::vector<MapTableItem>& table = content_->Affixes().Maps();
  // Each change uses up one position, so the number of characters that occur in some map set is
  // the largest number of changes possible.
  const size_t mappable =
      static_cast<size_t>(std::count_if(word.begin(), word.end(), [&](char16_t c) {
        return std::any_of(table.begin(), table.end(), [c](const MapTableItem& entry) {
          return entry.character_set.find(c) != std::u16string::npos;
        });
      }));
  std::u16string candidate(word);
  map_start_ = Dictionary().SteadyNow();
  // A round offers only candidates with exactly `changes` changed characters, so a later round
  // does not repeat an earlier one.
  for (size_t changes = 1; changes <= mappable && !MapTimedOut(); ++changes) {
    TryMap(candidate, 0, changes);
  }
  // Added to, not set: the compound pass continues with what the plain pass left of the share, and
  // SuggestEdits resets it.
  map_spent_ += Dictionary().SteadyNow() - map_start_;
}

// Changes exactly `changes` characters from `position` on, working in `word` itself and leaving it
// as it was. The branch that keeps the current character goes first, so changes near the end are
// tried before those near the start. A branch that reaches the end with changes still to make
// offers nothing.
void HunspellSuggestionBuilder::TryMap(std::u16string& word, size_t position, size_t changes) {
  if (MapTimedOut()) return;
  if (changes == 0) {
    Offer(word);
    return;
  }
  if (position >= word.size()) return;
  TryMap(word, position + 1, changes);
  const char16_t original = word[position];
  for (const MapTableItem& entry : content_->Affixes().Maps()) {
    if (entry.character_set.find(original) == std::u16string::npos) continue;
    for (char16_t c : entry.character_set) {
      if (c == original) continue;
      word[position] = c;
      TryMap(word, position + 1, changes - 1);
      // A break, not a return, so that the original character is still put back below.
      if (MapTimedOut()) break;
    }
    word[position] = original;
  }
}

// Two swaps at once, which a single swap cannot reach: "owdr" gives "word". With five letters the
// first pair may also start at the second letter, so "wrodl" gives "world".
void HunspellSuggestionBuilder::TryShortWordSwaps(std::u16string_view word) {
  if (word.size() != 4 && word.size() != 5) return;
  std::u16string candidate(word);
  std::swap(candidate[0], candidate[1]);
  std::swap(candidate[candidate.size() - 2], candidate[candidate.size() - 1]);
  Offer(candidate);
  if (word.size() == 5) {
    candidate.assign(word);
    std::swap(candidate[1], candidate[2]);
    std::swap(candidate[3], candidate[4]);
    Offer(candidate);
  }
}

// Tries the upper-case form of each character, then its neighbours in the keyboard string, where a
// bar parts the rows: in "qwerty|asdf" the letter a has only s beside it. A character may stand in
// the string more than once, and each place counts. The candidate is restored before moving on, so
// only one position differs at a time.
void HunspellSuggestionBuilder::TryKeyboardNeighbours(std::u16string_view word) {
  const std::u16string& keyboard = content_->Affixes().KeyboardString();
  std::u16string candidate(word);
  for (size_t i = 0; i < word.size(); ++i) {
    const char16_t c = word[i];
    const char16_t upper = ToUpperChar(c, language_);
    if (upper != c) {
      candidate[i] = upper;
      Offer(candidate);
    }
    for (size_t at = keyboard.find(c); at != std::u16string::npos; at = keyboard.find(c, at + 1)) {
      if (at > 0 && keyboard[at - 1] != u'|') {
        candidate[i] = keyboard[at - 1];
        Offer(candidate);
      }
      if (at + 1 < keyboard.size() && keyboard[at + 1] != u'|') {
        candidate[i] = keyboard[at + 1];
        Offer(candidate);
      }
    }
    candidate[i] = c;
  }
}

void HunspellSuggestionBuilder::TryTwoWords(std::u16string_view word) {
  // NOSPLITSUGS: the affix file asks for no word-pair suggestions.
  if (word.size() < 3 || content_->Affixes().NoSplitSuggestions()) return;
  const std::u16string& try_chars = content_->Affixes().TryChars();
  // Dashed pairs are offered only when the try characters contain "a" or a dash.
  const bool dash =
      try_chars.find(u'a') != std::u16string::npos || try_chars.find(u'-') != std::u16string::npos;
  std::u16string candidate;
  for (size_t split = 1; split < word.size(); ++split) {
    // Each split costs two checks, compound ones in the second pass: like every candidate test
    // they stop once the budget is spent.
    if (SearchTimedOut()) return;
    const std::u16string_view first = word.substr(0, split);
    const std::u16string_view rest = word.substr(split);
    const int32_t first_check = CheckSuggestionWord(first, check_compound_);
    if (first_check == 0) continue;
    const int32_t rest_check = CheckSuggestionWord(rest, check_compound_);
    if (rest_check == 0) continue;
    char16_t joint = u' ';
    if (content_->Affixes().IsHungarian()) {
      // In Hungarian the parts are joined by a dash when the split falls within three equal
      // letters in a row, or when both parts carry the compound flag and the first was found
      // directly or through a prefix.
      const bool triple =
          split >= 2 && word[split - 2] == word[split - 1] && word[split - 1] == word[split];
      const bool triple2 = split + 1 < word.size() && word[split - 1] == word[split] &&
                           word[split] == word[split + 1];
      if (triple || triple2 || (first_check == 3 && rest_check >= 2)) joint = u'-';
    }
    candidate.assign(first);
    candidate += joint;
    candidate += rest;
    // Added directly, because the pair as a whole is no dictionary word and would fail the
    // candidate test; both halves have been checked above.
    if (!Contains(candidate)) Suggestions().Add(candidate, &Dictionary(), 2);
    if (dash && rest.size() >= 2 && first.size() >= 2) {
      candidate.assign(first);
      candidate += u'-';
      candidate += rest;
      if (!Contains(candidate)) Suggestions().Add(candidate, &Dictionary(), 2);
    }
  }
}

// Counts the substrings of `s1` of 1 to `size` characters that occur in `s2`, and stops after a
// length with fewer than two hits. For "word" against "wore" with size 3 these are w, o, r, then
// wo, or, then wor: 3 + 2 + 1 = 6. Repeated letters of `s1` count each time, so the result is not
// symmetric. `s1` must not view `lowered_`, which is overwritten when lowering is asked for.
int32_t HunspellSuggestionBuilder::Ngram(size_t size, std::u16string_view s1,
                                         std::u16string_view s2, NgramOptions options) {
  const bool longer_worse = options.longer_worse;
  const bool any_mismatch = options.any_mismatch;
  if (options.lowering) {
    lowered_.assign(s2);
    LowerCaseInPlace(lowered_, language_);
    s2 = lowered_;
  }
  // The roots scan scores every entry of the word file, so the substring search is narrowed:
  // a substring of s1 can occur in s2 only when both of its substrings one character shorter
  // do, and single characters are looked up in a table of the characters s2 holds.
  if (seen_.empty()) seen_.assign(size_t{1} << 16, 0);
  // A new stamp makes all marks of earlier calls stale without clearing the table. When the
  // counter wraps to 0, old marks could match again, so the table is cleared and counting restarts
  // at 1.
  if (++seen_stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    seen_stamp_ = 1;
  }
  for (char16_t c : s2) seen_[c] = seen_stamp_;
  matched_.resize(s1.size());
  int32_t score = 0;
  for (size_t j = 1; j <= size; ++j) {
    int32_t count = 0;
    for (size_t i = 0; i + j <= s1.size(); ++i) {
      // `matched_` still holds the hits for the length before. Going from left to right, entry i +
      // 1 is read before it is overwritten, so one array serves for both lengths.
      const bool found = j == 1 ? seen_[s1[i]] == seen_stamp_
                                : matched_[i] && matched_[i + 1] &&
                                      s2.find(s1.substr(i, j)) != std::u16string_view::npos;
      matched_[i] = found;
      count += found ? 1 : 0;
    }
    score += count;
    if (count < 2) break;
  }
  const int32_t l1 = static_cast<int32_t>(s1.size());
  const int32_t l2 = static_cast<int32_t>(s2.size());
  int32_t penalty = 0;
  // Two characters of difference are free: lengths 5 and 9 cost 4 - 2 = 2. With `any_mismatch` a
  // shorter `s2` costs as well, otherwise only a longer one does.
  if (any_mismatch) {
    penalty = std::abs(l2 - l1) - 2;
  } else if (longer_worse) {
    penalty = l2 - l1 - 2;
  }
  return score - std::max(penalty, 0);
}

// The number of equal characters at the start. Only the first character of `s1` may also match by
// its lower case; the rest must be identical. With complex prefixes the result is just 1 or 0, for
// the last characters.
int32_t HunspellSuggestionBuilder::LeftCommon(std::u16string_view s1,
                                              std::u16string_view s2) const {
  if (s1.empty() || s2.empty()) return 0;
  if (content_->Affixes().ComplexPrefixes()) return s1.back() == s2.back() ? 1 : 0;
  if (s1[0] != s2[0] && ToLowerChar(s1[0], language_) != s2[0]) return 0;
  size_t i = 1;
  while (i < s1.size() && i < s2.size() && s1[i] == s2[i]) ++i;
  return static_cast<int32_t>(i);
}

void HunspellSuggestionBuilder::SuggestNgrams(std::u16string_view word, Flags& flags) {
  if (max_ngram_suggestion_count_ <= 0) return;
  // Runs on an empty list, or after `only_compound` was set when lite mode is off; good plain
  // edits make the expensive scan unnecessary.
  if (!Suggestions().Empty() && (hunspell_.SuggestionsLiteMode() || !flags.only_compound)) return;
  switch (capitalization_type_) {
    case CapitalizationType::Lower:
      NgramSuggest(word);
      break;
    case CapitalizationType::Upper: {
      const int32_t before = Suggestions().Count();
      NgramSuggest(ToLower(word, language_));
      if (Suggestions().Count() > before) UpperCaseInPlace(Suggestions()[before].word, language_);
      break;
    }
    case CapitalizationType::Capitalized:
    case CapitalizationType::MixedCapitalized:
      flags.capwords = true;
      NgramSuggest(ToLower(word, language_));
      break;
    case CapitalizationType::Mixed:
      NgramSuggest(ToLower(word, language_));
      break;
  }
}

// Finds the entries most like the word, expands them into their affixed forms, ranks those forms
// again and adds the best few; with a phone table, similar-sounding entries follow. Callers pass
// the word in lower case, because only the other side of each comparison is lowered.
void HunspellSuggestionBuilder::NgramSuggest(std::u16string_view given) {
  // The scan scores every entry of the word file: with the budget spent by the edits there is no
  // time left for it.
  if (SearchTimedOut()) return;
  check_compound_ = false;
  const AffixManager& affixes = content_->Affixes();
  const WordStemManager& words = content_->Words();
  std::u16string word(given);
  if (affixes.ComplexPrefixes()) ReverseInPlace(word);
  const size_t n = word.size();

  BestSlots<const WordStem*> roots(kRootSlots);
  // Phonetic codes, with a PHONE table: the word's, and the roots' in their own slots.
  const PhoneTable& phone = affixes.Phone();
  std::u16string word_code;
  std::u16string entry_code;
  std::u16string upper;
  if (!phone.Empty()) phone.Phonetic(ToUpper(word, language_), word_code);
  BestSlots<const WordStem*> phonetic_roots(kRootSlots);
  // Most entries cannot enter the kept roots: an upper bound of their score from their
  // character sets, their length and their common start refuses them before they are scored.
  const NgramRootFilter& filter = content_->RootFilter();
  NgramRootFilter::WordBounds word_bounds;
  const bool bounded = word_bounds.Prepare(filter, word);
  const std::vector<WordStem>& stems = words.Stems();
  const int32_t word_length = static_cast<int32_t>(n);
  for (size_t index = 0; index < stems.size(); ++index) {
    if ((index + 1) % kStemsPerTimeCheck == 0 && SearchTimedOut()) break;
    const uint64_t key = filter.Key(index);
    if (NgramRootFilter::NeverRoot(key)) continue;
    // The common start, read at most once: by the bound when it gets that far, else by the score.
    int32_t left_common = -1;
    if (bounded && !NgramRootFilter::HasPhoneticField(key)) {
      // An entry enters the roots above the lowest kept score (and above 0), the phonetic
      // roots above 2 when its length is near the word's. The bound counts the length penalty
      // and the common start at their most; the start is read only when the rest passes.
      const int32_t length = static_cast<int32_t>(NgramRootFilter::Length(key));
      // Empty slots have negative scores, but Offer refuses anything not above 0, so the limit
      // never goes lower than that. Entries of nearly the same length must get through from a
      // score of 3 on, as they may still enter the phonetic roots.
      int32_t needed = std::max(roots.LowestScore(), 0);
      if (!phone.Empty() && std::abs(length - word_length) <= 3) needed = std::min(needed, 2);
      const int32_t bound = word_bounds.Bound(NgramRootFilter::Characters(key)) -
                            std::max(length - word_length - 2, 0);
      // Example: a word of 6 and an entry of 11 characters have a penalty of 3, so a bound of 8
      // becomes 5; with the longest common start, 6, that makes 11. If the lowest kept score is
      // 12, the entry is passed over unread. Otherwise the real common start is put in and the
      // test repeated.
      if (bound + std::min(word_length, length) <= needed) continue;
      left_common = LeftCommon(word, words.Word(stems[index]));
      if (bound + left_common <= needed) continue;
    }
    const WordStem& stem = stems[index];
    const std::u16string_view entry = words.Word(stem);
    if (left_common < 0) left_common = LeftCommon(word, entry);
    const int32_t length_difference = static_cast<int32_t>(entry.size()) - word_length;
    int32_t score =
        Ngram(3, word, entry,
              {.lowering = NgramRootFilter::LoweringChanges(key), .longer_worse = true}) +
        left_common;
    if (stem.MorphologyPhone()) {
      std::u16string_view phonetic = CopyMorphologyField(words.Morphology(stem), u"ph:");
      if (!phonetic.empty()) {
        // The phonetic field is an alternative spelling: the better of the two scores counts, and
        // the entry itself is kept, not the field.
        score = std::max(score, Ngram(3, word, phonetic, {.lowering = true, .longer_worse = true}) +
                                    LeftCommon(word, phonetic));
      }
    }
    roots.Offer(score, 0, &stem);
    if (!phone.Empty() && score > 2 && std::abs(length_difference) <= 3) {
      upper.assign(entry);
      UpperCaseInPlace(upper, language_);
      phone.Phonetic(upper, entry_code);
      const int32_t phonetic_score = 2 * Ngram(3, word_code, entry_code, {.longer_worse = true});
      phonetic_roots.Offer(phonetic_score, 0, &stem);
    }
  }

  // Derives the least score a form needs from the word compared with damaged copies of itself. The
  // masks add up: "hello" becomes "h*llo", "h**lo" and "h***o", which score 7, 5 and 2; 14 / 3 - 1
  // gives 3, and a form must score above that.
  int32_t threshold = 0;
  std::u16string masked = word;
  for (size_t start = 1; start < 4; ++start) {
    for (size_t k = start; k < n; k += 4) masked[k] = u'*';
    threshold += Ngram(n, word, masked, {.lowering = true, .any_mismatch = true});
  }
  threshold = threshold / 3 - 1;

  BestSlots<Guess> guesses(kGuessSlots);
  std::vector<GuessWord> forms;
  for (size_t r = 0; r < roots.Count(); ++r) {
    if (!roots.Present(r)) continue;
    const WordStem& root = *roots.Get(r);
    std::u16string_view phonetic;
    if (root.MorphologyPhone()) phonetic = CopyMorphologyField(words.Morphology(root), u"ph:");
    affixes.ExpandWordStem(forms, kFormsPerRoot, words.Word(root), words.AffixFlags(root), word,
                           phonetic);
    for (GuessWord& form : forms) {
      int32_t score = Ngram(n, word, form.word, {.lowering = true, .any_mismatch = true}) +
                      LeftCommon(word, form.word);
      // The form's strings are moved out whether or not the guess is kept, so its score has to be
      // worked out before this call.
      guesses.Offer(score, threshold,
                    Guess{std::move(form.word), std::move(form.orig), form.has_orig, score});
    }
    // The roots not yet expanded are dropped when time runs out, but the guesses gathered so far
    // are still ranked and offered.
    if (SearchTimedOut()) break;
  }

  std::vector<Guess> sorted;
  for (size_t i = 0; i < guesses.Count(); ++i) {
    if (!guesses.Present(i)) continue;
    Guess guess = guesses.Get(i);
    guess.score = guesses.Score(i);
    sorted.push_back(std::move(guess));
  }
  auto by_score = [](const Guess& a, const Guess& b) { return a.score > b.score; };
  std::stable_sort(sorted.begin(), sorted.end(), by_score);

  const StringSimilarityCalculator& similarity = Similarity();
  for (Guess& guess : sorted) {
    const std::u16string lower = ToLower(guess.word, language_);
    const int32_t lcs = similarity.GetLongestCommonSubsequenceLength(word, lower);
    // The guess differs from the word in letter case alone. Guesses after it keep their first
    // scores, and the selection below leaves out those not above 1000.
    if (guess.word.size() == n && lcs == static_cast<int32_t>(n)) {
      guess.score += 2000;
      break;
    }
    int32_t same_positions = 0;
    std::vector<size_t> differing;
    for (size_t i = 0; i < std::min(n, lower.size()); ++i) {
      if (word[i] == lower[i])
        ++same_positions;
      else
        differing.push_back(i);
    }
    // Rewards shared letters in order, similar length and a common start. For "teh" against "the"
    // this is 2 * 2 - 0 + 1 = 5, and the swap of two letters adds 1000, which puts the guess into
    // the top class.
    int32_t bonus = 2 * lcs -
                    std::abs(static_cast<int32_t>(n) - static_cast<int32_t>(guess.word.size())) +
                    LeftCommon(word, lower);
    if (same_positions == lcs) bonus += 1;
    if (lower.size() == n && differing.size() == 2 && word[differing[0]] == lower[differing[1]] &&
        word[differing[1]] == lower[differing[0]])
      bonus += 1000;
    guess.score += bonus;
  }
  std::stable_sort(sorted.begin(), sorted.end(), by_score);

  int32_t added = 0;
  bool above_thousand = false;
  // The list is sorted from best to worst, so once a score above 1000 has been seen, the ordinary
  // guesses after it are skipped.
  for (const Guess& guess : sorted) {
    if (added >= max_ngram_suggestion_count_) break;
    if (guess.score > 1000)
      above_thousand = true;
    else if (above_thousand)
      continue;
    const std::u16string& inner = guess.has_orig ? guess.orig : guess.word;
    // A guess that contains a word already listed, including one added by this loop, is left out:
    // after "lot", "lots" adds little.
    bool covered = false;
    for (int32_t i = 0; i < Suggestions().Count() && !covered; ++i) {
      covered = inner.find(Suggestions()[i].word) != std::u16string::npos;
    }
    if (covered) continue;
    // The dictionary check applies only once the list holds something, so the best guess can enter
    // an empty list without it.
    if (!Suggestions().Empty() && CheckSuggestionWord(guess.word, false) == 0) continue;
    // A distance setting of 0 means no limit.
    if (hunspell_.NgramDistance() != 0 &&
        similarity.GetDistance(word, guess.word) > hunspell_.NgramDistance())
      continue;
    Suggestions().Add(inner, &Dictionary(), 2);
    ++added;
  }

  if (phone.Empty()) return;
  struct Scored {
    std::u16string word;
    int32_t score;
  };
  std::vector<Scored> phonetic;
  for (size_t i = 0; i < phonetic_roots.Count(); ++i) {
    if (phonetic_roots.Present(i))
      phonetic.push_back(
          {std::u16string(words.Word(*phonetic_roots.Get(i))), phonetic_roots.Score(i)});
  }
  auto by_phonetic_score = [](const Scored& a, const Scored& b) { return a.score > b.score; };
  std::stable_sort(phonetic.begin(), phonetic.end(), by_phonetic_score);
  // The phonetic score only chose the candidates; the spelling now joins in, so that among words
  // that sound alike the one written most like the given word comes first.
  for (Scored& entry : phonetic) {
    const std::u16string lower = ToLower(entry.word, language_);
    entry.score += 2 * similarity.GetLongestCommonSubsequenceLength(word, lower) -
                   std::abs(static_cast<int32_t>(n) - static_cast<int32_t>(entry.word.size())) +
                   LeftCommon(word, lower);
  }
  std::stable_sort(phonetic.begin(), phonetic.end(), by_phonetic_score);
  int32_t offered = 0;
  for (const Scored& entry : phonetic) {
    if (offered == 2) break;
    // Tested before counting, so refused or repeated words do not use up one of the two places.
    if (Contains(entry.word) || CheckSuggestionWord(entry.word, false) == 0) continue;
    Offer(entry.word);
    ++offered;
  }
}

// Handles only the first part that the dictionary refuses: for "well-knwon" the part "well"
// passes, and each suggestion for "knwon" is put back after "well-". Nothing is done if a
// suggestion with a dash exists already. The recursion ends at once, since a part holds no dash.
void HunspellSuggestionBuilder::SuggestDashParts(std::u16string_view word) {
  if (word.find(u'-') == std::u16string_view::npos) return;
  SpellCheckerSuggestionList& list = Suggestions();
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (list[i].word.find(u'-') != std::u16string::npos) return;
  }
  size_t start = 0;
  while (start <= word.size()) {
    size_t dash = word.find(u'-', start);
    const bool last = dash == std::u16string_view::npos;
    const size_t end = last ? word.size() : dash;
    const std::u16string_view part = word.substr(start, end - start);
    if (!part.empty() && !FullCheck(part)) {
      // Suggest works on the shared list, so the present suggestions are set aside and restored
      // around the call.
      SpellCheckerSuggestionList mine;
      mine.Assign(list);
      list.Clear();
      Suggest(part);
      SpellCheckerSuggestionList found;
      found.Assign(list);
      list.Assign(mine);
      // From last to first, so that front insertion keeps their ranking. The text before `start`
      // includes the preceding dash, and the text from `end` begins with the following one.
      for (int32_t i = found.Count() - 1; i >= 0; --i) {
        std::u16string rebuilt(word.substr(0, start));
        rebuilt += found[i].word;
        if (!last) rebuilt += word.substr(end);
        list.Insert(0, std::move(rebuilt), &Dictionary(), 2);
      }
      return;
    }
    if (last) break;
    start = dash + 1;
  }
}

// Removes duplicates, then repairs words whose raised letters the dictionary refuses: the
// lower-case form is tried first, then the one with an initial capital, and a word that fails in
// both is deleted. This second part matters only when the affix file has keep-case or forbidden
// words and the given word was capitalized or upper-case.
void HunspellSuggestionBuilder::FixForbiddenCapitalization() {
  SpellCheckerSuggestionList& list = Suggestions();
  // Suggestions inserted at the front rank by their place in the list, not by when they came.
  for (int32_t i = 0; i < list.Count(); ++i) list[i].order = static_cast<uint32_t>(i);
  list.RemoveDuplicates();
  const AffixManager& affixes = content_->Affixes();
  if (affixes.KeepCaseFlag() == 0 && affixes.ForbiddenWordFlag() == 0) return;
  if (capitalization_type_ != CapitalizationType::Capitalized &&
      capitalization_type_ != CapitalizationType::Upper)
    return;
  // Backwards, so a deletion does not shift the items still to be visited. Word pairs and other
  // dictionaries' suggestions are left as they are.
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    std::u16string& text = list[i].word;
    if (list[i].dictionary != &Dictionary() || text.find(u' ') != std::u16string::npos ||
        FullCheck(text))
      continue;
    std::u16string lower = ToLower(text, language_);
    if (FullCheck(lower)) {
      text = std::move(lower);
      continue;
    }
    std::u16string initial = lower;
    UpperCaseFirstInPlace(initial, language_);
    if (FullCheck(initial)) {
      text = std::move(initial);
      continue;
    }
    list.Delete(i);
  }
}

// For each suggestion with a dash, checks the spelling without its first dash; if that is a
// compound which is forbidden, the dash becomes a space.
void HunspellSuggestionBuilder::FixHungarianDashes() {
  if (!content_->Affixes().IsHungarian()) return;
  SpellCheckerSuggestionList& list = Suggestions();
  for (int32_t i = 0; i < list.Count(); ++i) {
    std::u16string& text = list[i].word;
    size_t dash = text.find(u'-');
    if (dash == std::u16string::npos) continue;
    std::u16string joined = text;
    joined.erase(dash, 1);
    uint8_t info = 0;
    content_->CheckWord(joined, info);
    if ((info & CheckInfo::Compound) != 0 && (info & CheckInfo::Forbidden) != 0) text[dash] = u' ';
  }
}

}  // namespace qw::hunspell
