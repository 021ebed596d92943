// The spell checker's six dialogs: the two kinds of spelling dialog that drive a dialog check
// (the word and its replacement, or the word in its sentence), the spelling options, the
// autocorrect options with their exception lists, and the user word list. Every text is the
// checker's (spell_checker_strings.h), so a translation reaches the dialogs too.
//
// The spelling dialogs end with 1 when the check is finished and 2 when it was cancelled. The
// editing dialogs work on copies and write back only on OK.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_spelling_options.h"

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace qw {
class CustomSpellChecker;
class SpellCheckerDialogCheckMode;
class UserSpellCheckerDictionary;
}  // namespace qw

namespace qw::qt {

class SpellCheckerCustomSpellingForm : public QDialog {
 public:
  SpellCheckerCustomSpellingForm(CustomSpellChecker& checker, QWidget* parent);

  // Stops the check: the dialog's result is 2.
  void reject() override;

  QLabel* WordLabel() const { return word_label_; }
  QListWidget* Suggestions() const { return suggestions_; }
  QPushButton* IgnoreButton() const { return ignore_; }
  QPushButton* IgnoreAllButton() const { return ignore_all_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* ChangeButton() const { return change_; }
  QPushButton* ChangeAllButton() const { return change_all_; }
  QPushButton* AutoCorrectButton() const { return auto_correct_; }
  QPushButton* UndoButton() const { return undo_; }
  QPushButton* OptionsButton() const { return options_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  SpellCheckerDialogCheckMode& Mode() const;
  CustomSpellChecker& Checker() const { return checker_; }
  bool IsRepeatedWord() const;
  // The replacement the user chose; empty deletes the word.
  virtual std::u16string Replacement() const = 0;
  // Shows the check mode's current misspelling.
  virtual void ShowMisspelling();
  // Applies the user's change; false when nothing was changed and the dialog stays.
  virtual bool ApplyChange(bool all);
  // Moves to the next misspelling, or ends the dialog with 1.
  void Next();
  void FillSuggestions();
  void AddButtons(QBoxLayout& layout);
  // The dialog's layout: the word label, `fields` and the suggestions in a column that takes the
  // spare width, the buttons beside it.
  void LayOut(std::initializer_list<QWidget*> fields);

 private:
  void AutoCorrect();
  void Undo();
  void Options();

  CustomSpellChecker& checker_;
  QLabel* word_label_ = nullptr;
  QListWidget* suggestions_ = nullptr;
  QPushButton* ignore_ = nullptr;
  QPushButton* ignore_all_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* change_all_ = nullptr;
  QPushButton* auto_correct_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* options_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The misspelled word and an edit for its replacement.
class SpellCheckerOutlookForm final : public SpellCheckerCustomSpellingForm {
 public:
  SpellCheckerOutlookForm(CustomSpellChecker& checker, QWidget* parent = nullptr);
  QLineEdit* WordEdit() const { return word_; }
  QLineEdit* ChangeToEdit() const { return change_to_; }

 protected:
  std::u16string Replacement() const override;
  void ShowMisspelling() override;
  bool ApplyChange(bool all) override;

 private:
  QLineEdit* word_ = nullptr;
  QLineEdit* change_to_ = nullptr;
};

// The misspelled word in its sentence, which the user may edit in place.
class SpellCheckerWordForm final : public SpellCheckerCustomSpellingForm {
 public:
  SpellCheckerWordForm(CustomSpellChecker& checker, QWidget* parent = nullptr);
  QTextEdit* SentenceEdit() const { return sentence_; }

 protected:
  std::u16string Replacement() const override;
  void ShowMisspelling() override;
  bool ApplyChange(bool all) override;

 private:
  bool SentenceEdited() const;

  QTextEdit* sentence_ = nullptr;
  std::u16string shown_sentence_;
};

class SpellCheckerSpellingOptionsForm final : public QDialog {
 public:
  SpellCheckerSpellingOptionsForm(CustomSpellChecker& checker, QWidget* parent = nullptr);

  // The six ignore rules, in the order of their texts.
  const std::vector<QCheckBox*>& IgnoreBoxes() const { return ignore_boxes_; }
  // One checkable row per dictionary that is not a user word list.
  QListWidget* Dictionaries() const { return dictionaries_; }
  // Opens the first enabled user word list; off without one.
  QPushButton* EditCustomDictionaryButton() const { return edit_custom_; }
  void accept() override;

 private:
  CustomSpellChecker& checker_;
  SpellCheckerSpellingOptions working_;
  std::vector<QCheckBox*> ignore_boxes_;
  QListWidget* dictionaries_ = nullptr;
  QPushButton* edit_custom_ = nullptr;
};

class SpellCheckerAutoCorrectOptionsForm final : public QDialog {
 public:
  SpellCheckerAutoCorrectOptionsForm(SpellCheckerAutoCorrectOptions& options,
                                     QWidget* parent = nullptr);

  // Active, then the six rule switches in the order of their texts.
  const std::vector<QCheckBox*>& OptionBoxes() const { return option_boxes_; }
  QLineEdit* ReplaceEdit() const { return replace_; }
  QLineEdit* WithEdit() const { return with_; }
  QListWidget* Replacements() const { return replacements_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* ExceptionsButton() const { return exceptions_; }
  // The copy the dialog edits.
  SpellCheckerAutoCorrectOptions& Working() { return working_; }
  void accept() override;

 private:
  void FillReplacements();
  void AddReplacement();

  SpellCheckerAutoCorrectOptions& options_;
  SpellCheckerAutoCorrectOptions working_;
  std::vector<QCheckBox*> option_boxes_;
  QLineEdit* replace_ = nullptr;
  QLineEdit* with_ = nullptr;
  QListWidget* replacements_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* exceptions_ = nullptr;
};

class SpellCheckerAutoCorrectExceptionsForm final : public QDialog {
 public:
  SpellCheckerAutoCorrectExceptionsForm(SpellCheckerAutoCorrectOptions& options,
                                        QWidget* parent = nullptr);

  // The first-letter list (0) and the initial-caps list (1).
  struct Page {
    QLineEdit* edit = nullptr;
    QListWidget* list = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QCheckBox* auto_include = nullptr;
  };
  const Page& GetPage(int index) const { return pages_[index]; }
  SpellCheckerAutoCorrectOptions& Working() { return working_; }
  void accept() override;

 private:
  void BuildPage(Page& page, SpellCheckerAutoCorrectExceptions& list, QTabWidget& tabs,
                 const std::u16string& caption);
  static void Fill(const Page& page, const SpellCheckerAutoCorrectExceptions& list);

  SpellCheckerAutoCorrectOptions& options_;
  SpellCheckerAutoCorrectOptions working_;
  Page pages_[2];
};

class CustomDictionaryForm final : public QDialog {
 public:
  CustomDictionaryForm(UserSpellCheckerDictionary& dictionary, QWidget* parent = nullptr);

  QLineEdit* WordEdit() const { return word_; }
  QListWidget* Words() const { return words_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* DeleteButton() const { return delete_; }
  void accept() override;

 private:
  UserSpellCheckerDictionary& dictionary_;
  QLineEdit* word_ = nullptr;
  QListWidget* words_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* delete_ = nullptr;
};

// The dialogs as the checker shows them: each entry makes its dialog, runs it modally and
// answers its result. Replace an entry to show another dialog.
struct SpellCheckerForms {
  std::function<int32_t(CustomSpellChecker& checker)> outlook_spelling;
  std::function<int32_t(CustomSpellChecker& checker)> word_spelling;
  std::function<int32_t(CustomSpellChecker& checker)> spelling_options;
  std::function<int32_t(SpellCheckerAutoCorrectOptions& options)> auto_correct_options;
  std::function<int32_t(SpellCheckerAutoCorrectOptions& options)> auto_correct_exceptions;
  std::function<int32_t(UserSpellCheckerDictionary& dictionary)> custom_dictionary;
};
// The forms above, each shown modally over the active window.
SpellCheckerForms DefaultSpellCheckerForms();
// What the checker and the dialogs themselves open; starts as the defaults.
SpellCheckerForms& CurrentSpellCheckerForms();

}  // namespace qw::qt
