/*
 * Builds the checker's dialogs from Qt widgets and turns their buttons into calls on the check
 * mode, the options or the word list. In a spelling dialog a button handler first tells the
 * current check mode what to do with the word, then Next fetches the following misspelling and
 * either redraws the form or ends it. The options and word list dialogs load a working copy when
 * constructed and store it in accept, so leaving them any other way drops the edits. At the end,
 * the forms are wrapped as callable entries in one shared table, through which one dialog can also
 * open another.
 */
#include "control/dialogs/spelling/spell_checker_dialogs.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "control/dialogs/spelling/qt_strings.h"
#include "spelling/core/spell_checker_strings.h"
#include "spelling/dictionaries/word_list_dictionary.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_check_modes.h"

namespace qw::qt {
namespace {

using Id = SpellCheckerStringId;

// Looks the text up at each call. Captions set in a constructor therefore keep the wording of the
// moment the dialog was built, while those set in ShowMisspelling are read again for every word.
QString Str(Id id) { return ToQString(SpellCheckerStr(id)); }

QPushButton* Button(Id id, QWidget* parent) { return new QPushButton(Str(id), parent); }

// OK and Cancel with the checker's texts.
QDialogButtonBox* OkCancel(QDialog& dialog) {
  // The buttons have roles rather than handlers of their own: the box turns a role into accepted
  // or rejected. QDialog::accept and reject are virtual, so the connections reach a form's
  // override, which is how OK comes to store the working copy.
  auto* box = new QDialogButtonBox(&dialog);
  box->addButton(Str(Id::SpellCheckerOkButton), QDialogButtonBox::AcceptRole);
  box->addButton(Str(Id::SpellCheckerCancelButton), QDialogButtonBox::RejectRole);
  QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return box;
}

QCheckBox* Check(Id id, bool value, QWidget* parent) {
  auto* box = new QCheckBox(Str(id), parent);
  box->setChecked(value);
  return box;
}

// Lists and flags: the options' own Assign copies the flags only.
void CopyAutoCorrectOptions(SpellCheckerAutoCorrectOptions& target,
                            SpellCheckerAutoCorrectOptions& source) {
  // The target's lists are emptied before they are refilled, so entries deleted from the source
  // also vanish from the target. For the same reason the two must be different objects: copying
  // options onto themselves would clear the lists before they are read.
  target.Assign(source);
  target.Replacements().Clear();
  for (int32_t i = 0; i < source.Replacements().Count(); ++i) {
    const SpellCheckerReplacement& item = source.Replacements().GetItem(i);
    target.Replacements().Add(item.Text(), item.Replacement());
  }
  auto copy = [](SpellCheckerAutoCorrectExceptions& to,
                 const SpellCheckerAutoCorrectExceptions& from) {
    to.Clear();
    for (int32_t i = 0; i < from.Count(); ++i) to.Add(from.GetException(i));
    to.SetAutoInclude(from.AutoInclude());
  };
  copy(target.FirstLetterExceptions(), source.FirstLetterExceptions());
  copy(target.InitialCapsExceptions(), source.InitialCapsExceptions());
}

// Qt's rejected result is 0; the checker's callers expect the cancel result.
int32_t RunModal(QDialog& dialog) {
  // Accepting gives 1 and passes through unchanged. The options dialogs inherit QDialog's reject,
  // so their 0 is translated here; the spelling forms already end with the cancel result, which
  // also passes through.
  const int result = dialog.exec();
  return result == QDialog::Rejected ? kModalResultCancel : result;
}

}  // namespace

// --- The spelling dialogs -------------------------------------------------------------------

SpellCheckerCustomSpellingForm::SpellCheckerCustomSpellingForm(CustomSpellChecker& checker,
                                                               QWidget* parent)
    : QDialog(parent), checker_(checker) {
  setWindowTitle(Str(Id::SpellCheckerSpellingFormCaption));
  setModal(true);
  word_label_ = new QLabel(this);
  suggestions_ = new QListWidget(this);
  ignore_ = Button(Id::SpellCheckerIgnoreButton, this);
  ignore_all_ = Button(Id::SpellCheckerIgnoreAllButton, this);
  add_ = Button(Id::SpellCheckerAddButton, this);
  change_ = Button(Id::SpellCheckerChangeButton, this);
  change_all_ = Button(Id::SpellCheckerChangeAllButton, this);
  auto_correct_ = Button(Id::SpellCheckerAutoCorrect, this);
  undo_ = Button(Id::SpellCheckerUndoLastButton, this);
  options_ = Button(Id::SpellCheckerOptionsButton, this);
  cancel_ = Button(Id::SpellCheckerCancelButton, this);
  // Makes Enter apply the change while no other button has the focus.
  change_->setDefault(true);

  // The mode is told about the current word before Next runs, because Next moves the mode on to
  // another word. Ignore, Ignore All and Add cannot be refused, so they advance unconditionally,
  // unlike the change handlers, which advance only when ApplyChange returns true.
  connect(ignore_, &QPushButton::clicked, this, [this] {
    Mode().Ignore();
    Next();
  });
  connect(ignore_all_, &QPushButton::clicked, this, [this] {
    Mode().IgnoreAll();
    Next();
  });
  connect(add_, &QPushButton::clicked, this, [this] {
    Mode().Add();
    Next();
  });
  connect(change_, &QPushButton::clicked, this, [this] {
    if (ApplyChange(false)) Next();
  });
  connect(change_all_, &QPushButton::clicked, this, [this] {
    if (ApplyChange(true)) Next();
  });
  connect(auto_correct_, &QPushButton::clicked, this, [this] { AutoCorrect(); });
  connect(undo_, &QPushButton::clicked, this, [this] { Undo(); });
  connect(options_, &QPushButton::clicked, this, [this] { Options(); });
  // Cancel, Escape and the window's close button all arrive at the reject override, so each of
  // them ends the dialog with the same result.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(suggestions_, &QListWidget::itemDoubleClicked, this, [this] {
    if (ApplyChange(false)) Next();
  });
}

