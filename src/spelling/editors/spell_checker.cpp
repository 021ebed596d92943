/*
 * Coordinates spell checking for edit controls: it judges words, collects suggestions, runs the
 * dialog checks and forwards typing events to the check-as-you-type and auto-correct managers. A
 * word is judged by an event handler if one takes it, otherwise by rules built from the options
 * for the current helper. Rules, helper, suggestion lookups and ignore lists are used under
 * checking_lock_, which nested calls take again on the same thread, so it has to be a recursive
 * lock. Changes to options, words or ignore lists lead to SpellingSettingsChanged, which discards
 * the current rules, refreshes the typing check and then tells listeners. Dialogs and messages go
 * through optional callbacks, each with a fallback when it is not set.
 */
#include "spelling/editors/spell_checker.h"

#include <algorithm>
#include <atomic>

#include "spelling/core/spell_checker_position.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/core/spell_checker_strings.h"
#include "spelling/editors/spell_checker_adapters.h"
#include "spelling/editors/spell_checker_auto_correct.h"
#include "spelling/editors/spell_checker_check_modes.h"
#include "spelling/editors/spell_checker_managers.h"
#include "spelling/text/text_utils.h"

namespace qw {
namespace {

std::atomic<bool>& InstanceExists() {
  static std::atomic<bool> exists{false};
  return exists;
}

// NoError has no counterpart and comes out as Unknown. As there is no default label, a compiler
// that warns about unhandled enumerators will point here when a code is added.
SpellingError ToSpellingError(SpellCheckerSpellingCode code) {
  switch (code) {
    case SpellCheckerSpellingCode::Misspelled:
      return SpellingError::Misspelling;
    case SpellCheckerSpellingCode::RepeatedWords:
      return SpellingError::Repeating;
    case SpellCheckerSpellingCode::NoError:
      break;
  }
  return SpellingError::Unknown;
}

// Runs `finally` when the scope ends, also on an exception.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  // The action must not throw: destructors are noexcept by default, so an escaping exception would
  // end the program.
  ~ScopeExit() { f_(); }
  // A copy would run the action a second time.
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

}  // namespace

// Shows the busy cursor for the length of a scope and takes it back on an exception too. Instances
// may nest, because the checker counts them.
class CustomSpellChecker::BusyCursor {
 public:
  explicit BusyCursor(CustomSpellChecker& checker) : checker_(checker) {
    checker_.ShowBusyCursor();
  }
  ~BusyCursor() { checker_.HideBusyCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  CustomSpellChecker& checker_;
};

CustomSpellChecker::SingleInstance::SingleInstance() {
  // The exchange tests and sets in one atomic step, so two checkers made at the same moment cannot
  // both pass. When it throws, this object was never constructed and its destructor does not run;
  // the flag therefore stays set for the checker that already exists.
  if (InstanceExists().exchange(true)) {
    throw SpellCheckerException(SpellCheckerStr(SpellCheckerStringId::SpellCheckerMoreThanOne));
  }
}

CustomSpellChecker::SingleInstance::~SingleInstance() { InstanceExists().store(false); }

CustomSpellChecker::CustomSpellChecker(IUiDispatcher& dispatcher)
    : dispatcher_(dispatcher),
      spelling_options_(std::make_unique<SpellCheckerSpellingOptions>()),
      auto_correct_options_(std::make_shared<SpellCheckerAutoCorrectOptions>(this)),
      check_as_you_type_options_(std::make_unique<SpellCheckerCheckAsYouTypeOptions>(this)),
      dictionary_items_(std::make_unique<SpellCheckerDictionaries>(this, u"SpellChecker")) {
  spelling_options_->AddChangedHandler([this] { SpellingSettingsChanged(ChangeType::Hard); });
  auto_correct_options_->AddChangedHandler([this] {
    // The options exist before the manager is made and still exist after the destructor has reset
    // it, so a change can arrive while there is none.
    if (auto_correct_manager_) auto_correct_manager_->OptionsChanged();
  });
  auto_correct_manager_ = std::make_unique<SpellCheckerAutoCorrectManager>(*this);
  check_as_you_type_options_->AddChangedHandler([this] {
    if (check_as_you_type_manager_) check_as_you_type_manager_->OptionsChanged();
  });
  check_as_you_type_manager_ = std::make_unique<SpellCheckerCheckAsYouTypeManager>(*this);
  // Runs once both managers exist, so the typing check gets its first refresh here.
  SpellingSettingsChanged(ChangeType::Hard);
  // Comes last, so that code reaching the checker through SpellCheckerInstance finds the managers
  // and handlers in place.
  SpellCheckerInstance::SetInstance(this);
}

CustomSpellChecker::~CustomSpellChecker() {
  // The reverse of the constructor: the checker is withdrawn from general use before its parts are
  // taken down.
  SpellCheckerInstance::SetInstance(nullptr);
  check_as_you_type_options_->SetActive(false);
  // Unloading needs the dictionaries alive, and a user dictionary may save its file during it.
  UnloadDictionaries();
  dictionary_items_.reset();
  // The managers go after the dictionaries, because ThreadedLoadFinished uses the typing manager
  // without testing for null.
  check_as_you_type_manager_.reset();
  auto_correct_manager_.reset();
}

void CustomSpellChecker::SetMetaphoneDistance(int32_t value) {
  // Clamping before the comparison means an out-of-range value equals its limit: 9 becomes 5, and
  // setting 9 again changes nothing.
  value = std::clamp(value, 1, 5);
  if (value == metaphone_distance_) return;
  metaphone_distance_ = value;
  for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
    // An item may have no dictionary object; here and in the other loops over the items such an
    // entry is skipped.
    if (auto* dictionary = dictionary_items_->GetItem(i).DictionaryType()) {
      dictionary->UpdateUseDoubleMetaphone();
    }
  }
}

// A dialog check takes precedence over the typing check. The result is null when neither is
// running, so callers have to test it.
SpellCheckerCustomCheckMode* CustomSpellChecker::CheckMode() {
  if (check_mode_) return check_mode_.get();
  if (check_as_you_type_manager_->Active()) return check_as_you_type_manager_->CheckMode();
  return nullptr;
}

namespace {

// The index counts matching dictionaries, not items. With the items user, main, user and the
// predicate IsUser, index 1 drops to 0 at the first item, is left alone by the second and selects
// the third. An index past the last match gives null.
template <typename Predicate>
CustomSpellCheckerDictionary* NthDictionary(const SpellCheckerDictionaries& items, int32_t index,
                                            Predicate predicate) {
  if (index < 0) return nullptr;
  for (int32_t i = 0; i < items.Count(); ++i) {
    CustomSpellCheckerDictionary* dictionary = items.GetItem(i).DictionaryType();
    if (dictionary == nullptr || !predicate(*dictionary)) continue;
    if (index-- == 0) return dictionary;
  }
  return nullptr;
}

// Skips the same entries as NthDictionary, so with the same predicate and unchanged dictionaries
// each index below this count finds one.
template <typename Predicate>
int32_t CountDictionaries(const SpellCheckerDictionaries& items, Predicate predicate) {
  int32_t count = 0;
  for (int32_t i = 0; i < items.Count(); ++i) {
    CustomSpellCheckerDictionary* dictionary = items.GetItem(i).DictionaryType();
    if (dictionary != nullptr && predicate(*dictionary)) ++count;
  }
  return count;
}

bool Any(const CustomSpellCheckerDictionary&) { return true; }
bool IsActive(const CustomSpellCheckerDictionary& d) { return d.Active(); }
bool IsEnabled(const CustomSpellCheckerDictionary& d) { return d.Enabled(); }
// Judged by the object's class, so classes derived from the user dictionary count as well.
bool IsUser(const CustomSpellCheckerDictionary& d) {
  return dynamic_cast<const UserSpellCheckerDictionary*>(&d) != nullptr;
}

}  // namespace

int32_t CustomSpellChecker::DictionaryCount() const {
  return CountDictionaries(*dictionary_items_, Any);
}
int32_t CustomSpellChecker::ActiveDictionaryCount() const {
  return CountDictionaries(*dictionary_items_, IsActive);
}
int32_t CustomSpellChecker::EnabledDictionaryCount() const {
  return CountDictionaries(*dictionary_items_, IsEnabled);
}
int32_t CustomSpellChecker::UserDictionaryCount() const {
  return CountDictionaries(*dictionary_items_, IsUser);
}
CustomSpellCheckerDictionary* CustomSpellChecker::GetDictionary(int32_t index) const {
  return NthDictionary(*dictionary_items_, index, Any);
}
CustomSpellCheckerDictionary* CustomSpellChecker::GetActiveDictionary(int32_t index) const {
  return NthDictionary(*dictionary_items_, index, IsActive);
}
CustomSpellCheckerDictionary* CustomSpellChecker::GetEnabledDictionary(int32_t index) const {
  return NthDictionary(*dictionary_items_, index, IsEnabled);
}
UserSpellCheckerDictionary* CustomSpellChecker::GetUserDictionary(int32_t index) const {
  // The static cast is valid because IsUser has already confirmed the class; a null result stays
  // null.
  return static_cast<UserSpellCheckerDictionary*>(NthDictionary(*dictionary_items_, index, IsUser));
}

bool CustomSpellChecker::IsValidWord(const std::u16string& word) {
  SpellCheckerSingleWordParser parser(*this);
  return IsValidWordWithHelper(word, &parser);
}

bool CustomSpellChecker::IsValidWordWithHelper(const std::u16string& word,
                                               ISpellCheckerCheckModeHelper* helper) {
  // Held from setting the helper to the end of the check. Otherwise another thread could install
  // its own helper, and with it other rules, between the two calls.
  std::lock_guard lock(checking_lock_);
  SetCheckModeHelper(helper);
  return IsValidWordCore(word);
}

SpellCheckerSpellingCode CustomSpellChecker::CheckWordWithHelper(
    const std::u16string& word, ISpellCheckerCheckModeHelper* helper) {
  // The lock covers reading the error code as well, since another thread checking a word in
  // between could replace it.
  std::lock_guard lock(checking_lock_);
  if (IsValidWordWithHelper(word, helper)) return SpellCheckerSpellingCode::NoError;
  const SpellCheckerSpellingCode code = rules_.ErrorCode();
  // A word can be invalid without the rules naming an error, for example when a handler rejected
  // it; that counts as misspelled.
  return code != SpellCheckerSpellingCode::NoError ? code : SpellCheckerSpellingCode::Misspelled;
}

bool CustomSpellChecker::IsValidWordCore(const std::u16string& word) {
  std::lock_guard lock(checking_lock_);
  bool valid = false;
  // A handler that reports the word as handled has the last word and the rules are not asked. If
  // it does not, whatever it put in valid is overwritten by the rules.
  if (!DoCheckWord(word, valid)) valid = rules_.IsValid(word);
  return valid;
}

void CustomSpellChecker::SetCheckModeHelper(ISpellCheckerCheckModeHelper* helper) {
  std::lock_guard lock(checking_lock_);
  // The same helper keeps its rules, which saves building them again for each word. Changed
  // options therefore take effect only after the helper has been reset.
  if (helper == check_mode_helper_) return;
  // The old rules were built for the previous helper, so they are removed before it is replaced.
  rules_.Clear();
  check_mode_helper_ = helper;
  spelling_options_->PopulateRules(rules_, helper);
}

void CustomSpellChecker::ResetCheckModeHelper(ISpellCheckerCheckModeHelper* helper) {
  std::lock_guard lock(checking_lock_);
  // Only the current helper is let go. A helper that is reset late cannot take away the rules of
  // the one that followed it.
  if (helper == check_mode_helper_) SetCheckModeHelper(nullptr);
}

// The order of the items decides: when several active dictionaries know the word, the first is
// returned.
CustomSpellCheckerDictionary* CustomSpellChecker::FindDictionaryByWord(const std::u16string& word) {
  for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
    CustomSpellCheckerDictionary* dictionary = dictionary_items_->GetItem(i).DictionaryType();
    if (dictionary != nullptr && dictionary->Active() && dictionary->HasWord(word)) {
      return dictionary;
    }
  }
  return nullptr;
}

