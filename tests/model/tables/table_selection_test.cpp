// The table side of the selection: nested and separate tables, rectangles written as one item per
// row, the end of a selection moving across cells, and items of earlier gestures overlapped.
#include "model/tables/table_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/editing/run_property_modifiers.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_history_items.h"

namespace qw {
namespace {

class TableSelectionTest : public ::testing::Test {
 protected:
  // Twenty one-letter paragraphs, paragraph k at 2k. Table A has two rows (A00 = 1-3, A01 = 4;
  // A10 = 5, A11 = 6) with, in A00, an inner table E of one row (E0 = 1, E1 = 2); table B has
  // one row (B0 = 8, B1 = 9).
  void SetUp() override {
    SetDocumentPlainText(*model_,
                         u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm\r\nn\r\no"
                         u"\r\np\r\nq\r\nr\r\ns\r\nt",
                         DocumentModelChangeType::LoadNewDocument);
    model_->History().Clear();
    TableCellsManager& manager = TableCellsManagerOf(Story());
    a_ = manager.CreateTableCore(1, 2, 2);
    a_->ForEachCell([&](TableCell& cell) { manager.RemoveTableCell(cell); });
    manager.InitializeTableCell(*A(0, 0), 1, 3);
    manager.InitializeTableCell(*A(0, 1), 4, 4);
    manager.InitializeTableCell(*A(1, 0), 5, 5);
    manager.InitializeTableCell(*A(1, 1), 6, 6);
    e_ = manager.CreateTableCore(1, 1, 2);
    b_ = manager.CreateTableCore(8, 1, 2);
    selection_ = MakeSelection<Selection>(&Story());
  }

