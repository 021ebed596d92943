/*
 * Walks a text range word by word, holding two pairs of positions: the range under check and the
 * word in hand. GetNextMisspelledWord asks the controller for words, passes over ignored ones,
 * lets the owner judge the rest and returns with the word's bounds set. A change then edits
 * through the adapter, refreshes the controller and leaves the start after the new text, where the
 * next search begins. The dialog mode supplies further ranges when one is used up and records undo
 * items around the inherited actions. Modes with an adapter need Initialize first, since it sets
 * up controller and range.
 */
#include "spelling/editors/spell_checker_check_modes.h"

#include <algorithm>

#include "spelling/core/spell_checker_position.h"
#include "spelling/core/spell_checker_strings.h"
#include "spelling/core/spell_checker_text_controller.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/text/text_utils.h"

namespace qw {
namespace {

// Empty text counts as blank, so two words with nothing between them still count as neighbours in
// FindNextWord.
bool IsBlank(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return IsSpellingWhiteSpace(c); });
}

// A word is a repeat of the one before only within a paragraph: the same number at the start of
// two table cells, or a heading's last word that starts the next paragraph, is not a slip.
bool HoldsParagraphEnd(std::u16string_view text) {
  return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// Negative when a lies before b, zero when both mark the same place.
int32_t ComparePositions(const SpellCheckerPositionPtr& a, const SpellCheckerPositionPtr& b) {
  return SpellCheckerPositionBase::Compare(a.get(), b.get());
}

}  // namespace

SpellCheckerAbstractCheckMode::SpellCheckerAbstractCheckMode(CustomSpellChecker& owner)
    : owner_(owner) {}

// The owner is held by reference and called here, so it must outlive the mode.
SpellCheckerAbstractCheckMode::~SpellCheckerAbstractCheckMode() {
  owner_.ResetCheckModeHelper(this);
}

bool SpellCheckerAbstractCheckMode::WordExists(std::u16string_view word) {
  return owner_.HasWordInDictionaries(std::u16string(word));
}

// True leaves misspelling_start_ at the start of the faulty word, so Skip or an action has to move
// it before the walk goes on. Correct words are stored in prev_word_ after CheckAndTrimWord may
// have shortened them, which is the form the next word is compared with.
bool SpellCheckerAbstractCheckMode::GetNextMisspelledWord() {
  if (last_code_ != SpellCheckerSpellingCode::RepeatedWords) {
    last_code_ = SpellCheckerSpellingCode::NoError;
  }
  misspelled_word_.clear();
  std::u16string word;
  while (FindNextWord(word)) {
    if (ShouldSkipWord(word)) continue;
    if (!CheckAndTrimWord(word)) return true;
    prev_word_ = word;
    Skip();
  }
  return false;
}

bool SpellCheckerAbstractCheckMode::FindNextWord(std::u16string& word) {
  if (!controller_) return false;
  while (true) {
    // After Skip this is the end of the previous word, so the text from here to the next word is
    // the gap between the two.
    const SpellCheckerPositionPtr previous_end = misspelling_start_;
    // The finish goes in as the limit of the search and comes back as the end of the word, so it
    // has to be reset to the range end on every pass.
    misspelling_finish_ = spelling_finish_;
    if (!controller_->GetNextWord(misspelling_start_, misspelling_finish_)) {
      // The dialog's ContinueWithNextRange refuses while the start lies before the range end, so
      // the start is moved up before asking. When another range follows, the search is repeated
      // there.
      misspelling_start_ = misspelling_finish_;
      if (ContinueWithNextRange()) continue;
      return false;
    }
    if (previous_end) {
      const std::u16string gap = controller_->GetWord(previous_end, misspelling_start_);
      // "the the" has a blank gap and keeps the previous word, so the second one can be a repeat.
      // In "the, the" the gap is ", ", which is not blank, and the previous word is forgotten.
      if (!IsBlank(gap) || HoldsParagraphEnd(gap)) prev_word_.clear();
    }
    word = controller_->GetWord(misspelling_start_, misspelling_finish_);
    return true;
  }
}

