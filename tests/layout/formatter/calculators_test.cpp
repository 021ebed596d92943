// The small calculators of the row pass: text areas, line spacing, and tab stops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/exception.h"
#include "base/utf.h"
#include "formatter_support.h"
#include "layout/formatter/line_spacing_calculators.h"
#include "layout/formatter/tabs_controller.h"
#include "layout/formatter/text_areas.h"
#include "model/document/document_model.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_properties.h"

namespace qw {
namespace {

std::string Areas(TextAreaCollectionEx& areas) {
  areas.Sort();
  std::string text;
  for (int32_t i = 0; i < areas.Count(); ++i) text += Utf16ToUtf8(areas.GetItem(i).ToString());
  return text;
}

TEST(TextAreas, MergeOnAddAndCutOnRemove) {
  TextAreaCollectionEx merged;
  merged.Add({10, 20});
  merged.Add({20, 30});
  EXPECT_EQ(Areas(merged), "[10 - 30]");
  TextAreaCollectionEx empty;
  empty.Add({15, 15});
  EXPECT_EQ(empty.Count(), 0);

  const struct {
    TextArea removed;
    std::string left;
  } removals[] = {{{12, 18}, "[10 - 12][18 - 30]"}, {{5, 40}, ""}, {{30, 40}, "[10 - 30]"}};
  for (const auto& r : removals) {
    TextAreaCollectionEx areas;
    areas.Add({10, 30});
    EXPECT_TRUE(areas.Remove(r.removed));
    EXPECT_EQ(Areas(areas), r.left) << Utf16ToUtf8(r.removed.ToString());
  }
  EXPECT_EQ(TextArea({10, 30}).Subtract({10, 20}), (std::vector<TextArea>{{20, 30}}));
  EXPECT_EQ(TextArea({10, 30}).Subtract({20, 30}), (std::vector<TextArea>{{10, 20}}));
}

// An exact copy of the single rule's metrics: every box stands on a base line from its ascent.
class FixedMetrics : public IRowBoxMetrics {
 public:
  int32_t CalcBaseBoxAscentAndFree(Box& box) override { return box.Bounds().Height() - 5; }
  int32_t CalcBaseBoxDescent(Box&) override { return 5; }
  int32_t CalcBoxDescent(Box&) override { return 5; }
  int32_t CalcBoxAscentAndFree(Box& box) override { return box.Bounds().Height() - 5; }
  int32_t GetScriptOffset(Box&) override { return 0; }
};

TEST(LineSpacing, RulesGiveTheirRowHeights) {
  SesquialteralSpacingCalculator sesquialteral;
  EXPECT_EQ(sesquialteral.CalculateSpacingCore(15), 22);
  EXPECT_EQ(sesquialteral.CalculateSpacingCore(16), 24);
  MultipleSpacingCalculator multiple(1.15f);
  EXPECT_EQ(multiple.CalculateSpacingCore(20), 22);  // 1.15f is slightly below 1.15
  ExactlySpacingCalculator exactly(100);
  EXPECT_EQ(exactly.CalculateSpacing(30, 20, 10, 0), 100);
  EXPECT_EQ(exactly.CalcRowHeight(5, 300), 100);
  EXPECT_EQ(exactly.BaseLineOffset(), 80);
  AtLeastSpacingCalculator at_least(50);
  EXPECT_EQ(at_least.CalculateSpacing(30, 25, 5, 0), 50);
  EXPECT_EQ(at_least.CalculateSpacing(70, 60, 10, 0), 70);
  // A 100-high picture with text of ascent 15 and descent 5.
  SingleSpacingCalculator single;
  EXPECT_EQ(single.CalculateSpacing(105, 15, 5, 100), 105);
  EXPECT_EQ(single.CalculateSpacing(100, 15, 0, 100), 100);
  EXPECT_EQ(ExactlySpacingCalculator(0).Spacing(), 1);
  EXPECT_EQ(AtLeastSpacingCalculator(-7).Spacing(), 1);
  try {
    MultipleSpacingCalculator negative(-1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("is not a valid value for 'multiplier'"),
              std::string::npos);
  }
}

TEST(LineSpacing, ValuesFromFilesNeverOverflow) {
  for (const float m : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(), 1e30f}) {
    const float sane = SanitizeLineSpacingMultiplier(m);
    MultipleSpacingCalculator calculator(sane);
    const int32_t height = calculator.CalculateSpacingCore(kMaxLayoutHeight);
    EXPECT_GE(height, 1) << m;
    EXPECT_LE(height, kMaxLayoutHeight) << m;
  }
  EXPECT_EQ(SanitizeLineSpacingMultiplier(-2.0f), 1.0f);
  EXPECT_EQ(DoubleSpacingCalculator().CalculateSpacingCore(kMaxLayoutHeight), kMaxLayoutHeight);
  EXPECT_EQ(SesquialteralSpacingCalculator().CalculateSpacingCore(kMaxLayoutHeight),
            kMaxLayoutHeight);
}

TEST(LineSpacing, ARowOfSpacesAndAMarkStandsOnTheMarksBaseLine) {
  FixedMetrics metrics;
  RowSpacingParametersCalculator parameters(metrics, 3);
  auto space = MakeRef<SpaceBoxa>();
  space->SetBounds({0, 0, 10, 40});
  auto mark = MakeRef<ParagraphMarkBox>();
  mark->SetBounds({10, 0, 20, 25});
  parameters.ProcessBox(*space, 0);
  parameters.ProcessBox(*mark, 1);
  EXPECT_EQ(parameters.GetMaxParameterValue(), 20);
  auto text = MakeRef<TextBox>();
  text->SetBounds({20, 0, 30, 15});
  parameters.ProcessBox(*text, 2);
  EXPECT_EQ(parameters.GetMaxParameterValue(), 10);
}

class TabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStoryText(*model_, u"text");
    model_->DocumentSettings().SetDefaultTabWidth(720);
  }
  Paragraph& First() { return *model_->MainPieceTable()->Paragraphs()[0]; }
  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  TabsController tabs_;
};