UserSpellCheckerDictionary* CustomSpellChecker::FindFirstEnabledUserDictionary() const {
  for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
    auto* user =
        dynamic_cast<UserSpellCheckerDictionary*>(dictionary_items_->GetItem(i).DictionaryType());
    // Asks for Enabled and not Active, unlike the lookup of words above.
    if (user != nullptr && user->Enabled()) return user;
  }
  return nullptr;
}

std::unique_ptr<SpellCheckerSuggestionList> CustomSpellChecker::GetSuggestionList(
    const std::u16string& word) {
  auto list = std::make_unique<SpellCheckerSuggestionList>();
  {
    // Built under the checking lock: the editor's background check reads the same dictionaries
    // and the cache must not be reset by a dictionary change halfway through.
    std::lock_guard lock(checking_lock_);
    // A word the dictionaries know gets an empty list, and this return also passes over the
    // on_get_suggestions handler.
    if (HasWordInDictionaries(word)) return list;
    if (!suggestion_cache_.GetSuggestions(word, *list)) {
      BusyCursor busy(*this);
      for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
        CustomSpellCheckerDictionary* dictionary = dictionary_items_->GetItem(i).DictionaryType();
        if (dictionary == nullptr || !dictionary->Active()) continue;
        dictionary->CreateSuggestionBuilder()->AddSuggestions(word, list.get());
      }
      list->RemoveDuplicates();
      // Stored before the handler below has run, so the cache holds only what the dictionaries
      // gave. The handler's changes are made anew on each call, also when the list came from the
      // cache.
      suggestion_cache_.Add(word, *list);
    }
  }
  // Called after the lock is released, so the handler does not hold up a background check.
  DoGetSuggestions(word, *list);
  return list;
}

