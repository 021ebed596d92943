// Text-box formatting: the defaults of a new box, undoable changes through the cache, batches and
// the resets of values and flags.
#include "model/formatting/text_box_properties.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/exception.h"
#include "drawing_test_owner.h"
#include "section_test_model.h"

namespace qw {
namespace {

using testing_support::DrawingTestOwner;
using testing_support::SectionTestModel;

class TextBoxOwner : public DrawingTestOwner, public ITextBoxPropertiesContainer {
 public:
  using DrawingTestOwner::DrawingTestOwner;
  CustomPieceTable* GetPieceTable() const override { return PieceTableOrNull(); }
  std::unique_ptr<IndexChangedHistoryItemCore> CreateTextBoxChangedHistoryItem(
      const IndexBasedObjectHandle& object, const IndexChange& change) override {
    return CreateItem(object, change);
  }
  void OnTextBoxChanged() override { CountChange(); }
};

class TextBoxPropertiesTest : public testing_support::DrawingPropertiesTest {
 protected:
  TextBoxOwner owner_{model_->MainPieceTable()};
  TextBoxProperties box_{&owner_};
};

TEST_F(TextBoxPropertiesTest, NewBoxReadsTheDocumentDefaultsWithNoFlagSet) {
  EXPECT_EQ(box_.Index(), 0);
  EXPECT_EQ(box_.LeftMargin(), 144);
  EXPECT_EQ(box_.RightMargin(), 144);
  EXPECT_EQ(box_.TopMargin(), 72);
  EXPECT_EQ(box_.BottomMargin(), 72);
  EXPECT_TRUE(box_.WrapText());
  EXPECT_FALSE(box_.ResizeShapeToFitText());
  EXPECT_FALSE(box_.Upright());
  EXPECT_EQ(box_.VerticalAlignment(), VerticalAlignment::Top);
  EXPECT_EQ(box_.Info().Options(), TextBoxOptions());
  // A bare record is all zero: only the document's rule gives the defaults.
  EXPECT_FALSE(TextBoxInfo().wrap_text);
  EXPECT_EQ(model_->Cache().TextBoxInfoCache().DefaultItem(), box_.Info().Info());
}

TEST_F(TextBoxPropertiesTest, SettingTheCurrentValueSetsItsFlagInOneUndoStep) {
  box_.SetWrapText(true);
  EXPECT_TRUE(box_.UseWrapText());
  EXPECT_EQ(box_.Index(), 1);
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(owner_.ChangedCount(), 1);
  EXPECT_EQ(LastChangeActions(), DrawingObjectLayoutActions());

  box_.SetWrapText(true);
  EXPECT_EQ(HistoryCount(), 1);

  model_->History().Undo();
  EXPECT_EQ(box_.Index(), 0);
  EXPECT_FALSE(box_.UseWrapText());
}

TEST_F(TextBoxPropertiesTest, EqualValuesShareOneCacheItem) {
  TextBoxProperties other(&owner_);
  box_.SetVerticalAlignment(VerticalAlignment::Center);
  other.SetVerticalAlignment(VerticalAlignment::Center);
  EXPECT_EQ(box_.Index(), other.Index());
  EXPECT_TRUE(box_.Equals(other));
  EXPECT_EQ(box_.Hash(), other.Hash());
  other.SetLeftMargin(-10);  // stored as given
  EXPECT_EQ(other.LeftMargin(), -10);
  EXPECT_FALSE(box_.Equals(other));
}

TEST_F(TextBoxPropertiesTest, ResetUseMakesTheFlagsExactlyTheGivenSet) {
  box_.SetLeftMargin(200);
  box_.SetWrapText(false);
  TextBoxOptions upright;
  upright.SetValue(UseTextBoxOption::UseUpright, true);
  box_.ResetUse(upright);
  EXPECT_EQ(box_.Info().Options(), upright);
  EXPECT_EQ(box_.LeftMargin(), 200);
  EXPECT_FALSE(box_.WrapText());

  box_.Reset();
  EXPECT_EQ(box_.Index(), 0);
}

TEST_F(TextBoxPropertiesTest, BatchMakesOneIndexChange) {
  box_.BeginUpdate();
  box_.SetTopMargin(10);
  box_.SetBottomMargin(20);
  EXPECT_EQ(box_.TopMargin(), 10);
  EXPECT_EQ(box_.Index(), 0);
  box_.EndUpdate();
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(box_.BottomMargin(), 20);
  EXPECT_TRUE(box_.UseTopMargin());
}

TEST_F(TextBoxPropertiesTest, RefusedChangeKeepsTheValueButSetsTheFlag) {
  auto& capabilities = static_cast<DocumentCapabilitiesOptions&>(model_->DocumentCapabilities());
  capabilities.Set(DocumentCapabilityOption::FloatingObjects, DocumentCapability::Disabled);
  box_.SetLeftMargin(500);
  EXPECT_EQ(box_.LeftMargin(), 144);
  EXPECT_TRUE(box_.UseLeftMargin());
}

TEST_F(TextBoxPropertiesTest, MissingOwnerIsRefused) {
  EXPECT_THROW(TextBoxProperties(nullptr), ArgumentException);
  TextBoxOwner no_story(nullptr);
  EXPECT_THROW(TextBoxProperties{&no_story}, ArgumentException);
}

TEST(TextBoxOptionsTest, OptionsBeyondTheSetAreIgnored) {
  TextBoxOptions options;
  options.SetValue(static_cast<UseTextBoxOption>(8), true);
  EXPECT_EQ(options.Value(), 0);
  EXPECT_FALSE(options.GetValue(static_cast<UseTextBoxOption>(200)));
}

}  // namespace
}  // namespace qw
