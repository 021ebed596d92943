// Floating objects on their own: what an anchor's content owns, how the placement rounds, and
// the property modifiers. The document is the drawing's test model; what needs the full document
// (its anchor insertion, text boxes, copying, layout changes) is in
// tests/model/editing/floating_objects_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "drawing_test_model.h"
#include "model/drawing/floating_object_property_modifiers.h"

namespace qw {
namespace {

// Anchors inserted at 0 go before this text, and InsertAnchor makes each of them an undo step of
// its own.
class FloatingObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { model_->MainPieceTable()->InsertText(0, u"abcd"); }

  std::unique_ptr<testing_support::DrawingTestModel> model_ =
      testing_support::DrawingTestModel::Create();
};

// Counts the contents freed.
class CountedContent : public FloatingObjectContent {
 public:
  CountedContent(FloatingObjectAnchorRun& run, int32_t& freed)
      : FloatingObjectContent(&run), freed_(&freed) {}
  // The count lives in the test, outside the content, so it can still be read once the content is
  // gone. It has to outlive the content that points to it.
  ~CountedContent() override { ++*freed_; }
  Kind ContentKind() const override { return Kind::Empty; }
  Size OriginalSize() const override { return {1, 1}; }
  void SetOriginalSize(Size) override {}
  std::unique_ptr<FloatingObjectContent> Clone(FloatingObjectAnchorRun&,
                                               SimpleDocumentModelCopyManager&) const override {
    // Null is enough because the tests here never copy an anchor's content.
    return nullptr;
  }

