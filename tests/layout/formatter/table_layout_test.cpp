// Tables laid out into pages by the plain controllers: rows and cells in cell columns, separators,
// exact and minimum heights, vertical merges, nesting, breaks across pages and the roll-back of a
// table whose first cell row does not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formatter_support.h"
#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/layout_unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "plain_controllers.h"

namespace qw {
namespace {

constexpr int32_t kLine = 360;  // exact line height, twips

// Paragraphs from text ("\r" between them) on a Letter page with one-inch margins, every line
// exactly kLine high, layout in twips.
std::unique_ptr<DocumentModel> MakeModel(std::u16string_view text) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  model->SetLayoutUnit(DocumentLayoutUnit::Twip);
  model->SetFontCache(&CurrentFontCache(*model->MainPieceTable()));
  SetStoryText(*model, text);
  Section& section = *model->Sections().First();
  section.Page().SetWidth(12240);
  section.Page().SetHeight(15840);
  section.Margins().SetLeft(1440);
  section.Margins().SetRight(1440);
  section.Margins().SetTop(1440);
  section.Margins().SetBottom(1440);
  PieceTable& story = *model->MainPieceTable();
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
    ParagraphProperties& p = story.Paragraphs()[i]->ParagraphProperties();
    p.SetLineSpacingType(ParagraphLineSpacing::Exactly);
    p.SetLineSpacing(static_cast<float>(kLine));
    p.SetSpacingBefore(0);
    p.SetSpacingAfter(0);
  }
  return model;
}

std::u16string Paragraphs(int32_t count, std::u16string_view text = u"x") {
  std::u16string result;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) result += u'\r';
    result += text;
  }
  return result;
}

Column& ColumnOf(PageCollection& pages, int32_t page) {
  return *pages.GetItem(page)->Areas().GetItem(0)->Columns().GetItem(0);
}

std::vector<TableViewInfo*> TablesOf(Column& column) {
  std::vector<TableViewInfo*> result;
  if (TableViewInfoCollection* tables = InnerTables(column))
    for (const Ref<TableViewInfo>& table : *tables) result.push_back(table.Get());
  return result;
}

// Every text row of a cell lies inside the cell, and cell rows do not pass the next table row.
void ExpectRowsInsideCells(Column& column) {
  for (TableViewInfo* piece : TablesOf(column)) {
    for (const Ref<TableCellViewInfo>& cell : piece->Cells()) {
      const Rect bounds = cell->GetBounds();
      for (Row* row : cell->GetRows(column)) {
        if (row->Boxes().IsEmpty()) continue;
        EXPECT_GE(row->Bounds().top, bounds.top)
            << "cell paragraph " << cell->Cell().StartParagraphIndex();
        EXPECT_LE(row->Bounds().bottom, bounds.bottom)
            << "cell paragraph " << cell->Cell().StartParagraphIndex();
        for (int32_t i = 0; i < row->Boxes().Count(); ++i) {
          const Box& box = *row->Boxes().GetItem(i);
          if (box.IsParagraphMarkBox() || box.IsLineBreak()) continue;
          EXPECT_GE(box.Bounds().left, bounds.left);
          EXPECT_LE(box.Bounds().right, bounds.right);
        }
      }
    }
  }
}

struct Laid {
  std::unique_ptr<DocumentModel> model;
  std::unique_ptr<PlainLayout> layout;
};

Laid LayOut(std::unique_ptr<DocumentModel> model) {
  Laid result{std::move(model), nullptr};
  result.layout = std::make_unique<PlainLayout>(*result.model);
  result.layout->FormatToEnd(1'000'000);
  EXPECT_TRUE(result.layout->Finished());
  return result;
}

