/*
 * Acts on the spelling error under the selection's start: replaces or deletes the word, or passes
 * it to the spell checker to be ignored or learned. Each word command looks the interval up
 * afresh, both when its state is updated and when it runs, and reads the word from the story
 * through that interval. Edits run inside an update scope on the model, and whatever is needed
 * from the interval or the old text is read before the text changes. Checking the whole document
 * needs no interval.
 */
#include "commands/spelling/spelling_commands.h"

#include "commands/core/view_commands.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_model_position.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/visible_text_filter.h"
#include "spelling/core/spell_checked_editor_service.h"
#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_core.h"
#include "spelling/core/spell_checker_position.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using SuggestionState = ValueBasedCommandUIState<std::u16string>;

// What the editing control's text controller does for these commands, over log positions of one
// story.

std::u16string VisibleText(PieceTable& story, int32_t start, int32_t end) {
  if (end <= start) return {};
  const IVisibleTextFilter& filter = story.GetVisibleTextFilter();
  return story.GetFilteredPlainText(DocumentModelPosition::FromLogPosition(&story, start),
                                    DocumentModelPosition::FromLogPosition(&story, end),
                                    [&filter](int32_t run) { return filter.IsRunVisible(run); });
}

// Line feeds and carriage returns are not in the list, so a deleted word does not take one along
// as its white space.
bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// The size matters as well: a hidden character yields an empty visible text and so does not count
// as white space.
bool IsOneWhiteSpace(const std::u16string& text) {
  return text.size() == 1 && IsWhiteSpace(text[0]);
}

// Nothing when the text there already is the word or the range may not be edited.
bool ReplaceWord(PieceTable& story, int32_t start, int32_t end, const std::u16string& word) {
  // The comparison is exact, so a change of letter case alone still counts as a replacement.
  if (VisibleText(story, start, end) == word || !story.CanEditRange(start, end)) return false;
  story.ReplaceText(start, end - start, word);
  return true;
}

// Takes in the white space before the word, or else the one after it.
void PreparePositionsForDelete(PieceTable& story, int32_t& start, int32_t& end) {
  // In "the the cat" the repeated word is [4, 7); position 3 is a space, so the range becomes [3,
  // 7) and "the cat" remains. One character at most is taken, so of two spaces before the word one
  // stays. The test for start > 0 keeps the lookup from starting at -1.
  if (start > 0 && IsOneWhiteSpace(VisibleText(story, start - 1, start))) {
    --start;
    return;
  }
  // Reached when no white space stands before the word, as at the start of the story: [0, 4) grows
  // to [0, 5) if position 4 is a space. At the end of the story there is nothing left to read.
  if (end < story.DocumentEndLogPosition() && IsOneWhiteSpace(VisibleText(story, end, end + 1)))
    ++end;
}

SpellCheckerPositionPtr PositionOf(int32_t log_position) {
  return SpellCheckerIntegerPosition::Make(log_position);
}

}  // namespace

void SpellCheckerCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  // The order matters: some overrides of IsCommandEnabled use the checker without testing it for
  // null, so the test for a checker has to come before that call.
  state.SetEnabled(IsControlEditable() && GetSpellChecker() != nullptr && IsCommandEnabled());
  state.SetVisible(true);
}

ISpellChecker3* SpellCheckerCommandBase::GetSpellChecker() const {
  return GetService<ISpellChecker3>().get();
}

Control* SpellCheckerCommandBase::GetSpellCheckedEditor() const {
  const std::shared_ptr<ISpellCheckedEditorService> editor =
      GetService<ISpellCheckedEditorService>();
  return editor ? editor->SpellCheckedEditor() : nullptr;
}

MisspelledInterval* SpellCheckerCommandBase::GetMisspelledInterval() const {
  // The normalized start gives the same interval whether the selection was dragged forwards or
  // backwards.
  const int32_t start = GetSelections().Full()->NormalizedStart();
  return GetActivePieceTable().SpellCheckerManager().MisspelledIntervals().FindInterval(start);
}

std::u16string SpellCheckerCommandBase::GetMisspelledWord(
    const MisspelledInterval& interval) const {
  return VisibleText(GetActivePieceTable(), interval.Start(), interval.End());
}

bool SpellCheckerCommandBase::HasEditableInterval(SpellingError kind) const {
  const MisspelledInterval* interval = GetMisspelledInterval();
  return interval != nullptr && interval->ErrorType() == kind &&
         GetActivePieceTable().CanEditRange(interval->Start(), interval->End());
}

std::u16string ReplaceMisspellingCommand::GetObjectMenuCaption() const {
  return suggestion_.empty() ? GetMenuCaption() : suggestion_;
}

std::unique_ptr<ICommandUIState> ReplaceMisspellingCommand::CreateDefaultCommandUIState() {
  return std::make_unique<SuggestionState>();
}

// The suggestion is settled before the base class runs, because ExecuteCore takes the new word
// from suggestion_ alone. A non-empty value in the state wins over the one given to the
// constructor, and the checker is asked only when both are empty. If it has no suggestion either,
// suggestion_ stays empty.
void ReplaceMisspellingCommand::ForceExecute(ICommandUIState& state) {
  if (const SuggestionState* value = AsValueBasedState<std::u16string>(state);
      value != nullptr && !value->Value().empty())
    suggestion_ = value->Value();
  if (suggestion_.empty()) {
    const MisspelledInterval* interval = GetMisspelledInterval();
    ISpellChecker3* checker = GetSpellChecker();
    if (interval != nullptr && checker != nullptr) {
      const std::vector<std::u16string> suggestions =
          checker->GetSuggestions(GetMisspelledWord(*interval));
      if (!suggestions.empty()) suggestion_ = suggestions.front();
    }
  }
  SpellCheckerCommandBase::ForceExecute(state);
}

