// Shape and text-box formatting of a floating object: what both kinds share (undoable changes
// through the cache, batches, refused changes, resets and the owner check), then what each kind
// reads by default and how its flags are reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exception.h"
#include "drawing_test_owner.h"
#include "model/core/unit_converters.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "section_test_model.h"

namespace qw {
namespace {

using testing_support::DrawingTestOwner;

// Per kind: a write of the value a new object already reads, two writes that make two objects
// equal and then different, and a value the document may refuse.
template <typename T>
struct DrawingKind;

// WriteFirst must write something other than the default, or FirstWritten would hold even after a
// refused change. First and second touch different fields, so a batch has two changes to combine.
template <>
struct DrawingKind<Shape> {
  static constexpr const char* kName = "Shape";
  static void WriteCurrentValue(Shape& shape) { shape.SetFillColor(0); }
  static bool CurrentValueFlag(const Shape& shape) { return shape.UseFillColor(); }
  static void WriteShared(Shape& shape) { shape.SetOutlineColor(0xFF00FF00); }
  static void WriteOther(Shape& shape) { shape.SetOutlineWidth(15); }
  static void WriteFirst(Shape& shape) { shape.SetRotation(10); }
  static void WriteSecond(Shape& shape) { shape.SetOutlineWidth(20); }
  static bool FirstWritten(const Shape& shape) { return shape.Rotation() == 10; }
  static bool FirstFlag(const Shape& shape) { return shape.UseRotation(); }
  static bool SecondWritten(const Shape& shape) { return shape.OutlineWidth() == 20; }
};

// Wrapping is on by default in a document, so writing true is the write that changes no value. The
// margins 10 and 20 both differ from the default of 72.
template <>
struct DrawingKind<TextBoxProperties> {
  static constexpr const char* kName = "TextBox";
  static void WriteCurrentValue(TextBoxProperties& box) { box.SetWrapText(true); }
  static bool CurrentValueFlag(const TextBoxProperties& box) { return box.UseWrapText(); }
  static void WriteShared(TextBoxProperties& box) {
    box.SetVerticalAlignment(VerticalAlignment::Center);
  }
  static void WriteOther(TextBoxProperties& box) { box.SetLeftMargin(-10); }
  static void WriteFirst(TextBoxProperties& box) { box.SetTopMargin(10); }
  static void WriteSecond(TextBoxProperties& box) { box.SetBottomMargin(20); }
  static bool FirstWritten(const TextBoxProperties& box) { return box.TopMargin() == 10; }
  static bool FirstFlag(const TextBoxProperties& box) { return box.UseTopMargin(); }
  static bool SecondWritten(const TextBoxProperties& box) { return box.BottomMargin() == 20; }
};

template <typename T>
class DrawingFormattingTest : public testing_support::DrawingPropertiesTest {
 protected:
  using Kind = DrawingKind<T>;
  using Owner = DrawingTestOwner<T>;