TEST(TableLayout, CellsOfARowSideBySideAndTheNextParagraphBelowTheTable) {
  std::unique_ptr<DocumentModel> model = MakeModel(u"a\rb\rc\rd\rafter");
  ConvertParagraphsToTable(*model->MainPieceTable(), 0, 2, 2);
  Laid laid = LayOut(std::move(model));
  Column& column = ColumnOf(laid.layout->Pages(), 0);
  const std::vector<TableViewInfo*> tables = TablesOf(column);
  ASSERT_EQ(tables.size(), 1u);
  TableViewInfo& table = *tables[0];
  EXPECT_TRUE(table.SingleColumn());
  EXPECT_EQ(table.Rows().Count(), 2);
  EXPECT_EQ(table.Cells().Count(), 4);
  ASSERT_EQ(table.Anchors().Count(), 3);
  for (int32_t i = 0; i < 3; ++i) ASSERT_NE(table.Anchors().GetItem(i), nullptr) << i;
  // Cells of one row start at the same height, left to right; the next row starts below.
  ASSERT_EQ(column.Rows().Count(), 5);
  Row& a = *column.Rows().GetItem(0);
  Row& b = *column.Rows().GetItem(1);
  Row& c = *column.Rows().GetItem(2);
  Row& after = *column.Rows().GetItem(4);
  EXPECT_EQ(a.Bounds().top, b.Bounds().top);
  EXPECT_LT(a.Bounds().right, b.Boxes().First()->Bounds().left + 1);
  EXPECT_GE(c.Bounds().top, table.Anchors().GetItem(1)->VerticalPosition());
  EXPECT_GE(table.Anchors().GetItem(1)->VerticalPosition(), a.Bounds().bottom);
  EXPECT_GE(after.Bounds().top, table.GetTableBottom());
  EXPECT_TRUE(a.IsTableCellRow());
  EXPECT_FALSE(after.IsTableCellRow());
  ExpectRowsInsideCells(column);
}

TEST(TableLayout, ExactAndMinimumRowHeightsSetTheSeparators) {
  // Row 0: exact 300 with three lines of text; row 1: at least 2000 with one line; row 2: auto.
  std::unique_ptr<DocumentModel> model = MakeModel(u"1\v2\v3\rb\rc\rafter");
  Table& table = *ConvertParagraphsToTable(*model->MainPieceTable(), 0, 3, 1);
  table.Rows().GetItem(0)->Properties().Height().SetType(HeightUnitType::Exact);
  table.Rows().GetItem(0)->Properties().Height().SetValue(300);
  table.Rows().GetItem(1)->Properties().Height().SetType(HeightUnitType::Minimum);
  table.Rows().GetItem(1)->Properties().Height().SetValue(2000);
  Laid laid = LayOut(std::move(model));
  const std::vector<TableViewInfo*> tables = TablesOf(ColumnOf(laid.layout->Pages(), 0));
  ASSERT_EQ(tables.size(), 1u);
  const TableCellVerticalAnchorCollection& anchors = tables[0]->Anchors();
  ASSERT_EQ(anchors.Count(), 4);
  EXPECT_EQ(anchors.GetItem(1)->VerticalPosition() - anchors.GetItem(0)->VerticalPosition(), 300);
  EXPECT_EQ(anchors.GetItem(2)->VerticalPosition() - anchors.GetItem(1)->VerticalPosition(), 2000);
  EXPECT_GE(anchors.GetItem(3)->VerticalPosition() - anchors.GetItem(2)->VerticalPosition(), kLine);
}

TEST(TableLayout, AVerticallyMergedCellSpansItsRowsAndItsRowHeightIsIgnored) {
  std::unique_ptr<DocumentModel> model = MakeModel(u"m1\vm2\vm3\vm4\ra\r\rb\rafter");
  Table& table = *ConvertParagraphsToTable(*model->MainPieceTable(), 0, 2, 2);
  table.Rows().GetItem(0)->GetCell(0)->SetVerticalMerging(MergingState::Restart);
  table.Rows().GetItem(1)->GetCell(0)->SetVerticalMerging(MergingState::Continue);
  table.Rows().GetItem(0)->Properties().Height().SetType(HeightUnitType::Exact);
  table.Rows().GetItem(0)->Properties().Height().SetValue(100);
  Laid laid = LayOut(std::move(model));
  const std::vector<TableViewInfo*> tables = TablesOf(ColumnOf(laid.layout->Pages(), 0));
  ASSERT_EQ(tables.size(), 1u);
  TableViewInfo& piece = *tables[0];
  const TableCellViewInfo* merged = nullptr;
  for (const Ref<TableCellViewInfo>& cell : piece.Cells())
    if (cell->Cell().VerticalMerging() == MergingState::Restart) merged = cell.Get();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->RowSpan(), 2);
  EXPECT_EQ(merged->TopAnchorIndex(), 0);
  EXPECT_EQ(merged->BottomAnchorIndex(), 2);
  // Four lines of the merged cell reach below both rows: the table is at least that high.
  EXPECT_GE(piece.Anchors().GetItem(2)->VerticalPosition() -
                piece.Anchors().GetItem(0)->VerticalPosition(),
            4 * kLine);
  EXPECT_EQ(piece.Rows().GetItem(1)->Cells().IndexOf(merged), 0);
}