std::vector<std::u16string> CustomSpellChecker::GetSuggestions(const std::u16string& word) {
  return GetSuggestionList(word)->Words();
}

int32_t CustomSpellChecker::GetTwoWordsDistance(const std::u16string& word1,
                                                const std::u16string& word2) const {
  // Case is ignored by comparing upper-case forms. The halving is in integers and rounds down: 3
  // gives 1, and 1 gives 0.
  return similarity_.GetDistance(ToUpper(word1), ToUpper(word2)) / 2;
}

bool CustomSpellChecker::AddWordToUserDictionary(const std::u16string& word) {
  // Only the first enabled user dictionary receives the word; with none the result is false and
  // nothing changes.
  UserSpellCheckerDictionary* dictionary = FindFirstEnabledUserDictionary();
  if (dictionary == nullptr) return false;
  // The dictionary guards its words itself; the checking lock is not held here, because the
  // change notifies listeners that may wait for the editor's background check.
  if (!DoAddWord(*dictionary, word)) dictionary->AddWord(word);
  // Also needed when a handler took the word, because AddWord was then not called on the
  // dictionary.
  SpellingSettingsChanged(ChangeType::Light);
  return true;
}

bool CustomSpellChecker::RemoveWordFromUserDictionary(const std::u16string& word) {
  UserSpellCheckerDictionary* dictionary = FindFirstEnabledUserDictionary();
  if (dictionary == nullptr) return false;
  // True tells the caller that a dictionary was found, not that the word was in it. The same word
  // in a second user dictionary stays there.
  dictionary->RemoveWord(word);
  SpellingSettingsChanged(ChangeType::Light);
  return true;
}