  PieceTable& Story() { return *model_->MainPieceTable(); }
  TableCell* A(int32_t row, int32_t cell) const { return a_->Rows().GetItem(row)->GetCell(cell); }
  TableCell* E(int32_t cell) const { return e_->FirstRow()->GetCell(cell); }
  TableCell* B(int32_t cell) const { return b_->FirstRow()->GetCell(cell); }
  // (Start, End) of every item, first to last.
  std::vector<std::pair<int32_t, int32_t>> Items() const {
    std::vector<std::pair<int32_t, int32_t>> result;
    for (int32_t i = 0; i < selection_->Count(); ++i)
      result.emplace_back(selection_->GetItem(i)->Start(), selection_->GetItem(i)->End());
    return result;
  }
  // A selection from `start` inside the cell there, extended to `end`.
  void Extend(int32_t start, int32_t end, bool consider_cell_start = false) {
    selection_->SetInterval(start, start);
    SetStartCell(*selection_, start);
    UpdateTableSelectionEnd(*selection_, end, consider_cell_start);
  }
  bool HoldsCollection() const {
    return selection_->SelectedCells() && selection_->SelectedCells()->IsSelectedCellsCollection();
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  Table* a_ = nullptr;
  Table* e_ = nullptr;
  Table* b_ = nullptr;
  std::unique_ptr<Selection> selection_;
};

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(TableSelectionTest, CellsAreComparedAcrossNestedAndSeparateTables) {
  struct Case {
    const char* name;
    TableCell* first;
    TableCell* second;
    bool first_is_parent;
    bool common_table;
  };
  const Case cases[] = {
      {"outer cell holding the inner table", A(0, 0), E(0), true, false},
      {"inner cell and its holder", E(0), A(0, 0), false, false},
      {"one inner table", E(0), E(1), false, true},
      {"same cell", E(0), E(0), false, false},
      {"inner cell and a neighbour of its holder", E(1), A(1, 1), false, true},
      {"outer cell beside the holder", A(0, 1), E(0), false, true},
      {"two separate tables", A(0, 1), B(0), false, false},
      {"inner cell and another table", E(0), B(1), false, false},
      {"no cell", nullptr, E(0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstCellIsParentCellForSecondCellsTable(c.first, c.second), c.first_is_parent);
    EXPECT_EQ(
        FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(c.first, c.second),
        c.common_table);
  }
}

TEST_F(TableSelectionTest, ARectangleBecomesOneItemPerRowInItsDirection) {
  EXPECT_FALSE(IsWholeSelectionInOneTable(*selection_));
  EXPECT_TRUE(GetSelectedTableRows(*selection_).empty());
  EXPECT_TRUE(AreAllItemsInSelectedCells(*selection_));
  SetStartCell(*selection_, 0);  // outside every table: a start without cell
  EXPECT_FALSE(IsWholeSelectionInOneTable(*selection_));
  SetStartCell(*selection_, 8);
  EXPECT_TRUE(IsWholeSelectionInOneTable(*selection_));

  ManuallySetTableSelectionStructureAndChangeSelection(*selection_, A(0, 0), A(1, 1));
  EXPECT_EQ(Items(), (Ranges{{2, 10}, {10, 14}}));
  EXPECT_EQ(selection_->SelectedCells()->OriginalStartLogPosition(), 8);
  EXPECT_EQ(GetSelectedTableRows(*selection_),
            (std::vector<TableRow*>{a_->FirstRow(), a_->LastRow()}));
  EXPECT_TRUE(selection_->GetItem(1)->IsSelectionInTable());
  EXPECT_TRUE(AreAllItemsInSelectedCells(*selection_));

  // Upwards and leftwards: each item starts after its start cell's end mark.
  ManuallySetTableSelectionStructureAndChangeSelection(*selection_, A(1, 1), A(0, 0));
  EXPECT_EQ(Items(), (Ranges{{14, 10}, {10, 2}}));

  // A column runs down to the table's last row.
  ManuallySetTableSelectionStructureAndChangeSelection(*selection_, A(0, 1), A(0, 1), true);
  EXPECT_EQ(Items(), (Ranges{{8, 10}, {12, 14}}));

  // An item outside the rows.
  selection_->BeginMultiSelection(&Story());
  selection_->SetInterval(16, 18);
  EXPECT_FALSE(AreAllItemsInSelectedCells(*selection_));

  EXPECT_THROW(ManuallySetTableSelectionStructureAndChangeSelection(*selection_, A(0, 0), B(0)),
               InternalException);
}

TEST_F(TableSelectionTest, SelectingRowsOrColumnsAsAnEditStepSelectsThemAgainOnEveryRedo) {
  auto& selection = static_cast<Selection&>(model_->Selection());
  const auto items = [&] {
    Ranges result;
    for (int32_t i = 0; i < selection.Count(); ++i)
      result.emplace_back(selection.GetItem(i)->Start(), selection.GetItem(i)->End());
    return result;
  };
  const auto rows_of_selection = [&] {
    std::vector<int32_t> result;
    const auto* cells =
        static_cast<const SelectedCellsCollection*>(selection.SelectedCells().get());
    for (int32_t i = 0; i < cells->RowsCount(); ++i)
      result.push_back(cells->GetItem(i).Row()->IndexInTable() * 10 +
                       cells->GetItem(i).EndCellIndex());
    return result;
  };
  const auto place_caret = [&](int32_t position) {
    selection.ClearMultiSelection();
    selection.SetInterval(position, position);
  };
  const int32_t a = TablesOf(Story()).IndexOf(a_);
  struct Case {
    const char* name;
    std::function<std::unique_ptr<HistoryItem>()> make;
    Ranges selected;
    std::vector<int32_t> rows;  // row index x 10 + last selected cell index, in order
  };
  const Case cases[] = {
      {"rows upwards run backwards",
       [&] { return std::make_unique<SelectTableRowHistoryItem>(&Story(), a, 1, 0); },
       {{14, 2}},
       {11, 1}},
      {"one row",
       [&] { return std::make_unique<SelectTableRowHistoryItem>(&Story(), a, 1, 1); },
       {{10, 14}},
       {11}},
      {"a column runs down every row",
       [&] { return std::make_unique<SelectTableColumnsHistoryItem>(&Story(), a, 1, 1); },
       {{8, 10}, {12, 14}},
       {1, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place_caret(0);
    model_->BeginUpdate();
    model_->AddHistoryItem(c.make())->Execute();
    model_->EndUpdate();
    EXPECT_EQ(items(), c.selected);
    EXPECT_EQ(rows_of_selection(), c.rows);
    place_caret(16);
    model_->Undo();
    EXPECT_EQ(items(), (Ranges{{16, 16}}));  // undo leaves a selection moved since alone
    model_->Redo();
    EXPECT_EQ(items(), c.selected);
    EXPECT_EQ(rows_of_selection(), c.rows);
    // One that still stands gives way to the selection the redo found.
    model_->Undo();
    EXPECT_EQ(items(), (Ranges{{16, 16}}));
    model_->Redo();
    EXPECT_EQ(items(), c.selected);
  }
  // A table or rows the story no longer holds change nothing.
  place_caret(16);
  SelectTableRowHistoryItem(&Story(), 99, 0, 0).Redo();
  SelectTableRowHistoryItem(&Story(), a, 0, 5).Redo();
  SelectTableColumnsHistoryItem(&Story(), a, 9, 9).Redo();
  EXPECT_EQ(items(), (Ranges{{16, 16}}));
}

TEST_F(TableSelectionTest, MovingTheEndTurnsCellsIntoRectanglesOrCollapses) {
  struct Case {
    const char* name;
    int32_t start, end;
    Ranges items;
    bool collection;
    int32_t rows;
  };
  const Case cases[] = {
      {"inside one cell: back to a character range", 8, 9, {{8, 8}}, true, 1},
      {"down one row", 8, 13, {{8, 10}, {12, 14}}, true, 2},
      {"to the start of the paragraph after the table", 8, 14, {{8, 10}, {12, 14}}, true, 2},
      {"out of every table: collapsed, unchanged", 8, 15, {{8, 8}}, false, 1},
      {"from a nested cell into the outer table", 2, 13, {{2, 10}, {10, 14}}, true, 2},
      {"into another table: the end goes to its row's end", 8, 17, {{8, 20}}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selection_->ClearMultiSelection();
    Extend(c.start, c.end);
    EXPECT_EQ(Items(), c.items);
    EXPECT_EQ(HoldsCollection(), c.collection);
    EXPECT_EQ(selection_->SelectedCells()->RowsCount(), c.rows);
    EXPECT_EQ(selection_->SelectedCells()->OriginalStartLogPosition(), c.start);
  }
}

TEST_F(TableSelectionTest, MovingTheStartOutOfATableTakesTheWholeRow) {
  struct Case {
    const char* name;
    int32_t new_start;
    int32_t expected;
  };
  // A backward selection in E0: the start moves to the end of the row holding it one level
  // below the new start's cell.
  const Case cases[] = {
      {"before every table", 0, 10},
      {"in another table", 16, 10},
      {"in the same outer table", 12, 3},
      {"in the cell holding the inner table: the inner row's end", 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selection_->SetInterval(3, 2);
    SetStartCell(*selection_, 2);
    UpdateTableSelectionStart(*selection_, c.new_start);
    EXPECT_EQ(selection_->Start(), c.expected);
  }
}

TEST_F(TableSelectionTest, AnOverlappedItemTakesItsWholeGestureAway) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> added;
    Ranges left;
  };
  // Gesture 1 is [0, 4) and [10, 12), gesture 2 is [20, 24).
  const Case cases[] = {
      {"end inside", {{2, 6}}, {{20, 24}, {2, 6}}},
      {"start inside", {{21, 30}}, {{0, 4}, {10, 12}, {21, 30}}},
      {"covering", {{9, 13}}, {{20, 24}, {9, 13}}},
      {"touching only", {{4, 10}, {12, 20}}, {{0, 4}, {10, 12}, {20, 24}, {4, 10}, {12, 20}}},
      {"two rows hitting both", {{1, 2}, {22, 23}}, {{1, 2}, {22, 23}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selection_->ClearMultiSelection();
    selection_->SetInterval(0, 4);
    selection_->First()->SetGeneration(1);
    const auto add = [&](int32_t start, int32_t end, int32_t generation) {
      selection_->AddSelection(std::make_unique<SelectionItem>(&Story()));
      selection_->ActiveSelection()->SetStart(start);
      selection_->ActiveSelection()->SetEnd(end);
      selection_->ActiveSelection()->SetGeneration(generation);
    };
    add(10, 12, 1);
    add(20, 24, 2);
    for (const auto& [start, end] : c.added) add(start, end, 3);
    selection_->RemoveIntersectedSelectionItems(static_cast<int32_t>(c.added.size()));
    EXPECT_EQ(Items(), c.left);
  }
}

// A replacement with lines may move the model selection's start into a cell or out of one: its
// table cells start again there.
// The items of a table selection start and end at paragraph starts found from the paragraphs'
// indexes: each is the place the story's search by position finds, in a paragraph of one run, of
// several runs (bold first, or bold inside), of the mark alone, and the story's last.
TEST(TableSelectionPositions, AParagraphStartFoundFromItsIndexIsWhereTheSearchFindsIt) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  SetDocumentPlainText(*model, u"ab\r\n\r\ncde\r\nf\r\n\r\ng",
                       DocumentModelChangeType::LoadNewDocument);
  PieceTable& story = *model->MainPieceTable();
  RunFontBoldModifier bold(true);
  story.Formatting().ApplyCharacterFormatting(0, 1, bold);  // "a" of "ab"
  story.Formatting().ApplyCharacterFormatting(5, 1, bold);  // "d" of "cde"
  const int32_t count = story.Paragraphs().Count();
  ASSERT_EQ(count, 6);
  for (int32_t p = 0; p < count; ++p) {
    SCOPED_TRACE(p);
    const std::optional<DocumentModelPosition> found = PositionAtParagraphStart(story, p);
    ASSERT_TRUE(found.has_value());
    const int32_t start = story.Paragraphs().GetItem(p)->LogPosition();
    const DocumentModelPosition searched = story.FindRunInfo(start, 1).Start();
    EXPECT_EQ(found->LogPosition(), searched.LogPosition());
    EXPECT_EQ(found->ParagraphIndex(), searched.ParagraphIndex());
    EXPECT_EQ(found->RunIndex(), searched.RunIndex());
    EXPECT_EQ(found->RunStartLogPosition(), searched.RunStartLogPosition());
  }
  EXPECT_FALSE(PositionAtParagraphStart(story, -1).has_value());
  EXPECT_FALSE(PositionAtParagraphStart(story, count).has_value());
}

// A column selected down a table whose cells hold runs of their own: each item's ends are the
// places the searched ends would be, so moving the selection on from them agrees too.
TEST_F(TableSelectionTest, AColumnsItemsEndWhereTheSearchedPositionsLie) {
  RunFontBoldModifier bold(true);
  Story().Formatting().ApplyCharacterFormatting(8, 1, bold);  // A01's letter
  ManuallySetTableSelectionStructureAndChangeSelection(*selection_, A(0, 1), A(0, 1), true);
  ASSERT_EQ(Items(), (Ranges{{8, 10}, {12, 14}}));
  for (int32_t i = 0; i < selection_->Count(); ++i) {
    const RunInfo& interval = selection_->GetItem(i)->Interval();
    for (const DocumentModelPosition* end : {&interval.Start(), &interval.End()}) {
      const DocumentModelPosition searched = Story().FindRunInfo(end->LogPosition(), 1).Start();
      EXPECT_EQ(end->ParagraphIndex(), searched.ParagraphIndex());
      EXPECT_EQ(end->RunIndex(), searched.RunIndex());
      EXPECT_EQ(end->RunStartLogPosition(), searched.RunStartLogPosition());
    }
  }
}

TEST(ReplacementSelection, ReplacingWithLinesStartsTheSelectionsCellsAtItsStart) {
  auto model = DocumentModel::Create();
  SetDocumentPlainText(*model, u"x\r\n1\r\n2\r\nz", DocumentModelChangeType::LoadNewDocument);
  PieceTable& story = *model->MainPieceTable();
  Table* table = ConvertParagraphsToTable(story, 1, 1, 2);  // cells "1" at 2 and "2" at 4
  auto& selection = static_cast<Selection&>(model->Selection());
  selection.SetInterval(4, 4);
  ASSERT_EQ(selection.SelectedCells(), nullptr);
  story.ReplaceTextWithMultilineText(0, 1, u"a");
  ASSERT_NE(selection.SelectedCells(), nullptr);
  EXPECT_EQ(selection.SelectedCells()->FirstSelectedCell(), table->FirstRow()->GetCell(1));
}

}  // namespace
}  // namespace qw
