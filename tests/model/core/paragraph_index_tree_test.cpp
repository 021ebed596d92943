/*
 * Drives the paragraph tree and a plain list through the same edits and compares them. The tree
 * stores run indexes and log positions relative to its nodes, so an edit must shift all later
 * paragraphs; the list stores only lengths and run counts, from which absolute values follow as
 * running sums. TreeModel applies each edit to both sides, and its Verify method walks them in
 * step. The tests feed it random edits, bulk appends and a node split, then check ownership and
 * error messages directly on the tree.
 */
#include "model/core/paragraph_index_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/exception.h"

namespace qw {
namespace {

// A flat reference list: per paragraph its length and its run count. Absolute values are prefix
// sums, the way a story lays paragraphs end to end.
struct FlatParagraph {
  // Not owned: the tree holds the paragraph, and this pointer is used to check identity and to
  // reach it for edits.
  CustomParagraph* paragraph;
  int32_t length;
  int32_t runs;
};

class TreeModel {
 public:
  explicit TreeModel(int32_t max_children) : tree(max_children) {}

  // Length and runs must both be at least 1, or the searches in Verify would have no position to
  // find.
  void InsertParagraph(int32_t index, int32_t length, int32_t runs) {
    int32_t log = 0;
    int32_t run = 0;
    for (int32_t i = 0; i < index; ++i) {
      log += flat[i].length;
      run += flat[i].runs;
    }
    auto owned = std::make_unique<CustomParagraph>(nullptr);
    // The paragraph enters the tree before its positions are set, because they are stored relative
    // to its place there. The setters take absolute values despite their names.
    CustomParagraph* p = tree.Insert(index, std::move(owned));
    p->SetLength(length);
    p->SetRelativeFirstRunIndex(run);
    // The last run is inclusive: with first run 3 and 2 runs it is 4.
    p->SetRelativeLastRunIndex(run + runs - 1);
    p->SetRelativeLogPosition(log);
    // Moves the followers by what was inserted. After an insert at the end the range is empty.
    tree.RecalcParagraphsPositionsCore(index + 1, tree.Count() - 1, length, runs);
    flat.insert(flat.begin() + index, {p, length, runs});
  }

  std::unique_ptr<CustomParagraph> RemoveParagraph(int32_t index) {
    FlatParagraph f = flat[index];
    CustomParagraph* p = f.paragraph;
    // Absolute values are computed through the tree, so they must be read before RemoveAt takes
    // the paragraph out.
    int32_t first = p->FirstRunIndex();
    int32_t last = p->LastRunIndex();
    int32_t log = p->LogPosition();
    auto removed = tree.RemoveAt(index);
    EXPECT_EQ(removed.get(), p);
    // Hands the absolute values to the detached paragraph; RestoreParagraph relies on this, as it
    // passes no positions back.
    removed->AfterRemove(first, last, log);
    // The first follower now sits at `index`, so the shift starts there and not at index + 1.
    tree.RecalcParagraphsPositionsCore(index, tree.Count() - 1, -f.length, -f.runs);
    flat.erase(flat.begin() + index);
    return removed;
  }

  // Puts a removed paragraph back where it was, as undoing its removal does.
  void RestoreParagraph(int32_t index, std::unique_ptr<CustomParagraph> p, int32_t runs) {
    // The run count comes from the caller because the list entry is already gone, while the length
    // is still in the paragraph.
    CustomParagraph* raw = tree.Insert(index, std::move(p));
    raw->AfterUndoRemove();
    tree.RecalcParagraphsPositionsCore(index + 1, tree.Count() - 1, raw->Length(), runs);
    flat.insert(flat.begin() + index, {raw, raw->Length(), runs});
  }

  // Text or runs added to (or taken from) one paragraph, as the piece table's paragraph delta.
  void ChangeParagraph(int32_t index, int32_t delta_length, int32_t delta_runs) {
    CustomParagraph* p = flat[index].paragraph;
    p->SetLength(p->Length() + delta_length);
    // Only the last run moves; the paragraph's own start stays, and the followers take both deltas
    // below.
    p->SetRelativeLastRunIndexWithoutCheck(p->LastRunIndex() + delta_runs);
    tree.RecalcParagraphsPositionsCore(index + 1, tree.Count() - 1, delta_length, delta_runs);
    flat[index].length += delta_length;
    flat[index].runs += delta_runs;
  }

