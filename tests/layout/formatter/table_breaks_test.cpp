// The tables controller's registries of table breaks and infinity heights.
#include "layout/formatter/table_breaks.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/document/document_model.h"
#include "model/tables/table.h"

namespace qw {
namespace {

// Checks the two registries behind TableBreaks: bottoms stored per table and piece index, and
// anchors stored per infinity-height index. Each test fills them through the Add calls and reads
// them back as optionals, where nullopt means nothing is registered. The tables are locals of the
// test bodies, so the fixture's model outlives them.
class TableBreaksTest : public ::testing::Test {
 protected:
  // Builds one row with one cell covering a single paragraph, so first_paragraph is all that
  // differs between two tables made here.
  std::unique_ptr<Table> MakeTable(int32_t first_paragraph) {
    auto table = std::make_unique<Table>(model_->MainPieceTable(), nullptr, 0, 0);
    TableRow* row = table->Rows().AddInternal(std::make_unique<TableRow>(table.get(), 0));
    TableCell* cell = row->AddCell(std::make_unique<TableCell>(row));
    cell->SetStartParagraphIndex(first_paragraph);
    cell->SetEndParagraphIndex(first_paragraph);
    return table;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  TableBreaks breaks_;
};

TEST_F(TableBreaksTest, ABreakDropsTheBreaksOfLaterPiecesAndKeepsAnExistingOne) {
  auto table = MakeTable(0);
  breaks_.AddTableBreak(*table, 0, 100);
  breaks_.AddTableBreak(*table, 2, 300);
  EXPECT_EQ(breaks_.GetTableBreak(*table, 2), 300);
  // A gap between registered pieces 0 and 2 reads as empty, not as a neighbour's bottom.
  EXPECT_EQ(breaks_.GetTableBreak(*table, 1), std::nullopt);
  // Piece 1 is new, so storing 200 also discards the 300 of piece 2.
  breaks_.AddTableBreak(*table, 1, 200);
  EXPECT_EQ(breaks_.GetTableBreak(*table, 2), std::nullopt);
  EXPECT_EQ(breaks_.GetTableBreak(*table, 1), 200);
  breaks_.AddTableBreak(*table, 1, 999);  // the first bottom stays
  EXPECT_EQ(breaks_.GetTableBreak(*table, 1), 200);
  EXPECT_EQ(breaks_.GetTableBreak(*MakeTable(5), 0), std::nullopt);
}

TEST_F(TableBreaksTest, InfinityHeightsKeepTheFirstAnchorAndGoWithTheBreaks) {
  auto table = MakeTable(0);
  breaks_.AddInfinityTableBreak(3, 7);
  breaks_.AddInfinityTableBreak(3, 9);  // registered twice: no error, the first stays
  EXPECT_EQ(breaks_.IsInfinityHeight(3), 7);
  EXPECT_EQ(breaks_.IsInfinityHeight(2), std::nullopt);
  breaks_.AddTableBreak(*table, 0, 10);
  // One call empties both registries.
  breaks_.RemoveAllTableBreaks();
  EXPECT_EQ(breaks_.IsInfinityHeight(3), std::nullopt);
  EXPECT_EQ(breaks_.GetTableBreak(*table, 0), std::nullopt);
}

TEST_F(TableBreaksTest, ATableThatTakesTheAddressOfADeletedOneStartsWithoutBreaks) {
  auto table = MakeTable(0);
  breaks_.AddTableBreak(*table, 0, 100);
  // The same object now stands for another table (as a new table at a freed address would).
  table->Rows().GetItem(0)->GetCell(0)->SetStartParagraphIndex(4);
  // The address is unchanged but the start paragraph went from 0 to 4, so the stored 100 must not
  // be returned.
  EXPECT_EQ(breaks_.GetTableBreak(*table, 0), std::nullopt);
  breaks_.AddTableBreak(*table, 1, 50);
  EXPECT_EQ(breaks_.GetTableBreak(*table, 1), 50);
  // Registering piece 1 must not bring the earlier table's 100 back for piece 0.
  EXPECT_EQ(breaks_.GetTableBreak(*table, 0), std::nullopt);
}

}  // namespace
}  // namespace qw
