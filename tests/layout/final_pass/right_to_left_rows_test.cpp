// Rows of right-to-left text after the final pass: their boxes in visual order, their spaces
// kept, their alignment, and left-to-right rows left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formatter_support.h"
#include "layout/boxes/row.h"
#include "layout/boxes/row_bidi.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "plain_controllers.h"

namespace qw {
namespace {

struct Laid {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::unique_ptr<PlainLayout> layout;

  Laid(std::u16string_view text, ParagraphAlignment alignment, const char16_t* font,
       int32_t double_size = 24) {
    // Runs keep their font as a loaded document's do: the measurer itself finds the letters.
    model->Options().BehaviorOptions().SetUseFontSubstitution(false);
    SetStoryText(*model, text);
    PieceTable& story = *model->MainPieceTable();
    for (int32_t i = 0; i < story.Runs().Count(); ++i) {
      auto* run = dynamic_cast<TextRunBase*>(story.Runs()[i]);
      if (!run) continue;
      if (font) run->CharacterProperties().SetFontName(font);
      run->CharacterProperties().SetDoubleFontSize(double_size);
    }
    for (int32_t i = 0; i < story.Paragraphs().Count(); ++i)
      story.Paragraphs().GetItem(i)->ParagraphProperties().SetAlignment(alignment);
    layout = std::make_unique<PlainLayout>(*model);
    layout->FormatToEnd();
    layout->FormatFinal();
  }
  RowCollection& Rows() { return layout->Pages().GetItem(0)->GetLastColumn()->Rows(); }
  PieceTable& Story() { return *model->MainPieceTable(); }
};

// The texts of the row's text and space boxes from the left (trailing spaces and marks left out).
std::vector<std::string> VisualTexts(Row& row, PieceTable& story) {
  std::vector<const Box*> boxes;
  const int32_t last = row.FindLastNonSpaceBoxIndex();
  for (int32_t i = 0; i <= last; ++i) {
    const Box* box = row.Boxes().GetItem(i);
    if (box->IsParagraphMarkBox() || box->IsLineBreak()) continue;
    boxes.push_back(box);
  }
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const Box* a, const Box* b) { return a->Bounds().left < b->Bounds().left; });
  std::vector<std::string> texts;
  for (const Box* box : boxes) texts.push_back(Utf16ToUtf8(box->GetText(story)));
  return texts;
}

// Visible boxes follow each other without a gap or an overlap.
bool Contiguous(Row& row) {
  std::vector<Rect> spans;
  const int32_t last = row.FindLastNonSpaceBoxIndex();
  for (int32_t i = 0; i <= last; ++i) spans.push_back(row.Boxes().GetItem(i)->Bounds());
  std::sort(spans.begin(), spans.end(),
            [](const Rect& a, const Rect& b) { return a.left < b.left; });
  for (size_t i = 1; i < spans.size(); ++i)
    if (spans[i].left != spans[i - 1].right) return false;
  return true;
}

TEST(RightToLeftRows, BoxesOfARowStandInVisualOrder) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::string> visual;  // from the left
  };
  const Case cases[] = {
      // A Hebrew paragraph reads from the right; the space between its words is a box.
      {"hebrew", u"טקסט בעברית", {"בעברית", " ", "טקסט"}},
      // Arabic in a font without Arabic letters: the letters come from a face that has them.
      {"arabic", u"هذا نص عربي قصير جدا", {"جدا", " ", "قصير", " ", "عربي", " ", "نص", " ", "هذا"}},
      // A left-to-right paragraph with Hebrew words: only those swap.
      {"mixed", u"one עברית כאן two", {"one", " ", "כאן", " ", "עברית", " ", "two"}},
      // Digits inside right-to-left text keep their own order, in the place the text gives them.
      {"digits", u"מספר 123 בתוך", {"בתוך", " ", "123", " ", "מספר"}},
      // Left-to-right text stays as it is.
      {"latin", u"plain words here", {"plain", " ", "words", " ", "here"}},
  };
  for (const Case& c : cases) {
    Laid laid(c.text, ParagraphAlignment::Left, nullptr);
    ASSERT_EQ(laid.Rows().Count(), 1) << c.name;
    Row& row = *laid.Rows().GetItem(0);
    EXPECT_EQ(VisualTexts(row, laid.Story()), c.visual) << c.name;
    EXPECT_TRUE(Contiguous(row)) << c.name;
    // Left alignment: the row's text still starts at the left edge.
    int32_t left = row.Boxes().GetItem(0)->Bounds().left;
    for (int32_t i = 0; i <= row.FindLastNonSpaceBoxIndex(); ++i)
      left = std::min(left, row.Boxes().GetItem(i)->Bounds().left);
    EXPECT_EQ(left, row.Bounds().left) << c.name;
  }
}

