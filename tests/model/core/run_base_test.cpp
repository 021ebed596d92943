#include "model/core/run_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/core/document_model_change_actions.h"

namespace qw {
namespace {

CustomPieceTable* const kStory = reinterpret_cast<CustomPieceTable*>(0x10);
CustomPieceTable* const kOtherStory = reinterpret_cast<CustomPieceTable*>(0x20);

TEST(SortedRunIndexCollection, FollowsSplitsJoinsInsertionsAndRemovals) {
  SortedRunIndexCollection c(kStory);
  c.Add(7);
  c.Add(3);
  c.Add(3);  // no duplicates
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{3, 7}));
  c.OnRunSplit(kStory, 0, 3, 1);  // both halves wait for splitting
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{3, 4, 8}));
  c.OnRunJoined(kStory, 0, 3, 1, 1);
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{3, 7}));
  c.OnRunInserted(kStory, 0, 5, 2, 0);
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{3, 8}));
  c.OnRunRemoved(kStory, 0, 3, 1, 0);
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{7}));
  c.OnRunInserted(kOtherStory, 0, 0, 2, 0);  // another story's change moves nothing
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{7}));
}

TEST(DocumentModelChangeType, MapsToItsActions) {
  using A = DocumentModelChangeAction;
  EXPECT_TRUE(ChangeActionsOf(DocumentModelChangeType::None).Empty());
  DocumentModelChangeActions locked = ChangeActionsOf(DocumentModelChangeType::ToggleFieldLocked);
  EXPECT_EQ(locked, (DocumentModelChangeActions{A::Redraw, A::ResetSelectionLayout,
                                                A::ResetCaretInputPositionFormatting}));
  EXPECT_TRUE(
      ChangeActionsOf(DocumentModelChangeType::LoadNewDocument).Contains(A::RaiseDocumentLoaded));
  EXPECT_FALSE(ChangeActionsOf(DocumentModelChangeType::LoadNewDocument)
                   .Contains(A::RaiseEmptyDocumentCreated));
  EXPECT_EQ(ChangeActionsOf(DocumentModelChangeType::InsertText).Count(), 7u);
}

}  // namespace
}  // namespace qw
