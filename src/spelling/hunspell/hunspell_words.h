// The word side of a Hunspell dictionary: flags, word stems, the line reader of both files and the
// word stem manager, which reads the word file (.dic) into a hash table and answers exact lookups.
//
// Entries keep their words and flags in pools owned by the manager, so that a large word file
// loads with a handful of allocations and a lookup compares string views without allocating.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qw::hunspell {

using Flag = uint16_t;
// An array of flags, as decoded from flag text; a span borrows one.
using AffixFlagsData = std::vector<Flag>;
using FlagSpan = std::span<const Flag>;

inline constexpr Flag kHiddenCapitalizedFlag = 65511;
inline constexpr Flag kDefaultForbiddenWordFlag = 65510;
// With FLAG num, the number 0 names a flag too (Turkish dictionaries give affixes flag 0); 0
// itself means "no flag" here, so that number is kept as this value, above every number a
// dictionary may use (hunspell refuses 65510 and above).
inline constexpr Flag kNumberZeroFlag = 65512;

// Longest word (in UTF-16 units) the checks accept; longer words are misspelt without a lookup.
inline constexpr size_t kMaxWordLength = 99;

enum class AffixFlagMode : uint8_t { Character, TwoCharacters, Number, Unicode };

// A reader error: the message and the 1-based number of the last line the reader consumed.
struct ReadError {
  std::u16string message;
  int32_t line = 0;
};

// What reading a file gave: success, or the error that made it fail.
class [[nodiscard]] ReadResult {
 public:
  ReadResult() = default;
  explicit ReadResult(ReadError error) : error_(std::move(error)) {}

  bool Ok() const { return !error_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // The error of a failed read; nothing after success.
  const std::optional<ReadError>& Error() const { return error_; }

 private:
  std::optional<ReadError> error_;
};

// Small helpers shared by the readers.
bool IsBlankChar(char16_t c);  // tab to carriage return, or space
bool IsDigitChar(char16_t c);
// Value of the leading decimal digits (0 when none), saturating at INT32_MAX.
int32_t ParseCardinal(std::u16string_view text);
// Blank-separated fields (space or tab), empty fields skipped.
void SplitFields(std::u16string_view line, std::vector<std::u16string_view>& fields);
// Removes a trailing LF or CR, then a CR left as the last character.
std::u16string_view RemoveLineBreak(std::u16string_view line);
void RemoveChars(std::u16string& text, std::u16string_view chars);
// Replaces the first occurrence of `pattern` in place.
// Whether the bytes are UTF-8 throughout (a leading byte-order mark counts as UTF-8).
bool IsValidUtf8(std::span<const uint8_t> bytes);
void ReplaceFirst(std::u16string& text, std::u16string_view pattern,
                  std::u16string_view replacement);
void ReverseInPlace(std::u16string& text);
std::u16string ReverseCopy(std::u16string_view text);
// The field of a morphological description that follows a three-character tag such as "ph:", up
// to a blank, a line feed or the end; empty when the tag is absent.
std::u16string_view CopyMorphologyField(std::u16string_view text, std::u16string_view tag);
// Binary search in a sorted flag array.
bool ContainsFlag(FlagSpan flags, Flag flag);
// The flags of a hidden capitalized form: a copy of `flags` with kHiddenCapitalizedFlag added,
// still sorted.
AffixFlagsData CreateCapitalized(FlagSpan flags);
// How flag text reads: the flag mode and, for one-character flags in a UTF-8 file, whether each
// byte of the text is a flag of its own (as the hunspell command reads them) rather than each
// character.
struct FlagFormat {
  AffixFlagMode mode = AffixFlagMode::Character;
  bool utf8_bytes = false;
};
// One flag as written in a flag value (the first flag of the text).
Flag DecodeFlag(std::u16string_view text, FlagFormat format);
// Every flag of the text, appended in written order.
void DecodeFlags(std::u16string_view text, FlagFormat format, AffixFlagsData& out);

// Option bits of a word stem.
struct WordStemOption {
  enum : uint16_t {
    MorphologyDescription = 1 << 0,
    MorphologyAliases = 1 << 1,
    MorphologyPhone = 1 << 2,
    Reverse = 1 << 3,
    UpcaseOnly = 1 << 4,
    Forbidden = 1 << 5,
    NoSuggest = 1 << 6,
    Compound = 1 << 7,
    CompoundBegin = 1 << 8,
    CompoundMiddle = 1 << 9,
    CompoundEnd = 1 << 10,
    CompoundRoot = 1 << 11,
    InCompoundOnly = 1 << 12,
    NeedAffix = 1 << 13,
    KeepCase = 1 << 14,
  };
};
// A set of WordStemOption bits.
using WordStemOptions = uint16_t;

// One dictionary entry. Its word and flags live in the manager's pools.
struct WordStem {
  uint32_t word_offset = 0;
  uint16_t word_length = 0;  // stored length, after ignored characters were removed
  uint16_t read_length = 0;  // length as read from the file
  uint32_t flags_offset = 0;
  uint16_t flags_length = 0;
  WordStemOptions options = 0;
  int32_t next = -1;          // next entry of the same hash bucket
  int32_t next_homonym = -1;  // next entry with the same word
  int32_t morphology = -1;    // index in the manager's morphology texts

