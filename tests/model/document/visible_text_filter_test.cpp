#include "model/story/visible_text_filter.h"

#include <gtest/gtest.h>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// "ab" | "cd" hidden | "ef" | mark: a0 b1 c2 d3 e4 f5 ¶6, the story's end after the mark at 7.
class VisibleTextFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.InsertText(0, u"abcdef");
    main_.SplitTextRun(0, 0, 2);
    main_.SplitTextRun(0, 1, 2);
    ASSERT_EQ(main_.Runs().Count(), 4);
    main_.Run(1)->CharacterProperties().SetHidden(true);
  }
  DocumentModelPosition AtStoryEnd() const {
    DocumentModelPosition p(&main_);
    p.SetParagraphIndex(0);
    p.SetRunIndex(3);
    p.SetRunStartLogPosition(6);
    p.SetLogPosition(7);
    return p;
  }
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  PieceTable& main_ = *model_->MainPieceTable();
};

TEST_F(VisibleTextFilterTest, HiddenRunsAndTheLastRun) {
  const EmptyTextFilter all(&main_);
  const VisibleTextFilter visible(main_);
  const VisibleOnlyTextFilter visible_only(main_);
  EXPECT_TRUE(all.IsRunVisible(1));
  EXPECT_FALSE(visible.IsRunVisible(1));
  EXPECT_FALSE(visible_only.IsRunVisible(1));
  main_.Run(3)->CharacterProperties().SetHidden(true);
  EXPECT_TRUE(visible.IsRunVisible(3));  // the last run is always visible
  EXPECT_TRUE(visible_only.IsRunVisible(3));
  EXPECT_EQ(visible.GetNextVisibleRunIndex(0), 2);
  EXPECT_EQ(visible.GetPrevVisibleRunIndex(2), 0);
  EXPECT_EQ(visible.FindVisibleRunForward(1), 2);
  EXPECT_EQ(visible.FindVisibleParagraphRunForward(0), 3);
  EXPECT_NE(dynamic_cast<VisibleOnlyTextFilter*>(visible_only.Clone(&main_).get()), nullptr);
  EXPECT_NE(dynamic_cast<EmptyTextFilter*>(all.Clone(&main_).get()), nullptr);
}

TEST_F(VisibleTextFilterTest, StepsOverHiddenText) {
  const VisibleTextFilter filter(main_);
  struct Case {
    int32_t from;
    bool skip, insure_visible;
    int32_t next;
  };
  const Case forward[] = {
      {1, false, false, 2}, {1, false, true, 4},  {2, false, false, 4},
      {3, true, false, 5},  {4, false, false, 5}, {6, true, false, 7},
  };
  for (const Case& c : forward)
    EXPECT_EQ(filter.GetNextVisibleLogPosition(
                  c.from, {.skip_field_result_end = c.skip, .insure_visible = c.insure_visible}),
              c.next)
        << c.from;
  struct Back {
    int32_t from;
    bool skip;
    int32_t prev;
  };
  // Without skipping, a step from a run's start only moves to the previous visible run's end.
  const Back backward[] = {{4, false, 2}, {4, true, 1}, {2, false, 2},
                           {2, true, 1},  {1, true, 0}, {0, true, 0}};
  for (const Back& c : backward)
    EXPECT_EQ(filter.GetPrevVisibleLogPosition(c.from, c.skip), c.prev) << c.from;
  EXPECT_EQ(filter.GetVisibleLogPosition(filter.GetModelPosition(3)), 4);
  EXPECT_EQ(filter.GetVisibleLogPosition(filter.GetModelPosition(5)), 5);
}

// At the story's end no step can pass a visible character; the search used to repeat forever.
TEST_F(VisibleTextFilterTest, NextVisiblePositionStopsAtTheStoryEnd) {
  const EmptyTextFilter all(&main_);
  const VisibleTextFilter visible(main_);
  for (const VisibleTextFilterBase* filter :
       {static_cast<const VisibleTextFilterBase*>(&all),
        static_cast<const VisibleTextFilterBase*>(&visible)}) {
    EXPECT_EQ(filter->GetNextVisibleLogPosition(AtStoryEnd(), {.skip_field_result_end = true}), 7);
    EXPECT_EQ(filter->GetNextVisibleLogPosition(AtStoryEnd(), {.insure_visible = true}), 7);
  }
  // Everything after the caret hidden, the final mark included: the end is still reached.
  main_.Run(2)->CharacterProperties().SetHidden(true);
  main_.Run(3)->CharacterProperties().SetHidden(true);
  const VisibleOnlyTextFilter visible_only(main_);
  EXPECT_EQ(visible_only.GetNextVisibleLogPosition(2, {.skip_field_result_end = true}), 7);
}

}  // namespace
}  // namespace qw
