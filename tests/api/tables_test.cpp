// The tables of a story: tables added (and joined to one just before), rows and cells named by
// position that become invalid when the table has fewer, structure edits as undo steps, the
// width and colour writes, batch updates closed on every path, and cell lookup by position.
#include "api/tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/styles.h"
#include "api/table_properties.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_options.h"
#include "model/formatting/table_properties.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;
using testing_support::MessageOf;

// Drives the table API on a small document and checks each result twice: through the API's own
// wrappers and in the model beneath them. A table is added at the story's start, so positions and
// spans follow from its cell marks, with the text "after" behind them. Edits are measured by how
// far the undo history moved, which shows whether a call made one step or none. Wrappers are kept
// past the deletion of what they stand for, to check that they refuse with a message naming the
// table, row or cell that went.
class DocumentApiTables : public ::testing::Test {
 protected:
  IRichEditDocument& Api() { return doc_.Api(); }
  std::shared_ptr<IRichEditTableCollection> Tables() { return Api().Tables(); }
  // Undo steps since the history was last cleared.
  int32_t Steps() const { return doc_.Model().History().CurrentIndex() + 1; }
  // Goes to the model past the API's wrappers, so a test can tell a stored value from one the API
  // only shows. The index counts the tables of the main story.
  Table& ModelTable(int32_t index) const { return *TablesOf(doc_.Story()).GetTable(index); }
  // A table of rows × columns at the story's start.
  TablePtr AddTable(int32_t rows, int32_t columns) {
    return Tables()->Add(Api().CreatePosition(0), rows, columns);
  }

  ApiDocument doc_{u"after"};
};

TEST_F(DocumentApiTables, AddedTablesAndTheirRanges) {
  // Looking at the tables is no undo step, also the first look.
  EXPECT_EQ(Tables()->Count(), 0);
  // With nothing done the history's current index is -1, so the count here is 0. This fails if
  // building the collection on its first use were recorded as an edit.
  EXPECT_EQ(Steps(), 0);
  const TablePtr table = AddTable(2, 3);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Steps(), 1);
  ASSERT_EQ(Tables()->Count(), 1);
  // Pointers are compared here, not contents: the collection must answer with the same wrapper
  // that Add returned, or callers could not look a table up with IndexOf.
  EXPECT_EQ(Tables()->GetItem(0), table);
  EXPECT_EQ(Tables()->First(), table);
  EXPECT_EQ(Tables()->IndexOf(table), 0);
  EXPECT_EQ(table->Rows()->Count(), 2);
  EXPECT_EQ(table->Rows()->GetItem(0)->Cells()->Count(), 3);
  EXPECT_EQ(table->NestingLevel(), 0);
  EXPECT_EQ(table->ParentCell(), nullptr);
  // Six empty cells of one mark each.
  EXPECT_EQ(SpanOf(table->Range()), (Span{0, 6}));
  // The first row's three marks take positions 0 to 2, so the second row starts at 3.
  EXPECT_EQ(SpanOf(table->Rows()->GetItem(1)->Range()), (Span{3, 3}));
  const TableCellPtr cell = table->Cell(1, 2);
  // Cell (1, 2) sits at 1 × 3 + 2 = 5. Its range holds the cell's mark, its content range stops
  // before it, hence the lengths 1 and 0.
  EXPECT_EQ(SpanOf(cell->Range()), (Span{5, 1}));
  EXPECT_EQ(SpanOf(cell->ContentRange()), (Span{5, 0}));
  // A new document has the simple table style: the table takes it.
  const int32_t simple = TableStylesOf(doc_.Model()).GetStyleIndexByName(u"Table Simple 1");
  // Later lines use this index to fetch and rename the style, so the test stops here if the lookup
  // by name came back negative.
  ASSERT_GE(simple, 0);
  EXPECT_EQ(ModelTable(0).StyleIndex(), simple);

  // The one table has index 0, so the index equal to the count is already refused.
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)Tables()->GetItem(1); }),
            u"Argument out of range");
  // Position 4 is the second mark of the second row (3 + 1). Position 7 lies in the text after the
  // table, which ends at 6, and so gives no cell.
  EXPECT_EQ(Tables()->GetTableCell(Api().CreatePosition(4)), table->Cell(1, 1));
  EXPECT_EQ(Tables()->GetTableCell(Api().CreatePosition(7)), nullptr);
  EXPECT_EQ(Tables()->Get(Api().CreateRange(0, 6))->Count(), 1);
  // The collection answered for a range holds wrappers of its own, so its item is another object
  // than the one Add gave, although both stand for the same table. Compare it by what it shows,
  // not by pointer.
  EXPECT_NE(Tables()->Get(Api().CreateRange(0, 6))->GetItem(0), table);
  // This range starts at 1 and misses the table's first cell. A table counts as inside a range
  // only when all of it is.
  EXPECT_EQ(Tables()->Get(Api().CreateRange(1, 6))->Count(), 0);

  // Without the style the table keeps none.
  TableStylesOf(doc_.Model()).GetItem(simple)->SetStyleName(u"Renamed");
  // Position 7 is one character into the text, so the new table does not touch the first one and
  // stays a table of its own. The style was renamed just before, which makes the lookup by name
  // find nothing.
  const TablePtr unstyled = Tables()->Add(Api().CreatePosition(7), 1, 1);
  ASSERT_EQ(Tables()->Count(), 2);
  EXPECT_EQ(Tables()->IndexOf(unstyled), 1);
  EXPECT_NE(ModelTable(1).StyleIndex(), simple);
  Tables()->Remove(unstyled);
  EXPECT_EQ(Tables()->Count(), 1);

  // Added right after it: the rows join the earlier table, which is answered.
  const TablePtr joined = Tables()->Add(Api().CreatePosition(6), 1, 3);
  EXPECT_EQ(joined, table);
  EXPECT_EQ(Tables()->Count(), 1);
  EXPECT_EQ(table->Rows()->Count(), 3);
}