// Calls done directly because the base version would end with 0. With this value Qt emits
// finished, but neither accepted nor rejected, so code that waits for the end of a spelling dialog
// should listen to finished.
void SpellCheckerCustomSpellingForm::reject() { done(kModalResultCancel); }

// Asks the checker each time instead of keeping a pointer. The result is dereferenced untested, so
// a dialog check must be active from the form's construction until it closes.
SpellCheckerDialogCheckMode& SpellCheckerCustomSpellingForm::Mode() const {
  return *checker_.DialogCheckMode();
}

bool SpellCheckerCustomSpellingForm::IsRepeatedWord() const {
  return Mode().LastCode() == SpellCheckerSpellingCode::RepeatedWords;
}

// Called once from a derived constructor, after that class has created its own widgets, since they
// do not exist yet while the base constructor runs. The fields appear in the order given, between
// the word label and the suggestions, so a label for the suggestions belongs last.
void SpellCheckerCustomSpellingForm::LayOut(std::initializer_list<QWidget*> fields) {
  auto* left = new QVBoxLayout;
  left->addWidget(WordLabel());
  for (QWidget* field : fields) left->addWidget(field);
  left->addWidget(Suggestions());
  auto* right = new QVBoxLayout;
  AddButtons(*right);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
}

void SpellCheckerCustomSpellingForm::AddButtons(QBoxLayout& layout) {
  for (QPushButton* button : {ignore_, ignore_all_, add_, change_, change_all_, auto_correct_,
                              options_, undo_, cancel_}) {
    layout.addWidget(button);
  }
  layout.addStretch();
}

// The shared part of a redraw. The overrides fill their own fields first and then call this. The
// base constructor does not call it, because a virtual call there would not reach the override;
// each derived constructor does so once its widgets and layout are ready.
void SpellCheckerCustomSpellingForm::ShowMisspelling() {
  const bool repeated = IsRepeatedWord();
  word_label_->setText(
      Str(repeated ? Id::SpellCheckerRepeatedWord : Id::SpellCheckerNotInDictionary));
  // A repeated word is removed, not replaced.
  change_->setText(Str(repeated ? Id::SpellCheckerDeleteButton : Id::SpellCheckerChangeButton));
  change_all_->setText(
      Str(repeated ? Id::SpellCheckerDeleteAllButton : Id::SpellCheckerChangeAllButton));
  // Adding needs an enabled user dictionary to receive the word. A repeated word is reported for
  // its repetition, not its spelling, so neither adding it nor recording an autocorrect pair is
  // offered.
  add_->setEnabled(!repeated && checker_.HasEnabledUserDictionary());
  auto_correct_->setEnabled(!repeated);
  undo_->setEnabled(Mode().CanUndo());
  FillSuggestions();
}

