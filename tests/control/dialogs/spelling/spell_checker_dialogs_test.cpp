/*
 * Runs spelling checks and option dialogs with the user's part played by code. The checker tests
 * hand ScriptSpellingDialog a script for one form class, then call Check on a string; the script
 * works the form's buttons, and afterwards the test compares the string, LastDialogResult and the
 * collected messages_. The editing tests build a form directly and end it with accept or reject,
 * and where they loop over ok the reject pass comes first, so the accept pass starts from
 * unchanged data. Both suite names stand for one fixture, QtSpellingTest, and share its checker_,
 * messages_ and confirm_answer_.
 */
#include "control/dialogs/spelling/spell_checker_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "control/dialogs/spelling/qt_spelling_fixture.h"
#include "spelling/core/spell_checker_strings.h"
#include "spelling/dictionaries/word_list_dictionary.h"

namespace qw::testing {
namespace {

using qt::SpellCheckerOutlookForm;
using qt::SpellCheckerWordForm;
using Id = SpellCheckerStringId;

// Takes expected captions from the string table by id, so a reworded text does not break the
// tests.
QString Str(Id id) { return ToQString(SpellCheckerStr(id)); }

// Keeps the list's display order and any duplicates, so comparing with a vector checks order as
// well as content; an empty list gives an empty vector.
std::vector<QString> Rows(const QListWidget& list) {
  std::vector<QString> rows;
  for (int i = 0; i < list.count(); ++i) rows.push_back(list.item(i)->text());
  return rows;
}

// Matches the whole item text. When the word is not offered it returns false and leaves the
// current item as it was, so callers should assert the result before pressing a button that
// depends on the selection.
bool SelectSuggestion(QListWidget& list, const QString& word) {
  const auto found = list.findItems(word, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  list.setCurrentItem(found.front());
  return true;
}

using SpellingDialogs = QtSpellingTest;

// One form serves the whole check: Change on "Helo" moves it on to "wrld", and Ignore on that
// leaves no further word, which ends the check with OK and the completion message.
TEST_F(SpellingDialogs, TheOutlookKindChangesAndIgnoresThroughItsButtons) {
  ScriptSpellingDialog<SpellCheckerOutlookForm>([](SpellCheckerOutlookForm& form) {
    EXPECT_EQ(form.windowTitle(), Str(Id::SpellCheckerSpellingFormCaption));
    EXPECT_EQ(form.WordLabel()->text(), Str(Id::SpellCheckerNotInDictionary));
    EXPECT_EQ(form.WordEdit()->text(), "Helo");
    EXPECT_FALSE(form.Suggestions()->findItems("Hello", Qt::MatchExactly).isEmpty());
    // The replacement box starts with the first suggestion. The script types "Hello" over it, so
    // the result does not depend on how the suggestions are ordered.
    EXPECT_EQ(form.ChangeToEdit()->text(), form.Suggestions()->item(0)->text());
    EXPECT_FALSE(form.UndoButton()->isEnabled());
    form.ChangeToEdit()->setText("Hello");
    form.ChangeButton()->click();
    // The click has already moved the form to the next word when it returns, and the change just
    // made is what enables Undo.
    EXPECT_EQ(form.WordEdit()->text(), "wrld");
    EXPECT_TRUE(form.UndoButton()->isEnabled());
    form.IgnoreButton()->click();
  });
  std::u16string text = u"Helo wrld.";
  checker_->Check(text);
  EXPECT_EQ(text, u"Hello wrld.");
  EXPECT_EQ(checker_->LastDialogResult(), kModalResultOk);
  EXPECT_EQ(messages_,
            std::vector<std::u16string>{SpellCheckerStr(Id::SpellCheckerSpellingComplete)});
}

// Cancel comes at the first of two misspellings, so neither is changed and no message is
// collected.
TEST_F(SpellingDialogs, CancelEndsTheCheckWithoutTheCompletionMessage) {
  ScriptSpellingDialog<SpellCheckerOutlookForm>(
      [](SpellCheckerOutlookForm& form) { form.CancelButton()->click(); });
  std::u16string text = u"Helo wrld.";
  checker_->Check(text);
  EXPECT_EQ(text, u"Helo wrld.");
  EXPECT_EQ(checker_->LastDialogResult(), kModalResultCancel);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SpellingDialogs, AnUnknownTypedReplacementIsUsedOnlyWhenTheUserAgrees) {
  for (bool agree : {false, true}) {
    // confirm_answer_ is the reply to the question about the unknown word. The messages of the
    // first pass are cleared because front() below would otherwise find the old question again.
    confirm_answer_ = agree;
    messages_.clear();
    ScriptSpellingDialog<SpellCheckerOutlookForm>([](SpellCheckerOutlookForm& form) {
      form.ChangeToEdit()->setText("Zzqxv");
      form.ChangeButton()->click();
      // A result of 0 means the form is still open, as after a refusal, so the script has to
      // cancel it. After an agreed change the only word is done and the form must not be
      // cancelled.
      if (form.result() == 0) form.CancelButton()->click();
    });
    std::u16string text = u"Helo";
    checker_->Check(text);
    EXPECT_EQ(text, agree ? u"Zzqxv" : u"Helo");
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.front(), SpellCheckerStr(Id::SpellCheckerConfirmUseUnknownWord));
  }
}

TEST_F(SpellingDialogs, TheWordKindShowsTheSentenceAndUndoesAndChangesIt) {
  checker_->SetSpellingFormType(SpellCheckerSpellingFormType::Word);
  ScriptSpellingDialog<SpellCheckerWordForm>([this](SpellCheckerWordForm& form) {
    EXPECT_EQ(form.SentenceEdit()->toPlainText(), "Ths is a tst.");
    // An ASSERT inside the lambda leaves the lambda alone, not the test body, so a missing
    // suggestion stops the script before its clicks.
    ASSERT_TRUE(SelectSuggestion(*form.Suggestions(), "This"));
    form.ChangeButton()->click();
    // The next misspelling, "tst", stands in the same sentence, so the box shows that sentence
    // again with its first word corrected.
    EXPECT_EQ(form.SentenceEdit()->toPlainText(), "This is a tst.");
    // Undo puts the first word back and shows it again.
    form.UndoButton()->click();
    EXPECT_EQ(form.SentenceEdit()->toPlainText(), "Ths is a tst.");
    EXPECT_FALSE(form.UndoButton()->isEnabled());
    // An edited sentence cannot be changed everywhere; Change takes it whole.
    form.SentenceEdit()->setPlainText("This is a test.");
    form.ChangeAllButton()->click();
    EXPECT_EQ(messages_,
              std::vector<std::u16string>{SpellCheckerStr(Id::SpellCheckerNotUseChangeAll)});
    // The refused Change All leaves the form open, which the result of 0 shows, and the edited
    // text stays for the Change that follows.
    EXPECT_EQ(form.result(), 0);
    form.ChangeButton()->click();
  });
  std::u16string text = u"Ths is a tst.";
  checker_->Check(text);
  // The single Change took over both corrections typed into the sentence, so "tst" was never asked
  // about on its own.
  EXPECT_EQ(text, u"This is a test.");
  EXPECT_EQ(checker_->LastDialogResult(), kModalResultOk);
}

TEST_F(SpellingDialogs, ARepeatedWordIsDeleted) {
  // Set here so that the repeated "the" is reported whatever the option's starting value is.
  checker_->SpellingOptions().SetIgnoreRepeatedWords(false);
  ScriptSpellingDialog<SpellCheckerOutlookForm>([](SpellCheckerOutlookForm& form) {
    EXPECT_EQ(form.WordLabel()->text(), Str(Id::SpellCheckerRepeatedWord));
    // Change and Delete are one button whose caption follows the kind of error, so the script
    // clicks ChangeButton to delete.
    EXPECT_EQ(form.ChangeButton()->text(), Str(Id::SpellCheckerDeleteButton));
    EXPECT_FALSE(form.AddButton()->isEnabled());
    form.ChangeButton()->click();
  });
  std::u16string text = u"the the cat";
  checker_->Check(text);
  EXPECT_EQ(text, u"the  cat");  // the word goes, the spaces around it stay
}

// The first half runs without a user dictionary, where Add is disabled; AddUser supplies one, and
// the second half can then add a word.
TEST_F(SpellingDialogs, AddNeedsAnEnabledUserListAndAutoCorrectRemembersThePair) {
  ScriptSpellingDialog<SpellCheckerOutlookForm>([](SpellCheckerOutlookForm& form) {
    EXPECT_FALSE(form.AddButton()->isEnabled());
    form.ChangeToEdit()->setText("Hello");
    form.AutoCorrectButton()->click();
  });
  std::u16string text = u"Helo";
  checker_->Check(text);
  EXPECT_EQ(text, u"Hello");
  // The auto-correct button both changes the text and stores the pair under the misspelled word.
  // The lookup gives null when there is no pair, hence the assertion before it is read.
  const SpellCheckerReplacement* pair =
      checker_->AutoCorrectOptions().Replacements().FindReplacement(u"Helo");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Replacement(), u"Hello");

