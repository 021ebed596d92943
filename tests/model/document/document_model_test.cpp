#include "model/document/document_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/culture.h"
#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/rich_edit_options.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_encryption_password.h"
#include "model/document/document_events.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/document_selections.h"
#include "model/document/document_stories.h"
#include "model/document/document_syntax_highlight.h"
#include "model/document/document_table_defaults.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/document/text_manipulator_helper.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/intervals/document_intervals.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/run_history_items.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

// The story as its runs read it: marks as their raw characters, runs separated by "|".
std::u16string Runs(const SimplePieceTable& pt) {
  std::u16string out;
  for (int32_t i = 0; i < pt.Runs().Count(); ++i) {
    if (i) out += u"|";
    out += pt.Run(i)->GetRawText(pt.TextBuffer());
  }
  return out;
}

std::u16string Text(const SimplePieceTable& pt) {
  std::u16string out;
  for (int32_t i = 0; i < pt.Runs().Count(); ++i) out += pt.Run(i)->GetRawText(pt.TextBuffer());
  return out;
}

// Every paragraph's position, length and run range agree with its runs.
void ExpectConsistent(const SimplePieceTable& pt) { ASSERT_NO_THROW(pt.CheckInvariants()); }

// Each corruption breaks one rule; putting it back makes the story sound again.
TEST(PieceTable, CheckInvariantsFindsAStoryThatDisagreesWithItself) {
  struct Case {
    const char* what;
    std::function<void(PieceTable&, int32_t delta)> corrupt;
  };
  const Case cases[] = {
      {"a paragraph longer than its runs",
       [](PieceTable& pt, int32_t d) {
         SimpleParagraph* p = pt.Paragraphs().GetItem(0);
         p->SetLength(p->Length() + d);
       }},
      {"a run longer than its paragraph",
       [](PieceTable& pt, int32_t d) { pt.Run(0)->SetLength(pt.Run(0)->Length() + d); }},
      {"a paragraph without its last run",
       [](PieceTable& pt, int32_t d) {
         SimpleParagraph* p = pt.Paragraphs().GetItem(1);
         p->SetRelativeLastRunIndexWithoutCheck(p->LastRunIndex() - d);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = DocumentModel::Create();
    PieceTable& pt = *model->MainPieceTable();
    pt.InsertText(0, u"abc");
    pt.InsertParagraph(1);
    EXPECT_NO_THROW(pt.CheckInvariants());
    c.corrupt(pt, 1);
    EXPECT_THROW(pt.CheckInvariants(), RichEditException);
    c.corrupt(pt, -1);
    EXPECT_NO_THROW(pt.CheckInvariants());
  }
}

TEST(DocumentModel, NewDocumentHasOneEmptyParagraphAndOneSection) {
  auto model = DocumentModel::Create();
  PieceTable* main = model->MainPieceTable();
  EXPECT_TRUE(model->IsEmpty());
  EXPECT_FALSE(model->Modified());
  EXPECT_EQ(main->Paragraphs().Count(), 1);
  EXPECT_EQ(main->Runs().Count(), 1);
  EXPECT_EQ(model->Sections().Count(), 1);
  EXPECT_EQ(model->Sections().First()->FirstParagraphIndex(), 0);
  EXPECT_EQ(model->Sections().First()->LastParagraphIndex(), 0);
  EXPECT_EQ(model->ActivePieceTable(), main);
  EXPECT_EQ(model->Selections().ActiveSectionIndex(), -1);
  EXPECT_EQ(model->DeferredChanges(), nullptr);
  EXPECT_EQ(Text(*main), u"\r");
  EXPECT_EQ(main->DocumentEndLogPosition(), 0);
}

TEST(DocumentModel, PieceTablesListMainThenNotes) {
  auto model = DocumentModel::Create();
  FootNote* foot = model->Stories().CreateFootNote();
  EndNote* end = model->Stories().CreateEndNote();
  EXPECT_EQ(model->GetPieceTables(true),
            (std::vector<CustomPieceTable*>{model->MainPieceTable(), foot->PieceTable(),
                                            end->PieceTable()}));
  // Notes that no run references are listed only on request.
  EXPECT_EQ(model->GetPieceTables(false),
            (std::vector<CustomPieceTable*>{model->MainPieceTable()}));
  model->ClearDocument();
  EXPECT_EQ(model->GetPieceTables(true), (std::vector<CustomPieceTable*>{model->MainPieceTable()}));
  EXPECT_EQ(model->ContentTypes().size(), 1u);
}

TEST(DocumentModel, TypingAtTheEndMergesIntoOneRun) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"a");
  pt->InsertText(1, u"b");
  pt->InsertText(2, u"c");
  EXPECT_EQ(Runs(*pt), u"abc|\r");
  EXPECT_EQ(pt->TextBuffer().Length(), 4);  // the mark and three characters, nothing copied
  EXPECT_TRUE(model->Modified());
  EXPECT_FALSE(model->IsEmpty());
  ExpectConsistent(*pt);

  // Typing elsewhere starts a new run; inside a run it splits it, at a run start it does not.
  pt->InsertText(1, u"X");
  EXPECT_EQ(Runs(*pt), u"a|X|bc|\r");
  pt->InsertText(0, u"Y");
  EXPECT_EQ(Runs(*pt), u"Y|a|X|bc|\r");
  ExpectConsistent(*pt);

  model->Undo();
  model->Undo();
  EXPECT_EQ(Runs(*pt), u"abc|\r");  // the split belonged to the insertion's batch
  ExpectConsistent(*pt);
  while (model->History().CanUndo()) model->Undo();
  EXPECT_EQ(Text(*pt), u"\r");
  EXPECT_FALSE(model->Modified());
  while (model->History().CanRedo()) model->Redo();
  EXPECT_EQ(Text(*pt), u"YaXbc\r");
  ExpectConsistent(*pt);
}

TEST(DocumentModel, ParagraphsSplitAndAreFoundByPosition) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"hello world");
  pt->InsertParagraph(5);
  EXPECT_EQ(Runs(*pt), u"hello|\r| world|\r");
  EXPECT_EQ(pt->Paragraphs().Count(), 2);
  EXPECT_EQ(model->Sections().First()->LastParagraphIndex(), 1);
  ExpectConsistent(*pt);
  EXPECT_EQ(pt->FindParagraphIndex(5), 0);  // the new mark ends the first paragraph
  EXPECT_EQ(pt->FindParagraphIndex(6), 1);
  EXPECT_EQ(pt->FindParagraphIndex(100), 1);  // past the end: the last paragraph
  try {
    pt->FindParagraphIndex(-1);
    ADD_FAILURE() << "no exception";
  } catch (const RichEditException& e) {
    EXPECT_EQ(e.Message(), u"'-1' is not a valid value for 'logPosition'");
  }
  int32_t run_index = -1;
  EXPECT_EQ(pt->FindRunStartLogPosition(*pt->Paragraphs().GetItem(1), 12, run_index), 12);
  EXPECT_EQ(run_index, 3);  // the mark position gives itself and the mark's run

  model->Undo();  // the paragraph insertion, with the split it needed
  EXPECT_EQ(Runs(*pt), u"hello world|\r");
  EXPECT_EQ(pt->Paragraphs().Count(), 1);
  EXPECT_EQ(model->Sections().First()->LastParagraphIndex(), 0);
  ExpectConsistent(*pt);
  model->Redo();
  EXPECT_EQ(Text(*pt), u"hello\r world\r");
  ExpectConsistent(*pt);
}

