// Table edits given values they cannot use: bad indexes, counts and spans, as readers pass them on
// from files. Each is refused with a clear error before anything changes, or bounded so that it
// completes; either way the tables stay valid and the history holds nothing half done.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "base/exception.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table_commands.h"
#include "table_edit_fixture.h"

namespace qw {
namespace {

class TableRefusedEditsTest : public testing::TableEditTest {
 protected:
  // The edit raises; the story, its tables and the history are as before.
  void ExpectRefused(const std::function<void()>& edit) {
    const std::string before = Dump();
    const int32_t history = model_->History().Count();
    EXPECT_ANY_THROW(edit());
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(model_->History().Count(), history) << "the refused edit left an undo step";
    ExpectValid();
  }
};

TEST_F(TableRefusedEditsTest, ACellIndexOutsideTheRowIsRefusedBeforeTheCellIsMade) {
  SetText(u"a|b|c|d|e|f|x");
  MakeTable(0, 3, 2);
  for (int32_t index : {9, 3, -1}) {
    SCOPED_TRACE(index);
    ExpectRefused([&] { CreateTableCellCore(Story(), *At(0).FirstRow(), index, 6, 6); });
  }
}

TEST_F(TableRefusedEditsTest, ParagraphIndexesOutsideTheStoryAreRefused) {
  // Seven paragraphs; the table is over the first six.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"table past the story's end", [this] { ConvertParagraphsToTable(Story(), 5, 4, 4); }},
      {"table of rows without cells", [this] { ConvertParagraphsToTable(Story(), 6, 1, 0); }},
      {"table from a negative paragraph", [this] { ConvertParagraphsToTable(Story(), -2, 1, 1); }},
      {"cell over paragraphs past the end",
       [this] { CreateTableCellCore(Story(), *At(0).FirstRow(), 2, 50, 60); }},
      {"cell ending before it starts",
       [this] { CreateTableCellCore(Story(), *At(0).FirstRow(), 2, 6, 5); }},
      {"cell end before the story",
       [this] { ChangeCellEndParagraphIndex(Story(), CellAt(0, 0, 0), -4); }},
      {"cell start past the end",
       [this] { ChangeCellStartParagraphIndex(Story(), CellAt(0, 0, 0), 99); }},
      {"row over paragraphs past the end",
       [this] { ConvertParagraphsIntoTableRow(Story(), *At(0).FirstRow(), 5, 10); }},
      {"row of a negative count",
       [this] { ConvertParagraphsIntoTableRow(Story(), *At(0).FirstRow(), 6, -3); }},
  };
  for (const auto& [name, edit] : cases) {
    SCOPED_TRACE(name);
    SetText(u"a|b|c|d|e|f|x");
    MakeTable(0, 3, 2);
    ExpectRefused(edit);
  }
}

// A section ends outside every table: a break inside a cell and a table over one are refused.
TEST_F(TableRefusedEditsTest, SectionBreaksStayOutOfCells) {
  struct Case {
    const char* name;
    std::function<void()> setup, edit;
  };
  const auto start = [this](int32_t paragraph) {
    return Story().Paragraphs().GetItem(paragraph)->LogPosition();
  };
  const Case cases[] = {
      {"break at a cell's start", [] {}, [this] { Story().InsertSectionParagraph(0); }},
      {"break inside a cell's text", [] {}, [this] { Story().InsertSectionParagraph(3); }},
      {"break at a nested cell's start", [&] { InsertTable(Story(), start(3), 1, 1); },
       [&] { Story().InsertSectionParagraph(start(3)); }},
      {"table over a section's end", [&] { Story().InsertSectionParagraph(start(6)); },
       [this] { ConvertParagraphsToTable(Story(), 5, 1, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(u"a|bc|d|e|x|y|z");
    MakeTable(0, 2, 2);
    c.setup();
    model_->History().Clear();
    ExpectRefused(c.edit);
  }
}

// A deletion of a table the story no longer holds raises; its rollback has nothing to put back.
TEST_F(TableRefusedEditsTest, DeletingATableTheStoryNoLongerHoldsIsRefused) {
  SetText(u"a|b|x");
  Table& table = MakeTable(0, 1, 2);
  DeleteTableFromTableCollection(Story(), table);
  ExpectRefused([&] { DeleteTableCore(Story(), table); });
}

TEST_F(TableRefusedEditsTest, SpansNearTheIntegerLimitNeitherOverflowNorSurviveTheRepair) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  model_->BeginUpdate();
  CellAt(0, 0, 0).SetColumnSpan(INT32_MAX - 1);
  model_->EndUpdate();
  // Unrepaired, the span still must not overflow the column arithmetic.
  InsertTableCellToTheRight(Story(), CellAt(0, 0, 0), false, nullptr);
  for (int32_t span : {INT32_MAX, INT32_MAX - 1, 64}) {
    SCOPED_TRACE(span);
    SetText(u"a|b|c|d|e|f|x");
    MakeTable(0, 3, 2);
    model_->BeginUpdate();
    CellAt(0, 1, 1).SetColumnSpan(span);
    At(0).Rows().GetItem(2)->SetGridAfter(span);
    FixTables(Story());
    model_->EndUpdate();
    ExpectValid();
    At(0).ForEachCell([](TableCell& cell) { EXPECT_LE(cell.ColumnSpan(), kMaxTableColumnCount); });
    At(0).ForEachRow([](TableRow& row) {
      EXPECT_LE(Table::GetTotalCellsInRowConsiderGrid(row), kMaxTableColumnCount);
    });
    InsertTableCellToTheRight(Story(), CellAt(0, 1, 1), false, nullptr);
    InsertColumnToTheLeft(Story(), CellAt(0, 0, 0), false);
    ExpectValid();
  }
}

TEST_F(TableRefusedEditsTest, SplitCountsAreBoundedByTheColumnLimit) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  SplitTableCellsHorizontally(Story(), CellAt(0, 0, 0), INT32_MAX, false, nullptr);
  ExpectValid();
  EXPECT_EQ(At(0).FirstRow()->CellCount(), kMaxTableColumnCount + 1);
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  SplitTableCellsVertically(Story(), CellAt(0, 0, 0), INT32_MAX, 1, false);
  ExpectValid();
  EXPECT_EQ(At(0).Rows().Count(), kMaxTableColumnCount + 1);
}

}  // namespace
}  // namespace qw
