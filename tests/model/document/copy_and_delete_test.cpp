/*
 * Checks what a copy carries from one document model into another, and which steps a walk over a
 * text range takes. Some copy tests put the target runs in by hand and report them to the manager
 * with OnTargetRunInserted; the RunCopy tests call Copy on a source run, which inserts the new run
 * at the manager's target position. The manager keeps that position and the formatting it has
 * already resolved, so copies through one manager depend on their order. The walk is observed
 * through a subclass whose hooks note their names while Execute runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "model/core/document_model_position.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/story/copy_manager.h"
#include "model/story/delete_content_operation.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

TEST(CopyManager, KeepsSourceFormattingOnceForEachDistinctFormatting) {
  auto source = DocumentModel::Create();
  auto target = DocumentModel::Create();
  PieceTable* from = source->MainPieceTable();
  PieceTable* to = target->MainPieceTable();
  from->InsertText(0, u"abcd");
  source->BeginUpdate();
  // Run 0 is cut at offset 2, so "abcd" becomes "ab" and "cd", matching the target's first two
  // runs in length.
  from->SplitTextRun(0, 0, 2);
  source->EndUpdate();
  // Both halves get the same two settings: bold, which has to travel, and no-proof, which has to
  // stay behind.
  for (int32_t i = 0; i < 2; ++i) {
    from->Run(i)->CharacterProperties().SetFontBold(true);
    from->Run(i)->CharacterProperties().SetNoProof(true);
  }
  to->InsertText(0, u"ab");
  // Without this, "cd" typed at the end of "ab" would merge into its run, and there would be no
  // second target run to pair with the source's.
  target->ResetMerging();
  to->InsertText(2, u"cd");
  ASSERT_EQ(to->Runs().Count(), 3);

  SimpleDocumentModelCopyManager manager(from, to, ParagraphNumerationCopyOptions::CopyAlways,
                                         FormattingCopyOptions::KeepSourceFormatting);
  target->BeginUpdate();
  // The runs are reported in story order, because each report moves the target position past the
  // run it names.
  manager.OnTargetRunInserted(*from->Run(0), *to->Run(0));
  manager.OnTargetRunInserted(*from->Run(1), *to->Run(1));
  target->EndUpdate();
  EXPECT_TRUE(to->Run(0)->FontBold());
  EXPECT_TRUE(to->Run(1)->FontBold());
  // Language settings stay the target's.
  EXPECT_FALSE(to->Run(0)->NoProof());
  // Both source runs share one formatting: it was resolved once.
  EXPECT_EQ(manager.CachedCharacterFormattingCount(), 1);
  // Comparing indexes compares the whole formatting, not just the bold checked above.
  EXPECT_EQ(to->Run(0)->CharacterProperties().Index(), to->Run(1)->CharacterProperties().Index());
  // Two runs of two characters take the position from 0 to 4, and from run 0 to run 2, the
  // paragraph mark's.
  EXPECT_EQ(manager.TargetPosition().LogPosition(), 4);
  EXPECT_EQ(manager.TargetPosition().RunIndex(), 2);
}

TEST(CopyManager, DestinationStylesCopyNoFormattingButTheTargetPositionMoves) {
  auto source = DocumentModel::Create();
  auto target = DocumentModel::Create();
  PieceTable* from = source->MainPieceTable();
  PieceTable* to = target->MainPieceTable();
  from->InsertText(0, u"ab");
  from->Run(0)->CharacterProperties().SetFontBold(true);
  to->InsertText(0, u"ab");
  SimpleDocumentModelCopyManager manager(from, to, ParagraphNumerationCopyOptions::CopyAlways,
                                         FormattingCopyOptions::UseDestinationStyles);
  manager.OnTargetRunInserted(*from->Run(0), *to->Run(0));
  EXPECT_FALSE(to->Run(0)->FontBold());
  // The position has to advance by the run's two characters even when no formatting is applied;
  // otherwise whatever is copied next would land before this run.
  EXPECT_EQ(manager.TargetPosition().LogPosition(), 2);
}

// Records which steps of the walk ran.
class RecordingOperation : public SelectionBasedOperation {
 public:
  using SelectionBasedOperation::SelectionBasedOperation;
  // Grows with every step and is not reset, so each case below uses a new operation.
  std::vector<std::string> steps;

 protected:
  // The range's end is its last character, not the place after it: for start 4 and length 1 both
  // ends are 4, which is also where the paragraph "abcd" has its mark.
  bool IsParagraphMarkOnlyRange(const RunInfo& r, const SingleParagraphRangeOptions&) override {
    return r.Start().LogPosition() == r.End().LogPosition() &&
           PieceTable()->Paragraphs().GetItem(r.Start().ParagraphIndex())->EndLogPosition() ==
               r.Start().LogPosition();
  }
  // A mark alone passes this check too, as both its ends lie in one paragraph. The case {4, 1}
  // gives "mark" and not "part", so the mark check takes precedence in the walk.
  bool IsSingleParagraphRange(const RunInfo& r, bool) override {
    return r.Start().ParagraphIndex() == r.End().ParagraphIndex();
  }
  void ProcessParagraphMarkOnly(const RunInfo&, bool) override { steps.push_back("mark"); }
  void ProcessPartialParagraph(const RunInfo&, const SingleParagraphRangeOptions&) override {
    steps.push_back("part");
  }
  bool ProcessFirstParagraph(const RunInfo&, bool) override {
    steps.push_back("first");
    return true;
  }
  // Hands on the first paragraph's answer, which is true in this class, instead of giving one of
  // its own.
  bool ProcessMiddleParagraphs(const RunInfo&, const MiddleParagraphsOptions& options) override {
    steps.push_back("middle");
    return options.first_result;
  }
  void ProcessLastParagraph(const RunInfo&, bool) override { steps.push_back("last"); }
};

// The range {2, 5} covers positions 2 to 6: "cd", the mark at 4 and "ef". No whole paragraph lies
// between the two, yet the middle step is still called, so an operation must cope with an empty
// middle.
TEST(SelectionBasedOperation, WalksSingleAndMultipleParagraphRanges) {
  struct Case {
    int32_t start;
    int32_t length;
    bool result;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {0, 0, false, {}},                          // nothing to do
      {1, 2, false, {"part"}},                    // inside "abcd"
      {4, 1, true, {"mark"}},                     // the first paragraph's mark alone
      {2, 5, true, {"first", "middle", "last"}},  // across the paragraph break
  };
  for (const Case& c : cases) {
    auto model = DocumentModel::Create();
    PieceTable* pt = model->MainPieceTable();
    pt->InsertText(0, u"abcdefgh");
    pt->InsertParagraph(4);  // "abcd\r" "efgh\r"
    RecordingOperation operation(pt);
    EXPECT_EQ(operation.Execute(c.start, c.length, false), c.result) << c.start;
    EXPECT_EQ(operation.steps, c.steps) << c.start;
    // Whatever path was taken, including the early exit for length 0, no update may be left open.
    EXPECT_EQ(model->DeferredChanges(), nullptr);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Joins the raw text of every run, marks included, so the closing "\r" in the expected strings is
// the target's own last mark and not something copied.
std::u16string StoryText(const SimplePieceTable& pt) {
  std::u16string out;
  for (int32_t i = 0; i < pt.Runs().Count(); ++i) out += pt.Run(i)->GetRawText(pt.TextBuffer());
  return out;
}

// The page break "\f" survives in the main story but becomes "\v" in a footnote. Both are one
// character, so the run keeps its length.
TEST(RunCopy, TextGoesToTheTargetPositionAndPageBreaksLeaveTheMainStory) {
  auto source = DocumentModel::Create();
  PieceTable* from = source->MainPieceTable();
  from->InsertText(0, u"a\fb");
  from->Run(0)->CharacterProperties().SetFontBold(true);
  struct Case {
    bool to_note;
    std::u16string expected;
  };
  for (const Case& c : {Case{false, u"a\fb\r"}, Case{true, u"a\vb\r"}}) {
    auto target = DocumentModel::Create();
    auto* to = static_cast<SimplePieceTable*>(
        c.to_note ? target->Stories().CreateFootNote()->PieceTable() : target->MainPieceTable());
    SimpleDocumentModelCopyManager manager(from, to, ParagraphNumerationCopyOptions::CopyAlways,
                                           FormattingCopyOptions::KeepSourceFormatting);
    TextRunBase* run = from->Run(0)->Copy(manager);
    EXPECT_EQ(StoryText(*to), c.expected);
    // Copy returns the new run in the target, not the source run; it is at index 0 because a new
    // manager starts at the beginning of the target story.
    EXPECT_EQ(run, to->Run(0));
    EXPECT_TRUE(run->FontBold());
  }
}

// A copied run keeps the look its style gave it: the style travels into the target document
// along with the run's own formatting, whatever kind of run carries it.
TEST(RunCopy, CopiedRunsTakeTheirCharacterStyleIntoTheTarget) {
  auto source = DocumentModel::Create();
  PieceTable* from = source->MainPieceTable();
  from->InsertText(0, u"ab");
  source->BeginUpdate();
  // Goes in after "ab", so run 0 is text and run 1 a field code start: two kinds of run for the
  // same check.
  from->InsertFieldCodeStartRunCore(0, 2, false);
  source->EndUpdate();
  CharacterStyleCollection& styles = source->CharacterStyles();
  int32_t accent = styles.Add(std::make_unique<CharacterStyle>(source.get(), nullptr, u"Accent"));
  for (int32_t i = 0; i < 2; ++i) {
    from->Run(i)->SetCharacterStyleIndex(accent);
    from->Run(i)->CharacterProperties().SetFontItalic(true);
  }
  for (int32_t run_index : {0, 1}) {
    SCOPED_TRACE(run_index);
    // Each run gets a target of its own. In a shared one the second copy would find the style
    // already brought by the first and prove nothing about its own kind of run.
    auto target = DocumentModel::Create();
    PieceTable* to = target->MainPieceTable();
    SimpleDocumentModelCopyManager manager(from, to, ParagraphNumerationCopyOptions::CopyAlways,
                                           FormattingCopyOptions::KeepSourceFormatting);
    TextRunBase* run = from->Run(run_index)->Copy(manager);
    // Compared by name, since the index a style has in the source need not be its index in the
    // target.
    EXPECT_EQ(target->CharacterStyles().GetItem(run->CharacterStyleIndex())->StyleName(),
              u"Accent");
    EXPECT_TRUE(run->FontItalic());
  }
}

// A separator goes into the target as a separator at the target position, in the source's look;
// a paragraph mark is never copied as a run.
TEST(RunCopy, ASeparatorIsCopiedAsASeparatorInItsLook) {
  auto source = DocumentModel::Create();
  PieceTable* from = source->MainPieceTable();
  source->BeginUpdate();
  // The story was empty, so run 0 is now the separator and run 1 the paragraph mark, which the
  // last check tries to copy.
  from->InsertSeparatorTextRunCore(0, 0);
  source->EndUpdate();
  from->Run(0)->CharacterProperties().SetHidden(true);
  auto target = DocumentModel::Create();
  PieceTable* to = target->MainPieceTable();
  to->InsertText(0, u"ab");
  target->History().Clear();
  SimpleDocumentModelCopyManager manager(from, to, ParagraphNumerationCopyOptions::CopyAlways,
                                         FormattingCopyOptions::KeepSourceFormatting);
  // Position 1 is inside the run "ab", so the copy has to split it: "a", the separator, "b". The
  // new run is therefore run 1.
  manager.TargetPosition() = DocumentModelPosition::FromLogPosition(to, 1);
  TextRunBase* run = from->Run(0)->Copy(manager);
  EXPECT_EQ(StoryText(*to), u"a|b\r");
  ASSERT_EQ(run, to->Run(1));
  EXPECT_TRUE(RunIs<SeparatorTextRun>(run));
  EXPECT_TRUE(run->Hidden());
  to->CheckInvariants();
  EXPECT_THROW(from->Run(1)->Copy(manager), RichEditException);  // a paragraph mark
}

}  // namespace
}  // namespace qw