TEST(TableLayout, ALongTableBreaksAcrossPagesIntoLinkedPieces) {
  // 36 lines fill a page; 50 one-line rows need two pages.
  std::unique_ptr<DocumentModel> model = MakeModel(Paragraphs(51));
  ConvertParagraphsToTable(*model->MainPieceTable(), 0, 50, 1);
  Laid laid = LayOut(std::move(model));
  PageCollection& pages = laid.layout->Pages();
  ASSERT_EQ(pages.Count(), 2);
  const std::vector<TableViewInfo*> first = TablesOf(ColumnOf(pages, 0));
  const std::vector<TableViewInfo*> second = TablesOf(ColumnOf(pages, 1));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0]->NextTableViewInfo(), second[0]);
  EXPECT_EQ(second[0]->PrevTableViewInfo(), first[0]);
  EXPECT_EQ(first[0]->TopRowIndex(), 0);
  // Whole rows: the second piece starts with the row after the first piece's last.
  EXPECT_EQ(second[0]->TopRowIndex(), first[0]->BottomRowIndex() + 1);
  EXPECT_EQ(first[0]->RowCount() + second[0]->RowCount(), 50);
  EXPECT_LE(first[0]->GetTableBottom(), ColumnOf(pages, 0).Bounds().bottom);
  EXPECT_EQ(second[0]->GetTableTop(), ColumnOf(pages, 1).Bounds().top);
  for (int32_t p = 0; p < 2; ++p) ExpectRowsInsideCells(ColumnOf(pages, p));
}

TEST(TableLayout, ARowTallerThanTheRestOfThePageIsSplitAndContinues) {
  // 30 lines of text, then a one-row table whose cell has 20 lines: the row goes on on page 2.
  std::u16string text = Paragraphs(30) + u"\r";
  for (int32_t i = 0; i < 20; ++i) text += i ? u"\vy" : u"y";
  text += u"\rafter";
  std::unique_ptr<DocumentModel> model = MakeModel(text);
  ConvertParagraphsToTable(*model->MainPieceTable(), 30, 1, 1);
  Laid laid = LayOut(std::move(model));
  PageCollection& pages = laid.layout->Pages();
  ASSERT_EQ(pages.Count(), 2);
  const std::vector<TableViewInfo*> first = TablesOf(ColumnOf(pages, 0));
  const std::vector<TableViewInfo*> second = TablesOf(ColumnOf(pages, 1));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]->TopRowIndex(), first[0]->BottomRowIndex());
  ASSERT_EQ(first[0]->Cells().Count(), 1);
  ASSERT_EQ(second[0]->Cells().Count(), 1);
  EXPECT_TRUE(first[0]->Cells().GetItem(0)->IsEndOnNextTableViewInfo());
  EXPECT_TRUE(second[0]->Cells().GetItem(0)->IsStartOnPreviousTableViewInfo());
  // Six lines fit below the 30 on page 1; the other fourteen start at the top of page 2.
  EXPECT_EQ(static_cast<int32_t>(first[0]->Cells().GetItem(0)->GetRows(ColumnOf(pages, 0)).size()),
            6);
  EXPECT_EQ(static_cast<int32_t>(second[0]->Cells().GetItem(0)->GetRows(ColumnOf(pages, 1)).size()),
            14);
  for (int32_t p = 0; p < 2; ++p) ExpectRowsInsideCells(ColumnOf(pages, p));
}

void HideMark(PieceTable& story, int32_t paragraph_index) {
  static_cast<TextRunBase*>(story.Runs()[story.Paragraphs()[paragraph_index]->LastRunIndex()])
      ->CharacterProperties()
      .SetHidden(true);
}

