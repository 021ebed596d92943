// Undo items on a story's own tables: each undoes and redoes to an equal structure, and the
// story's cell tree answers the same cells for every paragraph after each step.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_history_items.h"

namespace qw {
namespace {

class StoryTableHistoryTest : public ::testing::Test {
 protected:
  // Eight paragraphs; a table of two rows of two cells over paragraphs 1-4, and an empty row.
  void SetUp() override {
    SetDocumentPlainText(*model_, u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7",
                         DocumentModelChangeType::LoadNewDocument);
    model_->History().Clear();
    Run(std::make_unique<CreateTableHistoryItem>(&Story(), 1, 2, 2));
    // A last row without cells, for paragraphs to become its cells.
    At(0).Rows().AddInternal(std::make_unique<TableRow>(&At(0), 0));
    model_->History().Clear();
  }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  TableCollection& Tables() { return TablesOf(Story()); }
  HistoryItem* Run(std::unique_ptr<HistoryItem> item) {
    model_->BeginUpdate();
    HistoryItem* added = model_->AddHistoryItem(std::move(item));
    added->Execute();
    model_->EndUpdate();
    return added;
  }
  // Tables with their cells' ranges and styles, then the cell of every paragraph.
  std::string Dump() {
    std::ostringstream out;
    Tables().ForEach([&](Table& table) {
      out << "T" << table.Index() << "/" << table.NestedLevel() << " style " << table.StyleIndex()
          << ":";
      table.ForEachRow([&](TableRow& row) {
        out << " [";
        row.ForEachCell([&](TableCell& cell) {
          out << cell.StartParagraphIndex() << "-" << cell.EndParagraphIndex() << "s"
              << cell.StyleIndex() << " ";
        });
        out << "]";
      });
      out << "\n";
    });
    for (int32_t p = 0; p < Story().Paragraphs().Count(); ++p) {
      const TableCell* cell = TableCellsManagerOf(Story()).GetCell(p);
      out << (cell ? std::to_string(cell->Table()->Index()) + "." +
                         std::to_string(cell->RowIndex()) + "." + std::to_string(cell->IndexInRow())
                   : std::string("-"))
          << " ";
    }
    return out.str();
  }
  Table& At(int32_t index) { return *Tables().GetTable(index); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(StoryTableHistoryTest, EveryItemUndoesAndRedoesToAnEqualStructure) {
  using Make = std::function<std::unique_ptr<HistoryItem>()>;
  struct Case {
    const char* name;
    Make make;
  };
  PieceTable* story = &Story();
  const Case cases[] = {
      {"create a nested table",
       [&] { return std::make_unique<CreateTableHistoryItem>(story, 2, 1, 1); }},
      {"create a table after",
       [&] { return std::make_unique<CreateTableHistoryItem>(story, 6, 1, 2); }},
      {"delete the table", [&] { return std::make_unique<DeleteTableHistoryItem>(story, At(0)); }},
      {"delete an empty cell",
       [&] { return std::make_unique<DeleteEmptyTableCellHistoryItem>(story, 0, 1, 0); }},
      {"paragraphs into a row",
       [&] {
         return std::make_unique<ConvertParagraphsIntoTableRowHistoryItem>(story, *At(0).LastRow(),
                                                                           5, 2);
       }},
      {"cell style",
       [&] {
         return std::make_unique<ChangeTableCellStyleIndexHistoryItem>(story, 0, 1, 1, 0, 1);
       }},
      {"cell start",
       [&] {
         return std::make_unique<ChangeCellStartParagraphIndexHistoryItem>(
             story, At(0).Rows().GetItem(1)->LastCell(), 3);
       }},
      {"cell end",
       [&] {
         return std::make_unique<ChangeCellEndParagraphIndexHistoryItem>(
             story, At(0).Rows().GetItem(1)->LastCell(), 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Dump();
    Run(c.make());
    const std::string after = Dump();
    EXPECT_NE(after, before);
    model_->Undo();
    EXPECT_EQ(Dump(), before);
    model_->Redo();
    EXPECT_EQ(Dump(), after);
    model_->Undo();
    EXPECT_EQ(Dump(), before);
  }
  // Everything taken out is freed once with the history (the sanitizers watch).
  model_->History().Clear();
}

TEST_F(StoryTableHistoryTest, StyleIndexWritesAreUndoableAndRefuseNegatives) {
  Table& table = At(0);
  TableCell& cell = *table.FirstRow()->FirstCell();
  table.SetStyleIndex(1);
  cell.SetStyleIndex(1);
  EXPECT_EQ(table.StyleIndex(), 1);
  EXPECT_EQ(cell.StyleIndex(), 1);
  cell.SetStyleIndex(1);  // the same index records nothing
  model_->Undo();
  EXPECT_EQ(cell.StyleIndex(), 0);
  model_->Undo();
  EXPECT_EQ(table.StyleIndex(), 0);
  EXPECT_THROW(table.SetStyleIndex(-1), RichEditException);
  EXPECT_THROW(cell.SetStyleIndex(-1), RichEditException);
}

TEST_F(StoryTableHistoryTest, ACellPropertyChangeFindsItsNestedCellAgain) {
  Run(std::make_unique<CreateTableHistoryItem>(&Story(), 2, 1, 1));
  Run(std::make_unique<CreateTableHistoryItem>(&Story(), 2, 1, 1));
  Table& innermost = At(2);
  ASSERT_EQ(innermost.NestedLevel(), 2);
  TableCell& cell = *innermost.FirstRow()->FirstCell();
  cell.Properties().SetColumnSpan(3);
  EXPECT_EQ(cell.ColumnSpan(), 3);
  model_->Undo();
  EXPECT_EQ(cell.ColumnSpan(), 1);
  model_->Redo();
  EXPECT_EQ(cell.ColumnSpan(), 3);
  EXPECT_THROW(TableCellPropertiesChangedHistoryItem(&Story(), -1, 0, IndexChange{}),
               RichEditException);
}

// The change is made on the cell it was asked of, not on the outer cell that starts at the same
// paragraph; undo and redo find that cell again.
TEST_F(StoryTableHistoryTest, ACellPropertyChangeExecutesOnItsOwnCellOnly) {
  Run(std::make_unique<CreateTableHistoryItem>(&Story(), 2, 1, 1));
  Table& inner = At(1);
  ASSERT_EQ(inner.NestedLevel(), 1);
  TableCell& cell = *inner.FirstRow()->FirstCell();
  TableCell& outer = *TableCellsManagerOf(Story()).GetCellByNestingLevel(2, 0);
  ASSERT_NE(&outer, &cell);
  cell.Properties().SetColumnSpan(2);
  EXPECT_EQ(cell.ColumnSpan(), 2);
  EXPECT_EQ(outer.ColumnSpan(), 1);
  model_->Undo();
  EXPECT_EQ(cell.ColumnSpan(), 1);
  EXPECT_EQ(outer.ColumnSpan(), 1);
  model_->Redo();
  EXPECT_EQ(cell.ColumnSpan(), 2);
  EXPECT_EQ(outer.ColumnSpan(), 1);
}

}  // namespace
}  // namespace qw