TEST(DocumentModel, ManyParagraphsStayConsistentThroughUndoAndRedo) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  std::u16string expected;
  for (int i = 0; i < 60; ++i) {
    int32_t end = pt->DocumentEndLogPosition();
    pt->InsertText(end, u"line");
    pt->InsertParagraph(end + 4);
    expected += u"line\r";
  }
  expected += u"\r";
  EXPECT_EQ(Text(*pt), expected);
  EXPECT_EQ(pt->Paragraphs().Count(), 61);
  ExpectConsistent(*pt);
  for (int32_t p = 0; p < 60; ++p) EXPECT_EQ(pt->FindParagraphIndex(p * 5 + 2), p);
  while (model->History().CanUndo()) model->Undo();
  EXPECT_EQ(Text(*pt), u"\r");
  ExpectConsistent(*pt);
  while (model->History().CanRedo()) model->Redo();
  EXPECT_EQ(Text(*pt), expected);
  ExpectConsistent(*pt);
}

TEST(DocumentModel, SplitAndJoinRoundTrip) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abcdef");
  model->BeginUpdate();
  RunInfo info = pt->ObtainAffectedRunInfo(2, 2);  // "cd" becomes its own run
  model->EndUpdate();
  EXPECT_EQ(Runs(*pt), u"ab|cd|ef|\r");
  EXPECT_EQ(info.Start().RunIndex(), 1);
  EXPECT_EQ(info.End().RunIndex(), 1);
  model->BeginUpdate();
  pt->JoinRunsInParagraphs(pt->FindRunInfo(0, 6));
  model->EndUpdate();
  EXPECT_EQ(Runs(*pt), u"abcdef|\r");
  ExpectConsistent(*pt);
  model->Undo();
  EXPECT_EQ(Runs(*pt), u"ab|cd|ef|\r");
  model->Undo();
  EXPECT_EQ(Runs(*pt), u"abcdef|\r");
  ExpectConsistent(*pt);
}

// An interval that counts its changes and moves with the story.
class TestInterval : public DocumentInterval {
 public:
  using DocumentInterval::DocumentInterval;
  int changes = 0;

 protected:
  void OnChangedCore() override { ++changes; }
};

TEST(DocumentInterval, FollowsInsertionsSplitsJoinsAndDeletions) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"0123456789");
  DocumentIntervalCollection intervals(pt);
  StructureChangedSubscription subscription = pt->AddStructureListener(intervals);
  auto owned = std::make_unique<TestInterval>(pt);
  TestInterval* interval = owned.get();
  intervals.Add(std::move(owned));
  interval->SetStart(3);
  interval->SetEnd(7);

  pt->InsertText(5, u"ab");  // inside: the end moves
  EXPECT_EQ(interval->Start(), 3);
  EXPECT_EQ(interval->End(), 9);
  pt->InsertText(0, u"xyz");  // before: both move
  EXPECT_EQ(interval->Start(), 6);
  EXPECT_EQ(interval->End(), 12);
  pt->InsertText(6, u"S");  // exactly at the start: the start goes after the insertion
  EXPECT_EQ(interval->Start(), 7);
  EXPECT_EQ(interval->End(), 13);
  EXPECT_GT(interval->changes, 0);
  EXPECT_EQ(Text(*pt), u"xyz012S34ab56789\r");

  // Deleting the runs that cover the interval exactly empties it; undo gives its content back.
  model->BeginUpdate();
  RunInfo info = pt->ObtainAffectedRunInfo(7, 6);
  auto item = std::make_unique<SimpleTextRunsDeletedHistoryItem>(
      pt, 0, info.Start().RunIndex(), info.End().RunIndex() - info.Start().RunIndex() + 1);
  model->History().Add(std::move(item))->Execute();
  model->EndUpdate();
  EXPECT_EQ(Text(*pt), u"xyz012S789\r");
  EXPECT_EQ(interval->Start(), 7);
  EXPECT_EQ(interval->End(), 7);
  ExpectConsistent(*pt);
  model->Undo();
  EXPECT_EQ(Text(*pt), u"xyz012S34ab56789\r");
  EXPECT_EQ(interval->Start(), 7);
  EXPECT_EQ(interval->End(), 13);
}

TEST(DocumentModelPosition, MovesAndComparesByLogPosition) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abcdefghij");
  pt->InsertParagraph(4);   // "abcd\r" "efghij\r"
  pt->InsertText(2, u"Z");  // "abZcd\r"
  auto end = DocumentModelPosition::FromParagraphEnd(pt, 0);
  EXPECT_EQ(end.LogPosition(), 6);
  EXPECT_EQ(end.RunIndex(), pt->Paragraphs().GetItem(0)->LastRunIndex());
  EXPECT_EQ(end.GetRunOffset(), 1);
  auto after_run =
      DocumentModelPosition::FromRunEnd(pt, pt->Paragraphs().GetItem(0)->LastRunIndex());
  EXPECT_EQ(after_run.ParagraphIndex(), 1);  // the end of a paragraph's last run is the next one
  auto p = DocumentModelPosition::FromLogPosition(pt, 0);
  EXPECT_EQ(DocumentModelPosition::MoveBackward(p).LogPosition(), 0);
  for (int i = 0; i < 6; ++i) p.MoveForwardCore();
  EXPECT_EQ(p.LogPosition(), 6);
  EXPECT_EQ(p.ParagraphIndex(), 1);
  EXPECT_EQ(p.RunStartLogPosition(), 6);
  p.MoveBackwardCore();
  EXPECT_EQ(p.ParagraphIndex(), 0);
  EXPECT_EQ(p.GetRunOffset(), 0);  // the paragraph mark's run
  // Positions of other stories compare by log position alone; extremes do not overflow.
  FootNote* note = model->Stories().CreateFootNote();
  EXPECT_EQ(DocumentModelPosition::FromLogPosition(note->PieceTable(), 0),
            DocumentModelPosition::FromLogPosition(pt, 0));
  EXPECT_LT(DocumentModelPosition::Null(), DocumentModelPosition::MaxValue());
  EXPECT_LT(FormatterPosition(INT32_MIN, 0, 0), FormatterPosition(INT32_MAX, 0, 0));
  EXPECT_EQ(FormatterPosition(3, 2, 0), FormatterPosition(3, 2, 7));
  EXPECT_LT(FormatterPosition(2, 9, 0), FormatterPosition(3, 0, 0));
  EXPECT_EQ(FormatterPosition::MaxValue().box_index, 0);
}