// Runs before the spelling check, so read-only text and ignored words are passed over without
// asking the dictionaries.
bool SpellCheckerAbstractCheckMode::ShouldSkipWord(const std::u16string& word) {
  if (controller_->IsRangeEditable(misspelling_start_, misspelling_finish_) &&
      !IsIgnoredWord(word)) {
    return false;
  }
  misspelled_word_ = word;
  Skip();
  return true;
}

bool SpellCheckerAbstractCheckMode::IsIgnoredWord(const std::u16string& word) {
  // Held for both lookups, as Ignore and UndoLast change the ignore-once list under the same lock.
  // The ignore-once lookup goes by word alone, without positions.
  std::lock_guard lock(owner_.CheckingLock());
  return owner_.IgnoreList().Find(word) || (ignore_once_list_ && ignore_once_list_->Contains(word));
}

// Unlike CheckWord this leaves misspelled_word_ alone, so a trial form such as a word with its dot
// can be tested without disturbing the current error.
bool SpellCheckerAbstractCheckMode::IsCorrectWord(const std::u16string& word) {
  return owner_.IsValidWordWithHelper(word, this);
}

// Keeps misspelled_word_ in step with the code: the word on an error, empty on success. Passing
// this mode as helper lets the owner reach GetPrevWord and WordExists.
SpellCheckerSpellingCode SpellCheckerAbstractCheckMode::CheckWord(const std::u16string& word) {
  const SpellCheckerSpellingCode code = owner_.CheckWordWithHelper(word, this);
  if (code != SpellCheckerSpellingCode::NoError) {
    misspelled_word_ = word;
  } else {
    misspelled_word_.clear();
  }
  return code;
}

bool SpellCheckerAbstractCheckMode::IsAbbreviationBeforeItsDot(const std::u16string& word) {
  // A word that already ends in a dot was checked with it, so there is nothing more to try.
  if (word.empty() || word.back() == u'.' || !controller_ || !misspelling_finish_) return false;
  const SpellCheckerPositionPtr after = misspelling_finish_->MoveForward();
  if (!after || controller_->GetWord(misspelling_finish_, after) != u".") return false;
  return IsCorrectWord(word + u'.');
}

// Retries a failing word in shorter forms, moving the positions along with the string so that the
// selection covers just what is reported. With '-' meaningful, "-tset-" first loses its last
// character, then, if still misspelled, its leading '-', and "tset" is checked with the start one
// further and the finish one back.
bool SpellCheckerAbstractCheckMode::CheckAndTrimWord(std::u16string& word) {
  last_code_ = CheckWord(word);
  // Dictionaries list abbreviations with their dot, which is correct only with it.
  if (last_code_ == SpellCheckerSpellingCode::Misspelled && IsAbbreviationBeforeItsDot(word)) {
    last_code_ = SpellCheckerSpellingCode::NoError;
    misspelled_word_.clear();
    return true;
  }
  // Applies to any error code, unlike the trimming below, and takes off one character at most. The
  // size test keeps a lone sign from becoming an empty word.
  if (last_code_ != SpellCheckerSpellingCode::NoError && word.size() > 1 &&
      IsMeaningful(word.back()) && !IsLetterOrDigit(word.back())) {
    word.pop_back();
    misspelling_finish_ = misspelling_finish_->MoveBackward();
    last_code_ = CheckWord(word);
  }
  if (last_code_ == SpellCheckerSpellingCode::Misspelled && !word.empty()) {
    while (!word.empty() && !IsLetterOrDigit(word.front())) {
      word.erase(0, 1);
      misspelling_start_ = misspelling_start_->MoveForward();
    }
    while (!word.empty() && !IsLetterOrDigit(word.back())) {
      word.pop_back();
      misspelling_finish_ = misspelling_finish_->MoveBackward();
    }
    // A word made of signs alone, such as "--", ends up empty and counts as correct. CheckWord is
    // not called then, so misspelled_word_ has to be cleared separately.
    last_code_ = word.empty() ? SpellCheckerSpellingCode::NoError : CheckWord(word);
    if (word.empty()) misspelled_word_.clear();
  }
  return last_code_ == SpellCheckerSpellingCode::NoError;
}

