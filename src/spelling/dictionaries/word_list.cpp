/*
 * Keeps a set of words in a chained hash table whose links are indexes into one pool of entries.
 * Hash picks a bucket from the upper-case form, and Matches then decides whether two spellings
 * count as one word. With the metaphone index on, an entry that has a key is linked into a second
 * chain by sound, which PopulateMetaphoneSuggestions walks to offer words to a builder. The lock
 * is taken in the public methods, while the private helpers that touch the chains expect their
 * caller to hold it. Adding, removing and clearing must keep both sets of chains in step.
 */
#include "spelling/dictionaries/word_list.h"

#include <algorithm>
#include <mutex>

#include "spelling/dictionaries/suggestions.h"
#include "spelling/text/double_metaphone.h"
#include "spelling/text/text_utils.h"

namespace qw {

namespace {

// One chain head for each value a 16-bit key can have, so a key indexes the table without a range
// check.
constexpr size_t kMetaphoneTableSize = 65536;

// The neutral mapping is used for hashing so that a word's bucket never depends on the list's
// language; equality then uses the language as well.
constexpr int32_t kNeutralLanguage = 0;

int32_t AsLanguage(uint32_t lang_id) { return static_cast<int32_t>(lang_id); }

}  // namespace

// At least one bucket is made, because Hash takes the remainder by the table's size.
SpellCheckerWordList::SpellCheckerWordList(uint32_t lang_id, uint32_t table_size)
    : lang_id_(lang_id), table_(std::max<uint32_t>(table_size, 1), kNone) {}

SpellCheckerWordList::~SpellCheckerWordList() = default;

uint32_t SpellCheckerWordList::Hash(std::u16string_view word, std::u16string& upper) const {
  // Filled even for a word too long to hash, since Matches reads it.
  upper.assign(word.substr(0, kHashedLength));
  UpperCaseInPlace(upper, kNeutralLanguage);
  if (word.size() > kHashedLength) return 0;
  uint32_t h = 0;
  for (char16_t c : upper) {
    // Each letter shifts the hash by four bits; whatever reaches the top four is folded into bits
    // 4 to 7 and cleared. "ab" becomes "AB": 65, then 65 * 16 + 66 = 1106, which in a table of 257
    // buckets is bucket 78.
    h = (h << 4) + c;
    uint32_t top = h & 0xF0000000u;
    if (top != 0) {
      h ^= top >> 24;
      h &= ~top;
    }
  }
  return h % static_cast<uint32_t>(table_.size());
}

bool SpellCheckerWordList::Matches(const Entry& entry, std::u16string_view word,
                                   std::u16string_view upper) const {
  if (entry.word.size() != word.size()) return false;
  int32_t language = AsLanguage(lang_id_);
  for (size_t i = 0; i < word.size(); ++i) {
    char16_t stored = ToUpperChar(entry.word[i], kNeutralLanguage);
    char16_t given = i < upper.size() ? upper[i] : ToUpperChar(word[i], kNeutralLanguage);
    if (stored == given) continue;
    // The language's own casing (Turkish dotted and dotless i) may still make them equal.
    if (ToUpperChar(entry.word[i], language) != ToUpperChar(word[i], language)) return false;
  }
  return true;
}

// Takes no lock itself: callers such as PopulateMetaphoneSuggestions already hold mutex_, which
// one thread must not lock twice.
SpellCheckerWordList::Link SpellCheckerWordList::FindEntry(std::u16string_view word) const {
  if (word.empty()) return kNone;
  std::u16string upper;
  for (Link e = table_[Hash(word, upper)]; e != kNone; e = entries_[e].next_in_bucket) {
    if (Matches(entries_[e], word, upper)) return e;
  }
  return kNone;
}

uint16_t SpellCheckerWordList::MetaphoneKey(std::u16string_view upper) const {
  if (upper.empty()) return 0;
  DoubleMetaphone coder;
  coder.Compute(upper.substr(0, DoubleMetaphone::kMaxWordLength));
  return coder.PrimaryKey();
}

// Appends at the chain's end to keep insertion order. The index must be on, or metaphone_table_ is
// empty.
void SpellCheckerWordList::LinkMetaphone(Link entry) {
  const std::u16string& word = entries_[entry].word;
  uint16_t key = MetaphoneKey(ToUpper(word.substr(0, kHashedLength), AsLanguage(lang_id_)));
  if (key == 0) return;  // a word without a key is not indexed
  Link* link = &metaphone_table_[key];
  while (*link != kNone) link = &entries_[*link].next_in_metaphone;
  *link = entry;
}

void SpellCheckerWordList::UnlinkMetaphone(Link entry) {
  const std::u16string& word = entries_[entry].word;
  // The key is worked out again from the stored word, so Remove must call this before it clears
  // the word.
  uint16_t key = MetaphoneKey(ToUpper(word.substr(0, kHashedLength), AsLanguage(lang_id_)));
  if (key == 0) return;
  for (Link* link = &metaphone_table_[key]; *link != kNone;
       link = &entries_[*link].next_in_metaphone) {
    if (*link == entry) {
      *link = entries_[entry].next_in_metaphone;
      entries_[entry].next_in_metaphone = kNone;
      return;
    }
  }
}

void SpellCheckerWordList::ReindexMetaphone() {
  std::fill(metaphone_table_.begin(), metaphone_table_.end(), kNone);
  for (Entry& e : entries_) e.next_in_metaphone = kNone;
  if (!use_double_metaphone_) return;
  // Bucket order, chain order: the order the words would have been added in.
  for (Link head : table_) {
    // Walking the buckets instead of entries_ leaves out removed slots, which wait in
    // free_entries_ with an empty word.
    for (Link e = head; e != kNone; e = entries_[e].next_in_bucket) LinkMetaphone(e);
  }
}

void SpellCheckerWordList::Add(std::u16string_view word) {
  if (word.empty()) return;
  std::unique_lock lock(mutex_);
  std::u16string upper;
  Link* link = &table_[Hash(word, upper)];
  for (; *link != kNone; link = &entries_[*link].next_in_bucket) {
    Entry& e = entries_[*link];
    if (!Matches(e, word, upper)) continue;
    if (find_most_valid_capitalization_in_duplicates_) {
      int32_t language = AsLanguage(lang_id_);
      // With the option on, "PARIS" gives way to "Paris" and that to "paris", but never the other
      // way round.
      CapitalizationType stored = GetCapitalizationType(e.word, language);
      if (stored != CapitalizationType::Lower) {
        CapitalizationType given = GetCapitalizationType(word, language);
        // An all-lower-case form replaces any other; an initial capital replaces all capitals.
        if (given != stored &&
            (given == CapitalizationType::Lower ||
             (given == CapitalizationType::Capitalized && stored == CapitalizationType::Upper))) {
          e.word.assign(word);
        }
      }
    }
    return;
  }
  Link entry;
  // Reusing a slot does not move entries_, so link stays valid and still points at the chain's
  // end.
  if (!free_entries_.empty()) {
    entry = free_entries_.back();
    free_entries_.pop_back();
  } else {
    entry = static_cast<Link>(entries_.size());
    entries_.emplace_back();
    link = nullptr;  // entries_ may have moved; find the chain's end again
  }
  entries_[entry].word.assign(word);
  entries_[entry].next_in_bucket = kNone;
  entries_[entry].next_in_metaphone = kNone;
  if (link == nullptr) {
    link = &table_[Hash(word, upper)];
    while (*link != kNone) link = &entries_[*link].next_in_bucket;
  }
  *link = entry;
  if (use_double_metaphone_) LinkMetaphone(entry);
  ++count_;
}

void SpellCheckerWordList::Remove(std::u16string_view word) {
  if (word.empty()) return;
  std::unique_lock lock(mutex_);
  std::u16string upper;
  for (Link* link = &table_[Hash(word, upper)]; *link != kNone;
       link = &entries_[*link].next_in_bucket) {
    Link e = *link;
    if (!Matches(entries_[e], word, upper)) continue;
    if (use_double_metaphone_) UnlinkMetaphone(e);
    *link = entries_[e].next_in_bucket;
    entries_[e].word.clear();
    entries_[e].word.shrink_to_fit();
    // The slot stays in the pool, because erasing it would shift the indexes that other links
    // hold.
    free_entries_.push_back(e);
    --count_;
    return;
  }
}

bool SpellCheckerWordList::Find(std::u16string_view word) const {
  std::shared_lock lock(mutex_);
  return FindEntry(word) != kNone;
}

std::optional<std::u16string> SpellCheckerWordList::FindWord(std::u16string_view word) const {
  std::shared_lock lock(mutex_);
  Link e = FindEntry(word);
  if (e == kNone) return std::nullopt;
  return entries_[e].word;
}

void SpellCheckerWordList::FreeEntries() {
  entries_.clear();
  free_entries_.clear();
  std::fill(table_.begin(), table_.end(), kNone);
  std::fill(metaphone_table_.begin(), metaphone_table_.end(), kNone);
  count_ = 0;
}

void SpellCheckerWordList::Clear() {
  std::unique_lock lock(mutex_);
  FreeEntries();
}

void SpellCheckerWordList::LoadFromStrings(const std::vector<std::u16string>& words) {
  // Clear and Add lock for themselves, so the lock must not be held here; other threads may see
  // the list partly loaded.
  Clear();
  for (const std::u16string& word : words) Add(word);
}

std::vector<std::u16string> SpellCheckerWordList::SaveToStrings() const {
  std::shared_lock lock(mutex_);
  std::vector<std::u16string> words;
  words.reserve(static_cast<size_t>(count_));
  for (Link head : table_) {
    for (Link e = head; e != kNone; e = entries_[e].next_in_bucket) {
      words.push_back(entries_[e].word);
    }
  }
  return words;
}

void SpellCheckerWordList::PopulateMetaphoneSuggestions(SpellCheckerSuggestionBuilder& builder,
                                                        std::u16string_view word) const {
  // The shared lock is held while the builder is called, so nothing reached from AddSimilarWord
  // may change this list.
  std::shared_lock lock(mutex_);
  if (!use_double_metaphone_ || word.empty() || FindEntry(word) != kNone) return;
  std::u16string upper_word = ToUpper(word.substr(0, kHashedLength), AsLanguage(lang_id_));
  uint16_t key = MetaphoneKey(upper_word);
  if (key == 0) return;
  // A negative distance is raised to 0 first, as the cast to size_t would turn it into a huge
  // limit.
  const auto limit = static_cast<size_t>(std::max(builder.MaxDistance(), 0));
  for (Link e = metaphone_table_[key]; e != kNone; e = entries_[e].next_in_metaphone) {
    const std::u16string& stored = entries_[e].word;
    size_t a = stored.size();
    size_t b = word.size();
    // A length difference above the limit rules the word out before it is upper-cased and
    // compared: with a limit of 4, a 10-unit word is skipped for a 5-unit one.
    if ((a > b ? a - b : b - a) > limit) continue;
    std::u16string upper_entry = ToUpper(stored.substr(0, kHashedLength), AsLanguage(lang_id_));
    // May end the search (time budget); the lock is released on the way out.
    builder.AddSimilarWord(stored, upper_entry, upper_word);
  }
}

int32_t SpellCheckerWordList::Count() const {
  std::shared_lock lock(mutex_);
  return count_;
}

uint32_t SpellCheckerWordList::LangID() const {
  std::shared_lock lock(mutex_);
  return lang_id_;
}

void SpellCheckerWordList::SetLangID(uint32_t lang_id) {
  std::unique_lock lock(mutex_);
  if (lang_id == lang_id_) return;
  // The hash buckets use the neutral mapping and stay valid, so just the metaphone chains need
  // rebuilding.
  lang_id_ = lang_id;
  // Keys depend on the language's upper case.
  if (use_double_metaphone_) ReindexMetaphone();
}

bool SpellCheckerWordList::FindMostValidCapitalizationInDuplicates() const {
  std::shared_lock lock(mutex_);
  return find_most_valid_capitalization_in_duplicates_;
}

void SpellCheckerWordList::SetFindMostValidCapitalizationInDuplicates(bool value) {
  std::unique_lock lock(mutex_);
  // Affects later calls of Add; words already stored keep their spelling.
  find_most_valid_capitalization_in_duplicates_ = value;
}

bool SpellCheckerWordList::UseDoubleMetaphone() const {
  std::shared_lock lock(mutex_);
  return use_double_metaphone_;
}

void SpellCheckerWordList::SetUseDoubleMetaphone(bool value) {
  std::unique_lock lock(mutex_);
  if (value == use_double_metaphone_) return;
  use_double_metaphone_ = value;
  // The heads must exist before ReindexMetaphone links words through them. When turning off, the
  // same call just resets the entries' links.
  if (value) {
    metaphone_table_.assign(kMetaphoneTableSize, kNone);
  } else {
    metaphone_table_.clear();
    metaphone_table_.shrink_to_fit();
  }
  ReindexMetaphone();
}

}  // namespace qw