  AddUser();
  ScriptSpellingDialog<SpellCheckerOutlookForm>([](SpellCheckerOutlookForm& form) {
    ASSERT_TRUE(form.AddButton()->isEnabled());
    form.AddButton()->click();
  });
  text = u"Qwobrant";
  checker_->Check(text);
  // Adding accepts the word as typed: the text stays and the checker now finds the word valid.
  EXPECT_EQ(text, u"Qwobrant");
  EXPECT_TRUE(checker_->IsValidWord(u"Qwobrant"));
}

TEST_F(SpellingDialogs, OptionsOpensTheSpellingOptionsOverTheChecker) {
  int opened = 0;
  // The hook takes the place of the options dialog and counts through a reference to a local, so
  // it may be called only while this test runs. Its cancel result leaves the spelling form open
  // for the CancelButton click.
  qt::CurrentSpellCheckerForms().spelling_options = [&opened](CustomSpellChecker&) {
    ++opened;
    return kModalResultCancel;
  };
  ScriptSpellingDialog<SpellCheckerOutlookForm>([](SpellCheckerOutlookForm& form) {
    form.OptionsButton()->click();
    form.CancelButton()->click();
  });
  std::u16string text = u"Helo";
  checker_->Check(text);
  EXPECT_EQ(opened, 1);
}

TEST_F(SpellingDialogs, TheDefaultEntriesRunModallyAndCancelAsTwo) {
  // The real modal loop: the open dialog is found and cancelled from the event loop.
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      static_cast<QDialog*>(modal)->reject();
    }
  });
  // This call returns only after the dialog has closed, so the cancelling step has to be queued
  // before it.
  EXPECT_EQ(checker_->ShowAutoCorrectOptionsDialog(), kModalResultCancel);
}

