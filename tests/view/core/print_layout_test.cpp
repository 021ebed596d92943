// The print layout's pages with their headers and footers.
#include "view/core/print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "formatter_support.h"
#include "layout/boxes/row.h"
#include "model/core/api_enums.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "plain_controllers.h"

namespace qw {
namespace {

using HFType = RichEditHeaderFooterType;

void SetExactRows(PieceTable& story, int32_t twips) {
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
    ParagraphProperties& p = story.Paragraphs()[i]->ParagraphProperties();
    p.SetLineSpacingType(ParagraphLineSpacing::Exactly);
    p.SetLineSpacing(static_cast<float>(twips));
    p.SetSpacingBefore(0);
    p.SetSpacingAfter(0);
  }
}

// Lines of the given text, one paragraph each, of the given height in twips.
void SetLines(PieceTable& story, const std::u16string& text, int32_t count,
              int32_t line_height = 240) {
  int32_t position = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) story.InsertParagraph(position++);
    story.InsertText(position, text);
    position += static_cast<int32_t>(text.size());
  }
  SetExactRows(story, line_height);
}

std::u16string AreaText(PageArea& area, CustomPieceTable& story) {
  std::u16string text;
  for (int32_t c = 0; c < area.Columns().Count(); ++c) {
    RowCollection& rows = area.Columns().GetItem(c)->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) {
      Row& row = *rows.GetItem(r);
      for (int32_t b = 0; b < row.Boxes().Count(); ++b)
        text += row.Boxes().GetItem(b)->GetText(static_cast<SimplePieceTable&>(story));
    }
  }
  return text;
}

class PrintLayoutTest : public ::testing::Test {
 protected:
  PrintLayoutTest() { SetStoryText(*model_, u"body"); }
  Section& FirstSection() { return *model_->Sections().First(); }
  PieceTable& AddHeader(HFType type, const std::u16string& text, int32_t lines = 1,
                        int32_t line_height = 240) {
    FirstSection().Headers().Add(type);
    auto& story = static_cast<PieceTable&>(*FirstSection().Headers().GetObject(type)->PieceTable());
    SetLines(story, text, lines, line_height);
    return story;
  }
  // Twips to layout units.
  int32_t LU(int32_t twips) const {
    return model_->ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
  }
  int32_t HeaderOffset() { return LU(FirstSection().Margins().HeaderOffset()); }
  int32_t FooterOffset() { return LU(FirstSection().Margins().FooterOffset()); }
  int32_t PageHeight() { return PageAt(0).Bounds().Height(); }
  PieceTable& AddFooter(HFType type, const std::u16string& text, int32_t lines = 1) {
    FirstSection().Footers().Add(type);
    auto& story = static_cast<PieceTable&>(*FirstSection().Footers().GetObject(type)->PieceTable());
    SetLines(story, text, lines);
    return story;
  }
  void Format() {
    SetExactRows(*model_->MainPieceTable(), 240);
    layout_ =
        std::make_unique<PlainLayout>(*model_, [](DocumentLayout& layout, PieceTable& piece_table) {
          return DocumentFormattingController::Create<PrintLayoutViewDocumentFormattingController>(
              layout, piece_table);
        });
    layout_->FormatToEnd(100000);
    ASSERT_TRUE(layout_->Finished());
  }
  Page& PageAt(int32_t index) { return *layout_->Pages().GetItem(index); }
  std::u16string HeaderText(int32_t page) {
    HeaderPageArea* header = PageAt(page).Header();
    return header ? AreaText(*header, *header->PieceTable()) : u"";
  }

  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  std::unique_ptr<PlainLayout> layout_;
};

TEST_F(PrintLayoutTest, AHeaderStandsAtItsOffsetAndPushesTheBodyDown) {
  AddHeader(HFType::Odd, u"head", 8);  // 1920 twips: more than the top margin leaves
  Format();
  Page& page = PageAt(0);
  ASSERT_NE(page.Header(), nullptr);
  EXPECT_EQ(HeaderText(0).substr(0, 4), u"head");
  const int32_t bottom = HeaderOffset() + 8 * LU(240);
  EXPECT_EQ(page.Header()->Bounds().top, HeaderOffset());
  EXPECT_EQ(page.Header()->Bounds().bottom, bottom);
  EXPECT_EQ(page.ClientBounds().top, bottom);
  const Row& first_body_row = *page.Areas().First()->Columns().First()->Rows().First();
  EXPECT_GE(first_body_row.Bounds().top, bottom);
}

TEST_F(PrintLayoutTest, AShortHeaderLeavesTheMarginAsItIs) {
  AddHeader(HFType::Odd, u"head");
  Format();
  EXPECT_EQ(PageAt(0).ClientBounds().top, LU(FirstSection().Margins().Top()));
}

