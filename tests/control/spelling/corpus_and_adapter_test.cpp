/*
 * Compares the words the control's spell checker marks in a corpus document with those the
 * hunspell program lists for the same text, then drives the spelling dialog and its adapter. The
 * corpus tests load text, check all pages through ShowAndCheck and read the result back from the
 * story and the page rows. They need the file under QW_CORPUS_DIR, the hunspell program and its
 * en_US dictionary. Pages are shared with the formatter's worker thread, so a page's flag is
 * changed between BeginDocumentUpdate and EndDocumentUpdate. The adapter tests use short texts
 * whose log positions can be counted by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "../server/recording_owner.h"
#include "base/utf.h"
#include "control/spelling/document_position.h"
#include "control/spelling/spell_checker_rich_edit_control_adapter.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_check_modes.h"
#include "spelling_fixture.h"

namespace qw {
namespace {

class CorpusSpellingTest : public testing::SpellingControlTest {
 protected:
  // The document's text, read by a document server without a layout: a whole document loaded
  // under a finished layout is the layout's own concern.
  static std::u16string CorpusText(const char* name) {
    const std::filesystem::path path = std::filesystem::path(QW_CORPUS_DIR) / name;
    testing::RecordingOwner owner;
    InnerRichEditDocumentServer server(owner);
    server.BeginInitialize();
    server.EndInitialize();
    server.LoadDocument(Utf8ToUtf16(path.string()));
    return server.Text();
  }
  // The words the hunspell program lists for the text.
  static std::set<std::string> HunspellMisspellings(const std::u16string& text) {
    // The process id keeps test processes running side by side from overwriting each other's text.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("qw_spelling_text_" + std::to_string(::getpid()) + ".txt");
    // The stream is a temporary that ends with this statement, so the text is flushed and the file
    // closed before hunspell opens it.
    std::ofstream(file) << Utf16ToUtf8(text);
    std::set<std::string> words;
    const std::string command = "hunspell -d en_US -l < '" + file.string() + "'";
    // A shell that finds no hunspell still opens a pipe and writes no words to it, so a missing
    // program shows up as an empty set and not as an error here.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string word(line);
        while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.pop_back();
        // The set drops repeats, so callers compare distinct words and not how often each occurs.
        if (!word.empty()) words.insert(word);
      }
      ::pclose(pipe);
    }
    std::filesystem::remove(file);
    return words;
  }
};

TEST_F(CorpusSpellingTest, ATableDocumentIsUnderlinedExactlyWhereHunspellFindsWords) {
  Load(CorpusText("docx/pandoc-golden-tables.docx"));
  ShowAndCheck(0, Layout().Pages().Count() - 1);
  std::set<std::string> ours;
  for (const std::u16string& word : Misspelled()) ours.insert(Utf16ToUtf8(word));
  const std::set<std::string> expected = HunspellMisspellings(Inner().Text());
  // Without this, an absent program and a checker that marks nothing would agree on two empty
  // sets.
  ASSERT_FALSE(expected.empty()) << "the hunspell program lists nothing";
  EXPECT_EQ(ours, expected);
  std::size_t boxes = 0;
  for (int32_t page = 0; page < Layout().Pages().Count(); ++page) boxes += ErrorBoxes(page).size();
  // Unlike the sets above, this counts every occurrence. It holds while no misspelling runs over
  // two rows, because such an interval gets a box on each row.
  EXPECT_EQ(boxes, Misspelled().size());
}

TEST_F(CorpusSpellingTest, ADialogCheckOfTheControlVisitsEachMisspellingAndAChangeIsOneUndoStep) {
  Load(CorpusText("docx/pandoc-golden-tables.docx"));
  ShowAndCheck(0, Layout().Pages().Count() - 1);
  const std::u16string before = Inner().Text();
  Model().Selections().Full()->SetStart(0);
  Model().Selections().Full()->SetEnd(0);
  std::vector<std::u16string> seen;
  int32_t unchecked_at_reset = -1;
  int32_t unchecked_after_reset = -1;
  // Starts as true so that a dialog that is never shown fails the EXPECT_FALSE below.
  bool page_checked_during_dialog = true;
  const auto dialog = [&](CustomSpellChecker& checker) {
    SpellCheckerDialogCheckMode& mode = *checker.DialogCheckMode();
    // While the dialog runs, the background check stands still and nothing resets the story.
    RichEditSpellCheckerManager& manager = Main().SpellCheckerManager();
    unchecked_at_reset = manager.UncheckedIntervals().Count();
    Formatter().SpellCheckerController().Reset();
    // Outside a dialog a reset makes the story unchecked again; an equal count before and after
    // shows that this one was held back.
    unchecked_after_reset = manager.UncheckedIntervals().Count();
    Formatter().BeginDocumentUpdate();
    // The page was complete after the first check, so clearing its flag gives the background check
    // something to do; the flag staying false proves that it stood still.
    Layout().Pages().GetItem(0)->SetCheckSpellingComplete(false);
    Formatter().EndDocumentUpdate();
    ShowAndCheck(0, 0);
    page_checked_during_dialog = Layout().Pages().GetItem(0)->CheckSpellingComplete();
    // The first misspelling is already current when the dialog opens, so it is handled before
    // moving on. GetNextMisspelledWord returns false when there is no further one.
    do {
      seen.push_back(mode.MisspelledWord());
      if (seen.back() == u"Sinple")
        mode.Change(u"Simple");
      else
        mode.Ignore();
    } while (mode.GetNextMisspelledWord());
    return kModalResultOk;
  };
  // Both dialog styles get the same handler, so the test does not depend on which of them the
  // checker shows.
  checker_->Ui().show_outlook_spelling_dialog = dialog;
  checker_->Ui().show_word_spelling_dialog = dialog;
  const int32_t history_before = Model().History().CurrentIndex();
  checker_->Check(&Controller()->ControlKey());

  std::set<std::string> visited;
  for (const std::u16string& word : seen) visited.insert(Utf16ToUtf8(word));
  // Hunspell is given the text from before the dialog, since the change has already removed
  // "Sinple" from the current one.
  EXPECT_EQ(visited, HunspellMisspellings(before));
  // Equal sizes mean that no word was stopped at twice.
  EXPECT_EQ(seen.size(), visited.size());
  EXPECT_EQ(unchecked_after_reset, unchecked_at_reset);
  EXPECT_FALSE(page_checked_during_dialog);
  const std::u16string after = Inner().Text();
  EXPECT_EQ(after.find(u"Sinple"), std::u16string::npos);
  EXPECT_NE(after.find(u"Simple"), std::u16string::npos);
  EXPECT_EQ(Model().History().CurrentIndex(), history_before + 1);
  Model().History().Undo();
  EXPECT_EQ(Inner().Text(), before);
}

// ---- The spelling dialog's adapter

using AdapterTest = testing::SpellingControlTest;

TEST_F(AdapterTest, ReplacingAWordMovesTheSpellingAreaBehindItAndClampsTheSelection) {
  Load(u"one tset two");
  ASSERT_NE(Controller(), nullptr);
  SpellCheckerRichEditControlAdapter adapter(Controller()->ControlKey());
  auto at = [&](int32_t log) {
    return DocumentPosition::Make(DocumentModelPosition::FromLogPosition(&Main(), log));
  };
  SpellCheckerPositionPtr start = at(4);
  SpellCheckerPositionPtr finish = at(8);
  SpellCheckerPositionPtr area_start = at(0);
  SpellCheckerPositionPtr area_finish = at(12);
  // "tset" at 4 to 8 becomes five letters, so positions behind the edit move by one: finish goes
  // from 8 to 9 and the area's finish from 12 to 13. The area's start lies before the edit and
  // stays 0.
  adapter.Replace(start, finish, u"tests", area_start, area_finish);
  EXPECT_EQ(Inner().Text(), u"one tests two");
  EXPECT_EQ(area_start->ToInteger(), 0);
  EXPECT_EQ(area_finish->ToInteger(), 13);
  EXPECT_EQ(finish->ToInteger(), 9);

  SpellCheckerPositionPtr same_start = at(4);
  SpellCheckerPositionPtr same_finish = at(9);
  // Putting in the word that is already there must leave the text and both finishes as they were.
  adapter.Replace(same_start, same_finish, u"tests", area_start, area_finish);
  EXPECT_EQ(Inner().Text(), u"one tests two");
  EXPECT_EQ(area_finish->ToInteger(), 13);
  EXPECT_EQ(same_finish->ToInteger(), 9);

  Selection& selection = *Model().Selections().Full();
  selection.SetStart(2);
  // Select All reaches past the final paragraph mark.
  selection.SetEnd(Main().DocumentEndLogPosition() + 1);
  SpellCheckerPositionPtr from;
  SpellCheckerPositionPtr to;
  adapter.GetSelection(from, to);
  EXPECT_EQ(from->ToInteger(), 2);
  EXPECT_EQ(to->ToInteger(), Main().DocumentEndLogPosition());
}

TEST_F(AdapterTest, TheDialogsPositionsHoldTheFormattersTokenWhileTheyReadTheStory) {
  Load(u"one tset two");
  ASSERT_NE(Controller(), nullptr);
  SpellCheckerRichEditControlAdapter adapter(Controller()->ControlKey());
  SpellCheckerPositionPtr start;
  SpellCheckerPositionPtr finish;
  adapter.GetSpellingBounds(start, finish);
  // GetNextWord writes the found word's bounds into its arguments, so copies go in and start and
  // finish keep the bounds of the whole area.
  SpellCheckerPositionPtr word_start = start;
  SpellCheckerPositionPtr word_finish = finish;
  ASSERT_TRUE(adapter.GetController()->GetNextWord(word_start, word_finish));
  SpellCheckerPositionPtr selection_start;
  SpellCheckerPositionPtr selection_finish;
  adapter.GetSelection(selection_start, selection_finish);
  // The bounds, the selection, the words found and what is made from them share one guard.
  const StoryReadGuardPtr guard = DocumentPosition::From(start)->Guard();
  ASSERT_NE(guard, nullptr);
  for (const SpellCheckerPositionPtr& position :
       {finish, word_start, word_finish, selection_start, word_finish->MoveBackward()})
    EXPECT_EQ(DocumentPosition::From(position)->Guard(), guard);
  // Held, the guard holds the formatter's token: taking it again is no longer the outermost take.
  ASSERT_TRUE(Formatter().SuspendWorkThread());
  Formatter().ResumeWorkThread();
  {
    const StoryReadScope read(guard.get());
    EXPECT_FALSE(Formatter().SuspendWorkThread());
    Formatter().ResumeWorkThread();
  }
  // Another thread (the worker, which holds the token already) reads through it untouched.
  std::thread([&] { const StoryReadScope read(guard.get()); }).join();
  // True again: leaving the scope above gave the token back.
  EXPECT_TRUE(Formatter().SuspendWorkThread());
  Formatter().ResumeWorkThread();
}

}  // namespace
}  // namespace qw