void SpellCheckerAbstractCheckMode::UpdateMeaningfulCharacters() {
  meaningful_characters_ = owner_.GetMeaningfulCharacters();
  // A controller without this interface, or no controller at all, gives null and is passed over.
  // The copy in meaningful_characters_ is still needed by CheckAndTrimWord.
  if (auto* target = dynamic_cast<ISpellCheckerMeaningfulCharacters*>(controller_.get())) {
    target->UpdateMeaningfulCharacters(meaningful_characters_);
  }
}

SpellCheckerCustomCheckMode::SpellCheckerCustomCheckMode(CustomSpellChecker& owner,
                                                         SpellCheckerAdapterPtr adapter)
    : SpellCheckerAbstractCheckMode(owner), adapter_(std::move(adapter)) {}

SpellCheckerCustomCheckMode::~SpellCheckerCustomCheckMode() { SetIgnoreOnceList(nullptr); }

void SpellCheckerCustomCheckMode::Initialize() {
  {
    // The lock covers the list lookup and ends before the virtual calls below.
    std::lock_guard lock(SpellChecker().CheckingLock());
    SetIgnoreOnceList(SpellChecker().IgnoreOnceLists().Get(adapter_->GetEdit()));
  }
  // Must come before InitializeController, which in the dialog mode derives the range from the
  // saved selection.
  SaveSelection();
  InitializeController();
  // Both ends at the start of the range form an empty word, so the first search begins there.
  misspelling_start_ = spelling_start_;
  misspelling_finish_ = spelling_start_;
}

void SpellCheckerCustomCheckMode::InitializeController() {
  // A controller set beforehand is kept.
  if (!Controller()) SetController(adapter_->GetController());
  adapter_->GetSpellingBounds(spelling_start_, spelling_finish_);
  UpdateMeaningfulCharacters();
  RefreshController();
}

// Needed after each change of the text or of the spelling range, since the controller is handed
// the range here and would otherwise go on with the old one.
void SpellCheckerCustomCheckMode::RefreshController() {
  adapter_->UpdateController(Controller());
  Controller()->SetSpellingArea(spelling_start_, spelling_finish_);
}

bool SpellCheckerCustomCheckMode::GetNextMisspelledWord() {
  if (!SpellCheckerAbstractCheckMode::GetNextMisspelledWord()) return false;
  SelectMisspelling();
  return true;
}

void SpellCheckerCustomCheckMode::SelectMisspelling() {
  adapter_->SetSelection(misspelling_start_, misspelling_finish_);
}

// The range ends go to the adapter together with the word's bounds, as an edit can shift them all.
// Callers rely on finish marking the end of the new text afterwards: Change skips to it and
// RecordUndo stores it. prev_word is the word that the next one will be compared with.
void SpellCheckerCustomCheckMode::ReplaceText(SpellCheckerPositionPtr& start,
                                              SpellCheckerPositionPtr& finish,
                                              const std::u16string& text,
                                              const std::u16string& prev_word) {
  adapter_->Replace(start, finish, text, spelling_start_, spelling_finish_);
  prev_word_ = prev_word;
  RefreshController();
}

// The base test comes first, so ignored or read-only words are not replaced automatically. True
// here also means that the word was handled without stopping the walk.
bool SpellCheckerCustomCheckMode::ShouldSkipWord(const std::u16string& word) {
  if (SpellCheckerAbstractCheckMode::ShouldSkipWord(word)) return true;
  if (std::optional<std::u16string> replacement = GetAutoReplacement(word)) {
    // Set before ChangeAll, because the dialog's override copies the code and the word into an
    // undo item. An automatic replacement can thus be undone like a manual one.
    last_code_ = SpellCheckerSpellingCode::Misspelled;
    misspelled_word_ = word;
    ChangeAll(*replacement);
    prev_word_ = *replacement;
    return true;
  }
  if (last_code_ == SpellCheckerSpellingCode::RepeatedWords && IsInDeleteList(word)) {
    misspelled_word_ = word;
    DeleteAll();
    return true;
  }
  return false;
}