void CustomSpellChecker::AddToIgnoreAllList(const std::u16string& word) {
  {
    // The block ends the lock before the notification, whose listeners may wait for the background
    // check; that check needs this lock to go on. The other ignore list changes follow the same
    // pattern.
    std::lock_guard lock(checking_lock_);
    ignore_list_.Add(word);
  }
  SpellingSettingsChanged(ChangeType::Light);
}

void CustomSpellChecker::RemoveFromIgnoreAllList(const std::u16string& word) {
  {
    std::lock_guard lock(checking_lock_);
    ignore_list_.Remove(word);
  }
  SpellingSettingsChanged(ChangeType::Light);
}

bool CustomSpellChecker::IsInIgnoreAllList(const std::u16string& word) {
  std::lock_guard lock(checking_lock_);
  return ignore_list_.Find(word);
}

void CustomSpellChecker::ClearIgnoreOnceList(Control* edit) {
  {
    std::lock_guard lock(checking_lock_);
    ignore_once_lists_.Reset(edit);
  }
  SpellingSettingsChanged(ChangeType::Hard);
}

void CustomSpellChecker::PopulateLanguages(
    std::vector<std::pair<std::u16string, uint32_t>>& list,
    const std::function<std::u16string(uint32_t)>& name_of) const {
  for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
    CustomSpellCheckerDictionary* dictionary = dictionary_items_->GetItem(i).DictionaryType();
    if (dictionary == nullptr || IsUser(*dictionary)) continue;
    // Language 0 stands for the system's default language and is listed under that language's id.
    const uint32_t id =
        dictionary->Language() != 0 ? dictionary->Language() : SystemDefaultLanguageId();
    std::u16string name = name_of(id);
    // Compared by name, not by id: two ids with the same name make one entry, which keeps the
    // first id. Entries the caller already had in the list count too.
    const bool present = std::any_of(list.begin(), list.end(),
                                     [&name](const auto& entry) { return entry.first == name; });
    if (!present) list.emplace_back(std::move(name), id);
  }
}

std::u16string CustomSpellChecker::GetMeaningfulCharacters() const {
  // The apostrophe is included even when no dictionary is active.
  std::u16string chars = u"'";
  for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
    CustomSpellCheckerDictionary* dictionary = dictionary_items_->GetItem(i).DictionaryType();
    if (dictionary != nullptr && dictionary->Active())
      dictionary->AppendMeaningfulCharacters(chars);
  }
  return chars;
}

void CustomSpellChecker::Check(std::u16string& text) {
  auto adapter = std::make_shared<SpellCheckerTextAdapter>(text);
  CheckAdapter(adapter);
  // Not reached when CheckAdapter throws, as it does without an active dictionary.
  text = adapter->Text();
}

void CustomSpellChecker::Check(Control* edit) {
  ClearIgnoreOnceList(edit);
  if (edit == nullptr) return;
  // The inner edit of a composite control is not checked itself. The call repeats on its container
  // until a control has no outer one, and each control on the way has its ignore-once list
  // cleared.
  if (Control* container = edit->OuterContainer()) {
    Check(container);
    return;
  }
  // A control for which no adapter can be made is passed over without a message.
  if (SpellCheckerAdapterPtr adapter = SpellCheckerAdapters::CreateAdapter(edit)) {
    CheckAdapter(adapter);
  }
}

bool CustomSpellChecker::CanCheckControl(Control* control) {
  return SpellCheckerAdapters::IsSupported(control);
}

void CustomSpellChecker::CheckContainer(Control* container, bool recursive) {
  if (container == nullptr) return;
  checking_container_ = true;
  ScopeExit container_done([this] { checking_container_ = false; });
  // Group mode keeps FinishCheck silent after each single control, so completion is announced once
  // for the whole container.
  check_group_mode_ = true;
  // Starting from OK lets the loop get past its first control, and a container with nothing to
  // check still ends as a completed check.
  last_dialog_result_ = kModalResultOk;
  {
    // This inner scope has to end before FinishCheck is called below, which does nothing while
    // group mode is on. On an exception both flags are put back as well.
    ScopeExit group_done([this] { check_group_mode_ = false; });
    CheckContainerControls(container, recursive);
  }
  if (last_dialog_result_ != kModalResultCancel) FinishCheck();
}