// A hidden mark never joins a cell to the next cell, nor text to the table after it: such marks
// stay visible. Elsewhere (between plain paragraphs, after the table) a hidden mark still joins
// its paragraph to the next.
TEST(TableLayout, AHiddenMarkEndsItsCellAndTheTextBeforeATable) {
  // 0 "before", 1 "" , 2..5 the 2 x 2 table, 6 "after", 7 "end".
  std::unique_ptr<DocumentModel> model = MakeModel(u"before\r\raaa\rbbb\rccc\rddd\rafter\rend");
  PieceTable& story = *model->MainPieceTable();
  ConvertParagraphsToTable(story, 2, 2, 2);
  for (int32_t p = 0; p <= 6; ++p) HideMark(story, p);
  const VisibleTextFilter filter(story);
  auto mark = [&](int32_t p) {
    return filter.IsRunVisibleCore(story.Paragraphs()[p]->LastRunIndex());
  };
  EXPECT_EQ(mark(0), RunVisibility::Hidden);        // "before" joins the empty paragraph 1 ...
  EXPECT_EQ(mark(1), RunVisibility::ForceVisible);  // ... whose mark ends it above the table
  for (int32_t p = 2; p <= 5; ++p) EXPECT_EQ(mark(p), RunVisibility::ForceVisible) << p;
  EXPECT_EQ(mark(6), RunVisibility::Hidden);

  Laid laid = LayOut(std::move(model));
  Column& column = ColumnOf(laid.layout->Pages(), 0);
  const std::vector<TableViewInfo*> tables = TablesOf(column);
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0]->Cells().Count(), 4);
  PieceTable& laid_story = *laid.model->MainPieceTable();
  for (const Ref<TableCellViewInfo>& cell : tables[0]->Cells()) {
    const int32_t paragraph = cell->Cell().StartParagraphIndex();
    const std::vector<Row*> rows = cell->GetRows(column);
    ASSERT_EQ(rows.size(), 1u) << paragraph;
    // The row shows its own cell's text and nothing of the next cell.
    EXPECT_EQ(rows[0]->Paragraph()->Index(), paragraph);
    EXPECT_LE(rows[0]->Boxes().Last()->EndPos().run_index,
              laid_story.Paragraphs()[paragraph]->LastRunIndex());
  }
  ExpectRowsInsideCells(column);
}

TEST(TableLayout, ATableWhoseFirstRowDoesNotFitMovesWholeToTheNextPage) {
  // 36 lines fill page 1: not even the first line of the table's first cell fits.
  std::u16string text = Paragraphs(36) + u"\rp\vq\rr\rafter";
  std::unique_ptr<DocumentModel> model = MakeModel(text);
  ConvertParagraphsToTable(*model->MainPieceTable(), 36, 2, 1);
  Laid laid = LayOut(std::move(model));
  PageCollection& pages = laid.layout->Pages();
  ASSERT_EQ(pages.Count(), 2);
  EXPECT_TRUE(TablesOf(ColumnOf(pages, 0)).empty());
  EXPECT_EQ(ColumnOf(pages, 0).Rows().Count(), 36);
  const std::vector<TableViewInfo*> second = TablesOf(ColumnOf(pages, 1));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]->TopRowIndex(), 0);
  EXPECT_EQ(second[0]->RowCount(), 2);
  EXPECT_EQ(second[0]->PrevTableViewInfo(), nullptr);
  ExpectRowsInsideCells(ColumnOf(pages, 1));
}

TEST(TableLayout, ANestedTableLiesInItsParentCell) {
  std::unique_ptr<DocumentModel> model = MakeModel(u"x");
  PieceTable& story = *model->MainPieceTable();
  InsertTable(story, 0, 1, 2);
  InsertTable(story, 0, 2, 1);  // nested in the first cell
  story.InsertText(0, u"in");
  Laid laid = LayOut(std::move(model));
  Column& column = ColumnOf(laid.layout->Pages(), 0);
  TableViewInfo* outer = nullptr;
  TableViewInfo* inner = nullptr;
  for (TableViewInfo* table : TablesOf(column)) (table->IsNested() ? inner : outer) = table;
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->ParentTableCellViewInfo(), nullptr);
  TableCellViewInfo& parent = *inner->ParentTableCellViewInfo();
  EXPECT_EQ(&parent.GetTableViewInfo(), outer);
  EXPECT_EQ(parent.InnerTables().IndexOf(inner), 0);
  EXPECT_EQ(inner->RowCount(), 2);
  EXPECT_GE(inner->GetTableTop(), parent.GetBounds().top);
  EXPECT_LE(inner->GetTableBottom(), parent.GetBounds().bottom);
  for (const Ref<TableCellViewInfo>& cell : inner->Cells()) {
    EXPECT_GE(cell->Left(), parent.Left());
    EXPECT_LE(cell->Left() + cell->Width(), parent.Left() + parent.Width());
  }
  ExpectRowsInsideCells(column);
}

