// Table structure edits: every edit leaves valid tables, and one undo takes it back whole.
#include "model/tables/table_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"
#include "model/table_editing/table_cell_commands.h"
#include "model/table_editing/table_command_operations.h"
#include "model/table_editing/table_delete_commands.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table_merge_commands.h"
#include "model/tables/table_styles.h"
#include "random_table_checks.h"
#include "table_edit_fixture.h"

namespace qw {
namespace {

class TableCommandsTest : public testing::TableEditTest {
 protected:
  // Runs the command, checks the tables, then undoes and redoes it; answers the dump after it.
  std::string Edit(CustomPieceTableCommand&& command) {
    const std::string before = Dump();
    command.Execute();
    ExpectValid();
    const std::string after = Dump();
    model_->Undo();
    EXPECT_EQ(Dump(), before) << "after undo";
    model_->Redo();
    EXPECT_EQ(Dump(), after) << "after redo";
    return after;
  }
  void SetPreferredWidths(Table& table, WidthUnitType type, int32_t value) {
    model_->BeginUpdate();
    table.ForEachCell([&](TableCell& cell) {
      cell.Properties().PreferredWidth().SetType(type);
      cell.Properties().PreferredWidth().SetValue(value);
    });
    model_->EndUpdate();
    model_->History().Clear();
  }
  int32_t WidthAt(int32_t row, int32_t cell) {
    return CellAt(0, row, cell).Properties().PreferredWidth().Value();
  }
};

// A new row's paragraphs take the pattern cells' own look and style, not their list: the indents
// a list item has from its list level stay with the list, the same after undo and redo.
TEST_F(TableCommandsTest, ARowBelowAListItemTakesItsOwnLookButNotTheListsIndents) {
  SetText(u"a|b|x");
  Table& table = MakeTable(0, 1, 2);
  model_->Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(model_->Numbering()));
  model_->Numbering().AddNumberingListUsingHistory(std::make_unique<NumberingList>(
      model_->Numbering(), model_->Numbering().AbstractNumberingLists().Count() - 1));
  model_->Numbering().AbstractNumberingLists()[0]->Level(0).ParagraphProperties().SetLeftIndent(
      1440);
  Paragraph& item = *Story().Paragraphs()[0];
  item.SetNumberingListIndex(model_->Numbering().NumberingLists().Count() - 1);
  item.SetListLevelIndex(0);
  item.ParagraphProperties().SetAlignment(ParagraphAlignment::Justify);
  model_->History().Clear();
  // The item's formatting is read, and cached, before the row is made.
  ASSERT_EQ(item.MergedParagraphFormatting().left_indent, 1440);

  const auto expect_new_row = [&](const char* when) {
    const Paragraph& made = *Story().Paragraphs()[CellAt(0, 1, 0).StartParagraphIndex()];
    EXPECT_LT(made.GetOwnNumberingListIndex(), 0) << when;
    EXPECT_EQ(made.MergedParagraphFormatting().left_indent, 0) << when;
    EXPECT_EQ(made.MergedParagraphFormatting().alignment, ParagraphAlignment::Justify) << when;
  };
  PieceTableInsertTableRowBelowCommand(Story(), *table.LastRow(), false).Execute();
  expect_new_row("after the edit");
  model_->Undo();
  model_->Redo();
  expect_new_row("after its undo and redo");
}

TEST_F(TableCommandsTest, RowsInsertedAboveAndBelowTakeEmptyParagraphs) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  TableRow& first = *At(0).FirstRow();
  EXPECT_EQ(Edit(PieceTableInsertTableRowBelowCommand(Story(), first, false)),
            "T0: [a|b] [|] [c|d]\na|b|||c|d|x");
  EXPECT_EQ(Edit(PieceTableInsertTableRowAboveCommand(Story(), *At(0).FirstRow(), false)),
            "T0: [|] [a|b] [|] [c|d]\n||a|b|||c|d|x");
}

TEST_F(TableCommandsTest, RowInsertedNextToAMergeKeepsTheMergeWhole) {
  enum : uint8_t { N, R, C };
  struct Case {
    const char* name;
    uint8_t states[3];
    int32_t pattern_row;
    bool below;
    const char* expected;
  };
  const Case cases[] = {
      {"below a restart extends the merge", {R, C, N}, 0, true, "[aR] [C] [bC] [c]"},
      {"below the end of a merge is not merged", {R, C, N}, 1, true, "[aR] [bC] [] [c]"},
      // The new cell continues the merge instead of restarting it, which would cut it in two.
      {"inside a merge continues it", {R, C, C}, 1, true, "[aR] [bC] [C] [cC]"},
      {"above a restart is not merged", {R, C, N}, 0, false, "[] [aR] [bC] [c]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(u"a|b|c|x");
    Table& table = MakeTable(0, 3, 1);
    const MergingState states[] = {MergingState::None, MergingState::Restart,
                                   MergingState::Continue};
    SetMerging({{&CellAt(0, 0, 0), states[c.states[0]]},
                {&CellAt(0, 1, 0), states[c.states[1]]},
                {&CellAt(0, 2, 0), states[c.states[2]]}});
    TableRow& pattern = *table.Rows().GetItem(c.pattern_row);
    const std::string dump =
        c.below ? Edit(PieceTableInsertTableRowBelowCommand(Story(), pattern, false))
                : Edit(PieceTableInsertTableRowAboveCommand(Story(), pattern, false));
    EXPECT_EQ(dump.substr(4, dump.find('\n') - 4), c.expected);
  }
}

TEST_F(TableCommandsTest, ColumnsInsertedBesideACellInEveryRow) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  EXPECT_EQ(Edit(PieceTableInsertColumnToTheLeft(Story(), CellAt(0, 0, 1), false)),
            "T0: [a||b] [c||d]\na||b|c||d|x");
  EXPECT_EQ(Edit(PieceTableInsertColumnToTheRight(Story(), CellAt(0, 1, 2), false)),
            "T0: [a||b|] [c||d|]\na||b||c||d||x");
}