void CustomSpellChecker::CheckContainerControls(Control* container, bool recursive) {
  for (Control* control : container->TabOrderList()) {
    if (control == nullptr || !control->CanFocus()) continue;
    // Without recursion only direct children are checked, although the tab order list may hold
    // deeper controls.
    if (!recursive && control->Parent() != container) continue;
    bool continue_check = true;
    if (CanCheckControl(control)) {
      Control* target = ContainerOf(control);
      // A handler may allow this control and also clear continue_check; the control is then still
      // checked before the loop stops.
      if (DoCheckControlInContainer(target, continue_check)) CheckControl(target);
    }
    if (!continue_check || last_dialog_result_ != kModalResultOk) {
      // Any result other than OK, and a stop asked for by the handler, becomes Cancel. That is the
      // value CheckContainer tests to leave out the completion message.
      last_dialog_result_ = kModalResultCancel;
      return;
    }
  }
}

bool CustomSpellChecker::DoCheckControlInContainer(Control* control, bool& continue_check) {
  // Without a handler each control is checked and the loop goes on.
  bool allow = true;
  if (events_.on_check_control_in_container) {
    events_.on_check_control_in_container(control, allow, continue_check);
  }
  return allow;
}

std::unique_ptr<SpellCheckerDialogCheckMode> CustomSpellChecker::CreateCheckMode(
    const SpellCheckerAdapterPtr& adapter) {
  std::unique_ptr<SpellCheckerDialogCheckMode> mode;
  if (spelling_form_type_ == SpellCheckerSpellingFormType::Word) {
    mode = std::make_unique<SpellCheckerWordCheckMode>(*this, adapter);
  } else {
    mode = std::make_unique<SpellCheckerOutlookCheckMode>(*this, adapter);
  }
  // The mode is handed out only after Initialize, so CheckAdapter can ask it for the first word at
  // once.
  mode->Initialize();
  return mode;
}

void CustomSpellChecker::CheckAdapter(const SpellCheckerAdapterPtr& adapter) {
  DoBeforeCheck();
  // The scope guards run in reverse order: the check mode is removed first, then the manual check
  // ends, and the after-check event comes last. They also run on exceptions, so a check that fails
  // for want of a dictionary still sends its after-check event.
  ScopeExit after_check([this] { DoAfterCheck(); });
  // Counted after the before-check event, which gives a handler the chance to load dictionaries
  // first.
  if (ActiveDictionaryCount() == 0) {
    throw SpellCheckerException(
        SpellCheckerStr(SpellCheckerStringId::SpellCheckerNoActiveDictionaries));
  }
  check_as_you_type_manager_->BeginManualCheck();
  ScopeExit manual_done([this] { check_as_you_type_manager_->EndManualCheck(); });
  // Stored in the member before the notification, so that CheckMode already returns the dialog's
  // mode to those who ask.
  check_mode_ = CreateCheckMode(adapter);
  DialogCheckModeChanged();
  ScopeExit mode_done([this] {
    // Reset before the notification for the same reason: by then CheckMode must no longer return
    // the finished mode.
    check_mode_.reset();
    DialogCheckModeChanged();
  });
  // With nothing misspelled no dialog opens and the check counts as OK. Otherwise the dialog's
  // result decides, and anything but OK leaves out the completion message.
  if (!check_mode_->GetNextMisspelledWord()) {
    FinishCheck();
    last_dialog_result_ = kModalResultOk;
  } else {
    last_dialog_result_ = check_mode_->ShowDialog();
    if (last_dialog_result_ == kModalResultOk) FinishCheck();
  }
}

void CustomSpellChecker::FinishCheck() {
  if (check_group_mode_) return;
  // A handler that reports completion as handled replaces the standard message.
  if (!DoSpellingComplete()) ShowSpellingCompleteMessage();
}

void CustomSpellChecker::DoAfterCheck() {
  if (events_.on_after_check) events_.on_after_check();
}

void CustomSpellChecker::DoBeforeCheck() {
  if (events_.on_before_check) events_.on_before_check();
}

// Without a handler the result is false, which sends the word on to the rules.
bool CustomSpellChecker::DoCheckWord(const std::u16string& word, bool& valid) {
  bool handled = false;
  if (events_.on_check_word) events_.on_check_word(word, valid, handled);
  return handled;
}

void CustomSpellChecker::DoEnabledDictionariesLoaded() {
  if (events_.on_enabled_dictionaries_loaded) events_.on_enabled_dictionaries_loaded();
}

void CustomSpellChecker::DoGetSuggestions(const std::u16string& word,
                                          SpellCheckerSuggestionList& suggestions) {
  if (events_.on_get_suggestions) events_.on_get_suggestions(word, suggestions);
}

bool CustomSpellChecker::DoSpellingComplete() {
  bool handled = false;
  if (events_.on_spelling_complete) events_.on_spelling_complete(handled);
  return handled;
}