TEST(TableLayout, CellSpacingKeepsFullSpacingOutsideAndHalfInside) {
  std::unique_ptr<DocumentModel> model = MakeModel(u"a\rb\rc\rafter");
  Table& table = *ConvertParagraphsToTable(*model->MainPieceTable(), 0, 1, 3);
  WidthUnit& spacing = table.Rows().GetItem(0)->Properties().CellSpacing();
  spacing.SetType(WidthUnitType::ModelUnits);
  spacing.SetValue(50);
  Laid laid = LayOut(std::move(model));
  const std::vector<TableViewInfo*> tables = TablesOf(ColumnOf(laid.layout->Pages(), 0));
  ASSERT_EQ(tables.size(), 1u);
  TableViewInfo& piece = *tables[0];
  ASSERT_EQ(piece.Cells().Count(), 3);
  ASSERT_TRUE(piece.Rows().GetItem(0)->HasCellSpacing());
  const std::vector<int32_t>& edges = piece.GetVerticalBorderPositions().AlignedPosition();
  ASSERT_EQ(edges.size(), 4u);
  const int32_t column_left = ColumnOf(laid.layout->Pages(), 0).Bounds().left;
  // Spacing 2 x 50 = 100 (no borders): outer sides 100, inner sides 50.
  const TableCellViewInfo& first = *piece.Cells().GetItem(0);
  const TableCellViewInfo& middle = *piece.Cells().GetItem(1);
  const TableCellViewInfo& last = *piece.Cells().GetItem(2);
  EXPECT_EQ(first.Left() - column_left, edges[0] + 100);
  EXPECT_EQ(first.Left() + first.Width() - column_left, edges[1] - 50);
  EXPECT_EQ(middle.Left() - column_left, edges[1] + 50);
  EXPECT_EQ(last.Left() + last.Width() - column_left, edges[3] - 100);
}

// A word that sets the width of a table of automatic layout stays whole with cell spacing: the
// column is measured with the spacing the cell keeps at each side, the whole of it (twice the row's
// value) at the row's outer sides, so a cell alone in its row has room for it on both.
TEST(TableLayout, AWordThatSetsTheColumnWidthStaysWholeWithCellSpacing) {
  struct Case {
    const char* why;
    int32_t cells;
    int32_t spacing;  // twips
  };
  const Case cases[] = {
      {"a cell alone in its row, narrow spacing", 1, 60},
      {"a cell alone in its row, wide spacing", 1, 300},
      {"the first of two cells", 2, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A Cyrillic word, as in the page that showed it broken.
    const std::u16string word =
        u"\u041f\u0440\u0435\u0434\u043b\u043e\u0436\u0435\u043d\u0438\u044f";
    std::unique_ptr<DocumentModel> model =
        MakeModel(word + (c.cells == 1 ? u"\rafter" : u"\rx\rafter"));
    Table& table = *ConvertParagraphsToTable(*model->MainPieceTable(), 0, 1, c.cells);
    table.TableProperties().SetTableLayout(RichEditTableLayoutType::Autofit);
    table.TableProperties().PreferredWidth().SetType(WidthUnitType::Auto);
    TableRow& row = *table.Rows().GetItem(0);
    for (int32_t i = 0; i < row.CellCount(); ++i)
      row.GetCell(i)->Properties().PreferredWidth().SetType(WidthUnitType::Auto);
    WidthUnit& spacing = row.Properties().CellSpacing();
    spacing.SetType(WidthUnitType::ModelUnits);
    spacing.SetValue(c.spacing);
    Laid laid = LayOut(std::move(model));
    Column& column = ColumnOf(laid.layout->Pages(), 0);
    const std::vector<TableViewInfo*> tables = TablesOf(column);
    ASSERT_EQ(tables.size(), 1u);
    int32_t text_rows = 0;
    for (Row* text_row : tables[0]->Cells().GetItem(0)->GetRows(column))
      if (!text_row->Boxes().IsEmpty()) ++text_rows;
    EXPECT_EQ(text_rows, 1);
    ExpectRowsInsideCells(column);
  }
}

// A word in an indented paragraph that sets the width of a column of automatic layout stays
// whole: the column is measured with the room the paragraph's indents take beside the word.
TEST(TableLayout, AWordThatSetsTheColumnWidthStaysWholeBesideItsParagraphsIndents) {
  struct Case {
    const char* why;
    int32_t left, right, first_line;  // twips
    ParagraphFirstLineIndent type;
  };
  const Case cases[] = {
      {"a left indent", 720, 0, 0, ParagraphFirstLineIndent::None},
      {"a right indent", 0, 720, 0, ParagraphFirstLineIndent::None},
      {"a first line indented", 0, 0, 720, ParagraphFirstLineIndent::Indented},
      {"a hanging first line, as a list item's", 720, 0, 360, ParagraphFirstLineIndent::Hanging},
  };
  std::u16string long_text;
  for (int32_t i = 0; i < 60; ++i) long_text += u"lorem ipsum ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::unique_ptr<DocumentModel> model = MakeModel(u"Propositions\r" + long_text + u"\rafter");
    PieceTable& story = *model->MainPieceTable();
    Table& table = *ConvertParagraphsToTable(story, 0, 1, 2);
    ParagraphProperties& indented = story.Paragraphs()[0]->ParagraphProperties();
    indented.SetLeftIndent(c.left);
    indented.SetRightIndent(c.right);
    indented.SetFirstLineIndentType(c.type);
    indented.SetFirstLineIndent(c.first_line);
    table.TableProperties().SetTableLayout(RichEditTableLayoutType::Autofit);
    table.TableProperties().PreferredWidth().SetType(WidthUnitType::Auto);
    TableRow& row = *table.Rows().GetItem(0);
    for (int32_t i = 0; i < row.CellCount(); ++i)
      row.GetCell(i)->Properties().PreferredWidth().SetType(WidthUnitType::Auto);
    Laid laid = LayOut(std::move(model));
    Column& column = ColumnOf(laid.layout->Pages(), 0);
    const std::vector<TableViewInfo*> tables = TablesOf(column);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->Cells().GetItem(0)->GetRows(column).size(), 1u);
    ExpectRowsInsideCells(column);
  }
}

