// The rules of a Hunspell affix file (.aff): the reader of its keywords and blocks, the affix
// entries with their lookup structures, and the affix and compound checks.
//
// After Load the manager is only read. Everything a check writes (the affixes it took, the last
// suffix for the Hungarian syllable rules) lives in a CheckState that the caller owns, so one
// manager serves checks on several threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/hunspell/affix_tables.h"
#include "spelling/hunspell/hunspell_words.h"

namespace qw::hunspell {

class AffixReaderList;

// What one check writes: the affixes it took and the suffix that completed the last successful
// suffix-side check.
// The suffix of the last successful suffix-side check: its flag and its append text (reversed,
// as the lookup keys are), which the Hungarian syllable rules read.
struct SuffixInfo {
  Flag flag = 0;
  std::u16string_view append_string;
};

struct CheckState {
  const Affix* prefix = nullptr;
  const Affix* suffix = nullptr;
  SuffixInfo saved_suffix_info;
};

// One form made by ExpandWordStem.
struct GuessWord {
  std::u16string word;
  std::u16string orig;  // for a form made from the "ph:" text: the form it stands for
  bool has_orig = false;
  bool allow = false;  // made by an affix that allows cross products
};

// While one lives on a thread, the compound searches made on that thread ask it at every step
// whether the time they may take is spent, and give up (the word is then no compound) once it is:
// a suggestion search checks its whole budget inside each candidate's compound search, not only
// between candidates, as crafted compound rules can make one candidate cost more than the budget.
class CompoundSearchDeadline {
 public:
  explicit CompoundSearchDeadline(std::function<bool()> expired);
  ~CompoundSearchDeadline();
  CompoundSearchDeadline(const CompoundSearchDeadline&) = delete;
  CompoundSearchDeadline& operator=(const CompoundSearchDeadline&) = delete;

  // Whether the innermost deadline of this thread has passed; false without one.
  static bool Expired();

 private:
  std::function<bool()> expired_;
  CompoundSearchDeadline* outer_;
};

class AffixManager {
 public:
  explicit AffixManager(WordStemManager& words);
  ~AffixManager();
  AffixManager(const AffixManager&) = delete;
  AffixManager& operator=(const AffixManager&) = delete;

  // Reads the affix file; fails when any keyword or block had wrong data (the last such error).
  ReadResult Load(std::span<const uint8_t> bytes);
  // Marks every word stem with the options its flags give (after the word file is loaded).
  void UpdateWordStemOptions();

  // Affix checks: the dictionary entry found, or none.
  const WordStem* AffixCheck(std::u16string_view word, CheckState& state, Flag compound_flag,
                             CompoundWordPart part) const;
  const WordStem* ProcessPrefixCheck(std::u16string_view word, CheckState& state,
                                     CompoundWordPart part, Flag compound_flag) const;
  const WordStem* ProcessSuffixCheck(std::u16string_view word, AffixOptions options,
                                     const Affix* prefix, CheckState& state, Flag compatible_flag,
                                     Flag compound_flag, CompoundWordPart part) const;
  const WordStem* ProcessTwoSuffixCheck(std::u16string_view word, AffixOptions options,
                                        const Affix* prefix, CheckState& state,
                                        Flag compound_flag) const;
  const WordStem* ProcessPrefixWithSuffixesCheck(std::u16string_view word, CheckState& state,
                                                 CompoundWordPart part, Flag compound_flag) const;
  const WordStem* Lookup(std::u16string_view word) const { return words_.Lookup(word); }
  bool IsForbiddenOrNoSuggestWord(const WordStem* stem, bool suggest) const {
    return stem != nullptr && (stem->Forbidden() || (suggest && stem->NoSuggest()));
  }

  // A compound list of word parts for compound rules.
  struct CompoundWords;
  struct CompoundCheckOptions {
    // Hungarian: a word ending in a hyphen may move the hyphen's rule onto its last part.
    bool hungarian_move_rule = false;
    // Checking a suggestion: parts marked as not to be suggested fail.
    bool suggest = false;
  };
  bool IsCompoundWordsAvailable() const {
    return compound_flag_ != 0 || compound_begin_ != 0 || !compound_rule_table_.Empty();
  }
  const WordStem* CompoundCheck(std::u16string_view word, int32_t word_part_index,
                                int32_t syllable_count, int32_t word_part_max_count,
                                int32_t word_index, CompoundWords* words,
                                CompoundCheckOptions options) const;