TEST_F(TabsTest, DefaultStopsFollowTheDefaultWidth) {
  tabs_.BeginParagraph(First());
  for (const auto& [pos, stop] : {std::pair{0, 720}, {719, 720}, {720, 1440}, {1000, 1440}}) {
    const TabInfo tab = tabs_.GetNextTab(pos);
    EXPECT_EQ(tab.position, stop) << pos;
    EXPECT_TRUE(tab.is_default);
    EXPECT_EQ(tab.alignment, TabAlignmentType::Left);
  }
  model_->DocumentSettings().SetDefaultTabWidth(0);
  EXPECT_EQ(tabs_.GetNextTab(333).position, 333);
  // Positions at the ends of the range stay in it.
  model_->DocumentSettings().SetDefaultTabWidth(720);
  EXPECT_EQ(tabs_.GetNextTab(std::numeric_limits<int32_t>::max()).position,
            std::numeric_limits<int32_t>::max());
}

TEST_F(TabsTest, AHangingIndentOutsideAListHasAStopAtTheIndent) {
  First().ParagraphProperties().SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
  First().ParagraphProperties().SetFirstLineIndent(360);
  First().ParagraphProperties().SetLeftIndent(360);
  tabs_.BeginParagraph(First());
  ASSERT_EQ(tabs_.Tabs().size(), 1u);
  EXPECT_EQ(tabs_.GetNextTab(0).position, 360);
}

TEST_F(TabsTest, ManyStopsAreFoundByPosition) {
  std::vector<TabInfo> stops;
  for (int32_t i = 1; i <= 1000; ++i) stops.emplace_back(i * 10);
  First().SetOwnTabs(TabFormattingInfo(std::move(stops)));
  tabs_.BeginParagraph(First());
  EXPECT_EQ(tabs_.GetNextTab(4995).position, 5000);
  EXPECT_EQ(tabs_.GetNextTab(10000).position, 10080);  // past the stops: the default interval
}

TEST_F(TabsTest, LeadersCountTheCharactersThatFitAndAreCachedOnce) {
  tabs_.BeginParagraph(First());
  tabs_.SetParagraphRight(100000);
  PieceTable& story = *model_->MainPieceTable();
  auto box = MakeRef<TabSpaceBox>();
  box->SetStartPos(FormatterPosition(0, 0, 0));
  box->SetBounds({0, 0, 1000, 10});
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
  box->SetBounds({0, 0, dot - 1, 10});
  box->SetLeaderCount(tabs_.CalculateLeaderCount(*box, story));
  EXPECT_EQ(box->LeaderCount(), 0);
  TabsController::CacheLeader(*box, story, measurer);
  EXPECT_EQ(measurer.GetTextViewInfoCache().Count(), 0);
  // A tab far beyond the edge holds only what can be seen.
  tabs_.SetParagraphRight(2000);
  box->SetBounds({0, 0, 1'000'000'000, 10});
  EXPECT_EQ(tabs_.CalculateLeaderCount(*box, story), 2000 / dot);
}

}  // namespace
}  // namespace qw