  // Must be declared before object_, which takes its address and asks it for a story during
  // construction. The model comes from the base class and so exists before either.
  Owner owner_{model_->MainPieceTable()};
  T object_{&owner_};
};

// Gives the typed tests readable names, Shape and TextBox, in place of type indexes.
struct KindNames {
  template <typename T>
  static std::string GetName(int) {
    return DrawingKind<T>::kName;
  }
};

using DrawingKinds = ::testing::Types<Shape, TextBoxProperties>;
TYPED_TEST_SUITE(DrawingFormattingTest, DrawingKinds, KindNames);

TYPED_TEST(DrawingFormattingTest, SettingTheCurrentValueSetsItsFlagInOneUndoStep) {
  auto& object = this->object_;
  // The value stays the same but the flag goes from clear to set. That makes a different cache
  // item, hence index 1 and one undo step.
  TestFixture::Kind::WriteCurrentValue(object);
  EXPECT_TRUE(TestFixture::Kind::CurrentValueFlag(object));
  EXPECT_EQ(object.Index(), 1);
  EXPECT_EQ(this->HistoryCount(), 1);
  EXPECT_EQ(this->owner_.ChangedCount(), 1);
  EXPECT_EQ(this->LastChangeActions(), DrawingObjectLayoutActions());

  // Now both value and flag already match, so the write adds nothing to the history.
  TestFixture::Kind::WriteCurrentValue(object);
  EXPECT_EQ(this->HistoryCount(), 1);

  // Value and flag live in the same cache item, so restoring the old index takes both back
  // together.
  this->model_->History().Undo();
  EXPECT_EQ(object.Index(), 0);
  EXPECT_FALSE(TestFixture::Kind::CurrentValueFlag(object));
}

TYPED_TEST(DrawingFormattingTest, EqualValuesShareOneCacheItem) {
  TypeParam other(&this->owner_);
  TestFixture::Kind::WriteShared(this->object_);
  TestFixture::Kind::WriteShared(other);
  // The two objects were written separately; they meet at one index because the cache finds the
  // item that already holds equal content.
  EXPECT_EQ(this->object_.Index(), other.Index());
  EXPECT_TRUE(this->object_.Equals(other));
  EXPECT_EQ(this->object_.Hash(), other.Hash());
  TestFixture::Kind::WriteOther(other);
  EXPECT_FALSE(this->object_.Equals(other));
}

TYPED_TEST(DrawingFormattingTest, BatchMakesOneIndexChange) {
  auto& object = this->object_;
  object.BeginUpdate();
  TestFixture::Kind::WriteFirst(object);
  TestFixture::Kind::WriteSecond(object);
  // Inside a batch, reads already see the pending values while the index still points at the old
  // item. EndUpdate stores both writes with a single index change.
  EXPECT_TRUE(TestFixture::Kind::FirstWritten(object));
  EXPECT_EQ(object.Index(), 0);
  object.EndUpdate();
  EXPECT_EQ(this->HistoryCount(), 1);
  EXPECT_TRUE(TestFixture::Kind::SecondWritten(object));
  EXPECT_TRUE(TestFixture::Kind::FirstFlag(object));
}

TYPED_TEST(DrawingFormattingTest, RefusedChangeKeepsTheValueButSetsTheFlag) {
  // The cast reaches the concrete options class, whose Set can switch a capability off.
  auto& capabilities =
      static_cast<DocumentCapabilitiesOptions&>(this->model_->DocumentCapabilities());
  capabilities.Set(DocumentCapabilityOption::FloatingObjects, DocumentCapability::Disabled);
  TestFixture::Kind::WriteFirst(this->object_);
  // A refused write is not a complete no-op: the old value stays, yet the flag is set as if the
  // write had gone through.
  EXPECT_FALSE(TestFixture::Kind::FirstWritten(this->object_));
  EXPECT_TRUE(TestFixture::Kind::FirstFlag(this->object_));
}

TYPED_TEST(DrawingFormattingTest, ResetAllUseKeepsTheValuesAndResetRestoresItemZero) {
  auto& object = this->object_;
  TestFixture::Kind::WriteFirst(object);
  object.ResetAllUse();
  // The flags are now empty but the written value is still there, so the object does not match
  // item 0. Only Reset, which drops values and flags alike, leads back to index 0.
  EXPECT_EQ(object.Info().Options(), typename TypeParam::Mask());
  EXPECT_TRUE(TestFixture::Kind::FirstWritten(object));
  object.Reset();
  EXPECT_EQ(object.Index(), 0);
}

TYPED_TEST(DrawingFormattingTest, MissingOwnerIsRefused) {
  EXPECT_THROW(TypeParam(nullptr), ArgumentException);
  // The test owner accepts a null story because it merely stores the pointer. The refusal
  // therefore comes from the object's constructor, which needs both an owner and a story.
  typename TestFixture::Owner no_story(nullptr);
  EXPECT_THROW(TypeParam{&no_story}, ArgumentException);
}

TYPED_TEST(DrawingFormattingTest, OptionsBeyondTheSetAreIgnored) {
  using Options = typename TypeParam::Mask;
  using Option = typename TypeParam::Option;
  Options options;
  // Setting an option outside the set leaves the mask at 0, and reading one gives false, so an
  // out-of-range number cannot disturb the valid flags.
  options.SetValue(static_cast<Option>(8), true);
  EXPECT_EQ(options.Value(), 0);
  EXPECT_FALSE(options.GetValue(static_cast<Option>(200)));
}

using ShapeTest = DrawingFormattingTest<Shape>;
using TextBoxPropertiesTest = DrawingFormattingTest<TextBoxProperties>;

TEST_F(ShapeTest, NewShapeHasNothingSet) {
  EXPECT_EQ(object_.Index(), 0);
  EXPECT_EQ(object_.Info().Info(), ShapeInfo());
  EXPECT_EQ(object_.Info().Options(), ShapeOptions());
  // For shapes the cache's default item is a plain ShapeInfo. Text boxes differ: their default
  // item carries non-zero margins and wrapping.
  EXPECT_EQ(model_->Cache().ShapeInfoCache().DefaultItem(), ShapeInfo());
}

TEST_F(ShapeTest, NinetyDegreesAreStoredInSixtyThousandthsOfADegree) {
  // 90 * 60000 = 5400000, and the shape stores the converted number unchanged.
  object_.SetRotation(model_->UnitConverter().DegreeToModelUnits(90));
  EXPECT_EQ(object_.Rotation(), 5400000);
}

TEST_F(ShapeTest, ResetUseClearsOnlyTheGivenFlags) {
  object_.SetRotation(100);
  object_.SetOutlineWidth(20);
  // The mask names the flags to clear, not those to keep. Rotation loses its flag but still reads
  // 100, and the outline width flag is untouched.
  ShapeOptions rotation;
  rotation.SetValue(UsedShapeOption::UseRotation, true);
  object_.ResetUse(rotation);
  EXPECT_FALSE(object_.UseRotation());
  EXPECT_TRUE(object_.UseOutlineWidth());
  EXPECT_EQ(object_.Rotation(), 100);
  object_.ResetAllUse();
  EXPECT_EQ(object_.Info().Options(), ShapeOptions());
  object_.Reset();
  EXPECT_EQ(object_.Index(), 0);
}

TEST_F(TextBoxPropertiesTest, NewBoxReadsTheDocumentDefaultsWithNoFlagSet) {
  EXPECT_EQ(object_.Index(), 0);
  EXPECT_EQ(object_.LeftMargin(), 144);
  EXPECT_EQ(object_.RightMargin(), 144);
  EXPECT_EQ(object_.TopMargin(), 72);
  EXPECT_EQ(object_.BottomMargin(), 72);
  EXPECT_TRUE(object_.WrapText());
  EXPECT_FALSE(object_.ResizeShapeToFitText());
  EXPECT_FALSE(object_.Upright());
  EXPECT_EQ(object_.VerticalAlignment(), VerticalAlignment::Top);
  EXPECT_EQ(object_.Info().Options(), TextBoxOptions());
  // A bare record is all zero: only the document's rule gives the defaults.
  EXPECT_FALSE(TextBoxInfo().wrap_text);
  // A new box has index 0, so what it reads is the cache's default item. Changing that item
  // changes the defaults checked above.
  EXPECT_EQ(model_->Cache().TextBoxInfoCache().DefaultItem(), object_.Info().Info());
}

TEST_F(TextBoxPropertiesTest, NegativeMarginIsStoredAsGiven) {
  // Margins are not clamped at zero.
  object_.SetLeftMargin(-10);
  EXPECT_EQ(object_.LeftMargin(), -10);
}

TEST_F(TextBoxPropertiesTest, ReplaceUseMakesTheFlagsExactlyTheGivenSet) {
  object_.SetLeftMargin(200);
  object_.SetWrapText(false);
  TextBoxOptions upright;
  upright.SetValue(UsedTextBoxOption::UseUpright, true);
  // Unlike ResetUse, this overwrites the whole mask: the flags for left margin and wrapping go,
  // and the upright flag appears though Upright was never written. The values 200 and false
  // survive, since only flags change.
  object_.ReplaceUse(upright);
  EXPECT_EQ(object_.Info().Options(), upright);
  EXPECT_EQ(object_.LeftMargin(), 200);
  EXPECT_FALSE(object_.WrapText());

  object_.Reset();
  EXPECT_EQ(object_.Index(), 0);
}

}  // namespace
}  // namespace qw