TEST_F(TableCommandsTest, ColumnInsertScalesPercentRowsBackToAHundredPercent) {
  SetText(u"a|b|c|d|x");
  SetPreferredWidths(MakeTable(0, 2, 2), WidthUnitType::FiftiethsOfPercent, 2500);
  Edit(PieceTableInsertColumnToTheRight(Story(), CellAt(0, 0, 0), false));
  for (int32_t cell = 0; cell < 3; ++cell) EXPECT_EQ(WidthAt(0, cell), 2500 * 5000 / 7500);
}

TEST_F(TableCommandsTest, CellInsertedBesideAMergedCellGoesIntoEveryRowOfTheMerge) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  SetMerging(
      {{&CellAt(0, 0, 0), MergingState::Restart}, {&CellAt(0, 1, 0), MergingState::Continue}});
  EXPECT_EQ(Edit(PieceTableInsertTableCellToTheLeft(Story(), CellAt(0, 1, 0), false, nullptr)),
            "T0: [R|aR|b] [C|cC|d]\n|a|b||c|d|x");
}

TEST_F(TableCommandsTest, MergingCellsKeepsContentInOrderWithoutEmptyParagraphs) {
  struct Case {
    const char16_t* text;
    const char* expected;
  };
  const Case cases[] = {
      {u"a|b|c|d|x", "T0: [a/b:2] [c|d]\na|b|c|d|x"},
      {u"|b|c|d|x", "T0: [b:2] [c|d]\nb|c|d|x"},
      {u"a||c|d|x", "T0: [a:2] [c|d]\na|c|d|x"},
      {u"||c|d|x", "T0: [:2] [c|d]\n|c|d|x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)));
    SetText(c.text);
    MakeTable(0, 2, 2);
    EXPECT_EQ(Edit(PieceTableMergeTableCellsHorizontallyCommand(Story(), CellAt(0, 0, 0), 2)),
              c.expected);
  }
}

TEST_F(TableCommandsTest, MergingColumnsStopsAtTheCellThatReachesTheCount) {
  SetText(u"a|b|c|d|e|f|g|h|x");
  Table& table = MakeTable(0, 2, 4);
  // Row 0 holds cells of spans 2, 1, 1 over four columns.
  Edit(PieceTableMergeTableCellsHorizontallyCommand(Story(), CellAt(0, 0, 0), 2));
  ASSERT_EQ(table.FirstRow()->CellCount(), 3);
  EXPECT_EQ(Edit(PieceTableMergeTableCellsHorizontallyCommand(Story(), CellAt(0, 0, 0), 3)),
            "T0: [a/b/c:3|d] [e|f|g|h]\na|b|c|d|e|f|g|h|x");
}

// The grid loses a column only when no row keeps an edge where the merged cells met; a merge
// next to a vertical merge still releases what it breaks.
TEST_F(TableCommandsTest, AMergeNarrowsTheGridOnlyWhenNoOtherRowKeepsTheEdge) {
  struct Case {
    const char* name;
    int32_t rows;
    std::vector<std::pair<int32_t, int32_t>> merges;  // row, cell: merged with its neighbour
    const char* expected;
  } const cases[] = {
      {"another row keeps the edge", 2, {{0, 0}}, "T0: [a/b:2|c] [d|e|f]\na|b|c|d|e|f|x"},
      {"one row", 1, {{0, 0}}, "T0: [a/b|c]\na|b|c|x"},
      {"the last row to lose the edge", 2, {{1, 0}, {0, 0}}, "T0: [a/b|c] [d/e|f]\na|b|c|d|e|f|x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.rows == 1 ? u"a|b|c|x" : u"a|b|c|d|e|f|x");
    MakeTable(0, c.rows, 3);
    std::string dump;
    for (const auto& [row, cell] : c.merges)
      dump = Edit(PieceTableMergeTableCellsHorizontallyCommand(Story(), CellAt(0, row, cell), 2));
    EXPECT_EQ(dump, c.expected);
  }
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  Edit(PieceTableMergeTableCellsVerticallyCommand(Story(), CellAt(0, 0, 1), 2));
  EXPECT_EQ(Edit(PieceTableMergeTableCellsHorizontallyCommand(Story(), CellAt(0, 0, 0), 2)),
            "T0: [a/b/d:2] [c|]\na|b|d|c||x");
}

TEST_F(TableCommandsTest, MergingRowsMovesContentUpAndDropsRowsLeftOnlyContinuing) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  EXPECT_EQ(Edit(PieceTableMergeTableCellsVerticallyCommand(Story(), CellAt(0, 0, 0), 2)),
            "T0: [a/cR|b] [C|d]\na|c|b||d|x");
  SetText(u"a|b|x");
  MakeTable(0, 2, 1);
  EXPECT_EQ(Edit(PieceTableMergeTableCellsVerticallyCommand(Story(), CellAt(0, 0, 0), 2)),
            "T0: [a/b]\na|b|x");
}

TEST_F(TableCommandsTest, SplittingACellIntoRowsDividesTheHeightAndMergesTheOthers) {
  SetText(u"a|b|x");
  Table& table = MakeTable(0, 1, 2);
  model_->BeginUpdate();
  table.FirstRow()->Properties().Height().SetValue(900);
  table.FirstRow()->Properties().Height().SetType(HeightUnitType::Exact);
  model_->EndUpdate();
  model_->History().Clear();
  EXPECT_EQ(Edit(PieceTableSplitTableCellsVertically(Story(), CellAt(0, 0, 0), 3, 1, false)),
            "T0: [a|bR] [|C] [|C]\na|b|||||x");
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(table.Rows().GetItem(r)->Height().Value(), 300);
}

TEST_F(TableCommandsTest, SplittingAMergeTakesBetweenOnePartAndOnePerCell) {
  struct Case {
    int32_t parts;
    const char* expected;
  };
  // Never a run of zero cells: a count below 1 changes nothing, one above the group's cells
  // releases every cell.
  const Case cases[] = {{0, "[aR] [bC] [cC] [dC]"},
                        {2, "[aR] [bC] [cR] [dC]"},
                        {3, "[a] [b] [c] [d]"},
                        {9, "[a] [b] [c] [d]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    SetText(u"a|b|c|d|x");
    MakeTable(0, 4, 1);
    SetMerging({{&CellAt(0, 0, 0), MergingState::Restart},
                {&CellAt(0, 1, 0), MergingState::Continue},
                {&CellAt(0, 2, 0), MergingState::Continue},
                {&CellAt(0, 3, 0), MergingState::Continue}});
    PieceTableSplitTableCellsVertically split(Story(), CellAt(0, 0, 0), c.parts, 1, false);
    split.Execute();
    ExpectValid();
    const std::string dump = Dump();
    EXPECT_EQ(dump.substr(4, dump.find('\n') - 4), c.expected);
  }
}

TEST_F(TableCommandsTest, SplittingACellIntoColumnsSharesItsWidthExactly) {
  SetText(u"a|b|c|d|x");
  Table& table = MakeTable(0, 2, 2);
  SetPreferredWidths(table, WidthUnitType::ModelUnits, 1001);
  Edit(PieceTableSplitTableCellsHorizontally(Story(), CellAt(0, 0, 0), 3, false, nullptr));
  ASSERT_EQ(table.FirstRow()->CellCount(), 4);
  EXPECT_EQ(WidthAt(0, 0), 334);
  EXPECT_EQ(WidthAt(0, 1), 334);
  EXPECT_EQ(WidthAt(0, 2), 333);
}

TEST_F(TableCommandsTest, ColumnsSelectedInEveryRowAreDeleted) {
  SetText(u"0|1|2|3|4|5|a|b|c|d|e|f|x");
  Table& table = MakeTable(0, 2, 6);
  SelectedCellsCollection selection;
  selection.AddSelectedCells(table.Rows().GetItem(0), 1, 3);
  selection.AddSelectedCells(table.Rows().GetItem(1), 2, 4);
  EXPECT_EQ(Edit(PieceTableDeleteTableColumnsCommand(Story(), selection, nullptr)),
            "T0: [0|1|4|5] [a|b|e|f]\n0|1|4|5|a|b|e|f|x");
}

// A table right below another one, a column of either: the paragraphs of the column's cells go
// from between the two tables, or from inside one of them, and join nothing.
TEST_F(TableCommandsTest, DeletingAColumnOfEitherOfTwoTablesOneRightBelowTheOtherKeepsBoth) {
  struct Case {
    int32_t table;
    int32_t column;
    const char* after;
  };
  for (const Case& c : {
           Case{1, 1, "T0: [p|q]\nT1: [a] [c]\np|q|a|c|x"},
           Case{1, 0, "T0: [p|q]\nT1: [b] [d]\np|q|b|d|x"},
           Case{0, 1, "T0: [p]\nT1: [a|b] [c|d]\np|a|b|c|d|x"},
           Case{0, 0, "T0: [q]\nT1: [a|b] [c|d]\nq|a|b|c|d|x"},
       }) {
    SCOPED_TRACE("table " + std::to_string(c.table) + ", column " + std::to_string(c.column));
    SetText(u"p|q|a|b|c|d|x");
    MakeTable(0, 1, 2);
    MakeTable(2, 2, 2);
    SelectedCellsCollection column;
    column.AddSelectedCells(At(c.table).Rows().GetItem(0), c.column, c.column);
    EXPECT_EQ(Edit(PieceTableDeleteTableColumnsCommand(Story(), column, nullptr)), c.after);
  }
}

// The undo of a table's deletion without its content puts the table nested at the end of a cell
// of two paragraphs back into that cell.
TEST_F(TableCommandsTest, ATableDeletedAroundANestedOneComesBackAroundIt) {
  SetText(u"p|a|b|x");
  MakeTable(0, 1, 3);
  MergeTableCellsHorizontally(Story(), CellAt(0, 0, 1), 2);
  ConvertParagraphsToTable(Story(), 2, 1, 1);
  model_->History().Clear();
  const std::string before = Dump();
  DeleteTableCore(Story(), At(0));
  ExpectValid();
  EXPECT_EQ(Dump(), "T0: [b]\np|a|b|x");
  model_->Undo();
  ExpectValid();
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(At(1).ParentCell(), &CellAt(0, 0, 1));
}

// The only cell of the first row of a table nested at a cell's start goes; its paragraph joins the
// rest of that cell, not the table nested in the cell before.
TEST_F(TableCommandsTest, ARowDeletedAtACellsStartKeepsToThatCell) {
  SetText(u"a|b|c|x");
  MakeTable(0, 1, 3);
  MergeTableCellsHorizontally(Story(), CellAt(0, 0, 1), 2);
  ConvertParagraphsToTable(Story(), 0, 1, 1);
  Table& nested = *ConvertParagraphsToTable(Story(), 1, 2, 1);
  model_->History().Clear();
  ASSERT_EQ(Dump(), "T0: [a|b/c]\nT1: [a]\nT2: [b] [c]\na|b|c|x");
  EXPECT_EQ(Edit(PieceTableDeleteTableCellWithContentCommand(
                Story(), *nested.FirstRow()->FirstCell(), nullptr)),
            "T0: [a|c]\nT1: [a]\nT2: [c]\na|c|x");
}

// The lower part of a split table goes last in the collection, after a table nested in it:
// deleting the nested table moves the outer one to a lower index. A row or cell deleted with the
// nested table goes from the outer table all the same, and undo and redo give back both.
TEST_F(TableCommandsTest, DeletingARowOrCellWithATableNestedBeforeItInTheCollection) {
  struct Case {
    const char16_t* text;
    int32_t cells;
    bool row;
    const char* expected;
  };
  const Case cases[] = {
      {u"a|b|c|x", 1, true, "T0: [a]\nT1: [b]\na||b|x"},
      {u"a|d|b|e|x", 2, false, "T0: [a|d]\nT1: [e]\na|d||e|x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SetText(c.text);
    MakeTable(0, 4 / (c.cells + 1) + 1, c.cells);
    ConvertParagraphsToTable(Story(), 2, 1, 1);
    SplitTable(Story(), 0, 1, false);
    model_->History().Clear();
    Table& lower = At(2);
    TableCell& holder = *lower.Rows().GetItem(lower.Rows().Count() - 1)->FirstCell();
    ASSERT_EQ(At(1).ParentCell(), &holder);
    const std::string fault = random_tables::CheckedStep(*model_, [&] {
      if (c.row)
        DeleteTableRowWithContent(Story(), *holder.Row());
      else
        DeleteTableCellWithContent(Story(), holder, nullptr);
    });
    EXPECT_EQ(fault, "");
    ExpectValid();
    EXPECT_EQ(Dump(), c.expected);
  }
}

// A merge down the two rows of a table loses its continuation with the second row: the one row
// left merges nothing.
TEST_F(TableCommandsTest, TheLastRowLeftUnderAMergeMergesNothing) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  MergeTableCellsVertically(Story(), CellAt(0, 0, 1), 2);
  model_->History().Clear();
  ASSERT_EQ(Dump(), "T0: [a|b/dR] [c|C]\na|b|d|c||x");
  const std::string before = Dump();
  for (const bool by_range : {false, true}) {
    SCOPED_TRACE(by_range ? "by a range" : "by the row's deletion");
    if (by_range) {
      const int32_t start = Story().Paragraphs().GetItem(3)->LogPosition();
      Story().DeleteContent(start, Story().DocumentEndLogPosition() - start + 1,
                            {.document_last_paragraph_selected = true});
    } else {
      DeleteTableRowWithContent(Story(), *At(0).LastRow());
    }
    ExpectValid();
    EXPECT_EQ(random_tables::CheckTables(Story()), std::nullopt);
    const std::string after = Dump();
    EXPECT_EQ(after.substr(0, after.find('\n')), "T0: [a|b/d]");
    model_->Undo();
    EXPECT_EQ(Dump(), before);
  }
}

// A field that starts in a cell and ends after the table cannot keep its marks when the cell's
// content goes: it leaves the field collection, its runs stay where they are, and undo gives it
// back.
TEST_F(TableCommandsTest, ACellsContentGoingWithTheStartOfAFieldReleasesTheField) {
  struct Case {
    const char* name;
    int32_t field_offset;  // where in the last cell's paragraph the field starts
    bool by_merge;         // the row goes as a row left only continuing, else the cell is deleted
  };
  for (const Case& c : {Case{"merged away, field at the cell's start", 0, true},
                        Case{"merged away, field after the cell's text", 1, true},
                        Case{"cell deleted, field after the cell's text", 1, false}}) {
    SCOPED_TRACE(c.name);
    SetText(u"a|b|c|d|e|f|g|x");
    MakeTable(0, 3, 2);
    const int32_t start = Story().Paragraphs().GetItem(5)->LogPosition() + c.field_offset;
    Story().CreateField(start, Story().Paragraphs().GetItem(6)->LogPosition() + 1 - start);
    if (c.by_merge)
      SetMerging(
          {{&CellAt(0, 1, 1), MergingState::Restart}, {&CellAt(0, 2, 1), MergingState::Continue}});
    model_->History().Clear();
    const std::string before = Dump();
    if (c.by_merge) {
      PieceTableMergeTableCellsVerticallyCommand(Story(), CellAt(0, 1, 0), 2).Execute();
    } else {
      DeleteTableCellWithContent(Story(), CellAt(0, 2, 1), nullptr);
    }
    ExpectValid();
    EXPECT_EQ(random_tables::CheckTables(Story()), std::nullopt);
    EXPECT_EQ(Story().Fields().Count(), 0);
    EXPECT_EQ(At(0).Rows().Count(), c.by_merge ? 2 : 3);
    model_->Undo();
    ExpectValid();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Story().Fields().Count(), 1);
  }
}

TEST_F(TableCommandsTest, SplittingATableInsertsAParagraphBeforeTheRow) {
  SetText(u"a|b|c|x");
  MakeTable(0, 3, 1);
  EXPECT_EQ(Edit(PieceTableSplitTableCommand(Story(), 0, 1, false)),
            "T0: [a]\nT1: [b] [c]\na||b|c|x");
  SetText(u"a|b|c|x");
  MakeTable(0, 3, 1);
  EXPECT_EQ(Edit(PieceTableSplitTableCommand(Story(), 0, 0, false)), "T0: [a] [b] [c]\n|a|b|c|x");
}

TEST_F(TableCommandsTest, JoiningTablesMovesTheRowsIntoTheUpperTable) {
  SetText(u"a|b|c|d|e|x");
  Table& top = MakeTable(0, 2, 1);
  Table& bottom = MakeTable(2, 1, 3);
  EXPECT_EQ(Edit(PieceTableJoinTablesCommand(Story(), top, bottom)),
            "T0: [a] [b] [c|d|e]\na|b|c|d|e|x");
}

TEST_F(TableCommandsTest, JoiningWithThePreviousTableAnswersTheUpperTable) {
  SetText(u"a|b|c|x");
  Table& top = MakeTable(0, 1, 1);
  Table& bottom = MakeTable(1, 2, 1);
  EXPECT_EQ(JoinTableWithPrevious(Story(), top), &top);
  EXPECT_EQ(JoinTableWithPrevious(Story(), bottom), &top);
  EXPECT_EQ(Dump(), "T0: [a] [b] [c]\na|b|c|x");
  ExpectValid();
}

TEST_F(TableCommandsTest, PercentWidthsTakeTheSectionsFirstColumnAsTheirBase) {
  SetText(u"a|b|x");
  Table& table = MakeTable(0, 1, 2);
  Section& section = *model_->Sections().GetItem(0);
  const DocumentModelUnitToLayoutUnitConverter& converter = model_->ToDocumentLayoutUnitConverter();
  const int32_t client = converter.ToLayoutUnits(section.Page().Width()) -
                         converter.ToLayoutUnits(section.Margins().Left()) -
                         converter.ToLayoutUnits(section.Margins().Right());
  EXPECT_EQ(GetPercentBaseWidth(table), client);
  section.Columns().SetColumnCount(2);
  section.Columns().SetSpace(720);
  const int32_t first_column = client - converter.ToLayoutUnits(720);
  EXPECT_EQ(GetPercentBaseWidth(table), first_column / 2 + first_column % 2);
}

TEST_F(TableCommandsTest, MergingASelectionMakesOneCellAsOneUndoStep) {
  SetText(u"a|b|c|d|e|f|x");
  Table& table = MakeTable(0, 3, 2);
  SelectedCellsCollection selection;
  selection.AddSelectedCells(table.Rows().GetItem(0), 0, 1);
  selection.AddSelectedCells(table.Rows().GetItem(1), 0, 1);
  const std::string before = Dump();
  MergeCells(Story(), selection);
  ExpectValid();
  EXPECT_EQ(Dump(), "T0: [a/b/c/d:2] [e|f]\na|b|c|d|e|f|x");
  model_->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TableCommandsTest, ShiftingACellDownKeepsTheLastRowsContent) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  // The last row's content moves into a new row instead of being dropped.
  EXPECT_EQ(Edit(PieceTableInsertTableCellWithShiftToTheDownCommand(Story(), CellAt(0, 0, 0), false,
                                                                    nullptr)),
            "T0: [|b] [a|d] [c|]\n|b|a|d|c||x");
}

