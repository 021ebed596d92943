// Stories laid out into pages with the plain controllers: pagination, columns, sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "formatter_support.h"
#include "layout/boxes/box.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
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
  FormatterPosition start;
};

std::vector<PlacedBox> VisibleBoxes(Row& row, PieceTable& story) {
  std::vector<PlacedBox> boxes;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i) {
    const Box& box = *row.Boxes().GetItem(i);
    if (box.IsSpaceBox() || box.IsTabSpaceBox() || box.IsLineBreak() || box.IsParagraphMarkBox())
      continue;
    boxes.push_back({box.GetText(story), box.Bounds().left, box.Bounds().right, box.StartPos()});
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

// Hebrew typed into a laid-out paragraph of Latin text reads from the right once laid out again,
// as in a paragraph that held it from the start; deleted again, the words are in order again.
TEST(Pages, HebrewTypedIntoALaidOutLatinParagraphIsOrderedAsInOneThatHadItFromTheStart) {
  const std::u16string latin = u"ab cd";
  const std::u16string hebrew = u"\u05D0\u05D1 \u05D2\u05D3 ";
  const auto words = [](PlainLayout& layout) {
    PieceTable& story = *layout.Model().MainPieceTable();
    Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
    std::vector<std::u16string> texts;
    for (const PlacedBox& box : VisibleBoxes(*column.Rows().GetItem(0), story))
      texts.push_back(box.text);
    return texts;
  };
  const auto fresh = [&words](std::u16string_view text) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    PlainLayout layout(*model);
    layout.FormatToEnd();
    layout.FormatFinal();
    return words(layout);
  };
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, latin);
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  const auto again = [&] {
    layout.InvalidateParagraph(0);
    layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, 0));
    layout.FormatToEnd();
    layout.FormatFinal();
    return words(layout);
  };
  layout.FormatToEnd();
  layout.FormatFinal();
  EXPECT_EQ(words(layout), fresh(latin));
  story.InsertText(0, hebrew);
  const std::vector<std::u16string> mixed = fresh(hebrew + latin);
  // Not in the order of the text.
  ASSERT_EQ(mixed.size(), 4u);
  ASSERT_NE(mixed.front(), u"\u05D0\u05D1");
  EXPECT_EQ(again(), mixed);
  story.DeleteContent(0, static_cast<int32_t>(hebrew.size()));
  EXPECT_EQ(again(), fresh(latin));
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