// Leaves the list empty for a repeated word, shows a single placeholder row when there are no
// suggestions, and otherwise selects the first suggestion.
void SpellCheckerCustomSpellingForm::FillSuggestions() {
  suggestions_->clear();
  if (IsRepeatedWord()) return;
  const auto list = Mode().GetSuggestions(Mode().MisspelledWord());
  if (list == nullptr || list->Empty()) {
    auto* none = new QListWidgetItem(Str(Id::SpellCheckerNoSuggestions), suggestions_);
    // Without flags the placeholder is disabled and cannot be selected, and double-clicking it
    // applies nothing. Both derived forms test ItemIsEnabled before using a row, which keeps the
    // placeholder's message from being taken as a replacement.
    none->setFlags(Qt::NoItemFlags);
    return;
  }
  for (int32_t i = 0; i < list->Count(); ++i) suggestions_->addItem(ToQString((*list)[i].word));
  // Selecting the row emits currentTextChanged, which the Outlook form listens to. In the Word
  // form the current row itself is the replacement, so this makes the first suggestion the
  // default.
  suggestions_->setCurrentRow(0);
}

// An empty replacement means deletion. For a repeated word, such as the second "the" in "the the",
// the replacement is forced to be empty whatever the form's fields hold. This version accepts
// every change; the overrides may refuse one before they get here.
bool SpellCheckerCustomSpellingForm::ApplyChange(bool all) {
  const std::u16string replacement = IsRepeatedWord() ? std::u16string() : Replacement();
  if (replacement.empty()) {
    all ? Mode().DeleteAll() : Mode().Delete();
  } else {
    all ? Mode().ChangeAll(replacement) : Mode().Change(replacement);
  }
  return true;
}

// Every handler that finishes with a word ends here. Running out of misspellings counts as success
// and closes the dialog with OK; otherwise the virtual ShowMisspelling redraws the whole form.
void SpellCheckerCustomSpellingForm::Next() {
  if (!Mode().GetNextMisspelledWord()) {
    done(kModalResultOk);
    return;
  }
  ShowMisspelling();
}

// Changes the word and also remembers the pair for autocorrect. Both strings are copied before
// ApplyChange, which acts on the mode they come from. A refused or empty replacement records
// nothing, so the pair is added only after the change went through. It goes straight into the
// checker's live options, and cancelling the dialog later does not remove it.
void SpellCheckerCustomSpellingForm::AutoCorrect() {
  const std::u16string word = Mode().MisspelledWord();
  const std::u16string replacement = Replacement();
  if (replacement.empty() || !ApplyChange(false)) return;
  checker_.AutoCorrectOptions().Replacements().Add(word, replacement);
  Next();
}

// Does not call Next: the form shows whatever misspelling the mode holds after the undo, so the
// user can decide on it again.
void SpellCheckerCustomSpellingForm::Undo() {
  if (!Mode().CanUndo()) return;
  Mode().UndoLast();
  ShowMisspelling();
}

void SpellCheckerCustomSpellingForm::Options() {
  // New options or dictionaries can alter the suggestions and whether Add is available, so the
  // form is redrawn after OK. After a cancel it is left alone, which keeps text the user has typed
  // but not yet applied.
  if (checker_.ShowSpellingOptionsDialog() == kModalResultOk) ShowMisspelling();
}

SpellCheckerOutlookForm::SpellCheckerOutlookForm(CustomSpellChecker& checker, QWidget* parent)
    : SpellCheckerCustomSpellingForm(checker, parent) {
  word_ = new QLineEdit(this);
  word_->setReadOnly(true);
  change_to_ = new QLineEdit(this);
  auto* change_to_label = new QLabel(Str(Id::SpellCheckerChangeTo), this);
  change_to_label->setBuddy(change_to_);
  auto* suggestions_label = new QLabel(Str(Id::SpellCheckerSuggestions), this);
  suggestions_label->setBuddy(Suggestions());
  // Copies the picked suggestion into the replacement edit. The test skips the moments when the
  // list has no current row, as while it is being cleared, and the disabled placeholder, so
  // neither can overwrite the edit.
  connect(Suggestions(), &QListWidget::currentTextChanged, this, [this](const QString& text) {
    if (Suggestions()->currentItem() != nullptr &&
        (Suggestions()->currentItem()->flags() & Qt::ItemIsEnabled)) {
      change_to_->setText(text);
    }
  });

  LayOut({word_, change_to_label, change_to_, suggestions_label});
  ShowMisspelling();
}

std::u16string SpellCheckerOutlookForm::Replacement() const {
  return FromQString(change_to_->text());
}

// The order matters: the word is set first because it is the fallback below, and the edit is
// cleared before the base call, whose selection of the first row already writes to it. For "teh"
// with the suggestion "the" the edit ends as "the"; with no suggestions it holds "teh", ready to
// be corrected by hand. For a repeated word it stays empty.
void SpellCheckerOutlookForm::ShowMisspelling() {
  word_->setText(ToQString(Mode().MisspelledWord()));
  change_to_->clear();
  SpellCheckerCustomSpellingForm::ShowMisspelling();
  if (IsRepeatedWord()) return;
  if (Suggestions()->count() > 0 && (Suggestions()->item(0)->flags() & Qt::ItemIsEnabled)) {
    change_to_->setText(Suggestions()->item(0)->text());
  } else {
    change_to_->setText(word_->text());
  }
}

