// A story's table operations: inserting a table, deleting the tables a range covers, deleting
// rows with the vertical merges through them, deleting a table with its content; each is one
// undo step.
#include "model/tables/piece_table_tables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_invariants.h"

namespace qw {
namespace {

using M = MergingState;

// Packs the set into one integer, bit i standing for the enumerator of value i, so a test can
// compare a whole look at once. The loop ends at DoNotApplyColumnBanding; an enumerator with a
// higher value would not be counted.
int LookBits(RichEditTableLookTypes look) {
  int bits = 0;
  for (int i = 0; i <= static_cast<int>(RichEditTableLookType::DoNotApplyColumnBanding); ++i)
    if (look.Contains(static_cast<RichEditTableLookType>(i))) bits |= 1 << i;
  return bits;
}

// Loads plain text and turns the story into strings: Text() for the paragraphs, Dump() for the
// tables. Tests take these before an edit and compare them after undo, so a difference in any cell
// range shows up without a check for each cell.
class PieceTableTablesTest : public ::testing::Test {
 protected:
  // A fresh model each time: table styles made in an earlier load would outlive its caches.
  void Load(std::u16string_view text) {
    // Replacing the model destroys the one before, so tables and paragraphs taken from it must not
    // be used after another Load.
    model_ = DocumentModel::Create();
    SetDocumentPlainText(*model_, text, DocumentModelChangeType::LoadNewDocument);
    // Loading is not part of what a test may undo; from here CanUndo() is false until the test
    // edits something.
    model_->History().Clear();
  }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  TableCollection& Tables() { return TablesOf(Story()); }
  Table& At(int32_t index) { return *Tables().GetTable(index); }
  // The story's text with each paragraph mark written as "|".
  std::u16string Text() {
    // The end position is that of the last paragraph mark, so one more character is needed to
    // include it: "ab" gives "ab|".
    std::u16string text = Story().GetPlainText(0, Story().DocumentEndLogPosition() + 1);
    // Each pass removes one two-character mark and puts in a single character that cannot match
    // again, so the loop ends.
    for (size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;) text.replace(at, 2, u"|");
    return text;
  }
  // Every table with its cells' paragraph ranges, then the cell of every paragraph.
  std::string Dump() {
    std::ostringstream out;
    Tables().ForEach([&](Table& table) {
      out << "T" << table.NestedLevel() << ":";
      table.ForEachRow([&](TableRow& row) {
        out << " [";
        row.ForEachCell([&](TableCell& cell) {
          out << cell.StartParagraphIndex() << "-" << cell.EndParagraphIndex() << " ";
        });
        out << "]";
      });
      out << "\n";
    });
    // The ranges above come from the cells, this line from the cells manager's lookup by
    // paragraph. Writing both shows when the two no longer agree, for example after an undo that
    // restored only one of them.
    for (int32_t p = 0; p < Story().Paragraphs().Count(); ++p)
      out << (TableCellsManagerOf(Story()).GetCell(p) ? "c" : "-");
    return out.str();
  }
  // A run range from the start of one paragraph to the mark of another.
  RunInfo Range(int32_t first_paragraph, int32_t last_paragraph) {
    const Paragraph& first = *Story().Paragraphs().GetItem(first_paragraph);
    const Paragraph& last = *Story().Paragraphs().GetItem(last_paragraph);
    // The difference of the positions leaves out the last paragraph's mark; the added one takes it
    // in, so the range covers whole paragraphs.
    return Story().FindRunInfo(first.LogPosition(),
                               last.EndLogPosition() - first.LogPosition() + 1);
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(PieceTableTablesTest, InsertTableMakesCellsOfNewParagraphsAsOneUndoStep) {
  struct Case {
    const char* name;
    int32_t position;
    std::u16string text_after;
  };
  // Two rows of three cells add six paragraph marks. At position 0 they stand before "ab"; at
  // position 1 the split gives "a" a mark of its own, which makes seven between "a" and "b".
  const Case cases[] = {
      {"at a paragraph start", 0, u"||||||ab|"},
      {"inside a paragraph: the text before stays before", 1, u"a|||||||b|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(u"ab");
    const std::string before = Dump();
    Table* table = InsertTable(Story(), c.position, 2, 3);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Text(), c.text_after);
    EXPECT_EQ(table->Rows().Count(), 2);
    EXPECT_EQ(table->FirstRow()->CellCount(), 3);
    EXPECT_EQ(table->LastRow()->CellCount(), 3);
    // 37 is 1 + 4 + 32: the enumerators with the values 0, 2 and 5 are set and no others.
    EXPECT_EQ(LookBits(table->TableProperties().TableLook()), 37);
    EXPECT_EQ(CheckTableInvariants(*table), std::nullopt);
    EXPECT_EQ(table->FirstRow()->FirstCell()->Properties().PreferredWidth().Type(),
              WidthUnitType::Auto);
    // A single undo has to take back the table, its paragraphs and the split of the text.
    model_->Undo();
    EXPECT_EQ(Text(), u"ab|");
    EXPECT_EQ(Dump(), before);
  }
}

TEST_F(PieceTableTablesTest, InsertTableMovesTheFirstParagraphIndentToTheTable) {
  Load(u"ab");
  Paragraph& paragraph = *Story().Paragraphs().GetItem(0);
  paragraph.ParagraphProperties().SetLeftIndent(720);
  paragraph.ParagraphProperties().SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
  paragraph.ParagraphProperties().SetFirstLineIndent(100);
  Table* table = InsertTable(Story(), 0, 1, 2);
  // Only the left indent of 720 moves to the table. The first line indent of 100 is not added to
  // it, and the new cell paragraphs have neither, or the text would be indented twice.
  EXPECT_EQ(table->TableProperties().TableIndent().Info(),
            (WidthUnitInfo{WidthUnitType::ModelUnits, 720}));
  for (int32_t p = table->StartParagraphIndex(); p <= table->EndParagraphIndex(); ++p) {
    const Paragraph& cell_paragraph = *Story().Paragraphs().GetItem(p);
    EXPECT_EQ(cell_paragraph.LeftIndent(), 0);
    EXPECT_EQ(cell_paragraph.FirstLineIndent(), 0);
    EXPECT_EQ(cell_paragraph.FirstLineIndentType(), ParagraphFirstLineIndent::None);
  }
}

TEST_F(PieceTableTablesTest, InsertTableRefusesEmptyCountsBeforeChangingAnything) {
  Load(u"ab");
  // Zero and a negative number are both refused, once for the rows and once for the columns. No
  // undo step may remain either, so the check has to come before the edit starts.
  EXPECT_THROW(InsertTable(Story(), 0, 0, 3), ArgumentException);
  EXPECT_THROW(InsertTable(Story(), 0, 2, -1), ArgumentException);
  EXPECT_EQ(Text(), u"ab|");
  EXPECT_FALSE(model_->History().CanUndo());
}

// Paragraphs 1-4 hold a table of two rows of two cells; paragraph 1 holds a nested table.
class DeleteTablesTest : public PieceTableTablesTest {
 protected:
  void SetUp() override {
    Load(u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6");
    ConvertParagraphsToTable(Story(), 1, 2, 2);
    // Paragraph 1 is already the first cell of the table made above, so this table is nested in
    // it. The order matters: the outer table is index 0 and the nested one index 1.
    ConvertParagraphsToTable(Story(), 1, 1, 1);
    // Cleared after both tables are made, so undoing everything in a test stops at this state and
    // does not take the tables apart.
    model_->History().Clear();
  }
};

TEST_F(DeleteTablesTest, DeletesTheTablesARangeCovers) {
  struct Case {
    const char* name;
    int32_t first, last;
    bool last_paragraph_selected;
    int32_t tables_left;
  };
  // The outer table covers paragraphs 1-4 and the nested one paragraph 1. The range 0-3 holds the
  // nested table whole but ends before paragraph 4, so the outer one goes only with the last
  // paragraph flag. The range 2-5 starts after both tables have begun, and the flag does not
  // change that.
  const Case cases[] = {
      {"a range over the whole table takes the nested one too", 0, 5, false, 0},
      {"a range over the inner cell alone takes the nested table", 1, 1, false, 1},
      {"a range starting inside the table never takes it", 2, 5, true, 2},
      {"starting before and ending inside: kept", 0, 3, false, 1},
      {"starting before and ending inside, last paragraph selected: taken", 0, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The model is loaded once for all cases, so each case has to return to this state before the
    // next one runs.
    const std::string before = Dump();
    DeleteSelectedTables(Story(), Range(c.first, c.last), c.last_paragraph_selected);
    EXPECT_EQ(Tables().Count(), c.tables_left);
    for (int32_t i = 0; i < Tables().Count(); ++i)
      EXPECT_EQ(CheckTableInvariants(At(i)), std::nullopt);
    while (model_->History().CanUndo()) model_->Undo();
    EXPECT_EQ(Dump(), before);
  }
}

TEST_F(DeleteTablesTest, DeleteTableWithContentRemovesItsParagraphs) {
  const std::string before = Dump();
  // Table 0 is the outer one. Its paragraphs 1 to 4 go, and the nested table goes with them.
  DeleteTableWithContent(Story(), At(0));
  EXPECT_EQ(Tables().Count(), 0);
  EXPECT_EQ(Text(), u"0|5|6|");
  model_->Undo();
  EXPECT_EQ(Text(), u"0|1|2|3|4|5|6|");
  EXPECT_EQ(Dump(), before);
}

// The cell of a one-cell table covers its whole table: only the tables inside the cell go, not
// the table the cell is taken from.
TEST_F(DeleteTablesTest, DeletingACellTakesOnlyTheTablesInsideIt) {
  const std::string before = Dump();
  // The arguments are the table, row and cell index. This is the outer table's first cell: the
  // nested table inside it goes, and the row keeps its second cell.
  DeleteTableCellWithNestedTables(Story(), 0, 0, 0);
  ASSERT_EQ(Tables().Count(), 1);
  EXPECT_EQ(At(0).FirstRow()->CellCount(), 1);
  model_->Undo();
  EXPECT_EQ(Dump(), before);
  // The nested table's only cell. Both tables stay, and the nested one is left with a row that has
  // no cells until the undo.
  DeleteTableCellWithNestedTables(Story(), 1, 0, 0);
  ASSERT_EQ(Tables().Count(), 2);
  EXPECT_EQ(At(1).FirstRow()->CellCount(), 0);
  model_->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(PieceTableTablesTest, DeletingARowKeepsTheVerticalMergeOverTheRowsLeft) {
  struct Case {
    const char* name;
    int32_t row;
    std::vector<M> first_column_after;
  };
  // The first column is merged over all three rows, so two merged rows remain in each case. The
  // first row is the special one: it holds the Restart, and without it the next row's Continue
  // would have nothing above to continue, so that row becomes the Restart.
  const Case cases[] = {
      {"the middle row: the merge goes on over two", 1, {M::Restart, M::Continue}},
      {"the first row: the second restarts", 0, {M::Restart, M::Continue}},
      {"the last row: the merge goes on over two", 2, {M::Restart, M::Continue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6");
    Table& table = *ConvertParagraphsToTable(Story(), 0, 3, 2);
    table.Rows().GetItem(0)->FirstCell()->SetVerticalMerging(M::Restart);
    table.Rows().GetItem(1)->FirstCell()->SetVerticalMerging(M::Continue);
    table.Rows().GetItem(2)->FirstCell()->SetVerticalMerging(M::Continue);
    model_->History().Clear();
    // Looks the table up again on each call, so it reads the story as it stands after the edit.
    auto first_column = [&] {
      std::vector<M> result;
      At(0).ForEachRow(
          [&](TableRow& row) { result.push_back(row.FirstCell()->VerticalMerging()); });
      return result;
    };
    const std::string before = Dump();
    DeleteEmptyTableRowCore(Story(), 0, c.row);
    EXPECT_EQ(first_column(), c.first_column_after);
    EXPECT_EQ(CheckTableInvariants(At(0)), std::nullopt);
    model_->Undo();
    EXPECT_EQ(Dump(), before);

    // The undo above brought all three rows back, so the same row can now be deleted by the other
    // route, this time with its text.
    DeleteTableRowWithContent(Story(), *table.Rows().GetItem(c.row));
    ASSERT_EQ(Tables().Count(), 1);
    EXPECT_EQ(first_column(), c.first_column_after);
    // Seven paragraphs less the two of the deleted row.
    EXPECT_EQ(Story().Paragraphs().Count(), 5);
  }
}

TEST_F(PieceTableTablesTest, UndoingARowDeletedWithItsContentGivesEveryParagraphItsOwnCell) {
  // Which cell (row and column) every paragraph belongs to, after the cell ranges.
  auto cells = [&] {
    std::ostringstream out;
    out << Dump() << "\n";
    for (int32_t p = 0; p < Story().Paragraphs().Count(); ++p) {
      const TableCell* cell = TableCellsManagerOf(Story()).GetCell(p);
      if (cell)
        out << cell->Row()->IndexInTable() << "." << cell->IndexInRow() << " ";
      else
        out << "- ";
    }
    return out.str();
  };
  for (int32_t row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    Load(u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng");
    ConvertParagraphsToTable(Story(), 0, 3, 2);
    model_->History().Clear();
    const std::string before = cells();
    const std::u16string text = Text();
    DeleteTableRowWithContent(Story(), *At(0).Rows().GetItem(row));
    const std::string deleted = cells();
    model_->Undo();
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(Text(), text);
    model_->Redo();
    EXPECT_EQ(cells(), deleted);
    // The second undo follows a redo and not the first deletion, so it also checks that the redo
    // recorded enough to go back.
    model_->Undo();
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(CheckTableInvariants(At(0)), std::nullopt);
  }
}

TEST_F(PieceTableTablesTest, PropertyChangesReachTheRunsAndRegionsTheyTouch) {
  Load(u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng");
  Table& table = *ConvertParagraphsToTable(Story(), 0, 3, 2);
  // The range a properties object reports for a change, and the rows whose regions it reset.
  auto affected = [&](UndoableIndexBasedObject& properties) {
    // Asking for the type of each row fills in its conditional type. Any row that is Unknown
    // afterwards was therefore reset by the event raised below, not left over from an earlier
    // call.
    for (int32_t r = 0; r < 3; ++r) table.GetRowTypeByIndex(r);
    ObtainAffectedRangeEventArgs args;
    // Raises the event by hand, as no property is changed here; the subscribed handlers fill in
    // the run range and reset the rows.
    properties.OnObtainAffectedRange().Invoke(properties, args);
    std::ostringstream out;
    out << args.start << "-" << args.end << " reset:";
    table.ForEachRow([&](TableRow& row) {
      out << (row.ConditionalType() == ConditionalRowType::Unknown ? "1" : "0");
    });
    return out.str();
  };
  const int32_t last_run = Story().Paragraphs().GetItem(5)->LastRunIndex();
  // Row 1, cell 1 of a table with two columns is paragraph 1 * 2 + 1 = 3, whose runs are expected
  // below.
  TableCell& cell = *table.Rows().GetItem(1)->GetCell(1);
  const std::string cell_runs = std::to_string(Story().Paragraphs().GetItem(3)->FirstRunIndex()) +
                                "-" +
                                std::to_string(Story().Paragraphs().GetItem(3)->LastRunIndex());
  EXPECT_EQ(affected(table.TableProperties()), "0-" + std::to_string(last_run) + " reset:111");
  // A row's change covers the runs of the whole table but resets only that row and those after it:
  // row 0 keeps its type.
  EXPECT_EQ(affected(table.Rows().GetItem(1)->Properties()),
            "0-" + std::to_string(last_run) + " reset:011");
  EXPECT_EQ(affected(cell.Properties()), cell_runs + " reset:000");
  // Without the subscription nobody fills the arguments, so both ends stay at -1, which prints as
  // "-1--1".
  cell.UnsubscribeCellPropertiesEvents();
  EXPECT_EQ(affected(cell.Properties()), "-1--1 reset:000");
}

TEST_F(PieceTableTablesTest, TheStoryTablesTellTheirHandlersOfEveryTableAddedOrTakenOut) {
  Load(u"a\r\nb\r\nc\r\nd");
  std::vector<std::pair<Table*, TableCollectionChangedAction>> heard;
  const EventToken token = Tables().AddCollectionChangedHandler(
      [&](const TableCollectionChanged& n) { heard.emplace_back(n.table, n.action); });
  Table* first = ConvertParagraphsToTable(Story(), 0, 1, 1);
  Table* second = ConvertParagraphsToTable(Story(), 2, 1, 1);
  // Remove hands the table over to the caller, so it stays alive and the handler reports it as
  // Extracted. Paragraph 0 holds the first table, which has index 0.
  std::unique_ptr<Table> removed = Tables().Remove(0);
  using A = TableCollectionChangedAction;
  EXPECT_EQ(heard, (std::vector<std::pair<Table*, A>>{
                       {first, A::Added}, {second, A::Added}, {first, A::Extracted}}));
  Tables().RemoveCollectionChangedHandler(token);
  // Adding the table back would be a fourth notice, but the handler is gone, so the count stays at
  // three.
  Tables().Add(std::move(removed));
  EXPECT_EQ(heard.size(), 3u);
}

// Undo puts a deleted row's paragraphs back into the row's own cells, and no neighbouring cell
// takes them over; undo and redo go on giving the same states.
TEST_F(PieceTableTablesTest, UndoingARowDeletedWithItsContentGivesEachCellItsParagraphs) {
  struct Case {
    const char* name;
    int32_t row;
  };
  const Case cases[] = {{"the first row", 0}, {"the middle row", 1}, {"the last row", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6");
    ConvertParagraphsToTable(Story(), 0, 3, 2);
    model_->History().Clear();
    const std::string before = Dump();
    const std::u16string text = Text();
    DeleteTableRowWithContent(Story(), *At(0).Rows().GetItem(c.row));
    EXPECT_EQ(CheckTableInvariants(At(0)), std::nullopt);
    const std::string after = Dump();
    const std::u16string text_after = Text();
    // Two rounds, because a redo can give the right state and still leave the next undo with cell
    // ranges that are wrong.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      model_->Undo();
      EXPECT_EQ(Dump(), before);
      EXPECT_EQ(Text(), text);
      EXPECT_EQ(CheckTableInvariants(At(0)), std::nullopt);
      model_->Redo();
      EXPECT_EQ(Dump(), after);
      EXPECT_EQ(Text(), text_after);
    }
  }
}

TEST_F(PieceTableTablesTest, ParagraphsOfATableWithDifferentFramesAllLoseTheirFrames) {
  struct Case {
    const char* name;
    int32_t rows;
    int32_t framed;  // paragraph given a frame, -1 for none
    bool fixed;
  };
  // The tables have one column, so rows and paragraphs have the same numbers. In three rows,
  // paragraph 1 is compared with paragraph 0 and paragraph 2 is not; in two rows, only the first
  // paragraph comes before the last, so there is nothing to compare it with.
  const Case cases[] = {
      {"no frames", 3, -1, false},
      {"a frame inside the table", 3, 1, true},
      // Only the paragraphs before the table's last one are compared with its first.
      {"a frame on the last paragraph", 3, 2, false},
      {"a table over two paragraphs is left alone", 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(u"0\r\n1\r\n2\r\n3");
    Table* table = ConvertParagraphsToTable(Story(), 0, c.rows, 1);
    if (c.framed >= 0)
      Story().Paragraphs().GetItem(c.framed)->CreateFrameProperties().SetWidth(1440);
    FixParagraphFramesInTables(Story());
    // The table's own flag is set exactly when the frames were taken away, so it is checked
    // together with the paragraph's frame below.
    EXPECT_EQ(table->IsContainsFrame(), c.fixed);
    if (c.framed >= 0) {
      EXPECT_EQ(Story().Paragraphs().GetItem(c.framed)->HasMergedFrameProperties(), !c.fixed);
    }
  }
}

}  // namespace
}  // namespace qw
