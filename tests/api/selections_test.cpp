// The document's selection as a list of ranges: adding (merged, cut to the story, split at table
// rows and cells, checked against what is selected and the table rules), deleting, unselecting
// and collapsing, each refused request leaving the selection and the undo history as they were.
#include "api/selections.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/sections.h"
#include "api/tables.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;
using testing_support::MessageOf;

using Spans = std::vector<Span>;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;  // start and end

constexpr std::u16string_view kIntersectsCurrent =
    u"Current selection and the specified selection intersect.";
constexpr std::u16string_view kCellCut = u"Partially selected cells are not allowed.";

// "Intro", a 3 × 3 table whose cells hold "ab", then "Outro": the cell in row r, column c starts
// at 6 + 9r + 3c, the table ends at 33, the final mark is at 38.
class DocumentApiSelections : public ::testing::Test {
 public:  // the case tables reach the helpers through the fixture
  // A new table holds one paragraph mark per cell, so cell n starts at 6 + n. The cells are filled
  // from the last to the first, as text put into a cell moves every later one. The asserts pin the
  // positions that the case tables give as numbers.
  void SetUp() override {
    Api().Tables()->Add(Api().CreatePosition(6), 3, 3);
    for (int32_t cell = 8; cell >= 0; --cell)
      Api().InsertText(Api().CreatePosition(6 + cell), u"ab");
    doc.Model().History().Clear();
    ASSERT_EQ(Cell(0, 0), 6);
    ASSERT_EQ(Cell(2, 2), 30);
    ASSERT_EQ(doc.Text(), u"Intro\rab\rab\rab\rab\rab\rab\rab\rab\rab\rOutro");
  }

  IRichEditDocument& Api() { return doc.Api(); }
  std::shared_ptr<IRichEditSelectionCollection> Selections() { return doc.Native().Selections(); }
  Table& ModelTable() const { return *TablesOf(doc.Story()).GetTable(0); }
  // The log position where a cell of the table starts.
  int32_t Cell(int32_t row, int32_t column) const {
    const TableCell& cell = *ModelTable().Rows().GetItem(row)->GetCell(column);
    return doc.Story().Paragraphs()[cell.StartParagraphIndex()]->LogPosition();
  }
  void Continue(int32_t row, int32_t column) {
    ModelTable().Rows().GetItem(row)->GetCell(column)->SetVerticalMerging(MergingState::Continue);
  }
  // An end before the start gives a negative length, which is how the tests make backward ranges.
  DocumentRangePtr Range(int32_t start, int32_t end) {
    return Api().CreateRange(start, end - start);
  }
  std::vector<DocumentRangePtr> Ranges(const Pairs& spans) {
    std::vector<DocumentRangePtr> ranges;
    for (const auto& [start, end] : spans) ranges.push_back(Range(start, end));
    return ranges;
  }
  // Every item read through the collection.
  Spans Items() {
    Spans items;
    for (int32_t i = 0; i < Selections()->Count(); ++i)
      items.push_back(SpanOf(Selections()->GetItem(i)));
    return items;
  }
  void Select(const Pairs& spans) { Selections()->Add(Ranges(spans)); }
  // The history's index is -1 when it has just been cleared, so one more is the count of steps.
  int32_t Steps() const { return doc.Model().History().CurrentIndex() + 1; }

  ApiDocument doc{u"Intro\rOutro"};
};

