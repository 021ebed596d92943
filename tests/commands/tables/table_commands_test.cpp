// The table commands over tables built in the test: what a command leaves of the table's
// structure and of the selection, its UI state, and that one undo gives the document back and
// redo the changed one, with the table's invariants holding after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "commands/core/view_commands.h"
#include "commands/tables/table_commands.h"
#include "docx_table_readback.h"
#include "editing_fixture.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/export/exporter.h"
#include "formatter_support.h"
#include "model/core/display_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/marks/document_protection.h"
#include "model/story/selection.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_invariants.h"
#include "model/tables/table_selection.h"
#include "model/tables/table_styles.h"
#include "recording_dialog_requests.h"
#include "support/walk_environment.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
namespace {

using testing::EditingTest;

// A cell as its first paragraph's text, "*n" for a span of n columns, "v" heading a vertical
// merge and "^" continuing one; cells separated by "|", rows by "/", tables by " + ".
std::u16string TableShape(PieceTable& story) {
  std::u16string out;
  const TableCollection& tables = TablesOf(story);
  // Tables are listed in the order of the collection, so a nested table comes as its own " + "
  // part and not inside the cell that holds it. A story without tables gives an empty string,
  // which is what the tests expect once the sole table is deleted.
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const Table& table = *tables.GetTable(t);
    if (t > 0) out += u" + ";
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow& row = *table.Rows().GetItem(r);
      if (r > 0) out += u"/";
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        const TableCell& cell = *row.GetCell(c);
        if (c > 0) out += u"|";
        const Paragraph& paragraph = *story.Paragraphs()[cell.StartParagraphIndex()];
        // Length counts the paragraph mark, so one less leaves the bare text. An empty cell asks
        // for zero characters and prints as nothing, which is why a new row of two cells reads "|"
        // in the expected strings. Further paragraphs of a cell do not show here.
        out += story.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1);
        // A span of one gets no mark. The span comes before the merge mark, so a cell b2 over two
        // grid columns that also headed a vertical merge would read "b2*2v".
        if (cell.ColumnSpan() > 1) out += u"*" + AsciiToUtf16(std::to_string(cell.ColumnSpan()));
        if (cell.VerticalMerging() == MergingState::Restart) out += u"v";
        if (cell.VerticalMerging() == MergingState::Continue) out += u"^";
      }
    }
  }
  return out;
}

// Tests build a table with MakeTable, select with SelectCells or CaretIn and pass a command to
// Run, which answers the resulting shape. The control, its model, the selection and the undo
// history are shared by these helpers, so their order matters: MakeTable comes first because
// SelectCells looks cells up in the existing table, and a command is built for the control in use
// at that moment.
class TableCommandsTest : public EditingTest {
 protected:
  // "before", then a table of `rows` x `columns` cells named a1 b1 ... by column letter and row
  // number, then "after".
  void MakeTable(int32_t rows, int32_t columns) {
    std::u16string text = u"before\r";
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        // One character names the column and one the row, so row 0, column 1 gives "b1". The names
        // stay readable up to 26 columns and 9 rows; beyond that the additions run into other
        // characters.
        text += static_cast<char16_t>(u'a' + c);
        text += static_cast<char16_t>(u'1' + r);
        text += u"\r";
      }
    }
    text += u"after";
    SetText(text);
    // Paragraph 0 is "before", so the cells begin at paragraph 1 and take rows times columns
    // paragraphs: for a 2 x 2 table paragraphs 1 to 4, which leaves "after" as paragraph 5,
    // outside the table.
    ConvertParagraphsToTable(Story(), 1, rows, columns);
    // Building the table must not count as undoable work. With the history cleared its index is
    // -1, the value tests compare with when a command should leave no step.
    Model().History().Clear();
  }
  // The table is looked up again on every call rather than kept, since commands, undo and redo may
  // put another object in its place. The index is the place in the collection and must exist;
  // nothing checks it here.
  Table& TheTable(int32_t index = 0) const { return *TablesOf(Story()).GetTable(index); }
  // The second index counts the cells of that row, not grid columns. Where a row's first cell
  // spans two columns, index 1 is the cell at the third grid column, so indices must be worked out
  // anew after a horizontal merge.
  TableCell* CellAt(int32_t row, int32_t cell) const {
    return TheTable().Rows().GetItem(row)->GetCell(cell);
  }
  int32_t CellStart(const TableCell& cell) const {
    return Story().Paragraphs()[cell.StartParagraphIndex()]->LogPosition();
  }
  // The block from one cell to another, as a drag over them selects it.
  void SelectCells(int32_t row1, int32_t cell1, int32_t row2, int32_t cell2) {
    // The first cell is where the drag began and the second where it ended, so they may be given
    // upwards or leftwards: (2, 2) to (1, 2) is a selection made from the bottom row up, which the
    // border tests use.
    ManuallySetTableSelectionStructureAndChangeSelection(GetSelection(), CellAt(row1, cell1),
                                                         CellAt(row2, cell2));
  }
  // The caret at the start of the cell, with the table selection a caret there has.
  void CaretIn(int32_t row, int32_t cell) { SelectCells(row, cell, row, cell); }
  // The command makes and fills a new state for each call, so the answer reflects the selection
  // and options of that moment and the same command can be asked again after they change. "-
  // visible -" is an item shown but disabled, "- - -" one that is hidden as well.
  std::string State(Command& command) {
    std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    return std::string(state->Enabled() ? "enabled" : "-") + " " +
           (state->Visible() ? "visible" : "-") + " " + (state->Checked() ? "checked" : "-");
  }
  void CheckTables() {
    Story().CheckInvariants();
    const TableCollection& tables = TablesOf(Story());
    for (int32_t t = 0; t < tables.Count(); ++t) {
      const std::optional<std::string> fault = CheckTableInvariants(*tables.GetTable(t));
      // The streamed message is evaluated only when the expectation fails, that is when a fault is
      // present, so the optional is not dereferenced while empty. A failure does not stop the
      // loop, and the remaining tables are checked too.
      EXPECT_FALSE(fault.has_value()) << *fault;
    }
  }
  // A negative number cannot be a real count of steps, so it can stand for "none or one".
  // RunAction replaces it with the number actually made before it starts to undo.
  static constexpr int32_t kAtMostOneStep = -1;
  // Runs the command (through Execute, or ForceExecute with the state); checks the invariants,
  // that it made `steps` undo steps (kAtMostOneStep: none or one), that undo gives the document
  // back and redo the result. Answers the structure after it.
  std::u16string Run(Command& command, ICommandUIState* state = nullptr, int32_t steps = 1) {
    // The two ways of running differ for commands that need values. InsertTableCommand without a
    // state goes through Execute and asks for its dialog, which takes 0 steps, while a state
    // holding a size makes it insert at once. The reference to the command is used only within
    // this call.
    return RunAction(
        [&command, state] {
          if (state != nullptr)
            command.ForceExecute(*state);
          else
            command.Execute();
        },
        steps);
  }
  // The same checks around any action, such as a dialog's answer.
  std::u16string RunAction(const std::function<void()>& action, int32_t steps = 1) {
    // The two descriptions complement each other. Describe gives the text with paragraph marks and
    // cell bars but shows no row ends, and TableShape adds rows, spans and vertical merges.
    // Comparing both catches an undo that restores the text yet leaves a span behind.
    const std::u16string before = testing::Describe(Story()) + u"#" + TableShape(Story());
    const int32_t index = Model().History().CurrentIndex();
    action();
    CheckTables();
    const std::u16string after = testing::Describe(Story()) + u"#" + TableShape(Story());
    // The count is a difference, so earlier steps in the history do not matter. From -1 to 0 is
    // one step, and an unchanged index is none.
    const int32_t made = Model().History().CurrentIndex() - index;
    if (steps == kAtMostOneStep) {
      EXPECT_LE(made, 1);
      // From here on the real count is used, so the undo loop takes back exactly what the action
      // made and never an older step. The equality check below then holds by itself for this mode.
      steps = made;
    }
    EXPECT_EQ(made, steps);
    // The selection is kept before undo and redo move it and put back at the end. Callers can
    // therefore check after Run where the command itself left the caret or the selected cells.
    const SelectionSnapshot selection = Snap();
    // With 0 steps neither loop runs, and the comparison with the description taken before the
    // action then says that the action changed nothing in the text or the table structure.
    for (int32_t i = 0; i < steps; ++i) Model().History().Undo();
    CheckTables();
    EXPECT_EQ(testing::Describe(Story()) + u"#" + TableShape(Story()), before) << "undo";
    for (int32_t i = 0; i < steps; ++i) Model().History().Redo();
    CheckTables();
    EXPECT_EQ(testing::Describe(Story()) + u"#" + TableShape(Story()), after) << "redo";
    Restore(selection);
    // The shape is read again from the story as redo left it. It equals the shape right after the
    // action unless the redo expectation above has already failed.
    return TableShape(Story());
  }
  using CommandFactory = std::function<std::unique_ptr<Command>(IRichEditControl&)>;
  // Rounds of a rows × columns table, each of up to 8 steps: a random block of cells selected,
  // a random command of the list run when enabled (`prepare` may fill the values a dialog would
  // hand over, or answer false to skip the step), checked with undo and redo.
  void SeededWalk(const std::vector<CommandFactory>& commands, std::mt19937& random, int32_t rounds,
                  int32_t rows, int32_t columns,
                  const std::function<bool(ICommandUIState&)>& prepare = {}) {
    // A round starts from a new table and lets its steps pile up on it, so later steps meet the
    // merges, splits and uneven rows that earlier ones made. Steps that are skipped still count
    // towards the 8.
    for (int32_t round = 0; round < rounds; ++round) {
      MakeTable(rows, columns);
      for (int32_t step = 0; step < 8; ++step) {
        // A command may have deleted the last table, and then there is nothing to select, so the
        // round ends early. If a split left several tables, TheTable goes on with the first.
        if (TablesOf(Story()).Count() == 0) break;
        const Table& table = TheTable();
        const int32_t count = table.Rows().Count();
        // The remainder gives an index from 0 to count - 1 and needs a table with at least one
        // row; the cell picks below need at least one cell in the row in the same way. The two
        // rows come in either order, so selections made upwards occur too.
        const int32_t row1 = static_cast<int32_t>(random() % count);
        const int32_t row2 = static_cast<int32_t>(random() % count);
        const int32_t cells1 = table.Rows().GetItem(row1)->CellCount();
        const int32_t cells2 = table.Rows().GetItem(row2)->CellCount();
        ManuallySetTableSelectionStructureAndChangeSelection(
            GetSelection(),
            table.Rows().GetItem(row1)->GetCell(static_cast<int32_t>(random() % cells1)),
            table.Rows().GetItem(row2)->GetCell(static_cast<int32_t>(random() % cells2)));
        const size_t pick = random() % commands.size();
        // The trace names the round, the step and the command's place in the list, so a failure
        // deep in a walk can be tied to one command. The seed is added by the callers' own trace.
        SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) +
                     " command " + std::to_string(pick));
        std::unique_ptr<Command> command = commands[pick](*control_);
        // One state serves for the whole step: the command fills it, its flags decide whether the
        // step runs, `prepare` may put values into it and ForceExecute takes it. A new state after
        // `prepare` would lose those values.
        std::unique_ptr<ICommandUIState> state = command->CreateDefaultCommandUIState();
        command->UpdateUIState(*state);
        // Many picks do not fit the random block, such as a merge of one cell. They are passed
        // over rather than forced, so the walk runs commands only in states where they offer
        // themselves.
        if (!state->Enabled() || !state->Visible()) continue;
        if (prepare && !prepare(*state)) continue;
        // The walks mix commands that change the document with some that only select or that find
        // nothing to do, so none or one step is accepted, but never two for one command.
        Run(*command, state.get(), kAtMostOneStep);
        // The selection may name cells an undo and redo replaced: start afresh next step.
        GetSelection().SetSelectedCells(nullptr);
        // Position 0 lies in "before", outside the table, so it stays valid whatever the command
        // removed from the table.
        GetSelection().SetStart(0);
        GetSelection().SetEnd(0);
      }
    }
  }
  // The shared pointer keeps the selected cells structure itself alive while undo and redo run and
  // the selection is given another one. It does not promise that the cells it names are still part
  // of the table.
  struct SelectionSnapshot {
    int32_t start, end;
    std::shared_ptr<SelectedTableStructureBase> cells;
  };
  SelectionSnapshot Snap() const {
    return {GetSelection().Start(), GetSelection().End(), GetSelection().SelectedCells()};
  }
  void Restore(const SelectionSnapshot& snapshot) {
    GetSelection().SetStart(snapshot.start);
    GetSelection().SetEnd(snapshot.end);
    GetSelection().SetSelectedCells(snapshot.cells);
  }
  // The selected cells as "row:first-last" per selected row, in the selection's order.
  std::string SelectedRows() const {
    const auto* cells =
        dynamic_cast<const SelectedCellsCollection*>(GetSelection().SelectedCells().get());
    // The cast gives null both when nothing is selected in a table and when the structure is of
    // another kind, so the two cases read "none" alike.
    if (cells == nullptr) return "none";
    std::string out;
    for (int32_t i = 0; i < cells->RowsCount(); ++i) {
      // The rows are printed in the order the collection holds them, not sorted, so a selection
      // made upwards shows as "2:0-1 1:0-1 0:0-1". The cell numbers are places within the row.
      const SelectedCellsIntervalInRow& interval = cells->GetItem(i);
      if (i > 0) out += " ";
      out += std::to_string(interval.Row()->IndexInTable()) + ":" +
             std::to_string(interval.NormalizedStartCellIndex()) + "-" +
             std::to_string(interval.NormalizedEndCellIndex());
    }
    return out;
  }
};