TEST(DocumentModel, UpdateEventsFireOnceForNestedUpdates) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  std::vector<std::string> log;
  model->Events().BeginDocumentUpdate().Add(
      [&](DocumentModel*, const EventArgs&) { log.push_back("begin"); });
  model->Events().BeforeEndDocumentUpdate().Add(
      [&](DocumentModel*, const DocumentUpdateCompleteEventArgs&) { log.push_back("before-end"); });
  model->Events().EndDocumentUpdate().Add(
      [&](DocumentModel*, const DocumentUpdateCompleteEventArgs& e) {
        log.push_back("end");
        auto* d = static_cast<DocumentModelDeferredChanges*>(e.DeferredChanges());
        EXPECT_TRUE(d->ChangeActions().Contains(DocumentModelChangeAction::RaiseContentChanged));
        model->BeginUpdate();  // ignored while the last end runs
        model->EndUpdate();
      });
  model->Events().AfterEndDocumentUpdate().Add(
      [&](DocumentModel*, const DocumentUpdateCompleteEventArgs&) { log.push_back("after-end"); });
  model->BeginUpdate();
  model->BeginUpdate();
  pt->InsertText(0, u"abc");
  pt->InsertText(3, u"def");
  model->EndUpdate();
  EXPECT_NE(model->DeferredChanges(), nullptr);
  model->EndUpdate();
  EXPECT_EQ(model->DeferredChanges(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "before-end", "end", "after-end"}));
  EXPECT_EQ(model->History().Count(), 1);  // the whole batch is one undo item
  model->Undo();
  EXPECT_EQ(Text(*pt), u"\r");
}

TEST(DocumentModel, ChangeRangeWidensOverRecordedRuns) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  for (int i = 0; i < 8; ++i) {
    pt->InsertText(i, u"x");
    model->ResetMerging();  // a run per character
  }
  ASSERT_EQ(pt->Runs().Count(), 9);
  model->BeginUpdate();
  auto* d = model->DeferredChanges();
  EXPECT_GT(d->ChangeStart(), d->ChangeEnd());  // nothing changed yet
  model->ApplyChanges(*pt, DocumentModelChangeType::InsertText, 5, 7);
  model->ApplyChanges(*pt, DocumentModelChangeType::InsertText, 2, 3);
  EXPECT_EQ(d->ChangeStart().LogPosition(), 2);
  EXPECT_EQ(d->ChangeEnd().LogPosition(), 8);  // just after run 7
  model->ApplyChanges(*pt, DocumentModelChangeType::InsertText, 8, kWholeStoryEndRunIndex);
  EXPECT_EQ(d->ChangeEnd().RunIndex(), 9);  // cut to the last run, then one past it
  // A join reports its own run and moves the anchored end by exactly one run.
  pt->JoinTextRuns(0, 0);
  EXPECT_EQ(d->ChangeStart().LogPosition(), 0);
  EXPECT_EQ(d->ChangeEnd().RunIndex(), 8);
  EXPECT_EQ(d->ChangeEnd().LogPosition(), 9);  // just after the paragraph mark
  model->EndUpdate();

  model->BeginSuppressPerformLayout();
  model->BeginUpdate();
  model->ApplyChanges(*pt, DocumentModelChangeType::InsertText, 0, 0);
  EXPECT_FALSE(model->DeferredChanges()->ChangeActions().Contains(
      DocumentModelChangeAction::ResetPrimaryLayout));
  EXPECT_GT(model->DeferredChanges()->ChangeStart(), model->DeferredChanges()->ChangeEnd());
  model->EndUpdate();
  model->EndSuppressPerformLayout();
}

// The runs an update's edits changed, as its structure notifications tell them: typed and
// deleted text give the runs they touched, not the range their commands record for layout to
// reset (a key records its whole paragraph); a split of a run moves them; every other recorded
// change (a join of runs too) widens them by its own range; runs joined later in the update move
// them.
TEST(DocumentModel, EditedRunsAreThoseTheEditsTouchedAndMoveWithTheRuns) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abcdefghij");
  pt->InsertText(5, u"x");  // "abcde", "x", "fghij"
  ASSERT_EQ(pt->Runs().Count(), 4);
  model->BeginUpdate();
  auto* d = model->DeferredChanges();
  const auto edited = [d] { return std::pair{d->EditedFirstRunIndex(), d->EditedLastRunIndex()}; };
  EXPECT_EQ(edited(), std::pair(-1, -1));  // nothing edited yet
  pt->InsertText(6, u"y");                 // "xy"
  ASSERT_EQ(pt->Runs().Count(), 4);
  EXPECT_EQ(edited(), std::pair(1, 1));
  // What a typing command records for layout widens the change, not the edited runs.
  model->ApplyChanges(*pt, DocumentModelChangeType::InsertText, 0, 3);
  EXPECT_EQ(d->ChangeStart().RunIndex(), 0);
  EXPECT_EQ(edited(), std::pair(1, 1));
  // A deletion reaches the run that follows what went.
  pt->DeleteContent(6, 1);  // "x" again
  EXPECT_EQ(edited(), std::pair(1, 2));
  pt->SplitTextRun(0, 2, 2);  // "fg", "hij"
  EXPECT_EQ(edited(), std::pair(1, 3));
  // The join moves the end back onto the joined run, which it records.
  pt->JoinTextRuns(0, 2);
  ASSERT_EQ(pt->Runs().Count(), 4);
  EXPECT_EQ(edited(), std::pair(1, 2));
  model->ApplyChanges(*pt, DocumentModelChangeType::ToggleFieldCodes, 0, 0);
  EXPECT_EQ(edited(), std::pair(0, 2));
  model->EndUpdate();

  // Text taken over a paragraph mark moves everything after it: the edited runs reach the
  // story's end, as the change does.
  pt->InsertParagraph(2);  // "ab", "cde", "x", "fghij"
  model->BeginUpdate();
  auto* joined = model->DeferredChanges();
  pt->DeleteContent(1, 2);  // "b" and the mark
  EXPECT_EQ(joined->EditedFirstRunIndex(), 0);
  EXPECT_EQ(joined->EditedLastRunIndex(), pt->Runs().Count() - 1);
  model->EndUpdate();
}