void CustomSpellChecker::ShowSpellingCompleteMessage() {
  if (ui_.show_information) {
    ui_.show_information(SpellCheckerStr(SpellCheckerStringId::SpellCheckerSpellingComplete));
  }
}

bool CustomSpellChecker::Confirm(const std::u16string& text) {
  // With no way to ask, the answer is no, so an action that needs consent does not go ahead.
  return ui_.confirm ? ui_.confirm(text) : false;
}

int32_t CustomSpellChecker::ShowOutlookSpellingDialog() {
  // A missing dialog counts as cancelled. CheckAdapter then does not announce completion, and a
  // container check stops at this control.
  return ui_.show_outlook_spelling_dialog ? ui_.show_outlook_spelling_dialog(*this)
                                          : kModalResultCancel;
}

int32_t CustomSpellChecker::ShowWordSpellingDialog() {
  return ui_.show_word_spelling_dialog ? ui_.show_word_spelling_dialog(*this) : kModalResultCancel;
}

int32_t CustomSpellChecker::ShowSpellingOptionsDialog() {
  return ui_.show_spelling_options_dialog ? ui_.show_spelling_options_dialog(*this) : 0;
}

int32_t CustomSpellChecker::ShowAutoCorrectOptionsDialog() {
  return ui_.show_auto_correct_options_dialog
             ? ui_.show_auto_correct_options_dialog(*auto_correct_options_)
             : 0;
}

int32_t CustomSpellChecker::ShowAutoCorrectExceptionsDialog() {
  return ui_.show_auto_correct_exceptions_dialog
             ? ui_.show_auto_correct_exceptions_dialog(*auto_correct_options_)
             : 0;
}

int32_t CustomSpellChecker::ShowCustomDictionaryDialog(UserSpellCheckerDictionary& dictionary) {
  return ui_.show_custom_dictionary_dialog ? ui_.show_custom_dictionary_dialog(dictionary) : 0;
}

void CustomSpellChecker::LoadDictionaries(bool ignore_disabled) {
  const auto mode = use_threaded_load_ ? SpellCheckerDictionaryLoadMode::ThreadedLoad
                                       : SpellCheckerDictionaryLoadMode::DirectLoad;
  std::unique_ptr<BusyCursor> busy;
  // The busy cursor belongs to direct loading, where this call does the work itself; the pointer
  // holds it until the method returns.
  if (!use_threaded_load_) busy = std::make_unique<BusyCursor>(*this);
  for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
    CustomSpellCheckerDictionary* dictionary = dictionary_items_->GetItem(i).DictionaryType();
    // With ignore_disabled set only enabled dictionaries are loaded; without it disabled ones are
    // loaded too.
    if (dictionary != nullptr && (dictionary->Enabled() || !ignore_disabled)) {
      dictionary->Load(mode);
    }
  }
}

void CustomSpellChecker::UnloadDictionaries() {
  // Makes the call harmless once the destructor has released the dictionaries.
  if (!dictionary_items_) return;
  BusyCursor busy(*this);
  // Two passes: each dictionary is told to stop loading before the first one is unloaded, so
  // unloading does not begin while others have yet to be told.
  for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
    if (auto* dictionary = dictionary_items_->GetItem(i).DictionaryType())
      dictionary->StopLoading();
  }
  for (int32_t i = 0; i < dictionary_items_->Count(); ++i) {
    if (auto* dictionary = dictionary_items_->GetItem(i).DictionaryType()) dictionary->Unload();
  }
}

void CustomSpellChecker::Loaded() {
  if (auto_load_dictionaries_) LoadDictionaries(true);
}

void CustomSpellChecker::SpellingSettingsChanged(ChangeType change_type) {
  {
    std::lock_guard lock(checking_lock_);
    // Passing the current helper makes the test inside succeed, so the helper becomes null and its
    // rules are cleared. The next check brings a helper that differs from null and so builds rules
    // from the new options. Setting the same helper directly would have kept the old rules.
    ResetCheckModeHelper(check_mode_helper_);
  }
  // Outside the lock, as the refresh may have to wait for a check that needs it. The manager can
  // be null while the checker is being built or taken down.
  if (check_as_you_type_manager_) check_as_you_type_manager_->Refresh(change_type);
  on_spelling_options_changed_.Invoke();
}

void CustomSpellChecker::DictionaryChanged(CustomSpellCheckerDictionary&) {
  if (check_mode_) check_mode_->DictionariesChanged();
  // The cached lists were made from the old words, so they go before the refresh below leads to
  // new requests.
  suggestion_cache_.Reset();
  SpellingSettingsChanged(ChangeType::Hard);
}

void CustomSpellChecker::ThreadedLoadFinished(CustomSpellCheckerDictionary&) {
  check_as_you_type_manager_->Refresh(ChangeType::Hard);
  // The event waits until the two counts agree: with three enabled dictionaries and two active it
  // is not sent yet.
  if (ActiveDictionaryCount() == EnabledDictionaryCount()) DoEnabledDictionariesLoaded();
}