TEST_F(DocumentApiSelections, AddedRangesAreNormalizedIntoItems) {
  // Ranges are given as start and end, the expected items as start and length. The ranges come
  // from a function of the fixture so that a case can ask the table for its cell positions.
  struct Case {
    const char* name;
    std::function<Pairs(DocumentApiSelections&)> ranges;
    Spans items;
  };
  const std::vector<Case> cases = {
      {"touching ranges merge",
       [](auto&) -> Pairs {
         // The ranges share the boundary 2 but no character, so they join instead of counting as
         // an intersection.
         return {{0, 2}, {2, 4}};
       },
       {{0, 4}}},
      {"unsorted, backward and empty ranges",
       [](auto&) -> Pairs {
         // 4 to 3 turns round to 3 to 4, the empty 3 to 3 is dropped, 2 to 0 becomes 0 to 2, and
         // the items come out in story order.
         return {{4, 3}, {3, 3}, {2, 0}};
       },
       {{0, 2}, {3, 1}}},
      {"past the end is cut to the last paragraph's range end",
       [](auto&) -> Pairs {
         // The final mark at 38 is included, so the end is cut to 39 and the length is 4.
         return {{35, 60}};
       },
       {{35, 4}}},
      {"before the story's start is taken from its start",
       [](auto&) -> Pairs {
         return {{-3, 2}};
       },
       {{0, 2}}},
      {"inside one cell stays whole",
       [](auto& t) -> Pairs {
         return {{t.Cell(1, 1) + 1, t.Cell(1, 1) + 2}};
       },
       {{19, 1}}},
      {"a whole cell and text of the next: two items",
       [](auto&) -> Pairs {
         // The range starts at a cell's start, which lets it end inside the next cell; the same
         // end with a start at 7 is refused in the test below.
         return {{6, 10}};
       },
       {{6, 3}, {9, 1}}},
      {"two cells of two rows make one block of two items",
       [](auto& t) -> Pairs {
         // 6 to 12 and 15 to 21 take the first two columns of rows 0 and 1. The items stay apart
         // because the third cell of row 0, 12 to 15, lies between them.
         return {{t.Cell(0, 0), t.Cell(0, 2)}, {t.Cell(1, 0), t.Cell(1, 2)}};
       },
       {{6, 6}, {15, 6}}},
      {"whole rows of the table are one item per row",
       [](auto& t) -> Pairs {
         return {{t.Cell(0, 0), t.Cell(2, 0)}};
       },
       {{6, 9}, {15, 9}}},
      {"from before the table into its second row: before the table and per row",
       [](auto& t) -> Pairs {
         return {{2, t.Cell(2, 0)}};
       },
       {{2, 4}, {6, 9}, {15, 9}}},
      {"from the table into the text after it: per row and after the table",
       [](auto& t) -> Pairs {
         return {{t.Cell(1, 0), 35}};
       },
       {{15, 9}, {24, 9}, {33, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the items of the case before would still be selected and the new ranges could
    // intersect them.
    Selections()->Clear();
    Select(c.ranges(*this));
    EXPECT_EQ(Items(), c.items);
    EXPECT_EQ(Steps(), 0);
  }
}

TEST_F(DocumentApiSelections, RefusedAddsNameTheFaultAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(DocumentApiSelections&)> prepare;
    std::function<std::vector<DocumentRangePtr>(DocumentApiSelections&)> ranges;
    std::u16string_view message;
  };
  const auto one = [](int32_t start, int32_t end) {
    return [=](DocumentApiSelections& t) { return t.Ranges({{start, end}}); };
  };
  const auto none = [](DocumentApiSelections&) {};
  // Each case breaks one rule and expects the message for it. For the last two, 15 to 21 covers
  // cells (1, 0) and (1, 1), so a continued merge in the first or the second is met at the first
  // or the last cell of the range.
  const std::vector<Case> cases = {
      {"no ranges", none, [](auto&) { return std::vector<DocumentRangePtr>{}; },
       u"Cannot add an empty collection."},
      {"a missing range", none, [](auto&) { return std::vector<DocumentRangePtr>{nullptr}; },
       u"Cannot add an empty collection."},
      {"only empty ranges", none,
       [](auto& t) {
         return t.Ranges({{1, 1}, {3, 3}});
       },
       u"The selection should contain at least one character."},
      {"overlapping the selection",
       [](auto& t) {
         t.Select({{1, 4}});
       },
       one(3, 5), kIntersectsCurrent},
      {"covering the selection",
       [](auto& t) {
         t.Select({{1, 4}});
       },
       one(0, 5), kIntersectsCurrent},
      {"overlapping each other", none,
       [](auto& t) {
         return t.Ranges({{0, 3}, {2, 5}});
       },
       u"Specified selections intersect."},
      {"mid-cell into the next cell", none, one(7, 10), kCellCut},
      {"starting at a cell that continues a merge", [](auto& t) { t.Continue(1, 0); }, one(15, 21),
       u"The first cell in the selected range continues the vertical merge, which is not allowed "
       u"in a selection collection."},
      {"ending at a cell that continues a merge", [](auto& t) { t.Continue(1, 1); }, one(15, 21),
       u"The last cell in the selected range continues the vertical merge, which is not allowed "
       u"in a selection collection."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Selections()->Clear();
    // Merge states set by an earlier case are taken back first, since the same table serves them
    // all.
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t col = 0; col < 3; ++col)
        ModelTable().Rows().GetItem(r)->GetCell(col)->SetVerticalMerging(MergingState::None);
    c.prepare(*this);
    const Spans before = Items();
    const int32_t steps = Steps();
    EXPECT_EQ(MessageOf<InvalidOperation>([&] { Selections()->Add(c.ranges(*this)); }), c.message);
    EXPECT_EQ(Items(), before);
    EXPECT_EQ(Steps(), steps);
  }
}

TEST_F(DocumentApiSelections, AddingReplacesACaretAndReturnsTheLastIndex) {
  // A caret counts as one item of length zero. The first Add takes its place and so returns 0; the
  // second joins a real selection and returns 1.
  Api().SetCaretPosition(Api().CreatePosition(3));
  EXPECT_EQ(Selections()->Count(), 1);
  EXPECT_EQ(Selections()->Add(Range(0, 2)), 0);
  EXPECT_EQ(Items(), (Spans{{0, 2}}));
  EXPECT_EQ(Selections()->Add(Range(35, 37)), 1);
  EXPECT_EQ(Items(), (Spans{{0, 2}, {35, 2}}));
  // The model holds them; the document's selection reads the active, last, one.
  EXPECT_EQ(SpanOf(Api().Selection()), (Span{35, 2}));
  EXPECT_EQ(Selections(), Selections());
}

TEST_F(DocumentApiSelections, BackwardItemsReadForward) {
  // Start 4 and length -3: the model's item runs backward, while the item read gives 1 to 4.
  Api().SetSelection(Range(4, 1));
  ASSERT_EQ(Selections()->Count(), 1);
  EXPECT_EQ(SpanOf(Selections()->GetItem(0)), (Span{1, 3}));
  const DocumentRangePtr item = Selections()->GetItem(0);
  EXPECT_EQ(item->Start()->ToInt(), 1);
  EXPECT_EQ(item->End()->ToInt(), 4);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)Selections()->GetItem(1); }),
            u"Index was out of range. Must be non-negative and less than the size of the "
            u"selection collection.");
}

