// Deleting ranges that touch tables: paragraphs between two tables join them, rows the range takes
// whole go as the rules say, and a table left without rows leaves the story.
#include "model/tables/table_range_deletion.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/character_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_invariants.h"
#include "model/tables/table_styles.h"

namespace qw {
namespace {

class TableRangeDeletionTest : public ::testing::Test {
 protected:
  // Paragraphs "a" to "g"; a table of one cell per row over paragraphs 0-1 ("a", "b") and one
  // over 3-5 ("d", "e", "f"); "c" lies between them, "g" after.
  void Build() {
    model_ = DocumentModel::Create();
    SetDocumentPlainText(*model_, u"a\rb\rc\rd\re\rf\rg", DocumentModelChangeType::LoadNewDocument);
    ConvertParagraphsToTable(Story(), 0, 2, 1);
    ConvertParagraphsToTable(Story(), 3, 3, 1);
    model_->History().Clear();
  }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  // The text with each paragraph mark as "|".
  std::u16string Text() {
    std::u16string text = Story().GetPlainText(0, Story().DocumentEndLogPosition() + 1);
    for (size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;) text.replace(at, 2, u"|");
    return text;
  }
  // Each table's row count, then which paragraphs lie in a cell.
  std::string Tables() {
    std::ostringstream out;
    TablesOf(Story()).ForEach([&](Table& table) {
      out << table.Rows().Count() << " ";
      EXPECT_EQ(CheckTableInvariants(table), std::nullopt);
    });
    for (int32_t p = 0; p < Story().Paragraphs().Count(); ++p)
      out << (TableCellsManagerOf(Story()).GetCell(p) ? "c" : "-");
    return out.str();
  }
  int32_t Start(int32_t paragraph) { return Story().Paragraphs()[paragraph]->LogPosition(); }
  // Each row's cells as their paragraph ranges, then Tables().
  std::string Cells() {
    std::ostringstream out;
    TablesOf(Story()).ForEach([&](Table& table) {
      table.ForEachRow([&](TableRow& row) {
        out << "[";
        row.ForEachCell([&](TableCell& cell) {
          out << cell.StartParagraphIndex() << "-" << cell.EndParagraphIndex() << " ";
        });
        out << "]";
      });
      out << " ";
    });
    return out.str() + Tables();
  }