// The question is skipped for a repeated word, for an empty replacement, which deletes, and for a
// replacement equal to the misspelled word. Returning false keeps the form on the same word, and
// AutoCorrect then records no pair.
bool SpellCheckerOutlookForm::ApplyChange(bool all) {
  const std::u16string replacement = Replacement();
  // A typed replacement the dictionaries do not know is used only when the user agrees.
  if (!IsRepeatedWord() && !replacement.empty() && replacement != Mode().MisspelledWord() &&
      !Checker().IsValidWord(replacement) &&
      !Checker().Confirm(SpellCheckerStr(Id::SpellCheckerConfirmUseUnknownWord))) {
    return false;
  }
  return SpellCheckerCustomSpellingForm::ApplyChange(all);
}

SpellCheckerWordForm::SpellCheckerWordForm(CustomSpellChecker& checker, QWidget* parent)
    : SpellCheckerCustomSpellingForm(checker, parent) {
  sentence_ = new QTextEdit(this);
  // Pasted text loses its formatting, so the only markup in the edit is the highlight that
  // ShowMisspelling applies.
  sentence_->setAcceptRichText(false);
  auto* suggestions_label = new QLabel(Str(Id::SpellCheckerSuggestions), this);
  suggestions_label->setBuddy(Suggestions());
  LayOut({sentence_, suggestions_label});
  ShowMisspelling();
}

// Falls back to the misspelled word when no usable suggestion is selected. Returning an empty
// string instead would make ApplyChange delete the word.
std::u16string SpellCheckerWordForm::Replacement() const {
  const QListWidgetItem* item = Suggestions()->currentItem();
  if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled)) return Mode().MisspelledWord();
  return FromQString(item->text());
}

// Compares plain text with the sentence as it was last shown. The red highlight does not count as
// an edit, nor does typing something and taking it back.
bool SpellCheckerWordForm::SentenceEdited() const {
  return FromQString(sentence_->toPlainText()) != shown_sentence_;
}

