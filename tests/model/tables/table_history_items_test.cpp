// Every table undo item undoes and redoes to an equal structure, and whatever it takes out of
// the model is freed exactly once (the sanitizers watch the history being dropped).
#include "model/tables/table_history_items.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "table_fixture.h"

namespace qw {
namespace {

// Runs the items on a table collection of its own, apart from the tables of the document, while
// the undo history is the one of model_. As a member of the derived class, tables_ is destroyed
// before model_.
class TableHistoryTest : public testing::TableTest {
 protected:
  // Table 0 has two rows over the same three columns, with paragraphs 0 to 4; table 1 has one cell
  // spanning three, and its paragraphs start again from 0.
  void SetUp() override {
    tables_.Add(MakeTable({{1, 2}, {1, 1, 1}}));
    tables_.Add(MakeTable({{3}}));
  }
  // Tables, rows, spans, paragraphs and owners, as text.
  std::string Dump() const {
    // Two structures count as equal when their texts match, so a change the text leaves out, such
    // as a row's conditional type, goes unnoticed here. Table 1 starts with the row [3@0-0 ]. The
    // word foreign marks a row that one table lists while its owner pointer names another.
    std::ostringstream out;
    tables_.ForEach([&](Table& table) {
      out << "T" << table.Index() << " style " << table.StyleIndex() << ":";
      table.ForEachRow([&](TableRow& row) {
        out << (row.Table() == &table ? " [" : " [foreign ");
        row.ForEachCell([&](TableCell& cell) {
          out << cell.ColumnSpan() << "@" << cell.StartParagraphIndex() << "-"
              << cell.EndParagraphIndex() << " ";
        });
        out << "]";
      });
      out << "\n";
    });
    return out.str();
  }
  // The history takes ownership of the item before it executes, so the raw pointer it returns is
  // enough to run it.
  void Run(std::unique_ptr<HistoryItem> item) {
    model_->BeginUpdate();
    model_->AddHistoryItem(std::move(item))->Execute();
    model_->EndUpdate();
  }
  Table& At(int32_t index) { return *tables_.GetTable(index); }

  TableCollection tables_;
};

TEST_F(TableHistoryTest, EveryItemUndoesAndRedoesToAnEqualStructure) {
  using Make = std::function<std::unique_ptr<HistoryItem>()>;
  struct Case {
    const char* name;
    // Called only when the case's turn comes, so rows and cells are looked up in the tables as the
    // previous undo left them.
    Make make;
  };
  PieceTable* story = Story();
  const Case cases[] = {
      {"create empty table",
       [&] {
         return std::make_unique<CreateEmptyTableHistoryItem>(story, tables_,
                                                              At(0).FirstRow()->FirstCell());
       }},
      {"insert row",
       [&] { return std::make_unique<InsertEmptyTableRowHistoryItem>(story, tables_, At(0), 1); }},
      {"delete row",
       [&] { return std::make_unique<DeleteTableRowHistoryItem>(story, tables_, 0, 0); }},
      {"insert cell",
       [&] {
         return std::make_unique<InsertEmptyTableCellHistoryItem>(story, tables_, *At(1).FirstRow(),
                                                                  0, 7, 8);
       }},
      {"style",
       [&] { return std::make_unique<ChangeTableStyleIndexHistoryItem>(story, tables_, 1, 0, 3); }},
      {"cell start",
       [&] {
         // Only the start bound changes, from 4 to 9; the end is left at 4.
         return std::make_unique<ChangeCellParagraphIndexCoreHistoryItem>(
             story, tables_, At(0).LastRow()->LastCell(), 9,
             ChangeCellParagraphIndexCoreHistoryItem::Bound::Start);
       }},
      {"move row",
       [&] {
         return std::make_unique<MoveTableRowToOtherTableHistoryItem>(story, tables_, At(1),
                                                                      *At(0).LastRow());
       }},
      {"delete table",
       [&] {
         return std::make_unique<DeleteTableFromTableCollectionHistoryItem>(story, tables_, At(0));
       }},
  };
  for (const Case& c : cases) {
    const std::string before = Dump();
    Run(c.make());
    const std::string after = Dump();
    // An item that did nothing would pass each undo and redo check below, so the change itself is
    // required first.
    EXPECT_NE(after, before) << c.name;
    model_->Undo();
    EXPECT_EQ(Dump(), before) << c.name;
    model_->Redo();
    EXPECT_EQ(Dump(), after) << c.name;
    model_->Undo();  // the next case starts from the same tables
    EXPECT_EQ(Dump(), before) << c.name;
  }
}

TEST_F(TableHistoryTest, AnUndoneRowInsertionIsFreedWithTheHistory) {
  // Index 2 equals the row count, so the new row goes after the last one.
  Run(std::make_unique<InsertEmptyTableRowHistoryItem>(Story(), tables_, At(0), 2));
  ASSERT_EQ(At(0).Rows().Count(), 3);
  model_->Undo();
  EXPECT_EQ(At(0).Rows().Count(), 2);
  // Dropping the history frees the extracted row once (leak or double free under ASan).
  model_->History().Clear();
}

TEST_F(TableHistoryTest, AMovedRowOutlivesItsOldTable) {
  // The reference stays good through both items because the move hands over the row object itself
  // instead of copying it.
  TableRow& row = *At(0).LastRow();
  Run(std::make_unique<MoveTableRowToOtherTableHistoryItem>(Story(), tables_, At(1), row));
  Run(std::make_unique<DeleteTableFromTableCollectionHistoryItem>(Story(), tables_, At(0)));
  model_->History().Clear();  // frees the deleted table
  // With table 0 gone, the table that received the row is now the first.
  ASSERT_EQ(tables_.Count(), 1);
  EXPECT_EQ(tables_.First()->LastRow(), &row);
  EXPECT_EQ(row.Table(), tables_.First());
  EXPECT_EQ(row.CellCount(), 3);
}

TEST_F(TableHistoryTest, ResettingPastTheLastRowStillResetsIt) {
  Table& table = At(0);
  // Set to a known type first, so that Unknown can only come from the reset.
  table.LastRow()->SetConditionalType(ConditionalRowType::Normal);
  TableConditionalStyleResetter(table).ResetFromRow(table.Rows().Count());
  EXPECT_EQ(table.LastRow()->ConditionalType(), ConditionalRowType::Unknown);
}

TEST_F(TableHistoryTest, NegativeCellParagraphsAreRefused) {
  // The constructor itself throws, before the item reaches the history; one negative bound is
  // enough, here the start of -1 with an end of 0.
  EXPECT_THROW(InsertEmptyTableCellHistoryItem(Story(), tables_, *At(1).FirstRow(), 0, -1, 0),
               RichEditException);
}

}  // namespace
}  // namespace qw