// A key typed inside a run splits it: the split changes no text, so the run edited is the typed
// one alone, which starts at the caret, and not the head (which may start at the paragraph's
// start) nor the tail (which may end at its end); layout restarts from it and stops after it. A
// split alone edits nothing. Undoing it joins the runs again and names the run that grew.
TEST(DocumentModel, AKeyTypedInsideARunNamesTheRunFromTheCaretAsTheFirstEdited) {
  struct Case {
    int32_t at;
    int32_t typed_run;  // the run the key makes or grows
  };
  // "abcdefghij" and its mark, one run: at its start, in its middle and at its end.
  for (const Case& c : {Case{0, 0}, Case{4, 1}, Case{10, 1}}) {
    SCOPED_TRACE(c.at);
    auto model = DocumentModel::Create();
    PieceTable* pt = model->MainPieceTable();
    pt->InsertText(0, u"abcdefghij");
    model->ResetMerging();
    ASSERT_EQ(pt->Runs().Count(), 2);
    model->BeginUpdate();
    const DocumentModelDeferredChanges& d = *model->DeferredChanges();
    pt->InsertText(c.at, u"x");
    ASSERT_EQ(d.EditedFirstRunIndex(), c.typed_run);
    EXPECT_EQ(d.EditedLastRunIndex(), c.typed_run);
    EXPECT_EQ(pt->RunStartPosition(d.EditedFirstRunIndex()).LogPosition(), c.at);
    EXPECT_EQ(pt->GetRunText(d.EditedFirstRunIndex()), u"x");
    model->EndUpdate();
  }

  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abcdefghij");
  model->BeginUpdate();
  const DocumentModelDeferredChanges& split = *model->DeferredChanges();
  pt->SplitTextRun(0, 0, 6);  // "abcdef", "ghij"
  EXPECT_EQ(pt->Runs().Count(), 3);
  EXPECT_EQ(split.EditedFirstRunIndex(), -1);
  model->EndUpdate();
  model->BeginUpdate();
  const DocumentModelDeferredChanges& undone = *model->DeferredChanges();
  model->History().Undo();
  EXPECT_EQ(pt->Runs().Count(), 2);
  EXPECT_EQ(undone.EditedFirstRunIndex(), 0);
  model->EndUpdate();
}

TEST(DocumentModel, ClearingDropsTheHistory) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abc");
  pt->InsertParagraph(1);
  ASSERT_TRUE(model->History().CanUndo());
  model->ClearDocument();
  // No undo item may reach into the freed caches and runs.
  EXPECT_FALSE(model->History().CanUndo());
  EXPECT_TRUE(model->IsEmpty());
  EXPECT_EQ(model->Sections().Count(), 1);
  EXPECT_EQ(Text(*pt), u"\r");
  pt->InsertText(0, u"d");  // typing starts afresh, not merging into a freed run
  EXPECT_EQ(Runs(*pt), u"d|\r");
}

// A clear brings every formatting cache back to what a new model holds, so that the records of
// the next document get the indexes they would get in a new model, and none of the records the
// document before added answers a look-up.
TEST(DocumentModel, ClearingLeavesTheFormattingCachesAsInANewModel) {
  auto fresh = DocumentModel::Create();
  auto used = DocumentModel::Create();
  PieceTable* pt = used->MainPieceTable();
  pt->InsertText(0, u"abc");
  pt->Run(0)->CharacterProperties().SetFontBold(true);
  pt->Paragraphs()[0]->ParagraphProperties().SetLeftIndent(720);
  used->Sections().First()->Margins().SetLeft(1234);
  BorderInfo border{BorderLineStyle::Double, 0xFF00FF00u, 30};
  used->Cache().BorderInfoCache().AddItem(border);
  used->ClearDocument();

  using Count = std::function<int32_t(DocumentCache&)>;
  const std::vector<std::pair<const char*, Count>> caches = {
      {"document", [](DocumentCache& c) { return c.DocumentInfoCache().Count(); }},
      {"character info", [](DocumentCache& c) { return c.CharacterFormattingInfoCache().Count(); }},
      {"character", [](DocumentCache& c) { return c.CharacterFormattingCache().Count(); }},
      {"paragraph info", [](DocumentCache& c) { return c.ParagraphFormattingInfoCache().Count(); }},
      {"paragraph", [](DocumentCache& c) { return c.ParagraphFormattingCache().Count(); }},
      {"border", [](DocumentCache& c) { return c.BorderInfoCache().Count(); }},
      {"list level", [](DocumentCache& c) { return c.ListLevelInfoCache().Count(); }},
      {"margins", [](DocumentCache& c) { return c.SectionCaches().MarginsInfoCache().Count(); }},
      {"notes", [](DocumentCache& c) { return c.SectionCaches().FootNoteInfoCache().Count(); }},
      {"cell options",
       [](DocumentCache& c) { return c.TableCellPropertiesOptionsCache().Count(); }},
      {"text box", [](DocumentCache& c) { return c.TextBoxFormattingCache().Count(); }},
  };
  for (const auto& [name, count] : caches) {
    SCOPED_TRACE(name);
    EXPECT_EQ(count(used->Cache()), count(fresh->Cache()));
  }
  EXPECT_EQ(used->Cache().BorderInfoCache().GetItemIndex(border),
            fresh->Cache().BorderInfoCache().GetItemIndex(border));
  EXPECT_FALSE(used->Cache().CharacterFormattingInfoCache().DefaultItem().font_bold);
  EXPECT_EQ(used->Sections().First()->Margins().Left(),
            fresh->Sections().First()->Margins().Left());
  EXPECT_EQ(pt->Paragraphs()[0]->ParagraphProperties().LeftIndent(), 0);
}

// The table, row and cell defaults a document changed come back as a new model has them, at every
// clear, and a change made to them afterwards is undone like one in a new model.
TEST(DocumentModel, ClearingGivesTheTableDefaultsOfANewModel) {
  auto fresh = DocumentModel::Create();
  auto used = DocumentModel::Create();
  DocumentTableDefaults& defaults = used->TableDefaults();
  DocumentTableDefaults& expected = fresh->TableDefaults();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    defaults.DefaultTableProperties().Borders().InsideVerticalBorder().SetWidth(7 + round);
    defaults.DefaultTableProperties().CellMargins().Right().SetValue(90 + round);
    defaults.DefaultTableProperties().SetTableStyleRowBandSize(4);
    defaults.DefaultTableRowProperties().Height().SetValue(300 + round);
    defaults.DefaultTableRowProperties().SetCantSplit(true);
    defaults.DefaultTableCellProperties().PreferredWidth().SetValue(500 + round);
    defaults.DefaultTableCellProperties().SetVerticalAlignment(VerticalAlignment::Bottom);
    ASSERT_FALSE(defaults.DefaultTableProperties().AreSame(expected.DefaultTableProperties()));
    used->ClearDocument();

    EXPECT_TRUE(defaults.DefaultTableProperties().AreSame(expected.DefaultTableProperties()));
    const TableRowProperties& row = defaults.DefaultTableRowProperties();
    const TableRowProperties& fresh_row = expected.DefaultTableRowProperties();
    EXPECT_EQ(row.Index(), fresh_row.Index());
    EXPECT_EQ(row.Height().Index(), fresh_row.Height().Index());
    EXPECT_EQ(row.CantSplit(), fresh_row.CantSplit());
    const TableCellProperties& cell = defaults.DefaultTableCellProperties();
    const TableCellProperties& fresh_cell = expected.DefaultTableCellProperties();
    EXPECT_EQ(cell.Index(), fresh_cell.Index());
    EXPECT_EQ(cell.PreferredWidth().Index(), fresh_cell.PreferredWidth().Index());
    EXPECT_EQ(cell.VerticalAlignment(), fresh_cell.VerticalAlignment());
  }

  // A change after the clear records its own undo item, which finds the renewed defaults.
  TableCellProperties& cell = defaults.DefaultTableCellProperties();
  const qw::VerticalAlignment before = cell.VerticalAlignment();
  cell.SetVerticalAlignment(VerticalAlignment::Center);
  defaults.DefaultTableProperties().Borders().InsideVerticalBorder().SetWidth(11);
  ASSERT_TRUE(used->History().CanUndo());
  while (used->History().CanUndo()) used->History().Undo();
  EXPECT_EQ(cell.VerticalAlignment(), before);
  EXPECT_TRUE(defaults.DefaultTableProperties().AreSame(expected.DefaultTableProperties()));
}

