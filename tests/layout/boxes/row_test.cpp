/*
 * Checks the row and the collections behind it: the queries a row answers from its boxes, the
 * decorations it makes on demand, and what moves along with it. A second group covers a
 * paragraph's cached boxes, which are valid only under certain conditions and whose run indices
 * shift when text before them changes. The longest test drives that cache through random edits and
 * compares it with a plain list after each one. BoxAt makes the boxes for most of these tests.
 */
#include "layout/boxes/row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "model/core/paragraph_index_tree.h"

namespace qw {
namespace {

template <typename T>
Ref<Box> BoxAt(int32_t run, int32_t start, int32_t end) {
  // Both ends lie in the same run and the end offset is inclusive, so equal offsets mean a box of
  // one character.
  auto box = MakeRef<T>();
  box->SetStartPos(FormatterPosition(run, start, 0));
  box->SetEndPos(FormatterPosition(run, end, 0));
  return box;
}

using Maker = std::function<Ref<Box>()>;

TEST(Row, FindLastNonSpaceBoxIndex) {
  // Factories and not finished boxes, so each row in the table below gets objects of its own.
  const Maker text = [] { return BoxAt<TextBox>(0, 0, 2); };
  const Maker space = [] { return BoxAt<SpaceBoxa>(0, 3, 3); };
  const Maker mark = [] { return BoxAt<ParagraphMarkBox>(0, 4, 4); };
  const Maker tab = [] { return BoxAt<TabSpaceBox>(0, 5, 5); };
  // Paragraph marks are skipped like spaces, tabs are not. When nothing is found from the start
  // on, the answer is the index before the start: -1 for a start of 0, and 0 for a start of 1.
  const struct {
    const char* what;
    std::vector<Maker> boxes;
    int32_t start, expected;
  } cases[] = {
      {"text, space, paragraph mark", {text, space, mark}, 0, 0},
      {"spaces only", {space, space}, 0, -1},
      {"no boxes", {}, 0, -1},
      {"negative start counts as 0", {space, text, space}, -5, 1},
      {"nothing from the start on", {text, space, mark}, 1, 0},
      {"a tab is not a space", {text, tab, space}, 0, 1},
  };
  for (const auto& c : cases) {
    Row row;
    for (const Maker& make : c.boxes) row.Boxes().Add(make().Get());
    EXPECT_EQ(row.FindLastNonSpaceBoxIndex(c.start), c.expected) << c.what;
  }
}

TEST(Row, RefusesANegativeHeightAndANullParagraph) {
  Row row;
  row.SetBounds({0, 10, 100, 30});
  try {
    // The check must come before the change, as the bounds are expected to be untouched after the
    // exception.
    row.SetHeight(-1);
    FAIL() << "a negative height was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Height < 0!");
  }
  EXPECT_EQ(row.Bounds(), (Rect{0, 10, 100, 30}));
  // Zero is the smallest height allowed. The top stays at 10 and the bottom moves up to meet it.
  row.SetHeight(0);
  EXPECT_EQ(row.Bounds(), (Rect{0, 10, 100, 10}));

  CustomParagraph paragraph(nullptr);
  row.SetParagraph(&paragraph);
  try {
    row.SetParagraph(nullptr);
    FAIL() << "a null paragraph was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Bad Paragraph");
  }
  // The refused call must leave the earlier paragraph in place and not a null pointer.
  EXPECT_EQ(row.Paragraph(), &paragraph);
}

TEST(Row, DecorationsAreMadeOnlyWhenAskedFor) {
  Row row;
  // The Inner accessors only look and may return null, while the plain ones make the collection on
  // first use. Code that just reads a row should use the Inner ones, or it creates empty
  // collections.
  EXPECT_EQ(row.InnerUnderlines(), nullptr);
  EXPECT_EQ(row.InnerBookmarkBoxes(), nullptr);
  EXPECT_EQ(row.InnerBoxRanges(), nullptr);
  row.Underlines().Add(MakeRef<UnderlineBox>(0, 2).Get());
  ASSERT_NE(row.InnerUnderlines(), nullptr);
  EXPECT_EQ(row.InnerStrikeouts(), nullptr);
  row.ClearUnderlines();
  // Clearing drops the collection itself, so the accessor is back to null instead of returning an
  // empty one.
  EXPECT_EQ(row.InnerUnderlines(), nullptr);
  row.BookmarkBoxes().push_back(std::make_unique<BookmarkStartBox>());
  EXPECT_NE(row.InnerBookmarkBoxes(), nullptr);
  row.ClearBookmarkBoxes();
  EXPECT_EQ(row.InnerBookmarkBoxes(), nullptr);
}

