// The find, replace and replace-all commands over a document: wrapping round the caret, replacing
// the current match, group references, protection, one undo step, the messages of the find
// dialog's handler, and an incorrect pattern.
#include "commands/search/find_replace_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/marks/piece_table_marks.h"
#include "search_test_control.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

using testing::SearchTestControl;
using testing::SelectRange;
using testing::StoryText;

struct Sel {
  int32_t start;
  int32_t end;
  friend bool operator==(const Sel&, const Sel&) = default;
};

std::ostream& operator<<(std::ostream& out, const Sel& sel) {
  return out << "[" << sel.start << ", " << sel.end << ")";
}

class FindReplaceTest : public ::testing::Test {
 protected:
  void Load(std::u16string_view text) {
    auto model = DocumentModel::Create();
    model->MainPieceTable()->InsertText(0, text);
    Use(std::move(model));
  }
  void LoadRtf(std::string_view body) {
    Use(ReadRtfDocument("{\\rtf1\\ansi " + std::string(body) + "}"));
  }
  void Use(std::unique_ptr<DocumentModel> model) {
    control_ = std::make_unique<SearchTestControl>(std::move(model));
    control_->Handler().SetDirection(TextSearchDirection::All);
  }

  DocumentModel& Model() { return control_->GetDocumentModel(); }
  SearchParameters& Parameters() { return Model().SearchParameters(); }
  void Select(int32_t start, int32_t end) { SelectRange(Model(), start, end); }
  Sel Selected() {
    const SimpleSelection& selection = Model().Selection();
    return {selection.NormalizedStart(), selection.NormalizedEnd()};
  }
  std::u16string Text() { return StoryText(Model()); }
  void Search(std::u16string search, std::u16string replace = {}, bool regex = false) {
    Parameters().SetSearchString(std::move(search));
    Parameters().SetReplaceString(std::move(replace));
    Parameters().SetUseRegularExpression(regex);
  }
  // The dialog's command of the action in its direction, run as the dialog runs it.
  void Run(SearchAction action) {
    std::unique_ptr<SearchCommandBase> command =
        control_->Handler().CreateCommand(*control_, action);
    control_->Handler().Execute(*command, Parameters().UseRegularExpression());
  }
  void Find() { Run(SearchAction::Find); }
  void Replace() { Run(SearchAction::Replace); }
  void ReplaceAll() { Run(SearchAction::ReplaceAll); }
  testing::RecordingMessageBoxes& Boxes() { return control_->Boxes(); }

  std::unique_ptr<SearchTestControl> control_;
};

TEST_F(FindReplaceTest, TheMatchUnderTheCaretIsFoundAfterTheWrap) {
  Load(u"abc xx");
  Select(1, 1);  // inside the only "abc"
  Search(u"abc");
  Find();
  EXPECT_EQ(Selected(), (Sel{0, 3}));
  EXPECT_TRUE(Boxes().questions.empty());  // the direction All goes on without asking

  // Searching down asks first, with the scope's and the result's sentences.
  Load(u"abc xx");
  control_->Handler().SetDirection(TextSearchDirection::Down);
  Select(1, 1);
  Search(u"abc");
  Find();
  EXPECT_EQ(Selected(), (Sel{0, 3}));
  ASSERT_EQ(Boxes().questions.size(), 1U);
  EXPECT_EQ(Boxes().questions[0],
            u"The end of the document has been reached. The search item was not found. Do you "
            u"want to start the search from the beginning of the document?");
}