// A table nested at the end of a cell keeps to that cell when a row goes in below it or a cell
// after it: the new paragraphs follow the nested table's last one.
TEST_F(TableCommandsTest, ANestedTableAtTheEndOfACellStaysOutOfWhatIsAddedAfterIt) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  ConvertParagraphsToTable(Story(), 3, 1, 1);
  ExpectValid();
  EXPECT_EQ(Edit(PieceTableInsertTableRowBelowCommand(Story(), *At(0).LastRow(), false)),
            "T0: [a|b] [c|d] [|]\nT1: [d]\na|b|c|d|||x");
  EXPECT_EQ(Edit(PieceTableInsertTableCellToTheRight(Story(), CellAt(0, 1, 1), false, nullptr)),
            "T0: [a|b] [c|d|] [|]\nT1: [d]\na|b|c|d||||x");
}

TEST_F(TableCommandsTest, DeletingWithShiftUpMovesTheColumnsContentUp) {
  SetText(u"a|b|c|x");
  Table& table = MakeTable(0, 3, 1);
  SelectedCellsCollection selection;
  selection.AddSelectedCells(table.FirstRow(), 0, 0);
  EXPECT_EQ(Edit(PieceTableDeleteTableCellsWithShiftToTheUpCommand(Story(), selection)),
            "T0: [b] [c] []\nb|c||x");
}

