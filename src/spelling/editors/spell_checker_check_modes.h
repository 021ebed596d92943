// Check modes: the walk over the words of a text (through its text controller) that stops at
// each error, the edit-control actions of the spelling dialog (change, delete, ignore, add), the
// dialog's ranges (selection first, from the cursor, wrap-around) and its undo.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "spelling/core/spell_checker_core.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/text/check_rules.h"

namespace qw {

class CustomSpellChecker;

// The walk itself, as the checker runs it over an editor's range.
class SpellCheckerAbstractCheckMode : public ISpellCheckerCheckModeHelper {
 public:
  explicit SpellCheckerAbstractCheckMode(CustomSpellChecker& owner);
  ~SpellCheckerAbstractCheckMode() override;
  SpellCheckerAbstractCheckMode(const SpellCheckerAbstractCheckMode&) = delete;
  SpellCheckerAbstractCheckMode& operator=(const SpellCheckerAbstractCheckMode&) = delete;

  std::u16string GetPrevWord() override { return prev_word_; }
  bool WordExists(std::u16string_view word) override;

  virtual bool GetNextMisspelledWord();
  virtual void Skip() { misspelling_start_ = misspelling_finish_; }

  CustomSpellChecker& SpellChecker() const { return owner_; }
  const SpellCheckTextControllerPtr& Controller() const { return controller_; }
  void SetController(SpellCheckTextControllerPtr controller) {
    controller_ = std::move(controller);
  }
  void SetIgnoreOnceList(SpellCheckerIgnoreListPtr list) { ignore_once_list_ = std::move(list); }
  const SpellCheckerIgnoreListPtr& IgnoreOnceList() const { return ignore_once_list_; }
  SpellCheckerSpellingCode LastCode() const { return last_code_; }
  const std::u16string& MisspelledWord() const { return misspelled_word_; }
  const SpellCheckerPositionPtr& MisspellingStart() const { return misspelling_start_; }
  const SpellCheckerPositionPtr& MisspellingFinish() const { return misspelling_finish_; }
  void SetMisspellingRange(SpellCheckerPositionPtr start, SpellCheckerPositionPtr finish) {
    misspelling_start_ = std::move(start);
    misspelling_finish_ = std::move(finish);
  }
  const SpellCheckerPositionPtr& SpellingStart() const { return spelling_start_; }
  const SpellCheckerPositionPtr& SpellingFinish() const { return spelling_finish_; }
  void SetSpellingRange(SpellCheckerPositionPtr start, SpellCheckerPositionPtr finish) {
    spelling_start_ = std::move(start);
    spelling_finish_ = std::move(finish);
  }
  void SetPrevWord(std::u16string word) { prev_word_ = std::move(word); }

 protected:
  virtual SpellCheckerSpellingCode CheckWord(const std::u16string& word);
  virtual bool FindNextWord(std::u16string& word);
  // True when the (possibly shortened) word is correct.
  virtual bool CheckAndTrimWord(std::u16string& word);
  virtual bool ShouldSkipWord(const std::u16string& word);
  virtual bool IsIgnoredWord(const std::u16string& word);
  virtual bool IsCorrectWord(const std::u16string& word);
  virtual void UpdateMeaningfulCharacters();
  virtual bool ContinueWithNextRange() { return false; }
  // The word ends right before a full stop of the text, and with that stop it is correct: an
  // abbreviation whose dot the text's words leave out ("Inc" of "Inc. vyrábí").
  bool IsAbbreviationBeforeItsDot(const std::u16string& word);

  bool IsMeaningful(char16_t c) const {
    return meaningful_characters_.find(c) != std::u16string::npos;
  }

  std::u16string meaningful_characters_;
  std::u16string prev_word_;
  SpellCheckerSpellingCode last_code_ = SpellCheckerSpellingCode::NoError;
  std::u16string misspelled_word_;
  SpellCheckerPositionPtr misspelling_finish_;
  SpellCheckerPositionPtr misspelling_start_;
  SpellCheckerPositionPtr spelling_finish_;
  SpellCheckerPositionPtr spelling_start_;

 private:
  CustomSpellChecker& owner_;
  SpellCheckTextControllerPtr controller_;
  SpellCheckerIgnoreListPtr ignore_once_list_;
};

// A check over an edit control's adapter, which changes the text.
class SpellCheckerCustomCheckMode : public SpellCheckerAbstractCheckMode {
 public:
  // Call Initialize once the object is complete (virtual calls reach the derived class then).
  SpellCheckerCustomCheckMode(CustomSpellChecker& owner, SpellCheckerAdapterPtr adapter);
  ~SpellCheckerCustomCheckMode() override;

  // Takes the ignore-once list, saves the selection and sets the controller up.
  void Initialize();

  const SpellCheckerAdapterPtr& Adapter() const { return adapter_; }

  bool GetNextMisspelledWord() override;