TEST_F(FindReplaceTest, FindGoesForwardAndBackwardAndStopsWithoutAHandler) {
  Load(u"cat dog cat dog cat");
  Select(4, 4);
  Search(u"cat");
  Find();
  EXPECT_EQ(Selected(), (Sel{8, 11}));
  Find();
  EXPECT_EQ(Selected(), (Sel{16, 19}));
  Find();  // wraps round
  EXPECT_EQ(Selected(), (Sel{0, 3}));

  Load(u"cat dog cat dog cat");
  Select(12, 12);
  Search(u"cat");
  control_->Handler().SetDirection(TextSearchDirection::Up);
  Find();
  EXPECT_EQ(Selected(), (Sel{8, 11}));
  Find();
  EXPECT_EQ(Selected(), (Sel{0, 3}));

  // F3 without the dialog: the interval after the caret holds nothing, the selection stays.
  Load(u"cat dog");
  control_->SetHasHandler(false);
  Select(2, 2);
  Search(u"cat");
  FindAndSelectForwardCommand(*control_).Execute();
  EXPECT_EQ(Selected(), (Sel{2, 2}));
  EXPECT_EQ(control_->SearchCompletes(), 1);
}

TEST_F(FindReplaceTest, ReplaceAfterAFindReplacesAndSelectsTheNext) {
  Load(u"cat dog cat dog");
  Select(0, 0);
  Search(u"cat", u"cow");
  Find();
  EXPECT_EQ(Selected(), (Sel{0, 3}));
  Replace();
  EXPECT_EQ(Text(), u"cow dog cat dog");
  EXPECT_EQ(Selected(), (Sel{8, 11}));
  EXPECT_EQ(Model().SearchContext().ReplaceCount(), 1);
}

TEST_F(FindReplaceTest, AReplaceAfterAFindGoesOnPastTheReplacement) {
  // The find set the next start one character after the match; the replacement holds the
  // search string again, and is not searched.
  Load(u"cat dog cat");
  Select(0, 0);
  Search(u"cat", u"cacat");
  Find();
  Replace();
  EXPECT_EQ(Text(), u"cacat dog cat");
  EXPECT_EQ(Selected(), (Sel{10, 13}));

  // Backward, a shorter replacement at the end: the next start is not left past the story's end.
  Load(u"abc dog abc");
  Select(11, 11);
  control_->Handler().SetDirection(TextSearchDirection::Up);
  Search(u"abc", u"");
  Find();
  EXPECT_EQ(Selected(), (Sel{8, 11}));
  Replace();
  EXPECT_EQ(Text(), u"abc dog ");
  EXPECT_EQ(Selected(), (Sel{0, 3}));
}

TEST_F(FindReplaceTest, ReplaceFirstReplacesASelectionThatReadsAsTheSearchString) {
  // A plain search: another letter case still counts as the search string.
  Load(u"CAT cat");
  Select(0, 3);
  Search(u"cat", u"dog");
  Replace();
  EXPECT_EQ(Text(), u"dog cat");
  EXPECT_EQ(Selected(), (Sel{4, 7}));

  // A selection that is not the search string, or a regular expression, only finds first.
  for (const bool regex : {false, true}) {
    Load(u"CAT cat");
    Select(0, regex ? 3 : 2);
    Search(u"cat", u"dog", regex);
    Replace();
    EXPECT_EQ(Text(), u"CAT cat") << regex;
    EXPECT_EQ(Selected(), (Sel{4, 7})) << regex;
  }
}

TEST_F(FindReplaceTest, GroupReferencesSwapPartsOnlyWithRegularExpressions) {
  struct Case {
    std::u16string search;
    std::u16string replace;
    bool regex;
    std::u16string expected;
  };
  for (const Case& c : {
           Case{u"(\\w+) (\\w+)", u"$2 $1", true, u"Smith John, Doe Jane"},
           Case{u"(\\w+) (\\w+)", u"\\2 \\1", true, u"Smith John, Doe Jane"},
           Case{u"(\\w+) (\\w+)", u"$2$1", true, u"SmithJohn, DoeJane"},
           Case{u"(\\w+) (\\w+)", u"${2}-$$-$&", true, u"Smith-$-John Smith, Doe-$-Jane Doe"},
           // A group the pattern lacks stays as written.
           Case{u"(\\w+) (\\w+)", u"$3\\9", true, u"$3\\9, $3\\9"},
           Case{u"John Smith", u"$2 $1", false, u"$2 $1, Jane Doe"},
           Case{u"Jane Doe", u"\\2\\1", false, u"John Smith, \\2\\1"},
       }) {
    Load(u"John Smith, Jane Doe");
    Select(0, 0);
    Search(c.search, c.replace, c.regex);
    ReplaceAll();
    EXPECT_EQ(Text(), c.expected) << Utf16ToUtf8(c.search) << " -> " << Utf16ToUtf8(c.replace);
  }
  // A single replace expands the current match's groups too.
  Load(u"John Smith, Jane Doe");
  Select(0, 0);
  Search(u"(\\w+) (\\w+)", u"$2 $1", true);
  Find();
  Replace();
  EXPECT_EQ(Text(), u"Smith John, Jane Doe");
  EXPECT_EQ(Selected(), (Sel{12, 20}));
}