// Right and decimal stops of a right-to-left paragraph are those of the paragraph left to right
// seen in a mirror: a right tab ends the text after it (at its left) at the stop, counted from
// the right edge; a decimal tab puts the number's point there, and a number reads left to right,
// so its integer part stands left of the stop. Text without a number goes as after a right tab.
TEST(Pages, RightToLeftRightAndDecimalTabsMirrorTheirLeftToRightPlaces) {
  struct Case {
    const char* what;
    TabAlignmentType alignment;
    std::u16string piece;
    bool number;  // the piece reads left to right: its anchor is measured from its left in both
    std::u16string measured = u"";  // the word that meets the stop, when not the whole piece
  };
  const Case kCases[] = {
      {"right tab, Hebrew", TabAlignmentType::Right, u"אבג", false},
      {"right tab, Latin", TabAlignmentType::Right, u"abc", false},
      {"right tab, number", TabAlignmentType::Right, u"123.45", false},
      {"decimal tab, point", TabAlignmentType::Decimal, u"123.45", true},
      {"decimal tab, short number", TabAlignmentType::Decimal, u"7.5", true},
      {"decimal tab, no point", TabAlignmentType::Decimal, u"12", true},
      {"decimal tab, only a fraction", TabAlignmentType::Decimal, u".5", true},
      {"decimal tab, a word after the number", TabAlignmentType::Decimal, u"12 ab", true, u"12"},
      {"decimal tab, no number", TabAlignmentType::Decimal, u"אבג", false},
  };
  constexpr int32_t kStop = 2880;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    model->Flags().SetNumberDecimalSeparator(u".");
    model->Flags().SetNumberGroupSeparator(u",");
    SetStoryText(*model, u"\t" + c.piece + u"\r\t" + c.piece);
    PieceTable& story = *model->MainPieceTable();
    for (int32_t i = 0; i < 2; ++i) {
      story.Paragraphs()[i]->SetOwnTabs(
          TabFormattingInfo(std::vector<TabInfo>{TabInfo(kStop, c.alignment)}));
    }
    story.Paragraphs()[0]->ParagraphProperties().SetRightToLeft(true);
    PlainLayout layout(*model);
    layout.FormatToEnd(1000);
    ASSERT_TRUE(layout.Finished());
    layout.FormatFinal();
    Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
    ASSERT_EQ(column.Rows().Count(), 2);
    const std::u16string& measured = c.measured.empty() ? c.piece : c.measured;
    // The pieces of touching boxes (a number cut from its point by direction is one piece), each
    // with its text in the order of the text.
    const auto find = [&](const std::vector<PlacedBox>& boxes) {
      std::vector<std::vector<PlacedBox>> pieces;
      for (const PlacedBox& box : boxes) {
        if (pieces.empty() || pieces.back().back().right != box.left) pieces.emplace_back();
        pieces.back().push_back(box);
      }
      std::vector<PlacedBox> found;
      for (std::vector<PlacedBox>& piece : pieces) {
        std::sort(piece.begin(), piece.end(),
                  [](const PlacedBox& a, const PlacedBox& b) { return a.start < b.start; });
        PlacedBox joined{u"", piece.front().left, piece.front().right, piece.front().start};
        for (const PlacedBox& box : piece) {
          joined.text += box.text;
          joined.left = std::min(joined.left, box.left);
          joined.right = std::max(joined.right, box.right);
        }
        if (joined.text == measured) found.push_back(joined);
      }
      return found;
    };
    const std::vector<PlacedBox> rtl = find(VisibleBoxes(*column.Rows().GetItem(0), story));
    const std::vector<PlacedBox> ltr = find(VisibleBoxes(*column.Rows().GetItem(1), story));
    ASSERT_EQ(rtl.size(), 1u);
    ASSERT_EQ(ltr.size(), 1u);
    // A piece cut by direction (".5" reads "5." right to left) is measured box by box: its width
    // may round one unit away from the piece measured whole.
    EXPECT_NEAR(rtl[0].right - rtl[0].left, ltr[0].right - ltr[0].left, 1);
    const int32_t stop = model->ToDocumentLayoutUnitConverter().ToLayoutUnits(kStop);
    const int32_t left = column.Bounds().left;
    const int32_t right = column.Bounds().right;
    // Left to right, the stop meets the piece `anchor` from its left edge.
    const int32_t anchor = left + stop - ltr[0].left;
    ASSERT_GE(anchor, 0);
    if (c.number) {
      EXPECT_EQ(rtl[0].left + anchor, right - stop);
    } else {
      EXPECT_EQ(right - rtl[0].left, ltr[0].right - left);
      EXPECT_EQ(rtl[0].left, right - stop);
    }
  }
}

