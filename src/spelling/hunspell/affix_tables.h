// The blocks of a Hunspell affix file. Each block is a header line "KEY count" and count entry
// lines, which its table pulls from the line reader itself: affix entries (PFX, SFX),
// replacements, input and output conversions, maps, break patterns, phonetic rules, compound
// patterns and compound rules, and the flag and morphological aliases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "spelling/hunspell/hunspell_words.h"

namespace qw::hunspell {

class AffixManager;

enum class CompoundWordPart : uint8_t { None, First, Last, Other };

struct AffixOption {
  enum : uint16_t {
    PrefixSuffixUnion = 1 << 0,
    AffixFlagAliasTable = 1 << 1,
    AffixMorphologyTable = 1 << 2,
    CompoundMiddle = 1 << 3,
    CompoundEnd = 1 << 4,
    InCompoundOnly = 1 << 5,
    NeedAffix = 1 << 6,
    CompoundForbid = 1 << 7,
    CompoundPermit = 1 << 8,
    Circumfix = 1 << 9,
  };
};

// A set of AffixOption bits.
using AffixOptions = uint16_t;

// One prefix or suffix entry.
struct Affix {
  bool is_prefix = true;
  Flag flag = 0;
  AffixOptions options = 0;
  std::u16string append;         // text added to the stem
  std::u16string key;            // the lookup key: the append text, reversed for a suffix
  std::u16string strip;          // text removed from the stem
  std::u16string condition;      // as stored: reversed (groups in reading order) for a suffix
  int32_t condition_length = 0;  // number of condition elements
  AffixFlagsData continuation;   // sorted continuation flags
  std::u16string morphology;
  int32_t next = -1;
  int32_t next_similar = -1;
  int32_t next_different = -1;
  int32_t next_by_flag = -1;

  bool Has(AffixOptions option) const { return (options & option) != 0; }
  // The lookup key: the append text of a prefix, reversed for a suffix.
  std::u16string_view GetAppendString() const { return key; }
  bool PrefixSuffixUnion() const { return Has(AffixOption::PrefixSuffixUnion); }
  bool NeedAffix() const { return Has(AffixOption::NeedAffix); }
  bool InCompoundOnly() const { return Has(AffixOption::InCompoundOnly); }
  bool Circumfix() const { return Has(AffixOption::Circumfix); }
  bool CompoundForbid() const { return Has(AffixOption::CompoundForbid); }
  bool CompoundEnd() const { return Has(AffixOption::CompoundEnd); }
  bool CompoundMiddle() const { return Has(AffixOption::CompoundMiddle); }
  bool CompoundPermit() const { return Has(AffixOption::CompoundPermit); }
  // Whether the continuation flags contain `flag`; `if_none` for flag 0.
  bool HasCompatibleFlag(Flag flag, bool if_none = false) const {
    return flag == 0 ? if_none : ContainsFlag(continuation, flag);
  }
  bool CanUseInCompoundPart(CompoundWordPart part) const {
    return is_prefix ? part != CompoundWordPart::Last : part != CompoundWordPart::First;
  }
  bool CanUseInSimpleWordsOrIsFogemorpheme(CompoundWordPart part) const {
    return !(part == CompoundWordPart::None && InCompoundOnly());
  }
  bool CanUseInTheMiddleOfCompoundWords(CompoundWordPart part) const {
    return CanUseInCompoundPart(part) || CompoundPermit();
  }
};

// A PFX or SFX block reads its entry lines straight into the affixes they describe, which then
// serve the lookups as prefixes or suffixes (is_prefix).
using AffixItem = Affix;

// The common reading of a block. A table reads field after field of each line through
// ProcessToken while the fields succeed; the block's result is that of its last line.
class CustomHunspellDataTable {
 public:
  CustomHunspellDataTable() = default;
  // Tables that serve more than one keyword (ICONV, OCONV) are given theirs.
  explicit CustomHunspellDataTable(std::u16string data_identifier)
      : data_identifier_(std::move(data_identifier)) {}
  virtual ~CustomHunspellDataTable() = default;
  CustomHunspellDataTable(const CustomHunspellDataTable&) = delete;
  CustomHunspellDataTable& operator=(const CustomHunspellDataTable&) = delete;

  // Reads a whole block from its header `line` and the entry lines of `reader`. False when the
  // header has no count, a line has too few fields or the last line failed; the entries are then
  // freed.
  [[nodiscard]] bool ReadData(std::u16string_view line, HunspellReader& reader);
  int32_t Count() const { return GetCount(); }