TEST_F(DocumentApiSelections, DeleteClearAndTheirErrors) {
  const std::u16string bad_index =
      u"Index was out of range. Must be non-negative and less than the size of the selection "
      u"collection.";
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { Selections()->Delete(0); }), u"Cannot remove caret.");
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { Selections()->Delete(1); }), bad_index);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { Selections()->Delete(-1); }), bad_index);

  Select({{1, 3}});
  Selections()->Delete(0);
  // With its only item deleted, the selection falls back to a caret at that item's start.
  EXPECT_EQ(Items(), (Spans{{1, 0}}));

  // The caret at 1 lies inside 0 to 2 but is replaced, not counted as an intersection.
  Select({{0, 2}, {3, 4}, {35, 37}});
  Selections()->Delete(1);
  EXPECT_EQ(Items(), (Spans{{0, 2}, {35, 2}}));
  // This joins the two items already there, so Clear has three to collapse; the caret lands at 0,
  // the first one's start.
  Select({{3, 4}});
  Selections()->Clear();
  EXPECT_EQ(Items(), (Spans{{0, 0}}));
  EXPECT_EQ(Steps(), 0);
}

TEST_F(DocumentApiSelections, UnselectTakesTheRangeOutOfEveryItem) {
  struct Case {
    const char* name;
    Pairs selected;
    std::pair<int32_t, int32_t> taken;
    Spans items;
  };
  // The taken range is cut out of each item: 2 to 36 leaves 0 to 2 of the first and 36 to 38 of
  // the second. When nothing is left, a caret at 0 remains; a backward 3 to 2 acts as 2 to 3.
  const std::vector<Case> cases = {
      {"the middle of one item", {{0, 5}}, {2, 3}, {{0, 2}, {3, 2}}},
      {"over everything", {{0, 2}, {3, 5}}, {0, 39}, {{0, 0}}},
      {"the tail of one, the head of the next", {{0, 3}, {35, 38}}, {2, 36}, {{0, 2}, {36, 2}}},
      {"outside every item", {{0, 2}}, {3, 4}, {{0, 2}}},
      {"backward, given as is", {{0, 5}}, {3, 2}, {{0, 2}, {3, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Selections()->Clear();
    Select(c.selected);
    Selections()->Unselect(Api().CreateRange(c.taken.first, c.taken.second - c.taken.first));
    EXPECT_EQ(Items(), c.items);
  }
  EXPECT_EQ(Steps(), 0);
}

TEST_F(DocumentApiSelections, UnselectSplitsABackwardItemKeepingItsDirection) {
  // The item runs from 5 to 0. Taking out 2 to 3 leaves 3 to 5 and 0 to 2, listed in the item's
  // own direction, so the later piece comes first.
  Api().SetSelection(Range(5, 0));
  Selections()->Unselect(Range(2, 3));
  EXPECT_EQ(Items(), (Spans{{3, 2}, {0, 2}}));
  // The collection reads each item forward, so the direction can be seen only in the model.
  const auto& selection = static_cast<const qw::Selection&>(doc.Model().Selection());
  EXPECT_GT(selection.GetItem(0)->Start(), selection.GetItem(0)->End());
}

TEST_F(DocumentApiSelections, UnselectOfACaretOrAnEmptyRange) {
  Api().SetCaretPosition(Api().CreatePosition(2));
  Selections()->Unselect(Range(0, 0));  // a caret: nothing to take
  EXPECT_EQ(Items(), (Spans{{2, 0}}));
  Select({{0, 3}});
  // The same kind of empty range that a caret let pass is refused once there is something
  // selected.
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { Selections()->Unselect(Range(1, 1)); }),
            u"Range cannot be empty.");
  EXPECT_EQ(Items(), (Spans{{0, 3}}));
}

TEST_F(DocumentApiSelections, UndoAndRedoDoNotTouchTheSelection) {
  Api().InsertText(Api().CreatePosition(0), u"xy");
  ASSERT_EQ(Steps(), 1);
  Select({{0, 2}, {4, 6}});
  EXPECT_EQ(Steps(), 1);
  EXPECT_TRUE(doc.Model().History().CanUndo());
  // This leaves {1,1} and {4,2}; deleting the first and clearing then run on a real selection, not
  // on a caret.
  Selections()->Unselect(Range(0, 1));
  Selections()->Delete(0);
  Selections()->Clear();
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(doc.Text().substr(0, 7), u"xyIntro");
}

TEST_F(DocumentApiSelections, AGoneDocumentIsReported) {
  const std::shared_ptr<IRichEditSelectionCollection> selections = Selections();
  doc.Native().Finalize();
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)selections->Count(); }),
            u"Error: this document is no longer valid");
  // The document is put back into use before the fixture destroys it.
  doc.Native().Reinitialize();
}