// Selection -------------------------------------------------------------------------------------

TEST_F(TableCommandsTest, RowsSelectedUpwardsRunBackwardsWithTheRowsListedFromTheStart) {
  MakeTable(3, 2);
  SelectTableRowCommand command(*control_);
  command.SetRows(&TheTable().Rows());
  command.SetStartRowIndex(2);
  command.SetEndRowIndex(0);
  // This makes the command use the rows and indices given above. MakeTable has selected no cell,
  // so there would be nothing in the selection to take them from.
  command.SetCanCalculateExecutionParameters(false);
  command.Execute();
  const Paragraph& last = *Story().Paragraphs()[CellAt(2, 1)->EndParagraphIndex()];
  // The start lies after the end because the rows were given from 2 to 0. "before" and its mark
  // take positions 0 to 6 and six cells of three characters take 7 to 24, so the selection starts
  // at 25, just past the mark of b3, and ends at 7, the start of a1.
  EXPECT_EQ(GetSelection().Start(), last.EndLogPosition() + 1);
  EXPECT_EQ(GetSelection().End(), CellStart(*CellAt(0, 0)));
  EXPECT_EQ(SelectedRows(), "2:0-1 1:0-1 0:0-1");
}

TEST_F(TableCommandsTest, SelectRowAndColumnsWidenTheSelectedCells) {
  struct Case {
    const char* name;
    int32_t row1, cell1, row2, cell2;
    bool columns;
    const char* selected;
  };
  // The four numbers are the dragged block and `selected` is what it must grow to. In the second
  // case the drag covers b1 to c2, and both rows still come out whole as 0-2. In the last one the
  // drag runs from c3 back to b3, and each row gets columns 1-2 in rising order.
  const Case kCases[] = {
      {"one cell, its row", 1, 1, 1, 1, false, "1:0-2"},
      {"part of two rows, both whole", 0, 1, 1, 2, false, "0:0-2 1:0-2"},
      {"one cell, its column down the table", 1, 1, 1, 1, true, "0:1-1 1:1-1 2:1-1"},
      {"two columns", 2, 2, 2, 1, true, "0:1-2 1:1-2 2:1-2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The table is rebuilt for each case, since the command of the case before has changed the
    // selection and that selection names cells of the old table.
    MakeTable(3, 3);
    SelectCells(c.row1, c.cell1, c.row2, c.cell2);
    std::unique_ptr<Command> command;
    if (c.columns)
      command = std::make_unique<SelectTableColumnsCommand>(*control_);
    else
      command = std::make_unique<SelectTableRowCommand>(*control_);
    EXPECT_EQ(State(*command), "enabled visible -");
    command->Execute();
    EXPECT_EQ(SelectedRows(), c.selected);
  }
}

TEST_F(TableCommandsTest, ColumnsRunFromTheLeftmostStartToTheRightmostEndOfTheRows) {
  MakeTable(2, 3);
  // Row 0 selected at column 1 only, row 1 from column 0 to 2: a selection of both rows made in
  // two gestures.
  auto cells = std::make_shared<SelectedCellsCollection>();
  cells->AddSelectedCells(TheTable().Rows().GetItem(0), 1, 1);
  cells->AddSelectedCells(TheTable().Rows().GetItem(1), 0, 2);
  // The plain start and end are set to match the two intervals. The collection is attached as the
  // last step, so it describes the selection the command finds.
  GetSelection().SetStart(CellStart(*CellAt(0, 1)));
  GetSelection().SetEnd(CellStart(*CellAt(1, 2)));
  GetSelection().SetSelectedCells(cells);
  SelectTableColumnsCommand command(*control_);
  command.Execute();
  // The leftmost start, 0, and the rightmost end, 2, both come from row 1. Row 0 had only column 1
  // selected and must widen to 0-2 as well, so the range is taken over the selected rows together
  // and not from the first of them.
  EXPECT_EQ(SelectedRows(), "0:0-2 1:0-2");
}

TEST_F(TableCommandsTest, ColumnEndCellOfAShortFirstRowIsItsLastCell) {
  MakeTable(2, 3);
  // The first row loses its last cell to the grid after.
  TableRow& first = *TheTable().Rows().GetItem(0);
  first.GetCell(1)->SetColumnSpan(1);
  SelectTableColumnsCommand command(*control_);
  command.SetRows(&TheTable().Rows());
  command.SetStartColumnIndex(0);
  // The row has three cells, so 7 lies past its end and the end cell falls back to the last one
  // instead of reading outside the row. Index 1, tried afterwards, names a real cell and is
  // answered as it stands.
  command.SetEndColumnIndex(7);
  command.SetCanCalculateExecutionParameters(false);
  EXPECT_EQ(command.FindEndCell(), first.LastCell());
  command.SetEndColumnIndex(1);
  EXPECT_EQ(command.FindEndCell(), first.GetCell(1));
}

TEST_F(TableCommandsTest, ColumnSelectionEndingOnAMergeStartTakesItsGroup) {
  MakeTable(3, 2);
  // b1 heads a merge that b2 continues, so the end cell the command finds in the first row stands
  // for a group of two rows. The marks are set directly on the cells; no merge command is
  // involved.
  CellAt(0, 1)->SetVerticalMerging(MergingState::Restart);
  CellAt(1, 1)->SetVerticalMerging(MergingState::Continue);
  SelectCells(1, 0, 1, 0);
  SelectTableColumnsCommand command(*control_);
  command.SetRows(&TheTable().Rows());
  command.SetStartColumnIndex(0);
  command.SetEndColumnIndex(1);
  command.SetCanCalculateExecutionParameters(false);
  command.Execute();
  // The selection has to run down to row 2 even though the merge group ends at row 1. Stopping at
  // the group's last row would lose the third row of both columns.
  EXPECT_EQ(SelectedRows(), "0:0-1 1:0-1 2:0-1");
}

TEST_F(TableCommandsTest, RowOrColumnByIdentifierOutsideATableSelectsNothing) {
  MakeTable(2, 2);
  Select(1, 3);  // inside "before"
  SelectTableRowCommand rows(*control_);
  rows.Execute();
  // Without a table under the selection the command ends up with no rows. Execute must cope with
  // that null and leave the text selection of 1 to 3 as it was, for columns just as for rows.
  EXPECT_EQ(rows.Rows(), nullptr);
  SelectTableColumnsCommand columns(*control_);
  columns.Execute();
  EXPECT_EQ(GetSelection().Start(), 1);
  EXPECT_EQ(GetSelection().End(), 3);
}

TEST_F(TableCommandsTest, SelectCellTakesTheCaretsCellWithItsMarkAndKeepsASquareBlock) {
  MakeTable(2, 3);
  CaretIn(1, 1);
  SelectTableCellCommand(*control_).Execute();
  const Paragraph& paragraph = *Story().Paragraphs()[CellAt(1, 1)->StartParagraphIndex()];
  EXPECT_EQ(GetSelection().Start(), paragraph.LogPosition());
  // The end goes one past the paragraph mark, so the mark belongs to the selection. In this 2 x 3
  // table b2 begins at 19 and its mark is at 21, which gives a selection from 19 to 22.
  EXPECT_EQ(GetSelection().End(), paragraph.EndLogPosition() + 1);

  // Two cells side by side already form a rectangle, and the command must not shrink it to the
  // cell of the caret. Start, end and the selected interval are compared, since any one alone
  // could stay while another changed.
  SelectCells(0, 0, 0, 1);
  const int32_t start = GetSelection().Start();
  const int32_t end = GetSelection().End();
  SelectTableCellCommand(*control_).Execute();
  EXPECT_EQ(GetSelection().Start(), start);
  EXPECT_EQ(GetSelection().End(), end);
  EXPECT_EQ(SelectedRows(), "0:0-1");
}

// Insertion -------------------------------------------------------------------------------------

TEST_F(TableCommandsTest, InsertTableSplitsParagraphsAndJoinsATablePrecedingIt) {
  struct Case {
    const char* name;
    const char16_t* text;
    bool table_first;  // a 1 x 2 table at the start before inserting
    int32_t position;
    const char16_t* expected;
  };
  // The expected strings hold four empty cells for the 2 x 2 table. In "abcd" position 2 leaves
  // "ab" before and "cd" after it. In "x\ry\rcd" position 4 is the start of "cd", directly behind
  // the two cells x and y, so the new rows continue that table.
  const Case kCases[] = {
      {"mid-paragraph splits it", u"abcd", false, 2, u"ab¶|¶|¶|¶|¶cd¶"},
      {"at a paragraph start precedes it", u"ab\rcd", false, 3, u"ab¶|¶|¶|¶|¶cd¶"},
      {"right after a table joins it", u"x\ry\rcd", true, 4, u"|x¶|y¶|¶|¶|¶|¶cd¶"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    // This has to come before the history is cleared, so the first table counts as part of the
    // starting document and Run sees just the one step of the insertion.
    if (c.table_first) ConvertParagraphsToTable(Story(), 0, 1, 2);
    Model().History().Clear();
    Select(c.position, c.position);
    InsertTableCommand command(*control_);
    ValueBasedCommandUIState<CreateTableParameters> state({2, 2});
    Run(command, &state);
    EXPECT_EQ(testing::Describe(Story()), c.expected);
    EXPECT_EQ(TablesOf(Story()).Count(), 1);
    // Joining shows in the counts: there is still one table, and it has the 1 row it had plus the
    // 2 inserted. Two separate tables would give the same Describe string, so the text alone would
    // not tell them apart.
    EXPECT_EQ(TheTable().Rows().Count(), c.table_first ? 3 : 2);
  }
}

TEST_F(TableCommandsTest, InsertTableProposesTwoByFiveAndTakesTheSimpleStyle) {
  SetText(u"ab");
  InsertTableCommand command(*control_);
  std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  auto* sized = AsValueBasedState<CreateTableParameters>(*state);
  // The cast answers null for a state of another value type. The test must stop here in that case,
  // as the next lines read through the pointer.
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->Value().row_count, 2);
  EXPECT_EQ(sized->Value().column_count, 5);
  command.InsertTableOfSize(1, 3);
  ASSERT_EQ(TablesOf(Story()).Count(), 1);
  // A negative index means that the document has no such style, and then the table is expected to
  // have style 0.
  const int32_t simple = TableStylesOf(Model()).GetTableSimpleStyle();
  EXPECT_EQ(TheTable().StyleIndex(), simple >= 0 ? simple : 0);
  EXPECT_EQ(TheTable().Rows().GetItem(0)->CellCount(), 3);
  // A plain state carries no size: nothing is inserted.
  DefaultCommandUIState plain;
  command.ForceExecute(plain);
  EXPECT_EQ(TablesOf(Story()).Count(), 1);
}

TEST_F(TableCommandsTest, InsertedTableTakesTheSimpleStyleUnlessItIsDeleted) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "present");
    SetText(u"ab");
    TableStyleCollection& styles = TableStylesOf(Model());
    int32_t simple = styles.GetStyleIndexByName(TableStyleCollection::kTableSimpleStyleName);
    // The style may not exist yet. Adding it answers its index, so both passes start with the
    // style present and differ only in whether it is then deleted.
    if (simple < 0) simple = styles.AddNewStyle(styles.CreateTableSimpleStyle());
    if (deleted) {
      ASSERT_TRUE(styles.Delete(styles.GetItem(simple)));
    }
    Model().History().Clear();
    InsertTableCommand(*control_).InsertTableOfSize(1, 2);
    ASSERT_EQ(TablesOf(Story()).Count(), 1);
    // A deleted style keeps its place in the collection but must not be given to new tables, so
    // the lookup that found it earlier may not decide here and the table gets style 0.
    EXPECT_EQ(TheTable().StyleIndex(), deleted ? 0 : simple);
  }
}

