// A spell checker for command tests: suggestions come from the installed en_US Hunspell dictionary
// (best first); what the commands ask of the checker is recorded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_core.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw::testing {

// Answers ISpellChecker3 with a word lookup and a log, and with plain constants for the rest.
// GetSuggestions first looks at the list a test has fixed and goes to the dictionary only when
// there is none. The dictionary is shared by all instances, while the fixed list, the user
// dictionary flag and the log belong to one instance. Check, IgnoreOnce, IgnoreAll and
// AddWordToUserDictionary each append a line to the log in call order and do nothing else with the
// word.
class HunspellSpellChecker final : public ISpellChecker3 {
 public:
  bool Loaded() const { return Dictionary().Loaded(); }
  // Fixed answers instead of the dictionary's.
  void SetSuggestions(std::optional<std::vector<std::u16string>> value) {
    // std::nullopt brings the dictionary's answers back, while an empty list is itself an answer:
    // no suggestions.
    suggestions_ = std::move(value);
  }
  void SetHasUserDictionary(bool value) { has_user_dictionary_ = value; }
  const std::vector<std::string>& Log() const { return log_; }

  SpellCheckerAutoCorrectOptions* GetAutoCorrectOptions() override { return &auto_correct_; }
  SpellCheckerCheckAsYouTypeOptions* GetCheckAsYouTypeOptions() override { return nullptr; }
  bool AutoCorrect(Control*, const SpellCheckTextControllerPtr&,
                   SpellCheckerAutoCorrectWordInfo&) override {
    return false;
  }
  bool CheckRange(Control*, const SpellCheckTextControllerPtr&, const SpellCheckerPositionPtr&,
                  const SpellCheckerPositionPtr&, const SpellingErrorCallback&,
                  const std::u16string&) override {
    return true;
  }
  void Check(Control*) override { log_.push_back("check"); }
  std::vector<std::u16string> GetSuggestions(const std::u16string& word) override {
    if (suggestions_) return *suggestions_;
    SpellCheckerSuggestionList list;
    Dictionary().CreateSuggestionBuilder()->AddSuggestions(word, &list);
    list.SortByDistance();
    return list.Words();
  }
  bool IsDialogCheckMode() override { return false; }
  // Returns true whatever has_user_dictionary_ says; that flag is read only by
  // HasEnabledUserDictionary.
  bool AddWordToUserDictionary(const std::u16string& word) override {
    log_.push_back("add " + Narrow(word));
    return true;
  }
  bool HasEnabledUserDictionary() override { return has_user_dictionary_; }
  void IgnoreOnce(Control*, const std::u16string& word, const SpellCheckerPositionPtr& start,
                  const SpellCheckerPositionPtr& finish) override {
    // Both positions are dereferenced, so neither may be null. "Ths" from 0 to 3 is logged as
    // "ignore Ths 0-3".
    log_.push_back("ignore " + Narrow(word) + " " + std::to_string(start->ToInteger()) + "-" +
                   std::to_string(finish->ToInteger()));
  }
  void IgnoreAll(Control*, const std::u16string& word) override {
    log_.push_back("ignore all " + Narrow(word));
  }
  void RemoveFromIgnoreList(const std::u16string&, const SpellCheckerIgnoreListPtr&) override {}
  // Handlers are dropped and the token is a constant 0, so no subscriber is ever notified.
  EventToken AddDialogCheckModeChangedHandler(NotifyHandler) override { return 0; }
  void RemoveDialogCheckModeChangedHandler(EventToken) override {}
  EventToken AddSpellingOptionsChangedHandler(NotifyHandler) override { return 0; }
  void RemoveSpellingOptionsChangedHandler(EventToken) override {}
  void RegisterIgnoreList(Control*, const SpellCheckerIgnoreListPtr&) override {}
  void UnregisterIgnoreList(Control*) override {}

 private:
  // Loaded once for every test of the run.
  static hunspell::HunspellDictionary& Dictionary() {
    // The lambda runs on the first call only and sets both paths before Load reads them; later
    // calls return the same object.
    static CompleteDictionary<hunspell::HunspellDictionary>& dictionary = []() -> auto& {
      static CompleteDictionary<hunspell::HunspellDictionary> loaded(nullptr);
      loaded.SetGrammarPath(u"/usr/share/hunspell/en_US.aff");
      loaded.SetDictionaryPath(u"/usr/share/hunspell/en_US.dic");
      loaded.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
      return loaded;
    }
    ();
    return dictionary;
  }
  // Turns each UTF-16 unit into one char, so the log reads properly for ASCII words only.
  static std::string Narrow(const std::u16string& text) { return {text.begin(), text.end()}; }

  std::optional<std::vector<std::u16string>> suggestions_;
  bool has_user_dictionary_ = false;
  SpellCheckerAutoCorrectOptions auto_correct_;
  std::vector<std::string> log_;
};

}  // namespace qw::testing