  virtual bool Add();
  virtual bool CanUndo() { return false; }
  virtual void Change(const std::u16string& word);
  virtual void ChangeAll(const std::u16string& word);
  virtual void Delete();
  virtual void DeleteAll();
  virtual std::unique_ptr<SpellCheckerSuggestionList> GetSuggestions(const std::u16string& word);
  virtual void Ignore();
  virtual void IgnoreAll();
  virtual void UndoLast() {}
  // The checker's dictionaries changed under the running check.
  virtual void DictionariesChanged() {}

 protected:
  virtual void InitializeController();
  [[nodiscard]] virtual std::optional<std::u16string> GetAutoReplacement(
      const std::u16string& text);
  virtual bool IsInDeleteList(const std::u16string& word);
  virtual void RestoreSelection() {}
  virtual void SaveSelection() {}
  virtual void SelectMisspelling();
  virtual void RefreshController();
  bool ShouldSkipWord(const std::u16string& word) override;

  void ReplaceText(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish,
                   const std::u16string& text, const std::u16string& prev_word);

 private:
  SpellCheckerAdapterPtr adapter_;
};

struct SpellCheckerSentence {
  SpellCheckerPositionPtr misspelled_word_position_finish;
  int32_t misspelled_word_position_in_text = 0;
  SpellCheckerPositionPtr misspelled_word_position_start;
  SpellCheckerPositionPtr text_position_finish;
  SpellCheckerPositionPtr text_position_start;
  std::u16string text;
};

struct SpellCheckerUndoItem {
  SpellCheckerAction action = SpellCheckerAction::Unknown;
  std::u16string misspelled_word;
  SpellCheckerPositionPtr misspelled_word_finish;
  SpellCheckerPositionPtr misspelled_word_start;
  std::u16string prev_word;
  std::u16string replacement;
  SpellCheckerPositionPtr replacement_finish;
  SpellCheckerSpellingCode spelling_code = SpellCheckerSpellingCode::NoError;

  const SpellCheckerPositionPtr& ReplacementStart() const { return misspelled_word_start; }
};

class SpellCheckerUndoManager {
 public:
  void Add(SpellCheckerUndoItem item) { items_.push_back(std::move(item)); }
  void UndoLast() {
    if (!items_.empty()) items_.pop_back();
  }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const SpellCheckerUndoItem* Last() const { return items_.empty() ? nullptr : &items_.back(); }
  const SpellCheckerUndoItem& GetItem(int32_t index) const { return items_.at(index); }

 private:
  std::vector<SpellCheckerUndoItem> items_;
};

// The modal dialog's check: ranges, undo, and the dialog that drives it.
class SpellCheckerDialogCheckMode : public SpellCheckerCustomCheckMode {
 public:
  // The range being checked.
  enum class CheckedRange : int32_t { WholeText, WrappedToStart, Selection, RestAfterSelection };

  using SpellCheckerCustomCheckMode::SpellCheckerCustomCheckMode;
  // Puts the user's selection back.
  ~SpellCheckerDialogCheckMode() override { RestoreSelection(); }

  bool IsSelectionChecked() const;
  // The dialog's modal result: 1 finished, 2 cancelled.
  virtual int32_t ShowDialog();

  bool Add() override;
  bool CanUndo() override { return undo_manager_.Count() > 0; }
  void Change(const std::u16string& word) override;
  void ChangeAll(const std::u16string& word) override;
  void Delete() override;
  void DeleteAll() override;
  void Ignore() override;
  void IgnoreAll() override;
  void UndoLast() override;

  CheckedRange Range() const { return checked_range_; }
  const SpellCheckerUndoManager& UndoManager() const { return undo_manager_; }

 protected:
  void InitializeController() override;
  bool ContinueWithNextRange() override;
  void SaveSelection() override;
  void RestoreSelection() override;

  void RecordUndo(SpellCheckerAction action, const std::u16string& replacement,
                  const std::u16string& prev_word, const SpellCheckerPositionPtr& start,
                  const SpellCheckerPositionPtr& finish);
  SpellCheckerUndoManager& MutableUndoManager() { return undo_manager_; }

 private:
  void Wrap();
  SpellCheckerPositionPtr TextStart();
  SpellCheckerPositionPtr TextFinish();

  CheckedRange checked_range_ = CheckedRange::WholeText;
  bool saved_hide_selection_ = false;
  SpellCheckerPositionPtr saved_selection_finish_;
  SpellCheckerPositionPtr saved_selection_start_;
  SpellCheckerUndoManager undo_manager_;
};

class SpellCheckerOutlookCheckMode final : public SpellCheckerDialogCheckMode {
 public:
  using SpellCheckerDialogCheckMode::SpellCheckerDialogCheckMode;
  int32_t ShowDialog() override;
};

class SpellCheckerWordCheckMode final : public SpellCheckerDialogCheckMode {
 public:
  using SpellCheckerDialogCheckMode::SpellCheckerDialogCheckMode;
  int32_t ShowDialog() override;
  // The sentence around the misspelling.
  SpellCheckerSentence MisspelledSentence();
  // Replaces the whole sentence and checks again from its start.
  void ChangeSentence(const std::u16string& sentence);
};

}  // namespace qw
