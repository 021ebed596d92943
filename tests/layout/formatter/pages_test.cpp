// Stories laid out into pages with the plain controllers: pagination, columns, sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formatter_support.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/paragraph_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "plain_controllers.h"

namespace qw {
namespace {

// Letter (12240 x 15840 twips), one-inch margins, one column: the default section.
std::unique_ptr<DocumentModel> OneLineParagraphs(int32_t count) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  text.reserve(static_cast<size_t>(count) * 3);
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += u'\r';
    text += u"ab";
  }
  SetStoryText(*model, text);
  return model;
}

// Letter with one-inch margins.
void SetLetterPage(Section& section) {
  section.Page().SetWidth(12240);
  section.Page().SetHeight(15840);
  section.Margins().SetLeft(1440);
  section.Margins().SetRight(1440);
  section.Margins().SetTop(1440);
  section.Margins().SetBottom(1440);
}

void SetExactSpacing(DocumentModel& model, int32_t twips) {
  PieceTable& story = *model.MainPieceTable();
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
    ParagraphProperties& p = story.Paragraphs()[i]->ParagraphProperties();
    p.SetLineSpacingType(ParagraphLineSpacing::Exactly);
    p.SetLineSpacing(static_cast<float>(twips));
    p.SetSpacingBefore(0);
    p.SetSpacingAfter(0);
  }
}

int32_t RowsOnPage(Page& page) {
  int32_t rows = 0;
  for (int32_t a = 0; a < page.Areas().Count(); ++a)
    for (int32_t c = 0; c < page.Areas().GetItem(a)->Columns().Count(); ++c)
      rows += page.Areas().GetItem(a)->Columns().GetItem(c)->Rows().Count();
  return rows;
}

// A numbered paragraph's row takes its number box, whose font sets the row's height with the
// text's.
TEST(Pages, ANumberedParagraphLaysOutWithItsNumber) {
  std::unique_ptr<DocumentModel> model = OneLineParagraphs(2);
  model->Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(model->Numbering()));
  model->Numbering().AddNumberingListUsingHistory(std::make_unique<NumberingList>(
      model->Numbering(), model->Numbering().AbstractNumberingLists().Count() - 1));
  model->MainPieceTable()->Numbering().AddParagraphToList(
      0, model->Numbering().NumberingLists().Count() - 1, 0);
  PlainLayout layout(*model);
  layout.FormatToEnd(1000);
  ASSERT_TRUE(layout.Finished());
  Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
  ASSERT_EQ(column.Rows().Count(), 2);
  ASSERT_NE(column.Rows().GetItem(0)->GetNumberingListBox(), nullptr);
  EXPECT_EQ(column.Rows().GetItem(1)->GetNumberingListBox(), nullptr);
  EXPECT_GT(column.Rows().GetItem(0)->Bounds().Height(), 0);
}

TEST(Pages, ExactSpacingFillsPagesRowByRow) {
  std::unique_ptr<DocumentModel> model = OneLineParagraphs(3600);
  SetExactSpacing(*model, 360);
  SetLetterPage(*model->Sections().First());
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_TRUE(layout.Finished());
  Page& first = *layout.Pages().GetItem(0);
  ASSERT_EQ(layout.Pages().Count(), 100);
  EXPECT_EQ(first.Bounds(), (Rect{0, 0, 2550, 3300}));
  EXPECT_EQ(first.ClientBounds(), (Rect{300, 300, 2250, 3000}));
  for (int32_t p = 0; p < layout.Pages().Count(); ++p) {
    EXPECT_EQ(RowsOnPage(*layout.Pages().GetItem(p)), 36) << p;
    EXPECT_EQ(layout.Pages().GetItem(p)->PageOrdinal(), p + 1);
  }
  EXPECT_EQ(layout.Controller().StoredPageCount(), 100);
}

// The text boxes of a row, left to right on the page: their text and their edges.
struct PlacedBox {
  std::u16string text;
  int32_t left;
  int32_t right;
};