// The cast is unchecked, so this form may be opened only while the dialog check mode is a
// SpellCheckerWordCheckMode.
void SpellCheckerWordForm::ShowMisspelling() {
  auto& mode = static_cast<SpellCheckerWordCheckMode&>(Mode());
  const SpellCheckerSentence sentence = mode.MisspelledSentence();
  shown_sentence_ = sentence.text;
  sentence_->setPlainText(ToQString(sentence.text));
  QTextCursor mark(sentence_->document());
  mark.setPosition(sentence.misspelled_word_position_in_text);
  mark.setPosition(
      sentence.misspelled_word_position_in_text + static_cast<int>(mode.MisspelledWord().size()),
      QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(Qt::red);
  format.setFontWeight(QFont::Bold);
  mark.mergeCharFormat(format);
  SpellCheckerCustomSpellingForm::ShowMisspelling();
}

// An edited sentence takes precedence over the selected suggestion and is handed to the mode as a
// whole. It fits only this one place in the text, so Change All is refused with a message, if the
// checker has a hook to show it, and the form stays on the word.
bool SpellCheckerWordForm::ApplyChange(bool all) {
  if (!SentenceEdited()) return SpellCheckerCustomSpellingForm::ApplyChange(all);
  if (all) {
    Checker().Ui().show_information
        ? Checker().Ui().show_information(SpellCheckerStr(Id::SpellCheckerNotUseChangeAll))
        : void();
    return false;
  }
  static_cast<SpellCheckerWordCheckMode&>(Mode()).ChangeSentence(
      FromQString(sentence_->toPlainText()));
  return true;
}

// --- Spelling options -----------------------------------------------------------------------

SpellCheckerSpellingOptionsForm::SpellCheckerSpellingOptionsForm(CustomSpellChecker& checker,
                                                                 QWidget* parent)
    : QDialog(parent), checker_(checker) {
  setWindowTitle(Str(Id::SpellCheckerSpellingOptionsFormCaption));
  working_.Assign(checker.SpellingOptions());
  const SpellCheckerSpellingOptions& o = working_;
  auto* general = new QGroupBox(Str(Id::SpellCheckerSpellingOptionsGeneralOptionsGroupBox), this);
  auto* general_layout = new QVBoxLayout(general);
  // The position in this vector is the link between a box and its option: accept reads the boxes
  // back by index. A rule that is added or moved must change in both places.
  ignore_boxes_ = {
      Check(Id::SpellCheckerIgnoreUpperCaseWords, o.IgnoreUpperCaseWords(), general),
      Check(Id::SpellCheckerIgnoreMixedCaseWords, o.IgnoreMixedCaseWords(), general),
      Check(Id::SpellCheckerIgnoreWordsWithNumbers, o.IgnoreWordsWithNumbers(), general),
      Check(Id::SpellCheckerIgnoreRepeatedWords, o.IgnoreRepeatedWords(), general),
      Check(Id::SpellCheckerIgnoreEmails, o.IgnoreEmails(), general),
      Check(Id::SpellCheckerIgnoreUrls, o.IgnoreUrls(), general),
  };
  for (QCheckBox* box : ignore_boxes_) general_layout->addWidget(box);

  auto* international =
      new QGroupBox(Str(Id::SpellCheckerSpellingOptionsInternationalDictionariesGroupBox), this);
  auto* international_layout = new QVBoxLayout(international);
  international_layout->addWidget(
      new QLabel(Str(Id::SpellCheckerSpellingOptionsInternationalDictionariesText), international));
  dictionaries_ = new QListWidget(international);
  for (int32_t i = 0; i < checker.DictionaryCount(); ++i) {
    CustomSpellCheckerDictionary* dictionary = checker.GetDictionary(i);
    // User word lists are skipped, so a row number is not a dictionary index; the index is stored
    // with the row instead. If dictionary 0 is a user list, row 0 stands for dictionary 1.
    if (dictionary == nullptr || dynamic_cast<UserSpellCheckerDictionary*>(dictionary)) continue;
    auto* row = new QListWidgetItem(ToQString(dictionary->GetDisplayName()), dictionaries_);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    row->setCheckState(dictionary->Enabled() ? Qt::Checked : Qt::Unchecked);
    row->setData(Qt::UserRole, i);
  }
  international_layout->addWidget(dictionaries_);

  auto* custom =
      new QGroupBox(Str(Id::SpellCheckerSpellingOptionsEditCustomDictionaryGroupBox), this);
  auto* custom_layout = new QHBoxLayout(custom);
  custom_layout->addWidget(
      new QLabel(Str(Id::SpellCheckerSpellingOptionsEditCustomDictionaryText), custom), 1);
  edit_custom_ = Button(Id::SpellCheckerEditButton, custom);
  edit_custom_->setEnabled(checker.FindFirstEnabledUserDictionary() != nullptr);
  custom_layout->addWidget(edit_custom_);
  // The word list is looked up again on each click, as the one found at construction may no longer
  // be the first enabled. The edit is separate from this form's working copy, so cancelling here
  // does not take back words saved there.
  connect(edit_custom_, &QPushButton::clicked, this, [this] {
    if (UserSpellCheckerDictionary* user = checker_.FindFirstEnabledUserDictionary()) {
      checker_.ShowCustomDictionaryDialog(*user);
    }
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(general);
  layout->addWidget(international);
  layout->addWidget(custom);
  layout->addWidget(OkCancel(*this));
}

void SpellCheckerSpellingOptionsForm::accept() {
  working_.SetIgnoreUpperCaseWords(ignore_boxes_[0]->isChecked());
  working_.SetIgnoreMixedCaseWords(ignore_boxes_[1]->isChecked());
  working_.SetIgnoreWordsWithNumbers(ignore_boxes_[2]->isChecked());
  working_.SetIgnoreRepeatedWords(ignore_boxes_[3]->isChecked());
  working_.SetIgnoreEmails(ignore_boxes_[4]->isChecked());
  working_.SetIgnoreUrls(ignore_boxes_[5]->isChecked());
  checker_.SetSpellingOptions(working_);
  // The stored index is resolved against the checker again, so its dictionaries must keep their
  // order while the dialog is open. A dictionary that is switched on is loaded now if it was not
  // yet; switching one off does not unload it here.
  for (int row = 0; row < dictionaries_->count(); ++row) {
    const QListWidgetItem* item = dictionaries_->item(row);
    CustomSpellCheckerDictionary* dictionary =
        checker_.GetDictionary(item->data(Qt::UserRole).toInt());
    if (dictionary == nullptr) continue;
    const bool enabled = item->checkState() == Qt::Checked;
    dictionary->SetEnabled(enabled);
    if (enabled && !dictionary->Loaded()) dictionary->Load();
  }
  QDialog::accept();
}

// --- Autocorrect options --------------------------------------------------------------------

SpellCheckerAutoCorrectOptionsForm::SpellCheckerAutoCorrectOptionsForm(
    SpellCheckerAutoCorrectOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(Str(Id::SpellCheckerAutoCorrectOptionsFormCaption));
  CopyAutoCorrectOptions(working_, options);
  const SpellCheckerAutoCorrectOptions& o = working_;
  // Index 0 and the last index have their own places in the layout, above and below the rest, and
  // accept maps all seven by position. The order here must match both.
  option_boxes_ = {
      Check(Id::SpellCheckerActive, o.Active(), this),
      Check(Id::SpellCheckerAutoCorrectCorrectInitialCaps, o.CorrectInitialCaps(), this),
      Check(Id::SpellCheckerAutoCorrectCorrectSentenceCaps, o.CorrectSentenceCaps(), this),
      Check(Id::SpellCheckerAutoCorrectCorrectCapsLock, o.CorrectCapsLock(), this),
      Check(Id::SpellCheckerAutoCorrectDisableCapsLock, o.DisableCapsLock(), this),
      Check(Id::SpellCheckerAutoCorrectReplaceTextAsYouType, o.ReplaceTextAsYouType(), this),
      Check(Id::SpellCheckerAutoCorrectAutomaticallyUseSuggestions, o.AutomaticallyUseSuggestions(),
            this),
  };
  exceptions_ = Button(Id::SpellCheckerExceptionsButton, this);
  replace_ = new QLineEdit(this);
  with_ = new QLineEdit(this);
  replacements_ = new QListWidget(this);
  add_ = Button(Id::SpellCheckerAddButton, this);
  delete_ = Button(Id::SpellCheckerDeleteButton, this);
  FillReplacements();

  // The exceptions dialog receives this dialog's copy, not the checker's options. Its OK writes
  // into working_, and those lists reach the real options only if this dialog is accepted as well.
  // An empty entry in the table makes the button do nothing.
  connect(exceptions_, &QPushButton::clicked, this, [this] {
    if (CurrentSpellCheckerForms().auto_correct_exceptions) {
      CurrentSpellCheckerForms().auto_correct_exceptions(working_);
    }
  });
  connect(add_, &QPushButton::clicked, this, [this] { AddReplacement(); });
  connect(delete_, &QPushButton::clicked, this, [this] {
    const QListWidgetItem* item = replacements_->currentItem();
    if (item == nullptr) return;
    working_.Replacements().Remove(FromQString(item->data(Qt::UserRole).toString()));
    FillReplacements();
  });
  // The row doubles as the index into the replacements, which holds because FillReplacements adds
  // them in list order and the widget does not sort. The range test covers -1, reported when no
  // row is current. Setting the text also triggers the handler below, which updates the add
  // button.
  connect(replacements_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0 || row >= working_.Replacements().Count()) return;
    const SpellCheckerReplacement& item = working_.Replacements().GetItem(row);
    replace_->setText(ToQString(item.Text()));
    with_->setText(ToQString(item.Replacement()));
  });
  // The button reads Replace while the typed text already has an entry.
  connect(replace_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const bool exists = working_.Replacements().FindReplacement(FromQString(text)) != nullptr;
    add_->setText(Str(exists ? Id::SpellCheckerReplaceButton : Id::SpellCheckerAddButton));
  });

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(option_boxes_[0]);
  top->addStretch();
  top->addWidget(exceptions_);
  layout->addLayout(top);
  // With seven boxes this places indices 1 to 5; box 0 is already in the top row and box 6 goes
  // below the buttons.
  for (size_t i = 1; i < option_boxes_.size() - 1; ++i) layout->addWidget(option_boxes_[i]);
  auto* labels = new QHBoxLayout;
  labels->addWidget(new QLabel(Str(Id::SpellCheckerAutoCorrectReplace), this));
  labels->addWidget(new QLabel(Str(Id::SpellCheckerAutoCorrectWith), this));
  layout->addLayout(labels);
  auto* edits = new QHBoxLayout;
  edits->addWidget(replace_);
  edits->addWidget(with_);
  layout->addLayout(edits);
  layout->addWidget(replacements_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(add_);
  buttons->addWidget(delete_);
  layout->addLayout(buttons);
  layout->addWidget(option_boxes_.back());
  layout->addWidget(OkCancel(*this));
}

// Rebuilds every row after each edit, which keeps rows and list indices equal. The visible text
// joins both parts with a tab, as in "teh", tab, "the", while the key is kept apart in UserRole so
// that Delete need not split the text.
void SpellCheckerAutoCorrectOptionsForm::FillReplacements() {
  replacements_->clear();
  for (int32_t i = 0; i < working_.Replacements().Count(); ++i) {
    const SpellCheckerReplacement& item = working_.Replacements().GetItem(i);
    auto* row =
        new QListWidgetItem(ToQString(item.Text() + u"\t" + item.Replacement()), replacements_);
    row->setData(Qt::UserRole, ToQString(item.Text()));
  }
}

// Only the text to be replaced is trimmed; the replacement keeps its spaces as typed. Nothing
// happens if either is empty. The same call serves both captions of the button, Add and Replace.
void SpellCheckerAutoCorrectOptionsForm::AddReplacement() {
  const std::u16string text = FromQString(replace_->text().trimmed());
  const std::u16string replacement = FromQString(with_->text());
  if (text.empty() || replacement.empty()) return;
  working_.Replacements().Add(text, replacement);
  FillReplacements();
  replace_->clear();
  with_->clear();
}

// Replacements and exceptions are already in working_, put there as the user edited them; only the
// check boxes are collected here. The complete copy then goes to the caller's options in one step.
void SpellCheckerAutoCorrectOptionsForm::accept() {
  working_.SetActive(option_boxes_[0]->isChecked());
  working_.SetCorrectInitialCaps(option_boxes_[1]->isChecked());
  working_.SetCorrectSentenceCaps(option_boxes_[2]->isChecked());
  working_.SetCorrectCapsLock(option_boxes_[3]->isChecked());
  working_.SetDisableCapsLock(option_boxes_[4]->isChecked());
  working_.SetReplaceTextAsYouType(option_boxes_[5]->isChecked());
  working_.SetAutomaticallyUseSuggestions(option_boxes_[6]->isChecked());
  CopyAutoCorrectOptions(options_, working_);
  QDialog::accept();
}

// --- Autocorrect exceptions -----------------------------------------------------------------

SpellCheckerAutoCorrectExceptionsForm::SpellCheckerAutoCorrectExceptionsForm(
    SpellCheckerAutoCorrectOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(Str(Id::SpellCheckerAutoCorrectExceptionsFormCaption));
  // Takes a copy of everything, although only the exception lists are edited here. On OK the flags
  // and replacements are written back with the values they had when the dialog opened.
  CopyAutoCorrectOptions(working_, options);
  auto* tabs = new QTabWidget(this);
  BuildPage(pages_[0], working_.FirstLetterExceptions(), *tabs,
            SpellCheckerStr(Id::SpellCheckerFirstLetterExceptions));
  BuildPage(pages_[1], working_.InitialCapsExceptions(), *tabs,
            SpellCheckerStr(Id::SpellCheckerInitialCapsExceptions));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(OkCancel(*this));
}

// The handlers keep a pointer to the page and a reference to the list, so both must live as long
// as the dialog; the constructor passes members for that reason. The page must also be an element
// of pages_, since its address decides which of the two sets of captions it gets.
void SpellCheckerAutoCorrectExceptionsForm::BuildPage(Page& page,
                                                      SpellCheckerAutoCorrectExceptions& list,
                                                      QTabWidget& tabs,
                                                      const std::u16string& caption) {
  auto* widget = new QWidget(&tabs);
  page.edit = new QLineEdit(widget);
  page.list = new QListWidget(widget);
  const bool first = &page == &pages_[0];
  page.add = Button(first ? Id::SpellCheckerAddButton : Id::SpellCheckerAddButton1, widget);
  page.remove =
      Button(first ? Id::SpellCheckerDeleteButton1 : Id::SpellCheckerDeleteButton2, widget);
  page.auto_include = Check(first ? Id::SpellCheckerAutoInclude : Id::SpellCheckerAutoInclude1,
                            list.AutoInclude(), widget);
  Fill(page, list);
  const Page* shown = &page;
  connect(page.add, &QPushButton::clicked, this, [shown, &list] {
    const std::u16string text = FromQString(shown->edit->text().trimmed());
    if (text.empty()) return;
    // The list's add rule refuses or normalises the text ("Jan" keeps "jan.").
    list.Add(text);
    Fill(*shown, list);
    shown->edit->clear();
  });
  connect(page.remove, &QPushButton::clicked, this, [shown, &list] {
    const QListWidgetItem* item = shown->list->currentItem();
    if (item == nullptr) return;
    list.Delete(FromQString(item->text()));
    Fill(*shown, list);
  });
  // Written to the working copy as soon as it is toggled, so accept has no box to read. Cancel
  // still discards it along with the copy.
  connect(page.auto_include, &QCheckBox::toggled, this,
          [&list](bool on) { list.SetAutoInclude(on); });
  connect(page.list, &QListWidget::currentTextChanged, page.edit, &QLineEdit::setText);
  auto* layout = new QVBoxLayout(widget);
  auto* row = new QHBoxLayout;
  row->addWidget(page.edit, 1);
  row->addWidget(page.add);
  row->addWidget(page.remove);
  layout->addLayout(row);
  layout->addWidget(page.list);
  layout->addWidget(page.auto_include);
  tabs.addTab(widget, ToQString(caption));
}

void SpellCheckerAutoCorrectExceptionsForm::Fill(const Page& page,
                                                 const SpellCheckerAutoCorrectExceptions& list) {
  page.list->clear();
  for (int32_t i = 0; i < list.Count(); ++i) page.list->addItem(ToQString(list.GetException(i)));
}

void SpellCheckerAutoCorrectExceptionsForm::accept() {
  CopyAutoCorrectOptions(options_, working_);
  QDialog::accept();
}

// --- The user word list ---------------------------------------------------------------------

CustomDictionaryForm::CustomDictionaryForm(UserSpellCheckerDictionary& dictionary, QWidget* parent)
    : QDialog(parent), dictionary_(dictionary) {
  setWindowTitle(Str(Id::SpellCheckerCustomDictionaryFormCaption));
  word_ = new QLineEdit(this);
  words_ = new QListWidget(this);
  // The list widget itself is the working copy: the dictionary is read once here and not touched
  // again before accept. With sorting on, a new word moves to its place, and the words are later
  // handed back in the order shown.
  words_->setSortingEnabled(true);
  for (const std::u16string& word : dictionary.SaveToStrings()) words_->addItem(ToQString(word));
  add_ = Button(Id::SpellCheckerAddButton, this);
  delete_ = Button(Id::SpellCheckerDeleteButton, this);
  connect(add_, &QPushButton::clicked, this, [this] {
    const QString word = word_->text().trimmed();
    // The exact match is case-sensitive, so "Jan" and "jan" can both be listed. A word that is
    // already present stays in the edit, which is cleared only after an addition.
    if (word.isEmpty() || !words_->findItems(word, Qt::MatchExactly).isEmpty()) return;
    words_->addItem(word);
    word_->clear();
  });
  // Deleting a list item also takes it out of its widget, and with no current row this deletes a
  // null pointer, which does nothing.
  connect(delete_, &QPushButton::clicked, this, [this] { delete words_->currentItem(); });
  connect(words_, &QListWidget::currentTextChanged, word_, &QLineEdit::setText);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(word_, 1);
  row->addWidget(add_);
  row->addWidget(delete_);
  layout->addLayout(row);
  layout->addWidget(words_);
  layout->addWidget(OkCancel(*this));
}

// Passes the complete list to the dictionary rather than the individual additions and removals.
void CustomDictionaryForm::accept() {
  std::vector<std::u16string> words;
  words.reserve(static_cast<size_t>(words_->count()));
  for (int row = 0; row < words_->count(); ++row)
    words.push_back(FromQString(words_->item(row)->text()));
  dictionary_.LoadFromStrings(words);
  QDialog::accept();
}

// --- The entries ----------------------------------------------------------------------------

namespace {

// Shows the form over its subject modally, over the active window.
template <typename Form, typename Subject>
std::function<int32_t(Subject&)> ModalEntry() {
  // The form lives on the stack for the length of the call, and the subject is held by reference,
  // so it must outlive the modal loop. The parent is looked up when the entry runs, so a dialog
  // opened from another dialog appears over that one.
  return [](Subject& subject) {
    Form form(subject, QApplication::activeWindow());
    return RunModal(form);
  };
}

}  // namespace

// Builds a fresh set on every call and leaves the shared table alone, so it can be used to restore
// entries that were replaced.
SpellCheckerForms DefaultSpellCheckerForms() {
  SpellCheckerForms forms;
  forms.outlook_spelling = ModalEntry<SpellCheckerOutlookForm, CustomSpellChecker>();
  forms.word_spelling = ModalEntry<SpellCheckerWordForm, CustomSpellChecker>();
  forms.spelling_options = ModalEntry<SpellCheckerSpellingOptionsForm, CustomSpellChecker>();
  forms.auto_correct_options =
      ModalEntry<SpellCheckerAutoCorrectOptionsForm, SpellCheckerAutoCorrectOptions>();
  forms.auto_correct_exceptions =
      ModalEntry<SpellCheckerAutoCorrectExceptionsForm, SpellCheckerAutoCorrectOptions>();
  forms.custom_dictionary = ModalEntry<CustomDictionaryForm, UserSpellCheckerDictionary>();
  return forms;
}

// One table for the whole program, created at the first call. It is returned by reference, so an
// entry assigned here takes effect the next time that dialog is opened through the table.
SpellCheckerForms& CurrentSpellCheckerForms() {
  static SpellCheckerForms forms = DefaultSpellCheckerForms();
  return forms;
}

}  // namespace qw::qt