TEST_F(TableCommandsTest, DeletingACellTakesItsParagraphs) {
  SetText(u"a|b|c|d|x");
  Table& table = MakeTable(0, 2, 2);
  Edit(PieceTableDeleteTableCellWithContentCommand(Story(), CellAt(0, 0, 1), nullptr));
  EXPECT_EQ(table.FirstRow()->CellCount(), 1);
  EXPECT_EQ(Dump().substr(Dump().find('\n') + 1), "a|c|d|x");
}

// Random commands on random cells keep the invariants, and undoing every one of them restores
// the start, redoing them the end.
TEST_F(TableCommandsTest, RandomCommandsKeepInvariantsAndUndoToTheStart) {
  using Command = std::function<void(PieceTable&, TableCell&)>;
  const std::vector<std::pair<const char*, Command>> commands = {
      {"row below",
       [](PieceTable& story, TableCell& c) {
         PieceTableInsertTableRowBelowCommand(story, *c.Row(), false).Execute();
       }},
      {"row above",
       [](PieceTable& story, TableCell& c) {
         PieceTableInsertTableRowAboveCommand(story, *c.Row(), false).Execute();
       }},
      {"column left",
       [](PieceTable& story, TableCell& c) {
         PieceTableInsertColumnToTheLeft(story, c, false).Execute();
       }},
      {"column right",
       [](PieceTable& story, TableCell& c) {
         PieceTableInsertColumnToTheRight(story, c, false).Execute();
       }},
      {"cell right",
       [](PieceTable& story, TableCell& c) {
         PieceTableInsertTableCellToTheRight(story, c, false, nullptr).Execute();
       }},
      {"merge columns",
       [](PieceTable& story, TableCell& c) {
         PieceTableMergeTableCellsHorizontallyCommand(story, c, 2).Execute();
       }},
      {"merge rows",
       [](PieceTable& story, TableCell& c) {
         PieceTableMergeTableCellsVerticallyCommand(story, c, 2).Execute();
       }},
      {"split rows",
       [](PieceTable& story, TableCell& c) {
         PieceTableSplitTableCellsVertically(story, c, 2, 1, false).Execute();
       }},
      {"split columns",
       [](PieceTable& story, TableCell& c) {
         PieceTableSplitTableCellsHorizontally(story, c, 2, false, nullptr).Execute();
       }},
      {"shift down",
       [](PieceTable& story, TableCell& c) {
         PieceTableInsertTableCellWithShiftToTheDownCommand(story, c, false, nullptr).Execute();
       }},
      {"delete cell",
       [](PieceTable& story, TableCell& c) {
         PieceTableDeleteTableCellWithContentCommand(story, c, nullptr).Execute();
       }},
  };
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    SetText(u"a|b|c|d|e|f|g|h|i|x");
    MakeTable(0, 3, 3);
    const std::string start = Dump();
    int32_t done = 0;
    for (int32_t step = 0; step < 12 && Tables().Count() > 0; ++step) {
      Table& table = At(0);
      TableRow& row = *table.Rows().GetItem(
          static_cast<int32_t>(random() % static_cast<uint32_t>(table.Rows().Count())));
      if (row.CellCount() == 0) continue;
      TableCell& cell =
          *row.GetCell(static_cast<int32_t>(random() % static_cast<uint32_t>(row.CellCount())));
      const auto& [name, command] = commands[random() % commands.size()];
      SCOPED_TRACE(::testing::Message() << "step " << step << " " << name);
      command(Story(), cell);
      ++done;
      ExpectValid();
      if (::testing::Test::HasFailure()) return;
    }
    const std::string end = Dump();
    for (int32_t i = 0; i < done; ++i) model_->Undo();
    EXPECT_EQ(Dump(), start);
    for (int32_t i = 0; i < done; ++i) model_->Redo();
    EXPECT_EQ(Dump(), end);
  }
}

