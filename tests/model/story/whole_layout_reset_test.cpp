// Laying the whole document out again belongs to the lowest tier: a model below the document root
// resets every layout, the selection, the caret's input formatting and both rulers over every run
// of its active story, in one recorded change.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/custom_piece_table.h"
#include "model/core/document_model_change_actions.h"
#include "model/story/simple_piece_table.h"
#include "support/story_test_model.h"

namespace qw {
namespace {

// Records the changes instead of passing them to a layout.
class RecordingModel final : public testing_support::StoryTestModel<SimplePieceTable> {
 public:
  struct Change {
    CustomPieceTable* piece_table;
    DocumentModelChangeActions actions;
    int32_t start_run_index;
    int32_t end_run_index;
  };

  explicit RecordingModel(CreationKey key) : StoryTestModel(key) {}
  static std::unique_ptr<RecordingModel> Create() {
    return CustomDocumentModel::Create<RecordingModel>();
  }

  std::unique_ptr<CustomPieceTable> CreatePieceTable(ContentTypeBase& content_type) override {
    return CustomPieceTable::Create<SimplePieceTable>(this, &content_type);
  }
  void ApplyChangesCore(CustomPieceTable& piece_table, DocumentModelChangeActions actions,
                        int32_t start_run_index, int32_t end_run_index) override {
    changes.push_back({&piece_table, actions, start_run_index, end_run_index});
  }

  std::vector<Change> changes;
};

TEST(WholeLayoutResetTest, ResetsEveryLayoutOverTheWholeActiveStory) {
  const std::unique_ptr<RecordingModel> model = RecordingModel::Create();
  model->changes.clear();
  CustomDocumentModel& lowest_tier = *model;

  lowest_tier.InvalidateDocumentLayout();

  using A = DocumentModelChangeAction;
  ASSERT_EQ(model->changes.size(), 1u);
  const RecordingModel::Change& change = model->changes.front();
  EXPECT_EQ(change.piece_table, model->ActivePieceTable());
  EXPECT_EQ(change.actions, DocumentModelChangeActions(
                                {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout,
                                 A::ResetSelectionLayout, A::ResetCaretInputPositionFormatting,
                                 A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler}));
  EXPECT_EQ(change.start_run_index, 0);
  EXPECT_EQ(change.end_run_index, kWholeStoryEndRunIndex);
}

}  // namespace
}  // namespace qw