std::vector<PlacedBox> VisibleBoxes(Row& row, PieceTable& story) {
  std::vector<PlacedBox> boxes;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i) {
    const Box& box = *row.Boxes().GetItem(i);
    if (box.IsSpaceBox() || box.IsTabSpaceBox() || box.IsLineBreak() || box.IsParagraphMarkBox())
      continue;
    boxes.push_back({box.GetText(story), box.Bounds().left, box.Bounds().right});
  }
  std::sort(boxes.begin(), boxes.end(),
            [](const PlacedBox& a, const PlacedBox& b) { return a.left < b.left; });
  return boxes;
}

// A right-to-left paragraph starts at the right: its start indent and first-line indent are
// taken off the right edge, left alignment puts the text against it, right alignment against the
// left edge, and its words read from the right; Latin words keep their own order. The paragraph
// after it, left to right, is untouched.
TEST(Pages, ARightToLeftParagraphIsLaidOutFromTheRight) {
  struct Case {
    const char* what;
    std::u16string text;
    ParagraphAlignment alignment;
    bool first_line_indent;
    bool at_right;                              // else the text starts at the left
    std::vector<std::u16string> left_to_right;  // the words' order on the page
  };
  const Case kCases[] = {
      {"Hebrew, start aligned", u"אב גד", ParagraphAlignment::Left, false, true, {u"גד", u"אב"}},
      {"Latin, start aligned", u"ab cd", ParagraphAlignment::Left, false, true, {u"ab", u"cd"}},
      {"first line indent", u"ab cd", ParagraphAlignment::Left, true, true, {u"ab", u"cd"}},
      {"end aligned", u"אב גד", ParagraphAlignment::Right, false, false, {u"גד", u"אב"}},
      {"justified last row", u"אב גד", ParagraphAlignment::Justify, false, true, {u"גד", u"אב"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, c.text + u"\r" + c.text);
    PieceTable& story = *model->MainPieceTable();
    for (int32_t i = 0; i < 2; ++i) {
      ParagraphProperties& p = story.Paragraphs()[i]->ParagraphProperties();
      p.SetLeftIndent(1440);
      p.SetRightIndent(720);
      p.SetAlignment(c.alignment);
      if (c.first_line_indent) {
        p.SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
        p.SetFirstLineIndent(360);
      }
    }
    story.Paragraphs()[0]->ParagraphProperties().SetRightToLeft(true);
    PlainLayout layout(*model);
    layout.FormatToEnd(1000);
    ASSERT_TRUE(layout.Finished());
    layout.FormatFinal();
    Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
    ASSERT_EQ(column.Rows().Count(), 2);
    const auto units = [&](int32_t twips) {
      return model->ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
    };
    const int32_t first_line = c.first_line_indent ? units(360) : 0;
    const std::vector<PlacedBox> rtl = VisibleBoxes(*column.Rows().GetItem(0), story);
    ASSERT_EQ(rtl.size(), 2u);
    EXPECT_EQ(rtl[0].text, c.left_to_right[0]);
    EXPECT_EQ(rtl[1].text, c.left_to_right[1]);
    if (c.at_right) {
      EXPECT_EQ(rtl.back().right, column.Bounds().right - units(1440) - first_line);
    } else {
      EXPECT_EQ(rtl.front().left, column.Bounds().left + units(720));
    }
    // The same paragraph left to right.
    const std::vector<PlacedBox> ltr = VisibleBoxes(*column.Rows().GetItem(1), story);
    ASSERT_EQ(ltr.size(), 2u);
    if (c.at_right) {
      EXPECT_EQ(ltr.front().left, column.Bounds().left + units(1440) + first_line);
    } else {
      EXPECT_EQ(ltr.back().right, column.Bounds().right - units(720));
    }
  }
}

// A justified right-to-left paragraph fills its rows between the mirrored indents: the end
// (right) indent on the left, the start (left) indent on the right.
TEST(Pages, AJustifiedRightToLeftParagraphFillsItsRowsBetweenTheMirroredIndents) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int32_t i = 0; i < 60; ++i) text += u"אב גדה ";
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  ParagraphProperties& p = story.Paragraphs()[0]->ParagraphProperties();
  p.SetLeftIndent(1440);
  p.SetRightIndent(720);
  p.SetAlignment(ParagraphAlignment::Justify);
  p.SetRightToLeft(true);
  PlainLayout layout(*model);
  layout.FormatToEnd(1000);
  ASSERT_TRUE(layout.Finished());
  layout.FormatFinal();
  Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
  ASSERT_GT(column.Rows().Count(), 2);
  const auto units = [&](int32_t twips) {
    return model->ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
  };
  for (int32_t r = 0; r + 1 < column.Rows().Count(); ++r) {
    SCOPED_TRACE(r);
    const std::vector<PlacedBox> boxes = VisibleBoxes(*column.Rows().GetItem(r), story);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().left, column.Bounds().left + units(720));
    EXPECT_EQ(boxes.back().right, column.Bounds().right - units(1440));
  }
}