void CustomSpellChecker::ReportError(CustomSpellCheckerDictionary&, const std::exception& error) {
  if (ui_.show_information) {
    if (auto* ours = dynamic_cast<const Exception*>(&error)) {
      ui_.show_information(ours->Message());
    } else {
      const std::string what = error.what();
      // Each byte becomes one UTF-16 unit, which keeps ASCII text as it is. The program's own
      // exceptions already carry their message as UTF-16 and need no such step.
      ui_.show_information(std::u16string(what.begin(), what.end()));
    }
  }
}

void CustomSpellChecker::ShowBusyCursor() {
  // Only the outermost request shows the cursor: the count going from 0 to 1 calls begin_busy, and
  // from 1 to 2 calls nothing.
  if (busy_count_++ == 0 && ui_.begin_busy) ui_.begin_busy();
}

void CustomSpellChecker::HideBusyCursor() {
  // The cursor is taken back when the count returns to 0. The test for a positive count keeps an
  // unmatched call from making it negative, which would upset later pairs.
  if (busy_count_ > 0 && --busy_count_ == 0 && ui_.end_busy) ui_.end_busy();
}

bool CustomSpellChecker::DoAddWord(UserSpellCheckerDictionary& dictionary,
                                   const std::u16string& word) {
  bool handled = false;
  // A handler that sets handled takes over storing the word, and the caller then leaves the
  // dictionary alone.
  if (events_.on_add_word) events_.on_add_word(dictionary, word, handled);
  return handled;
}

bool CustomSpellChecker::DoAutoCorrect(SpellCheckerAutoCorrectCustomRule& rule,
                                       SpellCheckerAutoCorrectWordRange& range) {
  // Corrections are allowed unless a handler objects.
  bool allow = true;
  if (events_.on_auto_correct) events_.on_auto_correct(rule, range, allow);
  return allow;
}

void CustomSpellChecker::DoAutoCorrectFinish(Control* control) {
  if (events_.on_auto_correct_finish) events_.on_auto_correct_finish(control);
}

bool CustomSpellChecker::DoAutoCorrectStart(Control* control) {
  // A missing control is refused without asking the handler, which can therefore rely on getting
  // one.
  bool allow = control != nullptr;
  if (allow && events_.on_auto_correct_start) events_.on_auto_correct_start(control, allow);
  return allow;
}

void CustomSpellChecker::DoCheckAsYouTypeFinish(Control* control) {
  if (events_.on_check_as_you_type_finish) events_.on_check_as_you_type_finish(control);
}

bool CustomSpellChecker::DoCheckAsYouTypePopup(PopupMenu* menu) {
  bool handled = false;
  if (events_.on_check_as_you_type_popup) events_.on_check_as_you_type_popup(menu, handled);
  return handled;
}

bool CustomSpellChecker::DoCheckAsYouTypeStart(Control* control) {
  // The same rule as for auto-correct: no control, no check, and a handler may still refuse one
  // that is given.
  bool allow = control != nullptr;
  if (allow && events_.on_check_as_you_type_start) {
    events_.on_check_as_you_type_start(control, allow);
  }
  return allow;
}

void CustomSpellChecker::CheckFinish() {
  check_as_you_type_manager_->CheckFinish();
  auto_correct_manager_->CheckFinish();
}

void CustomSpellChecker::CheckStart(Control* control) {
  check_as_you_type_manager_->CheckStart(control);
  auto_correct_manager_->CheckStart(control);
}

void CustomSpellChecker::DrawMisspellings(Control* control, Painter& painter) {
  check_as_you_type_manager_->DrawMisspellings(control, painter);
}

bool CustomSpellChecker::IsManualCheckInProgress() {
  // Answers for the typing check only: while that is inactive the result is false, even with a
  // spelling dialog open.
  return check_as_you_type_manager_->Active() && check_as_you_type_manager_->ManualCheckCount() > 0;
}

void CustomSpellChecker::KeyPress(char16_t key) { auto_correct_manager_->KeyPress(key); }

void CustomSpellChecker::LayoutChanged(Control* control) {
  check_as_you_type_manager_->LayoutChanged(control);
}

bool CustomSpellChecker::QueryPopup(PopupMenu* popup_menu, ScreenPoint point) {
  return check_as_you_type_manager_->QueryPopup(popup_menu, point);
}

void CustomSpellChecker::SelectionChanged(Control* control) {
  check_as_you_type_manager_->SelectionChanged(control);
}

void CustomSpellChecker::TextChanged(Control* control) {
  check_as_you_type_manager_->TextChanged(control);
}

void CustomSpellChecker::Undo() { auto_correct_manager_->UndoLastCorrection(); }

// Key presses go to auto-correct, while key down and key up go to the typing check alone.
void CustomSpellChecker::KeyDown(uint16_t key, SpellCheckerModifiers modifiers) {
  check_as_you_type_manager_->KeyDown(key, modifiers);
}