std::optional<std::u16string> SpellCheckerCustomCheckMode::GetAutoReplacement(
    const std::u16string& text) {
  const SpellCheckerReplacement* entry = SpellChecker().ChangeList().FindReplacement(text);
  if (entry == nullptr) return std::nullopt;
  // A copy, so adapting the case leaves the list entry as it was.
  std::u16string replacement = entry->Replacement();
  // A lower-case replacement follows the case of the text: with "teh" listed as "the", "Teh" gives
  // "The" and "TEH" gives "THE". A replacement with capitals of its own, such as "USA" for "usa",
  // is used as it stands.
  if (GetCapitalizationType(replacement) == CapitalizationType::Lower) {
    switch (GetCapitalizationType(text)) {
      case CapitalizationType::Capitalized:
        UpperCaseFirstInPlace(replacement);
        break;
      case CapitalizationType::Upper:
        UpperCaseInPlace(replacement);
        break;
      default:
        break;
    }
  }
  return replacement;
}

bool SpellCheckerCustomCheckMode::IsInDeleteList(const std::u16string& word) {
  return SpellChecker().DeleteList().Find(word);
}

// Does not move the walk: the word stays current, and false means that it was not added, for
// instance because no user dictionary is enabled.
bool SpellCheckerCustomCheckMode::Add() {
  if (!SpellChecker().HasEnabledUserDictionary()) return false;
  return SpellChecker().AddWordToUserDictionary(misspelled_word_);
}

void SpellCheckerCustomCheckMode::Change(const std::u16string& word) {
  // The new word becomes the previous one, so the same word right after it counts as a repeat.
  ReplaceText(misspelling_start_, misspelling_finish_, word, word);
  // In the dialog mode this does nothing while the word's start lies before the end of the range.
  ContinueWithNextRange();
  Skip();
}

void SpellCheckerCustomCheckMode::ChangeAll(const std::u16string& word) {
  // Later occurrences are then replaced in ShouldSkipWord without stopping.
  SpellChecker().ChangeList().Add(misspelled_word_, word);
  Change(word);
}

void SpellCheckerCustomCheckMode::Delete() {
  // The earlier previous word is kept: once the second word of "the the the" is deleted, the third
  // is still compared with the first. No Skip follows, since nothing is left between start and
  // finish.
  ReplaceText(misspelling_start_, misspelling_finish_, u"", prev_word_);
  ContinueWithNextRange();
}

void SpellCheckerCustomCheckMode::DeleteAll() {
  SpellChecker().DeleteList().Add(misspelled_word_);
  Delete();
}

std::unique_ptr<SpellCheckerSuggestionList> SpellCheckerCustomCheckMode::GetSuggestions(
    const std::u16string& word) {
  return SpellChecker().GetSuggestionList(word);
}

// Without an ignore-once list the word is passed over just this time, and its next occurrence
// stops the walk again.
void SpellCheckerCustomCheckMode::Ignore() {
  if (IgnoreOnceList()) {
    {
      std::lock_guard lock(SpellChecker().CheckingLock());
      IgnoreOnceList()->Add(misspelling_start_, misspelling_finish_, misspelled_word_);
    }
    // Announced after the lock is released, so the lock is held for the list change alone.
    SpellChecker().SpellingSettingsChanged(ChangeType::Light);
  }
  Skip();
}

void SpellCheckerCustomCheckMode::IgnoreAll() {
  SpellChecker().AddToIgnoreAllList(misspelled_word_);
  Skip();
}

// A bare cursor has equal ends and is no selection. Before SaveSelection the start is null, which
// also gives false.
bool SpellCheckerDialogCheckMode::IsSelectionChecked() const {
  return SpellChecker().SpellingOptions().CheckSelectedTextFirst() && saved_selection_start_ &&
         ComparePositions(saved_selection_start_, saved_selection_finish_) != 0;
}

void SpellCheckerDialogCheckMode::SaveSelection() {
  saved_hide_selection_ = Adapter()->GetHideSelection();
  Adapter()->GetSelection(saved_selection_start_, saved_selection_finish_);
  // The word found must stay visible while the dialog has the focus.
  Adapter()->SetHideSelection(false);
}

// Runs from the destructor, while the adapter, a member of the base class, still exists.
void SpellCheckerDialogCheckMode::RestoreSelection() {
  Adapter()->SetHideSelection(saved_hide_selection_);
  Adapter()->SetSelection(saved_selection_start_, saved_selection_finish_);
}

// Asks the adapter each time, because edits move the bounds and spelling_start_ may be the start
// of a part of the text.
SpellCheckerPositionPtr SpellCheckerDialogCheckMode::TextStart() {
  SpellCheckerPositionPtr start;
  SpellCheckerPositionPtr finish;
  Adapter()->GetSpellingBounds(start, finish);
  return start;
}

