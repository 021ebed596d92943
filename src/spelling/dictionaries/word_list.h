// An in-memory set of words, keyed case-insensitively, that keeps the spelling a word was stored
// in; optionally indexed by the Double Metaphone key of each word for sound-alike suggestions.
//
// A chained hash table: a word's bucket is the PJW hash of its upper-case form. Entries of one
// bucket (and of one metaphone key) are linked in insertion order, which is the order SaveToStrings
// reports them in.
//
// Threads: every operation is safe to call from several threads at once. Lookups share a lock and
// use their own buffers; changes hold the lock exclusively. Callers never get pointers into the
// list, only copies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class SpellCheckerSuggestionBuilder;

class SpellCheckerWordList {
 public:
  // Bucket counts used by the spell checker: dictionaries, and its small lists.
  static constexpr uint32_t kDictionaryTableSize = 269683;
  static constexpr uint32_t kSmallTableSize = 257;
  // Longest upper-case form that is hashed; longer words all go to bucket 0.
  static constexpr size_t kHashedLength = 257;

  SpellCheckerWordList(uint32_t lang_id, uint32_t table_size);
  ~SpellCheckerWordList();
  SpellCheckerWordList(const SpellCheckerWordList&) = delete;
  SpellCheckerWordList& operator=(const SpellCheckerWordList&) = delete;

  // An empty word is ignored; a word stored already (ignoring case) is not stored again.
  void Add(std::u16string_view word);
  void Remove(std::u16string_view word);
  bool Find(std::u16string_view word) const;
  // The stored spelling of the word, found ignoring case.
  [[nodiscard]] std::optional<std::u16string> FindWord(std::u16string_view word) const;
  void Clear();
  void LoadFromStrings(const std::vector<std::u16string>& words);
  // Every word, in bucket order.
  std::vector<std::u16string> SaveToStrings() const;

  // Adds the stored words that sound like `word` to the builder's suggestions. Nothing while the
  // metaphone index is off, or when the word itself is stored.
  void PopulateMetaphoneSuggestions(SpellCheckerSuggestionBuilder& builder,
                                    std::u16string_view word) const;

  int32_t Count() const;
  uint32_t LangID() const;
  void SetLangID(uint32_t lang_id);
  bool FindMostValidCapitalizationInDuplicates() const;
  void SetFindMostValidCapitalizationInDuplicates(bool value);
  bool UseDoubleMetaphone() const;
  void SetUseDoubleMetaphone(bool value);

 private:
  // Entries live in one pool and link by index; a removed entry's slot is reused.
  using Link = uint32_t;
  static constexpr Link kNone = UINT32_MAX;
  struct Entry {
    Link next_in_bucket = kNone;
    Link next_in_metaphone = kNone;
    std::u16string word;
  };

  // Upper-cases `word` into `upper` (at most kHashedLength units) and answers its bucket.
  uint32_t Hash(std::u16string_view word, std::u16string& upper) const;
  bool Matches(const Entry& entry, std::u16string_view word, std::u16string_view upper) const;
  // The entry's link, or kNone.
  Link FindEntry(std::u16string_view word) const;
  uint16_t MetaphoneKey(std::u16string_view upper) const;
  void LinkMetaphone(Link entry);
  void UnlinkMetaphone(Link entry);
  void ReindexMetaphone();
  void FreeEntries();

  mutable std::shared_mutex mutex_;
  int32_t count_ = 0;
  bool find_most_valid_capitalization_in_duplicates_ = false;
  uint32_t lang_id_;
  std::vector<Entry> entries_;
  std::vector<Link> free_entries_;
  std::vector<Link> metaphone_table_;  // 65536 chain heads while the index is on, else empty
  std::vector<Link> table_;            // chain heads of the hash buckets
  bool use_double_metaphone_ = false;
};

}  // namespace qw