// Tab stops of a right-to-left paragraph count from the right: a word after a tab stands as far
// from the right edge as it does from the left in the same paragraph left to right, with or
// without a hanging first line.
TEST(Pages, RightToLeftTabStopsCountFromTheRight) {
  for (const bool hanging : {false, true}) {
    SCOPED_TRACE(hanging ? "hanging" : "plain");
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, u"\tאב\r\tאב");
    PieceTable& story = *model->MainPieceTable();
    for (int32_t i = 0; i < 2; ++i) {
      ParagraphProperties& p = story.Paragraphs()[i]->ParagraphProperties();
      if (hanging) {
        p.SetLeftIndent(1267);
        p.SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
        p.SetFirstLineIndent(1267);
      }
    }
    story.Paragraphs()[0]->ParagraphProperties().SetRightToLeft(true);
    PlainLayout layout(*model);
    layout.FormatToEnd(1000);
    ASSERT_TRUE(layout.Finished());
    layout.FormatFinal();
    Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
    ASSERT_EQ(column.Rows().Count(), 2);
    const std::vector<PlacedBox> rtl = VisibleBoxes(*column.Rows().GetItem(0), story);
    const std::vector<PlacedBox> ltr = VisibleBoxes(*column.Rows().GetItem(1), story);
    ASSERT_FALSE(rtl.empty());
    ASSERT_FALSE(ltr.empty());
    EXPECT_EQ(rtl.back().text, u"אב");
    EXPECT_EQ(ltr.back().text, u"אב");
    EXPECT_GT(ltr.back().left, column.Bounds().left);
    EXPECT_EQ(column.Bounds().right - rtl.back().right, ltr.back().left - column.Bounds().left);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(Pages, ThreeColumnsOfEqualWidthFillLeftToRight) {
  std::unique_ptr<DocumentModel> model = OneLineParagraphs(18000);
  SetExactSpacing(*model, 360);
  Section& section = *model->Sections().First();
  SetLetterPage(section);
  section.Columns().SetEqualWidthColumns(true);
  section.Columns().SetColumnCount(3);
  section.Columns().SetSpace(240);  // 50 units
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_EQ(layout.Pages().Count(), 167);
  Page& first = *layout.Pages().GetItem(0);
  ASSERT_EQ(first.Areas().Count(), 1);
  ColumnCollection& columns = first.Areas().GetItem(0)->Columns();
  ASSERT_EQ(columns.Count(), 3);
  EXPECT_EQ(columns.GetItem(0)->Bounds().left, 300);
  EXPECT_EQ(columns.GetItem(1)->Bounds().left, columns.GetItem(0)->Bounds().right + 50);
  EXPECT_EQ(columns.GetItem(2)->Bounds().right, 2250);
  EXPECT_EQ(RowsOnPage(first), 108);
  Page& last = *layout.Pages().Last();
  EXPECT_EQ(last.Areas().GetItem(0)->Columns().Count(), 2);
  EXPECT_EQ(RowsOnPage(last), 72);
}

TEST(Pages, OneLinePerRowGivesFiveHundredPagesOf36Rows) {
  std::unique_ptr<DocumentModel> model = OneLineParagraphs(18000);
  SetExactSpacing(*model, 360);
  SetLetterPage(*model->Sections().First());
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_EQ(layout.Pages().Count(), 500);
  for (int32_t p = 0; p < 500; p += 99) EXPECT_EQ(RowsOnPage(*layout.Pages().GetItem(p)), 36);
  EXPECT_EQ(RowsOnPage(*layout.Pages().Last()), 36);
}

// Ordinals of the page after a page with `previous` when the next section starts on an odd or an
// even page or restarts its numbering.
TEST(Pages, OddAndEvenStartsSkipNumbersWithoutBlankPages) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"a");
  PlainLayout layout(*model);
  DocumentPageController& pages = layout.Controller().PageController();
  Section& section = *pages.CurrentSection();
  const struct {
    RichEditSectionStartType start;
    int32_t previous;
    bool restart;
    int32_t first_number;
    CalculatePageOrdinalResult expected;
  } cases[] = {
      {RichEditSectionStartType::OddPage, 2, false, 0, {3, 0}},
      {RichEditSectionStartType::OddPage, 3, false, 0, {5, 1}},
      {RichEditSectionStartType::EvenPage, 2, false, 0, {4, 1}},
      {RichEditSectionStartType::EvenPage, 3, false, 0, {4, 0}},
      {RichEditSectionStartType::OddPage, 7, true, 1, {1, 0}},
      {RichEditSectionStartType::OddPage, 7, true, 2, {3, 1}},
      {RichEditSectionStartType::Continuous, 0, false, 0, {1, 0}},
  };
  for (const auto& c : cases) {
    section.PageNumbering().SetContinueNumbering(!c.restart);
    if (c.restart) section.PageNumbering().SetFirstPageNumber(c.first_number);
    pages.SetNextPageOrdinalType(c.start);
    EXPECT_EQ(pages.CalculatePageOrdinalCore(c.previous, 0, true), c.expected)
        << static_cast<int>(c.start) << " after " << c.previous;
  }
}