SpellCheckerPositionPtr SpellCheckerDialogCheckMode::TextFinish() {
  SpellCheckerPositionPtr start;
  SpellCheckerPositionPtr finish;
  Adapter()->GetSpellingBounds(start, finish);
  return finish;
}

// The base sets the whole text, which is then narrowed. Checking from the cursor moves the start
// alone; a selection moves both ends, out to word bounds, so that a half-selected word is checked
// in full.
void SpellCheckerDialogCheckMode::InitializeController() {
  SpellCheckerCustomCheckMode::InitializeController();
  checked_range_ = CheckedRange::WholeText;
  if (SpellChecker().CheckingContainer()) return;
  const bool from_cursor = SpellChecker().SpellingOptions().CheckFromCursorPos();
  const bool selection = IsSelectionChecked();
  if (!from_cursor && !selection) return;
  spelling_start_ = Controller()->GetWordStartPosition(saved_selection_start_);
  if (selection) {
    spelling_finish_ = Controller()->GetWordFinishPosition(saved_selection_finish_);
    checked_range_ = CheckedRange::Selection;
  }
  // The base call gave the controller the whole text, so the narrowed range has to be handed over
  // again.
  RefreshController();
}

// Moves on to the part before the current start. In a text of 0 to 100 checked from 40, the range
// 40 to 100 is followed by 0 to 40. The finish must be taken from the old start before that is
// overwritten, and the last word of the text is no neighbour of the first.
void SpellCheckerDialogCheckMode::Wrap() {
  prev_word_.clear();
  spelling_finish_ = spelling_start_;
  spelling_start_ = TextStart();
  misspelling_start_ = spelling_start_;
  misspelling_finish_ = spelling_start_;
  checked_range_ = CheckedRange::WrappedToStart;
  RefreshController();
}

// With a selection the order is selection, rest of the text, part before the selection. For 30 to
// 50 in a text of 0 to 100 the walk covers 30 to 50, then 50 to 100 once confirmed, then 0 to 30.
bool SpellCheckerDialogCheckMode::ContinueWithNextRange() {
  if (SpellChecker().CheckingContainer()) return false;
  const bool selection = IsSelectionChecked();
  if (!selection && !SpellChecker().SpellingOptions().CheckFromCursorPos()) return false;
  const SpellCheckerPositionPtr text_start = TextStart();
  if (selection) {
    // Change and Delete call this in mid-range too; a start before the range end means there are
    // words left here.
    if (ComparePositions(misspelling_start_, spelling_finish_) < 0) return false;
    if (checked_range_ == CheckedRange::RestAfterSelection) {
      if (ComparePositions(spelling_start_, text_start) <= 0) return false;
      Wrap();
      return true;
    }
    if (checked_range_ != CheckedRange::Selection) return false;
    // A refusal leaves the range as it is and ends the walk.
    if (!SpellChecker().Confirm(
            SpellCheckerStr(SpellCheckerStringId::SpellCheckerSelectionCheckIsFinished))) {
      return false;
    }
    checked_range_ = CheckedRange::RestAfterSelection;
    // Must precede the next line, which overwrites the selection's end. spelling_start_ stays at
    // the start of the selection, since Wrap uses it as the end of the last range.
    misspelling_start_ = spelling_finish_;
    spelling_finish_ = TextFinish();
    RefreshController();
    return true;
  }
  // From the cursor: once the end is reached, the text before the cursor follows, once.
  if (checked_range_ == CheckedRange::WrappedToStart ||
      ComparePositions(spelling_start_, text_start) <= 0 ||
      ComparePositions(misspelling_start_, spelling_finish_) < 0) {
    return false;
  }
  Wrap();
  return true;
}

int32_t SpellCheckerDialogCheckMode::ShowDialog() {
  Adapter()->Post(true);
  return 0;
}