// The row regions of a table style follow rows that come and go, and undo gives back exactly the
// regions from before: the row that was last before a deletion is the last row again.
TEST_F(TableCommandsTest, RowRegionsFollowARowDeletionAndItsUndo) {
  SetText(u"a|b|c|d|e|f|x");
  Table& table = MakeTable(0, 3, 2);
  using Type = ConditionalTableStyleType;
  auto owned = std::make_unique<TableStyle>(model_.get(), nullptr, u"Banded");
  TableStyle& style = *owned;
  TableStylesOf(*model_).AddNewStyle(std::move(owned));
  for (Type type : {Type::FirstRow, Type::LastRow, Type::OddRowBanding})
    style.ConditionalStyleProperties().GetStyleSafe(type).TableCellProperties().SetBackgroundColor(
        0xFF0000FF);
  model_->BeginUpdate();
  table.SetStyleIndex(TableStylesOf(*model_).IndexOf(&style));
  table.TableProperties().SetTableLook(
      {RichEditTableLookType::ApplyFirstRow, RichEditTableLookType::ApplyLastRow});
  model_->EndUpdate();
  model_->History().Clear();
  auto regions = [&] {
    std::string out;
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      switch (table.GetRowTypeByIndex(r)) {
        case ConditionalRowType::FirstRow:
          out += 'F';
          break;
        case ConditionalRowType::LastRow:
          out += 'L';
          break;
        case ConditionalRowType::OddRowBand:
          out += 'O';
          break;
        case ConditionalRowType::EvenRowBand:
          out += 'E';
          break;
        default:
          out += '?';
      }
    }
    return out;
  };
  EXPECT_EQ(regions(), "FOL");
  DeleteTableRowWithContent(Story(), *table.LastRow());
  EXPECT_EQ(regions(), "FL");
  model_->Undo();
  EXPECT_EQ(regions(), "FOL");
  model_->Redo();
  EXPECT_EQ(regions(), "FL");
  model_->Undo();
  PieceTableInsertTableRowBelowCommand(Story(), *table.LastRow(), false).Execute();
  EXPECT_EQ(regions(), "FOEL");
  model_->Undo();
  EXPECT_EQ(regions(), "FOL");
}

