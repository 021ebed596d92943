// Shape formatting of a floating object: defaults, undoable changes through the cache and the
// resets of flags.
#include "model/formatting/shape_properties.h"

#include <gtest/gtest.h>

#include <memory>

#include "drawing_test_owner.h"
#include "model/core/unit_converters.h"
#include "section_test_model.h"

namespace qw {
namespace {

using testing_support::DrawingTestOwner;
using testing_support::SectionTestModel;

class ShapeOwner : public DrawingTestOwner, public IShapeContainer {
 public:
  using DrawingTestOwner::DrawingTestOwner;
  CustomPieceTable* GetPieceTable() const override { return PieceTableOrNull(); }
  void OnShapeChanged() override { CountChange(); }
  std::unique_ptr<IndexChangedHistoryItemCore> CreateShapeChangedHistoryItem(
      const IndexBasedObjectHandle& object, const IndexChange& change) override {
    return CreateItem(object, change);
  }
};

class ShapeTest : public testing_support::DrawingPropertiesTest {
 protected:
  ShapeOwner owner_{model_->MainPieceTable()};
  Shape shape_{&owner_};
};

TEST_F(ShapeTest, NewShapeHasNothingSet) {
  EXPECT_EQ(shape_.Index(), 0);
  EXPECT_EQ(shape_.Info().Info(), ShapeInfo());
  EXPECT_EQ(shape_.Info().Options(), ShapeOptions());
  EXPECT_EQ(model_->Cache().ShapeInfoCache().DefaultItem(), ShapeInfo());
}

TEST_F(ShapeTest, SettingTheCurrentValueSetsItsFlagInOneUndoStep) {
  shape_.SetFillColor(0);
  EXPECT_TRUE(shape_.UseFillColor());
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(owner_.ChangedCount(), 1);
  const auto& history = model_->History();
  EXPECT_EQ(dynamic_cast<IndexChangedHistoryItemCore&>(*history.Item(0)).ChangeActions(),
            DrawingObjectLayoutActions());
  shape_.SetFillColor(0);
  EXPECT_EQ(HistoryCount(), 1);
  model_->History().Undo();
  EXPECT_FALSE(shape_.UseFillColor());
  EXPECT_EQ(shape_.Index(), 0);
}

TEST_F(ShapeTest, NinetyDegreesAreStoredInSixtyThousandthsOfADegree) {
  shape_.SetRotation(model_->UnitConverter().DegreeToModelUnits(90));
  EXPECT_EQ(shape_.Rotation(), 5400000);
}

TEST_F(ShapeTest, EqualShapesShareOneIndex) {
  Shape other(&owner_);
  shape_.SetOutlineColor(0xFF00FF00);
  other.SetOutlineColor(0xFF00FF00);
  EXPECT_TRUE(shape_.Equals(other));
  EXPECT_EQ(shape_.Hash(), other.Hash());
  other.SetOutlineWidth(15);
  EXPECT_FALSE(shape_.Equals(other));
}

TEST_F(ShapeTest, ResetUseClearsOnlyTheGivenFlags) {
  shape_.SetRotation(100);
  shape_.SetOutlineWidth(20);
  ShapeOptions rotation;
  rotation.SetValue(UsedShapeOption::UseRotation, true);
  shape_.ResetUse(rotation);
  EXPECT_FALSE(shape_.UseRotation());
  EXPECT_TRUE(shape_.UseOutlineWidth());
  EXPECT_EQ(shape_.Rotation(), 100);
  shape_.ResetAllUse();
  EXPECT_EQ(shape_.Info().Options(), ShapeOptions());
  shape_.Reset();
  EXPECT_EQ(shape_.Index(), 0);
}

}  // namespace
}  // namespace qw
