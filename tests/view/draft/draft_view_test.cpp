// The draft view over a real layout: one column as wide as the first, pages as tall as their
// content, the padding beside the rulers and the page colour.
#include "view/draft/draft_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "../../support/rtf_document.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/document_settings.h"
#include "non_print_view_fixture.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"

namespace qw {
namespace {

class DraftViewTest : public testing::NonPrintViewFixture<DraftView> {
 protected:
  DraftViewTest() { SetStoryText(Model(), u"one line"); }
};

TEST_F(DraftViewTest, AOneLinePageIsOneLineTallAtTheOrigin) {
  LayOut();
  Page& page = FirstPage();
  const Row& row = *page.Areas().First()->Columns().First()->Rows().First();
  EXPECT_EQ(page.Bounds().top, 0);
  EXPECT_EQ(page.Bounds().Height(), row.Bounds().bottom);
  EXPECT_EQ(page.ClientBounds().left, 0);
  // The page is its text area: the margins are gone.
  const Section& section = *Model().Sections().First();
  EXPECT_EQ(page.Bounds().Width(),
            LU(section.Page().Width() - section.Margins().Left() - section.Margins().Right()));
  // Each page is a row of its own at the left, without gaps.
  EXPECT_EQ(view_->PageViewInfos().GetItem(0)->Bounds().left, 0);
  EXPECT_EQ(view_->PageViewInfoGenerator().HorizontalPageGap(), 0);
}

TEST_F(DraftViewTest, AThreeColumnSectionIsOneColumnAsWideAsTheFirst) {
  SetStoryText(Model(), std::u16string(400, u'x') + u" " + std::u16string(400, u'y'));
  Section& section = *Model().Sections().First();
  section.Columns().SetEqualWidthColumns(true);
  section.Columns().SetSpace(720);
  section.Columns().SetColumnCount(3);
  LayOut();
  const PageArea& area = *FirstPage().Areas().First();
  ASSERT_EQ(area.Columns().Count(), 1);
  const int32_t text_width =
      LU(section.Page().Width() - section.Margins().Left() - section.Margins().Right());
  const int32_t first = (text_width - 2 * LU(720)) / 3;
  EXPECT_NEAR(area.Columns().First()->Bounds().Width(), first, 1);
}

TEST_F(DraftViewTest, WithBothRulersTheLeftPaddingShrinksByTheHorizontalRuler) {
  LayOut();
  struct Case {
    int32_t horizontal;
    int32_t vertical;
    int32_t left;
  };
  // The padding is 15: less the ruler's 9 is 6; a ruler of 30 leaves a third of it, 10; with
  // the horizontal ruler alone, at least 4/3 of it.
  for (const Case& c :
       {Case{0, 0, 15}, Case{9, 20, 6}, Case{30, 20, 10}, Case{30, 0, 40}, Case{9, 0, 15}}) {
    control_->horizontal = c.horizontal;
    control_->vertical = c.vertical;
    EXPECT_EQ(view_->ActualPadding().left, c.left) << c.horizontal << " " << c.vertical;
  }
}

TEST_F(DraftViewTest, APageColourOfTransparentWhitePaintsTheViewsBackColour) {
  LayOut();
  view_->SetBackColor(0xFF102030);
  auto background = view_->CreateBackgroundPainter(ViewTheme{});
  DocumentSettings& settings = Model().DocumentSettings();
  settings.SetDisplayBackgroundShape(true);
  for (const auto& [color, expected] : {std::pair<uint32_t, uint32_t>{0x00FFFFFF, 0xFF102030},
                                        {0, 0xFF102030},
                                        {0xFF00FF00, 0xFF00FF00}}) {
    settings.SetPageBackColor(color);
    EXPECT_EQ(background->ActualPageBackColor(), expected) << std::hex << color;
  }
}

// A table wider than the text area: the content reaches its right edge, and so does the scroll
// range, past what the window shows.
TEST_F(DraftViewTest, ATableWiderThanTheTextAreaWidensTheHorizontalScrollRange) {
  UseModel(
      ReadRtfDocument("{\\rtf1\\ansi\\paperw12240\\margl1440\\margr1440 before\\par "
                      "\\trowd\\cellx6000\\cellx20000\\intbl a\\cell b\\cell\\row after\\par}"));
  control_->SetScrollBars(&vertical_bar_, &horizontal_bar_);
  LayOut();
  Page& page = FirstPage();
  const int32_t text_width = LU(12240 - 2 * 1440);
  ASSERT_EQ(page.Bounds().Width(), text_width);
  EXPECT_GE(page.CalculateContentRight(), LU(20000) - LU(200)) << "the table's right edge";
  const PageViewInfoGenerator& generator = view_->PageViewInfoGenerator();
  EXPECT_EQ(generator.TotalWidth(), page.CalculateContentRight());
  EXPECT_GT(generator.TotalWidth(), generator.VisibleWidth());
  EXPECT_TRUE(horizontal_bar_.enabled);
  EXPECT_EQ(horizontal_bar_.maximum, generator.TotalWidth() - 1);
  // The scroll bar that appeared has the control lay itself out again, on the interface thread.
  EXPECT_NE(control_->ViewLog().find("resize"), std::string::npos) << control_->ViewLog();
}

// A section restarting its line numbers on each page restarts them on each page here too.
TEST_F(DraftViewTest, LineNumberingKeepsItsPageRestart) {
  LayOut();
  Section& section = *Model().Sections().First();
  section.LineNumbering().SetNumberingRestartType(RichEditLineNumberingRestart::NewPage);
  EXPECT_EQ(view_->FormattingController().GetRowsController().GetEffectiveLineNumberingRestartType(
                section),
            RichEditLineNumberingRestart::NewPage);
}

}  // namespace
}  // namespace qw
