// The tab stops of the row pass.
#include <gtest/gtest.h>

#include <limits>

#include "formatter_support.h"
#include "layout/formatter/tabs_controller.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_properties.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

// Checks which tab stop follows a position and how many leader characters fill a tab. The fixture
// lays down a one-paragraph story with default stops every 720 units. Tests first set that
// paragraph's indents or tabs where they need them, then hand it to the controller with
// BeginParagraph and query the controller.
class TabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStoryText(*model_, u"text");
    model_->DocumentSettings().SetDefaultTabWidth(720);
  }
  Paragraph& First() { return *model_->MainPieceTable()->Paragraphs()[0]; }
  // Declared before the controller and so destroyed after it: the paragraph given to
  // BeginParagraph outlives its user.
  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  TabsController tabs_;
};

TEST_F(TabsTest, DefaultStopsFollowTheDefaultWidth) {
  tabs_.BeginParagraph(First());
  // The stop found lies strictly after the position: 719 gives 720, but 720 itself gives 1440.
  for (const auto& [pos, stop] : {std::pair{0, 720}, {719, 720}, {720, 1440}, {1000, 1440}}) {
    const TabInfo tab = tabs_.GetNextTab(pos);
    EXPECT_EQ(tab.position, stop) << pos;
    EXPECT_TRUE(tab.is_default);
    EXPECT_EQ(tab.alignment, TabAlignmentType::Left);
  }
  // A width of 0 has no next multiple, so the position comes back as it is. The new width counts
  // without another BeginParagraph.
  model_->DocumentSettings().SetDefaultTabWidth(0);
  EXPECT_EQ(tabs_.GetNextTab(333).position, 333);
  // Positions at the ends of the range stay in it.
  model_->DocumentSettings().SetDefaultTabWidth(720);
  // The next multiple of 720 would not fit in an int32_t, so the result stays at the largest
  // value.
  EXPECT_EQ(tabs_.GetNextTab(std::numeric_limits<int32_t>::max()).position,
            std::numeric_limits<int32_t>::max());
}

TEST_F(TabsTest, AHangingIndentOutsideAListHasAStopAtTheIndent) {
  First().ParagraphProperties().SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
  First().ParagraphProperties().SetFirstLineIndent(360);
  First().ParagraphProperties().SetLeftIndent(360);
  tabs_.BeginParagraph(First());
  // No tab was set on the paragraph, so this one entry comes from the indent, and it is found
  // before the default stop at 720.
  ASSERT_EQ(tabs_.Tabs().size(), 1u);
  EXPECT_EQ(tabs_.GetNextTab(0).position, 360);
}

TEST_F(TabsTest, ManyStopsAreFoundByPosition) {
  std::vector<TabInfo> stops;
  for (int32_t i = 1; i <= 1000; ++i) stops.emplace_back(i * 10);
  First().SetOwnTabs(TabFormattingInfo(std::move(stops)));
  tabs_.BeginParagraph(First());
  EXPECT_EQ(tabs_.GetNextTab(4995).position, 5000);
  // 14 * 720 = 10080 is the first default stop after 10000; defaults are counted from 0, not from
  // the last own stop.
  EXPECT_EQ(tabs_.GetNextTab(10000).position, 10080);  // past the stops: the default interval
}

TEST_F(TabsTest, LeadersCountTheCharactersThatFitAndAreCachedOnce) {
  tabs_.BeginParagraph(First());
  tabs_.SetParagraphRight(100000);
  PieceTable& story = *model_->MainPieceTable();
  auto box = MakeRef<TabSpaceBox>();
  box->SetStartPos(FormatterPosition(0, 0, 0));
  box->SetBounds({0, 0, 1000, 10});
  // No leader has been set yet, which gives -1; a leader without room for one character gives 0.
  EXPECT_EQ(tabs_.CalculateLeaderCount(*box, story), -1);
  const struct {
    TabLeaderType leader;
    char16_t character;
  } leaders[] = {{TabLeaderType::MiddleDots, u'\u00B7'}, {TabLeaderType::Hyphens, u'-'},
                 {TabLeaderType::Underline, u'_'},       {TabLeaderType::ThickLine, u'_'},
                 {TabLeaderType::EqualSign, u'='},       {TabLeaderType::Dots, u'.'}};
  for (const auto& l : leaders)
    EXPECT_EQ(TabsController::GetTabLeaderCharacter(l.leader), l.character);
  box->SetTabInfo(TabInfo(720, TabLeaderType::Dots));
  const int32_t dot = TabsController::GetTabLeaderCharacterWidth(*box, story);
  ASSERT_GT(dot, 0);
  EXPECT_EQ(tabs_.CalculateLeaderCount(*box, story), 1000 / dot);
  BoxMeasurer measurer(model_.get());
  // One unit narrower than a dot, so no whole dot fits and CacheLeader must leave the text cache
  // empty.
  box->SetBounds({0, 0, dot - 1, 10});
  box->SetLeaderCount(tabs_.CalculateLeaderCount(*box, story));
  EXPECT_EQ(box->LeaderCount(), 0);
  TabsController::CacheLeader(*box, story, measurer);
  EXPECT_EQ(measurer.GetTextViewInfoCache().Count(), 0);
  // A tab far beyond the edge holds only what can be seen.
  tabs_.SetParagraphRight(2000);
  // The paragraph's right edge at 2000, not the box's width, now limits the count, which keeps a
  // huge tab from asking for millions of characters.
  box->SetBounds({0, 0, 1'000'000'000, 10});
  EXPECT_EQ(tabs_.CalculateLeaderCount(*box, story), 2000 / dot);
}

}  // namespace
}  // namespace qw