TEST_F(PrintLayoutTest, AFooterSitsAtTheBottomOfItsBand) {
  AddFooter(HFType::Odd, u"foot", 2);
  Format();
  FooterPageArea* footer = PageAt(0).Footer();
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->Bounds().bottom, PageHeight() - FooterOffset());
  EXPECT_EQ(footer->Bounds().Height(), 2 * LU(240));
  const Row& first = *footer->Columns().First()->Rows().First();
  EXPECT_EQ(first.Bounds().top, PageHeight() - FooterOffset() - 2 * LU(240));
  // Two rows reach above the bottom margin: the body ends at the footer's top.
  EXPECT_EQ(PageAt(0).ClientBounds().bottom,
            std::min(footer->Bounds().top, PageHeight() - LU(FirstSection().Margins().Bottom())));
}

TEST_F(PrintLayoutTest, AnExactMarginKeepsTheBodyWhereItIsHoweverTallTheHeader) {
  FirstSection().Margins().SetTop(-1440);
  AddHeader(HFType::Odd, u"head", 10);
  Format();
  EXPECT_EQ(PageAt(0).ClientBounds().top, LU(1440));
}

TEST_F(PrintLayoutTest, AHeaderTallerThanHalfThePageEndsAboveTheHalfPageLine) {
  AddHeader(HFType::Odd, u"head", 40, 250);
  Format();
  HeaderPageArea* header = PageAt(0).Header();
  ASSERT_NE(header, nullptr);
  const int32_t row = LU(250);
  const int32_t band = PageHeight() / 2;
  ASSERT_NE(band % row, 0);
  // The row that crosses the band's bottom is dropped with the rest: the header ends with the
  // last row that fits whole.
  const int32_t expected = HeaderOffset() + (band / row) * row;
  EXPECT_EQ(header->Bounds().bottom, expected);
  EXPECT_EQ(PageAt(0).ClientBounds().top, expected);
}

// Odd and even pages, and a different first page.
TEST_F(PrintLayoutTest, EachPageShowsTheHeaderItsSectionAndDocumentAskFor) {
  SetStoryText(*model_, std::u16string(u"\f\f\f"));  // four pages
  AddHeader(HFType::Odd, u"odd");
  AddHeader(HFType::Even, u"even");
  AddHeader(HFType::First, u"first");
  struct Case {
    bool different_first;
    bool different_odd_even;
    std::u16string page1, page2, page3;
  };
  for (const Case& c :
       {Case{false, false, u"odd", u"odd", u"odd"}, Case{false, true, u"odd", u"even", u"odd"},
        Case{true, false, u"first", u"odd", u"odd"}, Case{true, true, u"first", u"even", u"odd"}}) {
    SCOPED_TRACE(testing::Message() << c.different_first << c.different_odd_even);
    FirstSection().GeneralSettings().SetDifferentFirstPage(c.different_first);
    model_->DocumentSettings().SetDifferentOddAndEvenPages(c.different_odd_even);
    Format();
    ASSERT_GE(layout_->Pages().Count(), 3);
    EXPECT_EQ(HeaderText(0).substr(0, c.page1.size()), c.page1);
    EXPECT_EQ(HeaderText(1).substr(0, c.page2.size()), c.page2);
    EXPECT_EQ(HeaderText(2).substr(0, c.page3.size()), c.page3);
  }
}

// A first page whose header and footer reach past the margins (a cover's), then a continuous
// section with the same margins: it goes on on that page, between the header and the footer.
TEST_F(PrintLayoutTest, AContinuousSectionGoesOnBelowAHeaderTallerThanTheMargin) {
  SetStoryText(*model_, u"cover\rtext\rmore text");
  model_->InsertSection(model_->MainPieceTable()->Paragraphs()[1]->LogPosition());
  ASSERT_EQ(model_->Sections().Count(), 2);
  model_->Sections().GetItem(1)->GeneralSettings().SetStartType(
      RichEditSectionStartType::Continuous);
  FirstSection().GeneralSettings().SetDifferentFirstPage(true);
  AddHeader(HFType::First, u"head", 8);
  AddFooter(HFType::First, u"foot", 6);
  Format();
  ASSERT_EQ(layout_->Pages().Count(), 1);
  Page& page = PageAt(0);
  ASSERT_NE(page.Header(), nullptr);
  ASSERT_NE(page.Footer(), nullptr);
  ASSERT_GT(page.ClientBounds().top, LU(FirstSection().Margins().Top()));
  ASSERT_EQ(page.Areas().Count(), 2);
  PageArea& second = *page.Areas().GetItem(1);
  EXPECT_GE(second.Bounds().top, page.ClientBounds().top);
  EXPECT_EQ(second.Bounds().bottom, page.Footer()->Bounds().top);
  EXPECT_EQ(AreaText(second, *model_->MainPieceTable()).substr(0, 4), u"text");
}

TEST_F(PrintLayoutTest, APageWithoutAHeaderHasNone) {
  Format();
  EXPECT_EQ(PageAt(0).Header(), nullptr);
  EXPECT_EQ(PageAt(0).Footer(), nullptr);
  EXPECT_EQ(PageAt(0).ClientBounds().top, LU(FirstSection().Margins().Top()));
}

}  // namespace
}  // namespace qw