TEST_F(TableCommandsTest, InsertedRowStaysSelectedAndRedoSelectsItAgain) {
  MakeTable(2, 2);
  CaretIn(0, 1);
  InsertTableRowBelowCommand command(*control_);
  EXPECT_EQ(State(command), "enabled visible -");
  // The empty entry between the slashes, "|", is the new row: two cells without text. The caret
  // was in row 0, so the row below it is row 1.
  EXPECT_EQ(Run(command), u"a1|b1/|/a2|b2");
  // Moving the selection to the start of the document first makes sure that the selected row seen
  // at the end comes from the redo and is not simply what the command left.
  GetSelection().SetStart(0);
  GetSelection().SetEnd(0);
  Model().History().Undo();
  Model().History().Redo();
  EXPECT_EQ(SelectedRows(), "1:0-1");
}

TEST_F(TableCommandsTest, RowBelowOfASelectionEndingAfterACellTakesTheLastSelectedRow) {
  MakeTable(2, 2);
  // The whole first row: the selection ends at the start of a2's paragraph, the last selected
  // paragraph is b1's.
  SelectCells(0, 0, 0, 1);
  // The table starts at 7 and each cell takes three positions, so the selection ends at 13, which
  // is already the start of a2. Taking the row from the end position would give row 1 and put the
  // new row at the bottom, as a1|b1/a2|b2/|.
  ASSERT_EQ(GetSelection().End(), CellStart(*CellAt(1, 0)));
  InsertTableRowBelowCommand command(*control_);
  EXPECT_EQ(Run(command), u"a1|b1/|/a2|b2");
}