// Reads misspelling_finish_ as the end of the replacement, so actions that edit the text call this
// after the edit, with the old bounds saved beforehand.
void SpellCheckerDialogCheckMode::RecordUndo(SpellCheckerAction action,
                                             const std::u16string& replacement,
                                             const std::u16string& prev_word,
                                             const SpellCheckerPositionPtr& start,
                                             const SpellCheckerPositionPtr& finish) {
  SpellCheckerUndoItem item;
  item.action = action;
  item.spelling_code = last_code_;
  item.misspelled_word = misspelled_word_;
  item.replacement = replacement;
  item.prev_word = prev_word;
  item.misspelled_word_start = start;
  item.misspelled_word_finish = finish;
  item.replacement_finish = misspelling_finish_;
  undo_manager_.Add(std::move(item));
}

void SpellCheckerDialogCheckMode::Ignore() {
  // Recorded first, because the base Ignore skips and so moves the start. The word serves as its
  // own replacement, and undoing writes it over itself.
  RecordUndo(SpellCheckerAction::IgnoreOnce, misspelled_word_, prev_word_, misspelling_start_,
             misspelling_finish_);
  SpellCheckerCustomCheckMode::Ignore();
}

void SpellCheckerDialogCheckMode::IgnoreAll() {
  RecordUndo(SpellCheckerAction::IgnoreAll, misspelled_word_, prev_word_, misspelling_start_,
             misspelling_finish_);
  SpellCheckerCustomCheckMode::IgnoreAll();
}

void SpellCheckerDialogCheckMode::Change(const std::u16string& word) {
  // Copied because the base call reassigns the members, while the undo item needs the bounds from
  // before the edit.
  const SpellCheckerPositionPtr start = misspelling_start_;
  const SpellCheckerPositionPtr finish = misspelling_finish_;
  const SpellCheckerSpellingCode code = last_code_;
  const std::u16string misspelled = misspelled_word_;
  SpellCheckerCustomCheckMode::Change(word);
  last_code_ = code;
  misspelled_word_ = misspelled;
  RecordUndo(SpellCheckerAction::Change, word, u"", start, finish);
}

void SpellCheckerDialogCheckMode::ChangeAll(const std::u16string& word) {
  const SpellCheckerPositionPtr start = misspelling_start_;
  const SpellCheckerPositionPtr finish = misspelling_finish_;
  SpellChecker().ChangeList().Add(misspelled_word_, word);
  // Calls the base Change directly: the base ChangeAll would dispatch to this class's Change and
  // record a second undo item.
  SpellCheckerCustomCheckMode::Change(word);
  RecordUndo(SpellCheckerAction::ChangeAll, word, u"", start, finish);
}

void SpellCheckerDialogCheckMode::Delete() {
  const SpellCheckerPositionPtr start = misspelling_start_;
  const SpellCheckerPositionPtr finish = misspelling_finish_;
  // Afterwards the replacement is empty, so undoing inserts the deleted word at its old start.
  SpellCheckerCustomCheckMode::Delete();
  RecordUndo(SpellCheckerAction::Delete, u"", u"", start, finish);
}

void SpellCheckerDialogCheckMode::DeleteAll() {
  const SpellCheckerPositionPtr start = misspelling_start_;
  const SpellCheckerPositionPtr finish = misspelling_finish_;
  SpellChecker().DeleteList().Add(misspelled_word_);
  // Goes past the base DeleteAll for the same reason as in ChangeAll, so that one undo item is
  // recorded.
  SpellCheckerCustomCheckMode::Delete();
  RecordUndo(SpellCheckerAction::DeleteAll, u"", u"", start, finish);
}

bool SpellCheckerDialogCheckMode::Add() {
  // A failed addition leaves nothing to undo.
  if (!SpellCheckerCustomCheckMode::Add()) return false;
  RecordUndo(SpellCheckerAction::Add, misspelled_word_, u"", misspelling_start_,
             misspelling_finish_);
  return true;
}

