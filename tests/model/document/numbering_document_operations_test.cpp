// Lists carried into another document, as pasting does.
#include "numbering_test_support.h"

namespace qw::testing_numbering {
namespace {

class ListCarryTest : public NumberingTest {
 protected:
  std::unique_ptr<DocumentModel> target_ = DocumentModel::Create();
};

TEST_F(ListCarryTest, AnEqualListIsReusedAndADifferentStartMakesANewOne) {
  const int32_t source = AddList();
  Abstract(0).Level(0).SetLeftIndent(500);
  EXPECT_EQ(model_->GetNumberingListIndex(*target_, source, INT32_MAX), 0);
  ASSERT_EQ(target_->AbstractNumberingLists().Count(), 1);
  EXPECT_EQ(target_->AbstractNumberingLists()[0]->GetId(), Abstract(0).Id());
  EXPECT_EQ(target_->AbstractNumberingLists()[0]->Level(0).LeftIndent(), 500);

  // The same list again: reused, nothing added.
  EXPECT_EQ(model_->GetNumberingListIndex(*target_, source, INT32_MAX), 0);
  EXPECT_EQ(target_->NumberingLists().Count(), 1);

  // Another start override on one level: a new list over the same abstract list.
  List(source).Levels()[3].SetOverrideStart(true);
  List(source).Levels()[3].SetNewStart(5);
  EXPECT_EQ(model_->GetNumberingListIndex(*target_, source, INT32_MAX), 1);
  EXPECT_EQ(target_->AbstractNumberingLists().Count(), 1);
  EXPECT_EQ(target_->NumberingLists()[1]->AbstractNumberingListIndex(), 0);
  EXPECT_EQ(target_->NumberingLists()[1]->GetId(), 2);
  EXPECT_EQ(target_->NumberingLists()[1]->Levels()[3].NewStart(), 5);
  // Reuse is limited to the lists up to the given index.
  List(source).Levels()[3].SetOverrideStart(false);
  List(source).Levels()[3].SetNewStart(0);
  EXPECT_EQ(model_->GetNumberingListIndex(*target_, source, -1), 2);

  // Undo in the target takes the copies out again.
  target_->Undo();
  target_->Undo();
  EXPECT_EQ(target_->NumberingLists().Count(), 1);
}

TEST_F(ListCarryTest, AListTakenOutByUndoIsCopiedAgain) {
  const int32_t source = AddList();
  model_->GetNumberingListIndex(*target_, source, INT32_MAX);
  AbstractNumberingList* copied = target_->AbstractNumberingLists()[0];
  target_->Undo();
  target_->Undo();
  ASSERT_EQ(target_->AbstractNumberingLists().Count(), 0);
  EXPECT_TRUE(copied->Deleted());
  EXPECT_EQ(model_->GetAbstractNumberingListIndex(*target_, source), 0);
  EXPECT_FALSE(target_->AbstractNumberingLists()[0]->Deleted());
  EXPECT_EQ(target_->AbstractNumberingLists()[0]->GetId(), Abstract(0).GetId());
}

}  // namespace
}  // namespace qw::testing_numbering