// The first row of a numbered paragraph and the same paragraph right to left: the number stands
// at the start, before the text in reading order, with its separator between them, and the
// level's indent and hanging indent count from the start edge. Each right-to-left distance from
// the column's right edge equals the left-to-right one from its left edge.
TEST(Pages, ARightToLeftListItemHasItsNumberAtTheRight) {
  struct Case {
    const char* what;
    char16_t separator;
    ListNumberAlignment number_alignment;
    ParagraphAlignment alignment;
    bool full_row;  // a long paragraph: its first row is full
  };
  const Case kCases[] = {
      {"tab to the hanging indent", u'\t', ListNumberAlignment::Left, ParagraphAlignment::Left,
       false},
      {"space after the number", u' ', ListNumberAlignment::Left, ParagraphAlignment::Left, false},
      {"number ending at the hanging indent", u'\t', ListNumberAlignment::Right,
       ParagraphAlignment::Left, false},
      {"justified last row", u'\t', ListNumberAlignment::Left, ParagraphAlignment::Justify, false},
      {"full row", u'\t', ListNumberAlignment::Left, ParagraphAlignment::Left, true},
      {"justified full row", u'\t', ListNumberAlignment::Left, ParagraphAlignment::Justify, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    std::u16string text = u"אב גד";
    if (c.full_row)
      for (int32_t i = 0; i < 40; ++i) text += u" אב גד";
    // A third paragraph after them, so that both marks (which give the numbers' font) are alike.
    SetStoryText(*model, text + u"\r" + text + u"\r");
    PieceTable& story = *model->MainPieceTable();
    for (int32_t i = 0; i < 2; ++i) {
      // A list each, so that both numbers read "1.".
      auto abstract = std::make_unique<AbstractNumberingList>(model->Numbering());
      ListLevel& level = static_cast<ListLevel&>(abstract->Levels().GetItem(0));
      level.ListLevelProperties().SetDisplayFormatString(u"%0:s.");
      level.ListLevelProperties().SetSeparator(c.separator);
      level.ListLevelProperties().SetAlignment(c.number_alignment);
      level.ParagraphProperties().SetLeftIndent(1440);
      level.ParagraphProperties().SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
      level.ParagraphProperties().SetFirstLineIndent(720);
      model->Numbering().AddAbstractNumberingListUsingHistory(std::move(abstract));
      model->Numbering().AddNumberingListUsingHistory(std::make_unique<NumberingList>(
          model->Numbering(), model->Numbering().AbstractNumberingLists().Count() - 1));
      story.Numbering().AddParagraphToList(i, model->Numbering().NumberingLists().Count() - 1, 0);
      story.Paragraphs()[i]->ParagraphProperties().SetAlignment(c.alignment);
    }
    story.Paragraphs()[0]->ParagraphProperties().SetRightToLeft(true);
    PlainLayout layout(*model);
    layout.FormatToEnd(1000);
    ASSERT_TRUE(layout.Finished());
    layout.FormatFinal();
    Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
    ASSERT_GE(column.Rows().Count(), 3);
    Row& rtl_row = *column.Rows().GetItem(0);
    Row& ltr_row = *column.Rows().GetItem(c.full_row ? column.Rows().Count() / 2 : 1);
    ASSERT_NE(rtl_row.GetNumberingListBox(), nullptr);
    ASSERT_NE(ltr_row.GetNumberingListBox(), nullptr);
    const Rect rtl_number = rtl_row.GetNumberingListBox()->Bounds();
    const Rect ltr_number = ltr_row.GetNumberingListBox()->Bounds();
    const std::vector<PlacedBox> rtl = VisibleBoxes(rtl_row, story);
    const std::vector<PlacedBox> ltr = VisibleBoxes(ltr_row, story);
    ASSERT_EQ(rtl.size(), ltr.size());
    ASSERT_GE(rtl.size(), 2u);
    const int32_t left = column.Bounds().left;
    const int32_t right = column.Bounds().right;
    const auto units = [&](int32_t twips) {
      return model->ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
    };
    // The number's text (without its separator) and the text's start edge.
    const int32_t ltr_number_text = ltr_row.GetNumberingListBox()->InitialBounds().Width();
    EXPECT_EQ(rtl_number.Width(), ltr_number_text);
    EXPECT_EQ(right - rtl_number.right, ltr_number.left - left);
    EXPECT_EQ(right - rtl.back().right, ltr.front().left - left);
    // The separator fills the gap between the number and the text.
    EXPECT_EQ(rtl_number.left - rtl.back().right,
              ltr.front().left - ltr_number.left - ltr_number_text);
    EXPECT_GT(rtl_number.left, rtl.back().right);
    // The first word stands at the right.
    EXPECT_EQ(rtl.back().text, u"אב");
    if (c.full_row) {
      // The row reaches the end edge, on the left, as left to right it reaches the right.
      EXPECT_LE(rtl.front().left - left, right - ltr.back().right);
      EXPECT_LT(rtl.front().left - left, units(360));
      if (c.alignment == ParagraphAlignment::Justify) {
        EXPECT_EQ(rtl.front().left, left);
        EXPECT_EQ(ltr.back().right, right);
      }
    }
  }
}

// A list number is one piece drawn from the left: in a right-to-left paragraph its text reads as
// the bidirectional algorithm orders it at the paragraph's level, punctuation before the digits
// and brackets mirrored; a number with a right-to-left letter is ordered by its letter already,
// and a left-to-right paragraph keeps the number as written.
TEST(Pages, ARightToLeftListNumberReadsInTheParagraphsOrder) {
  struct Case {
    const char* what;
    const char16_t* display_format;
    bool right_to_left;
    const char16_t* shown;
  };
  const Case kCases[] = {
      {"a point after the number", u"%0:s.", true, u".1"},
      {"brackets round the number", u"(%0:s)", true, u"(1)"},
      {"a closing bracket", u"%0:s)", true, u"(1"},
      {"two numbers", u"%0:s.%0:s.", true, u".1.1"},
      {"a word before the number", u"Part %0:s", true, u"Part 1"},
      {"a Hebrew letter", u"\u05D0%0:s.", true, u"\u05D01."},
      {"left to right", u"%0:s.", false, u"1."},
      {"left to right, a closing bracket", u"%0:s)", false, u"1)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, u"\u05D0\u05D1 \u05D2\u05D3\r");
    PieceTable& story = *model->MainPieceTable();
    auto abstract = std::make_unique<AbstractNumberingList>(model->Numbering());
    ListLevel& level = static_cast<ListLevel&>(abstract->Levels().GetItem(0));
    level.ListLevelProperties().SetDisplayFormatString(c.display_format);
    level.ListLevelProperties().SetSeparator(u'\t');
    model->Numbering().AddAbstractNumberingListUsingHistory(std::move(abstract));
    model->Numbering().AddNumberingListUsingHistory(
        std::make_unique<NumberingList>(model->Numbering(), 0));
    story.Numbering().AddParagraphToList(0, 0, 0);
    story.Paragraphs()[0]->ParagraphProperties().SetRightToLeft(c.right_to_left);
    PlainLayout layout(*model);
    layout.FormatToEnd(1000);
    ASSERT_TRUE(layout.Finished());
    layout.FormatFinal();
    Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
    ASSERT_GE(column.Rows().Count(), 1);
    const NumberingListBox* number = column.Rows().GetItem(0)->GetNumberingListBox();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->NumberingListText(), std::u16string(c.shown));
  }
}

// A row's text boxes left to right on the page, each as it is drawn: a box of neutrals that
// reads right to left shows them reversed and mirrored.
std::vector<std::u16string> DrawnBoxes(Row& row, PieceTable& story) {
  std::vector<std::pair<int32_t, std::u16string>> placed;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i) {
    const Box& box = *row.Boxes().GetItem(i);
    if (box.IsSpaceBox() || box.IsTabSpaceBox() || box.IsLineBreak() || box.IsParagraphMarkBox())
      continue;
    std::u16string text = box.GetText(story);
    if (const auto* text_box = dynamic_cast<const TextBox*>(&box);
        text_box && text_box->DrawsRightToLeft()) {
      std::reverse(text.begin(), text.end());
      for (char16_t& ch : text) ch = ch == u'(' ? u')' : ch == u')' ? u'(' : ch;
    }
    placed.emplace_back(box.Bounds().left, std::move(text));
  }
  std::sort(placed.begin(), placed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::u16string> drawn;
  for (auto& [left, text] : placed) drawn.push_back(std::move(text));
  return drawn;
}

// The boxes DrawnBoxes gives of a one-row paragraph of `text`, laid out to the final pass.
std::vector<std::u16string> DrawnOneRowParagraph(const std::u16string& text, bool right_to_left) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  story.Paragraphs()[0]->ParagraphProperties().SetRightToLeft(right_to_left);
  PlainLayout layout(*model);
  layout.FormatToEnd(1000);
  if (!layout.Finished()) {
    ADD_FAILURE() << "the layout did not finish";
    return {};
  }
  layout.FormatFinal();
  Column& column = *layout.Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
  if (column.Rows().Count() != 1) {
    ADD_FAILURE() << "the paragraph takes " << column.Rows().Count() << " rows";
    return {};
  }
  return DrawnBoxes(*column.Rows().GetItem(0), story);
}