TEST_F(DocumentApiTables, RowsAndCellsStandForPositions) {
  const TablePtr table = AddTable(2, 2);
  const auto rows = table->Rows();
  // GetItem throws for an index equal to the count, while the insert calls further down answer
  // null for an index out of range. Callers have to handle the two differently.
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)rows->GetItem(2); }),
            u"Argument out of range");
  const TableRowPtr appended = rows->Append();
  ASSERT_NE(appended, nullptr);
  // Two rows existed, so the appended one gets index 2, and asking for that index must give the
  // same wrapper.
  EXPECT_EQ(appended->Index(), 2);
  EXPECT_EQ(rows->GetItem(2), appended);
  EXPECT_TRUE(appended->IsLast());
  EXPECT_EQ(appended->Previous(), rows->GetItem(1));
  EXPECT_EQ(appended->Next(), nullptr);
  EXPECT_EQ(rows->InsertBefore(5), nullptr);
  EXPECT_EQ(rows->InsertAfter(-1), nullptr);

  // Two rows deleted: the wrapper past the count has gone for good, even after a row comes back.
  const TableCellPtr last_cell = appended->GetItem(1);
  // Rows are deleted from the end backwards, so the second index still names the intended row
  // after the first deletion.
  rows->Delete(2);
  rows->Delete(1);
  EXPECT_EQ(rows->Count(), 1);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)appended->Height(); }),
            u"Error: using deleted table row");
  // The cell wrapper fails with the row's message, since its row is what went. A cell deleted from
  // a living row gives the cell's message instead, as checked below.
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)last_cell->ColumnSpan(); }),
            u"Error: using deleted table row");
  // Two appends bring the count back to 3, so a row with index 2 exists again. The old wrapper
  // must not attach itself to it.
  rows->Append();
  rows->Append();
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)appended->Height(); }),
            u"Error: using deleted table row");

  // Cells: Append inserts a column into every row.
  const auto cells = rows->GetItem(0)->Cells();
  ASSERT_NE(cells->Append(), nullptr);
  // The append was asked of the first row only, yet all three rows grow from two cells to three.
  for (int32_t i = 0; i < rows->Count(); ++i) EXPECT_EQ(rows->GetItem(i)->Cells()->Count(), 3);
  const TableCellPtr third = cells->GetItem(2);
  // Index 2 was the last of three cells. The row itself lives on, so the kept wrapper names the
  // cell as deleted.
  cells->Delete(2);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)third->Range(); }),
            u"Error: using deleted table cell");

  // The only row's deletion deletes the table.
  rows->Delete(2);
  rows->Delete(1);
  rows->Delete(0);
  EXPECT_EQ(Tables()->Count(), 0);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)table->Rows(); }),
            u"Error: using deleted table");
  // Deleting the table takes its cells with it and leaves the text behind it as it was.
  EXPECT_EQ(doc_.Text(), u"after");
}

