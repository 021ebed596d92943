// The document formatter's steps and the formatting controller's restarts, on the plain
// controllers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formatter_support.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_settings.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "plain_controllers.h"

namespace qw {
namespace {

// Drives the formatter one row at a time, or to the end, and checks what each step returns, where
// a restart begins and which notifications are raised. Each test changes the model first and then
// builds a PlainLayout on it, whose formatter, controller and pages it reads. The formatter tests
// follow the sequence of Continue and Finish and the paragraph reached. The controller tests cover
// moving a position back to visible text, resetting pages and keeping the page count.
void HideEveryRun(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  // Runs of other types give null from the cast and are passed over.
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (auto* run = dynamic_cast<TextRunBase*>(story.Runs()[i]))
      run->CharacterProperties().SetHidden(true);
}

// Makes exactly count calls and does not stop at Finish, so a test can see what calls after the
// end return.
std::vector<FormattingProcess> Steps(PlainLayout& layout, int32_t count) {
  std::vector<FormattingProcess> steps;
  for (int32_t i = 0; i < count; ++i)
    steps.push_back(layout.Formatter().FormatNextRow().formatting_process);
  return steps;
}

constexpr FormattingProcess kContinue = FormattingProcess::Continue;
constexpr FormattingProcess kFinish = FormattingProcess::Finish;

// The story's last paragraph mark always shows, so the last paragraph makes one row.
TEST(DocumentFormatter, HiddenParagraphsTakeOneCallEachThenFinishAgainAndAgain) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"one\rtwo\rthree");
  HideEveryRun(*model);
  PlainLayout layout(*model);
  int32_t completions = 0;
  layout.Controller().PageFormattingComplete().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs& e) {
        if (e.document_formatting_complete) ++completions;
      });
  // The two hidden paragraphs use up one Continue each and make no row. The third call lays out
  // the last paragraph and finishes; the two calls after it must finish again and do nothing else.
  EXPECT_EQ(Steps(layout, 5),
            (std::vector<FormattingProcess>{kContinue, kContinue, kFinish, kFinish, kFinish}));
  // The completion notice comes with each of the three Finish results, not just the first, so a
  // handler has to bear being told more than once.
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(layout.RowCount(), 1);
}

TEST(DocumentFormatter, OneParagraphGivesAContinueARowAndFinishAfterTheNotification) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int i = 0; i < 60; ++i) text += u"word ";
  SetStoryText(*model, text);
  PlainLayout layout(*model);
  bool complete_before_finish = false;
  layout.Controller().PageFormattingComplete().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs& e) {
        // Overwritten by each notification, so the check below sees the last one raised before the
        // loop ended.
        complete_before_finish = e.document_formatting_complete;
      });
  int32_t continues = 0;
  FormattingProcess last = kContinue;
  // The bound of 100 calls turns a formatter that never finishes into a failed test instead of a
  // hang.
  for (int32_t i = 0; i < 100 && last == kContinue; ++i) {
    last = layout.Formatter().FormatNextRow().formatting_process;
    if (last == kContinue) ++continues;
  }
  EXPECT_EQ(last, kFinish);
  EXPECT_TRUE(complete_before_finish);
  // One call ends each row; the call that ends the paragraph's last row also ends the story.
  EXPECT_EQ(continues + 1, layout.RowCount());
  EXPECT_GT(layout.RowCount(), 1);
}

TEST(DocumentFormatter, ContinueFromParagraphBeginsThatParagraphNext) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"a\rb\rc\rd");
  PlainLayout layout(*model);
  layout.Formatter().ChangeStateContinueFromParagraph(2);
  // The call only changes the state: the paragraph index stays 0 until the next FormatNextRow acts
  // on it.
  EXPECT_EQ(layout.Formatter().ParagraphIndex(), 0);
  layout.Formatter().FormatNextRow();
  // The very first row of the page belongs to paragraph 2, so paragraphs 0 and 1 left no rows
  // behind.
  const Row& first = *layout.Pages().GetItem(0)->GetLastColumn()->Rows().GetItem(0);
  EXPECT_EQ(first.Paragraph()->Index(), 2);
}