  // Several run splits in ascending paragraphs with the paragraph shifts deferred, as the piece
  // table does while it splits runs by font coverage.
  void MultipleRunSplit(std::vector<int32_t> paragraphs) {
    // Each split adds one run, and the shift owed to later paragraphs grows as the loop advances.
    // For paragraphs 1 and 3 of five, 0 to 1 shift by 0, 2 to 3 by 1, and 4 by 2. Indexes must
    // ascend without repeats, or a range would be shifted twice or missed.
    tree.OnBeginMultipleRunSplit();
    int32_t last_shifted = -1;
    int32_t pending_runs = 0;
    for (int32_t index : paragraphs) {
      // Brings this paragraph up to date before its last run is read and raised by one.
      tree.RecalcParagraphsPositionsCore(last_shifted + 1, index, 0, pending_runs);
      CustomParagraph* p = flat[index].paragraph;
      p->SetRelativeLastRunIndexWithoutCheck(p->LastRunIndex() + 1);
      flat[index].runs += 1;
      last_shifted = index;
      pending_runs += 1;
    }
    tree.RecalcParagraphsPositionsCore(last_shifted + 1, tree.Count() - 1, 0, pending_runs);
    tree.OnEndMultipleRunSplit();
  }

  // Paragraphs of the given lengths and run counts added after the last through an appender, as
  // a bulk load does.
  void AppendParagraphs(const std::vector<std::pair<int32_t, int32_t>>& sizes) {
    int32_t log = 0;
    int32_t run = 0;
    for (const FlatParagraph& f : flat) {
      log += f.length;
      run += f.runs;
    }
    // Nothing follows an appended paragraph, so no shift is needed; its absolute positions go
    // straight into Append.
    IndexedTree::Appender appender(tree);
    for (const auto& [length, runs] : sizes) {
      auto owned = std::make_unique<CustomParagraph>(nullptr);
      owned->SetLength(length);
      CustomParagraph* p = appender.Append(std::move(owned), run, run + runs - 1, log);
      flat.push_back({p, length, runs});
      log += length;
      run += runs;
    }
  }

  void Verify(uint32_t seed, int step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
    // The ASSERT macros leave only this method, so callers test HasFatalFailure to stop.
    ASSERT_NO_THROW(tree.Check());
    ASSERT_EQ(tree.Count(), static_cast<int32_t>(flat.size()));
    int32_t log = 0;
    int32_t run = 0;
    for (int32_t i = 0; i < tree.Count(); ++i) {
      CustomParagraph* p = tree.GetItem(i);
      ASSERT_EQ(p, flat[i].paragraph) << "paragraph " << i;
      ASSERT_EQ(p->Index(), i);
      ASSERT_EQ(p->LogPosition(), log) << "paragraph " << i;
      ASSERT_EQ(p->FirstRunIndex(), run) << "paragraph " << i;
      ASSERT_EQ(p->LastRunIndex(), run + flat[i].runs - 1) << "paragraph " << i;
      // The first and last position of a paragraph must both find it, which catches boundaries
      // that are off by one.
      ASSERT_EQ(tree.SearchByLogPosition(log), i);
      ASSERT_EQ(tree.SearchByLogPosition(log + flat[i].length - 1), i);
      log += flat[i].length;
      run += flat[i].runs;
    }
    if (tree.Count() > 0) {
      // A position past the end gives -Count - 1, so three paragraphs give -4.
      ASSERT_EQ(tree.SearchByLogPosition(log), -tree.Count() - 1);
    }
  }

