/*
 * Drives the model's selection over the text "one¶two¶" and checks where its items lie afterwards.
 * Select() builds the item list and Items() reads it back as plain pairs, so a test states its
 * starting and expected ranges in one notation. The item added last is the active one, and the
 * selection's own setters, Start() and End() work on it. Edits go through the main piece table,
 * and the selection follows them without being told by the test.
 */
#include "model/story/selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "model/core/paragraph_base.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;  // (start, end) per item, oldest first

class SelectionTest : public ::testing::Test {
 protected:
  // "one¶two¶": o0 n1 e2 ¶3 t4 w5 o6 ¶7
  void SetUp() override {
    SetDocumentPlainText(*model_, u"one\r\ntwo", DocumentModelChangeType::LoadNewDocument);
  }
  // A failed cast to a reference throws std::bad_cast, so a model holding another kind of
  // selection stops the test here instead of yielding a null pointer.
  qw::Selection& Sel() { return dynamic_cast<qw::Selection&>(model_->Selection()); }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  Ranges Items() {
    Ranges out;
    for (int32_t i = 0; i < Sel().Count(); ++i)
      out.emplace_back(Sel().GetItem(i)->Start(), Sel().GetItem(i)->End());
    return out;
  }
  // Drops to one item, gives it ranges[0], then adds an item per further range, which leaves the
  // last range active. The list must not be empty, since ranges[0] is read unchecked. A pair such
  // as {6, 4} makes an item that runs backwards.
  void Select(Ranges ranges) {
    Sel().ClearMultiSelection();
    Sel().SetInterval(ranges[0].first, ranges[0].second);
    for (size_t i = 1; i < ranges.size(); ++i) {
      Sel().BeginMultiSelection(&Main());
      Sel().SetInterval(ranges[i].first, ranges[i].second);
    }
  }
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(SelectionTest, FollowsTypingEnterAndDeletionAndUndoRedoRestoreIt) {
  Select({{1, 2}, {4, 7}});  // "n" and "two"
  struct Step {
    const char* what;
    std::function<void(PieceTable&)> edit;
    Ranges expected;
  };
  // The steps build on each other. Two letters at 0 shift both items by 2. The "!" goes in exactly
  // at the end 9, which moves to 10, so the active item grows. Enter at 3 pushes even the start at
  // 3 on to 4. Deleting 3 characters from 2 swallows the item {4, 5} and pulls {7, 11} back to {4,
  // 8}.
  const std::vector<Step> steps = {
      {"type before both", [](PieceTable& m) { m.InsertText(0, u"xy"); }, {{3, 4}, {6, 9}}},
      {"type at the caret end", [](PieceTable& m) { m.InsertText(9, u"!"); }, {{3, 4}, {6, 10}}},
      {"Enter inside the first word",
       [](PieceTable& m) { m.InsertParagraph(3); },
       {{4, 5}, {7, 11}}},
      {"delete across a paragraph mark",
       [](PieceTable& m) { m.DeleteContent(2, 3); },
       {{4, 8}}},  // the first item, emptied, is cleared when the edit ends
  };
  // history[0] is the state before any edit and history[i + 1] the state after step i, so undoing
  // step i must lead to history[i].
  std::vector<Ranges> history = {Items()};
  for (const Step& step : steps) {
    step.edit(Main());
    EXPECT_EQ(Items(), step.expected) << step.what;
    history.push_back(Items());
  }
  // The comparison covers the active item alone; whether undo brings the cleared first item back
  // is left open. The test i-- > 0 compares before it decrements, which lets an unsigned index
  // count down to 0 and stop.
  for (size_t i = steps.size(); i-- > 0;) {
    model_->Undo();
    EXPECT_EQ(Sel().Start(), history[i].back().first) << "undo " << steps[i].what;
    EXPECT_EQ(Sel().End(), history[i].back().second) << "undo " << steps[i].what;
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    model_->Redo();
    EXPECT_EQ(Sel().Start(), history[i + 1].back().first) << "redo " << steps[i].what;
    EXPECT_EQ(Sel().End(), history[i + 1].back().second) << "redo " << steps[i].what;
  }
}

TEST_F(SelectionTest, RaisesOneChangedPerUpdateAndNoneForAnotherStory) {
  int changed = 0;
  Sel().Changed().Add([&](CustomSelection*, const EventArgs&) { ++changed; });
  // Both ends move inside the bracket, yet the count stays 0 until EndUpdate() reports them
  // together. The later SetEnd(5), outside a bracket, reports at once.
  Sel().BeginUpdate();
  Sel().SetStart(1);
  Sel().SetEnd(3);
  EXPECT_EQ(changed, 0);
  Sel().EndUpdate();
  EXPECT_EQ(changed, 1);
  Sel().SetEnd(5);
  EXPECT_EQ(changed, 2);
  // A notification for another story moves nothing.
  Sel().OnRunInserted({.piece_table = nullptr, .new_run_index = 0, .length = 10});
  EXPECT_EQ(Sel().End(), 5);
}

TEST_F(SelectionTest, SettingEndsMergesWithOlderItems) {
  struct Case {
    const char* what;
    Ranges before;
    bool set_end;
    int32_t value;
    Ranges after;
  };
  // The two ends are treated differently. An end landing strictly inside an older item, 5 within 4
  // to 7, swallows it, while an end of 4 merely touches it. A start landing inside an older item,
  // 2 within 1 to 3, leaves both items overlapping; the older one goes when it is covered whole,
  // as 1 to 2 is by 0 to 4.
  const Case cases[] = {
      {"end into an older item removes it", {{4, 7}, {0, 1}}, true, 5, {{0, 5}}},
      {"end on an older item's boundary keeps it", {{4, 7}, {0, 1}}, true, 4, {{4, 7}, {0, 4}}},
      {"start covering an older item removes it", {{1, 2}, {3, 4}}, false, 0, {{0, 4}}},
      {"start partly overlapping keeps it", {{1, 3}, {2, 4}}, false, 2, {{1, 3}, {2, 4}}},
      {"start partly overlapping keeps it (back)", {{1, 3}, {5, 4}}, false, 2, {{1, 3}, {2, 4}}},
  };
  for (const Case& c : cases) {
    Select(c.before);
    if (c.set_end)
      Sel().SetEnd(c.value);
    else
      Sel().SetStart(c.value);
    EXPECT_EQ(Items(), c.after) << c.what;
  }
}

TEST_F(SelectionTest, UnselectCutsTheRangeOutOfEveryItem) {
  struct Case {
    const char* what;
    Ranges before;
    int32_t from, to;
    Ranges after;
  };
  // What lies between from and to is cut out: 2 to 4 taken from {0, 7} leaves {0, 2} and {4, 7}.
  // An item that would vanish is removed if others remain; a lone item instead becomes a caret at
  // from, here 1, because the list needs an item.
  const Case cases[] = {
      {"strictly inside splits, tail added last", {{0, 7}}, 2, 4, {{0, 2}, {4, 7}}},
      {"covering the tail", {{0, 4}}, 2, 6, {{0, 2}}},
      {"covering the head", {{2, 6}}, 0, 4, {{4, 6}}},
      {"wholly before or after leaves it", {{2, 4}}, 5, 7, {{2, 4}}},
      {"an item within the range goes", {{0, 1}, {2, 4}}, 2, 5, {{0, 1}}},
      {"the only item within the range collapses", {{2, 4}}, 1, 5, {{1, 1}}},
  };
  for (const Case& c : cases) {
    Select(c.before);
    Sel().Unselect(c.from, c.to);
    EXPECT_EQ(Items(), c.after) << c.what;
  }
}

TEST_F(SelectionTest, MultiSelectionHousekeeping) {
  Select({{0, 0}, {2, 4}, {5, 5}});
  // Generations count from 0, so the third item has number 2.
  EXPECT_EQ(Sel().SelectionGeneration(), 2);
  EXPECT_EQ(Sel().ActiveSelection()->Generation(), 2);
  Sel().ClearOutdatedItems();
  EXPECT_EQ(Items(), (Ranges{{2, 4}}));  // the empty active caret went; the one before is active
  Sel().ClearOutdatedItems();
  EXPECT_EQ(Items(), (Ranges{{2, 4}}));

  Select({{6, 6}});
  Sel().ClearOutdatedItems();  // a single empty item stays
  EXPECT_EQ(Items(), (Ranges{{6, 6}}));
  // For a caret this is its own position; for a range it is the last position covered, one before
  // the end, so 4 to 6 gives 5.
  EXPECT_EQ(Sel().NormalizedVirtualEnd(), 6);
  Sel().SetStart(4);
  EXPECT_EQ(Sel().NormalizedVirtualEnd(), 5);

  Select({{0, 1}, {6, 4}, {2, 3}});
  Sel().ClearMultiSelection(1);  // keeps item 0 and the active item
  EXPECT_EQ(Items(), (Ranges{{0, 1}, {2, 3}}));
  // The count of generations starts over although two items remain, so it cannot be taken for the
  // item count less one.
  EXPECT_EQ(Sel().SelectionGeneration(), 0);
  // Sorting turns the backward item round: 6 to 4 is listed as from 4 with length 2, after the
  // item at 0. The selection's own order is untouched, which is why Delete(0) below removes {6,
  // 4}.
  Select({{6, 4}, {0, 1}});
  const SelectionRangeCollection sorted = Sel().GetSortedSelectionCollection();
  ASSERT_EQ(sorted.Count(), 2);
  EXPECT_EQ(sorted.GetItem(0).from, 0);
  EXPECT_EQ(sorted.GetItem(1).from, 4);
  EXPECT_EQ(sorted.GetItem(1).length, 2);
  Sel().Delete(0);
  EXPECT_EQ(Items(), (Ranges{{0, 1}}));
  EXPECT_THROW(Sel().Delete(0), ListIndexError);  // the list is never left empty
}

TEST_F(SelectionTest, SelectedParagraphs) {
  ParagraphBaseCollection& paragraphs = Main().Paragraphs();
  struct Case {
    Ranges ranges;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {{{4, 4}}, {1}},  // a caret at a paragraph start: that paragraph
      {{{0, 4}}, {0}},  // ends right after the mark: not the next one
      {{{2, 5}}, {0, 1}},
      {{{0, 1}, {1, 2}}, {0, 0}},  // selected twice, listed twice
  };
  for (const Case& c : cases) {
    Select(c.ranges);
    std::vector<int32_t> got;
    // The result holds pointers, so each is matched by identity against the story's collection to
    // get an index that can be compared.
    for (ParagraphBase* p : Sel().GetSelectedParagraphs()) {
      for (int32_t i = 0; i < paragraphs.Count(); ++i)
        if (paragraphs.GetItemBase(i) == p) got.push_back(i);
    }
    EXPECT_EQ(got, c.expected);
  }
}

// An update that adds an item must still unlock the item it locked, or that item would never
// raise Changed again.
TEST_F(SelectionTest, AnUpdateUnlocksTheItemItLockedEvenAfterAnItemWasAdded) {
  SelectionItem* first = Sel().ActiveSelection();
  // The lock falls on the item that is active now; by EndUpdate() another item is active, so
  // unlocking whichever is active then would miss this one.
  Sel().BeginUpdate();
  Sel().BeginMultiSelection(&Main());
  Sel().SetInterval(5, 6);
  Sel().EndUpdate();
  EXPECT_FALSE(first->IsUpdateLocked());
  EXPECT_FALSE(Sel().ActiveSelection()->IsUpdateLocked());
  int changed = 0;
  Sel().Changed().Add([&](CustomSelection*, const EventArgs&) { ++changed; });
  first->SetEnd(2);
  EXPECT_EQ(changed, 1);
}

TEST_F(SelectionTest, AnEmptyItemExpandsToTheWordAroundItWhenAllowed) {
  Main().InsertText(0, u"hello ");  // "hello one¶two¶"
  Select({{2, 2}});
  SelectionItem& item = *Sel().ActiveSelection();
  EXPECT_EQ(item.CalculateStartPosition(false).LogPosition(), 2);
  EXPECT_EQ(item.CalculateEndPosition(false).LogPosition(), 2);
  EXPECT_EQ(item.CalculateStartPosition(true).LogPosition(), 0);
  EXPECT_EQ(item.CalculateEndPosition(true).LogPosition(), 6);  // a word keeps its trailing space
  // Select() refills the item already there, so the reference taken above still reads the new
  // range. A range that is not empty is not widened to words even when that is allowed; its ends
  // just come back in order, 1 and 4.
  Select({{4, 1}});
  EXPECT_EQ(item.CalculateStartPosition(true).LogPosition(), 1);
  EXPECT_EQ(item.CalculateEndPosition(true).LogPosition(), 4);
}

TEST_F(SelectionTest, FollowsTheActiveStory) {
  auto* note = static_cast<PieceTable*>(model_->Stories().CreateFootNote()->PieceTable());
  model_->SetActivePieceTable(note);
  EXPECT_EQ(Sel().PieceTable(), note);
  // Null stands for the main story here, not for having no active story.
  model_->SetActivePieceTable(nullptr);
  EXPECT_EQ(Sel().PieceTable(), &Main());
}

TEST_F(SelectionTest, EmptySelectionStaysAtZeroAndIsSilent) {
  model_->Selections().SwitchToEmpty();
  // Fetched after the switch, because the model now hands out a different selection.
  auto& empty = dynamic_cast<qw::Selection&>(model_->Selection());
  int changed = 0;
  empty.Changed().Add([&](CustomSelection*, const EventArgs&) { ++changed; });
  empty.SetStart(3);
  empty.SetEnd(5);
  Main().InsertText(0, u"abc");
  EXPECT_EQ(empty.Start(), 0);
  EXPECT_EQ(empty.End(), 0);
  EXPECT_EQ(changed, 0);
  model_->Selections().SwitchToNormal();
}

}  // namespace
}  // namespace qw