  // Forms of a dictionary entry made with its affixes, for n-gram suggestions; at most max_count.
  void ExpandWordStem(std::vector<GuessWord>& out, size_t max_count, std::u16string_view root,
                      FlagSpan flags, std::u16string_view bad, std::u16string_view phonetic) const;
  // The word with an affix applied, or nothing.
  [[nodiscard]] std::optional<std::u16string> GetWordWithAffix(const Affix& affix,
                                                               std::u16string_view word) const;

  const WordStemManager& Words() const { return words_; }
  AffixFlagMode FlagMode() const { return words_.FlagMode(); }
  FlagFormat GetFlagFormat() const { return words_.GetFlagFormat(); }
  uint32_t CodePage() const { return words_.CodePage(); }
  bool ComplexPrefixes() const { return words_.ComplexPrefixes(); }
  Flag ForbiddenWordFlag() const { return words_.ForbiddenWordFlag(); }
  const std::u16string& IgnoredChars() const { return words_.IgnoredChars(); }
  int32_t Language() const { return words_.Language(); }
  void SetLanguage(int32_t language);
  bool IsHungarian() const { return is_hungarian_; }

  const ConvertTable& InputConvertTable() const { return input_convert_table_; }
  const ConvertTable& OutputConvertTable() const { return output_convert_table_; }
  const std::vector<ReplaceTableItem>& Replacements() const { return replace_table_.Data(); }
  const std::vector<MapTableItem>& Maps() const { return map_table_.Data(); }
  const std::vector<std::u16string>& BreakPatterns() const { return break_table_.Data(); }
  const PhoneTable& Phone() const { return phone_table_; }
  const std::u16string& TryChars() const { return try_chars_; }
  const std::u16string& KeyboardString() const { return keyboard_string_; }
  const std::u16string& WordChars() const { return word_chars_; }
  bool HasWordChars() const { return has_word_chars_; }
  const std::u16string& Version() const { return version_; }
  int32_t MaxNgramSuggestionCount() const { return max_ngram_suggestions_; }
  bool NoSplitSuggestions() const { return no_split_suggestions_; }
  bool SuggestionsWithDots() const { return suggestions_with_dots_; }
  bool CheckSharps() const { return check_sharps_; }
  bool FullStrip() const { return full_strip_; }
  bool CompatibleFlagsExist() const { return compatible_flags_exist_; }
  Flag KeepCaseFlag() const { return keep_case_; }
  Flag NoSuggestFlag() const { return no_suggest_; }
  Flag CompoundFlag() const { return compound_flag_; }
  int32_t CompoundPartMin() const { return compound_part_min_; }
  int32_t CompoundWordMax() const { return compound_word_max_; }
  const std::vector<hunspell::CompoundFlag>& CompoundRules() const {
    return compound_rule_table_.Data();
  }
  const std::vector<CompoundForbidPattern>& CompoundPatterns() const {
    return check_compound_pattern_table_.Data();
  }
  const std::vector<Affix>& Prefixes() const { return prefixes_; }
  const std::vector<Affix>& Suffixes() const { return suffixes_; }

 private:
  friend class HunspellDataLinkedTable;

  // The readers of the first pass (FLAG and SET) and of the second (every other keyword).
  void CreateEncodingReaders(AffixReaderList& list);
  void CreateReaders(AffixReaderList& list);
  // The second pass over the file, in the code page the first pass found.
  void LoadAttributes(std::span<const uint8_t> bytes);

  void AddAffix(Affix affix);
  // Marks a flag that some affix entry names as a continuation flag.
  void SetCompatibleFlags(Flag index, bool value) {
    compatible_flags_[index] = value;
    if (value) compatible_flags_exist_ = true;
  }
  void BuildLookup();
  void BuildLookupList(std::vector<Affix>& affixes, std::vector<int32_t>& heads);

  bool IsWordSuitableForCondition(const Affix& affix, std::u16string_view stem) const;
  const WordStem* PrefixCheckWord(const Affix& prefix, std::u16string_view word, CheckState& state,
                                  CompoundWordPart part, Flag compound_flag) const;
  const WordStem* SuffixCheckWord(const Affix& suffix, std::u16string_view word,
                                  AffixOptions options, const Affix* prefix, Flag compatible_flag,
                                  Flag compound_flag, Flag incompatible_flag) const;
  const WordStem* MakeInitialWordFormAndProcessSuffixCheck(const Affix& suffix,
                                                           std::u16string_view word,
                                                           AffixOptions options,
                                                           const Affix* prefix, CheckState& state,
                                                           Flag compound_flag) const;
  const WordStem* MakeInitialWordFormAndProcessTwoSuffixCheck(const Affix& prefix,
                                                              std::u16string_view word,
                                                              CheckState& state,
                                                              CompoundWordPart part,
                                                              Flag compound_flag) const;