TEST_F(FindReplaceTest, ReplaceAllIsOneUndoStepAndReportsTheCount) {
  Load(u"a b a b a");
  Select(4, 4);
  Search(u"a", u"xyz");
  ReplaceAll();
  EXPECT_EQ(Text(), u"xyz b xyz b xyz");
  ASSERT_EQ(Boxes().information.size(), 1U);
  EXPECT_EQ(Boxes().information[0], u"The search is complete. 3 replacements were made.");
  Model().Undo();
  EXPECT_EQ(Text(), u"a b a b a");
  Model().Redo();
  EXPECT_EQ(Text(), u"xyz b xyz b xyz");
}

TEST_F(FindReplaceTest, ReplaceAllLeavesProtectedMatchesAndCountsThem) {
  Load(u"cat cat cat");
  Select(0, 0);
  Model().Protection().EnforceDocumentProtection(u"pw");
  Search(u"cat", u"dog");
  ReplaceAll();
  EXPECT_EQ(Text(), u"cat cat cat");
  EXPECT_EQ(Boxes().information.back(), u"The search is complete. 0 replacements were made.");

  // Only the match a permission grants is replaced.
  Load(u"cat cat cat");
  Select(0, 0);
  RangePermissionInfo everyone;
  everyone.SetGroup(u"Everyone");
  Model().MainPieceTable()->Marks().ApplyDocumentPermission(4, 7, everyone);
  Model().Protection().EnforceDocumentProtection(u"pw");
  Search(u"cat", u"dog");
  ReplaceAll();
  EXPECT_EQ(Text(), u"cat dog cat");
  EXPECT_EQ(Boxes().information.back(), u"The search is complete. 1 replacements were made.");

  // A single Replace asks too: refused on the protected match, done on the permitted one.
  Find();  // a new search from the caret: the first match
  EXPECT_EQ(Selected(), (Sel{0, 3}));
  Replace();
  EXPECT_EQ(Text(), u"cat dog cat");
  EXPECT_EQ(Selected(), (Sel{8, 11}));  // not replaced, and on to the next match
  Select(4, 7);
  Replace();  // at the start of a search: the selection reads as the search string
  EXPECT_EQ(Text(), u"cat dog cat");  // "dog" is not "cat"
  Search(u"dog", u"cow");
  Select(4, 7);
  Replace();
  EXPECT_EQ(Text(), u"cat cow cat");
}

TEST_F(FindReplaceTest, EmptyReplacementsDeleteAndEmptyMatchesAreSkipped) {
  struct Case {
    std::u16string text;
    std::u16string search;
    std::u16string replace;
    bool regex;
    bool backward;
    std::u16string expected;
  };
  for (const Case& c : {
           Case{u"banana", u"a", u"", false, false, u"bnn"},
           Case{u"banana", u"a", u"", false, true, u"bnn"},
           Case{u"axxbx", u"x*", u"-", true, false, u"a-b-"},
           Case{u"axxbx", u"x*", u"--", true, false, u"a--b--"},
           Case{u"axxbx", u"x*", u"-", true, true, u"a-b-"},
           Case{u"bxx", u"x*", u"-", true, true, u"b-"},
           // Adjacent matches replaced backward are all replaced.
           Case{u"aaaa", u"a", u"b", false, true, u"bbbb"},
           Case{u"aaaa", u"aa", u"b", false, true, u"bb"},
           Case{u"aaaa", u"a+", u"<$&>", true, true, u"<aaaa>"},
       }) {
    Load(c.text);
    Select(0, 0);
    control_->Handler().SetDirection(c.backward ? TextSearchDirection::Up
                                                : TextSearchDirection::All);
    Search(c.search, c.replace, c.regex);
    ReplaceAll();
    EXPECT_EQ(Text(), c.expected) << Utf16ToUtf8(c.text) << " / " << Utf16ToUtf8(c.search)
                                  << (c.backward ? " backward" : " forward");
  }
}