  std::unique_ptr<DocumentModel> model_;
};

TEST_F(TableRangeDeletionTest, TablesJoinAndRowsGoAsTheRangeAndTheKeySay) {
  struct Case {
    const char* what;
    int32_t first_paragraph, length;
    bool backspace;
    const char16_t* text;
    const char* tables;
  } const cases[] = {
      {"the paragraph between the tables goes and they join", 2, 2, false, u"a|b|d|e|f|g|",
       "5 ccccc-"},
      {"rows taken whole from inside a table to outside it go", 4, 5, false, u"a|b|c|d||",
       "2 1 cc-c-"},
      {"within one table whole rows only empty their cells", 3, 4, false, u"a|b|c|||f|g|",
       "2 3 cc-ccc-"},
      {"with backspace they go", 3, 4, true, u"a|b|c|f|g|", "2 1 cc-c-"},
      {"a table taken whole goes", 3, 7, false, u"a|b|c||", "2 cc--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    ASSERT_EQ(Tables(), "2 3 cc-ccc-");
    const std::string tables_before = Tables();
    const std::u16string text_before = Text();
    Story().DeleteContent(Start(c.first_paragraph), c.length, {.backspace_pressed = c.backspace});
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Tables(), c.tables);
    model_->Undo();
    EXPECT_EQ(Text(), text_before);
    EXPECT_EQ(Tables(), tables_before);
    EXPECT_FALSE(model_->History().CanUndo());
  }
}

// Rows joined to the table above take their text's size from its style, and give it back on undo:
// what the text worked out in its old table is not kept. One table's style sets 20 pt, the
// other's nothing (the document's 11 pt).
TEST_F(TableRangeDeletionTest, JoinedRowsShowTheSizeOfTheTableTheyJoinThroughUndoAndRedo) {
  struct Case {
    const char* what;
    int32_t styled_table;
    const char* before;  // the size of each paragraph "a" to "g" (half points)
    const char* joined;  // of "a", "b", "d" to "g"
  } const cases[] = {
      {"the upper table styled", 0, "40 40 22 22 22 22 22", "40 40 40 40 40 22"},
      {"the lower table styled", 1, "22 22 22 40 40 40 22", "22 22 22 22 22 22"},
  };
  // Each paragraph's first run as its cached formatting has it, then the same worked out afresh.
  using Sizes = std::pair<std::string, std::string>;
  const auto sizes = [&] {
    const auto read = [&] {
      std::string out;
      for (int32_t p = 0; p < Story().Paragraphs().Count(); ++p) {
        out +=
            (p ? " " : "") +
            std::to_string(Story().Run(Story().Paragraphs()[p]->FirstRunIndex())->DoubleFontSize());
      }
      return out;
    };
    std::string cached = read();
    Story().ResetFormattingCaches(ResetFormattingCacheType::All);
    return Sizes(cached, read());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    auto big = std::make_unique<TableStyle>(model_.get(), nullptr, u"Big");
    big->CharacterProperties().SetDoubleFontSize(40);
    const int32_t style = TableStylesOf(*model_).AddNewStyle(std::move(big));
    TablesOf(Story()).GetTable(c.styled_table)->SetStyleIndex(style);
    model_->History().Clear();
    ASSERT_EQ(sizes(), Sizes(c.before, c.before));
    Story().DeleteContent(Start(2), 2);
    ASSERT_EQ(Tables(), "5 ccccc-");
    EXPECT_EQ(sizes(), Sizes(c.joined, c.joined));
    model_->Undo();
    EXPECT_EQ(sizes(), Sizes(c.before, c.before));
    model_->Redo();
    EXPECT_EQ(sizes(), Sizes(c.joined, c.joined));
  }
}

// A range that takes a section break and a one-row table with a table nested in its cell: the
// row takes the nested table along, and the table after the range keeps its row.
TEST_F(TableRangeDeletionTest, ARowTakingItsNestedTableLeavesTheTablesAfterItWhole) {
  model_ = DocumentModel::Create();
  SetDocumentPlainText(*model_, u"v\r\rx\ry", DocumentModelChangeType::LoadNewDocument);
  Story().InsertSectionParagraph(1);
  ConvertParagraphsToTable(Story(), 1, 1, 1);
  ConvertParagraphsToTable(Story(), 1, 1, 1);
  ConvertParagraphsToTable(Story(), 3, 1, 1);
  model_->History().Clear();
  const std::string before = Cells();
  ASSERT_EQ(before, "[1-1 ] [1-1 ] [3-3 ] 1 1 1 -c-c-");
  Story().DeleteContent(Start(0), 3, {});
  EXPECT_EQ(Text(), u"|x|y|");
  EXPECT_EQ(Cells(), "[1-1 ] 1 -c-");
  model_->Undo();
  EXPECT_EQ(Cells(), before);
}

TEST_F(TableRangeDeletionTest, TablesOfDifferentNestingLevelsStayApart) {
  Build();
  TableRangeDeletion deletion(Story());
  // Paragraph 2 lies between two tables of level 0 with no parent cell.
  EXPECT_TRUE(deletion.ShouldJoinTables(2, 2));
  EXPECT_TRUE(deletion.ShouldJoinTables(1, 2)) << "the first table's last row goes too";
  EXPECT_FALSE(deletion.ShouldJoinTables(0, 2)) << "nothing before";
  EXPECT_FALSE(deletion.ShouldJoinTables(2, 5)) << "no table after";
  EXPECT_FALSE(deletion.ShouldJoinTables(6, 6)) << "the story's last paragraph";
  // A table nested in the second table's first cell sits at another level.
  ConvertParagraphsToTable(Story(), 3, 1, 1);
  EXPECT_TRUE(deletion.IsTableAfterParagraph(2));
  EXPECT_FALSE(deletion.IsTableAfterParagraph(0)) << "the next paragraph is in the same table";
}

// Ranges from a paragraph before a table into its cells, and from its cells to after it: undo
// gives every cell its own paragraphs back (and the paragraphs outside stay outside), and undo
// and redo go on giving the same states.
TEST_F(TableRangeDeletionTest, UndoGivesEveryCellItsOwnParagraphsBack) {
  struct Case {
    const char* what;
    int32_t start;  // log position
    int32_t length;
  } const cases[] = {
      {"from inside the paragraph before into the third cell", 1, 8},
      {"from the start of the paragraph before into the second cell", 0, 6},
      {"the mark before the table and the first cell", 2, 3},
      {"from the fifth cell to inside the paragraph after", 11, 5},
      {"from the last cell to the story's end", 13, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "xy", a table of two rows of three cells "1" to "6", "zw".
    model_ = DocumentModel::Create();
    SetDocumentPlainText(*model_, u"xy\r1\r2\r3\r4\r5\r6\rzw",
                         DocumentModelChangeType::LoadNewDocument);
    ConvertParagraphsToTable(Story(), 1, 2, 3);
    model_->History().Clear();
    const std::string before = Cells();
    const std::u16string text_before = Text();
    Story().DeleteContent(c.start, c.length);
    const std::string after = Cells();
    const std::u16string text_after = Text();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      model_->Undo();
      EXPECT_EQ(Cells(), before);
      EXPECT_EQ(Text(), text_before);
      model_->Redo();
      EXPECT_EQ(Cells(), after);
      EXPECT_EQ(Text(), text_after);
    }
  }
}

// A range that also takes the section break before a table keeps the cells it reaches into:
// each still has its own paragraphs, and undo gives back the cells and the sections.
TEST_F(TableRangeDeletionTest, ARangeTakingASectionBreakKeepsTheCellsItReaches) {
  struct Case {
    const char* what;
    int32_t start, length;  // log positions in "x§y¶1¶2¶3¶4¶z¶"
    const char16_t* text;
    const char* cells;
  } const cases[] = {
      // The row is not taken whole, so its cells are emptied; the paragraph before the break
      // joins the first cell, as a deleted mark before a table joins it.
      {"from the break into the second row's first cell", 1, 8, u"x|||4|z|",
       "[0-0 1-1 ][2-2 3-3 ] 2 cccc-"},
      {"from the break to the end of the first row", 1, 7, u"x3|4|z|", "[0-0 1-1 ] 1 cc-"},
      {"from before the break into the first cell", 0, 5, u"|2|3|4|z|",
       "[0-0 1-1 ][2-2 3-3 ] 2 cccc-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_ = DocumentModel::Create();
    SetDocumentPlainText(*model_, u"xy\r1\r2\r3\r4\rz", DocumentModelChangeType::LoadNewDocument);
    ConvertParagraphsToTable(Story(), 1, 2, 2);
    Story().InsertSectionParagraph(1);
    model_->History().Clear();
    ASSERT_EQ(model_->Sections().Count(), 2);
    const std::string before = Cells();
    const std::u16string text_before = Text();
    Story().DeleteContent(c.start, c.length);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Cells(), c.cells);
    EXPECT_EQ(model_->Sections().Count(), 1);
    model_->Undo();
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(Text(), text_before);
    EXPECT_EQ(model_->Sections().Count(), 2);
  }
}

// A paragraph put back by undo goes into the cell it came from, also where a nested table's
// cell now begins at its place.
TEST_F(TableRangeDeletionTest, UndoPutsParagraphsBackBesideANestedTable) {
  model_ = DocumentModel::Create();
  SetDocumentPlainText(*model_, u"xz", DocumentModelChangeType::LoadNewDocument);
  InsertTable(Story(), 1, 1, 1);
  InsertTable(Story(), 2, 2, 3);  // inside the first table's cell, before its paragraph
  model_->History().Clear();
  const std::string before = Cells();
  ASSERT_EQ(before, "[1-7 ] [1-1 2-2 3-3 ][4-4 5-5 6-6 ] 1 2 -ccccccc-");
  // The inner table's first row, whose paragraphs go once the row is taken out.
  Story().ReplaceText(2, 3, u"ab");
  EXPECT_EQ(Cells(), "[1-4 ] [1-1 2-2 3-3 ] 1 1 -cccc-");
  model_->Undo();
  EXPECT_EQ(Cells(), before);
}

}  // namespace
}  // namespace qw
