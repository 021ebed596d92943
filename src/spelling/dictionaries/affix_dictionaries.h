// The two dictionary types that read an affix-compressed word list and expand every word into
// all its forms while they load, so that a check is a plain word-list lookup: ISpell (an ISpell
// affix file and word file) and OpenOffice (the older .aff/.dic pair, read with a simpler grammar
// than the Hunspell dictionary's). A decompressor reads the affix file into affix elements, one
// per flag character, each with its rules; a word definition "word/FLAGS" then gives the word and
// every form its flags' rules make of it.
//
// Both files come from outside: each is read within a size budget, and the forms a load makes are
// counted against a budget too, so that a small file of many flags and rules cannot expand into
// more memory than the machine has.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/dictionaries/word_list_dictionary.h"
#include "spelling/text/text_utils.h"

namespace qw {

class AffixCompressionDictionary;
class CustomAffixElement;
class OpenOfficeDictionary;

// One character position of a rule's condition.
class CharValidator {
 public:
  CharValidator(bool any_char, std::u16string chars, bool valid)
      : any_char_(any_char), chars_(std::move(chars)), valid_(valid) {}
  // Any character for the any-character kind; else one of the set, or, negated, none of it.
  bool Accepts(char16_t c) const;

 private:
  bool any_char_;
  std::u16string chars_;
  bool valid_;
};

// A rule's condition: one validator per character position.
class RuleValidator {
 public:
  void Add(CharValidator validator) { validators_.push_back(std::move(validator)); }
  int32_t Count() const { return static_cast<int32_t>(validators_.size()); }
  bool Empty() const { return validators_.empty(); }
  // The positions counted from the first character (prefix) or ending at the last (suffix).
  bool Accepts(std::u16string_view word, bool prefix) const;

 private:
  std::vector<CharValidator> validators_;
};

// One rule of an affix element: strip text, append text and the condition the word must meet.
class AffixRule {
 public:
  explicit AffixRule(CustomAffixElement& affix) : affix_(&affix) {}
  virtual ~AffixRule() = default;
  AffixRule(const AffixRule&) = delete;
  AffixRule& operator=(const AffixRule&) = delete;

  // Cleans the text (what stands before "#", trimmed) and parses it; true when the rule has a
  // condition and something to strip or append.
  bool Parse(std::u16string_view text);
  // Whether the condition holds for the lower-case word.
  bool Matches(std::u16string_view lower_word) const;
  // The form: the strip text removed at the rule's end when the lower-case word has it there,
  // then the append text put at that end.
  std::u16string MakeForm(std::u16string_view word, std::u16string_view lower_word) const;

  const std::u16string& AppendString() const { return append_string_; }
  const std::u16string& StripString() const { return strip_string_; }
  bool ForceValid() const { return force_valid_; }
  const RuleValidator& Validator() const { return validator_; }

 protected:
  virtual bool ParseRule(std::u16string_view text) = 0;
  static std::u16string CleanRule(std::u16string_view text);

  CustomAffixElement* affix_;  // not owned: the element that owns the rule
  std::u16string append_string_;
  bool force_valid_ = false;
  std::u16string strip_string_;
  RuleValidator validator_;
};

// "condition > change": the condition in groups ("." any word; "[…]" a set, "^" negating the next
// group), the change "-strip,append" or just "append".
class ISpellAffixRule final : public AffixRule {
 public:
  using AffixRule::AffixRule;

 protected:
  bool ParseRule(std::u16string_view text) override;
  bool ParseConditions(std::u16string_view text);
  bool ParseChange(std::u16string_view text);
};

// "strip append condition" ("0" strips nothing; in the condition "." is any character).
class HunspellAffixRule final : public AffixRule {
 public:
  using AffixRule::AffixRule;

 protected:
  bool ParseRule(std::u16string_view text) override;
};

// Every rule of one flag character, of one kind (prefix or suffix).
class CustomAffixElement {
 public:
  CustomAffixElement(char16_t key, bool can_combine, uint32_t lang_id)
      : can_combine_(can_combine), key_(key), lang_id_(lang_id) {}
  virtual ~CustomAffixElement() = default;
  CustomAffixElement(const CustomAffixElement&) = delete;
  CustomAffixElement& operator=(const CustomAffixElement&) = delete;

  virtual bool IsPrefix() const = 0;
  // A rule from its definition, put in lower case with the element's locale; a rule that does
  // not parse is dropped (false).
  bool AddRule(std::u16string_view definition);
  // Every rule whose condition holds for the word in lower case adds its form.
  void AddWordforms(std::u16string_view word, SpellCheckerStrings& forms) const;

  bool CanCombine() const { return can_combine_; }
  void SetCanCombine(bool value) { can_combine_ = value; }
  char16_t Key() const { return key_; }
  uint32_t LangID() const { return lang_id_; }
  int32_t RuleCount() const { return static_cast<int32_t>(rules_.size()); }
  const AffixRule& Rule(int32_t index) const { return *CheckedItem(rules_, index); }

