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
  c.OnRunSplit({.piece_table = kStory,
                .run_index = 3,
                .split_offset = 1});  // both halves wait for splitting
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{3, 4, 8}));
  c.OnRunJoined(
      {.piece_table = kStory, .joined_run_index = 3, .split_offset = 1, .tail_run_length = 1});
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{3, 7}));
  c.OnRunInserted({.piece_table = kStory, .new_run_index = 5, .length = 2});
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{3, 8}));
  c.OnRunRemoved({.piece_table = kStory, .run_index = 3, .length = 1});
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{7}));
  // Another story's change moves nothing.
  c.OnRunInserted({.piece_table = kOtherStory, .new_run_index = 0, .length = 2});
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
