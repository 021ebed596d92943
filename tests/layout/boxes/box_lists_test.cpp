#include "layout/boxes/box_lists.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "layout/boxes/document_layout.h"

namespace qw {
namespace {

// A text box that says when it is freed.
class WatchedBox : public TextBox {
 public:
  explicit WatchedBox(bool& freed) : freed_(freed) {}
  ~WatchedBox() override { freed_ = true; }

 private:
  bool& freed_;
};

Ref<Box> TextBoxAt(int32_t run, int32_t start, int32_t end) {
  auto box = MakeRef<TextBox>();
  box->SetStartPos(FormatterPosition(run, start, 0));
  box->SetEndPos(FormatterPosition(run, end, 0));
  return box;
}

TEST(BoxList, SearchingAnEmptyCollectionGivesZero) {
  const BoxCollection boxes;
  EXPECT_EQ(boxes.BinarySearchBoxIndex(FormatterPosition(0, 0, 0)), 0);
  EXPECT_EQ(boxes.First(), nullptr);
  EXPECT_EQ(boxes.Last(), nullptr);
}

TEST(BoxList, SearchByFormatterPositionFindsTheHoldingBoxOrTheNextOne) {
  BoxCollection boxes;
  // Run 0 characters 0..3 and 5..7 (4 made no box), run 1 characters 0..2.
  for (const auto& box : {TextBoxAt(0, 0, 3), TextBoxAt(0, 5, 7), TextBoxAt(1, 0, 2)})
    boxes.Add(box.Get());
  const struct {
    FormatterPosition pos;
    int32_t index;
  } cases[] = {
      {{0, 0, 0}, 0}, {{0, 3, 0}, 0}, {{0, 4, 0}, 1}, {{0, 5, 0}, 1}, {{0, 7, 0}, 1},
      {{0, 8, 0}, 2}, {{1, 2, 0}, 2}, {{1, 3, 0}, 3}, {{2, 0, 0}, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(boxes.BinarySearchBoxIndex(c.pos), c.index)
        << "run " << c.pos.run_index << " offset " << c.pos.offset;
}

// Boxes 0..5, then `added` more (10, 11, ...) at the end: the places first .. last - 1 take the
// added ones, in order, the others keep their order, and the boxes let go of are freed.
TEST(BoxList, ReplacingBoxesWithTheLastOnesKeepsTheOrderAndFreesWhatIsLetGo) {
  const struct {
    int32_t first, last, added;
    std::vector<int32_t> want;
  } cases[] = {
      {2, 3, 1, {0, 1, 10, 3, 4, 5}},          // as many as the places
      {2, 4, 1, {0, 1, 10, 4, 5}},             // fewer
      {2, 3, 3, {0, 1, 10, 11, 12, 3, 4, 5}},  // more
      {2, 2, 2, {0, 1, 10, 11, 2, 3, 4, 5}},   // none let go of
      {1, 4, 0, {0, 4, 5}},                    // none added
      {0, 6, 2, {10, 11}},                     // all
      {6, 6, 1, {0, 1, 2, 3, 4, 5, 10}},       // at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + " +" +
                 std::to_string(c.added));
    // Before the collection, which frees the boxes it still holds (and they write here) as it goes.
    std::array<bool, 6> freed{};
    BoxCollection boxes;
    for (int32_t i = 0; i < 6; ++i) {
      bool& box_freed = freed[static_cast<size_t>(i)];
      auto box = MakeRef<WatchedBox>(box_freed);
      box->SetStartPos(FormatterPosition(0, i, 0));
      boxes.Add(box.Get());
    }
    for (int32_t i = 0; i < c.added; ++i) boxes.Add(TextBoxAt(0, 10 + i, 10 + i).Get());
    boxes.ReplaceWithLast(c.first, c.last, 6);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < boxes.Count(); ++i) got.push_back(boxes.GetItem(i)->StartPos().offset);
    EXPECT_EQ(got, c.want);
    for (int32_t i = 0; i < 6; ++i)
      EXPECT_EQ(freed[static_cast<size_t>(i)], i >= c.first && i < c.last) << i;
  }
}

// Boxes 0..5 with offsets 0..5; `into` holds one box (offset 10) before.
TEST(BoxList, MovingBoxesToAnotherListKeepsTheirOrderAndTheirOneReference) {
  const struct {
    int32_t count;
    std::vector<int32_t> left, into;
  } cases[] = {
      {0, {0, 1, 2, 3, 4, 5}, {10}},
      {2, {2, 3, 4, 5}, {10, 0, 1}},
      {6, {}, {10, 0, 1, 2, 3, 4, 5}},
  };
  const auto offsets = [](const BoxCollection& boxes) {
    std::vector<int32_t> got;
    for (int32_t i = 0; i < boxes.Count(); ++i) {
      got.push_back(boxes.GetItem(i)->StartPos().offset);
      // Held by the list alone: the move took no reference of its own and dropped none.
      EXPECT_EQ(boxes.GetItem(i)->ReferenceCount(), 1) << i;
    }
    return got;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    BoxCollection boxes;
    for (int32_t i = 0; i < 6; ++i) boxes.Add(TextBoxAt(0, i, i).Get());
    BoxCollection into;
    into.Add(TextBoxAt(0, 10, 10).Get());
    boxes.MoveFrontTo(c.count, into, 4);
    EXPECT_EQ(offsets(boxes), c.left);
    EXPECT_EQ(offsets(into), c.into);
    EXPECT_GE(into.Capacity(), into.Count() + 4);
    // And all back after those left: in the order they were.
    boxes.AppendAllFrom(into, 0);
    EXPECT_TRUE(into.IsEmpty());
    std::vector<int32_t> all = c.left;
    all.insert(all.end(), c.into.begin(), c.into.end());
    EXPECT_EQ(offsets(boxes), all);
  }
}

// A list cut in two at its front and joined again the other way, the front part taking the rest
// (an Enter and the Backspace after it in a long paragraph): the joined list holds the boxes in
// their order, each with its one reference, in the room the whole list had, with the spare room
// asked for; a part without that room grows as it would.
TEST(BoxList, JoiningTheFrontPartToTheRestTakesTheRoomOfTheWholeList) {
  const struct {
    int32_t count, cut, spare;
  } cases[] = {{600, 300, 8}, {600, 1, 8}, {600, 599, 8}, {600, 300, 0}, {10, 5, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " cut at " << c.cut << ", spare " << c.spare);
    BoxCollection rest;
    rest.SetCapacity(c.count + 16);
    for (int32_t i = 0; i < c.count; ++i) rest.Add(TextBoxAt(0, i, i).Get());
    const int32_t room = rest.Capacity();
    BoxCollection front;
    rest.MoveFrontTo(c.cut, front, 2);
    front.AppendAllFrom(rest, c.spare);
    EXPECT_TRUE(rest.IsEmpty());
    ASSERT_EQ(front.Count(), c.count);
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(front.GetItem(i)->StartPos().offset, i) << i;
      EXPECT_EQ(front.GetItem(i)->ReferenceCount(), 1) << i;
    }
    EXPECT_GE(front.Capacity(), front.Count() + c.spare);
    if (c.count + c.spare <= room) {
      EXPECT_GE(front.Capacity(), room);
    }
    // Boxes added after the join go on at the end.
    front.Add(TextBoxAt(0, c.count, c.count).Get());
    EXPECT_EQ(front.GetItem(c.count)->StartPos().offset, c.count);
  }
}

// A list cut in two, joined again and cut again at the same place (Enter, Backspace, Enter): the
// join hands over, emptied, the block neither part keeps, and the second cut writes the part that
// needs a block of its own into it; both parts hold their boxes in order, each with its one
// reference. A block without the room is left as it is.
TEST(BoxList, ACutTakesTheBlockTheJoinBeforeLetGoOf) {
  const struct {
    int32_t count, cut;
  } cases[] = {{600, 300}, {600, 1}, {600, 599}, {600, 200}, {600, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " cut at " << c.cut);
    BoxCollection rest;
    rest.SetCapacity(c.count + 16);
    for (int32_t i = 0; i < c.count; ++i) rest.Add(TextBoxAt(0, i, i).Get());
    BoxCollection front;
    rest.MoveFrontTo(c.cut, front, 2);
    std::vector<Ref<Box>> freed;
    front.AppendAllFrom(rest, 8, &freed);
    EXPECT_TRUE(freed.empty());
    ASSERT_GE(freed.capacity(), static_cast<size_t>(std::min(c.cut, c.count - c.cut)));
    BoxCollection second;
    front.MoveFrontTo(c.cut, second, 2, &freed);
    EXPECT_EQ(freed.capacity(), 0U);
    ASSERT_EQ(second.Count(), c.cut);
    ASSERT_EQ(front.Count(), c.count - c.cut);
    for (int32_t i = 0; i < c.count; ++i) {
      const Box& box = i < c.cut ? *second.GetItem(i) : *front.GetItem(i - c.cut);
      EXPECT_EQ(box.StartPos().offset, i) << i;
      EXPECT_EQ(box.ReferenceCount(), 1) << i;
    }
  }
  // Too small a block stays where it is.
  BoxCollection whole;
  for (int32_t i = 0; i < 100; ++i) whole.Add(TextBoxAt(0, i, i).Get());
  std::vector<Ref<Box>> small;
  small.reserve(10);
  BoxCollection head;
  whole.MoveFrontTo(50, head, 2, &small);
  EXPECT_GE(small.capacity(), 10U);
  EXPECT_EQ(head.Count(), 50);
  EXPECT_EQ(whole.Count(), 50);
}

TEST(BoxList, PointSearchesCompareWithEdges) {
  auto box = MakeRef<TextBox>();
  box->SetBounds({10, 20, 30, 40});
  const struct {
    int32_t value, x_result, y_result;
  } cases[] = {{9, 1, 1}, {10, 0, 1}, {25, 0, 0}, {29, 0, 0}, {30, -1, 0}, {40, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(BoxAndPointXComparable{c.value}.CompareTo(*box), c.x_result) << c.value;
    EXPECT_EQ(BoxAndPointYComparable{c.value}.CompareTo(*box), c.y_result) << c.value;
  }
}

TEST(BoxList, BoxHeldByTwoListsSurvivesDeletionFromOne) {
  bool freed = false;
  BoxCollection first;
  BoxCollection second;
  {
    auto box = MakeRef<WatchedBox>(freed);
    first.Add(box.Get());
    second.Add(box.Get());
  }
  first.Delete(0);
  EXPECT_FALSE(freed);
  ASSERT_EQ(second.Count(), 1);
  EXPECT_EQ(second.GetItem(0)->ReferenceCount(), 1);
  second.Delete(0);
  EXPECT_TRUE(freed);
}

TEST(BoxList, ExtractHandsTheReferenceOver) {
  bool freed = false;
  BoxCollection boxes;
  boxes.Add(MakeRef<WatchedBox>(freed).Get());
  Ref<Box> taken = boxes.Extract(0);
  EXPECT_FALSE(freed);
  EXPECT_EQ(boxes.Count(), 0);
  taken.Reset();
  EXPECT_TRUE(freed);
}

TEST(BoxList, FullListGrowsInSmallSteps) {
  const struct {
    int32_t capacity, grown;
  } cases[] = {{0, 2}, {8, 10}, {9, 13}, {64, 68}, {65, 73}, {256, 264}, {257, 321}};
  for (const auto& c : cases) {
    BoxCollection boxes;
    boxes.SetCapacity(c.capacity);
    auto box = MakeRef<TextBox>();
    for (int32_t i = 0; i < c.capacity; ++i) boxes.Add(box.Get());
    EXPECT_EQ(boxes.Capacity(), c.capacity);
    boxes.Add(box.Get());
    EXPECT_EQ(boxes.Capacity(), c.grown) << "from " << c.capacity;
  }
}

TEST(BoxList, MoveVerticallyMovesEveryBox) {
  BoxCollection boxes;
  auto a = MakeRef<TextBox>();
  auto b = MakeRef<CharacterBox>();
  a->SetBounds({0, 0, 5, 10});
  b->SetBounds({5, 0, 9, 10});
  b->SetTightBounds({6, 2, 8, 9});
  boxes.Add(a.Get());
  boxes.Add(b.Get());
  boxes.MoveVertically(7);
  EXPECT_EQ(a->Bounds(), (Rect{0, 7, 5, 17}));
  EXPECT_EQ(b->Bounds(), (Rect{5, 7, 9, 17}));
  EXPECT_EQ(b->TightBounds(), (Rect{6, 9, 8, 16}));
}

TEST(HighlightArea, NullUntilGivenAColourAndMovesAsAValue) {
  EXPECT_TRUE(HighlightArea().IsNull());
  HighlightAreaCollection areas;
  areas.Add(HighlightArea(0xFFFF0000, {1, 2, 3, 4}));
  areas.Add(HighlightArea(0xFF00FF00, {5, 6, 7, 8}));
  areas.MoveVertically(-2);
  EXPECT_EQ(areas[0], HighlightArea(0xFFFF0000, {1, 0, 3, 2}));
  EXPECT_EQ(areas[1].GetBounds(), (Rect{5, 4, 7, 6}));
  EXPECT_FALSE(areas[1].IsNull());
}

}  // namespace
}  // namespace qw