TEST_F(TableCommandsTest, RowsAndColumnsInsertBesideThePatternAndStaySelected) {
  struct Case {
    const char* name;
    int32_t row;
    std::function<std::unique_ptr<Command>(IRichEditControl&)> make;
    const char16_t* structure;
    const char* selected;
  };
  // The caret stands in cell 1 of the given row. A row above row 1 takes index 1 and pushes a2|b2
  // down. A column left of b takes index 1, and one right of it takes index 2. The new cells, not
  // the old ones, must be selected afterwards.
  const Case kCases[] = {
      {"above", 1,
       [](IRichEditControl& c) { return std::make_unique<InsertTableRowAboveCommand>(c); },
       u"a1|b1/|/a2|b2", "1:0-1"},
      {"left", 0,
       [](IRichEditControl& c) { return std::make_unique<InsertTableColumnToTheLeftCommand>(c); },
       u"a1||b1/a2||b2", "0:1-1 1:1-1"},
      {"right", 0,
       [](IRichEditControl& c) { return std::make_unique<InsertTableColumnToTheRightCommand>(c); },
       u"a1|b1|/a2|b2|", "0:2-2 1:2-2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(2, 2);
    CaretIn(c.row, 1);
    std::unique_ptr<Command> command = c.make(*control_);
    EXPECT_EQ(Run(*command), c.structure);
    EXPECT_EQ(SelectedRows(), c.selected);
  }
}

TEST_F(TableCommandsTest, InsertMenuIsShownOnlyInATable) {
  MakeTable(1, 2);
  InsertTableElementMenuCommand menu(*control_);
  // Position 1 is inside "before", so no table is under the caret.
  Select(1, 1);
  EXPECT_EQ(State(menu), "- - -");
  CaretIn(0, 0);
  EXPECT_EQ(State(menu), "enabled visible -");
  control_->SetReadOnly(true);
  // The menu disappears altogether in a read-only control. The row, merge and split commands
  // behave differently there: they are disabled but stay visible.
  EXPECT_EQ(State(menu), "- - -");
}

TEST_F(TableCommandsTest, CellsInsertedWithShiftRightAddOnePerSelectedCell) {
  MakeTable(2, 3);
  SelectCells(0, 0, 1, 2);
  InsertTableCellsWithShiftToTheHorizontallyCommand command(*control_);
  // Six cells are selected, three in each row, and each row gets three new cells in front of its
  // own. The old cells move right, so the rows grow from 3 to 6 cells.
  EXPECT_EQ(Run(command), u"|||a1|b1|c1/|||a2|b2|c2");
}

TEST_F(TableCommandsTest, CellsInsertedWithShiftDownAppendRowsForTheSmallestMerge) {
  MakeTable(3, 2);
  CellAt(0, 0)->SetVerticalMerging(MergingState::Restart);
  CellAt(1, 0)->SetVerticalMerging(MergingState::Continue);
  CellAt(2, 0)->SetVerticalMerging(MergingState::Continue);
  // Only the top cell is selected, but through its vertical merge it stands for three rows. Moving
  // it down needs that many rows more, 3 + 3 = 6. The second table has no merge and two selected
  // rows, so it grows by two, 2 + 2 = 4.
  SelectCells(0, 0, 0, 0);
  InsertTableCellsWithShiftToTheVerticallyCommand command(*control_);
  Run(command);
  EXPECT_EQ(TheTable().Rows().Count(), 6);

  MakeTable(2, 2);
  SelectCells(0, 0, 1, 0);
  InsertTableCellsWithShiftToTheVerticallyCommand plain(*control_);
  Run(plain);
  EXPECT_EQ(TheTable().Rows().Count(), 4);
}

TEST_F(TableCommandsTest, InsertCellsDispatcherRunsTheChosenOperation) {
  MakeTable(2, 2);
  CaretIn(0, 0);
  InsertTableCellsDispatcherCommand command(*control_);
  ValueBasedCommandUIState<TableCellsParameters> state({TableCellOperation::RowOperation});
  // The row operation works on the row of the caret and puts the new row above it, so the empty
  // cells come first.
  EXPECT_EQ(Run(command, &state), u"|/a1|b1/a2|b2");
  DefaultCommandUIState plain;
  // A plain state names no operation, and the dispatcher must then do nothing: the table keeps the
  // 3 rows it had after the first run.
  command.ForceExecute(plain);
  EXPECT_EQ(TheTable().Rows().Count(), 3);
}

TEST_F(TableCommandsTest, SplitTableBeforeTheSelectedRowPutsTheCaretBetween) {
  MakeTable(3, 1);
  CaretIn(1, 0);
  SplitTableCommand split(*control_);
  EXPECT_EQ(State(split), "enabled visible -");
  // The row with the caret becomes the first row of the second table, so a1 stays alone and a2/a3
  // follow as a table of their own.
  EXPECT_EQ(Run(split), u"a1 + a2/a3");
  EXPECT_EQ(testing::Describe(Story()), u"before¶|a1¶¶|a2¶|a3¶after¶");
  // The split puts an empty paragraph between the two tables, without which they would touch.
  // "before" is paragraph 0 and a1 paragraph 1, so the new one is paragraph 2 and holds the caret.
  EXPECT_EQ(GetSelection().Start(), Story().Paragraphs()[2]->LogPosition());
  EXPECT_EQ(GetSelection().Length(), 0);

  MakeTable(2, 1);
  CaretIn(0, 0);
  SplitTableCommand at_first(*control_);
  // Above the first row there is nothing to split off, so the table stays whole. The empty
  // paragraph goes in front of it as paragraph 1, which gives a place to type before the table.
  EXPECT_EQ(Run(at_first), u"a1/a2");
  EXPECT_EQ(testing::Describe(Story()), u"before¶¶|a1¶|a2¶after¶");
  EXPECT_EQ(GetSelection().Start(), Story().Paragraphs()[1]->LogPosition());
}

// Deletion --------------------------------------------------------------------------------------

TEST_F(TableCommandsTest, WithEveryRowSelectedDeleteRowsIsOffAndShiftLeftDeletesTheTable) {
  MakeTable(2, 2);
  SelectCells(0, 0, 1, 1);
  DeleteTableRowsCommand rows(*control_);
  // The plain command and its menu item differ here. The command is disabled but visible, while
  // the menu item is hidden.
  EXPECT_EQ(State(rows), "- visible -");
  DeleteTableRowsMenuCommand menu(*control_);
  EXPECT_EQ(State(menu), "- - -");
  DeleteTableCellsWithShiftToTheHorizontallyCommand cells(*control_);
  // No table is left, so the shape is empty. The text check that follows shows that the cells'
  // paragraphs went too, while "before" and "after" kept theirs.
  EXPECT_EQ(Run(cells), u"");
  EXPECT_EQ(testing::Describe(Story()), u"before¶after¶");
}

TEST_F(TableCommandsTest, RowAndColumnItemsAppearOnlyForWholeRowsOrColumns) {
  struct Case {
    const char* name;
    int32_t row1, cell1, row2, cell2;
    const char* rows_item;
    const char* columns_item;
  };
  // The items look at whether the block reaches across the table: cells 0 to 2 of one row make a
  // whole row, rows 0 to 2 of one cell a whole column. A single cell in a 3 x 3 table is neither,
  // so both items are hidden.
  const Case kCases[] = {
      {"one cell", 0, 0, 0, 0, "- - -", "- - -"},
      {"a whole row", 1, 0, 1, 2, "enabled visible -", "- - -"},
      {"a whole column", 0, 1, 2, 1, "- - -", "enabled visible -"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(3, 3);
    SelectCells(c.row1, c.cell1, c.row2, c.cell2);
    DeleteTableRowsMenuCommand rows(*control_);
    DeleteTableColumnsMenuCommand columns(*control_);
    EXPECT_EQ(State(rows), c.rows_item);
    EXPECT_EQ(State(columns), c.columns_item);
  }
}

TEST_F(TableCommandsTest, DeletingRowsColumnsAndTables) {
  struct Case {
    const char* name;
    int32_t row1, cell1, row2, cell2;
    std::function<std::unique_ptr<Command>(IRichEditControl&)> make;
    const char16_t* structure;
  };
  // Rows and columns go whole even when the block touches only part of them: the drag from b1 to
  // a2 removes rows 0 and 1. A shift left takes just the selected cells, which leaves a2|c2
  // shorter than its neighbours, but a row that loses its last cell goes as well instead of
  // staying empty.
  const Case kCases[] = {
      {"rows", 0, 1, 1, 0,
       [](IRichEditControl& c) { return std::make_unique<DeleteTableRowsCommand>(c); },
       u"a3|b3|c3"},
      {"columns", 1, 1, 1, 2,
       [](IRichEditControl& c) { return std::make_unique<DeleteTableColumnsCommand>(c); },
       u"a1/a2/a3"},
      {"all columns", 0, 0, 0, 2,
       [](IRichEditControl& c) { return std::make_unique<DeleteTableColumnsCommand>(c); }, u""},
      {"the table", 1, 1, 1, 1,
       [](IRichEditControl& c) { return std::make_unique<DeleteTableCommand>(c); }, u""},
      {"shift left over a whole row", 1, 0, 1, 2,
       [](IRichEditControl& c) {
         return std::make_unique<DeleteTableCellsWithShiftToTheHorizontallyCommand>(c);
       },
       u"a1|b1|c1/a3|b3|c3"},
      {"shift left over one cell", 1, 1, 1, 1,
       [](IRichEditControl& c) {
         return std::make_unique<DeleteTableCellsWithShiftToTheHorizontallyCommand>(c);
       },
       u"a1|b1|c1/a2|c2/a3|b3|c3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(3, 3);
    SelectCells(c.row1, c.cell1, c.row2, c.cell2);
    std::unique_ptr<Command> command = c.make(*control_);
    EXPECT_EQ(Run(*command), c.structure);
  }
}

// A column of a 4 x 3 table goes whose cells hold two paragraphs (b1), a field (b2) and a table
// nested among the text (b3); with merges, a1 heads a vertical merge over a2 and b4 spans b and c.
// Undo gives back the document exactly as RTF writes it, redo the one after the delete.
TEST_F(TableCommandsTest, AColumnDeleteUndoesAndRedoesToTheSameRtf) {
  // The RTF of the whole document also covers what the shape strings leave out, such as the nested
  // table, the field and the formatting. Each call uses a new exporter, so two calls differ only
  // when the document does.
  const auto rtf = [this] {
    rtf::Exporter exporter(Model(), std::make_shared<RtfDocumentExporterOptions>());
    return Utf16ToUtf8(exporter.ExportToText());
  };
  for (const bool merged : {false, true}) {
    for (int32_t column = 0; column < 3; ++column) {
      SCOPED_TRACE(std::string(merged ? "merged, " : "") + "column " + std::to_string(column));
      MakeTable(4, 3);
      // Inserting one character into the cell splits its text "b1" into the two paragraphs "b" and
      // "1".
      Story().InsertParagraph(CellStart(*CellAt(0, 1)) + 1);
      // The position has to be read afresh, because the paragraph just inserted moved the cells
      // behind it by one.
      Story().CreateField(CellStart(*CellAt(1, 1)) + 1, 1);
      // The offsets build "n1¶n2¶b3". "n1" takes 2 positions, so its mark goes to b3 + 2, "n2" to
      // b3 + 3 and its mark to b3 + 5. The first two paragraphs then become the nested table, and
      // "b3" stays behind them as the last paragraph of the outer cell.
      const int32_t b3 = CellStart(*CellAt(2, 1));
      Story().InsertText(b3, u"n1");
      Story().InsertParagraph(b3 + 2);
      Story().InsertText(b3 + 3, u"n2");
      Story().InsertParagraph(b3 + 5);
      ConvertParagraphsToTable(Story(), CellAt(2, 1)->StartParagraphIndex(), 1, 2);
      if (merged) {
        // CellAt reads table 0, so these lines need the outer table to stay first in the
        // collection after the nested one has been added.
        CellAt(0, 0)->SetVerticalMerging(MergingState::Restart);
        CellAt(1, 0)->SetVerticalMerging(MergingState::Continue);
        MergeTableCellsHorizontally(Story(), *CellAt(3, 1), 2);
      }
      Model().History().Clear();
      CheckTables();
      ASSERT_EQ(TablesOf(Story()).Count(), 2);
      const std::string before = rtf();
      // These two checks make sure the material really reached the RTF. Without a field or a
      // nested table in it, the comparisons below would pass without testing the hard cases.
      ASSERT_NE(before.find("\\field"), std::string::npos);
      ASSERT_NE(before.find("\\nesttableprops"), std::string::npos);
      CaretIn(0, column);
      DeleteTableColumnsCommand command(*control_);
      command.Execute();
      CheckTables();
      const std::string after = rtf();
      EXPECT_NE(after, before);
      // The second round repeats undo and redo on the result of the first. It catches an undo that
      // works once but leaves the step in a state from which it cannot be played again.
      for (int32_t round = 0; round < 2; ++round) {
        Model().History().Undo();
        CheckTables();
        EXPECT_EQ(rtf(), before) << "undo";
        Model().History().Redo();
        CheckTables();
        EXPECT_EQ(rtf(), after) << "redo";
      }
    }
  }
}

// A column's cells go with their paragraph marks: the paragraph before each of them keeps its own
// mark, and with it the look of its end. The marks of the column's cells are bold, no other.
TEST_F(TableCommandsTest, TheParagraphBeforeADeletedCellKeepsItsOwnMark) {
  // The mark of a paragraph sits in its last run, so that run tells the look of the paragraph's
  // end. The count goes over the whole story, including "before" and "after".
  const auto bold_marks = [this] {
    int32_t count = 0;
    for (int32_t p = 0; p < Story().Paragraphs().Count(); ++p)
      if (Story().Run(Story().Paragraphs()[p]->LastRunIndex())->FontBold()) ++count;
    return count;
  };
  for (int32_t column = 0; column < 3; ++column) {
    SCOPED_TRACE("column " + std::to_string(column));
    MakeTable(2, 3);
    for (int32_t row = 0; row < 2; ++row) {
      const Paragraph& end = *Story().Paragraphs()[CellAt(row, column)->EndParagraphIndex()];
      // Cells of one column in a two-row table get the formatting, so exactly two marks are bold
      // before the delete, whichever column the pass is about.
      Story().Run(end.LastRunIndex())->CharacterProperties().SetFontBold(true);
    }
    Model().History().Clear();
    ASSERT_EQ(bold_marks(), 2);
    CaretIn(0, column);
    DeleteTableColumnsCommand command(*control_);
    Run(command);
    // If the delete joined paragraphs by dropping the mark in front of the cell and keeping the
    // cell's own, a bold mark would survive here. The shape of the table would be the same in both
    // cases, so only the formatting shows the difference.
    EXPECT_EQ(bold_marks(), 0);
    // Run ends with the document as redo left it, so one more undo is needed to see that the bold
    // marks return with the column.
    Model().History().Undo();
    EXPECT_EQ(bold_marks(), 2);
  }
}

TEST_F(TableCommandsTest, AfterAColumnDeleteTheCaretStandsInTheCellThatTookItsPlace) {
  MakeTable(2, 3);
  SelectCells(1, 1, 1, 1);
  DeleteTableColumnsCommand command(*control_);
  Run(command);
  EXPECT_EQ(GetSelection().Length(), 0);
  // The caret goes to the first row although the selected cell was in the second. Cell 1 of that
  // row is now c1, which moved into the place of b1.
  EXPECT_EQ(GetSelection().Start(), CellStart(*CellAt(0, 1)));
  EXPECT_EQ(TableShape(Story()), u"a1|c1/a2|c2");

  MakeTable(2, 3);
  SelectCells(0, 2, 1, 2);
  DeleteTableColumnsCommand last(*control_);
  Run(last);
  // Behind the last column nothing moves up, so there is no cell to take its place. The caret is
  // then expected at the start of the table, not in the last remaining column.
  EXPECT_EQ(GetSelection().Start(), CellStart(*CellAt(0, 0)));
}

TEST_F(TableCommandsTest, ShiftLeftSkipsCellsContinuingAVerticalMerge) {
  MakeTable(2, 3);
  CellAt(0, 1)->SetVerticalMerging(MergingState::Restart);
  CellAt(1, 1)->SetVerticalMerging(MergingState::Continue);
  SelectCells(1, 1, 1, 2);
  DeleteTableCellsWithShiftToTheHorizontallyCommand command(*control_);
  const std::u16string result = Run(command);
  EXPECT_NE(result.find(u"b1"), std::u16string::npos);
  // The selection in row 1 holds the cell continuing b1 and the cell c2. Of the two, c2 must go,
  // and b1, which heads the merge in the row above, must still be there.
  EXPECT_EQ(result.find(u"c2"), std::u16string::npos);
}

// Merging and splitting -------------------------------------------------------------------------

TEST_F(TableCommandsTest, MergeIsEnabledForRectanglesOfSeveralCells) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> rows;  // per row: row, first cell, last cell
    const char* state;
  };
  const Case kCases[] = {
      {"two cells side by side", {{0, 0, 1}}, "enabled visible -"},
      {"one cell", {{0, 1, 1}}, "- visible -"},
      {"an L shape", {{0, 0, 1}, {1, 0, 0}}, "- visible -"},
      {"a 2 x 2 block", {{0, 0, 1}, {1, 0, 1}}, "enabled visible -"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(2, 3);
    // The size is tested first because a case with a single row has no c.rows[1] to read. For two
    // rows it is enough to compare the last cells, since the rows of these cases both begin at
    // cell 0.
    if (c.rows.size() == 1 || c.rows[0][2] == c.rows[1][2]) {
      SelectCells(c.rows.front()[0], c.rows.front()[1], c.rows.back()[0], c.rows.back()[2]);
    } else {
      // Not a rectangle: rows of different lengths, one item per row as a drag leaves them.
      auto cells = std::make_shared<SelectedCellsCollection>();
      for (const std::vector<int32_t>& row : c.rows)
        cells->AddSelectedCells(TheTable().Rows().GetItem(row[0]), row[1], row[2]);
      // The plain positions cover the first row only, so the L shape is described by the
      // collection alone. Its second row ends at cell 0 while the first ends at cell 1, and the
      // merge must see that from the intervals.
      GetSelection().SetStart(CellStart(*CellAt(c.rows[0][0], c.rows[0][1])));
      GetSelection().SetEnd(CellStart(*CellAt(c.rows[0][0], c.rows[0][2])));
      GetSelection().SetSelectedCells(cells);
    }
    MergeTableCellsCommand command(*control_);
    EXPECT_EQ(State(command), c.state);
  }
}

TEST_F(TableCommandsTest, MergedBlockStaysSelected) {
  MakeTable(2, 3);
  SelectCells(0, 0, 1, 1);
  MergeTableCellsCommand command(*control_);
  // The merged cell takes columns a and b in both rows. No row keeps a boundary between the two,
  // so the expected shape has no "*2" but a merge head above a continuing cell.
  EXPECT_EQ(Run(command), u"a1v|c1/^|c2");
  const TableCell& merged = *CellAt(0, 0);
  EXPECT_EQ(GetSelection().Start(), CellStart(merged));
  EXPECT_EQ(GetSelection().End(),
            Story().Paragraphs()[merged.EndParagraphIndex()]->EndLogPosition() + 1);
}

TEST_F(TableCommandsTest, SplittingCells) {
  struct Case {
    const char* name;
    int32_t row1, cell1, row2, cell2;
    SplitTableCellsParameters parameters;
    int32_t rows, cells_in_first_row;
  };
  // The second and third values are the rows and columns of the split, the fourth asks for a merge
  // first. Splitting a1 into 3 columns gives 3 + b1 = 4 cells in the first row. Two cells split
  // into 2 columns each also give 4, but merged into one cell before the split they give 2.
  const Case kCases[] = {
      {"one cell into 2 x 3", 0, 0, 0, 0, {false, 2, 3, false, 0}, 3, 4},
      {"2 x 2 into 1 x 2 each", 0, 0, 1, 1, {true, 1, 2, false, 0}, 2, 4},
      {"2 x 2 merged, then into 1 x 2", 0, 0, 1, 1, {true, 1, 2, true, 1}, 1, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(2, 2);
    SelectCells(c.row1, c.cell1, c.row2, c.cell2);
    SplitTableCellsCommand command(*control_);
    SplitTableCellsCommand::CommandUIState state(c.parameters);
    command.UpdateUIState(state);
    ASSERT_TRUE(state.Enabled());
    Run(command, &state);
    EXPECT_EQ(TheTable().Rows().GetItem(0)->CellCount(), c.cells_in_first_row);
    // The caret at the end of the first new cell.
    EXPECT_EQ(GetSelection().Length(), 0);
    // This is the position of the paragraph mark itself, not one past it as for a selected cell.
    // The caret therefore stands behind the text and still inside the cell.
    EXPECT_EQ(GetSelection().Start(),
              Story().Paragraphs()[CellAt(0, 0)->EndParagraphIndex()]->EndLogPosition());
  }
}

TEST_F(TableCommandsTest, SplitDialogProposalsFollowTheSelectedBlock) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> rows;  // per row: row, first cell, last cell
    int32_t columns, rows_count;
    bool merge;
    int32_t rows_after_merge;
  };
  // The proposed columns are twice the cells selected in the first row: 3 give 6, 2 give 4. The
  // rows are the selected rows. Whole rows merge into 1, partial rows keep 2 because other cells
  // still need them. The L shape cannot be merged, so its merge flag is off and its row count
  // after the merge is 0.
  const Case kCases[] = {
      {"one cell", {{0, 1, 1}}, 2, 1, false, 1},
      {"two whole rows", {{0, 0, 2}, {1, 0, 2}}, 6, 2, true, 1},
      {"two partial rows", {{0, 0, 1}, {1, 0, 1}}, 4, 2, true, 2},
      {"not a rectangle", {{0, 0, 1}, {1, 0, 0}}, 4, 2, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(3, 3);
    // The proposal is worked out from the collection alone, so the block is built here without
    // touching the selection.
    SelectedCellsCollection cells;
    for (const std::vector<int32_t>& row : c.rows)
      cells.AddSelectedCells(TheTable().Rows().GetItem(row[0]), row[1], row[2]);
    const SplitTableCellsParameters proposal = CreateSplitTableCellsParameters(cells);
    EXPECT_EQ(proposal.columns_count, c.columns);
    EXPECT_EQ(proposal.rows_count, c.rows_count);
    EXPECT_EQ(proposal.merge_cells_before_split, c.merge);
    EXPECT_EQ(proposal.row_count_after_merge, c.rows_after_merge);
  }
}

TEST_F(TableCommandsTest, ContinuationCellIsNotSplitOnItsOwn) {
  MakeTable(2, 2);
  CellAt(0, 0)->SetVerticalMerging(MergingState::Restart);
  CellAt(1, 0)->SetVerticalMerging(MergingState::Continue);
  SelectCells(1, 0, 1, 0);
  SplitTableCellsCommand command(*control_);
  SplitTableCellsCommand::CommandUIState state({false, 1, 2, false, 0});
  // The command gets valid numbers for a split and still must make no undo step, because the
  // selected cell only continues the merge headed by the cell above it.
  Run(command, &state, 0);
  EXPECT_EQ(TheTable().Rows().GetItem(1)->CellCount(), 2);
}

// Sizing and grid lines -------------------------------------------------------------------------

TEST_F(TableCommandsTest, GridLinesToggleWithoutAnUndoStep) {
  MakeTable(1, 1);
  TableOptions& options = *control_->Options().TableOptions();
  // The starting value Auto is left with the first toggle and does not come back: from Auto and
  // from Hidden the toggle goes to Visible, and from Visible to Hidden.
  const RichEditTableGridLinesVisibility kCycle[] = {RichEditTableGridLinesVisibility::Visible,
                                                     RichEditTableGridLinesVisibility::Hidden,
                                                     RichEditTableGridLinesVisibility::Visible};
  EXPECT_EQ(options.GridLines(), RichEditTableGridLinesVisibility::Auto);
  for (RichEditTableGridLinesVisibility expected : kCycle) {
    ToggleShowTableGridLinesCommand command(*control_);
    command.Execute();
    EXPECT_EQ(options.GridLines(), expected);
    EXPECT_EQ(State(command), expected == RichEditTableGridLinesVisibility::Visible
                                  ? "enabled visible checked"
                                  : "enabled visible -");
  }
  // The grid lines are an option of the control and not part of the document. The history
  // therefore still has the index that clearing it in MakeTable gave.
  EXPECT_EQ(Model().History().CurrentIndex(), -1);
}

TEST_F(TableCommandsTest, AutoFitContentsLeavesOnlyAutomaticWidths) {
  MakeTable(2, 2);
  // One cell gets a fixed width beforehand, so the test can tell that the command resets existing
  // widths and does not merely set a layout on the table.
  CellAt(0, 0)->Properties().PreferredWidth().SetType(WidthUnitType::ModelUnits);
  CellAt(0, 0)->Properties().PreferredWidth().SetValue(2000);
  Model().History().Clear();
  CaretIn(0, 0);
  ToggleTableAutoFitContentsCommand command(*control_);
  EXPECT_EQ(State(command), "enabled visible -");
  Run(command);
  EXPECT_EQ(TheTable().TableProperties().PreferredWidth().Type(), WidthUnitType::Auto);
  EXPECT_EQ(TheTable().TableProperties().TableLayout(), RichEditTableLayoutType::Autofit);
  // The loop covers the cell with the 2000 wide setting as well as the three that had none; they
  // must all end with the automatic type.
  TheTable().ForEachCell([](TableCell& cell) {
    EXPECT_EQ(cell.Properties().PreferredWidth().Type(), WidthUnitType::Auto);
  });
}

TEST_F(TableCommandsTest, AutoFitWindowAndFixedWithoutALayoutTableChangeNothing) {
  MakeTable(1, 2);
  CaretIn(0, 0);
  const std::u16string before = TableShape(Story());
  ToggleTableAutoFitWindowCommand window(*control_);
  // Both commands must throw before they change anything: afterwards the shape is the same, the
  // preferred width still has the type Nil and the history holds no step, not even a partly
  // finished one.
  EXPECT_THROW(window.Execute(), RichEditException);
  ToggleTableFixedColumnWidthCommand fixed(*control_);
  EXPECT_THROW(fixed.Execute(), RichEditException);
  EXPECT_EQ(TableShape(Story()), before);
  EXPECT_EQ(TheTable().TableProperties().PreferredWidth().Type(), WidthUnitType::Nil);
  EXPECT_EQ(Model().History().CurrentIndex(), -1);
}

TEST_F(TableCommandsTest, AutoFitPlaceholdersAndTheStylesGalleryDoNothing) {
  using Factory = std::function<std::unique_ptr<Command>(IRichEditControl&)>;
  struct Case {
    const char* name;
    Factory make;
    const char* in_table;
    const char* outside;
  };
  // Outside a table the three behave differently. The drop-down is disabled but stays visible, the
  // submenu is hidden, and the gallery does not depend on the caret at all.
  const Case kCases[] = {
      {"AutoFit drop-down",
       [](IRichEditControl& c) {
         return std::make_unique<ToggleTableAutoFitPlaceholderCommand>(c);
       },
       "enabled visible -", "- visible -"},
      {"AutoFit submenu",
       [](IRichEditControl& c) {
         return std::make_unique<ToggleTableAutoFitPlaceholderMenuCommand>(c);
       },
       "enabled visible -", "- - -"},
      {"table styles gallery",
       [](IRichEditControl& c) { return std::make_unique<TableStylesGalleryCommand>(c); },
       "enabled visible -", "enabled visible -"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(2, 2);
    std::unique_ptr<Command> command = c.make(*control_);
    Select(1, 3);
    EXPECT_EQ(State(*command), c.outside);
    CaretIn(0, 0);
    EXPECT_EQ(State(*command), c.in_table);
    // With 0 expected steps Run shows that executing them leaves text, structure and history
    // alone, even where the item is enabled.
    Run(*command, nullptr, 0);
  }
  ToggleTableAutoFitPlaceholderCommand drop_down(*control_);
  EXPECT_EQ(drop_down.GetMenuCaption(), u"AutoFit");
  EXPECT_EQ(drop_down.GetDescription(),
            u"Automatically resize the column widths based on the text in them.\r\n\r\nYou can "
            u"set the table width based on the window size or convert it back to use fixed "
            u"column widths.");
  EXPECT_EQ(TableStylesGalleryCommand(*control_).GetMenuCaption(), u"Table Styles");
}

TEST_F(TableCommandsTest, TableCommandsFollowTheTablesCapabilityAndReadOnly) {
  MakeTable(2, 2);
  // Two cells are needed because merging is disabled for a single one. With this block the five
  // commands start from the same enabled state, and a later difference comes from the option
  // alone.
  SelectCells(0, 0, 0, 1);
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<InsertTableRowBelowCommand>(*control_));
  commands.push_back(std::make_unique<DeleteTableCommand>(*control_));
  commands.push_back(std::make_unique<MergeTableCellsCommand>(*control_));
  commands.push_back(std::make_unique<SplitTableCommand>(*control_));
  commands.push_back(std::make_unique<ToggleTableAutoFitContentsCommand>(*control_));
  for (const auto& command : commands) EXPECT_EQ(State(*command), "enabled visible -");
  control_->Options().DocumentCapabilities()->SetTables(DocumentCapability::Hidden);
  for (const auto& command : commands) EXPECT_EQ(State(*command), "- - -");
  control_->Options().DocumentCapabilities()->SetTables(DocumentCapability::Disabled);
  for (const auto& command : commands) EXPECT_EQ(State(*command), "- visible -");
  // The capability goes back to its default before the control is made read-only, so the last
  // check sees one cause at a time. Read-only looks like Disabled here, not like Hidden.
  control_->Options().DocumentCapabilities()->SetTables(DocumentCapability::Default);
  control_->SetReadOnly(true);
  for (const auto& command : commands) EXPECT_EQ(State(*command), "- visible -");
}

// Borders and alignment ------------------------------------------------------------------------

// Each side of each cell as "-" (no border) or "#" (a border), left right top bottom, cells by
// "|" and rows by "/".
std::string BorderMap(const Table& table) {
  std::string out;
  for (int32_t r = 0; r < table.Rows().Count(); ++r) {
    const TableRow& row = *table.Rows().GetItem(r);
    if (r > 0) out += "/";
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      // These are the borders in the cell's own properties. Borders that the table or its style
      // supplies do not show in the map, so a "-" does not mean that no line would be drawn.
      const TableCellBorders& borders = row.GetCell(c)->Properties().Borders();
      if (c > 0) out += "|";
      // The casts give the list one element type, which a braced list in a range loop needs. The
      // order fixes the reading of the map: "-#--" is a cell with just a right border. None and
      // Nil both count as no border.
      for (const BorderBase* side : {static_cast<const BorderBase*>(&borders.LeftBorder()),
                                     static_cast<const BorderBase*>(&borders.RightBorder()),
                                     static_cast<const BorderBase*>(&borders.TopBorder()),
                                     static_cast<const BorderBase*>(&borders.BottomBorder())})
        out += side->Style() == BorderLineStyle::None || side->Style() == BorderLineStyle::Nil
                   ? '-'
                   : '#';
    }
  }
  return out;
}

BorderInfo SingleBorder() {
  // The style is the part the maps depend on: Single is neither None nor Nil, so a side that gets
  // this border shows as "#".
  BorderInfo info;
  info.style = BorderLineStyle::Single;
  info.width = 10;
  info.color = 0xFF000000;
  return info;
}

TEST_F(TableCommandsTest, BorderTogglesReachTheFacingBordersOfNeighbours) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<ToggleTableCellsBordersCommandBase>(IRichEditControl&)> make;
    int32_t row1, cell1, row2, cell2;
    bool spacing;
    const char* map;
  };
  // Two cells share an edge, so a change shows on both sides. The left border of b2 gives "#---"
  // there and "-#--" in a2. The upward selection c3 to c2 takes the top of c2 and with it the
  // bottom of c1. For the inside borders, a1 gets right and bottom, b1 left and bottom, a2 right
  // and top, b2 left and top.
  const Case kCases[] = {
      {"left sets the left neighbour's right",
       [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsLeftBorderCommand>(c); },
       1, 1, 1, 1, false, "----|----|----/-#--|#---|----/----|----|----"},
      {"left with cell spacing leaves the neighbour",
       [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsLeftBorderCommand>(c); },
       1, 1, 1, 1, true, "----|----|----/----|#---|----/----|----|----"},
      {"bottom reaches the cells below",
       [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsBottomBorderCommand>(c); },
       0, 0, 0, 1, false, "---#|---#|----/--#-|--#-|----/----|----|----"},
      {"top of a selection made upwards changes the topmost row",
       [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsTopBorderCommand>(c); }, 2,
       2, 1, 2, false, "----|----|---#/----|----|--#-/----|----|----"},
      {"inside borders of a block",
       [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsInsideBorderCommand>(c); },
       0, 0, 1, 1, false, "-#-#|#--#|----/-##-|#-#-|----/----|----|----"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(3, 3);
    // With cell spacing the cells no longer share an edge, so the neighbour's facing border is a
    // line of its own and must stay as it is.
    if (c.spacing) {
      TheTable().TableProperties().CellSpacing().SetType(WidthUnitType::ModelUnits);
      TheTable().TableProperties().CellSpacing().SetValue(20);
      Model().History().Clear();
    }
    SelectCells(c.row1, c.cell1, c.row2, c.cell2);
    std::unique_ptr<ToggleTableCellsBordersCommandBase> command = c.make(*control_);
    command->SetNewBorder(SingleBorder());
    EXPECT_EQ(State(*command), "enabled visible -");
    Run(*command);
    EXPECT_EQ(BorderMap(TheTable()), c.map);
  }
}

