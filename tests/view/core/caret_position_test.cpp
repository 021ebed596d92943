// The caret over a real layout: the log position it shows, the formatting typed text takes there,
// the height it borrows from the character before it, the row-start rule of forward selections,
// and the carets' change event and drawing.
#include "view/core/caret_position.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layout/boxes/row.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/story/field.h"
#include "model/story/input_position.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "view/core/caret.h"
#include "view_test_support.h"

namespace qw {
namespace {

struct FormatModifier : RunPropertyModifierBase {
  std::function<void(CharacterProperties&)> change;
  explicit FormatModifier(std::function<void(CharacterProperties&)> f) : change(std::move(f)) {}
  void ModifyTextRun(RunBase& run, int32_t) override {
    change(static_cast<TextRunBase&>(run).CharacterProperties());
  }
};

class CaretTest : public testing::ViewTest {
 protected:
  explicit CaretTest(std::u16string_view text = u"small BIG\rsecond paragraph") : ViewTest(text) {}

  PieceTable& Story() const { return *Model().MainPieceTable(); }
  void SetFontSize(int32_t start, int32_t length, int32_t double_size) {
    FormatModifier m([double_size](CharacterProperties& p) { p.SetDoubleFontSize(double_size); });
    Story().Formatting().ApplyCharacterFormatting(start, length, m);
  }
  void Hide(int32_t start, int32_t length) {
    FormatModifier m([](CharacterProperties& p) { p.SetHidden(true); });
    Story().Formatting().ApplyCharacterFormatting(start, length, m);
  }
  void Select(int32_t start, int32_t end) {
    Model().Selection().SetStart(start);
    Model().Selection().SetEnd(end);
    view_->CaretPosition().Invalidate();
    view_->CaretPosition().InvalidateInputPosition();
  }
  CaretPosition& Caret() const { return view_->CaretPosition(); }
  int32_t TypedDoubleFontSize() {
    return Caret().GetInputPosition().MergedCharacterFormatting().double_font_size;
  }
  // The caret's rectangle with the caret at `position`.
  Rect BoundsAt(int32_t position) {
    Select(position, position);
    EXPECT_TRUE(Caret().Update(DocumentLayoutDetailsLevel::Character)) << position;
    return Caret().CalculateCaretBounds();
  }
};

TEST_F(CaretTest, AtTheStoryEndThePositionIsLimitedAndTypedTextTakesTheLastTextRun) {
  const int32_t end = Story().DocumentEndLogPosition();
  SetFontSize(end - 3, 3, 48);  // "aph"; the final paragraph mark keeps the default size
  // A backward selection's left offset pushes the caret past the end: it stays at the end.
  Select(end, end - 2);
  Model().Selections().Full()->ActiveSelection()->SetLeftOffset(5);
  EXPECT_EQ(Caret().GetCaretLogPosition(), end);
  Select(end, end);
  EXPECT_EQ(Caret().LogPosition(), end);
  EXPECT_EQ(TypedDoubleFontSize(), 48);
}

TEST_F(CaretTest, TypedTextAfterHiddenTextTakesTheVisibleRunBeforeOrTheOneAfter) {
  // "small BIG": "small " at 30, "BIG" hidden at 50; "second" at 60, "sec" hidden.
  SetFontSize(0, 6, 30);
  SetFontSize(6, 3, 50);
  Hide(6, 3);
  SetFontSize(10, 6, 60);
  Hide(10, 3);
  struct Case {
    int32_t caret;
    int32_t expected;
  };
  // After "BIG" the run before is visible text; after "sec" the run before is the first
  // paragraph's mark, not text, so the run after the hidden one ("ond") gives the formatting.
  for (const Case& c : {Case{9, 30}, Case{13, 60}, Case{3, 30}}) {
    Select(c.caret, c.caret);
    EXPECT_EQ(TypedDoubleFontSize(), c.expected) << c.caret;
  }
}

TEST_F(CaretTest, TypedTextRightAfterAFieldResultTakesTheFieldsFirstRun) {
  // "small BIG": code "small", result " BI".
  Field* field = Story().CreateFieldWithResult(0, 5, 3);
  ASSERT_NE(field, nullptr);
  FormatModifier big([](CharacterProperties& p) { p.SetDoubleFontSize(72); });
  const int32_t code_start = Story().GetRunLogPosition(field->FirstRunIndex());
  Story().Formatting().ApplyCharacterFormatting(code_start, 1, big);
  const int32_t result_end = Story().GetRunLogPosition(field->LastRunIndex());
  Select(result_end + 1, result_end + 1);
  EXPECT_EQ(TypedDoubleFontSize(), 72);
  // Inside the result the result's own run formats.
  Select(result_end - 1, result_end - 1);
  EXPECT_NE(TypedDoubleFontSize(), 72);
}

TEST_F(CaretTest, TheCaretsHeightFollowsTheCharacterBeforeIt) {
  SetFontSize(0, 6, 20);   // "small "
  SetFontSize(6, 3, 80);   // "BIG"
  SetFontSize(10, 3, 80);  // "sec" of the second paragraph
  ActivateAndLayOut();
  const Rect inside_small = BoundsAt(2);
  const Rect boundary = BoundsAt(6);
  const Rect inside_big = BoundsAt(7);

  EXPECT_EQ(boundary.Height(), inside_small.Height());
  EXPECT_LT(boundary.Height(), inside_big.Height());
  // It stands at the first big character, one pixel wide.
  EXPECT_GT(boundary.left, inside_small.left);
  EXPECT_EQ(boundary.Width(), Model().LayoutUnitConverter().PixelsToLayoutUnits(
                                  1, Model().LayoutUnitConverter().ScreenDpiX()));
  // At a paragraph start the first character gives the height.
  EXPECT_EQ(BoundsAt(10).Height(), BoundsAt(11).Height());
  EXPECT_EQ(BoundsAt(0).Height(), inside_small.Height());
}

TEST_F(CaretTest, AnExplicitPositionIsClampedToTheStory) {
  const int32_t end = Story().DocumentEndLogPosition();
  struct Case {
    int32_t given;
    int32_t expected;
  };
  for (const Case& c : {Case{end + 100, end}, Case{-7, 0}, Case{4, 4}}) {
    std::unique_ptr<ExplicitCaretPosition> explicit_position =
        Caret().CreateExplicitCaretPosition(c.given);
    EXPECT_EQ(explicit_position->LogPosition(), c.expected) << c.given;
    EXPECT_EQ(explicit_position->GetCaretLogPosition(), c.expected) << c.given;
    EXPECT_FALSE(explicit_position->UpdateAtRowStartOfSelection(DocumentLayoutDetailsLevel::Row));
  }
}

class WrappedCaretTest : public CaretTest {
 protected:
  WrappedCaretTest()
      : CaretTest(
            u"a paragraph long enough to wrap onto a second row of the page and then onto a "
            u"third one as well, so that rows have starts that are not paragraph starts at all") {}
};

TEST_F(WrappedCaretTest, AForwardSelectionEndingAtARowStartShowsTheCaretAtThePreviousRowsEnd) {
  ActivateAndLayOut();
  Select(0, 0);
  ASSERT_TRUE(Caret().Update(DocumentLayoutDetailsLevel::Character));
  const Row* first_row = Caret().LayoutPosition().GetRow();
  int32_t row_start = -1;
  for (int32_t p = 1; p < Story().DocumentEndLogPosition() && row_start < 0; ++p) {
    Select(p, p);
    ASSERT_TRUE(Caret().Update(DocumentLayoutDetailsLevel::Character));
    if (Caret().LayoutPosition().GetRow() != first_row) row_start = p;
  }
  ASSERT_GT(row_start, 0);
  const Rect at_row_start = Caret().CalculateCaretBounds();

  Select(0, row_start);
  ASSERT_TRUE(Caret().Update(DocumentLayoutDetailsLevel::Character));
  EXPECT_TRUE(Caret().UpdateAtRowStartOfSelection(DocumentLayoutDetailsLevel::Character));
  EXPECT_TRUE(Caret().GetUsePreviousBoxBounds());
  EXPECT_EQ(Caret().LayoutPosition().GetRow(), first_row);
  const Rect hanging = Caret().CalculateCaretBounds();
  EXPECT_LT(hanging.top, at_row_start.top);
  EXPECT_GT(hanging.left, at_row_start.left);
  // Only once: the selection now hangs, and a backward or empty selection never does.
  EXPECT_FALSE(Caret().UpdateAtRowStartOfSelection(DocumentLayoutDetailsLevel::Character));
  Select(row_start, 0);
  ASSERT_TRUE(Caret().Update(DocumentLayoutDetailsLevel::Character));
  EXPECT_FALSE(Caret().UpdateAtRowStartOfSelection(DocumentLayoutDetailsLevel::Character));
}

class LongCaretTest : public testing::ViewTest {};

TEST_F(LongCaretTest, UpdateBeforeThePageIsShownAnswersFalseWithoutAPageViewInfo) {
  ActivateAndLayOut();
  PieceTable& story = *Model().MainPieceTable();
  const int32_t end = story.DocumentEndLogPosition();
  Model().Selection().SetStart(end);
  Model().Selection().SetEnd(end);
  CaretPosition& caret = view_->CaretPosition();
  caret.Invalidate();
  EXPECT_FALSE(caret.Update(DocumentLayoutDetailsLevel::Character));
  EXPECT_EQ(caret.GetPageViewInfo(), nullptr);
  // The page was found, only not shown: the view's current page is the caret's.
  EXPECT_EQ(view_->CurrentPageIndex(), Pages().Count() - 1);
  view_->ScrollToPage(Pages().Count() - 1);
  caret.Invalidate();
  EXPECT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
  ASSERT_NE(caret.GetPageViewInfo(), nullptr);
  EXPECT_EQ(caret.GetPageViewInfo()->GetPage(), Pages().Last());
  EXPECT_FALSE(view_->GetCursorBounds() == Rect{});
}

struct RecordingSurface : IInvertingSurface {
  std::vector<Rect> inverted;
  void InvertRect(const Rect& pixels) override { inverted.push_back(pixels); }
};

TEST_F(CaretTest, BoundsRaiseOnChangedOnlyWhenTheyChangeAndCaretsDrawByInverting) {
  qw::Caret caret;
  EXPECT_TRUE(caret.IsBlinking());
  EXPECT_TRUE(caret.IsHidden());
  int changes = 0;
  caret.OnChanged().Add([&](qw::Caret&) { ++changes; });
  caret.SetBounds({10, 20, 11, 40});
  caret.SetBounds({10, 20, 11, 40});
  EXPECT_EQ(changes, 1);
  RecordingSurface surface;
  caret.Draw(surface);
  EXPECT_EQ(surface.inverted, (std::vector<Rect>{{10, 20, 11, 40}}));
  Select(0, 0);
  EXPECT_TRUE(caret.ShouldDrawCaret(Model()));
  Select(0, 3);
  EXPECT_FALSE(caret.ShouldDrawCaret(Model()));
  EXPECT_EQ(&caret.GetCaretPosition(*view_), &view_->CaretPosition());

  // The drag caret: dots as wide as twice the caret, a gap of the caret's width between them.
  DragCaret drag(*view_);
  EXPECT_TRUE(drag.ShouldDrawCaret(Model()));
  drag.SetBounds({5, 0, 7, 9});
  surface.inverted.clear();
  drag.Draw(surface);
  EXPECT_EQ(surface.inverted, (std::vector<Rect>{{5, 0, 9, 2}, {5, 4, 9, 6}, {5, 8, 9, 10}}));
  drag.SetLogPosition(4);
  EXPECT_EQ(drag.GetCaretPosition(*view_).LogPosition(), 4);
  EXPECT_FALSE(drag.GetCaretPosition(*view_).GetUsePreviousBoxBounds());
}

}  // namespace
}  // namespace qw