 protected:
  // Field 0 must begin with the keyword; it starts the entry of the line. Tables store the
  // other fields.
  virtual bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index);
  virtual void DoAfterRead() {}
  virtual bool IsLineComplete(int32_t token_count) const {
    return token_count >= GetMinTokenCount();
  }
  virtual void FreeItems() = 0;
  virtual int32_t GetCount() const = 0;
  virtual std::u16string_view GetIdentifier() const = 0;
  virtual int32_t GetMinTokenCount() const = 0;
  // Starts the entry of line `index`.
  virtual void InitializeItem(int32_t index) = 0;
  [[nodiscard]] virtual bool ReadHeader(std::u16string_view line);
  // The count of the header (the leading digits of its second field), or nothing.
  [[nodiscard]] virtual std::optional<int32_t> ParseHeader(std::u16string_view line);
  // Frees the entries; entries are then added as their lines are read, so that a count no file
  // line backs allocates nothing.
  virtual void AllocateData(int32_t size);

  std::u16string_view Identifier() const {
    return data_identifier_.empty() ? GetIdentifier() : std::u16string_view(data_identifier_);
  }

  int32_t current_data_index_ = -1;
  std::vector<std::u16string_view> fields_;

 private:
  std::u16string data_identifier_;
  int32_t header_count_ = 0;
};

// A table whose entries are records of one type, one per line that began with the keyword.
template <typename Item>
class HunspellItemTable : public CustomHunspellDataTable {
 public:
  using CustomHunspellDataTable::CustomHunspellDataTable;

  const std::vector<Item>& Data() const { return data_; }
  const Item& GetItem(int32_t index) const { return data_.at(static_cast<size_t>(index)); }
  bool Empty() const { return data_.empty(); }

 protected:
  void FreeItems() override { data_.clear(); }
  int32_t GetCount() const override { return static_cast<int32_t>(data_.size()); }
  void InitializeItem(int32_t) override { data_.emplace_back(); }
  Item& Current() { return data_.back(); }

  std::vector<Item> data_;
};

struct ReplaceTableItem {
  std::u16string text;
  std::u16string replacement;
};

// REP: field 1 the text, field 2 its replacement; the first underscore of each is a blank.
class ReplaceTable : public HunspellItemTable<ReplaceTableItem> {
 public:
  using HunspellItemTable::HunspellItemTable;

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  std::u16string_view GetIdentifier() const override { return u"REP"; }
  int32_t GetMinTokenCount() const override { return 3; }
};

// ICONV and OCONV: entries kept sorted by text (ordinal UTF-16, equal texts in file order).
class ConvertTable : public ReplaceTable {
 public:
  explicit ConvertTable(std::u16string identifier) : ReplaceTable(std::move(identifier)) {}

  // Replaces, walking the word from its start, the longest entry that begins the rest of the
  // word. False (and `out` untouched) when nothing was replaced.
  bool Convert(std::u16string_view word, std::u16string& out) const;

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
};

struct MapTableItem {
  std::u16string character_set;  // parentheses inside are plain characters
};

class MapTable : public HunspellItemTable<MapTableItem> {
 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  std::u16string_view GetIdentifier() const override { return u"MAP"; }
  int32_t GetMinTokenCount() const override { return 2; }
};

// BREAK: a new table breaks words at "-" anywhere, at the start and at the end; a block replaces
// these.
class BreakTable : public HunspellItemTable<std::u16string> {
 public:
  BreakTable() { data_ = {u"-", u"^-", u"-$"}; }

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  std::u16string_view GetIdentifier() const override { return u"BREAK"; }
  int32_t GetMinTokenCount() const override { return 2; }
};

class PhoneTable : public CustomHunspellDataTable {
 public:
  // Longest word coded; longer words give an empty code.
  static constexpr size_t kMaxWordLength = 256;

  bool Empty() const { return rules_.empty(); }
  // The phonetic code of the word. Returns the code's length (0 and `out` untouched for a word
  // longer than kMaxWordLength).
  int32_t Phonetic(std::u16string_view word, std::u16string& out) const;

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  // Builds the first-character index.
  void DoAfterRead() override;
  void FreeItems() override;
  int32_t GetCount() const override { return static_cast<int32_t>(rules_.size()); }
  std::u16string_view GetIdentifier() const override { return u"PHONE"; }
  int32_t GetMinTokenCount() const override { return 2; }
  void InitializeItem(int32_t) override { rules_.emplace_back(); }

 private:
  int32_t FirstRule(char16_t c) const;
  std::vector<std::pair<std::u16string, std::u16string>> rules_;  // rule, replacement
  std::vector<std::pair<char16_t, int32_t>> first_rule_;          // sorted by character
};

// Tables that decode flags or store into the manager that reads them.
class HunspellDataLinkedTable {
 public:
  explicit HunspellDataLinkedTable(AffixManager& affix_manager) : affix_manager_(affix_manager) {}

 protected:
  WordStemManager& Words() const;
  FlagFormat Format() const;
  // Writes of the affix file into the manager.
  uint8_t& ExistentAffixFlags(Flag flag) const;
  void SetCompatibleFlags(Flag index, bool value) const;
  void AddAffix(Affix affix) const;

  AffixManager& affix_manager_;
};

struct CompoundForbidPattern {
  std::u16string pattern;   // end of the first part
  std::u16string pattern2;  // beginning of the second part
  std::u16string pattern3;  // replacement text, optional
  Flag condition = 0;       // flag the first part needs, 0 for none
  Flag condition2 = 0;      // flag the second part needs
};