TEST_F(FindReplaceTest, ReplaceAllSkipsMatchesThatWouldJoinCellsAndEnds) {
  // \s matches the cell's and the row's end marks, which cannot be deleted; replacing them
  // must neither loop forever nor pull the text around the table into a cell. The spaces
  // inside the cell and after it are replaced.
  struct Case {
    std::u16string search;
    std::u16string replace;
    bool backward;
    std::u16string expected;
  };
  for (const Case& c : {
           Case{u"\\s", u"", false, u"a1\r\nef"},
           Case{u"\\s", u"Z", false, u"aZ1\r\neZf"},
           Case{u"\\s", u"Z", true, u"aZ1\r\neZf"},
           Case{u"1\\s", u"!", false, u"a 1\r\ne f"},
           Case{u"a 1", u"x y", false, u"x y\r\ne f"},
       }) {
    LoadRtf("\\trowd\\cellx1000 a 1\\cell\\row e f\\par");
    const std::u16string before = Text();
    Select(0, 0);
    control_->Handler().SetDirection(c.backward ? TextSearchDirection::Up
                                                : TextSearchDirection::All);
    Search(c.search, c.replace, true);
    ReplaceAll();
    EXPECT_EQ(Text(), c.expected) << Utf16ToUtf8(c.search) << " -> " << Utf16ToUtf8(c.replace);
    Model().Undo();
    EXPECT_EQ(Text(), before);
  }
}

TEST_F(FindReplaceTest, DecliningTheQuestionRestoresTheStartingSelection) {
  Load(u"one two one");
  Select(4, 7);
  control_->Handler().SetDirection(TextSearchDirection::Down);
  Search(u"one");
  Find();
  EXPECT_EQ(Selected(), (Sel{8, 11}));
  Boxes().answers = {false};
  Find();
  EXPECT_EQ(Selected(), (Sel{4, 7}));
  ASSERT_EQ(Boxes().questions.size(), 1U);
  EXPECT_EQ(Boxes().questions[0],
            u"The end of the document has been reached.  Do you want to start the search from the "
            u"beginning of the document?");
  EXPECT_EQ(Boxes().information.back(), u"The search is complete. ");
  // The search is over: the next find starts a new one from the selection.
  Find();
  EXPECT_EQ(Selected(), (Sel{8, 11}));
}

TEST_F(FindReplaceTest, AFindWithoutAnyMatchKeepsTheSelection) {
  Load(u"one two one");
  Select(4, 7);
  Search(u"zzz");
  Find();
  EXPECT_EQ(Selected(), (Sel{4, 7}));
  EXPECT_TRUE(Boxes().questions.empty());
  ASSERT_EQ(Boxes().information.size(), 1U);
  EXPECT_EQ(Boxes().information[0], u"The search is complete. The search item was not found.");
  EXPECT_EQ(Model().SearchContext().LogicalAction(), SearchLogicalAction::None);
}