void CustomSpellChecker::KeyUp(uint16_t key, SpellCheckerModifiers modifiers) {
  check_as_you_type_manager_->KeyUp(key, modifiers);
}

bool CustomSpellChecker::AutoCorrect(Control* control,
                                     const SpellCheckTextControllerPtr& controller,
                                     SpellCheckerAutoCorrectWordInfo& word_info) {
  if (!DoAutoCorrectStart(control)) return false;
  // Set up only after the start was accepted, so each finish event has a start before it. It is
  // sent on an exception too.
  ScopeExit finish([this, control] { DoAutoCorrectFinish(control); });
  SpellCheckerAutoCorrectEngine engine(*this, controller);
  engine.Check(word_info);
  // Success is read from word_info, where a rule that is not null marks a correction.
  return word_info.rule != nullptr;
}

bool CustomSpellChecker::CheckRange(Control* control, const SpellCheckTextControllerPtr& controller,
                                    const SpellCheckerPositionPtr& start,
                                    const SpellCheckerPositionPtr& finish,
                                    const SpellingErrorCallback& callback,
                                    const std::u16string& prev_word) {
  // False means that the check was refused or that the callback stopped it; true means the range
  // was gone through.
  if (!DoCheckAsYouTypeStart(control)) return false;
  ScopeExit finished([this, control] { DoCheckAsYouTypeFinish(control); });
  SpellCheckerIgnoreListPtr ignore_once;
  {
    // Held only to read the dictionary count and fetch the ignore list, not during the loop, so
    // the callback runs without the lock being held from here. The early return still sends the
    // finish event.
    std::lock_guard lock(checking_lock_);
    // Without a dictionary no word is known, and marking every one tells the user nothing; as
    // the edit boxes do, nothing is marked until one is loaded (loading checks everything anew).
    if (ActiveDictionaryCount() == 0) return true;
    ignore_once = ignore_once_lists_.Get(control);
  }
  SpellCheckerAbstractCheckMode mode(*this);
  mode.SetController(controller);
  mode.SetIgnoreOnceList(ignore_once);
  mode.SetSpellingRange(start, finish);
  // An empty misspelling range at the start makes the search begin there.
  mode.SetMisspellingRange(start, start);
  mode.SetPrevWord(prev_word);
  bool result = true;
  while (result && mode.GetNextMisspelledWord()) {
    auto error = std::make_shared<SpellingErrorInfo>(mode.MisspelledWord(), mode.MisspellingStart(),
                                                     mode.MisspellingFinish(),
                                                     ToSpellingError(mode.LastCode()));
    result = callback(error);
    // Moves past the word just reported, or the next search would find it again. It also runs
    // after a callback that returned false; the loop ends at its next test.
    mode.Skip();
  }
  return result;
}

void CustomSpellChecker::IgnoreOnce(Control* control, const std::u16string& word,
                                    const SpellCheckerPositionPtr& start,
                                    const SpellCheckerPositionPtr& finish) {
  {
    std::lock_guard lock(checking_lock_);
    SpellCheckerIgnoreListPtr list = ignore_once_lists_.Get(control);
    // A control without a registered list has nowhere to keep the exception, so nothing changes
    // and nobody is notified.
    if (!list) return;
    list->Add(start, finish, word);
  }
  SpellingSettingsChanged(ChangeType::Light);
}

// The control plays no part, because this list belongs to the checker and applies to the word
// wherever it occurs.
void CustomSpellChecker::IgnoreAll(Control*, const std::u16string& word) {
  AddToIgnoreAllList(word);
}

void CustomSpellChecker::RemoveFromIgnoreList(const std::u16string& word,
                                              const SpellCheckerIgnoreListPtr& list) {
  if (!list) return;
  {
    // The list comes from the caller but is guarded by the checker's lock, the same one IgnoreOnce
    // holds when it adds to a list.
    std::lock_guard lock(checking_lock_);
    list->Remove(word);
  }
  SpellingSettingsChanged(ChangeType::Light);
}

void CustomSpellChecker::RegisterIgnoreList(Control* control,
                                            const SpellCheckerIgnoreListPtr& list) {
  // Registering changes no settings by itself, so no notification follows.
  std::lock_guard lock(checking_lock_);
  ignore_once_lists_.Register(control, list);
}

void CustomSpellChecker::UnregisterIgnoreList(Control* control) {
  std::lock_guard lock(checking_lock_);
  ignore_once_lists_.Unregister(control);
}

void CustomSpellChecker::CheckAsYouTypeActiveChanged() {
  // The options object is created with a pointer to this checker before the manager exists, so the
  // call may come too early for it.
  if (check_as_you_type_manager_) check_as_you_type_manager_->ActiveChanged();
}

void CustomSpellChecker::AutoCorrectActiveChanged() {
  if (auto_correct_manager_) auto_correct_manager_->ActiveChanged();
}

}  // namespace qw