// Cells fitted to their content have no widths for the grid to go by: the row that gains a cell
// still ends with the others.
TEST_F(TableCommandsTest, ACellInsertedWithoutWidthsKeepsTheRowsEqual) {
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left);
    SetText(u"x");
    InsertTable(Story(), 0, 3, 2);
    model_->History().Clear();
    TableCell& cell = CellAt(0, 2, 0);
    const std::string dump =
        left ? Edit(PieceTableInsertTableCellToTheLeft(Story(), cell, false, nullptr))
             : Edit(PieceTableInsertTableCellToTheRight(Story(), cell, false, nullptr));
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "T0: [|] [|] [||]");
    EXPECT_EQ(At(0).Rows().GetItem(0)->GridAfter(), 1);
  }
}

// A table of 60 x 10 cells is larger than the pieces the cell tree moves its cells in, and a table
// nested in its middle moves along with them: every edit leaves each cell its own paragraphs.
TEST_F(TableCommandsTest, EditsOfALargeTableKeepEveryCellsParagraphs) {
  constexpr int32_t kRows = 60;
  constexpr int32_t kCells = 10;
  std::u16string text;
  for (int32_t i = 0; i < kRows * kCells; ++i) {
    text += u"c";
    for (const char digit : std::to_string(i)) text += static_cast<char16_t>(digit);
    text += u"|";
  }
  SetText(text + u"x");
  Table& table = MakeTable(0, kRows, kCells);
  // Cell 305 gets three paragraphs more and a 2 x 2 table over its four.
  Story().InsertParagraphs(Story().Paragraphs().GetItem(305)->LogPosition(), 3);
  MakeTable(305, 2, 2);
  ExpectValid();
  const auto row_text = [&](int32_t row) {
    std::string result;
    table.Rows().GetItem(row)->ForEachCell([&](TableCell& cell) {
      result += "[";
      for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p)
        result += (p > cell.StartParagraphIndex() ? "/" : "") + ParagraphText(p);
      result += "]";
    });
    return result;
  };
  std::vector<std::string> rows;
  for (int32_t r = 0; r < kRows; ++r) rows.push_back(row_text(r));
  EXPECT_EQ(rows[30], "[c300][c301][c302][c303][c304][///c305][c306][c307][c308][c309]");

  Edit(PieceTableInsertColumnToTheLeft(Story(), CellAt(0, 0, 3), false));
  for (int32_t r = 0; r < kRows; r += 7) {
    std::string expected = rows[r];
    size_t at = 0;
    for (int32_t c = 0; c < 3; ++c) at = expected.find(']', at) + 1;
    EXPECT_EQ(row_text(r), expected.insert(at, "[]")) << "row " << r;
  }
  model_->Undo();
  SelectedCellsCollection column;
  for (int32_t r = 0; r < kRows; ++r) column.AddSelectedCells(table.Rows().GetItem(r), 0, 0);
  Edit(PieceTableDeleteTableColumnsCommand(Story(), column, nullptr));
  for (int32_t r = 0; r < kRows; r += 7)
    EXPECT_EQ(row_text(r), rows[r].substr(rows[r].find(']') + 1)) << "row " << r;
  model_->Undo();

  // Paragraphs inserted into cells all over the table, then taken back one by one and put back.
  std::mt19937 engine(7);
  for (int32_t step = 0; step < 200; ++step) {
    const auto paragraph =
        std::uniform_int_distribution<int32_t>(0, Story().Paragraphs().Count() - 2)(engine);
    Story().InsertParagraphs(Story().Paragraphs().GetItem(paragraph)->LogPosition(), 1);
  }
  ExpectValid();
  const std::string inserted = Dump();
  for (int32_t step = 0; step < 200; ++step) model_->Undo();
  ExpectValid();
  for (int32_t r = 0; r < kRows; ++r) EXPECT_EQ(row_text(r), rows[r]) << "row " << r;
  for (int32_t step = 0; step < 200; ++step) model_->Redo();
  ExpectValid();
  EXPECT_EQ(Dump(), inserted);
}