 protected:
  virtual std::unique_ptr<AffixRule> CreateRule() = 0;

 private:
  bool can_combine_;
  char16_t key_;
  uint32_t lang_id_;
  std::vector<std::unique_ptr<AffixRule>> rules_;
};

class ISpellPrefix final : public CustomAffixElement {
 public:
  using CustomAffixElement::CustomAffixElement;
  bool IsPrefix() const override { return true; }

 protected:
  std::unique_ptr<AffixRule> CreateRule() override;
};

class ISpellSuffix final : public CustomAffixElement {
 public:
  using CustomAffixElement::CustomAffixElement;
  bool IsPrefix() const override { return false; }

 protected:
  std::unique_ptr<AffixRule> CreateRule() override;
};

class HunspellPrefix final : public CustomAffixElement {
 public:
  using CustomAffixElement::CustomAffixElement;
  bool IsPrefix() const override { return true; }

 protected:
  std::unique_ptr<AffixRule> CreateRule() override;
};

class HunspellSuffix final : public CustomAffixElement {
 public:
  using CustomAffixElement::CustomAffixElement;
  bool IsPrefix() const override { return false; }

 protected:
  std::unique_ptr<AffixRule> CreateRule() override;
};

// The affix elements of an affix file, owned.
class AffixList {
 public:
  CustomAffixElement& Add(std::unique_ptr<CustomAffixElement> element);
  // The element of that kind with that key; null when there is none.
  CustomAffixElement* Find(char16_t key, bool prefix) const;
  int32_t Count() const { return static_cast<int32_t>(elements_.size()); }
  CustomAffixElement& operator[](int32_t index) const { return *CheckedItem(elements_, index); }
  void Clear() { elements_.clear(); }

 private:
  std::vector<std::unique_ptr<CustomAffixElement>> elements_;
};

// The affix file or a word file is larger than a dictionary may be, or expands into more forms.
class AffixDictionaryTooLargeError : public DictionaryFileError {
 public:
  using DictionaryFileError::DictionaryFileError;
};

// Reads an affix file and expands word definitions with it.
class CustomAffixDecompressor {
 public:
  // Each file a dictionary reads, and the forms one load may make.
  static constexpr size_t kMaxFileSize = size_t{64} << 20;
  static constexpr int64_t kMaxWordForms = 8'000'000;
  // One word's forms: an affix rule multiplying a word stops there.
  static constexpr int32_t kMaxFormsPerWord = 65'536;

  explicit CustomAffixDecompressor(AffixCompressionDictionary& dictionary);
  virtual ~CustomAffixDecompressor() = default;
  CustomAffixDecompressor(const CustomAffixDecompressor&) = delete;
  CustomAffixDecompressor& operator=(const CustomAffixDecompressor&) = delete;

  // The affix file; DictionaryFileError when it cannot be read or is too large.
  void LoadFromFile(const std::u16string& path);
  void LoadFromStream(std::span<const uint8_t> bytes);

  // The forms of one line of the word file ("word/FLAGS"): the word first, then what the
  // prefixes, their combinations with suffixes, and the suffixes make of it, up to
  // kMaxFormsPerWord. An empty word makes nothing.
  virtual void ExpandWordDefinition(std::u16string_view definition);
  // Expands the definition and adds every form to the word list, stopping once the load is
  // cancelled (false then).
  bool PopulateWordForms(std::u16string_view definition, SpellCheckerWordList& word_list);

  // The budget of forms one load may make (kMaxWordForms unless changed).
  void SetMaxWordForms(int64_t value) { max_word_forms_ = value; }

  const AffixList& Affixes() const { return affixes_; }
  const std::u16string& Alphabet() const { return alphabet_; }
  uint32_t CodePage() const { return code_page_; }
  const SpellCheckerStrings& Wordforms() const { return wordforms_; }

 protected:
  // Sets the code page and the alphabet from the file's bytes or the dictionary.
  virtual void ReadGrammarHeader(std::span<const uint8_t> bytes) = 0;
  virtual void ResetGrammarState() {}
  virtual void ParseGrammarLines(const SpellCheckerStrings& lines);
  virtual void ParseGrammarLine(std::u16string_view line) = 0;
  // What stands before the first "#", trimmed.
  static std::u16string CleanLine(std::u16string_view line);

  AffixCompressionDictionary& Dictionary() const { return *dictionary_; }
  // The element of that kind and key, made with `make` when missing.
  template <typename Make>
  CustomAffixElement& FindOrAdd(char16_t key, bool prefix, Make&& make);

  AffixList affixes_;
  std::u16string alphabet_;
  uint32_t code_page_ = 0;