  bool Has(uint16_t option) const { return (options & option) != 0; }
  bool Forbidden() const { return Has(WordStemOption::Forbidden); }
  bool NoSuggest() const { return Has(WordStemOption::NoSuggest); }
  bool UpcaseOnly() const { return Has(WordStemOption::UpcaseOnly); }
  bool NeedAffix() const { return Has(WordStemOption::NeedAffix); }
  bool InCompoundOnly() const { return Has(WordStemOption::InCompoundOnly); }
  bool Compound() const { return Has(WordStemOption::Compound); }
  bool CompoundBegin() const { return Has(WordStemOption::CompoundBegin); }
  bool CompoundMiddle() const { return Has(WordStemOption::CompoundMiddle); }
  bool CompoundEnd() const { return Has(WordStemOption::CompoundEnd); }
  bool CompoundRoot() const { return Has(WordStemOption::CompoundRoot); }
  bool KeepCase() const { return Has(WordStemOption::KeepCase); }
  bool MorphologyAliases() const { return Has(WordStemOption::MorphologyAliases); }
  bool MorphologyPhone() const { return Has(WordStemOption::MorphologyPhone); }
  void UpdateOptions(WordStemOptions added) { options |= added; }
};

// The lines of a dictionary or affix file in its code page, one at a time; a leading UTF-8
// byte-order mark is dropped. The file is decoded a block of lines at a time, so that a large word
// file never exists whole as UTF-16 text. A UTF-8 file keeps each byte that starts no valid
// sequence as U+DC80..U+DCFF (0xDC00 plus the byte), so that flags written as such bytes stay
// distinct flags, as the hunspell command reads them, instead of all becoming U+FFFD. Such units
// never match a checked word.
class HunspellReader {
 public:
  // Lines of `max_length` UTF-16 units or more read as empty lines. `bytes` must outlive the
  // reader.
  HunspellReader(std::span<const uint8_t> bytes, uint32_t code_page, size_t max_length);

  // False when all lines were handed out; the line counter advances on every call.
  bool GetNextLine(std::u16string_view& line);
  int32_t LineIndex() const { return line_index_; }
  // Lines not yet handed out (an upper bound: the rest of the text has at most this many).
  size_t RemainingLineBound() const;

 private:
  // Decodes the next block of whole lines into text_; false at the end of the file.
  [[nodiscard]] bool DecodeNextBlock();

  std::span<const uint8_t> bytes_;
  uint32_t code_page_;
  size_t byte_position_ = 0;
  std::u16string text_;
  size_t position_ = 0;
  size_t max_length_;
  int32_t line_index_ = 0;
  size_t line_count_ = 0;
};

class WordStemManager {
 public:
  explicit WordStemManager(int32_t language);

  // Reads the word file in the manager's code page. Fails when the count line is missing or not
  // positive; the table is then empty.
  ReadResult Load(std::span<const uint8_t> bytes);

  // The first entry whose word equals `word` exactly; its homonyms follow through next_homonym.
  const WordStem* Lookup(std::u16string_view word) const;
  const WordStem* NextHomonym(const WordStem& stem) const {
    return stem.next_homonym < 0 ? nullptr : &stems_[static_cast<size_t>(stem.next_homonym)];
  }
  std::u16string_view Word(const WordStem& stem) const {
    return std::u16string_view(words_).substr(stem.word_offset, stem.word_length);
  }
  FlagSpan AffixFlags(const WordStem& stem) const {
    return FlagSpan(flag_pool_).subspan(stem.flags_offset, stem.flags_length);
  }
  // Whether the entry's flags contain `flag`; `compatible_if_null` for flag 0.
  bool IsCompatibleWithFlag(const WordStem& stem, Flag flag,
                            bool compatible_if_null = false) const {
    return flag == 0 ? compatible_if_null : ContainsFlag(AffixFlags(stem), flag);
  }
  std::u16string_view Morphology(const WordStem& stem) const {
    return MorphologyText(stem.morphology);
  }
  std::u16string_view MorphologyText(int32_t index) const;
  const std::vector<WordStem>& Stems() const { return stems_; }
  std::vector<WordStem>& MutableStems() { return stems_; }