// The paragraph defaults of a plain text load have no spacing after; the next load that is not
// plain text has the usual ones again.
TEST(DocumentModel, APlainTextLoadClearsWithThePlainParagraphDefaultsAndTheNextLoadWithout) {
  auto model = DocumentModel::Create();
  const int32_t usual = model->Cache().ParagraphFormattingInfoCache().DefaultItem().spacing_after;
  ASSERT_GT(usual, 0);
  SetDocumentPlainText(*model, u"a", DocumentModelChangeType::LoadNewDocument);
  EXPECT_EQ(model->Cache().ParagraphFormattingInfoCache().DefaultItem().spacing_after, 0);
  EXPECT_EQ(
      model->MainPieceTable()->Paragraphs()[0]->GetMergedParagraphProperties().Info().spacing_after,
      0);
  SetContent(*model, DocumentModelChangeType::LoadNewDocument, [] {});
  EXPECT_EQ(model->Cache().ParagraphFormattingInfoCache().DefaultItem().spacing_after, usual);
}

TEST(DocumentModel, WithoutUndoNothingIsRecordedAndTypingStillMerges) {
  auto model = DocumentModel::Create();
  auto& capabilities = static_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities());
  capabilities.Set(DocumentCapabilityOption::Undo, DocumentCapability::Disabled);
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"ab");
  pt->InsertText(2, u"c");
  EXPECT_FALSE(model->History().CanUndo());
  EXPECT_EQ(Text(*pt), u"abc\r");
  model->SwitchToEmptyHistory(true);
  pt->InsertText(3, u"d");
  pt->InsertText(4, u"e");
  EXPECT_EQ(Text(*pt), u"abcde\r");
  ExpectConsistent(*pt);
}

// An item that, when executed, runs an update of its own that records another item, then reads
// its own state: the history switched in during the outer update must not free it meanwhile.
class ItemRunningItsOwnUpdate : public HistoryItem {
 public:
  ItemRunningItsOwnUpdate(DocumentModel& model, int32_t& ran)
      : HistoryItem(model.MainPieceTable()), model_(model), ran_(ran) {}

 protected:
  void RedoCore() override {
    model_.BeginUpdate();
    model_.History().Add(std::make_unique<ItemRunningItsOwnUpdate>(model_, unused_));
    model_.EndUpdate();
    ++ran_;
  }
  void UndoCore() override {}

 private:
  DocumentModel& model_;
  int32_t& ran_;
  int32_t unused_ = 0;
};

TEST(DocumentModel, AHistorySwitchedInDuringAnUpdateJoinsItsLevel) {
  auto model = DocumentModel::Create();
  for (bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty history" : "normal history");
    model->BeginUpdate();
    model->BeginUpdate();
    const int32_t level = model->History().TransactionLevel();
    if (empty) {
      model->SwitchToEmptyHistory(true);
    } else {
      model->SwitchToNormalHistory(true);
    }
    EXPECT_EQ(model->History().TransactionLevel(), level);
    int32_t ran = 0;
    model->History().Add(std::make_unique<ItemRunningItsOwnUpdate>(*model, ran))->Execute();
    EXPECT_EQ(ran, 1);
    model->EndUpdate();
    model->EndUpdate();
    EXPECT_EQ(model->History().TransactionLevel(), 0);
    // The normal history recorded the outer update as one step.
    EXPECT_EQ(model->History().CanUndo(), !empty);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(TextRun, FormattingResolvesOverTheDocumentDefaults) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abc");
  TextRunBase* run = pt->Run(0);
  EXPECT_EQ(run->FontName(), u"Calibri");
  EXPECT_EQ(run->DoubleFontSize(), 22);
  // The strikeout colour is the merged one, so a value set above the run counts.
  model->DefaultCharacterProperties().SetStrikeoutColor(0xFF0000FFu);
  EXPECT_EQ(pt->Run(0)->StrikeoutColor(), 0xFF0000FFu);
  pt->Run(0)->CharacterProperties().SetFontBold(true);
  EXPECT_TRUE(pt->Run(0)->FontBold());
  EXPECT_TRUE(pt->Run(0)->MatchFormatting(pt->Run(0)->CharacterProperties().Info().Info(),
                                          pt->Run(0)->CharacterProperties().Info().Options(), 0));
  model->Undo();
  EXPECT_FALSE(pt->Run(0)->FontBold());
}

TEST(TextRun, JoinsOnlyWithEquallyFormattedAdjacentText) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abcdef");
  model->BeginUpdate();
  pt->SplitTextRun(0, 0, 3);
  model->EndUpdate();
  TextRunBase* first = pt->Run(0);
  EXPECT_TRUE(first->CanJoinWith(pt->Run(1)));
  EXPECT_FALSE(first->CanJoinWith(pt->Run(2)));  // the paragraph mark
  pt->Run(1)->CharacterProperties().SetFontItalic(true);
  EXPECT_FALSE(first->CanJoinWith(pt->Run(1)));
  try {
    first->CanJoinWith(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const RichEditException& e) {
    EXPECT_EQ(e.Message(), u"'nil' is not a valid value for 'nextRun'");
  }
  model->Undo();  // the italic
  EXPECT_TRUE(first->CanJoinWith(pt->Run(1)));
  // Equally formatted neighbours with a gap between their characters in the buffer stay apart.
  pt->InsertText(3, u"X");
  EXPECT_EQ(Runs(*pt), u"abc|X|def|\r");
  EXPECT_FALSE(pt->Run(1)->CanJoinWith(pt->Run(2)));
}

}  // namespace
}  // namespace qw