// A field in a cell whose content a merge moves into another cell stays a field there, and undo
// and redo give back each state with its field.
TEST_F(TableCommandsTest, AFieldInAMergedCellStaysAField) {
  struct Case {
    const char* name;
    bool vertical;
  };
  for (const Case& c : {Case{"merged vertically", true}, Case{"merged horizontally", false}}) {
    SCOPED_TRACE(c.name);
    SetText(u"a|b|c|de|x");
    MakeTable(0, 2, 2);
    // The field's code is "e", its result empty, in the last cell: [a|b] [c|de].
    Story().CreateField(Story().Paragraphs().GetItem(3)->LogPosition() + 1, 1);
    model_->History().Clear();
    const auto field_marks = [&] {
      int32_t count = 0;
      for (int32_t i = 0; i < Story().Runs().Count(); ++i)
        if (RunAs<FieldCodeStartRun>(Story().Run(i))) ++count;
      return count;
    };
    const auto field_text = [&] {
      const Field& field = *Story().Fields()[0];
      const DocumentModelPosition start =
          DocumentModelPosition::FromRunStart(&Story(), field.Code().Start());
      const DocumentModelPosition end =
          DocumentModelPosition::FromRunEnd(&Story(), field.Code().End());
      return Story().GetPlainText(start.LogPosition(), end.LogPosition() - start.LogPosition());
    };
    ASSERT_EQ(Story().Fields().Count(), 1);
    const std::u16string code = field_text();
    const std::string before = Dump();
    if (c.vertical)
      PieceTableMergeTableCellsVerticallyCommand(Story(), CellAt(0, 0, 1), 2).Execute();
    else
      PieceTableMergeTableCellsHorizontallyCommand(Story(), CellAt(0, 1, 0), 2).Execute();
    ExpectValid();
    const std::string after = Dump();
    EXPECT_EQ(Story().Fields().Count(), 1);
    EXPECT_EQ(field_marks(), 1);
    if (Story().Fields().Count() == 1) {
      EXPECT_EQ(field_text(), code);
    }
    model_->Undo();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Story().Fields().Count(), 1);
    model_->Redo();
    EXPECT_EQ(Dump(), after);
    EXPECT_EQ(Story().Fields().Count(), 1);
    Story().CheckInvariants();
  }
}