TEST_F(DocumentApiTables, WidthsColoursAndAlignment) {
  const TablePtr table = AddTable(2, 2);
  // From here on lengths given to and read from the API are points. The model keeps its own unit,
  // 20 to the point.
  Api().SetUnit(RichEditDocumentUnit::Point);

  // A width in fiftieths of a percent is a proportion, not a length, so 50 reaches the model as 50
  // without a unit conversion.
  table->SetPreferredWidth(50, RichEditWidthType::FiftiethsOfPercent);
  EXPECT_EQ(ModelTable(0).TableProperties().PreferredWidth().Type(),
            WidthUnitType::FiftiethsOfPercent);
  EXPECT_EQ(ModelTable(0).TableProperties().PreferredWidth().Value(), 50);
  table->SetPreferredWidth(72, RichEditWidthType::Fixed);
  // 72 points × 20 = 1440 model units; reading it through the API divides back to 72.
  EXPECT_EQ(ModelTable(0).TableProperties().PreferredWidth().Value(), 1440);
  EXPECT_FLOAT_EQ(table->PreferredWidth(), 72);

  table->SetIndent(10);
  EXPECT_FLOAT_EQ(table->Indent(), 10);
  table->SetLeftPadding(3);
  EXPECT_FLOAT_EQ(table->LeftPadding(), 3);
  // A cell without a margin of its own shows the table's.
  EXPECT_FLOAT_EQ(table->Cell(0, 0)->LeftPadding(), 3);

  const int32_t before = Steps();
  table->SetTableBackgroundColor(0xFF00FF00);
  // The colour shows on the table and in its four cells, but the whole write must be undone by a
  // single step.
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(ModelTable(0).TableProperties().BackgroundColor(), 0xFF00FF00U);
  int32_t coloured = 0;
  table->ForEachCell([&](const TableCellPtr& cell, int32_t, int32_t) {
    coloured += cell->BackgroundColor() == 0xFF00FF00 ? 1 : 0;
  });
  EXPECT_EQ(coloured, 4);

  const TableCellPtr cell = table->Cell(1, 0);
  // Word wrap belongs to the cell, whereas the height and height type set below through the same
  // cell belong to its row.
  cell->SetWordWrap(false);
  EXPECT_FALSE(cell->WordWrap());
  cell->SetHeightType(RichEditHeightType::Exact);
  cell->SetHeight(36);
  // Read from the row on purpose: the cell is in row 1, and what was written through the cell must
  // be found there.
  EXPECT_EQ(table->Rows()->GetItem(1)->HeightType(), RichEditHeightType::Exact);
  EXPECT_FLOAT_EQ(table->Rows()->GetItem(1)->Height(), 36);
  table->Rows()->GetItem(0)->SetTableRowAlignment(RichEditTableRowAlignment::Center);
  EXPECT_EQ(table->Rows()->GetItem(0)->TableRowAlignment(), RichEditTableRowAlignment::Center);
}

TEST_F(DocumentApiTables, ForEachCellVisitsEveryCellInRowOrder) {
  const TablePtr table = AddTable(3, 3);
  // Leaves rows of 3, 2 and 3 cells, so a walk that assumed a rectangular table would ask for a
  // cell (1, 2) that does not exist.
  table->Rows()->GetItem(1)->Cells()->Delete(2);
  std::vector<std::pair<int32_t, int32_t>> visited;
  table->ForEachCell([&](const TableCellPtr& cell, int32_t row, int32_t index) {
    // The callback's last argument is the cell's index within its row and starts again at 0 with
    // each row.
    EXPECT_EQ(cell->Index(), index);
    visited.emplace_back(row, index);
  });
  const std::vector<std::pair<int32_t, int32_t>> expected{{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                                          {1, 1}, {2, 0}, {2, 1}, {2, 2}};
  EXPECT_EQ(visited, expected);
  int32_t rows = 0;
  // Adds 1 for each row whose own index equals the one passed in, so 3 means three visits with
  // matching indices.
  table->ForEachRow([&](const TableRowPtr& row, int32_t index) { rows += row->Index() == index; });
  EXPECT_EQ(rows, 3);
}

TEST_F(DocumentApiTables, MergeAndSplit) {
  const TablePtr table = AddTable(2, 3);
  table->MergeCells(table->Cell(0, 0), table->Cell(0, 1));
  // Merging two of the three cells leaves two in the row; the first now spans two columns, so the
  // row still covers three.
  EXPECT_EQ(table->Rows()->GetItem(0)->Cells()->Count(), 2);
  EXPECT_EQ(table->Cell(0, 0)->ColumnSpan(), 2);

  const int32_t before = Steps();
  // Each pair has a count below 1, in the first place, the second or both. The refusal must come
  // before any edit, which the unchanged step count confirms.
  for (const auto& counts : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-1, -1}})
    EXPECT_EQ(MessageOf<ArgumentException>(
                  [&] { table->Cell(1, 0)->Split(counts.first, counts.second); }),
              u"Argument out of range");
  EXPECT_EQ(Steps(), before);
  // The first argument counts rows and the second columns: one row by two columns turns three
  // cells of the row into four.
  table->Cell(1, 2)->Split(1, 2);
  EXPECT_EQ(table->Rows()->GetItem(1)->Cells()->Count(), 4);
  EXPECT_EQ(Steps(), before + 1);
}