#include <stdexcept>

#include "model/core/font_cache_interface.h"

namespace qw {
namespace {

// A font cache that knows one font covering ASCII, and picks a substitute per character.
// Calibri covers ASCII, every other font everything; sizes and styles make distinct indexes.
class AsciiFontCache : public IFontCache {
 public:
  class Coverage : public IFontCharacterSet {
   public:
    explicit Coverage(char32_t end) : end_(end) {}
    bool ContainsChar(char32_t c) const override { return c < end_; }

   private:
    char32_t end_;
  };
  int32_t CalcFontIndex(std::u16string_view name, int32_t double_size, FontStyles style,
                        CharacterFormattingScript script) override {
    const Key key{std::u16string(name), double_size, style.Contains(FontStyle::Bold),
                  style.Contains(FontStyle::Italic), script};
    auto [it, added] = indexes_.emplace(key, static_cast<int32_t>(indexes_.size()));
    return it->second;
  }
  const FontInfo& GetItem(int32_t) const override { throw std::logic_error("no font infos"); }
  const IFontCharacterSet& GetFontCharacterSet(std::u16string_view name) override {
    return name == u"Calibri" ? ascii_ : everything_;
  }
  std::u16string FindSubstituteFont(std::u16string_view source, char32_t c,
                                    const IFontCharacterSet*&) override {
    if (c == U'\U0001F600') return u"Emoji";
    if (c >= 0x10000) return u"Symbols";
    return std::u16string(source);
  }

 private:
  Coverage ascii_{0x80};
  Coverage everything_{0x110000};
  using Key = std::tuple<std::u16string, int32_t, bool, bool, CharacterFormattingScript>;
  std::map<Key, int32_t> indexes_;
};

std::u16string Fonts(const SimplePieceTable& pt) {
  std::u16string out;
  for (int32_t i = 0; i + 1 < pt.Runs().Count(); ++i) {
    if (i) out += u"|";
    out += pt.Run(i)->FontName();
  }
  return out;
}

TEST(SplitByFontCoverage, CutsBetweenCodePointsAndGivesEachPartAFont) {
  struct Case {
    std::u16string text;
    std::u16string runs;
    std::u16string fonts;
  };
  const Case cases[] = {
      {u"abc", u"abc|\r", u"Calibri"},  // all covered: left alone
      {u"ab\U0001F600c", u"ab|\U0001F600|c|\r", u"Calibri|Emoji|Calibri"},
      // Two different substitutes side by side: the cut falls between the pairs.
      {u"\U0001F600\U0001F680", u"\U0001F600|\U0001F680|\r", u"Emoji|Symbols"},
      {u"\U0001F600\U0001F600x", u"\U0001F600\U0001F600|x|\r", u"Emoji|Calibri"},
  };
  for (const Case& c : cases) {
    auto model = DocumentModel::Create();
    AsciiFontCache cache;
    model->SetFontCache(&cache);
    model->Options().BehaviorOptions().SetUseFontSubstitution(true);
    PieceTable* pt = model->MainPieceTable();
    pt->InsertText(0, c.text);
    EXPECT_EQ(Runs(*pt), c.runs);
    EXPECT_EQ(Fonts(*pt), c.fonts);
    ExpectConsistent(*pt);
    model->Undo();  // the split belongs to the insertion's undo step
    EXPECT_EQ(Text(*pt), u"\r");
  }
}

// Content set in bulk is not cut as it comes; afterwards every run of the story is cut at once.
TEST(SplitByFontCoverage, AfterLoadingEveryRunOfTheStoryIsCut) {
  auto model = DocumentModel::Create();
  AsciiFontCache cache;
  model->SetFontCache(&cache);
  model->Options().BehaviorOptions().SetUseFontSubstitution(false);
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"ab\U0001F600c");
  pt->InsertParagraph(5);
  pt->InsertText(6, u"\U0001F600x");
  ASSERT_EQ(Runs(*pt), u"ab\U0001F600c|\r|\U0001F600x|\r");
  model->BeginUpdate();
  pt->SplitTextRunsByCharset();  // substitution off: nothing to do
  model->EndUpdate();
  EXPECT_EQ(Runs(*pt), u"ab\U0001F600c|\r|\U0001F600x|\r");
  model->Options().BehaviorOptions().SetUseFontSubstitution(true);
  model->BeginUpdate();
  pt->SplitTextRunsByCharset();
  model->EndUpdate();
  EXPECT_EQ(Runs(*pt), u"ab|\U0001F600|c|\r|\U0001F600|x|\r");
  EXPECT_EQ(Fonts(*pt), u"Calibri|Emoji|Calibri|Calibri|Emoji|Calibri");
  ExpectConsistent(*pt);
}

// Cutting runs inside and between fields moves every field's run indexes: each keeps its code
// and its result. Past a few dozen fields the debug build stops checking the shifts by walking
// every field, so both ways are run.
TEST(SplitByFontCoverage, FieldsKeepTheirCodesAndResults) {
  for (const int32_t count : {3, FieldCollectionBase::kMaxCheckedFields + 36}) {
    auto model = DocumentModel::Create();
    AsciiFontCache cache;
    model->SetFontCache(&cache);
    model->Options().BehaviorOptions().SetUseFontSubstitution(false);
    PieceTable* pt = model->MainPieceTable();
    // Each piece: text, a code and a result, each with a character the font lacks.
    const std::u16string piece = u"a\U0001F600bC\U0001F600Dr\U0001F600s";
    std::u16string text;
    for (int32_t i = 0; i < count; ++i) text += piece;
    pt->InsertText(0, text);
    const auto length = static_cast<int32_t>(piece.size());
    for (int32_t i = count - 1; i >= 0; --i)
      pt->CreateFieldWithResult(i * length + 4, i * length + 8, 4);
    ASSERT_EQ(pt->Fields().Count(), count);
    auto run_text = [&](int32_t first, int32_t last) {
      std::u16string out;
      for (int32_t r = first; r <= last; ++r) out += pt->Run(r)->GetRawText(pt->TextBuffer());
      return out;
    };
    const int32_t runs_before = pt->Runs().Count();
    model->Options().BehaviorOptions().SetUseFontSubstitution(true);
    model->BeginUpdate();
    pt->SplitTextRunsByCharset();
    model->EndUpdate();
    EXPECT_EQ(pt->Runs().Count(), runs_before + 6 * count);  // two cuts in each text
    ExpectConsistent(*pt);
    ASSERT_NO_THROW(pt->CheckFieldInvariants());
    for (int32_t f = 0; f < count; ++f) {
      const Field& field = *pt->Fields().GetItem(f);
      EXPECT_EQ(run_text(field.Code().Start() + 1, field.Code().End() - 1), u"C\U0001F600D");
      EXPECT_EQ(run_text(field.Result().Start(), field.Result().End() - 1), u"r\U0001F600s");
    }
  }
}

// A run's font index is the cache's answer for its name, size, bold, italic and script; equal
// formatting shares an index, and a changed property asks again.
TEST(RunFontIndex, ComesFromTheDocumentsFontCache) {
  auto model = DocumentModel::Create();
  model->Options().BehaviorOptions().SetUseFontSubstitution(false);
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"ab");
  pt->InsertParagraph(2);
  pt->InsertText(3, u"cd");
  EXPECT_THROW(pt->Run(0)->FontCacheIndex(), InvalidOperation);  // no cache to ask
  AsciiFontCache cache;
  model->SetFontCache(&cache);
  const int32_t plain = pt->Run(0)->FontCacheIndex();
  EXPECT_EQ(pt->Run(2)->FontCacheIndex(), plain);
  pt->Run(2)->CharacterProperties().SetFontBold(true);
  const int32_t bold = pt->Run(2)->FontCacheIndex();
  EXPECT_NE(bold, plain);
  EXPECT_EQ(cache.CalcFontIndex(pt->Run(2)->FontName(), pt->Run(2)->DoubleFontSize(),
                                FontStyles{FontStyle::Bold}, CharacterFormattingScript::Normal),
            bold);
  pt->Run(2)->CharacterProperties().SetScript(CharacterFormattingScript::Superscript);
  EXPECT_NE(pt->Run(2)->FontCacheIndex(), bold);
}

}  // namespace
}  // namespace qw