TEST_F(TableCommandsTest, AllBordersTwiceSetsThenRemovesAndNoBorderAlwaysRemoves) {
  MakeTable(2, 2);
  SelectCells(0, 0, 0, 0);
  ToggleTableCellsAllBordersCommand all(*control_);
  all.SetNewBorder(SingleBorder());
  Run(all);
  // The selected cell gets four borders, and the neighbours get the side that faces it: b1 its
  // left, a2 its top. The diagonal cell b2 touches no edge of a1 and stays bare.
  EXPECT_EQ(BorderMap(TheTable()), "####|#---/--#-|----");
  EXPECT_EQ(State(all), "enabled visible checked");
  ToggleTableCellsAllBordersCommand again(*control_);
  again.SetNewBorder(SingleBorder());
  // The cell already has its borders, so the same command now removes them, and the facing sides
  // in b1 and a2 go with them. Leaving those would keep visible lines at edges the user has
  // cleared.
  Run(again);
  EXPECT_EQ(BorderMap(TheTable()), "----|----/----|----");

  ToggleTableCellsAllBordersCommand set(*control_);
  set.SetNewBorder(SingleBorder());
  set.Execute();
  ResetTableCellsBordersCommand none(*control_);
  // "No Border" reads as checked here although the cell has four borders, so its check mark says
  // nothing about the cells.
  EXPECT_EQ(State(none), "enabled visible checked");
  Run(none);
  EXPECT_EQ(BorderMap(TheTable()), "----|----/----|----");
}