TEST(Row, EmptyRowAnswersMaximumPositions) {
  const Row row;
  // There is no box to take a position from, so both ends give the maximum; a caller must not read
  // it as a real place in the text.
  EXPECT_EQ(row.GetFirstFormatterPosition(), FormatterPosition::MaxValue());
  EXPECT_EQ(row.GetLastFormatterPosition(), FormatterPosition::MaxValue());
}

TEST(Row, PositionsAreThoseOfTheFirstAndLastBox) {
  Row row;
  row.Boxes().Add(BoxAt<TextBox>(2, 0, 4).Get());
  row.Boxes().Add(BoxAt<SingleSpaceBox>(2, 5, 5).Get());
  row.Boxes().Add(BoxAt<TextBox>(3, 0, 6).Get());
  EXPECT_EQ(row.GetFirstFormatterPosition(), FormatterPosition(2, 0, 0));
  EXPECT_EQ(row.GetLastFormatterPosition(), FormatterPosition(3, 6, 0));
}

TEST(Row, MovingARowMovesBoxesLinesAndHighlightsButNotErrors) {
  Row row;
  row.SetBounds({0, 0, 100, 20});
  auto text = BoxAt<TextBox>(0, 0, 3);
  text->SetBounds({0, 0, 40, 20});
  row.Boxes().Add(text.Get());
  auto underline = MakeRef<UnderlineBox>(0, 1);
  underline->SetUnderlineBounds({0, 18, 40, 19});
  row.Underlines().Add(underline.Get());
  auto error = MakeRef<ErrorBox>();
  error->SetUnderlineBounds({0, 18, 40, 19});
  row.Errors().Add(error.Get());
  row.FieldHighlightAreas().Add(HighlightArea(0xFF00FF00, {0, 0, 40, 20}));
  auto numbering = MakeRef<NumberingListBox>();
  // The number stands left of the row's own edge, at -10 to 0, and has to move with the row
  // although it is not among its boxes.
  numbering->SetBounds({-10, 0, 0, 20});
  row.SetNumberingListBox(numbering.Get());

  row.MoveVertically(100);
  EXPECT_EQ(row.Bounds(), (Rect{0, 100, 100, 120}));
  EXPECT_EQ(text->Bounds(), (Rect{0, 100, 40, 120}));
  EXPECT_EQ(underline->UnderlineBounds(), (Rect{0, 118, 40, 119}));
  // The error line keeps its old place, so whoever moves a row has to deal with its errors
  // separately.
  EXPECT_EQ(error->UnderlineBounds(), (Rect{0, 18, 40, 19}));
  EXPECT_EQ(row.FieldHighlightAreas()[0].GetBounds(), (Rect{0, 100, 40, 120}));
  EXPECT_EQ(numbering->Bounds(), (Rect{-10, 100, 0, 120}));
}

TEST(ParagraphBoxCollection, StartRunIndexShiftsCachedBoxesOnlyWhileValid) {
  ParagraphBoxCollection boxes;
  auto text = BoxAt<TextBox>(5, 0, 3);
  auto mark = BoxAt<ParagraphMarkBox>(6, 0, 0);
  boxes.Add(text.Get());
  boxes.Add(mark.Get());
  boxes.SetParagraphStartRunIndex(7);  // from -1: the boxes are not trusted, nothing moves
  EXPECT_EQ(text->StartPos().run_index, 5);
  EXPECT_TRUE(boxes.IsValid());
  // Forgets the start index, so that the next call merely records 5. Without it, going from 7 to 5
  // would shift the boxes down by two runs.
  boxes.InvalidateBoxes();
  boxes.SetParagraphStartRunIndex(5);
  // Now the boxes count as valid, so the step from 5 to 7 adds 2 to each: runs 5 and 6 become 7
  // and 8.
  boxes.SetParagraphStartRunIndex(7);
  EXPECT_EQ(text->StartPos().run_index, 7);
  EXPECT_EQ(text->EndPos().run_index, 7);
  EXPECT_EQ(mark->StartPos().run_index, 8);
}

