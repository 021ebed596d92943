// Clicks over a laid-out document: the caret goes to the character under the point, a click past
// a row's text selects to its end, and the caret's remembered X follows the point unless told not
// to.
#include "commands/navigation/place_caret_commands.h"

#include <gtest/gtest.h>

#include "layout/boxes/row.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view_fixture.h"

namespace qw {
namespace {

class PlaceCaretTest : public ::testing::Test {
 protected:
  // "ab", a line break, "cd" on the next row, then "efgh" in its own paragraph.
  PlaceCaretTest() : fixture_(u"ab\vcd\refgh") {}
  Selection& GetSelection() { return *fixture_.Model().Selections().Full(); }
  // A point on the row of `position`, `dx` layout units right of the row's last character.
  Point PastRowEnd(int32_t position, int32_t dx) {
    GetSelection().SetStart(position);
    GetSelection().SetEnd(position);
    CaretPosition& caret = fixture_.View().CaretPosition();
    EXPECT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
    const Row& row = *caret.LayoutPosition().GetRow();
    const Rect last = row.Boxes().GetItem(row.Boxes().Count() - 1)->Bounds();
    return fixture_.View().CreatePhysicalPoint(*caret.GetPageViewInfo(),
                                               {last.right + dx, row.Bounds().top + 5});
  }
  Point AtCharacter(int32_t position) {
    GetSelection().SetStart(position);
    GetSelection().SetEnd(position);
    CaretPosition& caret = fixture_.View().CaretPosition();
    EXPECT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
    const Rect bounds = caret.LayoutPosition().Character()->Bounds();
    return fixture_.View().CreatePhysicalPoint(*caret.GetPageViewInfo(),
                                               {bounds.left + 1, bounds.top + 5});
  }
  void Click(Point point, bool update_caret_x = true) {
    PlaceCaretToPhysicalPointCommand command(fixture_.Control());
    command.SetPhysicalPoint(point);
    command.SetUpdateCaretX(update_caret_x);
    command.Execute();
  }

  testing::ViewFixture fixture_;
};

TEST_F(PlaceCaretTest, AClickPutsTheCaretBeforeTheCharacterUnderThePoint) {
  Click(AtCharacter(4));
  EXPECT_EQ(GetSelection().Start(), 4);
  EXPECT_EQ(GetSelection().End(), 4);
  Click(AtCharacter(7));
  EXPECT_EQ(GetSelection().End(), 7);
}

TEST_F(PlaceCaretTest, PastARowEndingInALineBreakTheCaretStopsBeforeTheBreak) {
  Click(PastRowEnd(0, 200));
  EXPECT_EQ(GetSelection().End(), 2);
  // A row ending in the paragraph mark: the caret goes before the mark as usual.
  Click(PastRowEnd(7, 200));
  EXPECT_EQ(GetSelection().End(), 10);
}

TEST_F(PlaceCaretTest, WithoutUpdateCaretXTheRememberedXAndPageStay) {
  CaretPosition& caret = fixture_.View().CaretPosition();
  const Point point = AtCharacter(8);
  caret.SetX(4321);
  caret.SetPreferredPageIndex(7);
  Click(point, false);
  EXPECT_EQ(GetSelection().End(), 8);
  EXPECT_EQ(caret.X(), 4321);
  EXPECT_EQ(caret.PreferredPageIndex(), 7);
  Click(point, true);
  EXPECT_NE(caret.X(), 4321);
  EXPECT_EQ(caret.PreferredPageIndex(), 0);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

class DragByWordsTest : public ::testing::Test {
 protected:
  Selection& GetSelection() { return *fixture_.Model().Selections().Full(); }
  // The caret's layout position at `position`, laid out to its character.
  const DocumentLayoutPosition& At(int32_t position) {
    GetSelection().SetStart(position);
    GetSelection().SetEnd(position);
    CaretPosition& caret = fixture_.View().CaretPosition();
    EXPECT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
    return caret.LayoutPosition();
  }
  Point PointAt(int32_t position) {
    const DocumentLayoutPosition& layout = At(position);
    const Rect bounds = layout.Character()->Bounds();
    return fixture_.View().CreatePhysicalPoint(*fixture_.View().CaretPosition().GetPageViewInfo(),
                                               {bounds.left + 1, bounds.top + 5});
  }

  // "one two three": "two" at 4..6, "three" at 8..12.
  testing::ViewFixture fixture_{u"one two three"};
};

TEST_F(DragByWordsTest, ABackwardDragSelectsFromTheWordUnderThePointerToTheEndOfTheFirstWord) {
  const Box* initial = At(5).GetBox();
  ASSERT_NE(initial, nullptr);
  const Point point = PointAt(1);
  ExtendSelectionByWordsCommand command(fixture_.Control());
  command.SetInitialBox(initial);
  command.SetPhysicalPoint(point);
  command.Execute();
  EXPECT_EQ(GetSelection().End(), 0) << "the start of the word under the pointer";
  EXPECT_EQ(GetSelection().Start(), 8) << "the end of the first clicked word";

  // Forward over the next word: from the first word's start to the end of the word reached.
  const Point forward = PointAt(10);
  ExtendSelectionByWordsCommand again(fixture_.Control());
  again.SetInitialBox(initial);
  again.SetPhysicalPoint(forward);
  again.Execute();
  EXPECT_EQ(GetSelection().Start(), 4);
  EXPECT_EQ(GetSelection().End(), 13);
}

TEST_F(PlaceCaretTest, APreferredPageGoesToTheCaretAndANegativeOneChangesNothing) {
  PlaceCaretToPhysicalPointCommand command(fixture_.Control());
  CaretPosition& caret = fixture_.View().CaretPosition();
  command.ApplyPreferredPageIndex(2);
  EXPECT_EQ(caret.PreferredPageIndex(), 2);
  command.ApplyPreferredPageIndex(-1);
  EXPECT_EQ(caret.PreferredPageIndex(), 2);
}

}  // namespace
}  // namespace qw