TEST_F(TableCommandsTest, NoBorderOverTheWholeTableRemovesItsOuterBorders) {
  MakeTable(2, 2);
  TableBorders& borders = TheTable().TableProperties().Borders();
  // These borders belong to the table and not to its cells, so clearing the cells alone would not
  // remove them. The selection has to cover the whole table for the command to reach them.
  borders.LeftBorder().SetStyle(BorderLineStyle::Single);
  borders.TopBorder().SetStyle(BorderLineStyle::Single);
  Model().History().Clear();
  SelectCells(0, 0, 1, 1);
  ResetTableCellsBordersCommand none(*control_);
  Run(none);
  EXPECT_EQ(borders.LeftBorder().Style(), BorderLineStyle::None);
  EXPECT_EQ(borders.TopBorder().Style(), BorderLineStyle::None);
  // No cell keeps an inside border, so the table's inside borders go too.
  EXPECT_EQ(borders.InsideHorizontalBorder().Style(), BorderLineStyle::None);
  EXPECT_EQ(borders.InsideVerticalBorder().Style(), BorderLineStyle::None);
}

TEST_F(TableCommandsTest, InsideBordersOfOneCellCollectNothing) {
  MakeTable(2, 2);
  CaretIn(0, 0);
  ToggleTableCellsInsideBorderCommand inside(*control_);
  inside.SetNewBorder(SingleBorder());
  EXPECT_EQ(State(inside), "enabled visible -");
  const std::string before = BorderMap(TheTable());
  // One cell has no edge between two selected cells, so the command finds no border to change. It
  // stays enabled all the same, and running it must leave the map as it was.
  inside.Execute();
  EXPECT_EQ(BorderMap(TheTable()), before);
}

TEST_F(TableCommandsTest, CellCommandsAreDisabledOutsideOneTable) {
  MakeTable(2, 2);
  Select(0, 2);
  ToggleTableCellsAllBordersCommand all(*control_);
  EXPECT_EQ(State(all), "- visible -");
  ToggleTableCellsMiddleCenterAlignmentCommand center(*control_);
  EXPECT_EQ(State(center), "- visible -");
  ChangeTableCellsContentAlignmentPlaceholderCommand placeholder(*control_);
  // The placeholder is hidden outside a table, while the border and alignment commands are merely
  // disabled. Inside a table it is enabled, but executing it leaves the text alone.
  EXPECT_EQ(State(placeholder), "- - -");
  CaretIn(0, 0);
  EXPECT_EQ(State(placeholder), "enabled visible -");
  const std::u16string before = testing::Describe(Story());
  placeholder.Execute();
  EXPECT_EQ(testing::Describe(Story()), before);
  control_->Options().DocumentCapabilities()->SetTables(DocumentCapability::Disabled);
  EXPECT_EQ(State(all), "- visible -");
}

TEST_F(TableCommandsTest, BottomBorderReachesOnlyCellsWhollyBelowTheSelection) {
  struct Case {
    const char* name;
    int32_t last_cell;  // the selection runs along the first row from its first cell
    const char* map;
  };
  // The second row's first cell spans the first two grid columns.
  const Case kCases[] = {
      {"the cell below reaches past the selection", 0, "---#|----|----/----|----/----|----|----"},
      {"the cell below lies under the selection", 1, "---#|---#|----/--#-|----/----|----|----"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(3, 3);
    // After this the second row has two cells, the first over grid columns 0 and 1. With a1 alone
    // selected, that cell reaches past the selection, and a top border on it would draw a line
    // under b1 as well, so it is left alone. With a1 and b1 selected it fits exactly and gets its
    // top border.
    MergeTableCellsHorizontally(Story(), *CellAt(1, 0), 2);
    Model().History().Clear();
    SelectCells(0, 0, 0, c.last_cell);
    ToggleTableCellsBottomBorderCommand bottom(*control_);
    bottom.SetNewBorder(SingleBorder());
    Run(bottom);
    EXPECT_EQ(BorderMap(TheTable()), c.map);
  }
}

TEST_F(TableCommandsTest, TableInsideBordersFollowTheStyleWhileSomeCellKeepsOne) {
  MakeTable(2, 2);
  TableStyleCollection& styles = TableStylesOf(Model());
  ASSERT_GE(TheTable().StyleIndex(), 0);
  TableStyle& style = *styles.GetItem(TheTable().StyleIndex());
  // The style gets two different lines, so the checks can tell the horizontal from the vertical
  // border and both from the Single border given to the cells.
  style.TableProperties().Borders().InsideHorizontalBorder().SetStyle(BorderLineStyle::Double);
  style.TableProperties().Borders().InsideVerticalBorder().SetStyle(BorderLineStyle::Dotted);
  Model().History().Clear();
  SelectCells(0, 0, 1, 1);
  ToggleTableCellsAllBordersCommand all(*control_);
  all.SetNewBorder(SingleBorder());
  Run(all);
  const TableBorders& borders = TheTable().TableProperties().Borders();
  // The cells now have inside borders of their own, and the table's setting takes the lines of the
  // style. Once "No Border" has cleared the cells, no inside border is left and the table must say
  // None, or the style's lines would show again.
  EXPECT_EQ(borders.InsideHorizontalBorder().Style(), BorderLineStyle::Double);
  EXPECT_EQ(borders.InsideVerticalBorder().Style(), BorderLineStyle::Dotted);
  ResetTableCellsBordersCommand none(*control_);
  Run(none);
  EXPECT_EQ(borders.InsideHorizontalBorder().Style(), BorderLineStyle::None);
  EXPECT_EQ(borders.InsideVerticalBorder().Style(), BorderLineStyle::None);
}

// "No Border" is checked even where no cell has a border; under document protection the cell,
// structure and dialog commands are disabled but stay visible.
TEST_F(TableCommandsTest, NoBorderIsAlwaysCheckedAndProtectionDisablesTheCellCommands) {
  MakeTable(2, 2);
  testing::RecordingDialogRequests dialogs;
  // The three form commands among those listed below are hidden in a control without dialogs, so
  // the recorder has to be set before their states can be compared.
  control_->SetDialogRequests(&dialogs);
  SelectCells(0, 0, 0, 1);
  ResetTableCellsBordersCommand none(*control_);
  EXPECT_EQ(State(none), "enabled visible checked");
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<ToggleTableCellsAllBordersCommand>(*control_));
  commands.push_back(std::make_unique<ToggleTableCellsLeftBorderCommand>(*control_));
  commands.push_back(std::make_unique<ToggleTableCellsMiddleCenterAlignmentCommand>(*control_));
  commands.push_back(std::make_unique<MergeTableCellsCommand>(*control_));
  commands.push_back(std::make_unique<ShowSplitTableCellsFormCommand>(*control_));
  commands.push_back(std::make_unique<ShowInsertTableCellsFormCommand>(*control_));
  commands.push_back(std::make_unique<ShowTablePropertiesFormCommand>(*control_));
  for (const auto& command : commands) EXPECT_EQ(State(*command), "enabled visible -");
  Model().Protection().EnforceDocumentProtection(u"");
  for (const auto& command : commands) EXPECT_EQ(State(*command), "- visible -");
}

TEST_F(TableCommandsTest, AlignCenterSetsCellsAndParagraphsInOneStep) {
  MakeTable(2, 2);
  SelectCells(0, 0, 0, 1);
  ToggleTableCellsMiddleCenterAlignmentCommand center(*control_);
  EXPECT_EQ(State(center), "enabled visible -");
  // Run expects exactly one step, although the command sets the cells' vertical alignment and the
  // alignment of their paragraphs. If the two were recorded separately, one undo would leave half
  // of the change.
  Run(center);
  for (int32_t c = 0; c < 2; ++c) {
    EXPECT_EQ(CellAt(0, c)->Properties().VerticalAlignment(), VerticalAlignment::Center);
    EXPECT_EQ(Story().Paragraphs()[CellAt(0, c)->StartParagraphIndex()]->Alignment(),
              ParagraphAlignment::Center);
  }
  EXPECT_EQ(CellAt(1, 0)->Properties().VerticalAlignment(), VerticalAlignment::Top);
  EXPECT_EQ(State(center), "enabled visible checked");
}

TEST_F(TableCommandsTest, OnlyTheAlignmentAllCellsShareIsChecked) {
  MakeTable(1, 2);
  SelectCells(0, 0, 0, 1);
  ToggleTableCellsBottomRightAlignmentCommand(*control_).Execute();
  // The commands are added top to bottom and within that left to right, so each has a fixed place
  // in the `checked` string. In "........x" the mark at the ninth place is bottom right, the one
  // just applied.
  std::vector<std::unique_ptr<Command>> nine;
  nine.push_back(std::make_unique<ToggleTableCellsTopLeftAlignmentCommand>(*control_));
  nine.push_back(std::make_unique<ToggleTableCellsTopCenterAlignmentCommand>(*control_));
  nine.push_back(std::make_unique<ToggleTableCellsTopRightAlignmentCommand>(*control_));
  nine.push_back(std::make_unique<ToggleTableCellsMiddleLeftAlignmentCommand>(*control_));
  nine.push_back(std::make_unique<ToggleTableCellsMiddleCenterAlignmentCommand>(*control_));
  nine.push_back(std::make_unique<ToggleTableCellsMiddleRightAlignmentCommand>(*control_));
  nine.push_back(std::make_unique<ToggleTableCellsBottomLeftAlignmentCommand>(*control_));
  nine.push_back(std::make_unique<ToggleTableCellsBottomCenterAlignmentCommand>(*control_));
  nine.push_back(std::make_unique<ToggleTableCellsBottomRightAlignmentCommand>(*control_));
  std::string checked;
  for (const auto& command : nine)
    checked += State(*command) == "enabled visible checked" ? "x" : ".";
  EXPECT_EQ(checked, "........x");

  // Mixed cells, and a cell at Both, check none.
  CellAt(0, 0)->Properties().SetVerticalAlignment(VerticalAlignment::Top);
  checked.clear();
  for (const auto& command : nine)
    checked += State(*command) == "enabled visible checked" ? "x" : ".";
  EXPECT_EQ(checked, ".........");
  // Both cells now agree again, but on a vertical alignment that none of the nine commands sets,
  // so agreement alone must not check one of them.
  CellAt(0, 0)->Properties().SetVerticalAlignment(VerticalAlignment::Both);
  CellAt(0, 1)->Properties().SetVerticalAlignment(VerticalAlignment::Both);
  checked.clear();
  for (const auto& command : nine)
    checked += State(*command) == "enabled visible checked" ? "x" : ".";
  EXPECT_EQ(checked, ".........");
}

// Dialogs ---------------------------------------------------------------------------------------