#include "model/story/input_position.h"

namespace qw {
namespace {

TEST(InputPosition, TypingMergesOnlyWithTheSameFormatting) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  InputPosition position(pt);
  auto type = [&](std::u16string_view text) {
    model->BeginUpdate();
    pt->InsertTextCore(position, text, false);
    model->EndUpdate();
  };
  type(u"a");
  type(u"b");
  type(u"c");
  EXPECT_EQ(Runs(*pt), u"abc|\r");
  EXPECT_EQ(position.LogPosition(), 3);
  position.CharacterFormatting().SetFontBold(true);
  position.CharacterFormatting().SetOptions(CharacterFormattingOptions(
      CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseFontBold)));
  type(u"d");
  type(u"e");
  EXPECT_EQ(Runs(*pt), u"abc|de|\r");
  EXPECT_FALSE(pt->Run(0)->FontBold());
  EXPECT_TRUE(pt->Run(1)->FontBold());
  ExpectConsistent(*pt);
  // One past the last paragraph mark is outside the story.
  try {
    position.SetLogPosition(pt->DocumentEndLogPosition() + 1);
    ADD_FAILURE() << "no exception";
  } catch (const RichEditException& e) {
    EXPECT_EQ(e.Message(), u"Bad LogPosition");
  }
  EXPECT_EQ(position.LogPosition(), 5);
  EXPECT_THROW(position.SetParagraphIndex(1), RichEditException);
}

TEST(TextRun, StyleIndexChangesThroughTheHistory) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abc");
  int32_t items = model->History().Count();
  pt->Run(0)->SetCharacterStyleIndex(0);  // unchanged: nothing recorded
  EXPECT_EQ(model->History().Count(), items);
  pt->Run(0)->SetCharacterStyleIndex(2);
  EXPECT_EQ(model->History().Count(), items + 1);
  EXPECT_EQ(pt->Run(0)->CharacterStyleIndex(), 2);
  model->Undo();
  EXPECT_EQ(pt->Run(0)->CharacterStyleIndex(), 0);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(DocumentModel, ReinitializeGivesAFreshDocument) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abc");
  pt->Paragraphs().GetItem(0)->SetParagraphStyleIndex(3);
  EXPECT_EQ(pt->Paragraphs().GetItem(0)->ParagraphStyleIndex(), 3);
  model->Undo();
  EXPECT_EQ(pt->Paragraphs().GetItem(0)->ParagraphStyleIndex(), 0);
  model->Stories().CreateFootNote();
  model->Reinitialize();
  PieceTable* fresh = model->MainPieceTable();
  EXPECT_TRUE(model->IsEmpty());
  EXPECT_FALSE(model->History().CanUndo());
  EXPECT_EQ(model->GetPieceTables(true).size(), 1u);
  fresh->InsertText(0, u"x");
  EXPECT_EQ(Text(*fresh), u"x\r");
  model->Undo();
  EXPECT_EQ(Text(*fresh), u"\r");
}

// A document in full use goes without reaching anything it has already freed (the sanitizers
// watch every step) and without reporting a change on its way out: stories of every kind, a
// header holder, a picture, a style, a moved selection, and undo and redo steps that own the
// runs, paragraphs and sections they took out.
TEST(DocumentModel, ADocumentInFullUseGoesWithoutReportingAnything) {
  int reported = 0;
  auto count = [&reported](auto*, const auto&) { ++reported; };
  {
    auto model = DocumentModel::Create();
    PieceTable& main = *model->MainPieceTable();
    main.InsertText(0, u"one two three");
    main.InsertParagraph(3);
    main.InsertSectionParagraph(8);
    Section& section = *model->Sections().Last();
    section.Headers().Add(RichEditHeaderFooterType::Odd);
    auto& header = static_cast<PieceTable&>(
        *section.Headers().GetObject(RichEditHeaderFooterType::Odd)->PieceTable());
    header.InsertText(0, u"head");
    auto& note = static_cast<PieceTable&>(*model->Stories().CreateFootNote()->PieceTable());
    note.InsertText(0, u"note");
    InsertInlinePicture(
        main, 1, OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))));
    model->ParagraphStyles().Add(
        std::make_unique<ParagraphStyle>(model.get(), nullptr, u"Kept by the document"));
    main.DeleteContent(4, 6);  // a paragraph and the section break, owned by the undo step
    model->Undo();
    model->Redo();
    main.InsertText(0, u"x");
    model->Undo();  // a redo step that owns nothing yet
    model->Selection().SetStart(2);
    model->Selection().SetEnd(5);

    model->Events().ContentChanged().Add(count);
    model->Events().ModifiedChanged().Add(count);
    model->SelectionChanged().Add(count);
    model->Events().SectionRemoved().Add(count);
    model->Events().EndDocumentUpdate().Add(count);
    reported = 0;
  }
  EXPECT_EQ(reported, 0);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(DocumentModel, EncryptionPasswordComesFromTheStoreUnlessAHandlerAnswers) {
  auto model = DocumentModel::Create();
  model->EncryptionProperties().SetPassword(u"stored");
  std::u16string password;
  EXPECT_TRUE(model->EncryptionPassword().QueryEncryptionPassword(password));
  EXPECT_EQ(password, u"stored");

  int asked = 0;
  model->EncryptionPassword().SetOnEncryptionPasswordQuery(
      [&](DocumentModel& sender, std::u16string& value) {
        EXPECT_EQ(&sender, model.get());
        EXPECT_EQ(value, u"stored") << "the handler sees the stored password first";
        value = u"typed";
        return ++asked < 2;
      });
  EXPECT_TRUE(model->EncryptionPassword().QueryEncryptionPassword(password));
  EXPECT_EQ(password, u"typed");
  EXPECT_FALSE(model->EncryptionPassword().QueryEncryptionPassword(password))
      << "the handler gave up";
}