TEST(DocumentFormatter, RestartAtAParagraphStartBeginsFromTheParagraphStart) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"first paragraph\rsecond paragraph");
  PlainLayout layout(*model);
  // The restarts below go back into a finished layout, so the formatter has to leave its final
  // state.
  layout.FormatToEnd();
  PieceTable& story = *model->MainPieceTable();
  const struct {
    int32_t offset;
    bool from_start;
  } cases[] = {{0, true}, {3, false}};
  // Offset 0 is the start of the second paragraph and offset 3 falls inside the word "second".
  // Both use the same state type; only its flag tells the two apart.
  for (const auto& c : cases) {
    const int32_t start = story.Paragraphs()[1]->LogPosition();
    layout.Formatter().RestartFromTheStartOfRow(
        DocumentModelPosition::FromLogPosition(&story, start + c.offset), true, true);
    auto& state = static_cast<BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow&>(
        layout.Formatter().State());
    EXPECT_EQ(
        state.GetType(),
        DocumentFormatterStateType::BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow);
    EXPECT_EQ(state.BeginFromParagraphStart(), c.from_start) << c.offset;
    EXPECT_EQ(layout.Formatter().ParagraphIndex(), 1);
    // Finishes the layout again, so the next case also restarts from a complete one.
    layout.FormatToEnd();
  }
}

TEST(DocumentFormatter, HiddenParagraphMarksAreSkippedWhenMovingOn) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"a\rb\rc");
  PieceTable& story = *model->MainPieceTable();
  // Hide paragraph 0's mark: paragraphs 0 and 1 show as one.
  auto* mark = dynamic_cast<TextRunBase*>(story.Runs()[story.Paragraphs()[0]->LastRunIndex()]);
  ASSERT_NE(mark, nullptr);
  mark->CharacterProperties().SetHidden(true);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  EXPECT_TRUE(layout.Finished());
  // Three paragraphs but two rows: "a" and "b" share the first, "c" has the second.
  EXPECT_EQ(layout.RowCount(), 2);
}

TEST(DocumentFormatter, HiddenLastParagraphMarkEndsTheStory) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"a\rb");
  PieceTable& story = *model->MainPieceTable();
  auto* mark = dynamic_cast<TextRunBase*>(story.Runs()[story.Paragraphs()[1]->LastRunIndex()]);
  ASSERT_NE(mark, nullptr);
  mark->CharacterProperties().SetHidden(true);
  PlainLayout layout(*model);
  // With no visible mark to stop at, the story's end has to stop the formatter. Two short
  // paragraphs must get there before the limit of 100 is used up.
  EXPECT_LT(layout.FormatToEnd(100), 100);
  EXPECT_TRUE(layout.Finished());
}

// --- the formatting controller ---

TEST(FormattingController, ResetFromParagraphZeroResetsEverything) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"one\rtwo");
  PlainLayout layout(*model);
  layout.FormatToEnd();
  PieceTable& story = *model->MainPieceTable();
  // Position 2 is inside "one". ResetFrom moves the position it is given, so the caller reads from
  // it where formatting really starts again.
  DocumentModelPosition from = DocumentModelPosition::FromLogPosition(&story, 2);
  layout.Controller().ResetFrom(from, false);
  EXPECT_EQ(from.ParagraphIndex(), 0);
  EXPECT_EQ(from.LogPosition(), 0);  // the start of the visible paragraph
  // After a reset the first page is made again as the first row starts.
  EXPECT_EQ(layout.Pages().Count(), 1);
  // The page and its column exist again, but no row is placed until formatting goes on.
  EXPECT_TRUE(layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0)->IsEmpty());
}

TEST(FormattingController, HiddenRunMovesBackToTheNearestVisibleRun) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"visible\rhidden");
  PieceTable& story = *model->MainPieceTable();
  const int32_t hidden_run = story.Paragraphs()[1]->FirstRunIndex();
  dynamic_cast<TextRunBase*>(story.Runs()[hidden_run])->CharacterProperties().SetHidden(true);
  PlainLayout layout(*model);
  DocumentModelPosition pos =
      DocumentModelPosition::FromLogPosition(&story, story.Paragraphs()[1]->LogPosition() + 2);
  const DocumentModelPosition visible = layout.Controller().EnsureRunVisible(pos);
  // The search goes backwards: it ends at the last run of paragraph 0, not at a later run of
  // paragraph 1.
  EXPECT_EQ(visible.RunIndex(), story.Paragraphs()[0]->LastRunIndex());
  EXPECT_EQ(visible.ParagraphIndex(), 0);
}