TEST_F(FindReplaceTest, FindInTheSelectionThenTheRemainder) {
  Load(u"cat one cat two cat");
  Select(4, 15);
  Parameters().SetFindInSelection(true);
  control_->Handler().SetDirection(TextSearchDirection::Down);
  Search(u"cat");
  Find();
  EXPECT_EQ(Selected(), (Sel{8, 11}));
  Find();  // the selection is done: the question, then after it
  EXPECT_EQ(Selected(), (Sel{16, 19}));
  ASSERT_EQ(Boxes().questions.size(), 1U);
  EXPECT_EQ(Boxes().questions[0],
            u"The search in the selection is finished.  Do you want to search the remainder of the "
            u"document?");
  Find();  // past the end: the question to start again from the beginning
  EXPECT_EQ(Selected(), (Sel{0, 3}));
  EXPECT_EQ(Boxes().questions.size(), 2U);
}

// Every sentence of the handler, exactly, for each scope and direction.
TEST(SearchCompleteHandlerTest, SentencesForEveryScopeAndDirection) {
  struct Case {
    SearchAction action;
    RichEditSearchDirection direction;
    SearchScope scope;
    int32_t matches;
    int32_t replacements;
    std::u16string question;
  };
  const auto kForward = RichEditSearchDirection::Forward;
  const auto kBackward = RichEditSearchDirection::Backward;
  for (const Case& c : {
           Case{SearchAction::Find, kForward, SearchScope::SelectedText, 0, 0,
                u"The search in the selection is finished. The search item was not found. Do you "
                u"want to search the remainder of the document?"},
           Case{SearchAction::Replace, kBackward, SearchScope::SelectedText, 2, 1,
                u"The search in the selection is finished.  Do you want to search the remainder "
                u"of the document?"},
           Case{SearchAction::ReplaceAll, kForward, SearchScope::BelowSelectedText, 4, 3,
                u"The end of the document has been reached. 3 replacements were made. Do you "
                u"want to start the search from the beginning of the document?"},
           Case{SearchAction::ReplaceAll, kBackward, SearchScope::AboveSelectedText, 12345, 12345,
                u"The beginning of the document has been reached. 12345 replacements were made. "
                u"Do you want to start the search from the end of the document?"},
           Case{SearchAction::Find, kBackward, SearchScope::BelowSelectedText, 1, 0, u"  "},
           Case{SearchAction::Find, kForward, SearchScope::AboveSelectedText, 0, 0,
                u" The search item was not found. "},
       }) {
    auto model = DocumentModel::Create();
    testing::RecordingMessageBoxes boxes;
    boxes.answers = {false};
    SearchCompleteHandler handler(boxes, model->SearchContext());
    handler.SetDirection(TextSearchDirection::Down);
    SearchCompleteEventArgs args(c.action, c.direction, c.scope);
    args.SetMatchCount(c.matches);
    args.SetReplaceCount(c.replacements);
    handler.OnSearchComplete(args);
    ASSERT_EQ(boxes.questions.size(), 1U);
    EXPECT_EQ(boxes.questions[0], c.question);
    EXPECT_FALSE(args.Continue());
    EXPECT_EQ(boxes.information.back(),
              u"The search is complete. " + SearchCompleteHandler::ResultSentence(args));
    EXPECT_TRUE(model->SearchContext().EndOfSearch());
  }
  // Direction All asks only after a wrap past the start; a cancelled event is left alone.
  auto model = DocumentModel::Create();
  testing::RecordingMessageBoxes boxes;
  SearchCompleteHandler handler(boxes, model->SearchContext());
  SearchCompleteEventArgs below(SearchAction::Find, kForward, SearchScope::BelowSelectedText);
  handler.OnSearchComplete(below);
  EXPECT_TRUE(below.Continue());
  EXPECT_TRUE(boxes.questions.empty());
  SearchCompleteEventArgs above(SearchAction::Find, kBackward, SearchScope::AboveSelectedText);
  handler.OnSearchComplete(above);
  EXPECT_TRUE(above.Continue());
  EXPECT_EQ(boxes.questions.size(), 1U);
  SearchCompleteEventArgs cancelled(SearchAction::Find, kForward, SearchScope::SelectedText);
  cancelled.SetCancel(true);
  handler.OnSearchComplete(cancelled);
  EXPECT_FALSE(cancelled.Continue());
  EXPECT_TRUE(boxes.information.empty());
}