// Added ranges of one request as items, or the message of the refusal.
std::string ItemsOrMessage(IRichEditSelectionCollection& selections, IRichEditSubDocument& story,
                           int32_t start, int32_t end) {
  // The previous case's items could otherwise intersect the new range.
  selections.Clear();
  try {
    selections.Add(std::vector<DocumentRangePtr>{story.CreateRange(start, end - start)});
  } catch (const InvalidOperation& error) {
    // A refusal comes back as text in place of the items, so one expected string serves both
    // outcomes.
    return error.what();
  }
  std::string items;
  for (int32_t i = 0; i < selections.Count(); ++i) {
    const Span span = SpanOf(selections.GetItem(i));
    items += "{" + std::to_string(span.start) + "," + std::to_string(span.length) + "}";
  }
  return items;
}

TEST(DocumentApiSelectionTables, NestedAndSideBySideTablesAreSplitPerRowOfTheirLevel) {
  // "Intro", table A (2 × 2) whose first cell holds a 2 × 2 table and then its own paragraph,
  // "Mid", table B (2 × 2), "Outro". Every cell is one paragraph mark: the nested cells start at
  // 6, 7 (row 0) and 8, 9 (row 1); A's own cells at 6 (its first holds the nested table and the
  // paragraph at 10), 11, 12, 13; "Mid" at 14; B's cells at 18, 19, 20, 21; "Outro" at 22.
  ApiDocument doc{u"Intro\rMid\rOutro"};
  IRichEditDocument& api = doc.Api();
  // Tables go in from the back: B at 10, before "Outro", then A at 6, before "Mid", so the first
  // does not move the second's place. Position 6 is then in A's first cell, and the third table
  // nests there.
  api.Tables()->Add(api.CreatePosition(10), 2, 2);
  api.Tables()->Add(api.CreatePosition(6), 2, 2);
  api.Tables()->Add(api.CreatePosition(6), 2, 2);
  ASSERT_EQ(TablesOf(doc.Story()).Count(), 3);
  doc.Model().History().Clear();
  struct Case {
    const char* name;
    int32_t start, end;
    std::string items;
  };
  const std::string cut(kCellCut.begin(), kCellCut.end());
  // A range is split at the level that holds it whole. 6 to 10 stays in the nested table and
  // splits into its rows, while 6 to 12 reaches the end of A's first row and is one item. 8 to 11
  // leaves the nested table, so it is judged by A's cells, and there it starts in the middle of
  // one.
  for (const Case& c : {
           Case{"one nested cell", 6, 7, "{6,1}"},
           Case{"a whole nested row", 6, 8, "{6,2}"},
           Case{"two nested rows: one item per row", 6, 10, "{6,2}{8,2}"},
           Case{"a nested cell and the next row's first", 7, 9, "{7,1}{8,1}"},
           Case{"out of the nested table to the outer row's end: the outer row", 6, 12, "{6,6}"},
           Case{"from the outer cell's own paragraph on", 10, 12, cut},
           Case{"from a nested row into the outer row", 8, 11, cut},
           Case{"from before A into its second row", 2, 13, "{2,4}{6,6}{12,1}"},
           Case{"from A's second row into B's first", 12, 20, "{12,2}{14,4}{18,2}"},
           Case{"all of A, Mid and B", 6, 22, "{6,6}{12,2}{14,4}{18,2}{20,2}"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ItemsOrMessage(*doc.Native().Selections(), api, c.start, c.end), c.items);
  }
  EXPECT_FALSE(doc.Model().History().CanUndo());
}

TEST(DocumentApiSelectionTables, TheCellsAndTheEndAreTheActiveStorysOwn) {
  // A header longer than the main story: "Intro", a 2 × 2 table whose cells hold "ab" (at 6, 9,
  // 12, 15), "Outro" ending at 23.
  ApiDocument doc{u"ab"};
  IRichEditDocument& api = doc.Api();
  const auto header = api.Sections()->GetItem(0)->BeginUpdateHeader(RichEditHeaderFooterType::Odd);
  header->InsertText(header->CreatePosition(0), u"Intro\rOutro");
  header->Tables()->Add(header->CreatePosition(6), 2, 2);
  for (int32_t cell = 3; cell >= 0; --cell)
    header->InsertText(header->CreatePosition(6 + cell), u"ab");
  // The collection works on the active story, so the header is made active. The main story has
  // only two characters: limits or tables taken from it would not give the items expected below.
  doc.Model().SetActivePieceTable(&dynamic_cast<NativeSubDocument&>(*header).PieceTable());
  struct Case {
    const char* name;
    int32_t start, end;
    std::string items;
  };
  for (const Case& c :
       {Case{"mid-cell into the next cell", 7, 10, std::string(kCellCut.begin(), kCellCut.end())},
        Case{"a whole row of the header's table", 6, 12, "{6,6}"},
        Case{"past the end: cut to the header's end", 20, 30, "{20,3}"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ItemsOrMessage(*doc.Native().Selections(), *api.ActiveSubDocument(), c.start, c.end),
              c.items);
  }
  doc.Model().SetActivePieceTable(doc.Model().MainPieceTable());
  api.Sections()->GetItem(0)->EndUpdateHeader();
}

}  // namespace
}  // namespace qw
