/*
 * Checks where each paragraph alignment puts the boxes of a finished row. A test describes the row
 * as a short list of pieces, Fill lays them side by side, a calculator fetched by alignment moves
 * them in place, and BoundsOf reads the result back. Rows are filled before they are aligned,
 * since the calculators start from the boxes' present bounds. Widths are small whole numbers, so
 * the expected edges can be worked out by hand.
 */
#include "layout/boxes/paragraph_alignment.h"

#include <gtest/gtest.h>

#include <vector>

#include "layout/boxes/row.h"
#include "model/formatting/paragraph_formatting_info.h"

namespace qw {
namespace {

// Builds a row laid out left to right from x 0, as the rows controller leaves it: 'w' a word of
// the given width, 's' a space of MinWidth `width`, 't' a tab, 'p' a paragraph mark, 'b' a page
// break, 'l' a line break.
struct Piece {
  char kind;
  int32_t width;
};

Ref<Box> MakePiece(const Piece& piece) {
  switch (piece.kind) {
    case 'w':
      return MakeRef<TextBox>();
    case 's': {
      auto space = MakeRef<SingleSpaceBox>();
      // Justifying shares out the free space by this minimum width, so a space needs it besides
      // its bounds.
      space->SetMinWidth(piece.width);
      return space;
    }
    case 't':
      return MakeRef<TabSpaceBox>();
    case 'p':
      return MakeRef<ParagraphMarkBox>();
    case 'b':
      return MakeRef<PageBreakBox>();
    // Takes 'l' and also any letter not listed above.
    default:
      return MakeRef<LineBreakBox>();
  }
}

void Fill(SimpleRow& row, const std::vector<Piece>& pieces) {
  // Starts at the row's left edge and leaves out the text offset; adding that is the calculator's
  // part.
  int32_t x = row.Bounds().left;
  for (const Piece& piece : pieces) {
    Ref<Box> box = MakePiece(piece);
    box->SetBounds({x, 0, x + piece.width, 20});
    x += piece.width;
    row.Boxes().Add(box.Get());
  }
}

std::vector<Rect> BoundsOf(const SimpleRow& row) {
  std::vector<Rect> result;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    result.push_back(row.Boxes().GetItem(i)->Bounds());
  return result;
}

const ParagraphAlignmentCalculatorBase& Calculator(ParagraphAlignment alignment) {
  return ParagraphAlignmentCalculatorBase::GetAlignmentCalculator(alignment);
}

TEST(ParagraphAlignment, JustifySharesFreeSpaceInProportionCarryingRemainders) {
  // Three words of 10 with two spaces of MinWidth 4: 38 wide.
  const struct {
    int32_t right;
    int32_t first_space, second_space;
  } cases[] = {{48, 9, 9}, {49, 9, 10}, {38, 4, 4}};
  // With the right edge at 48 there are 10 units free, and two equal spaces take 5 each. At 49
  // there are 11: the first gets 5 of its 5.5, and the remainder carried over gives the second 6.
  // At 38 nothing is free. The line break's 3 units are not counted as text.
  for (const auto& c : cases) {
    Row row;
    row.SetBounds({0, 0, c.right, 20});
    Fill(row, {{'w', 10}, {'s', 4}, {'w', 10}, {'s', 4}, {'w', 10}, {'l', 3}});
    Calculator(ParagraphAlignment::Justify).AlignRow(row);
    const std::vector<Rect> bounds = BoundsOf(row);
    SCOPED_TRACE(c.right);
    EXPECT_EQ(bounds[1].Width(), c.first_space);
    EXPECT_EQ(bounds[3].Width(), c.second_space);
    EXPECT_EQ(bounds[4].right, c.right);  // the last word ends at the right edge
    EXPECT_EQ(bounds[5].left, c.right);   // the line break stands beyond it
  }
}

TEST(ParagraphAlignment, AligningAgainGivesTheSameRow) {
  Row row;
  row.SetBounds({0, 0, 49, 20});
  Fill(row, {{'w', 10}, {'s', 4}, {'w', 10}, {'s', 4}, {'w', 10}});
  Calculator(ParagraphAlignment::Justify).AlignRow(row);
  const std::vector<Rect> once = BoundsOf(row);
  // The first pass has filled the row: 10 + 9 + 10 + 10 + 10 is 49. The second must not hand out
  // the 11 free units once more.
  Calculator(ParagraphAlignment::Justify).AlignRow(row);
  EXPECT_EQ(BoundsOf(row), once);
}

TEST(ParagraphAlignment, JustifiedLastRowIsLeftAligned) {
  // A paragraph mark makes a row the last one. The second list has a space behind the mark, so
  // looking at the final box alone would not find it.
  for (const std::vector<Piece>& pieces :
       {std::vector<Piece>{{'w', 10}, {'s', 4}, {'w', 10}, {'p', 5}},
        std::vector<Piece>{{'w', 10}, {'s', 4}, {'w', 10}, {'p', 5}, {'s', 4}}}) {
    Row justified;
    Row left;
    justified.SetBounds({0, 0, 100, 20});
    left.SetBounds({0, 0, 100, 20});
    justified.SetTextOffset(3);
    left.SetTextOffset(3);
    Fill(justified, pieces);
    Fill(left, pieces);
    Calculator(ParagraphAlignment::Justify).AlignRow(justified);
    Calculator(ParagraphAlignment::Left).AlignRow(left);
    EXPECT_EQ(BoundsOf(justified), BoundsOf(left));
    // Comparing the two rows would not notice an offset missing from both, so the offset of 3 is
    // checked by itself.
    EXPECT_EQ(BoundsOf(left)[0].left, 3);
  }
}

// A right-to-left paragraph's rows start at the right: left and right swap, centre stays, and a
// justified row that is not stretched (the last, or one without a space) keeps to the right.
TEST(ParagraphAlignment, RightToLeftMirrorsTheStartAndTheEnd) {
  struct Case {
    const char* what;
    ParagraphAlignment alignment;
    std::vector<Piece> pieces;
    ParagraphAlignment laid_out_as;  // the left-to-right alignment that gives the same row
  };
  const std::vector<Piece> words = {{'w', 10}, {'s', 4}, {'w', 10}, {'l', 1}};
  const std::vector<Piece> last = {{'w', 10}, {'s', 4}, {'w', 10}, {'p', 5}};
  const std::vector<Piece> no_space = {{'w', 10}, {'w', 10}, {'l', 1}};
  const Case kCases[] = {
      {"left is the start", ParagraphAlignment::Left, words, ParagraphAlignment::Right},
      {"right is the end", ParagraphAlignment::Right, words, ParagraphAlignment::Left},
      {"centre", ParagraphAlignment::Center, words, ParagraphAlignment::Center},
      {"justified last row", ParagraphAlignment::Justify, last, ParagraphAlignment::Right},
      {"justified without spaces", ParagraphAlignment::Justify, no_space,
       ParagraphAlignment::Right},
      {"justified", ParagraphAlignment::Justify, words, ParagraphAlignment::Justify},
  };
  // Each case aligns two equal rows, one right to left and one left to right, and compares all
  // bounds. For the first case the text is 24 wide, so both rows must start at 76 and end at 100,
  // with the line break beyond.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Row mirrored;
    Row expected;
    mirrored.SetBounds({0, 0, 100, 20});
    expected.SetBounds({0, 0, 100, 20});
    Fill(mirrored, c.pieces);
    Fill(expected, c.pieces);
    ParagraphAlignmentCalculatorBase::GetAlignmentCalculator(c.alignment, true).AlignRow(mirrored);
    Calculator(c.laid_out_as).AlignRow(expected);
    EXPECT_EQ(BoundsOf(mirrored), BoundsOf(expected));
  }
}

TEST(ParagraphAlignment, JustifyStretchesOnlyAfterTheWordFollowingTheLastTab) {
  Row row;
  row.SetBounds({0, 0, 100, 20});
  Fill(row, {{'w', 10}, {'s', 4}, {'w', 10}, {'t', 20}, {'w', 10}, {'s', 4}, {'w', 10}, {'l', 1}});
  Calculator(ParagraphAlignment::Justify).AlignRow(row);
  const std::vector<Rect> bounds = BoundsOf(row);
  EXPECT_EQ(bounds[1].Width(), 4);  // before the tab: untouched
  EXPECT_EQ(bounds[4].left, 44);    // the word after the tab keeps its place
  // The row is 68 wide without the line break, which leaves 32 free. The one space behind the last
  // tab's word takes it all and becomes 36 wide, from 54 to 90, and the last word fills 90 to 100.
  EXPECT_EQ(bounds[5].Width(), 4 + 100 - 68);
  EXPECT_EQ(bounds[6].right, 100);
}

TEST(ParagraphAlignment, JustifyWithoutSpacesIsLeftAligned) {
  Row row;
  row.SetBounds({0, 0, 100, 20});
  Fill(row, {{'w', 10}, {'w', 10}, {'l', 1}});
  Calculator(ParagraphAlignment::Justify).AlignRow(row);
  // With no space to stretch, the free 80 units stay at the right and the second word remains
  // where it was laid.
  EXPECT_EQ(BoundsOf(row)[1], (Rect{10, 0, 20, 20}));
}

TEST(ParagraphAlignment, RightAndCentreKeepTrailingSpacesBeyondTheText) {
  Row right;
  right.SetBounds({0, 0, 100, 20});
  Fill(right, {{'w', 10}, {'s', 4}, {'w', 20}, {'s', 4}, {'p', 5}});
  Calculator(ParagraphAlignment::Right).AlignRow(right);
  std::vector<Rect> bounds = BoundsOf(right);
  // The text counts as 34 wide, 10 + 4 + 20, without the trailing space, so it starts at 100 - 34
  // = 66. The space and the mark follow past the right edge and keep their widths.
  EXPECT_EQ(bounds[0].left, 66);
  EXPECT_EQ(bounds[2].right, 100);
  EXPECT_EQ(bounds[3], (Rect{100, 0, 104, 20}));
  EXPECT_EQ(bounds[4], (Rect{104, 0, 109, 20}));

  Row centre;
  centre.SetBounds({0, 0, 100, 20});
  centre.SetTextOffset(2);
  Fill(centre, {{'w', 10}, {'s', 4}, {'w', 20}, {'s', 4}, {'p', 5}});
  Calculator(ParagraphAlignment::Center).AlignRow(centre);
  bounds = BoundsOf(centre);
  // The text is centred between the offset 2 and the edge 100: 98 less 34 leaves 64, half of that
  // is 32, and adding the offset gives 34.
  EXPECT_EQ(bounds[0].left, (100 - 34 + 2) / 2);
  EXPECT_EQ(bounds[3].left, bounds[2].right);
}

TEST(ParagraphAlignment, RowWiderThanItsBoundsStaysLeftAligned) {
  for (ParagraphAlignment alignment :
       {ParagraphAlignment::Right, ParagraphAlignment::Center, ParagraphAlignment::Justify}) {
    Row row;
    row.SetBounds({0, 0, 30, 20});
    row.SetTextOffset(2);
    // The text is 44 wide in a row of 30, so the free space is negative. Sharing it out would push
    // the start past the left edge or shrink the space; the row starts at its offset and runs over
    // on the right.
    Fill(row, {{'w', 20}, {'s', 4}, {'w', 20}, {'l', 1}});
    Calculator(alignment).AlignRow(row);
    const std::vector<Rect> bounds = BoundsOf(row);
    EXPECT_EQ(bounds[0].left, 2);
    EXPECT_EQ(bounds[2], (Rect{26, 0, 46, 20}));
  }
}

TEST(ParagraphAlignment, LoneBreakMarkFillsTheRestOfTheRow) {
  // The mark starts where empty text would be aligned and reaches to the right edge. With right
  // alignment that start is already the edge, so no room is left and the mark keeps its width of
  // 1.
  const struct {
    ParagraphAlignment alignment;
    Rect mark;
  } cases[] = {
      {ParagraphAlignment::Left, {0, 0, 100, 20}},
      {ParagraphAlignment::Center, {50, 0, 100, 20}},
      {ParagraphAlignment::Right, {100, 0, 101, 20}},
      {ParagraphAlignment::Justify, {0, 0, 100, 20}},
  };
  for (const auto& c : cases) {
    Row row;
    row.SetBounds({0, 0, 100, 20});
    Fill(row, {{'b', 1}});
    Calculator(c.alignment).AlignRow(row);
    EXPECT_EQ(BoundsOf(row)[0], c.mark) << static_cast<int>(c.alignment);
  }
}

TEST(ParagraphAlignment, BreakMarkAfterTextStartsWhereTheTextEnds) {
  Row row;
  row.SetBounds({0, 0, 100, 20});
  Fill(row, {{'w', 30}, {'b', 1}});
  Calculator(ParagraphAlignment::Left).AlignRow(row);
  EXPECT_EQ(BoundsOf(row)[1], (Rect{30, 0, 100, 20}));
}

TEST(ParagraphAlignment, RangesAreAlignedEachInsideItsOwnBounds) {
  Row row;
  row.SetBounds({0, 0, 200, 20});
  row.SetTextOffset(4);
  Fill(row, {{'w', 10}, {'s', 4}, {'w', 10}, {'w', 20}, {'l', 1}});
  // The first two numbers are the first and last box of the range, both included. Boxes 0 to 2 are
  // 24 wide and end at 60, so they start at 36; box 3 ends at 200 with the line break behind it.
  row.BoxRanges().push_back({0, 2, {0, 0, 60, 20}});
  row.BoxRanges().push_back({3, 4, {120, 0, 200, 20}});
  Calculator(ParagraphAlignment::Right).AlignRow(row);
  const std::vector<Rect> bounds = BoundsOf(row);
  EXPECT_EQ(bounds[2].right, 60);
  EXPECT_EQ(bounds[0].left, 36);
  EXPECT_EQ(bounds[3].right, 200);
  EXPECT_EQ(bounds[4].left, 200);
}

TEST(ParagraphAlignment, NumberingBoxEndsWhereTheFirstBoxBegins) {
  Row row;
  row.SetBounds({0, 0, 100, 20});
  Fill(row, {{'w', 10}, {'l', 1}});
  auto numbering = MakeRef<NumberingListBox>();
  numbering->SetBounds({0, 3, 12, 17});
  row.SetNumberingListBox(numbering.Get());
  Calculator(ParagraphAlignment::Right).AlignRow(row);
  // The word moves to 90, so the number, 12 wide, covers 78 to 90. Its top and bottom stay, as
  // alignment works sideways only.
  EXPECT_EQ(numbering->Bounds(), (Rect{78, 3, 90, 17}));
}

TEST(ParagraphAlignment, RowWithoutBoxesIsLeftAlone) {
  Row row;
  row.SetBounds({0, 0, 100, 20});
  // A row without boxes has no first or last box to measure from, so each calculator must cope
  // with an empty collection.
  for (ParagraphAlignment alignment : {ParagraphAlignment::Left, ParagraphAlignment::Right,
                                       ParagraphAlignment::Center, ParagraphAlignment::Justify})
    EXPECT_NO_THROW(Calculator(alignment).AlignRow(row));
}

}  // namespace
}  // namespace qw