TEST_F(FindReplaceTest, AnIncorrectPatternIsReportedAndChangesNothing) {
  for (const std::u16string pattern : {u"(", u"[a-", u"(a+)+$"}) {
    // The last pattern backtracks past the engine's limits on forty letters before a digit.
    Load(std::u16string(40, u'a') + u"1 aaa");
    Select(0, 0);
    Search(pattern, u"x", true);
    // The command itself shows the error; the dialog's own guard is not reached.
    ReplaceAllForwardCommand(*control_).Execute();
    EXPECT_EQ(Text(), std::u16string(40, u'a') + u"1 aaa") << Utf16ToUtf8(pattern);
    ASSERT_EQ(control_->ControlErrors().size(), 1U) << Utf16ToUtf8(pattern);
    EXPECT_EQ(control_->ControlErrors()[0], u"Incorrect pattern.");
    FindAndSelectForwardCommand(*control_).Execute();
    EXPECT_EQ(control_->ControlErrors().size(), 2U);
    EXPECT_EQ(Selected(), (Sel{0, 0}));
  }
  // The limits are reached only after a first replacement: nothing stays replaced, and there is
  // no undo step.
  const std::u16string text = u"aaa\r" + std::u16string(40, u'a') + u"1";
  Load(text);
  Select(0, 0);
  Search(u"(a+)+$", u"x", true);
  const int32_t undo_steps = Model().History().Count();
  ReplaceAll();
  EXPECT_EQ(Model().MainPieceTable()->GetPlainText(0, 4), u"aaa\r");  // the first line matched
  EXPECT_EQ(control_->ControlErrors().back(), u"Incorrect pattern.");
  EXPECT_EQ(Model().History().Count(), undo_steps);
}

TEST_F(FindReplaceTest, CommandsAreDisabledWithoutASearchStringOrOnAReadOnlyControl) {
  Load(u"cat cat");
  Select(0, 3);
  Search(u"");
  FindAndSelectForwardCommand find(*control_);
  EXPECT_FALSE(find.CanExecute());
  ReplaceAll();
  EXPECT_EQ(Text(), u"cat cat");
  EXPECT_EQ(control_->SearchCompletes(), 0);

  Search(u"cat", u"dog");
  control_->SetReadOnly(true);
  Replace();  // the replace core is disabled: the find core selects the next match
  ReplaceAll();
  EXPECT_EQ(Text(), u"cat cat");
  control_->SetReadOnly(false);

  // The captions of the commands the user sees: the ribbon's Find Next is no raw identifier.
  EXPECT_EQ(find.GetMenuCaption(), u"Find Next");
  EXPECT_EQ(ReplaceBackwardCommand(*control_).GetMenuCaption(), u"ReplaceBackward");
  EXPECT_EQ(ReplaceAllBackwardCommand(*control_).GetDescription(),
            u"ReplaceAllBackwardDescription");
  EXPECT_EQ(find.Id(), RichEditCommandId::FindForward);
  EXPECT_EQ(ReplaceAllForwardCommand(*control_).Id(), RichEditCommandId::ReplaceAllForward);
}

TEST_F(FindReplaceTest, FindsAcrossFormattingAndSelectsAroundHiddenText) {
  LoadRtf("one {\\b tw}{\\i o} thr{\\v XX}ee\\par");
  Select(0, 0);
  Search(u"two three");
  Find();
  EXPECT_EQ(Selected(), (Sel{4, 15}));  // the hidden XX lies inside the match
  Search(u"two three", u"2 3");
  Replace();
  EXPECT_EQ(Text(), u"one 2 3");

  // Hidden text right after a match is not part of it: replacing the match keeps it.
  for (const bool regex : {false, true}) {
    LoadRtf("one two{\\v XX} three\\par");
    Select(0, 0);
    Search(u"two", u"2", regex);
    ReplaceAll();
    EXPECT_EQ(Text(), u"one 2XX three") << regex;
  }
}

}  // namespace
}  // namespace qw