TEST(Pages, ResetStartsAtSectionZeroAndCountsZeroPagesOnce) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"a");
  PlainLayout layout(*model);
  layout.FormatToEnd();
  DocumentPageController& pages = layout.Controller().PageController();
  std::vector<int32_t> counts;
  pages.PageCountChanged().Add(
      [&](DocumentPageController* sender) { counts.push_back(sender->PageCount()); });
  pages.Reset(false);
  EXPECT_EQ(pages.CurrentSectionIndex(), 0);
  EXPECT_EQ(counts, std::vector<int32_t>{0});
}

// A one-column title, a continuous break and a two-column section.
std::unique_ptr<DocumentModel> TitleAndColumns(int32_t column_paragraphs) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text = u"Title\rsubtitle\r";
  for (int32_t i = 0; i < column_paragraphs; ++i) text += i ? u"\rcolumn text" : u"column text";
  SetStoryText(*model, text);
  SetExactSpacing(*model, 360);
  PieceTable& story = *model->MainPieceTable();
  model->InsertSection(story.Paragraphs()[2]->LogPosition());
  SetLetterPage(*model->Sections().GetItem(0));
  Section& second = *model->Sections().GetItem(1);
  SetLetterPage(second);
  second.GeneralSettings().SetStartType(RichEditSectionStartType::Continuous);
  second.Columns().SetEqualWidthColumns(true);
  second.Columns().SetColumnCount(2);
  second.Columns().SetSpace(240);
  return model;
}