class CheckCompoundPatternTable : public HunspellItemTable<CompoundForbidPattern>,
                                  private HunspellDataLinkedTable {
 public:
  explicit CheckCompoundPatternTable(AffixManager& affix_manager)
      : HunspellDataLinkedTable(affix_manager) {}
  // Some entry has a replacement text.
  bool IsSimplified() const { return is_simplified_; }

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  void FreeItems() override;
  std::u16string_view GetIdentifier() const override { return u"CHECKCOMPOUNDPATTERN"; }
  int32_t GetMinTokenCount() const override { return 3; }

 private:
  bool is_simplified_ = false;
};

// One compound rule: its flags in order, "*" and "?" stored as their character codes.
struct CompoundFlag {
  AffixFlagsData pattern;
};

class CompoundRuleTable : public HunspellItemTable<CompoundFlag>, private HunspellDataLinkedTable {
 public:
  static constexpr Flag kStar = 42;
  static constexpr Flag kQuestion = 63;

  explicit CompoundRuleTable(AffixManager& affix_manager)
      : HunspellDataLinkedTable(affix_manager) {}
  static bool IsPartOfCompoundWordFlag(Flag flag) { return flag == kStar || flag == kQuestion; }

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  std::u16string_view GetIdentifier() const override { return u"COMPOUNDRULE"; }
  int32_t GetMinTokenCount() const override { return 2; }
};

// AF and AM: their entries go to the word stem manager.
class AffixFlagAliasesTable : public CustomHunspellDataTable, private HunspellDataLinkedTable {
 public:
  explicit AffixFlagAliasesTable(AffixManager& affix_manager)
      : HunspellDataLinkedTable(affix_manager) {}

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  void FreeItems() override {}
  int32_t GetCount() const override { return count_; }
  std::u16string_view GetIdentifier() const override { return u"AF"; }
  int32_t GetMinTokenCount() const override { return 2; }
  void InitializeItem(int32_t) override {}
  [[nodiscard]] bool ReadHeader(std::u16string_view line) override;
  void AllocateData(int32_t size) override { count_ = size; }

 private:
  int32_t count_ = 0;
  AffixFlagsData flags_;
};

class MorphologicAliasesTable : public CustomHunspellDataTable, private HunspellDataLinkedTable {
 public:
  MorphologicAliasesTable(AffixManager& affix_manager, const HunspellReader& reader)
      : HunspellDataLinkedTable(affix_manager), reader_(reader) {}

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  void FreeItems() override {}
  int32_t GetCount() const override { return count_; }
  std::u16string_view GetIdentifier() const override { return u"AM"; }
  int32_t GetMinTokenCount() const override { return 2; }
  void InitializeItem(int32_t) override {}
  [[nodiscard]] bool ReadHeader(std::u16string_view line) override;
  void AllocateData(int32_t size) override;

 private:
  const HunspellReader& reader_;
  int32_t count_ = 0;
};

// PFX and SFX blocks. Under COMPLEXPREFIXES a PFX block builds suffixes and an SFX block
// prefixes; the keyword follows the block as written.
class AffixItemTable : public HunspellItemTable<AffixItem>, private HunspellDataLinkedTable {
 public:
  explicit AffixItemTable(AffixManager& affix_manager);
  ~AffixItemTable() override;

  // Hands the entries of a block that was read to the manager.
  virtual void BuildAffixes();
  // Compares a strip text with a condition: -1 when they disagree (or a group is not closed), 1
  // when the condition says nothing the strip does not, 0 otherwise.
  virtual int CheckStripCondition(std::u16string_view strip, std::u16string_view condition) const;
  // Whether the entries are prefixes.
  virtual bool IsPrefixTable() const = 0;

 protected:
  bool ProcessToken(std::u16string_view token, int32_t line_index, int32_t token_index) override;
  // Entry lines may have fewer than the seven fields.
  bool IsLineComplete(int32_t) const override { return true; }
  std::u16string_view GetIdentifier() const override;
  int32_t GetMinTokenCount() const override { return 0; }
  [[nodiscard]] std::optional<int32_t> ParseHeader(std::u16string_view line) override;
  bool ComplexPrefixes() const;

 private:
  [[nodiscard]] bool ReadAppend(Affix& entry, std::u16string_view field) const;
  [[nodiscard]] bool ReadCondition(Affix& entry, std::u16string_view field) const;

  Flag decoded_flag_ = 0;
  std::u16string flag_;
  bool prefix_suffix_union_ = false;
};

class PrefixItemTable : public AffixItemTable {
 public:
  using AffixItemTable::AffixItemTable;
  bool IsPrefixTable() const override;
};

class SuffixItemTable : public AffixItemTable {
 public:
  using AffixItemTable::AffixItemTable;
  bool IsPrefixTable() const override;
};

}  // namespace qw::hunspell
