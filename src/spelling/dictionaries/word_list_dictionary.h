// Dictionaries whose content is a word list: a lookup is a case-insensitive search, optionally
// followed by a check that the capitalization used is one the stored spelling allows. The user
// dictionary keeps its words in a plain text file, one word a line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum_set.h"
#include "base/exception.h"
#include "spelling/dictionaries/custom_dictionary.h"
#include "spelling/dictionaries/word_list.h"

namespace qw {

class SpellCheckerDictionary : public CustomSpellCheckerDictionary {
 public:
  explicit SpellCheckerDictionary(ISpellCheckerDictionaryHost* spell_checker);

  std::string ClassName() const override { return "SpellCheckerDictionary"; }
  void Assign(const CustomSpellCheckerDictionary& source) override;

  bool CheckCapitalization() const { return check_capitalization_; }
  void SetCheckCapitalization(bool value);
  int32_t WordCount() const { return word_list_->Count(); }
  SpellCheckerWordList& WordList() const { return *word_list_; }

  bool HasWordLocked(std::u16string_view word) override;
  bool UsesMetaphoneSuggestions() const override { return word_list_->UseDoubleMetaphone(); }
  void AddCapitalizationSuggestion(SpellCheckerSuggestionBuilder& builder,
                                   std::u16string_view word) override;
  void SuggestByMetaphone(SpellCheckerSuggestionBuilder& builder,
                          std::u16string_view word) override;
  // The metaphone index is kept for English with a metaphone distance above 1.
  void UpdateUseDoubleMetaphone() override;

  // Whether `word` may be written so when `stored_word` is the stored spelling.
  virtual bool IsValidCapitalization(std::u16string_view word, std::u16string_view stored_word);

 protected:
  // Made as CompleteDictionary<SpellCheckerDictionary>, which shuts it down first.
  ~SpellCheckerDictionary() override;
  void ClearContent() override { word_list_->Clear(); }
  bool DoUnload() override;
  void LanguageChanged() override;

 private:
  bool check_capitalization_ = false;
  std::unique_ptr<SpellCheckerWordList> word_list_;
};

enum class UserSpellCheckerDictionaryOption : uint8_t { FileMustExist, SaveOnUnload };
using UserSpellCheckerDictionaryOptions = EnumSet<UserSpellCheckerDictionaryOption>;

// The user word file could not be read or written.
class DictionaryFileError : public Exception {
 public:
  using Exception::Exception;
};

// The words of a user word file: a byte-order mark selects UTF-8, UTF-16 LE or BE, else the
// bytes are in the system's ANSI code page; lines end at CR LF, CR or LF; empty lines are skipped.
std::vector<std::u16string> ReadUserWordFile(std::span<const uint8_t> bytes);
// Every word followed by CR LF: in the ANSI code page without a mark when every word can be
// written in it and the bytes do not begin like a byte-order mark, otherwise in UTF-8 with its
// byte-order mark (UTF-16 LE when a word holds a lone surrogate), so that no word is lost.
std::vector<uint8_t> WriteUserWordFile(const std::vector<std::u16string>& words);

class UserSpellCheckerDictionary : public SpellCheckerDictionary {
 public:
  explicit UserSpellCheckerDictionary(ISpellCheckerDictionaryHost* spell_checker);

  std::string ClassName() const override { return "UserSpellCheckerDictionary"; }
  void Assign(const CustomSpellCheckerDictionary& source) override;
  std::u16string GetDisplayName() const override;

  // The word file as configured; a relative path is inside the program's data folder.
  const std::u16string& DictionaryPath() const { return dictionary_path_; }
  void SetDictionaryPath(std::u16string path) { dictionary_path_ = std::move(path); }
  std::filesystem::path FilePath() const;
  UserSpellCheckerDictionaryOptions Options() const { return options_; }
  void SetOptions(UserSpellCheckerDictionaryOptions options) { options_ = options; }

  // Change the words; they are found at once. A loaded dictionary that saves its words writes
  // the file straight away; a failed write throws DictionaryFileError (the change stays in
  // memory, so a later save can still keep it).
  void AddWord(std::u16string_view word);
  void RemoveWord(std::u16string_view word);
  void LoadFromStrings(const std::vector<std::u16string>& words);
  // The words sorted ignoring case.
  std::vector<std::u16string> SaveToStrings() const;

  // Writes every word to the file: a temporary file beside it, renamed over it when complete.
  void SaveToFile() const;

 protected:
  // Made as CompleteDictionary<UserSpellCheckerDictionary>, which shuts it down first.
  ~UserSpellCheckerDictionary() override;
  bool DoLoad() override;
  bool DoUnload() override;

 private:
  void WordsChanged();

  std::u16string dictionary_path_;
  UserSpellCheckerDictionaryOptions options_{UserSpellCheckerDictionaryOption::SaveOnUnload};
};

}  // namespace qw
