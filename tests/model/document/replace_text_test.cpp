// Replacing a range of a story, the hidden-text switch and the end-of-edit selection cleanup.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exception.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// Joins the raw text of the runs in order. Paragraph marks are runs too and come out as a carriage
// return, which is why the expected texts contain "\r" even at their end.
std::u16string Text(const SimplePieceTable& pt) {
  std::u16string out;
  for (int32_t i = 0; i < pt.Runs().Count(); ++i) out += pt.Run(i)->GetRawText(pt.TextBuffer());
  return out;
}

// "abc", "def": positions 0..2, mark at 3, 4..6, final mark at 7.
void TwoParagraphs(PieceTable& pt) {
  // A new story already has its final mark, so splitting at 3 is enough to give two paragraphs and
  // eight positions.
  pt.InsertText(0, u"abcdef");
  pt.InsertParagraph(3);
}

struct ReplaceCase {
  const char* name;
  int32_t position;
  int32_t length;
  const char16_t* text;
  const char16_t* expected;
};

// Found by the test framework by its name and signature; failure messages then show the case name
// instead of the raw bytes of the struct.
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class ReplaceTextTest : public ::testing::TestWithParam<ReplaceCase> {};

// The edits of TwoParagraphs stay in the history, so the single undo must take back the whole
// replacement and nothing more: stopping early or going too far would both miss the earlier text.
TEST_P(ReplaceTextTest, ReplacesAsOneUndoStep) {
  const ReplaceCase& c = GetParam();
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  TwoParagraphs(pt);
  const std::u16string before = Text(pt);
  const int paragraphs = pt.Paragraphs().Count();

  pt.ReplaceText(c.position, c.length, c.text);
  EXPECT_EQ(Text(pt), c.expected);
  // Checks the paragraph list itself, since the text could be right while the paragraphs no longer
  // fit the runs.
  ASSERT_NO_THROW(pt.Paragraphs().Check());

  model->Undo();
  EXPECT_EQ(Text(pt), before);
  EXPECT_EQ(pt.Paragraphs().Count(), paragraphs);
  model->Redo();
  EXPECT_EQ(Text(pt), c.expected);
}

// Range 2 to 4 covers c, the mark and d, and both kinds of line break become one mark each. Ranges
// that reach position 7 take in the final mark, yet the story keeps one: 4 with length 4 gives
// "abc", mark, "Q", mark. The names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTextTest,
    ::testing::Values(ReplaceCase{"InsideARun", 1, 1, u"XY", u"aXYc\rdef\r"},
                      ReplaceCase{"EmptyTextOnlyDeletes", 1, 1, u"", u"ac\rdef\r"},
                      ReplaceCase{"EmptyRangeOnlyInserts", 0, 0, u"Z", u"Zabc\rdef\r"},
                      ReplaceCase{"LineBreaksBecomeParagraphs", 2, 3, u"1\r\n2\n3",
                                  u"ab1\r2\r3ef\r"},
                      ReplaceCase{"AcrossTheFinalMark", 4, 4, u"Q", u"abc\rQ\r"},
                      ReplaceCase{"TheWholeStory", 0, 8, u"new", u"new\r"}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// Position 4 with length 5 ends at 9, one past the eight positions; length 4 from there is still
// accepted above.
TEST(ReplaceText, ARangeOutsideTheStoryRaisesBeforeAnyChange) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  TwoParagraphs(pt);
  const std::u16string before = Text(pt);
  EXPECT_THROW(pt.ReplaceText(-1, 1, u"x"), Exception);
  EXPECT_THROW(pt.ReplaceText(4, 5, u"x"), RichEditException);
  EXPECT_THROW(pt.ReplaceText(0, -1, u"x"), RichEditException);
  EXPECT_EQ(Text(pt), before);
}

// Run 0 is the hidden "abc" and run 1 the paragraph mark, which stays visible. The filter is
// fetched again after each switch, not kept across it.
TEST(ShowHiddenText, HiddenRunsAreInvisibleUntilHiddenTextIsShown) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  pt.InsertText(0, u"abc");
  pt.Run(0)->CharacterProperties().SetHidden(true);
  EXPECT_FALSE(pt.GetVisibleTextFilter().IsRunVisible(0));
  EXPECT_TRUE(pt.GetVisibleTextFilter().IsRunVisible(1));
  pt.SetShowHiddenText(true);
  EXPECT_TRUE(pt.GetVisibleTextFilter().IsRunVisible(0));
  pt.SetShowHiddenText(false);
  EXPECT_FALSE(pt.GetVisibleTextFilter().IsRunVisible(0));
}

// Both stories exist before the option changes, so the model has to pass the new value on to the
// main story and to the footnote.
TEST(ShowHiddenText, TheModelSwitchesEveryStory) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  auto& note = static_cast<PieceTable&>(*model->Stories().CreateFootNote()->PieceTable());
  main.InsertText(0, u"abc");
  note.InsertText(0, u"abc");
  main.Run(0)->CharacterProperties().SetHidden(true);
  note.Run(0)->CharacterProperties().SetHidden(true);
  model->FormattingMarkVisibilityOptions().SetShowHiddenText(true);
  EXPECT_TRUE(main.GetVisibleTextFilter().IsRunVisible(0));
  EXPECT_TRUE(note.GetVisibleTextFilter().IsRunVisible(0));
  model->FormattingMarkVisibilityOptions().SetShowHiddenText(false);
  EXPECT_FALSE(main.GetVisibleTextFilter().IsRunVisible(0));
  EXPECT_FALSE(note.GetVisibleTextFilter().IsRunVisible(0));
}

// Counts the cleanup calls in an int owned by the test, which must live as long as updates of the
// model can still end.
class CountingSelection : public SimpleSelection {
 public:
  CountingSelection(CustomPieceTable* piece_table, int* cleared)
      : SimpleSelection(piece_table), cleared_(cleared) {}
  void ClearOutdatedItems() override { ++*cleared_; }

 private:
  int* cleared_;
};

// Republishes SwitchToSelectionCore so that a test can put its own selection into the model.
class SelectionModel : public DocumentModel {
 public:
  using DocumentModel::DocumentModel;
  using DocumentModel::SwitchToSelectionCore;
};

// Ending the inner update must not clear anything; only the end of the outermost one does, and
// just once.
TEST(OutdatedSelectionItems, AreClearedAtTheLastEndUpdateUnlessSuppressed) {
  auto model = DocumentModel::Create<SelectionModel>();
  int cleared = 0;
  model->SwitchToSelectionCore(
      std::make_unique<CountingSelection>(model->MainPieceTable(), &cleared));
  model->BeginUpdate();
  model->BeginUpdate();
  model->EndUpdate();
  EXPECT_EQ(cleared, 0);
  model->EndUpdate();
  EXPECT_EQ(cleared, 1);

  model->BeginUpdate();
  // Set after BeginUpdate and before EndUpdate, so the flag is in place when the cleanup is
  // decided. The count then stays at 1.
  model->DeferredChanges()->SetSuppressClearOutdatedSelectionItems(true);
  model->EndUpdate();
  EXPECT_EQ(cleared, 1);
}

}  // namespace
}  // namespace qw