 private:
  int32_t* freed_;
};

// The run owns its content: setting a second one frees the first, which brings the count to 1, and
// setting null frees the second, which brings it to 2.
TEST_F(FloatingObjectsTest, SettingTheContentTwiceDisposesTheFirst) {
  FloatingObjectAnchorRun* run = model_->InsertAnchor(0);
  EXPECT_EQ(&run->Content(), &FloatingObjectContent::Empty());
  int32_t freed = 0;
  run->SetContent(std::make_unique<CountedContent>(*run, freed));
  run->SetContent(std::make_unique<CountedContent>(*run, freed));
  EXPECT_EQ(freed, 1);
  // Null brings back the shared empty content, so Content() still has an object to refer to. It
  // also frees the last counted content while the local counter exists, since the model outlives
  // this test's locals.
  run->SetContent(nullptr);
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(&run->Content(), &FloatingObjectContent::Empty());
  // Disposing of the shared empty content leaves it as it is.
  FloatingObjectContent::Dispose(&FloatingObjectContent::Empty());
  EXPECT_EQ(FloatingObjectContent::Empty().OriginalSize(), (Size{0, 0}));
}

// The two halves together pin the rule down: rounding half up would turn 2.5 into 3, and cutting
// off the fraction would turn 3.5 into 3. Only half to even gives 2 and 4.
TEST(ExplicitFloatingDrawingObjectPlacement, RoundsItsSizesHalfToEven) {
  ExplicitFloatingDrawingObjectPlacement placement;
  placement.actual_width_f = 2.5f;
  placement.actual_height_f = 3.5f;
  EXPECT_EQ(placement.ActualWidth(), 2);
  EXPECT_EQ(placement.ActualHeight(), 4);
}

// --- Property modifiers -----------------------------------------------------------------------

TEST_F(FloatingObjectsTest, OutlineWidthGivesAnUncolouredOutlineOpaqueBlack) {
  struct Case {
    AlphaColor before;
    AlphaColor after;
  };
  // The top byte is the alpha. Fully transparent white and zero count as uncoloured and become
  // opaque black, while opaque red is kept. Transparent red is kept too, so zero alpha alone does
  // not make an outline uncoloured.
  for (const Case& c : {Case{0x00FFFFFF, 0xFF000000}, Case{0, 0xFF000000},
                        Case{0xFFFF0000, 0xFFFF0000}, Case{0x00FF0000, 0x00FF0000}}) {
    SCOPED_TRACE(c.before);
    // A new anchor for each case keeps the outline set by the case before from carrying over.
    FloatingObjectAnchorRun* run = model_->InsertAnchor(0);
    run->Shape().SetOutlineColor(c.before);
    auto modifier = CreateFloatingObjectRunOutlineWidthAndColorModifier(20);
    modifier->ModifyFloatingObjectRun(*run, 0);
    EXPECT_EQ(run->Shape().OutlineWidth(), 20);
    EXPECT_EQ(run->Shape().OutlineColor(), c.after);
    EXPECT_EQ(modifier->GetFloatingObjectValue(*run), 20);
  }
}

TEST_F(FloatingObjectsTest, BehindOrInFrontOfTheTextTheWrappingBecomesNone) {
  FloatingObjectAnchorRun* run = model_->InsertAnchor(0);
  for (bool behind : {true, false}) {
    // Set back to Square in each round. Otherwise the None left by the first round would let the
    // second pass even if its modifier did not touch the wrapping.
    run->FloatingObjectProperties().SetTextWrapType(DrawingObjectTextWrapType::Square);
    auto modifier = CreateFloatingObjectRunIsBehindDocTextWrapTypeNoneModifier(behind);
    modifier->ModifyFloatingObjectRun(*run, 0);
    EXPECT_EQ(run->FloatingObjectProperties().IsBehindDoc(), behind);
    EXPECT_EQ(run->FloatingObjectProperties().TextWrapType(), DrawingObjectTextWrapType::None);
    EXPECT_EQ(modifier->GetFloatingObjectValue(*run), behind);
  }
}

// No update encloses the four modifiers, so each one records its own undo step, and the undos at
// the end take them back one at a time, the last first.
TEST_F(FloatingObjectsTest, PlacementModifiersWriteUndoablyAndReadBack) {
  FloatingObjectAnchorRun* run = model_->InsertAnchor(0);
  CreateFloatingObjectRunTextWrapTypeModifier(DrawingObjectTextWrapType::Tight)
      ->ModifyFloatingObjectRun(*run, 0);
  CreateFloatingObjectRunHorizontalPositionAlignmentModifier(
      RichEditShapeHorizontalAlignment::Center)
      ->ModifyFloatingObjectRun(*run, 0);
  CreateFloatingObjectRunVerticalPositionTypeModifier(RichEditShapeRelativeVerticalPosition::Line)
      ->ModifyFloatingObjectRun(*run, 0);
  CreateFloatingObjectRunFillColorModifier(0xFF00FF00)->ModifyFloatingObjectRun(*run, 0);
  const FloatingObjectProperties& p = run->FloatingObjectProperties();
  EXPECT_EQ(p.TextWrapType(), DrawingObjectTextWrapType::Tight);
  EXPECT_EQ(p.HorizontalPositionAlignment(), RichEditShapeHorizontalAlignment::Center);
  EXPECT_EQ(p.VerticalPositionType(), RichEditShapeRelativeVerticalPosition::Line);
  EXPECT_EQ(run->Shape().FillColor(), 0xFF00FF00u);
  // Reading takes the value from the run: this modifier was created with a default value, yet it
  // reports the Line set earlier.
  EXPECT_EQ(CreateFloatingObjectRunVerticalPositionTypeModifier({})->GetFloatingObjectValue(*run),
            RichEditShapeRelativeVerticalPosition::Line);
  model_->Undo();  // the fill colour
  EXPECT_EQ(run->Shape().FillColor(), 0u);
  // The second undo reaches the vertical position type, which returns to Page, its value before
  // the modifier ran. The reference p reads the run's live properties, so it shows this without
  // being fetched again.
  model_->Undo();
  EXPECT_EQ(p.VerticalPositionType(), RichEditShapeRelativeVerticalPosition::Page);
}

}  // namespace
}  // namespace qw