TEST(RightToLeftRows, ARightAlignedHebrewRowEndsAtTheRightEdgeWithItsFirstWord) {
  Laid laid(u"שלום עולם יפה", ParagraphAlignment::Right, nullptr);
  ASSERT_EQ(laid.Rows().Count(), 1);
  Row& row = *laid.Rows().GetItem(0);
  EXPECT_EQ(VisualTexts(row, laid.Story()),
            (std::vector<std::string>{"יפה", " ", "עולם", " ", "שלום"}));
  // The first word of the text is the rightmost box, and it ends at the row's right edge.
  const Box& first = *row.Boxes().GetItem(0);
  EXPECT_EQ(Utf16ToUtf8(first.GetText(laid.Story())), "שלום");
  EXPECT_EQ(first.Bounds().right, row.Bounds().right);
  EXPECT_TRUE(Contiguous(row));
}

// The widths of the row's words (spaces are measured in the run's own font).
int32_t WordsWidth(Row& row) {
  int32_t width = 0;
  for (int32_t i = 0; i <= row.FindLastNonSpaceBoxIndex(); ++i)
    if (!row.Boxes().GetItem(i)->IsSpaceBox()) width += row.Boxes().GetItem(i)->Bounds().Width();
  return width;
}

TEST(RightToLeftRows, ArabicInAFontWithoutItMeasuresAsInTheFaceThatHasItsLetters) {
  // Five words that fit on one row take one row, their words as wide as in the face the letters
  // come from (each glyph's advance rounds on its own: a unit per glyph at most).
  const std::u16string text = u"هذا نص عربي قصير جدا";
  Laid serif(text, ParagraphAlignment::Left, u"Liberation Serif", 72);
  Laid sans(text, ParagraphAlignment::Left, u"DejaVu Sans", 72);
  ASSERT_EQ(sans.Rows().Count(), 1);
  ASSERT_EQ(serif.Rows().Count(), 1);
  EXPECT_NEAR(WordsWidth(*serif.Rows().GetItem(0)), WordsWidth(*sans.Rows().GetItem(0)),
              static_cast<double>(text.size()));
}

TEST(RightToLeftRows, TabsKeepTheirPlacesAndTheStretchesBetweenThemAreOrdered) {
  Laid laid(u"אחת שתיים\tשלוש ארבע", ParagraphAlignment::Left, nullptr);
  Row& row = *laid.Rows().GetItem(0);
  PieceTable& story = laid.Story();
  int32_t tab = -1;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    if (row.Boxes().GetItem(i)->IsTabSpaceBox()) tab = i;
  ASSERT_GT(tab, 0);
  const Rect tab_bounds = row.Boxes().GetItem(tab)->Bounds();
  for (int32_t i = 0; i <= row.FindLastNonSpaceBoxIndex(); ++i) {
    const Box& box = *row.Boxes().GetItem(i);
    if (i < tab) {
      EXPECT_LE(box.Bounds().right, tab_bounds.left) << Utf16ToUtf8(box.GetText(story));
    }
    if (i > tab) {
      EXPECT_GE(box.Bounds().left, tab_bounds.right) << Utf16ToUtf8(box.GetText(story));
    }
  }
  // Before the tab, the second word stands left of the first.
  EXPECT_LT(row.Boxes().GetItem(2)->Bounds().left, row.Boxes().GetItem(0)->Bounds().left);
}

TEST(RightToLeftRows, AParagraphTakesTheDirectionOfItsFirstStrongLetter) {
  struct Case {
    std::u16string text;
    uint8_t level;
  };
  const Case cases[] = {
      {u"שלום world", 1}, {u"hello עולם", 0}, {u"123 שלום", 1}, {u"123 ...", 0}, {u"", 0}};
  for (const Case& c : cases) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, c.text);
    const auto& paragraph = *model->MainPieceTable()->Paragraphs().GetItem(0);
    EXPECT_EQ(GetParagraphBidiLevel(paragraph), c.level) << Utf16ToUtf8(c.text);
  }
}

}  // namespace
}  // namespace qw