int32_t LowestRow(PageArea& area) {
  int32_t bottom = area.Bounds().top;
  for (int32_t c = 0; c < area.Columns().Count(); ++c) {
    const RowCollection& rows = area.Columns().GetItem(c)->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r)
      bottom = std::max(bottom, rows.GetItem(r)->Bounds().bottom);
  }
  return bottom;
}

TEST(Pages, ContinuousSectionGoesOnTheSamePageBelowTheTitle) {
  std::unique_ptr<DocumentModel> model = TitleAndColumns(5);
  ASSERT_EQ(model->Sections().Count(), 2);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_EQ(layout.Pages().Count(), 1);
  Page& page = *layout.Pages().GetItem(0);
  ASSERT_EQ(page.Areas().Count(), 2);
  PageArea& title = *page.Areas().GetItem(0);
  PageArea& columns = *page.Areas().GetItem(1);
  EXPECT_EQ(columns.Bounds().top, LowestRow(title));
  EXPECT_EQ(columns.Columns().GetItem(0)->Rows().GetItem(0)->Bounds().top, LowestRow(title));
  EXPECT_EQ(columns.Columns().GetItem(0)->Bounds().Width() * 2 + 50, 1950);
}

TEST(Pages, ContinuousSectionFlowsOnInItsColumns) {
  std::unique_ptr<DocumentModel> model = TitleAndColumns(120);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_EQ(layout.Pages().Count(), 2);
  Page& first = *layout.Pages().GetItem(0);
  ASSERT_EQ(first.Areas().Count(), 2);
  EXPECT_EQ(first.Areas().GetItem(1)->Columns().Count(), 2);
  Page& second = *layout.Pages().GetItem(1);
  ASSERT_EQ(second.Areas().Count(), 1);
  EXPECT_EQ(second.Areas().GetItem(0)->Bounds().top, 300);
  EXPECT_EQ(second.Areas().GetItem(0)->Columns().Count(), 2);
}

TEST(Pages, ContinuousSectionWithAnotherPageSizeStartsANewPage) {
  std::unique_ptr<DocumentModel> model = TitleAndColumns(5);
  model->Sections().GetItem(1)->Page().SetHeight(20000);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_EQ(layout.Pages().Count(), 2);
  EXPECT_EQ(layout.Pages().GetItem(1)->Bounds().Height(), 20000 * 300 / 1440);
}

// Rows with spacing between paragraphs, in a one-column title and two continuous columns: no
// row but a column's first passes the column's bottom with its text and line spacing.
TEST(Pages, NoRowPassesItsColumnsBottom) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  const std::u16string sentence =
      u"The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs. ";
  std::u16string text;
  for (int32_t i = 0; i < 60; ++i) {
    if (i > 0) text += u'\r';
    for (int32_t s = 0; s < 3 + i % 3; ++s) text += sentence;
  }
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  model->InsertSection(story.Paragraphs()[2]->LogPosition());
  Section& second = *model->Sections().GetItem(1);
  second.GeneralSettings().SetStartType(RichEditSectionStartType::Continuous);
  second.Columns().SetEqualWidthColumns(true);
  second.Columns().SetColumnCount(2);
  second.Columns().SetSpace(720);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  for (int32_t p = 0; p < layout.Pages().Count(); ++p) {
    Page& page = *layout.Pages().GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c) {
        Column& column = *area.Columns().GetItem(c);
        for (int32_t r = 1; r < column.Rows().Count(); ++r) {
          // The spacing after a paragraph's last row may reach past the bottom, as it shows
          // nothing.
          const Row& row = *column.Rows().GetItem(r);
          const int32_t height =
              row.LastParagraphRow() ? row.LastParagraphRowOriginalHeight() : row.Bounds().Height();
          EXPECT_LE(row.Bounds().top + height, column.Bounds().bottom)
              << "page " << p << " area " << a << " column " << c << " row " << r;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qw