 private:
  AffixCompressionDictionary* dictionary_;  // not owned: the dictionary that loads
  std::vector<const CustomAffixElement*> prefixes_;
  std::vector<const CustomAffixElement*> suffixes_;
  SpellCheckerStrings wordforms_;
  int64_t total_forms_ = 0;
  int64_t max_word_forms_ = kMaxWordForms;
};

enum class AffixElementState : uint8_t { None, Prefix, Suffix };

class ISpellDecompressor final : public CustomAffixDecompressor {
 public:
  using CustomAffixDecompressor::CustomAffixDecompressor;

 protected:
  void ReadGrammarHeader(std::span<const uint8_t> bytes) override;
  void ResetGrammarState() override;
  void ParseGrammarLine(std::u16string_view line) override;
  CustomAffixElement& CreateAffixElement(char16_t key, bool can_combine);
  // "flag *X:" -> key X, combinable; false when no key is given.
  static bool ParseFlagSpec(std::u16string_view text, char16_t& key, bool& can_combine);
  static bool IsIgnoredKeyword(std::u16string_view keyword);

 private:
  CustomAffixElement* current_affix_ = nullptr;
  AffixElementState current_state_ = AffixElementState::None;
};

class HunspellDecompressor final : public CustomAffixDecompressor {
 public:
  explicit HunspellDecompressor(OpenOfficeDictionary& dictionary);

 protected:
  void ReadGrammarHeader(std::span<const uint8_t> bytes) override;
  void ResetGrammarState() override;
  void ParseGrammarLine(std::u16string_view line) override;
  CustomAffixElement& CreateAffixElement(char16_t key, bool prefix);

 private:
  OpenOfficeDictionary* office_dictionary_;  // not owned
  char16_t current_key_ = 0;
  bool current_key_can_combine_ = false;
  int32_t rep_count_ = 0;
};

// A word-list dictionary filled from an affix file (GrammarPath) and a word file
// (DictionaryPath), expanded at load.
class AffixCompressionDictionary : public SpellCheckerDictionary {
 public:
  explicit AffixCompressionDictionary(ISpellCheckerDictionaryHost* spell_checker);

  void Assign(const CustomSpellCheckerDictionary& source) override;
  std::u16string GetDisplayName() const override;

  const std::u16string& DictionaryPath() const { return dictionary_path_; }
  // A different path unloads first; setting a path never loads.
  void SetDictionaryPath(std::u16string path);
  const std::u16string& GrammarPath() const { return grammar_path_; }
  void SetGrammarPath(std::u16string path);

 protected:
  ~AffixCompressionDictionary() override;
  bool DoLoad() override;
  virtual std::unique_ptr<CustomAffixDecompressor> CreateDecompressor() = 0;
  virtual void LoadGrammar(CustomAffixDecompressor& decompressor);
  // The word file's lines in the decompressor's code page.
  virtual SpellCheckerStrings LoadWordLines(const CustomAffixDecompressor& decompressor);
  virtual void AfterGrammarLoaded(CustomAffixDecompressor& /*decompressor*/) {}

 private:
  std::u16string dictionary_path_;
  std::u16string grammar_path_;
};

class ISpellDictionary : public AffixCompressionDictionary {
 public:
  static constexpr const char* kClassName = "ISpell";
  using AffixCompressionDictionary::AffixCompressionDictionary;
  std::string ClassName() const override { return kClassName; }

 protected:
  ~ISpellDictionary() override = default;
  std::unique_ptr<CustomAffixDecompressor> CreateDecompressor() override;
};

class OpenOfficeDictionary : public AffixCompressionDictionary {
 public:
  static constexpr const char* kClassName = "OpenOffice";
  explicit OpenOfficeDictionary(ISpellCheckerDictionaryHost* spell_checker);
  std::string ClassName() const override { return kClassName; }

  std::unique_ptr<SpellCheckerSuggestionBuilder> CreateSuggestionBuilder() override;
  // The REP pairs of the affix file, sorted by text once it is read.
  SpellCheckerReplacementList& Substitutions() const { return *substitutions_; }

 protected:
  ~OpenOfficeDictionary() override;
  std::unique_ptr<CustomAffixDecompressor> CreateDecompressor() override;
  void AfterGrammarLoaded(CustomAffixDecompressor& decompressor) override;
  bool DoUnload() override;

 private:
  std::unique_ptr<SpellCheckerReplacementList> substitutions_;
};

// The REP substitutions first (distance 1 for each word they make that the dictionary has), then
// the near misses.
class OpenOfficeSuggestionBuilder final : public NearMissStrategy {
 public:
  explicit OpenOfficeSuggestionBuilder(OpenOfficeDictionary& dictionary)
      : NearMissStrategy(dictionary), dictionary_(&dictionary) {}

 protected:
  void BuildSuggestions() override;

 private:
  OpenOfficeDictionary* dictionary_;  // not owned
};

}  // namespace qw
