// Tables copied out into a model of their own and pasted back through the command every paste
// takes: the pasted tables equal their source, whatever the table holds and wherever it goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/copy/document_model_copy_command.h"
#include "model/copy/insert_converted_content.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/editing/copy_fields_operation.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table_styles.h"
#include "random_table_checks.h"
#include "table_edit_fixture.h"

namespace qw {
namespace {

class TablePasteTest : public testing::TableEditTest {
 protected:
  int32_t Start(int32_t paragraph) {
    return Story().Paragraphs().GetItem(paragraph)->LogPosition();
  }
  // The paragraphs from `first` to `last`, marks included, in a model of their own.
  std::unique_ptr<DocumentModel> Copy(int32_t first, int32_t last) {
    auto copy = DocumentModel::Create();
    const int32_t start = Start(first);
    const int32_t end = Story().Paragraphs().GetItem(last)->EndLogPosition() + 1;
    const DocumentModelCopyOptions options(start, end - start);
    DocumentModelCopyCommand command(Story(), *copy, options);
    command.SetSuppressFieldsUpdate(true);
    command.Execute();
    return copy;
  }
  void Paste(DocumentModel& source, int32_t log_position) {
    PieceTableInsertContentConvertedToDocumentModelCommand command(
        Story(), source, log_position, RichEditInsertOptions::KeepSourceFormatting, false);
    command.SetSuppressFieldsUpdate(true);
    command.Execute();
  }
  std::string TablesText(int32_t first, int32_t last) {
    return random_tables::DumpTablesByText(Story(), first, last);
  }
  // The paragraphs and tables from `first` to `last` are copied out and pasted at the start of
  // an empty document, a paragraph `x` after them; the paste equals its source.
  void ExpectRoundTrip(int32_t first, int32_t last) {
    const std::string source = TablesText(first, last);
    auto copy = Copy(first, last);
    SetText(u"x");
    Paste(*copy, 0);
    ExpectValid();
    EXPECT_EQ(TablesText(0, last - first), source);
    EXPECT_EQ(ParagraphText(last - first + 1), "x");
  }
};

TEST_F(TablePasteTest, APastedTableHasItsCellsOnce) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  auto copy = Copy(0, 3);
  SetText(u"p|q");
  Paste(*copy, 0);
  ExpectValid();
  EXPECT_EQ(Dump(), "T0: [a|b] [c|d]\na|b|c|d|p|q");
}

TEST_F(TablePasteTest, TablesGoBackAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void()> build;
    int32_t before, after;  // paragraphs taken along before and after the table
  };
  const Case cases[] = {
      {"plain", [] {}, 0, 0},
      {"merged across", [this] { MergeTableCellsHorizontally(Story(), CellAt(0, 1, 0), 2); }, 0, 0},
      {"merged down", [this] { MergeTableCellsVertically(Story(), CellAt(0, 0, 1), 3); }, 0, 0},
      {"merged both ways",
       [this] {
         MergeTableCellsVertically(Story(), CellAt(0, 0, 0), 2);
         MergeTableCellsHorizontally(Story(), CellAt(0, 2, 0), 2);
       },
       0, 0},
      {"nested", [this] { InsertTable(Story(), Start(3), 2, 2); }, 0, 0},
      {"styled",
       [this] {
         At(0).SetStyleIndex(1);
         model_->BeginUpdate();
         At(0).TableProperties().SetTableLook(
             {RichEditTableLookType::ApplyLastRow, RichEditTableLookType::ApplyFirstColumn});
         model_->EndUpdate();
       },
       0, 0},
      {"with text around", [] {}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(u"0|a|b|c|d|e|f|g|h|x");
    MakeTable(1, 3, 2);
    c.build();
    model_->History().Clear();
    ExpectValid();
    ExpectRoundTrip(At(0).StartParagraphIndex() - c.before, At(0).EndParagraphIndex() + c.after);
  }
}

TEST_F(TablePasteTest, ATablePastedIntoACellOrMidParagraphKeepsItsShape) {
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  MergeTableCellsVertically(Story(), CellAt(0, 0, 0), 2);
  const int32_t last = At(0).EndParagraphIndex();
  const std::string source = TablesText(0, last);
  auto copy = Copy(0, last);
  // Into the second cell of a table: a table nested there, the cell's text after it.
  SetText(u"p|q|r|s|y");
  MakeTable(0, 2, 2);
  Paste(*copy, Start(1));
  ExpectValid();
  ASSERT_EQ(Tables().Count(), 2);
  EXPECT_EQ(At(1).NestedLevel(), 1);
  EXPECT_EQ(At(1).ParentCell(), &CellAt(0, 0, 1));
  EXPECT_EQ(TablesText(1, last + 1), source);
  EXPECT_EQ(ParagraphText(last + 2), "q");
  model_->Undo();
  EXPECT_EQ(Dump(), "T0: [p|q] [r|s]\np|q|r|s|y");
  // Into the middle of a paragraph: the paragraph is split around the table.
  SetText(u"pq|y");
  Paste(*copy, 1);
  ExpectValid();
  EXPECT_EQ(ParagraphText(0), "p");
  EXPECT_EQ(TablesText(1, last + 1), source);
  EXPECT_EQ(ParagraphText(last + 2), "q");
}

// A table pasted at the start of a cell stays apart from a table nested at the end of the cell
// before: they lie in different cells.
TEST_F(TablePasteTest, ATablePastedAfterANestedTableOfTheCellBeforeStaysApart) {
  SetText(u"p|q|y");
  MakeTable(0, 1, 2);
  auto copy = Copy(0, 1);
  SetText(u"a|b|x");
  MakeTable(0, 1, 2);
  ConvertParagraphsToTable(Story(), 0, 1, 1);
  model_->History().Clear();
  Paste(*copy, Start(1));
  EXPECT_EQ(random_tables::CheckTables(Story()), std::nullopt);
  EXPECT_EQ(Dump(), "T0: [a|p/q/b]\nT1: [a]\nT2: [p|q]\na|p|q|b|x");
}

// A range over a section break is pasted part by part; every part finds its tables from the
// source's outer level on, so a table after the break comes along whole, the table nested in it
// inside its cell.
TEST_F(TablePasteTest, TablesAfterASectionBreakPastedIntoACellComeAlongWhole) {
  SetText(u"a|b|n|x");
  MakeTable(0, 1, 1);
  Story().InsertSectionParagraph(Start(1));
  MakeTable(2, 1, 2);
  ConvertParagraphsToTable(Story(), 3, 1, 1);
  model_->History().Clear();
  const std::string source = TablesText(0, 3);
  auto copy = Copy(0, 3);
  SetText(u"p|q|y");
  MakeTable(0, 1, 2);
  Paste(*copy, Start(1));
  EXPECT_EQ(random_tables::CheckTables(Story()), std::nullopt);
  EXPECT_EQ(TablesText(1, 4), source);
  EXPECT_EQ(Dump(), "T0: [p|a//b/n/q]\nT1: [a]\nT2: [b|n]\nT3: [n]\np|a||b|n|q|y");
}

// A section ends outside every table: pasted into a cell, a copied section break becomes a
// paragraph mark, and outside the table it stays one.
TEST_F(TablePasteTest, SectionBreaksPastedIntoACellBecomeParagraphMarks) {
  SetText(u"p|q|y");
  Story().InsertSectionParagraph(Start(1));
  ASSERT_EQ(model_->Sections().Count(), 2);
  auto copy = Copy(0, 2);
  SetText(u"a|b|c|d|x");
  MakeTable(0, 2, 2);
  Paste(*copy, Start(1));
  EXPECT_EQ(random_tables::CheckTables(Story()), std::nullopt);
  EXPECT_EQ(Dump(), "T0: [a|p//q/b] [c|d]\na|p||q|b|c|d|x");
  EXPECT_EQ(model_->Sections().Count(), 1);
  Paste(*copy, Start(7));
  EXPECT_EQ(model_->Sections().Count(), 2);
}

}  // namespace
}  // namespace qw