  // Settings the affix file stores here.
  AffixFlagMode FlagMode() const { return flag_mode_; }
  FlagFormat GetFlagFormat() const;
  // One-character flags of a UTF-8 affix file that is not valid UTF-8 are read byte by byte.
  void SetUtf8ByteFlags(bool on) { utf8_byte_flags_ = on; }
  void SetFlagMode(AffixFlagMode mode) { flag_mode_ = mode; }
  uint32_t CodePage() const { return code_page_; }
  void SetCodePage(uint32_t code_page) { code_page_ = code_page; }
  bool ComplexPrefixes() const { return complex_prefixes_; }
  void SetComplexPrefixes(bool on) { complex_prefixes_ = on; }
  Flag ForbiddenWordFlag() const { return forbidden_word_flag_; }
  void SetForbiddenWordFlag(Flag flag) { forbidden_word_flag_ = flag; }
  const std::u16string& IgnoredChars() const { return ignored_chars_; }
  void SetIgnoredChars(std::u16string chars) { ignored_chars_ = std::move(chars); }
  int32_t Language() const { return language_; }
  void SetLanguage(int32_t language) { language_ = language; }

  // Flag aliases (AF), numbered from 1; their flags are sorted.
  bool HasAffixFlagAliases() const { return !flag_aliases_.empty(); }
  void AddFlagAlias(AffixFlagsData flags);
  // The flags of the alias whose number the text begins with, borrowed from the alias list;
  // nothing when that number is out of range.
  [[nodiscard]] std::optional<FlagSpan> InitializeByAlias(std::u16string_view text) const;
  // Morphological aliases (AM), numbered from 1.
  bool HasAffixMorphologicAliases() const { return !morphology_aliases_.empty(); }
  void AllocateAffixMorphologicAliases(size_t count) { morphology_aliases_.assign(count, -1); }
  void SetMorphologyAlias(size_t index, std::u16string text);
  // Morphology text index of alias n, or -1.
  int32_t GetAffixMorphologyByAlias(int32_t alias) const;

  // Decodes flag text as written in the file: an alias number when aliases exist. The flags,
  // sorted; nothing for an alias number out of range.
  [[nodiscard]] std::optional<AffixFlagsData> DecodeFlagText(std::u16string_view text) const;
  // Stores flags in the pool; returns their offset.
  uint32_t StoreFlags(FlagSpan flags);
  int32_t StoreMorphology(std::u16string text);

 private:
  // An entry's description: its index in the morphology texts (-1 for none) and the option bits
  // it sets.
  struct MorphologyRef {
    int32_t index = -1;
    WordStemOptions options = 0;
  };
  // The entry's own copy of a description, or a shared AM alias text.
  MorphologyRef SetMorphology(std::u16string_view description);
  MorphologyRef SetMorphologyByAlias(int32_t alias) const;

  static uint32_t Hash(std::u16string_view word);
  uint32_t Bucket(uint32_t hash) const { return hash % static_cast<uint32_t>(buckets_.size()); }
  // The bit of a hash in present_.
  size_t PresentBit(uint32_t hash) const { return (hash * 0x9E3779B1u) >> present_shift_; }
  void AddLine(std::u16string_view line);
  void AddWord(std::u16string_view word, uint16_t read_length, FlagSpan flags, int32_t morphology,
               WordStemOptions morphology_options, bool hidden);
  void ProcessFlags(WordStem& stem) const;

  int32_t language_;
  AffixFlagMode flag_mode_ = AffixFlagMode::Character;
  uint32_t code_page_ = 0;
  bool complex_prefixes_ = false;
  bool utf8_byte_flags_ = false;
  Flag forbidden_word_flag_ = kDefaultForbiddenWordFlag;
  std::u16string ignored_chars_;

  // The flag aliases (AF) in file order, each the offset and length of its flags in the pool.
  using HunspellFlagsList = std::vector<std::pair<uint32_t, uint16_t>>;
  HunspellFlagsList flag_aliases_;
  std::vector<int32_t> morphology_aliases_;  // indexes in morphologies_

  std::u16string words_;
  AffixFlagsData flag_pool_;
  // While loading: the offset of a stored flag set by the hash of its flags.
  std::unordered_map<size_t, uint32_t> stored_flag_sets_;
  std::vector<std::u16string> morphologies_;
  std::vector<WordStem> stems_;
  std::vector<int32_t> buckets_;
  // One bit per hash value range, set for every stored word: most looked-up words (the affix
  // and suggestion searches try far more than they find) are refused by this small table
  // without touching the larger buckets and entries.
  std::vector<uint64_t> present_;
  uint32_t present_shift_ = 32;
};

}  // namespace qw::hunspell
