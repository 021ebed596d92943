#include "model/core/run_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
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

class LengthRun : public RunBase {
 public:
  explicit LengthRun(int32_t length) : RunBase(nullptr, 0, length) {}
  RunKind Kind() const override { return RunKind::Text; }

 protected:
  int32_t CalculateFontIndex() override { return 0; }
};

// Every change of the list, made after every run start has been looked up, so that starts kept
// from before the change would show: each step gives the lengths the runs have after it.
TEST(RunCollection, RunStartsFollowEveryChange) {
  RunCollection runs;
  for (int32_t length : {3, 0, 2, 5}) runs.Add(std::make_unique<LengthRun>(length));
  const struct {
    std::function<void()> change;
    std::vector<int32_t> lengths;
  } steps[] = {
      {[] {}, {3, 0, 2, 5}},
      {[&] { runs.Insert(1, std::make_unique<LengthRun>(4)); }, {3, 4, 0, 2, 5}},
      {[&] { runs.Delete(0); }, {4, 0, 2, 5}},
      {[&] {
         runs.GetItem(2)->SetLength(7);
         runs.OnRunLengthChanged(2);
       },
       {4, 0, 7, 5}},
      {[&] { runs.SetItem(0, std::make_unique<LengthRun>(1)); }, {1, 0, 7, 5}},
      {[&] { (void)runs.Extract(2); }, {1, 0, 5}},
      {[&] { runs.Add(std::make_unique<LengthRun>(2)); }, {1, 0, 5, 2}},
      {[&] {
         runs.Clear();
         runs.Add(std::make_unique<LengthRun>(6));
       },
       {6}},
  };
  for (size_t step = 0; step < std::size(steps); ++step) {
    SCOPED_TRACE(step);
    steps[step].change();
    const std::vector<int32_t>& lengths = steps[step].lengths;
    const auto count = static_cast<int32_t>(lengths.size());
    ASSERT_EQ(runs.Count(), count);
    for (int32_t first = 0; first < count; ++first) {
      int32_t start = 0;
      for (int32_t index = first; index <= count; ++index) {
        EXPECT_EQ(runs.LengthBetween(first, index), start) << first << " " << index;
        if (index < count) start += lengths[static_cast<size_t>(index)];
      }
      // Offsets from the first run: empty runs hold none, and the runs end at `start`.
      int32_t run = first;
      int32_t run_start = 0;
      for (int32_t offset = 0; offset <= start; ++offset) {
        while (run < count && offset >= run_start + lengths[static_cast<size_t>(run)])
          run_start += lengths[static_cast<size_t>(run++)];
        EXPECT_EQ(runs.FindRunAtOffset(first, count - 1, offset), run < count ? run : -1)
            << first << " " << offset;
        // A range of one run ends at that run's end.
        EXPECT_EQ(runs.FindRunAtOffset(first, first, offset),
                  offset < lengths[static_cast<size_t>(first)] ? first : -1);
      }
      EXPECT_EQ(runs.FindRunAtOffset(first, count - 1, -1), -1);
    }
  }
}

// The layout worker and the window's thread read run starts side by side between edits; the
// starts they count on must agree and a reader must never see the sums moved under it (a thread
// checker run shows any overlap of a write with a read).
TEST(RunCollection, ReadersSideBySideAgreeOnTheStartsAfterEachEdit) {
  RunCollection runs;
  for (int32_t i = 0; i < 2'000; ++i) runs.Add(std::make_unique<LengthRun>(1 + i % 3));
  for (int32_t edit = 0; edit < 20; ++edit) {
    runs.Insert(edit * 50, std::make_unique<LengthRun>(2));
    const int32_t count = runs.Count();
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) total += runs[i]->Length();
    std::vector<std::thread> readers;
    std::vector<int> wrong(4, 0);
    for (size_t t = 0; t < wrong.size(); ++t) {
      readers.emplace_back([&runs, &wrong, t, count, total] {
        // Each reader counts on from its own place, so that the sums grow from several sides.
        for (int32_t step = 0; step < 200; ++step) {
          const auto index =
              static_cast<int32_t>((step * 37 + static_cast<int32_t>(t) * 501) % count);
          const int32_t before = runs.LengthBetween(0, index);
          const int32_t run = runs.FindRunAtOffset(0, count - 1, before);
          if (runs.LengthBetween(0, count) != total || (runs[index]->Length() > 0 && run != index))
            ++wrong[t];
        }
      });
    }
    for (std::thread& reader : readers) reader.join();
    for (size_t t = 0; t < wrong.size(); ++t) EXPECT_EQ(wrong[t], 0) << edit << " " << t;
  }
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