// The style's own top border lies on the table's first separator, also when the style's first
// row region sets only the text, and the first row's text starts below it.
TEST(TableLayout, TheTableStylesTopBorderLiesAboveAFirstRowThatOnlySetsItsText) {
  std::unique_ptr<DocumentModel> model = MakeModel(u"a\rb\rc\rd\rafter");
  Table& table = *ConvertParagraphsToTable(*model->MainPieceTable(), 0, 2, 2);
  auto owned = std::make_unique<TableStyle>(model.get(), nullptr, u"Top rule");
  TableStyle& style = *owned;
  TableStylesOf(*model).AddNewStyle(std::move(owned));
  style.TableProperties().Borders().TopBorder().SetStyle(BorderLineStyle::Single);
  style.TableProperties().Borders().TopBorder().SetWidth(40);
  style.ConditionalStyleProperties()
      .GetStyleSafe(ConditionalTableStyleType::FirstRow)
      .CharacterProperties()
      .SetFontBold(true);
  table.SetStyleIndex(TableStylesOf(*model).IndexOf(&style));
  table.TableProperties().SetTableLook(
      RichEditTableLookTypes{RichEditTableLookType::ApplyFirstRow});
  table.ResetConditionalTypes(0);
  Laid laid = LayOut(std::move(model));
  Column& column = ColumnOf(laid.layout->Pages(), 0);
  const std::vector<TableViewInfo*> tables = TablesOf(column);
  ASSERT_EQ(tables.size(), 1u);
  const TableCellVerticalAnchor& top = *tables[0]->Anchors().GetItem(0);
  ASSERT_TRUE(top.CellBorders().has_value());
  ASSERT_EQ(top.CellBorders()->size(), 2u);
  for (const HorizontalCellBordersInfo& stretch : *top.CellBorders()) {
    EXPECT_EQ(stretch.Border().style, BorderLineStyle::Single);
    EXPECT_EQ(stretch.Border().width, 40);
  }
  // No cell margin above the text: the border alone moves the first row's text down.
  EXPECT_EQ(top.BottomTextIndent(), 40);
  EXPECT_EQ(column.Rows().GetItem(0)->Bounds().top, top.VerticalPosition() + 40);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(TableLayout, AFirstCellRowTallerThanAnEmptyColumnIsAcceptedOnTheRetry) {
  std::unique_ptr<DocumentModel> model = MakeModel(u"tall\rnext\rafter");
  PieceTable& story = *model->MainPieceTable();
  story.Paragraphs()[0]->ParagraphProperties().SetLineSpacing(20000.0F);  // above the page
  ConvertParagraphsToTable(story, 0, 2, 1);
  Laid laid = LayOut(std::move(model));
  PageCollection& pages = laid.layout->Pages();
  ASSERT_GE(pages.Count(), 1);
  const std::vector<TableViewInfo*> first = TablesOf(ColumnOf(pages, 0));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]->TopRowIndex(), 0);
  // The row stays on the first page although it does not fit; the next row starts a new page.
  ASSERT_EQ(first[0]->Cells().Count(), 1);
  EXPECT_EQ(first[0]->Cells().GetItem(0)->GetRows(ColumnOf(pages, 0)).size(), 1u);
  ASSERT_EQ(pages.Count(), 2);
  const std::vector<TableViewInfo*> second = TablesOf(ColumnOf(pages, 1));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]->TopRowIndex(), 1);
}

