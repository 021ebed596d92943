// The dictionaries of the window's spell checker: fourteen items in a fixed order (thirteen
// Hunspell dictionaries, one per user-interface language, disabled until their language is
// chosen, and at index 1 the user's own word list), one loader per language, the custom Hunspell
// dictionary the settings dialog names, and the switch for checking as the user types.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qw {

class SpellChecker;

struct LanguageDictionaryRow {
  std::string_view code;    // the user-interface language
  std::string_view loader;  // the window's loader of the language
  int32_t index;            // of the item in the checker's list
  std::string_view affix_file;
  std::string_view word_file;
  uint32_t locale;
};

// In the order of the items, the user word list's index 1 left out.
std::span<const LanguageDictionaryRow> LanguageDictionaries();
const LanguageDictionaryRow* FindLanguageDictionary(std::string_view code);

inline constexpr int32_t kDesignDictionaryCount = 14;
inline constexpr int32_t kUserWordListIndex = 1;
// The user word list's code page.
inline constexpr uint32_t kUserWordListCodePage = 1250;

class WindowDictionaries {
 public:
  // `dictionary_folder` holds the Hunspell files by the names of the table; `user_word_list` is
  // the user's own file (written when a word is added).
  WindowDictionaries(SpellChecker& checker, std::filesystem::path dictionary_folder,
                     std::filesystem::path user_word_list);

  // Adds the fourteen items: Hunspell ones disabled, the user word list enabled (not loaded);
  // checking as you type on, autocorrect on without its automatic replacements, the Word-like
  // spelling dialog. The check-as-you-type popup menu stays unset, so the checker's own spelling
  // menu shows.
  void SetUpDesignItems();

  // The loader of the language: its item's paths set (a changed path unloads it first), enabled
  // and loaded, then the user word list loaded again. False for a code without a dictionary.
  bool LoadLanguage(std::string_view code);

  // Appends a Hunspell item with the two paths as given and the locale when one was chosen, and
  // loads it at once. The Hunspell design items are disabled; the user word list stays enabled,
  // so the user's words still count and can still be added to. Raises what the load raises.
  void LoadCustom(const std::u16string& affix_path, const std::u16string& word_path,
                  std::optional<uint32_t> locale);

  void SetCheckAsYouType(bool active);
  bool CheckAsYouType() const;

  SpellChecker& Checker() const { return checker_; }
  const std::filesystem::path& DictionaryFolder() const { return folder_; }

 private:
  // Makes the folder the user word list is saved into.
  void PrepareUserWordListFolder() const;

  SpellChecker& checker_;
  std::filesystem::path folder_;
  std::filesystem::path user_word_list_;
};

// The user's word list: "Dictionaries/Custom.txt" in the settings folder (the data folder is
// read-only).
std::filesystem::path DefaultUserWordList();

}  // namespace qw