  // Compound helpers.
  // The places where a word of this length may be split: min <= joint < max (empty when the
  // word is too short for two parts of COMPOUNDMIN characters).
  struct JointRange {
    size_t min;
    size_t max;
  };
  JointRange GetCompoundWordJointRange(size_t word_length) const;
  int32_t GetSyllableCount(std::u16string_view word) const;
  bool IsWordCountAllowed(int32_t parts, int32_t syllables) const;
  bool IsTripleAt(std::u16string_view word, size_t i) const;
  bool IsJointUpperCaseExistAndForbid(std::u16string_view word, size_t i) const;
  bool IsForbiddenByCheckCompoundPattern(std::u16string_view word, size_t i, const WordStem* first,
                                         const WordStem* second) const;
  bool IsSimpleWordWithReplacedCharacters(std::u16string_view word) const;
  // The text up to the end of `second` (the first part of the rest after `joint`) is a simple
  // word with a REP replacement.
  bool CompoundWordWithReplacedCharactersExists(std::u16string_view word, size_t joint,
                                                const WordStem& second) const;
  bool IsWordPartsSuitCompoundRule(CompoundWords*& words, int32_t word_count, const WordStem* stem,
                                   CompoundWords* default_words, bool is_first_part) const;
  // What one compound check has tried, shared by its recursive calls.
  struct CompoundSearch;
  const WordStem* CompoundCheckImpl(std::u16string_view word, int32_t word_part_index,
                                    int32_t syllable_count, int32_t word_part_max_count,
                                    int32_t word_index, CompoundWords* words,
                                    CompoundCheckOptions options, int32_t depth,
                                    CompoundSearch& search) const;
  const WordStem* CompoundCheckSplits(std::u16string_view word, int32_t word_part_index,
                                      int32_t syllable_count, int32_t word_part_max_count,
                                      int32_t word_index, CompoundWords* words,
                                      CompoundCheckOptions options, int32_t depth,
                                      CompoundSearch& search) const;

  WordStemManager& words_;
  std::optional<ReadError> error_;

  BreakTable break_table_;
  bool check_compound_case_ = false;
  bool check_compound_dup_ = false;
  CheckCompoundPatternTable check_compound_pattern_table_;
  bool check_compound_rep_ = false;
  bool check_compound_triple_ = false;
  bool check_sharps_ = false;
  Flag circumfix_ = 0;
  std::vector<bool> compatible_flags_;
  bool compatible_flags_exist_ = false;
  Flag compound_begin_ = 0;
  Flag compound_end_ = 0;
  Flag compound_flag_ = 0;
  Flag compound_forbid_ = 0;
  Flag compound_middle_ = 0;
  int32_t compound_part_min_ = -1;
  Flag compound_permit_ = 0;
  Flag compound_root_ = 0;
  CompoundRuleTable compound_rule_table_;
  std::u16string compound_vowels_;
  int32_t compound_word_max_ = -1;
  std::vector<uint8_t> existent_affix_flags_;
  bool full_strip_ = false;
  ConvertTable input_convert_table_{u"ICONV"};
  bool is_hungarian_ = false;
  Flag keep_case_ = 0;
  std::u16string keyboard_string_;
  bool has_keyboard_string_ = false;
  Flag lemma_present_ = 0;
  MapTable map_table_;
  int32_t max_compound_syllable_ = 0;
  int32_t max_ngram_suggestions_ = -1;
  Flag need_affix_ = 0;
  bool no_split_suggestions_ = false;
  Flag no_suggest_ = 0;
  Flag in_compound_only_ = 0;
  ConvertTable output_convert_table_{u"OCONV"};
  PhoneTable phone_table_;
  ReplaceTable replace_table_;
  bool simplified_triple_ = false;
  Flag substandard_ = 0;
  bool suggestions_with_dots_ = false;
  std::u16string syllable_num_;
  bool has_syllable_num_ = false;
  std::u16string try_chars_;
  bool has_try_chars_ = false;
  std::u16string version_;
  std::u16string word_chars_;
  bool has_word_chars_ = false;
  bool has_compound_vowels_ = false;

  std::vector<Affix> prefixes_;
  std::vector<Affix> suffixes_;
  // Heads indexed by flag (chains through next_by_flag) and by the key's first character (sorted
  // lists through next, searched through next_similar / next_different); index 0 of the key
  // heads lists the entries with an empty append text.
  std::vector<int32_t> prefix_by_flag_;
  std::vector<int32_t> suffix_by_flag_;
  std::vector<int32_t> prefix_by_key_;
  std::vector<int32_t> suffix_by_key_;
};

}  // namespace qw::hunspell