// Each dialog command opens its request on the proposed values; the accepted answer changes the
// table in one undo step.
TEST_F(TableCommandsTest, TableDialogsOpenOnTheirProposalAndApplyTheAnswerInOneStep) {
  struct Case {
    const char* name;
    int32_t row1, cell1, row2, cell2;
    std::function<std::unique_ptr<Command>(IRichEditControl&)> make;
    const char* request;
    // Checks the proposal, then answers the kept callback as the user would.
    std::function<void(testing::RecordingDialogRequests&)> answer;
    const char16_t* structure;
  };
  // The expected shapes follow from the answers. Splitting b1 into two columns adds a grid column,
  // so b2 below has to span it and reads "b2*2". The whole row is proposed as 6 columns, and the
  // answer lowers that to 3, which leaves a1 and two empty cells after the merge.
  const Case kCases[] = {
      {"insert cells opens on shift down; a row above", 0, 0, 0, 0,
       [](IRichEditControl& c) { return std::make_unique<ShowInsertTableCellsFormCommand>(c); },
       "ShowInsertTableCellsForm",
       [](testing::RecordingDialogRequests& d) {
         EXPECT_EQ(d.table_cells.cell_operation, TableCellOperation::ShiftToTheVertically);
         d.table_cells_callback({TableCellOperation::RowOperation});
       },
       u"||/a1|b1|c1/a2|b2|c2"},
      {"insert cells, shift right", 1, 1, 1, 1,
       [](IRichEditControl& c) { return std::make_unique<ShowInsertTableCellsFormCommand>(c); },
       "ShowInsertTableCellsForm",
       [](testing::RecordingDialogRequests& d) {
         d.table_cells_callback({TableCellOperation::ShiftToTheHorizontally});
       },
       u"a1|b1|c1/a2||b2|c2"},
      {"delete cells opens on shift left", 1, 1, 1, 1,
       [](IRichEditControl& c) { return std::make_unique<ShowDeleteTableCellsFormCommand>(c); },
       "ShowDeleteTableCellsForm",
       [](testing::RecordingDialogRequests& d) {
         EXPECT_EQ(d.table_cells.cell_operation, TableCellOperation::ShiftToTheHorizontally);
         d.table_cells_callback(d.table_cells);
       },
       u"a1|b1|c1/a2|c2"},
      {"delete cells, the column", 0, 2, 0, 2,
       [](IRichEditControl& c) { return std::make_unique<ShowDeleteTableCellsFormMenuCommand>(c); },
       "ShowDeleteTableCellsForm",
       [](testing::RecordingDialogRequests& d) {
         d.table_cells_callback({TableCellOperation::ColumnOperation});
       },
       u"a1|b1/a2|b2"},
      {"split one cell: 2 columns, 1 row, no merge", 0, 1, 0, 1,
       [](IRichEditControl& c) { return std::make_unique<ShowSplitTableCellsFormCommand>(c); },
       "ShowSplitTableCellsForm",
       [](testing::RecordingDialogRequests& d) {
         EXPECT_EQ(d.split_cells.columns_count, 2);
         EXPECT_EQ(d.split_cells.rows_count, 1);
         EXPECT_FALSE(d.split_cells.merge_cells_before_split);
         d.split_cells_callback(d.split_cells);
       },
       u"a1|b1||c1/a2|b2*2|c2"},
      {"split a whole row merged first into 3 columns", 0, 0, 0, 2,
       [](IRichEditControl& c) { return std::make_unique<ShowSplitTableCellsFormCommand>(c); },
       "ShowSplitTableCellsForm",
       [](testing::RecordingDialogRequests& d) {
         EXPECT_EQ(d.split_cells.columns_count, 6);
         EXPECT_TRUE(d.split_cells.merge_cells_before_split);
         // The answer starts from a copy of the proposal, so the merge flag and the other values
         // reach the command as proposed and only the number of columns differs.
         SplitTableCellsParameters three = d.split_cells;
         three.columns_count = 3;
         d.split_cells_callback(three);
       },
       u"a1||/a2|b2|c2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(2, 3);
    testing::RecordingDialogRequests dialogs;
    // The control is given a pointer to the recorder, not a copy, so it must be set anew in each
    // pass, before the command asks for its state.
    control_->SetDialogRequests(&dialogs);
    SelectCells(c.row1, c.cell1, c.row2, c.cell2);
    std::unique_ptr<Command> command = c.make(*control_);
    EXPECT_EQ(State(*command), "enabled visible -");
    EXPECT_TRUE(command->ShowsModalDialog());
    // Opening the dialog changes nothing.
    Run(*command, nullptr, 0);
    // The answer calls the callback that the request left in the recorder. Without the request
    // there would be nothing to call, so the test stops here if it was not made.
    ASSERT_EQ(dialogs.Requests(), std::vector<std::string>{c.request});
    // The callback is run through RunAction because the document changes at this point and not
    // when the dialog is opened. It must take one undo step, just as a command that is run
    // directly.
    EXPECT_EQ(RunAction([&] { c.answer(dialogs); }), c.structure);
  }
}

TEST_F(TableCommandsTest, InsertTableDialogOpensOnTwoByFiveAndInsertsTheAcceptedSize) {
  SetText(u"abcd");
  testing::RecordingDialogRequests dialogs;
  control_->SetDialogRequests(&dialogs);
  Select(2, 2);
  InsertTableCommand command(*control_);
  Run(command, nullptr, 0);
  ASSERT_EQ(dialogs.Requests(), std::vector<std::string>{"ShowInsertTableForm"});
  EXPECT_EQ(dialogs.insert_table.row_count, 2);
  EXPECT_EQ(dialogs.insert_table.column_count, 5);
  // The answer gives 3 rows and 2 columns in place of the proposed 2 by 5, so the table must
  // follow the answer. Three rows of two empty cells read "|/|/|".
  EXPECT_EQ(RunAction([&] { dialogs.insert_table_callback({3, 2}); }), u"|/|/|");
  EXPECT_EQ(testing::Describe(Story()), u"ab¶|¶|¶|¶|¶|¶|¶cd¶");
}

// Cancel never calls back; an answer that comes when its command can no longer run leaves an
// empty transaction, no undo step.
TEST_F(TableCommandsTest, TableDialogsCancelledOrOutrunChangeNothing) {
  MakeTable(2, 2);
  testing::RecordingDialogRequests dialogs;
  control_->SetDialogRequests(&dialogs);
  const std::u16string before = testing::Describe(Story()) + u"#" + TableShape(Story());
  CaretIn(0, 0);
  ShowSplitTableCellsFormCommand split(*control_);
  split.Execute();
  ShowInsertTableCellsFormCommand insert(*control_);
  insert.Execute();
  // Both requests were made and neither callback is called, which is all that a cancelled dialog
  // amounts to for the command.
  EXPECT_EQ(dialogs.Requests(),
            (std::vector<std::string>{"ShowSplitTableCellsForm", "ShowInsertTableCellsForm"}));
  EXPECT_EQ(testing::Describe(Story()) + u"#" + TableShape(Story()), before);
  EXPECT_EQ(Model().History().CurrentIndex(), -1);
  // The caret has left the table by the time the split dialog answers.
  Select(1, 3);
  // The result is handed to the command directly, with the proposal made while the caret was still
  // in a cell. The command has to look at the selection again at this moment and find that it
  // cannot run.
  split.ApplyFormResult(dialogs.split_cells);
  EXPECT_EQ(testing::Describe(Story()) + u"#" + TableShape(Story()), before);
  EXPECT_EQ(Model().History().CurrentIndex(), -1);
}

TEST_F(TableCommandsTest, TablePropertiesDialogGetsTheSelectedCellsOrIsNotShown) {
  MakeTable(2, 2);
  testing::RecordingDialogRequests dialogs;
  control_->SetDialogRequests(&dialogs);
  SelectCells(0, 0, 1, 0);
  ShowTablePropertiesFormCommand command(*control_);
  // The properties command reports no modal dialog, unlike the insert, delete and split commands
  // in the test above, although it also makes a request.
  EXPECT_FALSE(command.ShowsModalDialog());
  Run(command, nullptr, 0);
  EXPECT_EQ(dialogs.Requests(), std::vector<std::string>{"ShowTablePropertiesForm"});
  // A selection in the text before the table has no selected cells.
  dialogs.Clear();
  GetSelection().SetSelectedCells(nullptr);
  Select(1, 3);
  DefaultCommandUIState state;
  // ForceExecute is called with a state that was never updated, so the command cannot rely on
  // having been disabled. It has to find for itself that no cells are selected and make no
  // request.
  command.ForceExecute(state);
  EXPECT_TRUE(dialogs.Requests().empty());
}

// The UI states: the dialog commands need one table; the menu items show only where they run;
// the delete cells item goes for whole rows or columns, the split item for more than one cell;
// a control without dialogs hides them all.
TEST_F(TableCommandsTest, TableDialogItemsAreShownWhereTheyRun) {
  using Factory = std::function<std::unique_ptr<Command>(IRichEditControl&)>;
  const Factory kProperties = [](IRichEditControl& c) {
    return std::make_unique<ShowTablePropertiesFormCommand>(c);
  };
  const Factory kPropertiesItem = [](IRichEditControl& c) {
    return std::make_unique<ShowTablePropertiesFormMenuCommand>(c);
  };
  const Factory kSplit = [](IRichEditControl& c) {
    return std::make_unique<ShowSplitTableCellsFormCommand>(c);
  };
  const Factory kSplitItem = [](IRichEditControl& c) {
    return std::make_unique<ShowSplitTableCellsFormMenuCommand>(c);
  };
  const Factory kDelete = [](IRichEditControl& c) {
    return std::make_unique<ShowDeleteTableCellsFormCommand>(c);
  };
  const Factory kDeleteItem = [](IRichEditControl& c) {
    return std::make_unique<ShowDeleteTableCellsFormMenuCommand>(c);
  };
  const Factory kInsert = [](IRichEditControl& c) {
    return std::make_unique<ShowInsertTableCellsFormCommand>(c);
  };
  // NoDialogs and TablesOff use the same caret as OneCell, a place where the commands are
  // otherwise enabled. The state they expect is then due to the missing dialogs or the capability
  // and not to the selection.
  enum class Where { OneCell, TwoCells, WholeRow, WholeColumn, Outside, NoDialogs, TablesOff };
  struct Case {
    const char* name;
    // The cases point to the factories declared above instead of holding copies, so one factory
    // serves several cases and must live as long as the array.
    const Factory* make;
    Where where;
    const char* state;
  };
  const Case kCases[] = {
      {"properties, one cell", &kProperties, Where::OneCell, "enabled visible -"},
      {"properties, outside", &kProperties, Where::Outside, "- visible -"},
      {"properties item, outside", &kPropertiesItem, Where::Outside, "- - -"},
      {"properties item, a whole row", &kPropertiesItem, Where::WholeRow, "enabled visible -"},
      {"properties, tables disabled", &kProperties, Where::TablesOff, "- visible -"},
      {"split, two cells", &kSplit, Where::TwoCells, "enabled visible -"},
      {"split item, one cell", &kSplitItem, Where::OneCell, "enabled visible -"},
      {"split item, two cells", &kSplitItem, Where::TwoCells, "- - -"},
      {"delete, a whole row", &kDelete, Where::WholeRow, "enabled visible -"},
      {"delete item, two cells", &kDeleteItem, Where::TwoCells, "enabled visible -"},
      {"delete item, a whole row", &kDeleteItem, Where::WholeRow, "- - -"},
      {"delete item, a whole column", &kDeleteItem, Where::WholeColumn, "- - -"},
      {"insert, outside", &kInsert, Where::Outside, "- visible -"},
      {"insert, no dialogs", &kInsert, Where::NoDialogs, "- - -"},
      {"split, no dialogs", &kSplit, Where::NoDialogs, "- - -"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeTable(3, 3);
    testing::RecordingDialogRequests dialogs;
    control_->SetDialogRequests(&dialogs);
    switch (c.where) {
      case Where::OneCell:
      case Where::NoDialogs:
      case Where::TablesOff:
        CaretIn(1, 1);
        break;
      case Where::TwoCells:
        SelectCells(0, 0, 0, 1);
        break;
      case Where::WholeRow:
        SelectCells(1, 0, 1, 2);
        break;
      case Where::WholeColumn:
        SelectCells(0, 1, 2, 1);
        break;
      case Where::Outside:
        Select(1, 3);
        break;
    }
    if (c.where == Where::NoDialogs) dialogs.SetSupportsDialogs(false);
    // Nothing in the loop sets the capability back, yet the case after this one expects an enabled
    // command. The cases therefore depend on MakeTable giving each of them default options.
    if (c.where == Where::TablesOff)
      control_->Options().DocumentCapabilities()->SetTables(DocumentCapability::Disabled);
    std::unique_ptr<Command> command = (*c.make)(*control_);
    EXPECT_EQ(State(*command), c.state);
  }
}

// Saved as DOCX and read back by python-docx: the spans, merges, widths, borders and alignment
// the commands set are in the markup another program reads.
TEST_F(TableCommandsTest, CommandResultsReadBackFromTheSavedDocx) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  MakeTable(3, 3);
  CaretIn(0, 0);
  // The command is a temporary that lives to the end of the full statement, which is long enough
  // for Run to execute, undo and redo it through the reference.
  Run(*std::make_unique<ToggleTableAutoFitContentsCommand>(*control_));
  SelectCells(0, 0, 0, 1);
  Run(*std::make_unique<MergeTableCellsCommand>(*control_));
  // The merge in row 0 left that row with two cells, but rows 1 and 2 still have three, so cell 2
  // is column c here. It gives the restart and continue marks in the last column below.
  SelectCells(1, 2, 2, 2);
  Run(*std::make_unique<MergeTableCellsCommand>(*control_));
  SelectCells(2, 0, 2, 0);
  // The cell a3 gets its four sides, and the neighbours show the facing ones in the result: a2 its
  // bottom and b3 its left. The alignment set afterwards goes to b3, so that cell has both a left
  // border and a bottom alignment.
  ToggleTableCellsAllBordersCommand all(*control_);
  all.SetNewBorder(SingleBorder());
  Run(all);
  SelectCells(2, 1, 2, 1);
  Run(*std::make_unique<ToggleTableCellsBottomRightAlignmentCommand>(*control_));

  const std::optional<std::vector<std::string>> tables = testing::ReadTablesWithPythonDocx(Model());
  ASSERT_TRUE(tables.has_value());
  // The first string describes the table and each further one a row, with its cells separated by "
  // | ". The merged first row has two entries, the first with span 2, while the other rows have
  // three.
  EXPECT_EQ(*tables, (std::vector<std::string>{
                         "table w=auto:0 layout=autofit",
                         "span=2 vmerge=- w=auto:0 valign=- borders=- | "
                         "span=1 vmerge=- w=auto:0 valign=- borders=-",
                         "span=1 vmerge=- w=auto:0 valign=- borders=bottom | "
                         "span=1 vmerge=- w=auto:0 valign=- borders=- | "
                         "span=1 vmerge=restart w=auto:0 valign=- borders=-",
                         "span=1 vmerge=- w=auto:0 valign=- borders=left,right,top,bottom | "
                         "span=1 vmerge=- w=auto:0 valign=bottom borders=left | "
                         "span=1 vmerge=continue w=auto:0 valign=- borders=-",
                     }));
}

// A seeded walk: random blocks of a table, random commands of these families, the invariants
// after each, and one undo and redo per command giving back the same document.
TEST_F(TableCommandsTest, SeededWalkOfTableCommandsKeepsTablesValidThroughUndoAndRedo) {
  using Factory = std::function<std::unique_ptr<Command>(IRichEditControl&)>;
  // The walk picks by the remainder over the size of this list. Adding, removing or reordering an
  // entry changes what a given seed does, so a command number from a failure trace is good only
  // for the list it was run with.
  const std::vector<Factory> kCommands = {
      [](IRichEditControl& c) { return std::make_unique<InsertTableRowBelowCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<InsertTableRowAboveCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<InsertTableColumnToTheLeftCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<InsertTableColumnToTheRightCommand>(c); },
      [](IRichEditControl& c) {
        return std::make_unique<InsertTableCellsWithShiftToTheHorizontallyCommand>(c);
      },
      [](IRichEditControl& c) {
        return std::make_unique<InsertTableCellsWithShiftToTheVerticallyCommand>(c);
      },
      [](IRichEditControl& c) { return std::make_unique<SplitTableCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<DeleteTableRowsCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<DeleteTableColumnsCommand>(c); },
      [](IRichEditControl& c) {
        return std::make_unique<DeleteTableCellsWithShiftToTheHorizontallyCommand>(c);
      },
      [](IRichEditControl& c) {
        return std::make_unique<DeleteTableCellsWithShiftToTheVerticallyCommand>(c);
      },
      [](IRichEditControl& c) { return std::make_unique<MergeTableCellsCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsAllBordersCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsOutsideBorderCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<ResetTableCellsBordersCommand>(c); },
      [](IRichEditControl& c) {
        return std::make_unique<ToggleTableCellsBottomRightAlignmentCommand>(c);
      },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableAutoFitContentsCommand>(c); },
  };
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS (the rounds, each a new table) walk
  // other seeds or longer.
  const testing::WalkRange range = testing::WalkFromEnvironment(20261228, 1, 12);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each seed starts its own generator, so a failing seed can be run alone and does not depend
    // on the ones before it.
    std::mt19937 random(seed);
    SeededWalk(kCommands, random, static_cast<int32_t>(range.steps), 4, 4);
  }
}