bool ReplaceMisspellingCommand::IsCommandEnabled() {
  // Passing this test means an interval exists, so the lookup below can be dereferenced. The
  // checker was tested by UpdateUIStateCore.
  if (!HasEditableInterval(SpellingError::Misspelling)) return false;
  if (!suggestion_.empty()) return true;
  // With no suggestion fixed in advance, the command is enabled only if the checker offers at
  // least one, the same source ForceExecute falls back on.
  return !GetSpellChecker()->GetSuggestions(GetMisspelledWord(*GetMisspelledInterval())).empty();
}

void ReplaceMisspellingCommand::ExecuteCore() {
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  DocumentModelUpdateScope update(model);
  const MisspelledInterval* interval = GetMisspelledInterval();
  if (interval == nullptr) return;
  // Kept in a local, since the caret is placed after the edit and the interval is not read again
  // once the text has changed.
  const int32_t start = interval->Start();
  ReplaceWord(GetActivePieceTable(), start, interval->End(), suggestion_);
  Selection& selection = *GetSelections().Full();
  // For a word starting at 10 and the suggestion "their", the caret goes to 10 + 5 = 15. Setting
  // both ends to it leaves an empty selection.
  selection.SetStart(start + static_cast<int32_t>(suggestion_.size()));
  selection.SetEnd(selection.Start());
}

void AutoCorrectMisspellingCommand::ExecuteCore() {
  const MisspelledInterval* interval = GetMisspelledInterval();
  if (interval == nullptr) return;
  // Read before the replacement: afterwards the range would hold the suggestion, and the pair
  // would map the new word to itself.
  const std::u16string word =
      VisibleText(GetActivePieceTable(), interval->Start(), interval->End());
  ReplaceMisspellingCommand::ExecuteCore();
  ISpellChecker3* checker = GetSpellChecker();
  if (checker == nullptr) return;
  if (SpellCheckerAutoCorrectOptions* options = checker->GetAutoCorrectOptions())
    options->Replacements().Add(word, Suggestion());
}

bool DeleteRepeatedWordCommand::IsCommandEnabled() {
  return HasEditableInterval(SpellingError::Repeating);
}

void DeleteRepeatedWordCommand::ExecuteCore() {
  {
    // The inner block ends the update before the view is asked below to complete its formatting.
    // Without an interval the method returns from here and the view is not asked.
    DocumentModelUpdateScope update(GetSimpleDocumentModel());
    const MisspelledInterval* interval = GetMisspelledInterval();
    if (interval == nullptr) return;
    PieceTable& story = GetActivePieceTable();
    int32_t start = interval->Start();
    int32_t end = interval->End();
    PreparePositionsForDelete(story, start, end);
    story.DeleteContent(start, end - start);
  }
  if (RichEditView* view = GetActiveView()) view->EnforceFormattingCompleteForVisibleArea();
}

// Both misspelt and repeated words can be ignored, and the range need not be editable because the
// text is not changed.
bool IgnoreMisspellingCommand::IsCommandEnabled() { return GetMisspelledInterval() != nullptr; }

void IgnoreMisspellingCommand::ExecuteCore() {
  const MisspelledInterval* interval = GetMisspelledInterval();
  ISpellChecker3* checker = GetSpellChecker();
  if (interval == nullptr || checker == nullptr) return;
  // The checker keys its ignore lists by control: the one the control's controller registered.
  checker->IgnoreOnce(GetSpellCheckedEditor(), GetMisspelledWord(*interval),
                      PositionOf(interval->Start()), PositionOf(interval->End()));
}

bool IgnoreAllMisspellingsCommand::IsCommandEnabled() {
  const MisspelledInterval* interval = GetMisspelledInterval();
  // Repeated words are excluded, as only a misspelling can be ignored everywhere.
  return interval != nullptr && interval->ErrorType() == SpellingError::Misspelling;
}

void IgnoreAllMisspellingsCommand::ExecuteCore() {
  const MisspelledInterval* found = GetMisspelledInterval();
  ISpellChecker3* checker = GetSpellChecker();
  if (found == nullptr || checker == nullptr) return;
  // Out of the collection first; freed when this ends, however it ends.
  const std::unique_ptr<MisspelledInterval> interval =
      GetActivePieceTable().SpellCheckerManager().MisspelledIntervals().Extract(found);
  // The extracted interval still carries its range, so the word can be read from the story after
  // it has left the collection. No control is passed here, unlike in IgnoreOnce.
  checker->IgnoreAll(nullptr, GetMisspelledWord(*interval));
}

bool AddWordToDictionaryCommand::IsCommandEnabled() {
  const MisspelledInterval* interval = GetMisspelledInterval();
  // The checker is used untested, relying on UpdateUIStateCore having found one before it calls
  // this.
  return interval != nullptr && interval->ErrorType() == SpellingError::Misspelling &&
         GetSpellChecker()->HasEnabledUserDictionary();
}

void AddWordToDictionaryCommand::ExecuteCore() {
  const MisspelledInterval* interval = GetMisspelledInterval();
  ISpellChecker3* checker = GetSpellChecker();
  if (interval == nullptr || checker == nullptr) return;
  checker->AddWordToUserDictionary(GetMisspelledWord(*interval));
}

void CheckSpellingCommand::ExecuteCore() {
  // Runs against the same editor that IgnoreOnce is given, and does nothing without a checker.
  if (ISpellChecker3* checker = GetSpellChecker()) checker->Check(GetSpellCheckedEditor());
}

}  // namespace qw