TEST_F(DocumentApiTables, ABatchClosesAlsoWhenTheTableWent) {
  const TablePtr table = AddTable(2, 2);
  // Batches nest, so two begins need two ends.
  table->BeginUpdate();
  table->BeginUpdate();
  table->SetTableLayout(RichEditTableLayoutType::Fixed);
  table->EndUpdate();
  table->EndUpdate();
  EXPECT_EQ(table->TableLayout(), RichEditTableLayoutType::Fixed);

  // The batch is opened on the table and the table is deleted while it is open. EndUpdate then
  // raises, but has to close the model's update first, or the document would stay locked.
  table->BeginUpdate();
  Tables()->Delete(0);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { table->EndUpdate(); }),
            u"Error: using deleted table");
  // The model's update is closed: a later edit is one undo step of its own.
  const int32_t before = Steps();
  Api().InsertText(Api().CreatePosition(0), u"x");
  EXPECT_EQ(Steps(), before + 1);
  table->EndUpdate();  // nothing left open
}

TEST_F(DocumentApiTables, ARowWithoutAnAlignmentOfItsOwnShowsTheTables) {
  const TablePtr table = AddTable(2, 2);
  table->SetTableAlignment(RichEditTableRowAlignment::Center);
  const TableRowPtr row = table->Rows()->GetItem(1);
  EXPECT_EQ(row->TableRowAlignment(), RichEditTableRowAlignment::Center);
  // An alignment set on the row takes precedence over the table's, and only for that row: row 0
  // goes on showing the table's.
  row->SetTableRowAlignment(RichEditTableRowAlignment::Right);
  EXPECT_EQ(row->TableRowAlignment(), RichEditTableRowAlignment::Right);
  EXPECT_EQ(table->Rows()->GetItem(0)->TableRowAlignment(), RichEditTableRowAlignment::Center);
}

TEST_F(DocumentApiTables, VerticalAlignmentOfACell) {
  const TablePtr table = AddTable(1, 1);
  const TableCellPtr cell = table->Cell(0, 0);
  TableCell& model_cell = *ModelTable(0).Rows().GetItem(0)->GetCell(0);
  // The model's four values as the API reads them; Both has no API value and reads Top.
  const std::pair<VerticalAlignment, RichEditTableCellVerticalAlignment> reads[] = {
      {VerticalAlignment::Top, RichEditTableCellVerticalAlignment::Top},
      {VerticalAlignment::Both, RichEditTableCellVerticalAlignment::Top},
      {VerticalAlignment::Center, RichEditTableCellVerticalAlignment::Center},
      {VerticalAlignment::Bottom, RichEditTableCellVerticalAlignment::Bottom}};
  // The value is set directly in the model, because Both cannot be written through the API and its
  // reading could not be reached otherwise.
  for (const auto& [model, api] : reads) {
    model_cell.Properties().SetVerticalAlignment(model);
    EXPECT_EQ(cell->VerticalAlignment(), api) << static_cast<int>(model);
  }
  // Makes the step count start at 0 for the writes below, whatever the model writes above
  // recorded.
  doc_.Model().History().Clear();
  const std::pair<RichEditTableCellVerticalAlignment, VerticalAlignment> writes[] = {
      {RichEditTableCellVerticalAlignment::Center, VerticalAlignment::Center},
      {RichEditTableCellVerticalAlignment::Top, VerticalAlignment::Top},
      {RichEditTableCellVerticalAlignment::Bottom, VerticalAlignment::Bottom}};
  int32_t steps = 0;
  // The cell starts at Bottom from the last read, then goes to Center, Top and Bottom. Each write
  // changes the value, so each adds one step, up to 3.
  for (const auto& [api, model] : writes) {
    cell->SetVerticalAlignment(api);
    EXPECT_EQ(model_cell.Properties().VerticalAlignment(), model);
    EXPECT_EQ(Steps(), ++steps);
  }
  // Takes back only the third write, Top to Bottom, so the cell reads Top.
  doc_.Model().History().Undo();
  EXPECT_EQ(cell->VerticalAlignment(), RichEditTableCellVerticalAlignment::Top);
}