// A second seeded walk over the commands the first leaves out: the selection commands, the
// split with random sizes, the single-side border toggles, the other alignments and the
// dispatchers the cell dialogs run.
TEST_F(TableCommandsTest, SeededWalkOfTheOtherTableCommandsKeepsTablesValidThroughUndoAndRedo) {
  using Factory = std::function<std::unique_ptr<Command>(IRichEditControl&)>;
  // The selection commands make no undo step, which the walk accepts. DeleteTableCommand usually
  // removes what the round works on, so a round often ends before its 8 steps.
  const std::vector<Factory> kCommands = {
      [](IRichEditControl& c) { return std::make_unique<SelectTableRowCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<SelectTableColumnsCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<SelectTableCellCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<SplitTableCellsCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsLeftBorderCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsRightBorderCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsTopBorderCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsBottomBorderCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsInsideBorderCommand>(c); },
      [](IRichEditControl& c) {
        return std::make_unique<ToggleTableCellsInsideHorizontalBorderCommand>(c);
      },
      [](IRichEditControl& c) {
        return std::make_unique<ToggleTableCellsInsideVerticalBorderCommand>(c);
      },
      [](IRichEditControl& c) {
        return std::make_unique<ToggleTableCellsTopLeftAlignmentCommand>(c);
      },
      [](IRichEditControl& c) {
        return std::make_unique<ToggleTableCellsMiddleCenterAlignmentCommand>(c);
      },
      [](IRichEditControl& c) {
        return std::make_unique<ToggleTableCellsBottomCenterAlignmentCommand>(c);
      },
      [](IRichEditControl& c) { return std::make_unique<InsertTableCellsDispatcherCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<DeleteTableCellsDispatcherCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<MergeTableElementMenuCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<DeleteTableCommand>(c); },
  };
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS (the rounds, each a new table) walk
  // other seeds or longer.
  const testing::WalkRange range = testing::WalkFromEnvironment(1228, 1, 10);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The lambda takes the generator by reference, so the values it draws come from the same
    // sequence as the blocks and commands and are repeated with the seed.
    SeededWalk(
        kCommands, random, static_cast<int32_t>(range.steps), 4, 3,
        [this, &random](ICommandUIState& state) {
          // The values a dialog would hand over.
          if (auto* split = AsValueBasedState<SplitTableCellsParameters>(state)) {
            const SelectedCellsCollection* cells =
                dynamic_cast<const SelectedCellsCollection*>(GetSelection().SelectedCells().get());
            // The sizes are built on the proposal for the selected block, so without selected
            // cells there is nothing to start from and the step is skipped.
            if (cells == nullptr) return false;
            SplitTableCellsParameters parameters = CreateSplitTableCellsParameters(*cells);
            // The ranges are 1 to 3 columns and 1 to 2 rows. The merge flag stays as proposed for
            // the block, so blocks that can be merged are merged first and others are split cell
            // by cell.
            parameters.columns_count = 1 + static_cast<int32_t>(random() % 3);
            parameters.rows_count = 1 + static_cast<int32_t>(random() % 2);
            split->SetValue(parameters);
          }
          // The remainder is meant to reach the four operations alike: the shifts in both
          // directions, rows and columns. A state of another type fails the cast and goes to its
          // command unchanged.
          if (auto* cells = AsValueBasedState<TableCellsParameters>(state))
            cells->SetValue({static_cast<TableCellOperation>(random() % 4)});
          return true;
        });
  }
}

// Tables read from DOCX files (header rows spanning rows, rows with grid before, 21 tables with
// merged cells, a nested table): each structure command on a block of every table keeps the
// tables valid, and undo and redo give back the same document.
TEST_F(TableCommandsTest, CommandsOnCorpusTablesKeepThemValidThroughUndoAndRedo) {
  using Factory = std::function<std::unique_ptr<Command>(IRichEditControl&)>;
  const std::vector<Factory> kCommands = {
      [](IRichEditControl& c) { return std::make_unique<InsertTableRowBelowCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<InsertTableColumnToTheLeftCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<MergeTableCellsCommand>(c); },
      [](IRichEditControl& c) { return std::make_unique<DeleteTableColumnsCommand>(c); },
      [](IRichEditControl& c) {
        return std::make_unique<DeleteTableCellsWithShiftToTheHorizontallyCommand>(c);
      },
      [](IRichEditControl& c) { return std::make_unique<ToggleTableCellsAllBordersCommand>(c); },
      [](IRichEditControl& c) {
        return std::make_unique<ToggleTableCellsMiddleCenterAlignmentCommand>(c);
      },
      [](IRichEditControl& c) { return std::make_unique<SplitTableCommand>(c); },
  };
  RegisterOpenXmlImportFormat();
  // The format is registered for more than this test, so it has to be taken back however the test
  // ends. A destructor does that also when an ASSERT returns early or an exception leaves the
  // function.
  struct Unregister {
    ~Unregister() { UnregisterOpenXmlImportFormat(); }
  } unregister;
  const char* const kFiles[] = {"pandoc-table_header_rowspan.docx", "pandoc-table_gridbefore.docx",
                                "poi-bug57031.docx", "poi-bug65738.docx"};
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, std::filesystem::path(QW_CORPUS_DIR) / "docx" / file,
                 RichEditDocumentFormat::OpenXml);
    model->History().Clear();
    // The fixture's control is replaced by one over the loaded model, so Story(), Model() and
    // GetSelection() work on the file's tables from here on. The local pointer is moved from and
    // not used again.
    control_ = std::make_unique<testing::FakeControl>(std::move(model));
    const int32_t count = TablesOf(Story()).Count();
    ASSERT_GT(count, 0);
    // The first, a middle and the last table: the long file's 21 tables are alike.
    std::vector<int32_t> picked = {0, count / 2, count - 1};
    // The list is already in rising order, so removing equal neighbours removes every repeat. One
    // table gives 0, 0, 0 and leaves 0; two give 0, 1, 1 and leave 0, 1; 21 give 0, 10, 20.
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    for (const int32_t t : picked) {
      for (size_t pick = 0; pick < kCommands.size(); ++pick) {
        SCOPED_TRACE("table " + std::to_string(t) + " command " + std::to_string(pick));
        // The table is looked up again for each command, because the undo after the one before may
        // have put other objects in its place.
        Table& table = *TablesOf(Story()).GetTable(t);
        // A table that breaks an invariant as it was read, or has no rows, says nothing about the
        // command and is passed over.
        if (CheckTableInvariants(table).has_value() || table.Rows().Count() == 0) continue;
        // The first two cells of the first two rows, or what of them the table has.
        TableRow& first = *table.Rows().GetItem(0);
        // For a table with one row the smaller value is 0, so first and last are the same row. The
        // cell index below is limited in the same way for a row with one cell.
        TableRow& last = *table.Rows().GetItem(std::min(1, table.Rows().Count() - 1));
        if (first.CellCount() == 0 || last.CellCount() == 0) continue;
        ManuallySetTableSelectionStructureAndChangeSelection(
            GetSelection(), first.GetCell(0), last.GetCell(std::min(1, last.CellCount() - 1)));
        std::unique_ptr<Command> command = kCommands[pick](*control_);
        std::unique_ptr<ICommandUIState> state = command->CreateDefaultCommandUIState();
        command->UpdateUIState(*state);
        if (state->Enabled()) {
          const int32_t index = Model().History().CurrentIndex();
          const std::u16string before = testing::Describe(Story());
          // Run leaves the changed document behind, as its last act is a redo. An exception leaves
          // it before its own comparisons, so the handler has to check the index and the text
          // itself.
          try {
            Run(*command, state.get(), kAtMostOneStep);
          } catch (const Exception&) {
            // A merge over nested tables is refused whole: nothing is lost.
            EXPECT_EQ(Model().History().CurrentIndex(), index);
            EXPECT_EQ(testing::Describe(Story()), before);
          }
          // Back to the document as read, for the next command.
          while (Model().History().CurrentIndex() > index) Model().History().Undo();
        }
        // The selected cells may belong to what the undo has just replaced, so they are dropped
        // before the next command makes its own selection.
        GetSelection().SetSelectedCells(nullptr);
        GetSelection().SetStart(0);
        GetSelection().SetEnd(0);
      }
    }
  }
}

}  // namespace
}  // namespace qw