// Characters of one box whose embedding levels differ are cut into boxes of one level each, so
// that each piece reads in its own direction and takes its place in the row's order: a number
// and its full stop in a right-to-left paragraph read ".1", a bracket at a right-to-left level
// shows its mirror. The cut is no break: the pieces stay on one row.
TEST(Pages, TextOfTwoDirectionsInOneWordIsCutWhereItsLevelChanges) {
  struct Case {
    const char* what;
    std::u16string text;
    bool right_to_left;
    std::vector<std::u16string> drawn;  // left to right on the page
  };
  const Case kCases[] = {
      {"a number and a stop", u"1.", true, {u".", u"1"}},
      {"a Latin word and a stop", u"abc.", true, {u".", u"abc"}},
      {"a year in brackets and a stop", u"(1990).", true, {u".(", u"1990", u")"}},
      {"Hebrew, digits and a stop",
       u"\u05D0\u05D1\u05D2 2024.",
       true,
       {u".", u"2024", u"\u05D0\u05D1\u05D2"}},
      {"Arabic, Arabic-Indic digits and a stop",
       u"\u0633\u0646\u0629 \u0662\u0660\u0662\u0664.",
       true,
       {u".", u"\u0662\u0660\u0662\u0664", u"\u0633\u0646\u0629"}},
      {"Latin, a stop and Hebrew",
       u"abc.\u05D0\u05D1\u05D2",
       true,
       {u"\u05D0\u05D1\u05D2", u".", u"abc"}},
      {"left to right: Latin, a stop and Hebrew",
       u"abc.\u05D0\u05D1\u05D2",
       false,
       {u"abc.", u"\u05D0\u05D1\u05D2"}},
      {"left to right: Latin, Hebrew, then a number and a stop",
       u"ab \u05D0\u05D1\u05D2 1.",
       false,
       {u"ab", u"1", u"\u05D0\u05D1\u05D2", u"."}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DrawnOneRowParagraph(c.text, c.right_to_left), c.drawn);
  }
}

