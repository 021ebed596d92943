// Placement formatting of a floating object: flags set by writes, the layer and lock rules, the
// silent writes of layout, and reset.
#include "model/formatting/floating_object_properties.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing_test_owner.h"
#include "model/core/z_order_manager.h"
#include "section_test_model.h"

namespace qw {
namespace {

using testing_support::DrawingTestOwner;
using testing_support::SectionTestModel;

using FloatingOwner = DrawingTestOwner<FloatingObjectProperties>;

class FloatingObjectPropertiesTest : public testing_support::DrawingPropertiesTest {
 protected:
  // Declared ahead of object_, which is constructed with its address.
  FloatingOwner owner_{model_->MainPieceTable()};
  FloatingObjectProperties object_{&owner_};
};

TEST_F(FloatingObjectPropertiesTest, WritingTheCurrentDistanceSetsItsFlagInOneUndoStep) {
  EXPECT_EQ(object_.Info().Info(), FloatingObjectInfo());
  // Zero is already the current distance, so the single undo item comes from the flag alone.
  // Repeating the write finds the flag set and records nothing.
  object_.SetLeftDistance(0);
  EXPECT_TRUE(object_.UseLeftDistance());
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(LastChangeActions(), DrawingObjectLayoutActions());
  object_.SetLeftDistance(0);
  EXPECT_EQ(HistoryCount(), 1);
  model_->History().Undo();
  EXPECT_EQ(object_.Index(), 0);
}

TEST_F(FloatingObjectPropertiesTest, LayerWritesOfTheCurrentValueDoNothing) {
  // Unlike the distances, these two writes compare the value alone: writing what is already there
  // leaves no flag, no new cache item and no undo step.
  object_.SetZOrder(0);
  object_.SetIsBehindDoc(false);
  EXPECT_EQ(object_.Index(), 0);
  EXPECT_EQ(HistoryCount(), 0);
}

TEST_F(FloatingObjectPropertiesTest, ActualSizeClearsTheRelativeSizeFlags) {
  const DrawingObjectRelativeHorizontalSize relative{50000,
                                                     DrawingObjectRelativeFromHorizontal::Page};
  object_.SetRelativeHorizontalSize(relative);
  object_.SetRelativeVerticalSize({20000, DrawingObjectRelativeFromVertical::Page});
  // Writing just the width switches the object to its actual size and clears the relative flags of
  // both axes. The relative sizes themselves stay stored, and the height, never written, reads 0.
  object_.SetActualWidth(300);
  EXPECT_TRUE(object_.UseActualSize());
  EXPECT_FALSE(object_.UseRelativeHorizontalSize());
  EXPECT_FALSE(object_.UseRelativeVerticalSize());
  EXPECT_EQ(object_.RelativeHorizontalSize(), relative);
  EXPECT_EQ(object_.ActualSize(), (Size{300, 0}));
}

TEST_F(FloatingObjectPropertiesTest, LocksOnlyReportAContentChange) {
  // A lock does not move anything, so its undo item asks for no new layout. The wrap side written
  // next affects the text around the object and does.
  object_.SetLocked(true);
  EXPECT_EQ(LastChangeActions(),
            DocumentModelChangeActions{DocumentModelChangeAction::RaiseContentChanged});
  object_.SetTextWrapSide(DrawingObjectTextWrapSide::Left);
  EXPECT_EQ(LastChangeActions(), DrawingObjectLayoutActions());
}

TEST_F(FloatingObjectPropertiesTest, WithHistoryDisabledWritesAddNoUndoItem) {
  object_.SetDisableHistory(true);
  // The write takes effect at once, but without an undo item or a call to the owner, so Undo
  // cannot take it back and the owner does not learn of it.
  object_.SetActualHeight(500);
  EXPECT_EQ(object_.ActualHeight(), 500);
  EXPECT_NE(object_.Index(), 0);
  EXPECT_EQ(HistoryCount(), 0);
  EXPECT_EQ(owner_.ChangedCount(), 0);
}

TEST_F(FloatingObjectPropertiesTest, ResetReturnsToTheDefaultItem) {
  object_.SetHidden(true);
  // The smallest 32-bit integer is spelled as a subtraction because 2147483648 does not fit in an
  // int. Together with the largest z-order it checks that extreme values can be stored and reset.
  object_.SetHorizontalOffset(-2147483647 - 1);
  object_.SetZOrder(2147483647);
  object_.Reset();
  EXPECT_EQ(object_.Index(), 0);
}

TEST_F(FloatingObjectPropertiesTest, TextGoesBesideOnlyForSideWrapping) {
  using T = DrawingObjectTextWrapType;
  using S = DrawingObjectTextWrapSide;
  struct Case {
    T type;
    S side;
    bool left, right;
  };
  // The side matters only for Square, Tight and Through. None with Left still allows no text on
  // either side, while Largest allows both, as the choice between them is made elsewhere. Every
  // case writes type and side, so nothing carries over from the one before.
  for (const Case& c :
       {Case{T::TopAndBottom, S::Both, false, false}, Case{T::None, S::Left, false, false},
        Case{T::Inline, S::Both, false, false}, Case{T::Square, S::Right, false, true},
        Case{T::Tight, S::Left, true, false}, Case{T::Through, S::Largest, true, true}}) {
    object_.SetTextWrapType(c.type);
    object_.SetTextWrapSide(c.side);
    EXPECT_EQ(object_.CanPutTextAtLeft(), c.left);
    EXPECT_EQ(object_.CanPutTextAtRight(), c.right);
  }
  // Relies on the last case of the loop having left the side at Largest.
  EXPECT_TRUE(object_.PutTextAtLargestSide());
}

// The z-order manager rearranges floating objects through their own undoable writes.
TEST_F(FloatingObjectPropertiesTest, StackingChangesAreUndoableWrites) {
  FloatingObjectProperties second(&owner_), third(&owner_);
  object_.SetZOrder(1);
  second.SetZOrder(2);
  third.SetZOrder(3);
  const int32_t before = HistoryCount();
  // Index 0 is the object at z-order 1. Moving it one step forward swaps it with its neighbour at
  // 2 and leaves the third at 3.
  ZOrderManager().BringForward({&object_.ZOrdered(), &second.ZOrdered(), &third.ZOrdered()}, 0);
  EXPECT_EQ((std::vector{object_.ZOrder(), second.ZOrder(), third.ZOrder()}),
            (std::vector{2, 1, 3}));
  // One undo runs for each item the manager added, so the test does not depend on how many writes
  // a move takes. The loop reads the count only once, before the first undo.
  for (int32_t i = HistoryCount(); i > before; --i) model_->History().Undo();
  EXPECT_EQ((std::vector{object_.ZOrder(), second.ZOrder(), third.ZOrder()}),
            (std::vector{1, 2, 3}));
}

TEST_F(FloatingObjectPropertiesTest, PlacementReadsTheCurrentValues) {
  object_.SetOffset({10, -20});
  object_.SetPercentOffset({5000, 7000});
  object_.SetActualSize({300, 400});
  object_.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Column);
  object_.SetVerticalPositionAlignment(RichEditShapeVerticalAlignment::Bottom);
  // Placed after the actual size on purpose: setting an actual width clears the relative-size
  // flags, and the vertical one is expected to be set below.
  object_.SetRelativeVerticalSize({20000, DrawingObjectRelativeFromVertical::Page});
  // The interface reads from the same object, so each value must match the write above it. Plain
  // and percent offsets are held separately: -20 and 7000 exist side by side.
  const IFloatingDrawingObjectPlacement& placement = object_.Placement();
  EXPECT_EQ(placement.HorizontalOffset(), 10);
  EXPECT_EQ(placement.VerticalOffset(), -20);
  EXPECT_EQ(placement.PercentVerticalOffset(), 7000);
  EXPECT_EQ(placement.ActualWidth(), 300);
  EXPECT_EQ(placement.ActualHeight(), 400);
  EXPECT_EQ(placement.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Column);
  EXPECT_EQ(placement.VerticalPositionAlignment(), RichEditShapeVerticalAlignment::Bottom);
  EXPECT_TRUE(placement.UseRelativeVerticalSize());
  EXPECT_FALSE(placement.UseRelativeHorizontalSize());
}

TEST_F(FloatingObjectPropertiesTest, EqualWithinAModelByIndexAndAcrossModelsByValue) {
  FloatingObjectProperties same(&owner_);
  object_.SetTopDistance(90);
  same.SetTopDistance(90);
  EXPECT_TRUE(object_.Equals(same));
  EXPECT_EQ(object_.Hash(), same.Hash());
  same.SetHidden(true);
  EXPECT_FALSE(object_.Equals(same));

  // Each model has its own cache, so an index from one means nothing in the other and the contents
  // have to be compared.
  const auto other_model = SectionTestModel::Create();
  FloatingOwner other_owner(other_model->MainPieceTable());
  FloatingObjectProperties elsewhere(&other_owner);
  elsewhere.SetBottomDistance(1);
  elsewhere.SetTopDistance(90);
  EXPECT_FALSE(object_.Equals(elsewhere));
  elsewhere.SetBottomDistance(0);
  EXPECT_FALSE(object_.Equals(elsewhere));  // the flag of the bottom distance still differs
  // Writing the current value 0 changes only the flag, which was the last difference between the
  // two objects.
  object_.SetBottomDistance(0);
  EXPECT_TRUE(object_.Equals(elsewhere));
}

}  // namespace
}  // namespace qw