using EditingDialogs = QtSpellingTest;

// Box 0 is the upper-case option, which starts on, and box 3 the repeated-word option, which
// starts off. Both are flipped in each pass: reject leaves on/off, accept gives off/on.
TEST_F(EditingDialogs, SpellingOptionsWriteBackOnlyOnOk) {
  int notified = 0;
  checker_->SpellingOptions().AddChangedHandler([&notified] { ++notified; });
  AddUser();
  for (bool ok : {false, true}) {
    qt::SpellCheckerSpellingOptionsForm form(*checker_);
    ASSERT_EQ(form.IgnoreBoxes().size(), 6u);
    EXPECT_EQ(form.IgnoreBoxes()[0]->text(), Str(Id::SpellCheckerIgnoreUpperCaseWords));
    EXPECT_EQ(Rows(*form.Dictionaries()).size(), 1u);  // en_US; never the user word list
    EXPECT_TRUE(form.EditCustomDictionaryButton()->isEnabled());
    form.IgnoreBoxes()[0]->setChecked(false);
    form.IgnoreBoxes()[3]->setChecked(true);
    ok ? form.accept() : form.reject();
    EXPECT_EQ(checker_->SpellingOptions().IgnoreUpperCaseWords(), !ok);
    EXPECT_EQ(checker_->SpellingOptions().IgnoreRepeatedWords(), ok);
  }
  // Two options change on accept, yet the handler runs once, and the rejected pass does not run it
  // at all.
  EXPECT_EQ(notified, 1);
}