// A separator in a cell whose content a merge moves stays a separator, in its look, where it
// stood among the text; undo and redo give back each state with it. Cells: [a|b] [c|d], the
// separator after "d".
TEST_F(TableCommandsTest, ASeparatorInAMergedCellStaysASeparator) {
  // The story's paragraphs, a separator shown as "^" ("*^" when hidden).
  const auto text = [&] {
    std::string out;
    for (int32_t i = 0; i < Story().Runs().Count(); ++i) {
      const TextRunBase* run = Story().Run(i);
      if (RunIs<SeparatorTextRun>(run)) {
        out += run->Hidden() ? "*^" : "^";
      } else {
        for (char16_t ch : run->GetRawText(Story().TextBuffer()))
          out += ch == u'\r' ? '|' : static_cast<char>(ch);
      }
    }
    return out;
  };
  struct Case {
    const char* name;
    bool vertical;
    const char* expected;
  };
  const Case cases[] = {
      {"merged vertically", true, "a|b|d*^|c||x|"},
      {"merged horizontally", false, "a|b|c|d*^|x|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(u"a|b|c|d|x");
    MakeTable(0, 2, 2);
    const int32_t at = Story().Paragraphs().GetItem(3)->LogPosition() + 1;
    Story().InsertSeparator(at);
    Story()
        .Run(DocumentModelPosition::FromLogPosition(&Story(), at).RunIndex())
        ->CharacterProperties()
        .SetHidden(true);
    model_->History().Clear();
    const std::string before = text();
    ASSERT_EQ(before, "a|b|c|d*^|x|");
    if (c.vertical)
      PieceTableMergeTableCellsVerticallyCommand(Story(), CellAt(0, 0, 1), 2).Execute();
    else
      PieceTableMergeTableCellsHorizontallyCommand(Story(), CellAt(0, 1, 0), 2).Execute();
    ExpectValid();
    EXPECT_EQ(text(), c.expected);
    model_->Undo();
    EXPECT_EQ(text(), before);
    ExpectValid();
    model_->Redo();
    EXPECT_EQ(text(), c.expected);
    ExpectValid();
  }
}

// Merged cells take the tables nested in them along, at every depth: each table is nested in the
// merged cell, keeps its rows, spans, merges, widths and style, and stays out of the text that
// follows it; one undo takes the merge back, a redo makes it again.
TEST_F(TableCommandsTest, MergingCellsMovesTheirNestedTablesIntoTheMergedCell) {
  // A table of rows x cells nested before the paragraph, its cells' paragraphs named in order.
  const auto nest = [&](int32_t paragraph, int32_t rows, int32_t cells, std::u16string_view names) {
    InsertTable(Story(), Story().Paragraphs().GetItem(paragraph)->LogPosition(), rows, cells);
    for (int32_t i = 0; i < rows * cells; ++i)
      Story().InsertText(Story().Paragraphs().GetItem(paragraph + i)->LogPosition(),
                         std::u16string(1, names[static_cast<size_t>(i)]));
  };
  const auto across = [&](int32_t table, int32_t row, int32_t cell, int32_t count) {
    return [=, this] {
      PieceTableMergeTableCellsHorizontallyCommand(Story(), CellAt(table, row, cell), count)
          .Execute();
    };
  };
  const auto down = [&](int32_t table, int32_t row, int32_t cell, int32_t count) {
    return [=, this] {
      PieceTableMergeTableCellsVerticallyCommand(Story(), CellAt(table, row, cell), count)
          .Execute();
    };
  };
  struct Case {
    const char* name;
    const char16_t* text;
    int32_t rows, cells;
    std::function<void()> setup, merge;
    const char* expected;  // the dump, then each nested table's place: table<parent row,cell
  };
  const Case cases[] = {
      {"across, nested in the next cell", u"a|b|c|d|x", 2, 2, [&] { nest(1, 1, 2, u"pq"); },
       across(0, 0, 0, 2), "T0: [a/p/q/b:2] [c|d]\nT1: [p|q]\na|p|q|b|c|d|x\n1<0 0,0"},
      {"across into an empty cell", u"|b|c|d|x", 2, 2, [&] { nest(1, 1, 2, u"pq"); },
       across(0, 0, 0, 2), "T0: [p/q/b:2] [c|d]\nT1: [p|q]\np|q|b|c|d|x\n1<0 0,0"},
      // The next cell's own last paragraph stays after the table that came in.
      {"across, the next cell only a nested table", u"a|b|c|d|x", 2, 2,
       [&] { ConvertParagraphsToTable(Story(), 1, 1, 1); }, across(0, 0, 0, 2),
       "T0: [a/b/:2] [c|d]\nT1: [b]\na|b||c|d|x\n1<0 0,0"},
      {"across, the cell ending in a nested table", u"a|b|c|d|x", 2, 2,
       [&] { ConvertParagraphsToTable(Story(), 0, 1, 1); }, across(0, 0, 0, 2),
       "T0: [a/b:2] [c|d]\nT1: [a]\na|b|c|d|x\n1<0 0,0"},
      {"across, both ending in nested tables", u"a|b|c|d|x", 2, 2,
       [&] {
         ConvertParagraphsToTable(Story(), 1, 1, 1);
         ConvertParagraphsToTable(Story(), 0, 1, 1);
       },
       across(0, 0, 0, 2), "T0: [a/b/:2] [c|d]\nT1: [a]\nT2: [b]\na|b||c|d|x\n1<0 0,0 2<0 0,0"},
      {"down, nested two deep", u"a|b|c|d|x", 2, 2,
       [&] {
         nest(2, 1, 2, u"pq");
         nest(2, 1, 1, u"r");
       },
       down(0, 0, 0, 2),
       "T0: [a/r/p/q/cR|b] [C|d]\nT1: [r/p|q]\nT2: [r]\na|r|p|q|c|b||d|x\n1<0 0,0 2<1 0,0"},
      {"down over three rows, nested in two", u"a|b|c|x", 3, 1,
       [&] {
         nest(2, 1, 2, u"qr");
         nest(1, 1, 1, u"p");
       },
       down(0, 0, 0, 3), "T0: [a/p/b/q/r/c]\nT1: [p]\nT2: [q|r]\na|p|b|q|r|c|x\n1<0 0,0 2<0 0,0"},
      {"down into an empty cell", u"|b|c|d|x", 2, 2, [&] { nest(2, 2, 1, u"pq"); },
       down(0, 0, 0, 2), "T0: [p/q/cR|b] [C|d]\nT1: [p] [q]\np|q|c|b||d|x\n1<0 0,0"},
      {"down, the cell below only a nested table", u"a|b|c|d|x", 2, 2,
       [&] { ConvertParagraphsToTable(Story(), 2, 1, 1); }, down(0, 0, 0, 2),
       "T0: [a/cR|b] [C|d]\nT1: [c]\na|c|b||d|x\n1<0 0,0"},
      {"inside a nested table, over the table nested in it", u"a|x", 1, 1,
       [&] {
         nest(0, 1, 2, u"pq");
         nest(1, 1, 1, u"r");
       },
       across(1, 0, 0, 2), "T0: [p/r/q/a]\nT1: [p/r/q]\nT2: [r]\np|r|q|a|x\n1<0 0,0 2<1 0,0"},
      {"a selection of four cells, three holding tables", u"a|b|c|d|x", 2, 2,
       [&] {
         nest(3, 1, 1, u"s");
         nest(2, 1, 2, u"qr");
         nest(1, 1, 1, u"p");
       },
       [&] {
         SelectedCellsCollection cells;
         cells.AddSelectedCells(At(0).Rows().GetItem(0), 0, 1);
         cells.AddSelectedCells(At(0).Rows().GetItem(1), 0, 1);
         MergeCells(Story(), cells);
       },
       "T0: [a/p/b/q/r/c/s/d]\nT1: [p]\nT2: [q|r]\nT3: [s]\na|p|b|q|r|c|s|d|x\n1<0 0,0 2<0 0,0 3<0 "
       "0,0"},
  };
  const auto places = [&] {
    std::string out;
    Tables().ForEach([&](Table& table) {
      const TableCell* parent = table.ParentCell();
      if (!parent) return;
      out += (out.empty() ? "" : " ") + std::to_string(table.Index()) + "<" +
             std::to_string(parent->Table()->Index()) + " " + std::to_string(parent->RowIndex()) +
             "," + std::to_string(parent->IndexInRow());
      if (table.NestedLevel() != parent->Table()->NestedLevel() + 1) out += "!";
    });
    return out;
  };
  // Each nested table's look by its first cell's text: its style and that cell's width.
  const auto looks = [&] {
    std::vector<std::string> out;
    Tables().ForEach([&](Table& table) {
      if (table.NestedLevel() == 0) return;
      const TableCell& first = *table.FirstRow()->FirstCell();
      out.push_back(ParagraphText(first.StartParagraphIndex()) + " " +
                    std::to_string(first.Properties().PreferredWidth().Value()) + " " +
                    std::to_string(table.StyleIndex()));
    });
    std::sort(out.begin(), out.end());
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    MakeTable(0, c.rows, c.cells);
    c.setup();
    model_->BeginUpdate();
    // A look of their own that the moved tables keep.
    Tables().ForEach([&](Table& table) {
      if (table.NestedLevel() == 0) return;
      table.SetStyleIndex(TableStylesOf(*model_).Count() - 1);
      TableCell& first = *table.FirstRow()->FirstCell();
      first.Properties().PreferredWidth().SetType(WidthUnitType::ModelUnits);
      first.Properties().PreferredWidth().SetValue(700 + table.Index());
    });
    model_->EndUpdate();
    model_->History().Clear();
    ExpectValid();
    const std::string before = Dump();
    const std::vector<std::string> looks_before = looks();
    c.merge();
    ExpectValid();
    const std::string after = Dump();
    EXPECT_EQ(after + "\n" + places(), c.expected);
    EXPECT_EQ(looks(), looks_before);
    EXPECT_EQ(looks().size(), static_cast<size_t>(Tables().Count() - 1));
    model_->Undo();
    EXPECT_EQ(Dump(), before) << "after undo";
    model_->Redo();
    EXPECT_EQ(Dump(), after) << "after redo";
    ExpectValid();
  }
}

}  // namespace
}  // namespace qw