  CustomParagraphCollection tree;
  std::vector<FlatParagraph> flat;
};

TEST(ParagraphIndexTree, RandomEditsMatchAFlatList) {
  // Nodes of 4 fill up and split far sooner than nodes of 16, giving deeper trees from the same
  // number of edits.
  for (int32_t max_children : {4, 16}) {
    std::random_device device;
    // Differs on each run; Verify puts it in the failure trace, so a failing sequence can be
    // repeated by fixing it here.
    const uint32_t seed = device();
    std::mt19937 rng(seed);
    auto pick = [&](int32_t lo, int32_t hi) {
      return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    TreeModel m(max_children);
    std::vector<std::pair<int32_t, std::unique_ptr<CustomParagraph>>> removed;
    for (int step = 0; step < 4000; ++step) {
      int32_t count = m.tree.Count();
      // Out of ten values, four insert, two remove, two change a paragraph and two split runs.
      // Below three paragraphs it always inserts.
      int action = pick(0, 9);
      if (count < 3 || action <= 3) {
        m.InsertParagraph(pick(0, count), pick(1, 40), pick(1, 5));
      } else if (action <= 5) {
        int32_t index = pick(0, count - 1);
        int32_t runs = m.flat[index].runs;
        auto p = m.RemoveParagraph(index);
        if (pick(0, 1)) {
          m.RestoreParagraph(index, std::move(p), runs);
        } else if (count > 200) {
          // keep the tree from growing without bound
        }
      } else if (action <= 7) {
        int32_t index = pick(0, count - 1);
        // The lower bound leaves at least one character, and the next line at least one run: a
        // length of 5 can shrink by 4 at most.
        int32_t dl = pick(-m.flat[index].length + 1, 30);
        int32_t dr = pick(-m.flat[index].runs + 1, 3);
        m.ChangeParagraph(index, dl, dr);
      } else {
        std::vector<int32_t> paragraphs;
        for (int32_t i = 0; i < count; i += pick(1, 7)) paragraphs.push_back(i);
        m.MultipleRunSplit(paragraphs);
      }
      // Bulk removal holds the size near 600 and exercises shrinking of a large tree.
      if (m.tree.Count() > 600) {
        for (int i = 0; i < 200; ++i) m.RemoveParagraph(pick(0, m.tree.Count() - 1));
      }
      // A full comparison visits each paragraph, so it runs on every seventh step and on each of
      // the last 49.
      if (step % 7 == 0 || step > 3950) {
        m.Verify(seed, step);
        if (HasFatalFailure()) return;
      }
    }
    // Empty the tree completely: the last removal leaves an empty root leaf.
    while (m.tree.Count() > 0) m.RemoveParagraph(pick(0, m.tree.Count() - 1));
    m.Verify(seed, -1);
    EXPECT_EQ(m.tree.First(), nullptr);
    // Same rule as past the end: with a count of 0 it gives -1.
    EXPECT_EQ(m.tree.SearchByLogPosition(0), -1);
  }
}

// Appending continues whatever tree there is: an empty one, one emptied by removals, a single
// leaf, a full leaf or root, a deep tree; the tree then takes every other edit.
TEST(ParagraphIndexTree, AppendedParagraphsMatchAFlatList) {
  struct Case {
    int32_t max_children;
    int32_t before;  // paragraphs inserted at random places first
    bool emptied;    // and removed again
    int32_t appended;
  };
  const Case cases[] = {
      {16, 0, false, 1},   {16, 0, false, 500}, {16, 1, true, 300},    {16, 1, false, 14},
      {16, 15, false, 40}, {16, 16, false, 40}, {16, 300, false, 600}, {4, 0, false, 200},
      {4, 3, false, 1},    {4, 4, false, 50},   {4, 120, false, 200},  {4, 50, true, 100},
  };
  for (const Case& c : cases) {
    // Fixed by the row, so each run repeats the same edits; {16, 300} gives 16300.
    const uint32_t seed = static_cast<uint32_t>(c.max_children * 1000 + c.before);
    std::mt19937 rng(seed);
    auto pick = [&](int32_t lo, int32_t hi) {
      return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    TreeModel m(c.max_children);
    for (int32_t i = 0; i < c.before; ++i)
      m.InsertParagraph(pick(0, m.tree.Count()), pick(1, 40), pick(1, 5));
    // Keeps removed paragraphs alive until the row is done.
    std::vector<std::unique_ptr<CustomParagraph>> removed;
    while (c.emptied && m.tree.Count() > 0)
      removed.push_back(m.RemoveParagraph(pick(0, m.tree.Count() - 1)));
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (int32_t i = 0; i < c.appended; ++i) sizes.emplace_back(pick(1, 40), pick(1, 5));
    m.AppendParagraphs(sizes);
    m.Verify(seed, 0);
    if (HasFatalFailure()) return;
    for (int step = 1; step <= 300; ++step) {
      const int32_t count = m.tree.Count();
      const int action = pick(0, 2);
      if (action == 0 || count < 2) {
        m.InsertParagraph(pick(0, count), pick(1, 40), pick(1, 5));
      } else if (action == 1) {
        removed.push_back(m.RemoveParagraph(pick(0, count - 1)));
      } else {
        const int32_t index = pick(0, count - 1);
        m.ChangeParagraph(index, pick(-m.flat[index].length + 1, 30),
                          pick(-m.flat[index].runs + 1, 3));
      }
    }
    m.Verify(seed, 300);
    if (HasFatalFailure()) return;
  }
}

TEST(ParagraphIndexTree, SeventeenthParagraphSplitsTheRootLeaf) {
  TreeModel m(16);
  for (int i = 0; i < 16; ++i) m.InsertParagraph(i, 2, 1);
  // Searching backwards from 0 tests for a prefix: one opening bracket followed directly by
  // numbers means that the root is still a leaf.
  EXPECT_EQ(m.tree.ToString().rfind(u"+0,0,0:(0,0", 0), 0u);
  // The right leaf then starts at offsets 9, 9, 19: nine paragraphs, nine runs and 8 * 2 + 3 = 19
  // positions lie before it.
  m.InsertParagraph(8, 3, 1);  // relative index 8 of a full leaf: end of the left leaf
  m.Verify(0, 0);
  // The new root holds a left leaf of 9 (8 + the new one) and a right leaf of 8.
  EXPECT_EQ(m.tree.ToString(),
            u"+0,0,0:(+0,0,0:(0,0,1,2,2,4,3,6,4,8,5,10,6,12,7,14,8,16),"
            u"+9,9,19:(0,0,1,2,2,4,3,6,4,8,5,10,6,12,7,14))");
}

TEST(ParagraphIndexTree, RemovingTheOnlyParagraphHandsItBack) {
  CustomParagraphCollection tree(16);
  auto owned = std::make_unique<CustomParagraph>(nullptr);
  CustomParagraph* raw = owned.get();
  tree.Insert(0, std::move(owned));
  raw->SetLength(1);
  raw->SetRelativeFirstRunIndex(0);
  raw->SetRelativeLastRunIndex(0);
  raw->SetRelativeLogPosition(0);
  std::unique_ptr<CustomParagraph> back = tree.RemoveAt(0);
  // The caller owns it now (ASan reports a double free or a leak otherwise).
  EXPECT_EQ(back.get(), raw);
  EXPECT_FALSE(back->IsInTree());
  // Outside a tree there is no position to compute, and -1 says so without throwing.
  EXPECT_EQ(back->LogPosition(), -1);
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_EQ(tree.First(), nullptr);
  EXPECT_NO_THROW(tree.Check());
}

TEST(ParagraphIndexTree, ErrorsNameTheirArgument) {
  TreeModel m(16);
  m.InsertParagraph(0, 5, 1);
  CustomParagraph* p = m.tree.GetItem(0);
  // Returns a marker text when nothing is thrown, so a missing exception fails the comparison.
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const RichEditException& e) {
      return e.Message();
    }
    return std::u16string(u"no exception");
  };
  EXPECT_EQ(message([&] { m.tree.GetItem(-1); }), u"'-1' is not a valid value for 'Index'");
  EXPECT_EQ(message([&] { p->SetRelativeLastRunIndex(-2); }),
            u"'-2' is not a valid value for 'runIndex'");
  EXPECT_EQ(message([&] { p->SetRelativeLogPosition(-3); }),
            u"'-3' is not a valid value for 'logPosition'");
  CustomParagraph outside(nullptr);
  // Asking a detached paragraph for its run index throws, unlike asking for its log position.
  EXPECT_EQ(message([&] { outside.FirstRunIndex(); }), u"An internal error occurred");
  EXPECT_EQ(outside.LogPosition(), -1);
  EXPECT_EQ(m.tree.SearchByLogPosition(-1), -1);
  EXPECT_EQ(m.tree.SearchByLogPosition(0), 0);
  // The only paragraph covers 0 to 4, so 5 is past the end: -1 - 1 = -2.
  EXPECT_EQ(m.tree.SearchByLogPosition(5), -2);
}

}  // namespace
}  // namespace qw
