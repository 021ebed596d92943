// The program's spell checker for command tests, over the installed en_US Hunspell dictionary,
// with a user word list in a temporary folder when a test asks for one. The calls the commands
// make with no edit box (ignore once, check) are recorded before the checker takes them.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/ui_dispatcher.h"
#include "base/utf.h"
#include "spelling/dictionaries/custom_dictionary.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw::testing {

// What the checker needs before it is made and after it is gone: its dispatcher, and the folder
// of the user word list, which the checker writes as it goes.
struct CheckerSurroundings {
  CheckerSurroundings() = default;
  CheckerSurroundings(const CheckerSurroundings&) = delete;
  CheckerSurroundings& operator=(const CheckerSurroundings&) = delete;
  ~CheckerSurroundings() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  QueueUiDispatcher owned_dispatcher;
  std::filesystem::path folder;
};

class RecordingSpellChecker final : private CheckerSurroundings, public CustomSpellChecker {
 public:
  using CustomSpellChecker::Check;

  RecordingSpellChecker() : CustomSpellChecker(owned_dispatcher) {
    hunspell::RegisterHunspellDictionaryType();
    SpellCheckerDictionaryItem& item = DictionaryItems().Add();
    item.SetDictionaryTypeClassName("Hunspell");
    auto& dictionary = dynamic_cast<hunspell::HunspellDictionary&>(*item.DictionaryType());
    dictionary.SetGrammarPath(u"/usr/share/hunspell/en_US.aff");
    dictionary.SetDictionaryPath(u"/usr/share/hunspell/en_US.dic");
    dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
  }

  // Fixed answers instead of the dictionary's, through the checker's suggestion event.
  void SetSuggestions(std::optional<std::vector<std::u16string>> value) {
    if (!value) {
      GetEvents().on_get_suggestions = nullptr;
      return;
    }
    GetEvents().on_get_suggestions = [words = *value](const std::u16string&,
                                                      SpellCheckerSuggestionList& list) {
      list.Clear();
      for (const std::u16string& word : words) list.Add(word, nullptr, 1);
    };
  }
  // An enabled user word list, in a folder of this checker's own.
  UserSpellCheckerDictionary& AddUserDictionary() {
    folder = std::filesystem::temp_directory_path() /
             ("qw_commands_spelling_" + std::to_string(::getpid()) + "_" +
              std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    SpellCheckerDictionaryItem& item = DictionaryItems().Add();
    item.SetDictionaryTypeClassName("UserSpellCheckerDictionary");
    auto& user = dynamic_cast<UserSpellCheckerDictionary&>(*item.DictionaryType());
    user.SetDictionaryPath(Utf8ToUtf16((folder / "user.dic").string()));
    user.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
    return user;
  }
  const std::vector<std::string>& Log() const { return log_; }

  void IgnoreOnce(Control* control, const std::u16string& word,
                  const SpellCheckerPositionPtr& start,
                  const SpellCheckerPositionPtr& finish) override {
    log_.push_back("ignore " + Utf16ToUtf8(word) + " " + std::to_string(start->ToInteger()) + "-" +
                   std::to_string(finish->ToInteger()) + (control != nullptr ? " in its box" : ""));
    CustomSpellChecker::IgnoreOnce(control, word, start, finish);
  }
  void Check(Control* edit) override {
    log_.push_back(edit != nullptr ? "check its box" : "check");
    CustomSpellChecker::Check(edit);
  }

 private:
  std::vector<std::string> log_;
};

}  // namespace qw::testing