TEST_F(EditingDialogs, AutoCorrectOptionsEditACopyOfTheList) {
  SpellCheckerAutoCorrectOptions& options = checker_->AutoCorrectOptions();
  int exceptions_opened = 0;
  qt::CurrentSpellCheckerForms().auto_correct_exceptions =
      [&](SpellCheckerAutoCorrectOptions& subject) {
        EXPECT_NE(&subject, &options);  // the dialog's working copy
        ++exceptions_opened;
        return kModalResultCancel;
      };
  // Rejecting first also proves the copy: if "teh" had leaked into the options, the second pass
  // would find the button captioned Replace instead of Add.
  for (bool ok : {false, true}) {
    qt::SpellCheckerAutoCorrectOptionsForm form(options);
    form.ReplaceEdit()->setText("teh");
    form.WithEdit()->setText("the");
    EXPECT_EQ(form.AddButton()->text(), Str(Id::SpellCheckerAddButton));
    form.AddButton()->click();
    form.ReplaceEdit()->setText("teh");
    // The caption follows the typed word: once "teh" is in the working list, typing it again
    // offers to replace that entry.
    EXPECT_EQ(form.AddButton()->text(), Str(Id::SpellCheckerReplaceButton));
    // Set to the opposite of the current value, so an accepted form must show a difference
    // whatever the default is.
    form.OptionBoxes()[5]->setChecked(!options.ReplaceTextAsYouType());
    form.ExceptionsButton()->click();
    const bool before = options.ReplaceTextAsYouType();
    ok ? form.accept() : form.reject();
    EXPECT_EQ(options.Replacements().FindReplacement(u"teh") != nullptr, ok);
    EXPECT_EQ(options.ReplaceTextAsYouType() != before, ok);
  }
  EXPECT_EQ(exceptions_opened, 2);
}

TEST_F(EditingDialogs, ExceptionListsTakeWhatTheirAddRulesAllow) {
  struct Row {
    int page;
    const char* typed;
    std::vector<QString> listed;
  };
  // Page 0 lists "Jan" in lower case with a period added and takes nothing for "e.g"; page 1 turns
  // "cDs" into "CDs".
  const Row kRows[] = {
      {0, "Jan", {"jan."}},
      {0, "e.g", {}},
      {1, "cDs", {"CDs"}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.typed);
    SpellCheckerAutoCorrectOptions& options = checker_->AutoCorrectOptions();
    // Both lists are emptied so that entries already in the options do not appear among the
    // expected rows.
    options.FirstLetterExceptions().Clear();
    options.InitialCapsExceptions().Clear();
    qt::SpellCheckerAutoCorrectExceptionsForm form(options);
    const auto& page = form.GetPage(row.page);
    page.edit->setText(row.typed);
    page.add->click();
    EXPECT_EQ(Rows(*page.list), row.listed);
    // The form already shows the new entry while the options still hold nothing; accept copies it
    // over.
    EXPECT_EQ(options.FirstLetterExceptions().Count() + options.InitialCapsExceptions().Count(), 0);
    form.accept();
    auto& list = row.page == 0 ? options.FirstLetterExceptions() : options.InitialCapsExceptions();
    EXPECT_EQ(list.Count(), static_cast<int32_t>(row.listed.size()));
  }
}

TEST_F(EditingDialogs, TheCustomDictionaryChangesTheUserListOnlyOnOk) {
  UserSpellCheckerDictionary& user = AddUser();
  user.AddWord(u"alphaword");
  for (bool ok : {false, true}) {
    qt::CustomDictionaryForm form(user);
    EXPECT_EQ(Rows(*form.Words()), std::vector<QString>{"alphaword"});
    form.WordEdit()->setText("zetaword");
    form.AddButton()->click();
    // Row 0 is still "alphaword" after the addition, so deleting it leaves the new word alone in
    // the list.
    form.Words()->setCurrentRow(0);
    form.DeleteButton()->click();
    EXPECT_EQ(Rows(*form.Words()), std::vector<QString>{"zetaword"});
    if (!ok) {
      form.reject();
      EXPECT_EQ(user.SaveToStrings(), std::vector<std::u16string>{u"alphaword"});
      continue;
    }
    form.accept();
    EXPECT_EQ(user.SaveToStrings(), std::vector<std::u16string>{u"zetaword"});
    // The checker looks words up in this same user dictionary, so an accepted edit counts at once
    // for both the added and the deleted word.
    EXPECT_TRUE(checker_->IsValidWord(u"zetaword"));
    EXPECT_FALSE(checker_->IsValidWord(u"alphaword"));
  }
}

}  // namespace
}  // namespace qw::testing
