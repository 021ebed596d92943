// Paragraph members over the paragraph style: tab stops, frame properties, contextual spacing,
// inheriting from another paragraph, removing run formatting the style defines, and the cached
// merge states. Every change is undone exactly.
#include "model/story/simple_paragraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// Compares by position alone; alignment, leader and the deleted flag are lost, so a deletion
// marker would look like an ordinary stop.
std::vector<int32_t> Positions(const TabFormattingInfo& tabs) {
  std::vector<int32_t> result;
  for (int32_t i = 0; i < tabs.Count(); ++i) result.push_back(tabs.GetItem(i).position);
  return result;
}

// The result lives until the end of the calling statement, so *Tabs(...) can be passed straight to
// a setter, but no reference to it may be kept.
std::unique_ptr<TabFormattingInfo> Tabs(const std::vector<TabInfo>& stops) {
  auto tabs = std::make_unique<TabFormattingInfo>();
  tabs->AddRange(stops);
  return tabs;
}

// "ab¶cd¶ef¶": three paragraphs of two letters, and a second paragraph style.
class SimpleParagraphTest : public ::testing::Test {
 protected:
  // Positions run a0 b1 ¶2 c3 d4 ¶5 e6 f7, which is why the second mark goes in at 5. The edits
  // made here can be undone too, so a test must not undo more steps than it made itself.
  SimpleParagraphTest() {
    Main().InsertText(0, u"ab");
    Main().InsertParagraph(2);
    Main().InsertText(3, u"cd");
    Main().InsertParagraph(5);
    Main().InsertText(6, u"ef");
    ParagraphStyleCollection& styles = model_->ParagraphStyles();
    // Body takes the default style as its parent. Paragraphs keep style 0 until a test gives them
    // this index.
    style_index_ = styles.Add(std::make_unique<ParagraphStyle>(model_.get(), styles.DefaultItem(),
                                                               std::u16string(u"Body")));
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  Paragraph& P(int32_t index) { return *Main().Paragraphs()[index]; }
  ParagraphStyle& Body() { return *model_->ParagraphStyles().GetItem(style_index_); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  int32_t style_index_ = 0;
};

TEST_F(SimpleParagraphTest, OwnTabStopsOverrideAndDeleteTheStylesAndAreUndone) {
  // Stops set on the style reach the paragraph's merged tabs while its own list stays empty.
  Body().Tabs().SetTabs(*Tabs({TabInfo(720), TabInfo(1440)}));
  P(1).SetParagraphStyleIndex(style_index_);
  EXPECT_EQ(Positions(*P(1).GetTabs()), (std::vector<int32_t>{720, 1440}));
  EXPECT_EQ(P(1).GetOwnTabs()->Count(), 0);

  // The own list adds 1000 and carries a marker that strikes out 720. Merged with the style's 720
  // and 1440 that gives 1000 and 1440, in order of position. The parent's tabs ignore the own list
  // and still show 720.
  P(1).SetOwnTabs(*Tabs({TabInfo(1000), TabInfo(720, TabAlignmentType::Left, TabLeaderType::None,
                                                {.deleted = true})}));
  EXPECT_EQ(Positions(*P(1).GetTabs()), (std::vector<int32_t>{1000, 1440}));
  EXPECT_EQ(Positions(*P(1).GetParentTabs()), (std::vector<int32_t>{720, 1440}));
  // One undo takes back both entries, because the own list is replaced as a single step.
  model_->Undo();
  EXPECT_EQ(P(1).GetOwnTabs()->Count(), 0);
  EXPECT_EQ(Positions(*P(1).GetTabs()), (std::vector<int32_t>{720, 1440}));
  model_->Redo();
  EXPECT_EQ(Positions(*P(1).GetTabs()), (std::vector<int32_t>{1000, 1440}));
}

TEST_F(SimpleParagraphTest, FramePropertiesComeAndGoAsUndoableSteps) {
  Paragraph& p = P(0);
  EXPECT_FALSE(p.HasFrameProperties());
  EXPECT_FALSE(p.HasMergedFrameProperties());

  // This line makes two undo steps, the creation and then the width. With the removal below there
  // are three, which the undos take back in reverse order.
  p.CreateFrameProperties().SetWidth(2880);
  EXPECT_TRUE(p.HasFrameProperties());
  EXPECT_TRUE(p.HasParagraphFrame());
  ASSERT_NE(p.GetActualFrameProperties(false), nullptr);
  EXPECT_EQ(p.GetActualFrameProperties(false)->Info().width, 2880);

  p.SetFrameProperties(nullptr);
  EXPECT_FALSE(p.HasFrameProperties());
  model_->Undo();  // the same properties come back, width and all
  ASSERT_TRUE(p.HasFrameProperties());
  EXPECT_EQ(p.FrameProperties()->Width(), 2880);
  model_->Undo();  // the width
  model_->Undo();  // the creation
  EXPECT_FALSE(p.HasFrameProperties());
  // Two redos repeat the creation and the width. The removal, the third step, stays undone, so the
  // properties exist and can be read.
  model_->Redo();
  model_->Redo();
  EXPECT_EQ(p.FrameProperties()->Width(), 2880);
}

TEST_F(SimpleParagraphTest, DefaultFramePropertiesSayNoFrameOverTheStyles) {
  Body().CreateFrameProperties().SetWidth(1440);
  P(2).SetParagraphStyleIndex(style_index_);
  EXPECT_FALSE(P(2).HasFrameProperties());
  EXPECT_TRUE(P(2).HasParagraphFrame());  // from the style

  // The paragraph now has frame properties of its own, but they hold defaults and so describe no
  // frame. Being the paragraph's own they win over the style's width of 1440, so the frame is gone
  // although HasFrameProperties() is true. Ask HasParagraphFrame() to learn whether a frame
  // results.
  P(2).SetDefaultFrameProperties();
  EXPECT_TRUE(P(2).HasFrameProperties());
  EXPECT_FALSE(P(2).HasMergedFrameProperties());
  EXPECT_FALSE(P(2).HasParagraphFrame());
  model_->Undo();
  EXPECT_FALSE(P(2).HasFrameProperties());
  EXPECT_TRUE(P(2).HasParagraphFrame());

  // Another paragraph's frame copied in.
  P(0).CreateFrameProperties().SetHeight(500);
  // Copying is a single step, values included, unlike creating and then setting a value. One undo
  // therefore leaves paragraph 1 with no properties at all.
  P(1).SetFrameProperties(P(0).FrameProperties());
  EXPECT_EQ(P(1).FrameProperties()->Height(), 500);
  model_->Undo();
  EXPECT_FALSE(P(1).HasFrameProperties());
}

TEST_F(SimpleParagraphTest, ContextualSpacingGivesWayOnlyBetweenParagraphsOfOneStyle) {
  for (int32_t i = 0; i < 3; ++i) {
    P(i).ParagraphProperties().SetSpacingBefore(100);
    P(i).ParagraphProperties().SetSpacingAfter(200);
    P(i).ParagraphProperties().SetContextualSpacing(true);
  }
  // The style decides which neighbours count as alike. Paragraph 1 loses its 100 before, as
  // paragraph 0 shares its style, but keeps its 200 after, as paragraph 2 does not. At the start
  // and end of the story there is no neighbour, so the spacing stays.
  P(2).SetParagraphStyleIndex(style_index_);
  struct Case {
    int32_t paragraph;
    int32_t before;
    int32_t after;
  };
  // 0 is first; 0 and 1 share a style; 2 has another style and is last.
  for (const Case& c : {Case{0, 100, 0}, Case{1, 0, 200}, Case{2, 100, 200}}) {
    SCOPED_TRACE(c.paragraph);
    EXPECT_EQ(P(c.paragraph).ContextualSpacingBefore(), c.before);
    EXPECT_EQ(P(c.paragraph).ContextualSpacingAfter(), c.after);
  }
  // With its flag off, paragraph 1 gets its 100 back. Paragraph 0 still drops its 200, since it
  // looks at its own flag and its neighbour's style, not at the neighbour's flag.
  P(1).ParagraphProperties().SetContextualSpacing(false);
  EXPECT_EQ(P(1).ContextualSpacingBefore(), 100);
  EXPECT_EQ(P(0).ContextualSpacingAfter(), 0);  // each paragraph asks only for itself
}

TEST_F(SimpleParagraphTest, InheritingTakesStylePropertiesAndTabsAsOneUndoStep) {
  // These three changes are separate steps on paragraph 0. Taking them over into paragraph 2 is
  // one step, so the single undo below must restore style, indent and tabs together.
  P(0).SetParagraphStyleIndex(style_index_);
  P(0).ParagraphProperties().SetLeftIndent(720);
  P(0).SetOwnTabs(*Tabs({TabInfo(300)}));

  P(2).InheritStyleAndFormattingFrom(P(0));
  EXPECT_EQ(P(2).ParagraphStyleIndex(), style_index_);
  EXPECT_EQ(P(2).LeftIndent(), 720);
  EXPECT_EQ(Positions(*P(2).GetOwnTabs()), (std::vector<int32_t>{300}));
  model_->Undo();
  EXPECT_EQ(P(2).ParagraphStyleIndex(), 0);
  EXPECT_EQ(P(2).LeftIndent(), 0);
  EXPECT_EQ(P(2).GetOwnTabs()->Count(), 0);
}

TEST_F(SimpleParagraphTest, RunFormattingTheStyleDefinesIsRemovedButNoProofStays) {
  Body().CharacterProperties().SetFontBold(true);
  Body().CharacterProperties().SetNoProof(true);
  P(1).SetParagraphStyleIndex(style_index_);
  TextRunBase& run = *Main().Run(P(1).FirstRunIndex());
  // The run sets bold and no-proof against the style, and italic, which the style leaves unset.
  // These are the three outcomes to tell apart: bold is dropped in favour of the style, no-proof
  // is kept although the style defines it, and italic is kept because nothing would replace it.
  run.CharacterProperties().SetFontBold(false);
  run.CharacterProperties().SetNoProof(false);
  run.CharacterProperties().SetFontItalic(true);

  P(1).ResetRunsCharacterFormatting();
  EXPECT_FALSE(run.CharacterProperties().Uses(character_value::kFontBold));
  EXPECT_TRUE(run.FontBold());  // now from the style
  EXPECT_TRUE(run.CharacterProperties().Uses(character_value::kNoProof));
  EXPECT_FALSE(run.NoProof());
  EXPECT_TRUE(run.CharacterProperties().Uses(
      character_value::kFontItalic));  // the style says nothing of it
  // The run's own value returns, not just the use flag: bold reads false again over a style that
  // says true.
  model_->Undo();
  EXPECT_TRUE(run.CharacterProperties().Uses(character_value::kFontBold));
  EXPECT_FALSE(run.FontBold());
}

TEST_F(SimpleParagraphTest, AParagraphIsHiddenWhenEveryRunIs) {
  EXPECT_FALSE(P(0).IsHidden());
  // The upper bound is inclusive. Stopping one run short would leave the last run visible, and
  // with it the paragraph.
  for (int32_t i = P(0).FirstRunIndex(); i <= P(0).LastRunIndex(); ++i)
    Main().Run(i)->CharacterProperties().SetHidden(true);
  EXPECT_TRUE(P(0).IsHidden());
  EXPECT_FALSE(P(1).IsHidden());
}

TEST_F(SimpleParagraphTest, ACachedCharacterMergeServesParagraphsOfTheStyleItWasMadeFor) {
  RunMergedCharacterPropertiesCachedResult cached;
  // A miss also stamps the cache with the asking paragraph's style, which is why the same call
  // succeeds next time. Calling it just to look therefore changes the cache.
  EXPECT_FALSE(P(0).TryUseMergedCharacterCachedResult(cached));  // new: claimed for style 0
  EXPECT_TRUE(P(0).TryUseMergedCharacterCachedResult(cached));
  EXPECT_TRUE(P(1).TryUseMergedCharacterCachedResult(cached));
  P(1).SetParagraphStyleIndex(style_index_);
  EXPECT_FALSE(P(1).TryUseMergedCharacterCachedResult(cached));
  // The miss above restamped the cache for Body, so paragraph 0, still on style 0, no longer fits.
  // Paragraphs of two styles taking turns on one cache miss each time.
  EXPECT_FALSE(P(0).TryUseMergedCharacterCachedResult(cached));
}

TEST_F(SimpleParagraphTest, ACachedParentMergeIsValidForTheSameStyleAndTableStyle) {
  ParagraphMergedParagraphPropertiesCachedResult cached;
  EXPECT_FALSE(P(0).TryUseParentMergedCachedResult(cached, -1));
  EXPECT_TRUE(P(0).TryUseParentMergedCachedResult(cached, -1));
  // The style matches but the table style does not, and both must. The miss records 4, so
  // paragraph 1, which has the same style, hits with 4 on the next line.
  EXPECT_FALSE(P(0).TryUseParentMergedCachedResult(cached, 4));  // another table style
  EXPECT_TRUE(P(1).TryUseParentMergedCachedResult(cached, 4));
  cached.SetParagraphPropertiesIndex(7);  // a merge that includes own properties is not a parent's
  // Style and table style still match; the index 7 alone makes this a miss. The failed call puts
  // the index back to -1, leaving the entry ready to hold a parent merge.
  EXPECT_FALSE(P(1).TryUseParentMergedCachedResult(cached, 4));
  EXPECT_EQ(cached.ParagraphPropertiesIndex(), -1);
}

}  // namespace
}  // namespace qw