TEST(FormattingController, SectionMarkOnlyParagraphIsNeverARestartPoint) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"text\r\r");
  model->InsertSection(model->MainPieceTable()->Paragraphs()[2]->LogPosition());
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  // Every paragraph after the first is tried as the starting point. The answer may be a different
  // paragraph, and it is that one which must hold more than a section mark.
  for (int32_t p = 1; p < story.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *story.Paragraphs()[p];
    // Only used in the failure message, to tell whether the starting paragraph was itself such a
    // paragraph.
    const bool section_mark_only =
        paragraph.Length() == 1 && RunIs<SectionRun>(story.Runs()[paragraph.LastRunIndex()]);
    const DocumentModelPosition visible = layout.Controller().EnsureParagraphVisible(
        DocumentModelPosition::FromParagraphStart(&story, p));
    const Paragraph& chosen = *story.Paragraphs()[visible.ParagraphIndex()];
    EXPECT_FALSE(chosen.Length() == 1 && RunIs<SectionRun>(story.Runs()[chosen.LastRunIndex()]))
        << p << " " << section_mark_only;
  }
}

TEST(FormattingController, PageCountGrowsWhilePagesCompleteAndIsExactAtTheEnd) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  // The break goes before each line but the first, so the story has exactly 400 paragraphs and no
  // empty one at the end.
  for (int i = 0; i < 400; ++i) text += i ? u"\rline" : u"line";
  SetStoryText(*model, text);
  PlainLayout layout(*model);
  std::vector<int32_t> counts;
  layout.Controller().PageFormattingComplete().Add(
      [&](DocumentFormattingController* controller, const PageFormattingCompleteEventArgs&) {
        counts.push_back(controller->StoredPageCount());
      });
  layout.FormatToEnd();
  ASSERT_GT(layout.Pages().Count(), 2);
  // Equal neighbours are allowed: a notification may come without the stored count having grown.
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_GE(counts[i], counts[i - 1]);
  EXPECT_EQ(counts.back(), layout.Pages().Count());
  EXPECT_EQ(layout.Controller().StoredPageCount(), layout.Pages().Count());
}

// A formatter made as the program makes its formatters asks the service the document registered,
// and only while the document's settings turn hyphenation on.
TEST(DocumentFormatter, HyphenatesWithTheServiceTheDocumentRegistered) {
  // The same text is laid out with the setting on and off, so the setting alone decides whether
  // the service is asked.
  for (const bool hyphenate : {true, false}) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    model->DocumentSettings().SetHyphenateDocument(hyphenate);
    // Sixty long words make many rows, which gives the formatter words at row ends to ask about.
    std::u16string text;
    for (int i = 0; i < 60; ++i) text += u"hyphenation ";
    SetStoryText(*model, text);
    auto service = std::make_shared<HyphenationServiceDouble>(std::vector<int32_t>{3});
    // Any service already registered under this interface goes first, so the double is the one
    // that gets asked.
    model->Services()->RemoveService<IHyphenationService>();
    model->Services()->AddService<IHyphenationService>(service);
    PlainLayout layout(*model);
    layout.FormatToEnd();
    EXPECT_EQ(!service->words.empty(), hyphenate) << "hyphenate " << hyphenate;
  }
}

TEST(FormattingController, SecondaryLayoutIsResetAtMostOnEvery101stChange) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"a");
  PlainLayout layout(*model);
  layout.FormatToEnd();
  // Marks the page as complete, so that a reset has something to undo.
  layout.Pages().GetItem(0)->SetSecondaryFormattingComplete(true);
  int32_t resets = 0;
  layout.Controller().ResetSecondaryFormattingForPage().Add(
      [&](DocumentFormattingController*, const ResetSecondaryFormattingForPageArgs&) { ++resets; });
  // Counts 2 to 101 are 100 changes, each to a new value, and none of them may reset the page. The
  // change to 500 is the 101st and resets it once.
  for (int32_t n = 2; n < 2 + 100; ++n) layout.Controller().SetPageCount(n, false);
  EXPECT_EQ(resets, 0);
  layout.Controller().SetPageCount(500, false);
  EXPECT_EQ(resets, 1);
  // The page takes the new total along with the reset.
  EXPECT_EQ(layout.Pages().GetItem(0)->NumPages(), 500);
}

}  // namespace
}  // namespace qw