// The pages whose table pieces hold (part of) table row `row`.
std::vector<int32_t> PagesOfRow(PageCollection& pages, int32_t row) {
  std::vector<int32_t> result;
  for (int32_t p = 0; p < pages.Count(); ++p)
    for (TableViewInfo* piece : TablesOf(ColumnOf(pages, p)))
      if (piece->TopRowIndex() <= row && row <= piece->BottomRowIndex()) result.push_back(p);
  return result;
}

// A row of one line that must be exactly or at least some height: when that height is not left
// on the page the row takes the next page whole, instead of its line staying behind with the rest
// of the height carried over; a row that is first on its page stays there, however tall.
TEST(TableLayout, ARowWhoseHeightIsNotLeftOnThePageMovesWholeUnlessItIsFirstOnThePage) {
  struct Case {
    const char* name;
    int32_t lines_before;  // plain lines above the table; 36 fill a page
    int32_t row;           // the row of the two-row table given the height
    HeightUnitType type;
    int32_t height;
    std::vector<int32_t> pages;  // the pages that show the row
  };
  const Case cases[] = {
      // 28 lines and row 0 leave 7 lines (2520) for row 1.
      {"minimum above the room left", 28, 1, HeightUnitType::Minimum, 3000, {1}},
      {"minimum within the room left", 28, 1, HeightUnitType::Minimum, 2000, {0}},
      {"exact above the room left", 28, 1, HeightUnitType::Exact, 3000, {1}},
      {"automatic height, one line", 34, 1, HeightUnitType::Auto, 0, {0}},
      // The table's first row takes the whole table along.
      {"first row of a table below text", 30, 0, HeightUnitType::Minimum, 3000, {1}},
      // First on its page: nowhere better to go.
      {"first row on its page, above the page", 0, 0, HeightUnitType::Minimum, 20000, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string text = c.lines_before > 0 ? Paragraphs(c.lines_before) + u"\r" : u"";
    text += u"a\rb\rafter";
    std::unique_ptr<DocumentModel> model = MakeModel(text);
    Table& table = *ConvertParagraphsToTable(*model->MainPieceTable(), c.lines_before, 2, 1);
    table.Rows().GetItem(c.row)->Properties().Height().SetType(c.type);
    table.Rows().GetItem(c.row)->Properties().Height().SetValue(c.height);
    Laid laid = LayOut(std::move(model));
    PageCollection& pages = laid.layout->Pages();
    EXPECT_EQ(PagesOfRow(pages, c.row), c.pages);
    for (int32_t p = 0; p < pages.Count(); ++p) ExpectRowsInsideCells(ColumnOf(pages, p));
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A one-row table of two cells of exact height: the second cell holds `lines` lines 100 high.
struct AlignedCell {
  std::unique_ptr<DocumentModel> model;
  std::unique_ptr<PlainLayout> layout;
  TableCellViewInfo* cell = nullptr;
  Row* first_row = nullptr;
};

AlignedCell LayOutAlignedCell(VerticalAlignment alignment, int32_t lines, int32_t height) {
  std::u16string second;
  for (int32_t i = 0; i < lines; ++i) second += i ? u"\vz" : u"z";
  AlignedCell result{MakeModel(u"a\r" + second + u"\rafter"), nullptr};
  PieceTable& story = *result.model->MainPieceTable();
  story.Paragraphs()[1]->ParagraphProperties().SetLineSpacing(100.0F);
  Table& table = *ConvertParagraphsToTable(story, 0, 1, 2);
  table.Rows().GetItem(0)->Properties().Height().SetType(HeightUnitType::Exact);
  table.Rows().GetItem(0)->Properties().Height().SetValue(height);
  table.Rows().GetItem(0)->GetCell(1)->Properties().SetVerticalAlignment(alignment);
  result.layout = std::make_unique<PlainLayout>(*result.model);
  result.layout->FormatToEnd(1'000'000);
  Column& column = ColumnOf(result.layout->Pages(), 0);
  const std::vector<TableViewInfo*> tables = TablesOf(column);
  if (tables.size() != 1 || tables[0]->Cells().Count() != 2) return result;
  result.cell = tables[0]->Cells().GetItem(1);
  result.first_row = result.cell->GetFirstRow(column);
  return result;
}

TEST(TableLayout, TheFinalPassCentresAndBottomAlignsCellContentOnce) {
  // The room the separators leave besides the exact height: their borders and margins.
  AlignedCell probe = LayOutAlignedCell(VerticalAlignment::Center, 1, 1000);
  ASSERT_NE(probe.cell, nullptr);
  const TableViewInfo& piece = probe.cell->GetTableViewInfo();
  const int32_t indents =
      piece.Anchors().GetItem(0)->BottomTextIndent() + piece.Anchors().GetItem(1)->TopTextIndent();

  // Content 100 high in 251: it moves down by 75, and a second pass leaves it there.
  AlignedCell centre = LayOutAlignedCell(VerticalAlignment::Center, 1, 251 + indents);
  ASSERT_NE(centre.first_row, nullptr);
  const int32_t top = centre.first_row->Bounds().top;
  centre.layout->FormatFinal(0);
  EXPECT_EQ(centre.first_row->Bounds().top, top + 75);
  centre.layout->Pages().GetItem(0)->SetSecondaryFormattingComplete(false);
  centre.layout->FormatFinal(0);
  EXPECT_EQ(centre.first_row->Bounds().top, top + 75);

  AlignedCell bottom = LayOutAlignedCell(VerticalAlignment::Bottom, 1, 251 + indents);
  ASSERT_NE(bottom.first_row, nullptr);
  const int32_t bottom_top = bottom.first_row->Bounds().top;
  bottom.layout->FormatFinal(0);
  EXPECT_EQ(bottom.first_row->Bounds().top, bottom_top + 151);

  // Content taller than the room does not move.
  AlignedCell tall = LayOutAlignedCell(VerticalAlignment::Bottom, 3, 251 + indents);
  ASSERT_NE(tall.first_row, nullptr);
  const int32_t tall_top = tall.first_row->Bounds().top;
  tall.layout->FormatFinal(0);
  EXPECT_EQ(tall.first_row->Bounds().top, tall_top);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

std::u16string DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

TEST(LineNumbers, BoxesForTheShownNumbersAQuarterInchLeftOfTheColumn) {
  struct Case {
    int32_t step;
    int32_t distance;  // model units; 0: a quarter inch
    int32_t boxes;
    int32_t gap;
  };
  const Case cases[] = {{1, 0, 6, 360}, {2, 0, 3, 360}, {1, 720, 6, 720}, {0, 0, 0, 0}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.step * 10000 + item.distance);
    std::unique_ptr<DocumentModel> model = MakeModel(Paragraphs(6));
    Section& section = *model->Sections().First();
    section.LineNumbering().SetStep(item.step);
    section.LineNumbering().SetStartingLineNumber(1);
    section.LineNumbering().SetDistance(item.distance);
    Laid laid = LayOut(std::move(model));
    PageArea& area = *laid.layout->Pages().GetItem(0)->Areas().GetItem(0);
    ASSERT_EQ(area.LineNumbers().Count(), item.boxes);
    const Column& column = *area.Columns().GetItem(0);
    for (int32_t i = 0; i < area.LineNumbers().Count(); ++i) {
      const LineNumberBox& box = *area.LineNumbers().GetItem(i);
      EXPECT_EQ(box.Bounds().right, column.Bounds().left - item.gap);
      EXPECT_GT(box.Bounds().Width(), 0);
      EXPECT_EQ(box.Bounds().top, box.GetRow()->Bounds().top);
      EXPECT_EQ(box.Text(), DecimalText(box.GetRow()->LineNumber()));
      EXPECT_EQ(box.GetRow()->LineNumber() % std::max(1, item.step), 0);
    }
  }
}

}  // namespace
}  // namespace qw
