// The spell checker of the program: one per process. It owns the dictionaries, the options, the
// rule set that decides a word, the suggestion cache, the word lists of the spelling dialog
// (ignore all, change all, delete all) and the managers that follow the focus, runs the modal
// spelling dialog over an edit control or all controls of a container, and serves the editing
// control through ISpellChecker3.
//
// Threads: every decision on a word, every change of the rule set, of the ignore lists and the
// suggestion search hold `checking_lock_` (re-entrant: a decision asks the dictionaries, which
// may ask back). The editing control's background formatter calls CheckRange while the interface
// thread asks for words, suggestions and changes the lists; everything else runs on the
// interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/multicast_event.h"
#include "base/ui_dispatcher.h"
#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_core.h"
#include "spelling/core/spell_checker_spelling_options.h"
#include "spelling/dictionaries/custom_dictionary.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/dictionaries/word_list.h"
#include "spelling/dictionaries/word_list_dictionary.h"
#include "spelling/editors/spell_checker_check_as_you_type_mode.h"
#include "spelling/editors/spell_checker_ignore_list.h"
#include "spelling/editors/spell_checker_painter.h"
#include "spelling/text/check_rules.h"
#include "spelling/text/similarity.h"

namespace qw {

class SpellCheckerAbstractCheckMode;
class SpellCheckerCustomCheckMode;
class SpellCheckerDialogCheckMode;
class SpellCheckerCustomAutoCorrectManager;
class SpellCheckerCustomCheckAsYouTypeManager;
class SpellCheckerAutoCorrectCustomRule;
class CustomSpellChecker;

// What the checker shows: the messages, the busy cursor and the six dialogs. Each dialog entry
// is replaceable; an unset spelling dialog cancels, the others change nothing.
struct SpellCheckerUi {
  std::function<void(const std::u16string& text)> show_information;
  std::function<bool(const std::u16string& text)> confirm;  // Yes/No; No without a handler
  std::function<void()> begin_busy;
  std::function<void()> end_busy;
  // The control that has the keyboard focus; none without a handler.
  std::function<Control*()> focused_control;
  // The Caps Lock state and its key; off (and nothing to press) without handlers.
  std::function<bool()> caps_lock_on;
  std::function<void()> toggle_caps_lock;
  std::function<int32_t(CustomSpellChecker& checker)> show_outlook_spelling_dialog;
  std::function<int32_t(CustomSpellChecker& checker)> show_word_spelling_dialog;
  std::function<int32_t(CustomSpellChecker& checker)> show_spelling_options_dialog;
  std::function<int32_t(SpellCheckerAutoCorrectOptions& options)> show_auto_correct_options_dialog;
  std::function<int32_t(SpellCheckerAutoCorrectOptions& options)>
      show_auto_correct_exceptions_dialog;
  std::function<int32_t(UserSpellCheckerDictionary& dictionary)> show_custom_dictionary_dialog;
  // The delay timer of checking as you type; without a factory the timer only keeps its state
  // and its handler runs when called.
  SpellCheckerTimerFactory create_timer;
  // Shows the spelling menu at the screen point and answers the tag of the entry chosen, none
  // when the menu closed without a choice. `control_menu` is the box's own menu to put the
  // entries in front of, or null for a menu of their own; with no entries, `control_menu` as
  // it is.
  std::function<std::optional<int32_t>(
      PopupMenu* control_menu, const std::vector<SpellCheckerMenuEntry>& entries, ScreenPoint at)>
      show_popup_menu;
};

inline constexpr int32_t kModalResultOk = 1;
inline constexpr int32_t kModalResultCancel = 2;

class CustomSpellChecker : public ISpellChecker,
                           public ISpellChecker2,
                           public ISpellChecker3,
                           public ISpellCheckerDictionaryHost,
                           public ISpellCheckerOptionsOwner {
 public:
  // Events; an unset one leaves the default.
  struct Events {
    std::function<void(UserSpellCheckerDictionary& dictionary, const std::u16string& word,
                       bool& handled)>
        on_add_word;
    std::function<void()> on_after_check;
    std::function<void(SpellCheckerAutoCorrectCustomRule& rule,
                       SpellCheckerAutoCorrectWordRange& range, bool& allow)>
        on_auto_correct;
    std::function<void(Control* control)> on_auto_correct_finish;
    std::function<void(Control* control, bool& allow)> on_auto_correct_start;
    std::function<void()> on_before_check;
    std::function<void(Control* control)> on_check_as_you_type_finish;
    std::function<void(PopupMenu* menu, bool& handled)> on_check_as_you_type_popup;
    std::function<void(Control* control, bool& allow)> on_check_as_you_type_start;
    std::function<void(Control* control, bool& allow, bool& continue_check)>
        on_check_control_in_container;
    std::function<void(const std::u16string& word, bool& valid, bool& handled)> on_check_word;
    std::function<void()> on_enabled_dictionaries_loaded;
    std::function<void(const std::u16string& word, SpellCheckerSuggestionList& suggestions)>
        on_get_suggestions;
    std::function<void(bool& handled)> on_spelling_complete;
  };

  // A second checker in the process throws SpellCheckerException before anything is made.
  explicit CustomSpellChecker(IUiDispatcher& dispatcher);
  ~CustomSpellChecker() override;
  CustomSpellChecker(const CustomSpellChecker&) = delete;
  CustomSpellChecker& operator=(const CustomSpellChecker&) = delete;

  Events& GetEvents() { return events_; }
  SpellCheckerUi& Ui() { return ui_; }

  // Properties.
  SpellCheckerAutoCorrectOptions& AutoCorrectOptions() { return *auto_correct_options_; }
  // What the autocorrect rules hold: none once the checker is gone.
  std::weak_ptr<SpellCheckerAutoCorrectOptions> AutoCorrectOptionsLink() const {
    return auto_correct_options_;
  }
  void SetAutoCorrectOptions(const SpellCheckerAutoCorrectOptions& value) {
    auto_correct_options_->Assign(value);
  }
  SpellCheckerCheckAsYouTypeOptions& CheckAsYouTypeOptions() { return *check_as_you_type_options_; }
  void SetCheckAsYouTypeOptions(const SpellCheckerCheckAsYouTypeOptions& value) {
    check_as_you_type_options_->Assign(value);
  }
  SpellCheckerSpellingOptions& SpellingOptions() { return *spelling_options_; }
  void SetSpellingOptions(const SpellCheckerSpellingOptions& value) {
    spelling_options_->Assign(value);
  }
  SpellCheckerDictionaries& DictionaryItems() { return *dictionary_items_; }
  bool AutoLoadDictionaries() const { return auto_load_dictionaries_; }
  void SetAutoLoadDictionaries(bool value) { auto_load_dictionaries_ = value; }
  int32_t MetaphoneDistance() const override { return metaphone_distance_; }
  // Clamped to 1..5; a change makes every dictionary update its metaphone index.
  void SetMetaphoneDistance(int32_t value);
  SpellCheckerSpellingFormType SpellingFormType() const { return spelling_form_type_; }
  void SetSpellingFormType(SpellCheckerSpellingFormType value) { spelling_form_type_ = value; }
  bool UseThreadedLoad() const override { return use_threaded_load_; }
  void SetUseThreadedLoad(bool value) { use_threaded_load_ = value; }
  int32_t LastDialogResult() const { return last_dialog_result_; }

  SpellCheckerReplacementList& ChangeList() { return change_list_; }
  SpellCheckerWordList& DeleteList() { return delete_list_; }
  SpellCheckerWordList& IgnoreList() { return ignore_list_; }
  SpellCheckerIgnoreOnceListsManager& IgnoreOnceLists() { return ignore_once_lists_; }
  SpellCheckerCustomAutoCorrectManager& AutoCorrectManager() { return *auto_correct_manager_; }
  SpellCheckerCustomCheckAsYouTypeManager& CheckAsYouTypeManager() {
    return *check_as_you_type_manager_;
  }
  // The running dialog check, else the check-as-you-type manager's mode while it is active.
  SpellCheckerCustomCheckMode* CheckMode();
  SpellCheckerDialogCheckMode* DialogCheckMode() const { return check_mode_.get(); }
  bool CheckingContainer() const { return checking_container_; }

  // Counts over the collection.
  int32_t DictionaryCount() const;
  int32_t ActiveDictionaryCount() const;
  int32_t EnabledDictionaryCount() const;
  int32_t UserDictionaryCount() const;
  CustomSpellCheckerDictionary* GetDictionary(int32_t index) const;
  CustomSpellCheckerDictionary* GetActiveDictionary(int32_t index) const;
  CustomSpellCheckerDictionary* GetEnabledDictionary(int32_t index) const;
  UserSpellCheckerDictionary* GetUserDictionary(int32_t index) const;

  // Words.
  bool IsValidWord(const std::u16string& word);
  // The check modes' test of a word, with themselves as helper.
  bool IsValidWordWithHelper(const std::u16string& word, ISpellCheckerCheckModeHelper* helper);
  // The same decision with the rules' code (NoError, or the code of the rejecting rule; a word
  // no rule accepts is Misspelled), taken under one hold of the lock.
  SpellCheckerSpellingCode CheckWordWithHelper(const std::u16string& word,
                                               ISpellCheckerCheckModeHelper* helper);
  // Asked in collection order; the first active dictionary that has the word.
  CustomSpellCheckerDictionary* FindDictionaryByWord(const std::u16string& word);
  bool HasWordInDictionaries(const std::u16string& word) {
    return FindDictionaryByWord(word) != nullptr;
  }
  UserSpellCheckerDictionary* FindFirstEnabledUserDictionary() const;
  bool HasEnabledUserDictionary() override { return FindFirstEnabledUserDictionary() != nullptr; }
  // Empty for a word a dictionary has (and no event); else every active dictionary's
  // suggestions, by distance, the earlier dictionary first on ties.
  std::unique_ptr<SpellCheckerSuggestionList> GetSuggestionList(const std::u16string& word);
  int32_t GetTwoWordsDistance(const std::u16string& word1, const std::u16string& word2) const;
  bool AddWordToUserDictionary(const std::u16string& word) override;
  bool RemoveWordFromUserDictionary(const std::u16string& word);
  void AddToIgnoreAllList(const std::u16string& word);
  void RemoveFromIgnoreAllList(const std::u16string& word);
  bool IsInIgnoreAllList(const std::u16string& word);
  void ClearIgnoreOnceList(Control* edit);
  // The language names of the non-user dictionaries, each once, in collection order; `list`
  // is not cleared. `name_of` gives a language identifier's display name.
  void PopulateLanguages(std::vector<std::pair<std::u16string, uint32_t>>& list,
                         const std::function<std::u16string(uint32_t)>& name_of) const;
  // "'" and every active dictionary's word characters.
  std::u16string GetMeaningfulCharacters() const;

  // Dialog checks.
  void Check(std::u16string& text);
  void Check(Control* edit) override;
  // One control of a container check.
  virtual void CheckControl(Control* edit) { Check(edit); }
  void CheckContainer(Control* container, bool recursive);
  void CheckAdapter(const SpellCheckerAdapterPtr& adapter);
  bool CanCheckControl(Control* control);
  void ShowSpellingCompleteMessage();
  // Yes/No through the interface; No when nobody answers.
  bool Confirm(const std::u16string& text);
  // The spelling dialogs; cancelled without an interface to show them.
  int32_t ShowOutlookSpellingDialog();
  int32_t ShowWordSpellingDialog();
  int32_t ShowSpellingOptionsDialog();
  int32_t ShowAutoCorrectOptionsDialog();
  int32_t ShowAutoCorrectExceptionsDialog();
  int32_t ShowCustomDictionaryDialog(UserSpellCheckerDictionary& dictionary);

  // Loading.
  void LoadDictionaries(bool ignore_disabled = true);
  void UnloadDictionaries();
  // After construction: loads the dictionaries when AutoLoadDictionaries is set.
  void Loaded();

  // Changes of what decides a word: drops the rule set, refreshes check as you type and tells
  // the listeners.
  void SpellingSettingsChanged(ChangeType change_type);
  void SetCheckModeHelper(ISpellCheckerCheckModeHelper* helper);
  void ResetCheckModeHelper(ISpellCheckerCheckModeHelper* helper);
  // The rule set; only under the checking lock.
  SpellCheckerRules& Rules() { return rules_; }
  std::recursive_mutex& CheckingLock() { return checking_lock_; }

  // Events fired by the managers and modes.
  bool DoAddWord(UserSpellCheckerDictionary& dictionary, const std::u16string& word);
  bool DoAutoCorrect(SpellCheckerAutoCorrectCustomRule& rule,
                     SpellCheckerAutoCorrectWordRange& range);
  void DoAutoCorrectFinish(Control* control);
  bool DoAutoCorrectStart(Control* control);
  void DoCheckAsYouTypeFinish(Control* control);
  bool DoCheckAsYouTypePopup(PopupMenu* menu);
  bool DoCheckAsYouTypeStart(Control* control);

  // ISpellChecker.
  void CheckFinish() override;
  void CheckStart(Control* control) override;
  void DrawMisspellings(Control* control, Painter& painter) override;
  bool IsManualCheckInProgress() override;
  void KeyPress(char16_t key) override;
  void LayoutChanged(Control* control) override;
  bool QueryPopup(PopupMenu* popup_menu, ScreenPoint point) override;
  void SelectionChanged(Control* control) override;
  void TextChanged(Control* control) override;
  void Undo() override;
  // ISpellChecker2.
  void KeyDown(uint16_t key, SpellCheckerModifiers modifiers) override;
  void KeyUp(uint16_t key, SpellCheckerModifiers modifiers) override;
  // ISpellChecker3.
  SpellCheckerAutoCorrectOptions* GetAutoCorrectOptions() override {
    return auto_correct_options_.get();
  }
  SpellCheckerCheckAsYouTypeOptions* GetCheckAsYouTypeOptions() override {
    return check_as_you_type_options_.get();
  }
  bool AutoCorrect(Control* control, const SpellCheckTextControllerPtr& controller,
                   SpellCheckerAutoCorrectWordInfo& word_info) override;
  bool CheckRange(Control* control, const SpellCheckTextControllerPtr& controller,
                  const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish,
                  const SpellingErrorCallback& callback, const std::u16string& prev_word) override;
  std::vector<std::u16string> GetSuggestions(const std::u16string& word) override;
  bool IsDialogCheckMode() override { return check_mode_ != nullptr; }
  void IgnoreOnce(Control* control, const std::u16string& word,
                  const SpellCheckerPositionPtr& start,
                  const SpellCheckerPositionPtr& finish) override;
  void IgnoreAll(Control* control, const std::u16string& word) override;
  void RemoveFromIgnoreList(const std::u16string& word,
                            const SpellCheckerIgnoreListPtr& list) override;
  EventToken AddDialogCheckModeChangedHandler(NotifyHandler handler) override {
    return on_dialog_check_mode_changed_.Add(std::move(handler));
  }
  void RemoveDialogCheckModeChangedHandler(EventToken token) override {
    on_dialog_check_mode_changed_.Remove(token);
  }
  EventToken AddSpellingOptionsChangedHandler(NotifyHandler handler) override {
    return on_spelling_options_changed_.Add(std::move(handler));
  }
  void RemoveSpellingOptionsChangedHandler(EventToken token) override {
    on_spelling_options_changed_.Remove(token);
  }
  void RegisterIgnoreList(Control* control, const SpellCheckerIgnoreListPtr& list) override;
  void UnregisterIgnoreList(Control* control) override;

  // ISpellCheckerDictionaryHost.
  const StringSimilarityCalculator& Similarity() const override { return similarity_; }
  void DictionaryChanged(CustomSpellCheckerDictionary& dictionary) override;
  void ThreadedLoadFinished(CustomSpellCheckerDictionary& dictionary) override;
  void ReportError(CustomSpellCheckerDictionary& dictionary, const std::exception& error) override;
  IUiDispatcher& UiDispatcher() override { return dispatcher_; }
  void ShowBusyCursor() override;
  void HideBusyCursor() override;

  // ISpellCheckerOptionsOwner.
  void CheckAsYouTypeActiveChanged() override;
  void AutoCorrectActiveChanged() override;
  std::vector<std::u16string> GetSuggestionWords(const std::u16string& word) override {
    return GetSuggestions(word);
  }

 protected:
  virtual std::unique_ptr<SpellCheckerDialogCheckMode> CreateCheckMode(
      const SpellCheckerAdapterPtr& adapter);
  bool IsValidWordCore(const std::u16string& word);
  // The events' firers; those answering bool return whether a handler took the decision.
  virtual void DoAfterCheck();
  virtual void DoBeforeCheck();
  virtual bool DoCheckWord(const std::u16string& word, bool& valid);
  virtual void DoEnabledDictionariesLoaded();
  virtual void DoGetSuggestions(const std::u16string& word,
                                SpellCheckerSuggestionList& suggestions);
  virtual bool DoSpellingComplete();

 private:
  // Admits one checker per process; the first member, so that a refused checker builds nothing.
  class SingleInstance {
   public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
  };
  // Shows the busy cursor for its lifetime.
  class BusyCursor;

  void FinishCheck();
  void CheckContainerControls(Control* container, bool recursive);
  bool DoCheckControlInContainer(Control* control, bool& continue_check);
  void DialogCheckModeChanged() { on_dialog_check_mode_changed_.Invoke(); }

  SingleInstance single_instance_;
  IUiDispatcher& dispatcher_;
  Events events_;
  SpellCheckerUi ui_;
  bool auto_load_dictionaries_ = false;
  bool checking_container_ = false;
  bool check_group_mode_ = false;
  std::recursive_mutex checking_lock_;
  ISpellCheckerCheckModeHelper* check_mode_helper_ = nullptr;
  int32_t last_dialog_result_ = 0;
  int32_t metaphone_distance_ = kDefaultMetaphoneDistance;
  SpellCheckerSpellingFormType spelling_form_type_ = SpellCheckerSpellingFormType::Outlook;
  bool use_threaded_load_ = false;
  int32_t busy_count_ = 0;
  StringSimilarityCalculator similarity_;
  SpellCheckerRules rules_;
  SpellCheckerSuggestionCache suggestion_cache_;
  std::unique_ptr<SpellCheckerSpellingOptions> spelling_options_;
  std::shared_ptr<SpellCheckerAutoCorrectOptions> auto_correct_options_;
  std::unique_ptr<SpellCheckerCustomAutoCorrectManager> auto_correct_manager_;
  std::unique_ptr<SpellCheckerCheckAsYouTypeOptions> check_as_you_type_options_;
  std::unique_ptr<SpellCheckerCustomCheckAsYouTypeManager> check_as_you_type_manager_;
  SpellCheckerReplacementList change_list_{false};
  SpellCheckerWordList delete_list_{SpellCheckerIgnoreList::kSystemDefaultLocale,
                                    SpellCheckerWordList::kSmallTableSize};
  SpellCheckerWordList ignore_list_{SpellCheckerIgnoreList::kSystemDefaultLocale,
                                    SpellCheckerWordList::kSmallTableSize};
  SpellCheckerIgnoreOnceListsManager ignore_once_lists_;
  std::unique_ptr<SpellCheckerDialogCheckMode> check_mode_;
  MulticastEvent<> on_dialog_check_mode_changed_;
  MulticastEvent<> on_spelling_options_changed_;
  // Last, so that dictionaries go before anything they may call back.
  std::unique_ptr<SpellCheckerDictionaries> dictionary_items_;
};

class SpellChecker final : public CustomSpellChecker {
 public:
  using CustomSpellChecker::CustomSpellChecker;
};

// A lone word as the rules see it: no previous word, the checker's dictionaries.
class SpellCheckerSingleWordParser final : public ISpellCheckerCheckModeHelper {
 public:
  explicit SpellCheckerSingleWordParser(CustomSpellChecker& spell_checker)
      : spell_checker_(spell_checker) {}
  ~SpellCheckerSingleWordParser() override { spell_checker_.ResetCheckModeHelper(this); }
  SpellCheckerSingleWordParser(const SpellCheckerSingleWordParser&) = delete;
  SpellCheckerSingleWordParser& operator=(const SpellCheckerSingleWordParser&) = delete;

  std::u16string GetPrevWord() override { return {}; }
  bool WordExists(std::u16string_view word) override {
    return spell_checker_.HasWordInDictionaries(std::u16string(word));
  }

 private:
  CustomSpellChecker& spell_checker_;
};

}  // namespace qw