TEST_F(DocumentApiTables, TheStyleOfATableAndOfACell) {
  const TablePtr table = AddTable(2, 2);
  const std::shared_ptr<IRichEditTableStyle> simple = table->Style();
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(simple->Name(), u"Table Simple 1");
  // Compares addresses: the API's style object must wrap the very style the table's index points
  // to in the model.
  EXPECT_EQ(&simple->InnerStyle(), TableStylesOf(doc_.Model()).GetItem(ModelTable(0).StyleIndex()));

  const auto styles = Api().TableStyles();
  const std::shared_ptr<IRichEditTableStyle> own = styles->CreateNew();
  own->SetName(u"Own");
  // A style not yet added is refused and changes nothing.
  const int32_t before = Steps();
  EXPECT_ANY_THROW(table->SetStyle(own));
  EXPECT_EQ(table->Style()->Name(), u"Table Simple 1");
  EXPECT_EQ(Steps(), before);
  styles->Add(own);
  // Counted again after Add, so that steps made by adding the style are not taken for steps of
  // SetStyle.
  const int32_t added = Steps();
  table->SetStyle(own);
  EXPECT_EQ(Steps(), added + 1);
  EXPECT_EQ(&table->Style()->InnerStyle(), &own->InnerStyle());
  // Without a value the table is on the document's default style.
  table->SetStyle(nullptr);
  // Index 0 is the default style, whose name is checked next. The single undo that follows returns
  // to "Own", so the reset was one step too.
  EXPECT_EQ(ModelTable(0).StyleIndex(), 0);
  EXPECT_EQ(table->Style()->Name(), u"Normal Table");
  doc_.Model().History().Undo();
  EXPECT_EQ(table->Style()->Name(), u"Own");

  // A style of another document is refused.
  ApiDocument other{u"x"};
  // The style is already in a collection, but in another document's, so the refusal here is not
  // the one for a style that was never added.
  const auto foreign = other.Api().TableStyles()->GetItem(0);
  EXPECT_ANY_THROW(table->SetStyle(foreign));
  EXPECT_EQ(table->Style()->Name(), u"Own");

  // Our cells have no styles the API hands out: none reads none, and no value is the default.
  const TableCellPtr cell = table->Cell(0, 0);
  EXPECT_EQ(cell->Style(), nullptr);
  cell->SetStyle(nullptr);
  EXPECT_EQ(ModelTable(0).Rows().GetItem(0)->GetCell(0)->StyleIndex(), 0);
  // Index 0 twice: after the first deletion the second row has moved to 0, and deleting that one
  // removes the table.
  table->Rows()->Delete(0);
  table->Rows()->Delete(0);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)table->Style(); }),
            u"Error: using deleted table");
}