TEST(ParagraphBoxCollection, LayoutDependentTextKeepsItInvalidUntilCleared) {
  ParagraphBoxCollection boxes;
  boxes.SetParagraphStartRunIndex(0);
  boxes.Add(BoxAt<TextBox>(0, 0, 1).Get());
  EXPECT_TRUE(boxes.IsValid());
  boxes.Add(BoxAt<LayoutDependentTextBox>(0, 2, 2).Get());
  EXPECT_FALSE(boxes.IsValid());
  boxes.Clear();
  // Clearing removes the box that kept the collection invalid, and a start index then makes even
  // an empty collection valid.
  boxes.SetParagraphStartRunIndex(0);
  EXPECT_TRUE(boxes.IsValid());
  EXPECT_EQ(boxes.Count(), 0);
}

TEST(ParagraphBoxCollection, GetBoxMatchesBothEnds) {
  ParagraphBoxCollection boxes;
  boxes.Add(BoxAt<TextBox>(0, 0, 3).Get());
  boxes.Add(BoxAt<TextBox>(0, 4, 6).Get());
  BoxInfo info;
  info.start_pos = FormatterPosition(0, 4, 9);  // the box index takes no part
  info.end_pos = FormatterPosition(0, 6, 0);
  EXPECT_EQ(boxes.GetBox(info), boxes.GetItem(1));
  // The start still matches the second box but the end does not, so no box may be returned.
  info.end_pos = FormatterPosition(0, 5, 0);
  EXPECT_EQ(boxes.GetBox(info), nullptr);
}

