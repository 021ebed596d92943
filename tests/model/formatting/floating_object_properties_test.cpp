// Placement formatting of a floating object: flags set by writes, the layer and lock rules, the
// silent writes of layout, and reset.
#include "model/formatting/floating_object_properties.h"

#include <gtest/gtest.h>

#include <memory>

#include "drawing_test_owner.h"
#include "section_test_model.h"

namespace qw {
namespace {

using testing_support::DrawingTestOwner;
using testing_support::SectionTestModel;

class FloatingOwner : public DrawingTestOwner, public IFloatingObjectPropertiesContainer {
 public:
  using DrawingTestOwner::DrawingTestOwner;
  CustomPieceTable* GetPieceTable() const override { return PieceTableOrNull(); }
  std::unique_ptr<IndexChangedHistoryItemCore> CreateFloatingObjectPropertiesChangedHistoryItem(
      const IndexBasedObjectHandle& object, const IndexChange& change) override {
    return CreateItem(object, change);
  }
  void OnFloatingObjectChanged() override { CountChange(); }
};

class FloatingObjectPropertiesTest : public testing_support::DrawingPropertiesTest {
 protected:
  FloatingOwner owner_{model_->MainPieceTable()};
  FloatingObjectProperties object_{&owner_};
};

TEST_F(FloatingObjectPropertiesTest, WritingTheCurrentDistanceSetsItsFlagInOneUndoStep) {
  EXPECT_EQ(object_.Info().Info(), FloatingObjectInfo());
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
  object_.SetActualWidth(300);
  EXPECT_TRUE(object_.UseActualSize());
  EXPECT_FALSE(object_.UseRelativeHorizontalSize());
  EXPECT_FALSE(object_.UseRelativeVerticalSize());
  EXPECT_EQ(object_.RelativeHorizontalSize(), relative);
  EXPECT_EQ(object_.ActualSize(), (Size{300, 0}));
}

TEST_F(FloatingObjectPropertiesTest, LocksOnlyReportAContentChange) {
  object_.SetLocked(true);
  EXPECT_EQ(LastChangeActions(),
            DocumentModelChangeActions{DocumentModelChangeAction::RaiseContentChanged});
  object_.SetTextWrapSide(DrawingObjectTextWrapSide::Left);
  EXPECT_EQ(LastChangeActions(), DrawingObjectLayoutActions());
}

TEST_F(FloatingObjectPropertiesTest, WithHistoryDisabledWritesAddNoUndoItem) {
  object_.SetDisableHistory(true);
  object_.SetActualHeight(500);
  EXPECT_EQ(object_.ActualHeight(), 500);
  EXPECT_NE(object_.Index(), 0);
  EXPECT_EQ(HistoryCount(), 0);
  EXPECT_EQ(owner_.ChangedCount(), 0);
}

TEST_F(FloatingObjectPropertiesTest, ResetReturnsToTheDefaultItem) {
  object_.SetHidden(true);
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
  for (const Case& c :
       {Case{T::TopAndBottom, S::Both, false, false}, Case{T::None, S::Left, false, false},
        Case{T::Inline, S::Both, false, false}, Case{T::Square, S::Right, false, true},
        Case{T::Tight, S::Left, true, false}, Case{T::Through, S::Largest, true, true}}) {
    object_.SetTextWrapType(c.type);
    object_.SetTextWrapSide(c.side);
    EXPECT_EQ(object_.CanPutTextAtLeft(), c.left);
    EXPECT_EQ(object_.CanPutTextAtRight(), c.right);
  }
  EXPECT_TRUE(object_.PutTextAtLargestSide());
}

}  // namespace
}  // namespace qw