TEST_F(DocumentApiTables, BordersShowWhatIsInEffectAndAWriteKeepsTheRest) {
  Api().SetUnit(RichEditDocumentUnit::Point);
  const TablePtr table = AddTable(2, 2);
  // The table's style draws the top border red, 3 points, double.
  const auto styles = Api().TableStyles();
  const std::shared_ptr<IRichEditTableStyle> style = styles->CreateNew();
  style->SetName(u"Framed");
  styles->Add(style);
  const auto style_top = style->TableProperties()->TableBorders()->Top();
  style_top->SetLineStyle(BorderLineStyle::Double);
  style_top->SetLineColor(0xFFFF0000);
  style_top->SetLineThickness(3);
  table->SetStyle(style);

  const auto borders = table->Borders();
  // The same borders object must come back on each call, and likewise the same top border below.
  EXPECT_EQ(table->Borders(), borders);
  const auto top = borders->Top();
  EXPECT_EQ(borders->Top(), top);
  EXPECT_EQ(top->LineStyle(), BorderLineStyle::Double);
  EXPECT_EQ(top->LineColor(), 0xFFFF0000U);
  EXPECT_FLOAT_EQ(top->LineThickness(), 3);

  // One value written: the table's own border takes it with the two it showed, in one step.
  const Table& model = ModelTable(0);
  // The use bit says whether the table has a top border of its own. It is clear here, so the
  // double red line read above came from the style.
  EXPECT_FALSE(model.TableProperties().GetUse(TablePropertiesOptions::kMaskUseTopBorder));
  int32_t before = Steps();
  top->SetLineColor(0xFF0000FF);
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_TRUE(model.TableProperties().GetUse(TablePropertiesOptions::kMaskUseTopBorder));
  const BorderBase& own_top = model.TableProperties().Borders().TopBorder();
  EXPECT_EQ(own_top.Color(), 0xFF0000FFU);
  EXPECT_EQ(own_top.Style(), BorderLineStyle::Double);
  // 3 points × 20 = 60 model units, taken over from the style along with the double line.
  EXPECT_EQ(own_top.Width(), 60);
  EXPECT_EQ(top->LineColor(), 0xFF0000FFU);
  // One undo removes the colour, the copied values and the use bit together, and the border reads
  // the style's red again.
  doc_.Model().History().Undo();
  EXPECT_FALSE(model.TableProperties().GetUse(TablePropertiesOptions::kMaskUseTopBorder));
  EXPECT_EQ(top->LineColor(), 0xFFFF0000U);

  // A cell on the top edge shows the table's top border; setting its style keeps colour and
  // thickness in the cell's own border.
  const TableCellPtr cell = table->Cell(0, 1);
  const auto cell_top = cell->Borders()->Top();
  EXPECT_EQ(cell->Borders(), cell->Borders());
  EXPECT_EQ(cell_top->LineColor(), 0xFFFF0000U);
  before = Steps();
  // The undo above emptied the table's own border, so the cell copies the red and the 60 units
  // that come from the style.
  cell_top->SetLineStyle(BorderLineStyle::Single);
  EXPECT_EQ(Steps(), before + 1);
  const TableCell& model_cell = *model.Rows().GetItem(0)->GetCell(1);
  const BorderBase& own_cell_top = model_cell.Properties().Borders().TopBorder();
  EXPECT_EQ(own_cell_top.Style(), BorderLineStyle::Single);
  EXPECT_EQ(own_cell_top.Color(), 0xFFFF0000U);
  EXPECT_EQ(own_cell_top.Width(), 60);
  EXPECT_EQ(cell_top->LineStyle(), BorderLineStyle::Single);
  // The other sides and cells are untouched.
  EXPECT_FALSE(model.Rows().GetItem(0)->GetCell(0)->Properties().GetUse(
      TableCellPropertiesOptions::kMaskUseTopBorder));
  EXPECT_FALSE(model_cell.Properties().GetUse(TableCellPropertiesOptions::kMaskUseBottomBorder));

  // Thickness in points, stored in whole model units.
  const auto inside = borders->InsideVerticalBorder();
  inside->SetLineThickness(1.5F);
  // 1.5 × 20 = 30, a whole number of model units, so reading it back gives exactly 1.5.
  EXPECT_EQ(model.TableProperties().Borders().InsideVerticalBorder().Width(), 30);
  EXPECT_FLOAT_EQ(inside->LineThickness(), 1.5F);

  // Kept past their owners, they refuse.
  table->Rows()->GetItem(0)->Cells()->Delete(1);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)cell_top->LineColor(); }),
            u"Error: using deleted table cell");
  Tables()->Delete(0);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { top->SetLineColor(0); }),
            u"Error: using deleted table");
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)borders->Left(); }),
            u"Error: using deleted table");
}

TEST_F(DocumentApiTables, ResetWithAMaskTakesOnlyWhatItNames) {
  Api().SetUnit(RichEditDocumentUnit::Point);
  const TablePtr table = AddTable(1, 1);
  table->SetLeftPadding(4);
  table->SetTableAlignment(RichEditTableRowAlignment::Center);
  const int32_t before = Steps();
  // The mask names the padding alone. The alignment must survive it, and the whole reset is one
  // step.
  table->Reset(table_mask::kUseLeftPadding);
  EXPECT_EQ(Steps(), before + 1);
  // What the API calls left padding is the model's left margin; its use flag is cleared.
  EXPECT_FALSE(ModelTable(0).TableProperties().UseLeftMargin());
  EXPECT_EQ(table->TableAlignment(), RichEditTableRowAlignment::Center);
  // Without a mask the reset takes everything, so now the alignment goes as well.
  table->Reset();
  EXPECT_NE(table->TableAlignment(), RichEditTableRowAlignment::Center);
}

}  // namespace
}  // namespace qw