// Takes back the newest item. Its positions belong to the text as that action left it, so items
// have to be undone in reverse order.
void SpellCheckerDialogCheckMode::UndoLast() {
  const SpellCheckerUndoItem* last = undo_manager_.Last();
  if (last == nullptr) return;
  const SpellCheckerUndoItem item = *last;
  misspelling_start_ = item.misspelled_word_start;
  // Covers the replacement, whatever its length: "teh" at 4 to 7 changed to "the" plus a space and
  // "cat" ends at 11, and 4 to 11 is turned back into "teh".
  misspelling_finish_ = item.replacement_finish;
  ReplaceText(misspelling_start_, misspelling_finish_, item.misspelled_word, item.prev_word);
  // Takes back the list or dictionary entry the action made. Change and Delete made none, so
  // restoring the text is enough for them.
  switch (item.action) {
    case SpellCheckerAction::IgnoreOnce:
      if (IgnoreOnceList()) {
        std::lock_guard lock(SpellChecker().CheckingLock());
        IgnoreOnceList()->Remove(item.misspelled_word);
      }
      break;
    case SpellCheckerAction::IgnoreAll:
      SpellChecker().RemoveFromIgnoreAllList(item.misspelled_word);
      break;
    case SpellCheckerAction::ChangeAll:
      SpellChecker().ChangeList().Remove(item.misspelled_word);
      break;
    case SpellCheckerAction::DeleteAll:
      SpellChecker().DeleteList().Remove(item.misspelled_word);
      break;
    case SpellCheckerAction::Add:
      SpellChecker().RemoveWordFromUserDictionary(item.misspelled_word);
      break;
    default:
      break;
  }
  // Brings the error back as it was first reported, without another check.
  last_code_ = item.spelling_code;
  misspelled_word_ = item.misspelled_word;
  SelectMisspelling();
  const SpellCheckerPositionPtr text_finish = TextFinish();
  // The undone word may lie beyond the current range if the walk has wrapped since. With 0 to 40
  // under check in a text of 100 and the word at 70, the range becomes 40 to 100, and the part
  // before it can follow again.
  if (ComparePositions(misspelling_start_, spelling_finish_) >= 0 &&
      ComparePositions(spelling_finish_, text_finish) < 0) {
    checked_range_ = CheckedRange::RestAfterSelection;
    spelling_start_ = spelling_finish_;
    spelling_finish_ = text_finish;
    RefreshController();
  }
  undo_manager_.UndoLast();
}

// The dialog runs first, so its changes are in place when the base call posts. The dialog's result
// is returned, not the base's 0.
int32_t SpellCheckerOutlookCheckMode::ShowDialog() {
  const int32_t result = SpellChecker().ShowOutlookSpellingDialog();
  SpellCheckerDialogCheckMode::ShowDialog();
  return result;
}

int32_t SpellCheckerWordCheckMode::ShowDialog() {
  const int32_t result = SpellChecker().ShowWordSpellingDialog();
  SpellCheckerDialogCheckMode::ShowDialog();
  return result;
}

SpellCheckerSentence SpellCheckerWordCheckMode::MisspelledSentence() {
  SpellCheckerSentence sentence;
  sentence.text_position_start = Controller()->GetSentenceStartPosition(misspelling_start_);
  sentence.text_position_finish = Controller()->GetSentenceFinishPosition(misspelling_start_);
  sentence.text =
      Controller()->GetWord(sentence.text_position_start, sentence.text_position_finish);
  sentence.misspelled_word_position_start = misspelling_start_;
  sentence.misspelled_word_position_finish = misspelling_finish_;
  // The offset is the length of the text before the word, in UTF-16 units: in "It is teh end." it
  // is 6 for "teh".
  sentence.misspelled_word_position_in_text = static_cast<int32_t>(
      Controller()->GetWord(sentence.text_position_start, misspelling_start_).size());
  return sentence;
}

// Edits through copies of the sentence bounds, so the old ones remain for the undo item.
void SpellCheckerWordCheckMode::ChangeSentence(const std::u16string& text) {
  const SpellCheckerSentence sentence = MisspelledSentence();
  SpellCheckerPositionPtr start = sentence.text_position_start;
  SpellCheckerPositionPtr finish = sentence.text_position_finish;
  ReplaceText(start, finish, text, u"");
  // The undo item takes its text and replacement end from these members, so they stand for the
  // whole sentence while it is recorded.
  misspelled_word_ = sentence.text;
  misspelling_finish_ = finish;
  RecordUndo(SpellCheckerAction::Change, text, u"", sentence.text_position_start,
             sentence.text_position_finish);
  RefreshController();
  // Both ends at the sentence start, without Skip, so the new text is itself checked.
  misspelling_start_ = start;
  misspelling_finish_ = start;
}

}  // namespace qw