// Where every character of a word has one level the word stays one box: left-to-right text
// without right-to-left letters, and right-to-left words with their stops.
TEST(Pages, TextOfOneLevelStaysOneBox) {
  struct Case {
    const char* what;
    std::u16string text;
    bool right_to_left;
    std::vector<std::u16string> drawn;
  };
  const Case kCases[] = {
      {"left to right: a number and a stop", u"1.", false, {u"1."}},
      {"left to right: a year in brackets", u"(1990).", false, {u"(1990)."}},
      {"a decimal number", u"123.45", true, {u"123.45"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DrawnOneRowParagraph(c.text, c.right_to_left), c.drawn);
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

// An edit at the start releases every page after it. The two pages that complete the edited
// page free none of them while few wait; the pages after them, or the story's end, free what
// they left; above the pages that may wait, the first new page frees its share.
TEST(Pages, TheFirstPagesAfterAReleaseFreeNoneWhileFewWaitAndLaterPagesFreeWhatTheyLeft) {
  const struct {
    int32_t pages;
    bool first_pages_free;
  } cases[] = {{2, false}, {40, false}, {600, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages);
    // A row as tall as the page: a page per paragraph.
    std::unique_ptr<DocumentModel> model = OneLineParagraphs(c.pages);
    SetExactSpacing(*model, 12000);
    SetLetterPage(*model->Sections().First());
    PlainLayout layout(*model);
    layout.FormatToEnd();
    ASSERT_EQ(layout.Pages().Count(), c.pages);
    DocumentPageController& pages = layout.Controller().PageController();
    ASSERT_EQ(pages.ReleasedPageCount(), 0);
    layout.ResetFrom(DocumentModelPosition::FromParagraphStart(model->MainPieceTable(), 0));
    layout.FormatUntilPageComplete(0);
    ASSERT_EQ(layout.Pages().Count(), 2);
    // Two pages begun since; the story of two pages has ended and freed them all.
    if (c.pages == 2) {
      EXPECT_EQ(pages.ReleasedPageCount(), 0);
    } else if (c.first_pages_free) {
      EXPECT_LE(pages.ReleasedPageCount(), c.pages - 4);
    } else {
      EXPECT_GE(pages.ReleasedPageCount(), c.pages - 1);
    }
    if (c.pages > 2) {
      // The third page frees the first two pages' share and its own.
      const int32_t before_third = pages.ReleasedPageCount();
      layout.FormatUntilPageComplete(1);
      EXPECT_LE(pages.ReleasedPageCount(), before_third - 6);
    }
    layout.FormatToEnd();
    EXPECT_EQ(layout.Pages().Count(), c.pages);
    EXPECT_EQ(pages.ReleasedPageCount(), 0);
  }
}

// Edits that each lay out no more than the two pages that free none leave their shares owed; the
// page that frees next frees three shares, not what every edit before it left.
TEST(Pages, APageAfterManyEditsFreesNoMoreThanThreeShares) {
  std::unique_ptr<DocumentModel> model = OneLineParagraphs(300);
  SetExactSpacing(*model, 12000);
  SetLetterPage(*model->Sections().First());
  PlainLayout layout(*model);
  layout.FormatToEnd();
  DocumentPageController& pages = layout.Controller().PageController();
  for (int32_t edit = 0; edit < 6; ++edit) {
    layout.ResetFrom(DocumentModelPosition::FromParagraphStart(model->MainPieceTable(), 0));
    layout.FormatUntilPageComplete(0);
  }
  const int32_t before_third = pages.ReleasedPageCount();
  ASSERT_GT(before_third, 290);
  layout.FormatUntilPageComplete(1);
  const int32_t freed = before_third - pages.ReleasedPageCount();
  EXPECT_GE(freed, 6);
  EXPECT_LE(freed, 3 * (2 + before_third / 64));
  layout.FormatToEnd();
  EXPECT_EQ(pages.ReleasedPageCount(), 0);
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