// A seeded walk over a paragraph cache of some chunks of boxes: runs added and cut before boxes
// anywhere (in the boxes before the first chunk too), boxes replaced in the middle, at the end and
// over chunk borders, boxes placed again, and the whole paragraph moved; every box reads where it
// is after each step, and once the cache is gone.
TEST(ParagraphBoxCollection, ChunksMoveEveryBoxFromTheGivenOneOnThroughReplacementsAndCuts) {
  // One entry per box with the place it should report, in plain numbers that are updated beside
  // the real collection.
  struct Expected {
    int32_t run;
    int32_t start;
    int32_t end;
  };
  // A long paragraph's boxes, and a short one's, which are anchored only once moved whole.
  for (const int32_t initial : {5 * SimpleParagraphBoxCollection::kChunkBoxes + 17, 40}) {
    SCOPED_TRACE(initial);
    std::vector<Expected> expected;
    // Holds a reference to each box made, so that boxes replaced during the walk stay alive until
    // the end.
    std::vector<Ref<Box>> held;
    auto boxes = std::make_unique<SimpleParagraphBoxCollection>();
    const auto add = [&](int32_t run, int32_t start) {
      Ref<Box> box = BoxAt<TextBox>(run, start, start + 3);
      held.push_back(box);
      boxes->Add(box.Get());
      expected.push_back({run, start, start + 3});
    };
    // Forty boxes to a run, four offsets apart: box 85 is in run 2 and starts at offset 20.
    for (int32_t i = 0; i < initial; ++i) add(i / 40, (i % 40) * 4);
    // The seed makes a failure repeatable with the same standard library; the distribution may
    // give other numbers with another one.
    std::mt19937 random(72);
    const auto below = [&](int32_t n) {
      return std::uniform_int_distribution<int32_t>(0, n - 1)(random);
    };
    // An ASSERT inside a lambda leaves just the lambda, so the walk needs its own check for
    // failures after the call.
    const auto expect_all = [&] {
      ASSERT_EQ(boxes->Count(), static_cast<int32_t>(expected.size()));
      for (int32_t i = 0; i < boxes->Count(); ++i) {
        const Expected& at = expected[static_cast<size_t>(i)];
        const FormatterPosition start = boxes->GetItem(i)->StartPos();
        const FormatterPosition end = boxes->GetItem(i)->EndPos();
        ASSERT_EQ(start.run_index, at.run) << "box " << i;
        ASSERT_EQ(start.offset, at.start) << "box " << i;
        ASSERT_EQ(end.run_index, at.run) << "box " << i;
        ASSERT_EQ(end.offset, at.end) << "box " << i;
      }
    };
    for (int32_t step = 0; step < 400; ++step) {
      SCOPED_TRACE(step);
      const int32_t count = boxes->Count();
      // May equal the count, which is the place behind the last box. The cases that need a real
      // box leave early then.
      const int32_t first = below(count + 1);
      switch (below(5)) {
        case 0: {  // runs added before box `first`
          const int32_t delta = 1 + below(3);
          boxes->OffsetRunIndicesFrom(first, delta);
          for (size_t i = static_cast<size_t>(first); i < expected.size(); ++i)
            expected[i].run += delta;
          break;
        }
        case 1: {  // the run box `first` is in cut before it: its boxes from `first` on move
          if (first == count) break;
          const int32_t run = expected[static_cast<size_t>(first)].run;
          int32_t last = first;
          // Takes neighbouring boxes of the same run, at most 700 of them, so that a cut can reach
          // over chunk borders.
          while (last < count && expected[static_cast<size_t>(last)].run == run &&
                 last - first < 700)
            ++last;
          const int32_t delta = -1 - below(8);
          boxes->OffsetRunOffsets(first, last, run, delta);
          for (auto i = static_cast<size_t>(first); i < static_cast<size_t>(last); ++i) {
            expected[i].start += delta;
            expected[i].end += delta;
          }
          break;
        }
        case 2: {  // boxes first .. last - 1 give way to new ones
          // Equal first and last give a plain insertion, and making no new boxes gives a plain
          // removal.
          const int32_t last = std::min(count, first + below(300));
          const int32_t made = below(6);
          for (int32_t i = 0; i < made; ++i) add(1000 + step, i * 4);
          // The new boxes were appended at the end and are now moved into the gap. With A B C D X
          // Y, first 1, last 3 and count 4, the result is A X Y D.
          boxes->ReplaceWithLast(first, last, count);
          std::vector<Expected> now(expected.begin(), expected.begin() + first);
          now.insert(now.end(), expected.begin() + count, expected.end());
          now.insert(now.end(), expected.begin() + last, expected.begin() + count);
          expected = std::move(now);
          break;
        }
        case 3: {  // box `first` placed again
          if (first == count) break;
          Box& box = *boxes->GetItem(first);
          const int32_t run = below(2000);
          // Set on the box directly and meant as its final place: shifts the collection made
          // earlier must not be added on top.
          box.SetStartPos(FormatterPosition(run, 7, 0));
          box.SetEndPos(FormatterPosition(run, 9, 0));
          expected[static_cast<size_t>(first)] = {run, 7, 9};
          break;
        }
        default: {  // the whole paragraph moves
          // From -2 to 2, so a move by nothing is tried as well.
          const int32_t delta = below(5) - 2;
          boxes->OffsetRunIndices(delta);
          for (Expected& at : expected) at.run += delta;
          break;
        }
      }
      expect_all();
      if (testing::Test::HasFailure()) return;
    }
    // References are taken before the collection goes. The boxes outlive it and must still report
    // their shifted places, so a shift known only to the collection would be lost here.
    std::vector<Ref<Box>> remaining;
    for (int32_t i = 0; i < boxes->Count(); ++i) remaining.emplace_back(boxes->GetItem(i));
    boxes.reset();
    for (size_t i = 0; i < remaining.size(); ++i) {
      EXPECT_EQ(remaining[i]->StartPos().run_index, expected[i].run) << "box " << i;
      EXPECT_EQ(remaining[i]->EndPos().offset, expected[i].end) << "box " << i;
    }
  }
}

TEST(RowDecorations, SegmentsErrorsAndMarks) {
  // The end index is start plus length, one past the last box covered: 5 + 3 is 8. Without a
  // length the segment is empty and ends where it starts.
  EXPECT_EQ(UnderlineBox(5, 3).EndAnchorIndex(), 8);
  EXPECT_EQ(UnderlineBox(5).EndAnchorIndex(), 5);
  EXPECT_EQ(ErrorBox().ErrorType(), SpellingError::Misspelling);
  CustomMarkBox mark;
  mark.SetBounds({1, 10, 5, 20});
  mark.MoveVertically(-3);
  EXPECT_EQ(mark.Bounds(), (Rect{1, 7, 5, 17}));
}

}  // namespace
}  // namespace qw