TEST(DocumentModel, ClearingResetsThePageCountAndReadsTheUsersSeparators) {
  const std::shared_ptr<const Culture> before = CurrentCulture();
  SetCurrentCulture(Culture::Create("cs-CZ"));
  auto model = DocumentModel::Create();
  EXPECT_EQ(model->Flags().NumberDecimalSeparator(), u",");
  model->ExtendedDocumentProperties().pages = 12;
  model->Flags().SetNumberDecimalSeparator(u".");
  model->ClearDocument();
  EXPECT_EQ(model->ExtendedDocumentProperties().pages, 0);
  EXPECT_EQ(model->Flags().NumberDecimalSeparator(), u",");
  SetCurrentCulture(before);

  model->SyntaxHighlight().Suspend();
  model->SyntaxHighlight().Suspend();
  model->SyntaxHighlight().Resume();
  EXPECT_TRUE(model->SyntaxHighlight().Suspended());
  model->SyntaxHighlight().Resume();
  model->SyntaxHighlight().Resume();
  EXPECT_FALSE(model->SyntaxHighlight().Suspended()) << "resuming stops at zero";
}

// A load's history keeps nothing for undo, so its property changes are applied without an item;
// the first change after the load undoes back to what the load set, and no further.
TEST(DocumentModel, APropertySetWhileLoadingIsKeptAndTheFirstChangeAfterUndoesBackToIt) {
  auto model = DocumentModel::Create();
  const auto left_indent = [&] {
    return model->MainPieceTable()->Paragraphs().GetItem(0)->ParagraphProperties().LeftIndent();
  };
  SetContent(*model, DocumentModelChangeType::LoadNewDocument, [&] {
    model->MainPieceTable()->Paragraphs().GetItem(0)->ParagraphProperties().SetLeftIndent(720);
    EXPECT_EQ(left_indent(), 720) << "applied at once, while loading";
  });
  EXPECT_EQ(left_indent(), 720);
  EXPECT_FALSE(model->History().CanUndo());
  model->MainPieceTable()->Paragraphs().GetItem(0)->ParagraphProperties().SetLeftIndent(1440);
  ASSERT_TRUE(model->History().CanUndo());
  model->Undo();
  EXPECT_EQ(left_indent(), 720);
  EXPECT_FALSE(model->History().CanUndo());
}

// Without undo, outside a load, a property change still counts as a change of the running batch:
// its end tells that the content changed.
TEST(DocumentModel, WithoutUndoAPropertyChangeCountsAsAChangeOfTheBatch) {
  auto model = DocumentModel::Create();
  auto& capabilities = static_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities());
  capabilities.Set(DocumentCapabilityOption::Undo, DocumentCapability::Disabled);
  model->BeginUpdate();
  EXPECT_FALSE(model->History().HasChangesInCurrentTransaction());
  model->MainPieceTable()->Paragraphs().GetItem(0)->ParagraphProperties().SetLeftIndent(720);
  EXPECT_TRUE(model->History().HasChangesInCurrentTransaction());
  model->EndUpdate();
  EXPECT_FALSE(model->History().CanUndo());
}

// While content is set, no history keeps an index change. Each change still lands on the object
// changed, whether its undo item finds it by handle (the document defaults, a style) or by
// position (a run, a paragraph), and what is merged from it is read anew.
TEST(DocumentModel, PropertyChangesWhileContentIsSetReachTheObjectChanged) {
  auto model = DocumentModel::Create();
  BeginSetContent(*model);
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"ab");
  pt->InsertParagraph(1);  // "a", "b"
  TextRunBase* first = pt->Run(0);
  TextRunBase* second = pt->Run(2);
  ASSERT_EQ(first->GetRawText(pt->TextBuffer()), u"a");
  ASSERT_EQ(second->GetRawText(pt->TextBuffer()), u"b");
  ASSERT_FALSE(first->MergedCharacterFormatting().font_bold);  // merged and cached

  first->CharacterProperties().SetFontBold(true);
  pt->Paragraphs()[1]->ParagraphProperties().SetLeftIndent(720);
  model->DefaultParagraphProperties().SetRightIndent(360);
  model->ParagraphStyles().GetItem(0)->CharacterProperties().SetFontItalic(true);
  model->DefaultCharacterProperties().SetFontUnderlineType(UnderlineType::Single);

  EXPECT_TRUE(first->MergedCharacterFormatting().font_bold);
  EXPECT_FALSE(second->MergedCharacterFormatting().font_bold);
  EXPECT_TRUE(second->GetMergedCharacterProperties().Info().font_italic);
  EXPECT_EQ(second->GetMergedCharacterProperties().Info().font_underline_type,
            UnderlineType::Single);
  EXPECT_EQ(pt->Paragraphs()[0]->GetMergedParagraphProperties().Info().left_indent, 0);
  EXPECT_EQ(pt->Paragraphs()[1]->GetMergedParagraphProperties().Info().left_indent, 720);
  EXPECT_EQ(pt->Paragraphs()[0]->GetMergedParagraphProperties().Info().right_indent, 360);
  EndSetContent(*model, DocumentModelChangeType::LoadNewDocument);
  EXPECT_FALSE(model->History().CanUndo());
  EXPECT_TRUE(pt->Run(0)->CharacterProperties().FontBold());
}

TEST(DocumentModel, FieldsAreUpdatedOutsideSetContentModeWithTheirNotificationsSuppressed) {
  auto model = DocumentModel::Create();
  BeginSetContentForExport(*model);
  EXPECT_TRUE(model->ModelForExport());
  EXPECT_TRUE(model->DeferredChanges()->IsSetContentMode());
  BeginFieldsUpdate(*model);
  EXPECT_FALSE(model->DeferredChanges()->IsSetContentMode());
  EXPECT_TRUE(model->Flags().SuppressFieldsChangeNotification());
  EndFieldsUpdate(*model);
  EXPECT_TRUE(model->DeferredChanges()->IsSetContentMode());
  EXPECT_FALSE(model->Flags().SuppressFieldsChangeNotification());
  EndSetContentForExport(*model, DocumentModelChangeType::LoadNewDocument);
  EXPECT_FALSE(model->IsUpdateLocked());
  EXPECT_TRUE(model->Stories().EnsureImagesLoadComplete())
      << "a document without pictures has them all";
}

}  // namespace
}  // namespace qw
