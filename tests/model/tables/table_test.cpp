// The table model: navigation, cell lookup by grid column, conditional regions, row lookup and
// the table collection.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "base/exception.h"
#include "model/document/document_table_defaults.h"
#include "model/document/piece_table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_history_items.h"
#include "model/tables/table_widths_calculator.h"
#include "table_fixture.h"

namespace qw {
namespace {

using testing::FakeStyleProvider;
using testing::FakeTableStyle;
using testing::TableTest;
using R = ConditionalRowType;
using C = ConditionalColumnType;
using L = RichEditTableLookType;

// The tests here choose which regions the style defines, then read the region types the table
// computes. A special row or column appears only when the table look asks for it and the style
// also has an entry for it. The members are declared in an order that matters: the provider holds
// a pointer to the style and the collection is given the provider's address, so the collection has
// to be destroyed first.
class ConditionalTypeTest : public TableTest {
 protected:
  void SetUp() override {
    provider_.styles[0] = &style_;
    collection_ = std::make_unique<TableCollection>(&provider_);
  }
  // The collection takes ownership, so the returned pointer is valid only while the collection
  // holds the table. One band size is used for rows and columns alike.
  Table* AddTable(int32_t rows, int32_t cells, RichEditTableLookTypes look, int32_t band = 1) {
    Table* table = collection_->Add(std::make_unique<Table>(Story(), nullptr, rows, cells));
    table->TableProperties().SetTableLook(look);
    table->TableProperties().SetTableStyleRowBandSize(band);
    table->TableProperties().SetTableStyleColBandSize(band);
    return table;
  }
  std::vector<R> RowTypes(const Table& table) {
    std::vector<R> result;
    for (int32_t i = 0; i < table.Rows().Count(); ++i) result.push_back(table.GetRowTypeByIndex(i));
    return result;
  }

  FakeTableStyle style_;
  FakeStyleProvider provider_;
  std::unique_ptr<TableCollection> collection_;
};

// The single row is both first and last, and the look and the style allow both regions, so only
// the order of the checks decides the answer.
TEST_F(ConditionalTypeTest, FirstRowWinsOverLastRowInAOneRowTable) {
  style_.row_styles = {R::FirstRow, R::LastRow};
  Table* table = AddTable(1, 1, {L::ApplyFirstRow, L::ApplyLastRow});
  EXPECT_EQ(table->GetRowTypeByIndex(0), R::FirstRow);
}

// Row 0 takes no part in the banding, so rows 1, 2 and 3 are bands one, two and three: odd, even,
// odd.
TEST_F(ConditionalTypeTest, BandsCountAfterASpecialFirstRow) {
  style_.row_styles = {R::FirstRow};
  Table* table = AddTable(4, 1, {L::ApplyFirstRow});
  EXPECT_EQ(RowTypes(*table),
            (std::vector<R>{R::FirstRow, R::OddRowBand, R::EvenRowBand, R::OddRowBand}));
}

// The look asks for a first row but the style has none. Row 0 then falls through to banding and
// the count starts there, which shifts odd and even by one against the test above.
TEST_F(ConditionalTypeTest, WithoutAFirstRowStyleRowZeroIsBanded) {
  Table* table = AddTable(3, 1, {L::ApplyFirstRow});
  EXPECT_EQ(RowTypes(*table), (std::vector<R>{R::OddRowBand, R::EvenRowBand, R::OddRowBand}));
}

TEST_F(ConditionalTypeTest, LastRowAndNoBandingAndWideBands) {
  style_.row_styles = {R::LastRow};
  // With bands of two, rows 0 and 1 are odd and rows 2 and 3 even. Row 4 would open another odd
  // band, but the last row region takes precedence.
  Table* table = AddTable(5, 1, {L::ApplyLastRow}, 2);
  EXPECT_EQ(RowTypes(*table), (std::vector<R>{R::OddRowBand, R::OddRowBand, R::EvenRowBand,
                                              R::EvenRowBand, R::LastRow}));
  // The style still has a last row, but this look doesn't ask for it, so with banding switched off
  // row 1 is Normal too.
  Table* plain = AddTable(2, 1, {L::DoNotApplyRowBanding});
  EXPECT_EQ(RowTypes(*plain), (std::vector<R>{R::Normal, R::Normal}));
}

TEST_F(ConditionalTypeTest, ABandSizeOfZeroCountsAsOne) {
  // The setter refuses negative sizes; 0 still arrives from files.
  Table* table = AddTable(3, 3, {}, 0);
  EXPECT_EQ(RowTypes(*table), (std::vector<R>{R::OddRowBand, R::EvenRowBand, R::OddRowBand}));
  // The band size applies to columns as well: taken as one, it puts cell 1 in the second band,
  // hence even.
  EXPECT_EQ(table->GetColumnTypeByIndex(0, 1), C::EvenColumnBand);
}

TEST_F(ConditionalTypeTest, ColumnTypesUseTheCellIndexAndAreCachedUntilReset) {
  style_.column_styles = {C::FirstColumn, C::LastColumn};
  Table* table = AddTable(1, 4, {L::ApplyFirstColumn, L::ApplyLastColumn});
  // The wide cell pushes cell 1 out to grid column 3, and the row now covers six grid columns.
  // Cell 3 must still be the last column, because the types follow the position in the row and not
  // the grid.
  table->Rows().GetItem(0)->GetCell(0)->SetColumnSpan(3);
  std::vector<C> types;
  for (int32_t i = 0; i < 4; ++i) types.push_back(table->GetColumnTypeByIndex(0, i));
  EXPECT_EQ(types,
            (std::vector<C>{C::FirstColumn, C::OddColumnBand, C::EvenColumnBand, C::LastColumn}));

  // Editing the style does not touch what the table has already computed, so the old answer stays
  // until the reset below.
  style_.column_styles.clear();
  EXPECT_EQ(table->GetColumnTypeByIndex(0, 0), C::FirstColumn);  // cached
  table->ResetConditionalTypes(0);
  EXPECT_EQ(table->GetColumnTypeByIndex(0, 0), C::OddColumnBand);
}

TEST_F(ConditionalTypeTest, ACellItemLeavesEveryCachedRegionAsAFreshComputationGivesIt) {
  style_.column_styles = {C::FirstColumn, C::LastColumn};
  Table* table = AddTable(3, 3, {L::ApplyFirstColumn, L::ApplyLastColumn});
  // Every region read through the caches, then every one computed afresh.
  auto regions = [&](bool fresh) {
    // Dropping the cached types first makes the result depend only on the present cells, look and
    // style.
    if (fresh) table->ResetConditionalTypes(0);
    std::vector<C> result;
    for (int32_t r = 0; r < table->Rows().Count(); ++r)
      for (int32_t c = 0; c < table->Rows().GetItem(r)->CellCount(); ++c)
        result.push_back(table->GetColumnTypeByIndex(r, c));
    return result;
  };
  // This pass fills the caches before the insert. Without it there would be no old entries that
  // the history item could leave behind, and the comparison would prove nothing.
  regions(false);
  model_->BeginUpdate();
  model_
      ->AddHistoryItem(std::make_unique<InsertEmptyTableCellHistoryItem>(
          Story(), *collection_, *table->Rows().GetItem(1), 3, 0, 0))
      ->Execute();
  model_->EndUpdate();
  // The cached answers have to be read before the fresh ones, since computing those resets the
  // caches.
  const std::vector<C> inserted = regions(false);
  EXPECT_EQ(inserted, regions(true));
  // The list is flat: row 0 gives entries 0 to 2 and the widened middle row entries 3 to 6, so its
  // fourth cell is entry 6.
  EXPECT_EQ(inserted[6], C::LastColumn);  // the new last cell of the middle row
  model_->Undo();
  EXPECT_EQ(regions(false), regions(true));
  // The caches now hold the three-cell state that undo restored, so redo has to refresh them again
  // to match the earlier list.
  model_->Redo();
  EXPECT_EQ(regions(false), inserted);
}

TEST_F(TableTest, RowAndCellCollectionsInsertExtractAndFreeTheirItems) {
  auto table = MakeTable({{1, 1}, {1}, {1}});
  TableRowCollection& rows = table->Rows();
  EXPECT_EQ(rows.Table(), table.get());
  TableRow* middle = rows.GetItem(1);
  // Extracting passes ownership to the caller without copying the row, so the address stays the
  // same and the row can go back in at another index.
  std::unique_ptr<TableRow> extracted = rows.ExtractRowCore(1);
  EXPECT_EQ(extracted.get(), middle);
  EXPECT_EQ(rows.Count(), 2);
  rows.AddRowCore(0, std::move(extracted));
  EXPECT_EQ(rows.First(), middle);
  rows.RemoveInternal(middle);  // freed (the sanitizers watch)
  rows.RemoveInternal(middle);  // no longer there: nothing
  EXPECT_EQ(rows.Count(), 2);

  TableCellCollection& cells = rows.First()->Cells();
  EXPECT_EQ(cells.Row(), rows.First());
  // The cell is built for the last row on purpose, so that the change of row on joining can be
  // seen.
  TableCell* moved = cells.AddCellCore(1, std::make_unique<TableCell>(rows.Last()));
  EXPECT_EQ(moved->Row(), rows.First());  // a cell takes the row it joins
  EXPECT_EQ(cells.IndexOf(moved), 1);
  // Holding the extracted cell in a local keeps it alive, so the second extraction is asked about
  // a live cell that is merely absent, and answers null.
  std::unique_ptr<TableCell> out = cells.ExtractInternal(moved);
  EXPECT_EQ(out.get(), moved);
  EXPECT_EQ(cells.ExtractInternal(moved), nullptr);
  cells.DeleteInternal(cells.First());
  EXPECT_EQ(cells.Count(), 1);
  // Two rows are left, so index 5 lies past the end and is refused rather than clamped.
  EXPECT_THROW(rows.AddRowCore(5, std::make_unique<TableRow>(table.get(), 0)), Exception);
}

TEST_F(TableTest, GetCellFallsBackToTheNearestEarlierRowThatReachesTheColumn) {
  // Row 0 spans 4 columns, row 1 only 2, row 2 only 1.
  auto table = MakeTable({{1, 1, 2}, {1, 1}, {1}});
  TableRow* row0 = table->Rows().GetItem(0);
  EXPECT_EQ(table->GetCell(2, 0), table->Rows().GetItem(2)->GetCell(0));
  // Row 2 ends after column 0, so the search moves up and stops at row 1, the closest row that
  // covers column 1.
  EXPECT_EQ(table->GetCell(2, 1), table->Rows().GetItem(1)->GetCell(1));
  EXPECT_EQ(table->GetCell(2, 3), row0->GetCell(2));  // inside the spanned cell
  EXPECT_EQ(table->GetCell(2, 4), nullptr);           // no row reaches column 4
  // A null row gives a null cell, whereas a row index past the end throws.
  EXPECT_EQ(table->GetCell(nullptr, 0), nullptr);
  EXPECT_THROW(table->GetCell(3, 0), RichEditException);
}

TEST_F(TableTest, AbsoluteCellIndexSkipsGridBeforeAndRefusesAnEmptyRow) {
  auto table = MakeTable({{2, 1}, {}});
  TableRow& row = *table->Rows().GetItem(0);
  // With one column skipped, cell 0 covers columns 1 and 2 and cell 1 covers column 3. Column 0,
  // in the gap, answers cell 0, and columns from 4 on answer the cell count, 2.
  row.SetGridBefore(1);
  struct Case {
    int32_t column;
    int32_t expected;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{4, 2}, Case{9, 2}})
    EXPECT_EQ(Table::GetAbsoluteCellIndexInRow(row, c.column, false), c.expected) << c.column;
  EXPECT_THROW(Table::GetAbsoluteCellIndexInRow(*table->Rows().GetItem(1), 0, false),
               RichEditException);
}

TEST_F(TableTest, ColumnCountsAndValidPositions) {
  auto table = MakeTable({{1, 2}, {3, 1}});
  // The skipped column counts towards the width: 1 + 2 + 1 makes row 0 four columns wide, the same
  // as row 1.
  table->Rows().GetItem(0)->SetGridAfter(1);
  EXPECT_EQ(table->FindTotalColumnsCountInTable(), 4);
  // The positions are the cell edges of all rows merged, sorted and without duplicates: row 0
  // gives 0, 1, 3 and 4, row 1 gives 0, 3 and 4.
  EXPECT_EQ(table->GetExistingValidColumnsPositions(), (std::vector<int32_t>{0, 1, 3, 4}));
  EXPECT_EQ(table->Rows().GetItem(1)->GetCell(1)->GetStartColumnIndexConsiderRowGrid(), 3);
}

TEST_F(TableTest, NavigationAcrossRows) {
  auto table = MakeTable({{1, 1}, {1}});
  TableCell* a = table->Rows().GetItem(0)->GetCell(0);
  TableCell* b = table->Rows().GetItem(0)->GetCell(1);
  TableCell* c = table->Rows().GetItem(1)->GetCell(0);
  EXPECT_EQ(a->Next(), b);
  EXPECT_EQ(b->Next(), c);
  EXPECT_EQ(c->Next(), nullptr);
  EXPECT_EQ(c->Previous(), b);
  EXPECT_EQ(a->Previous(), nullptr);
  // This call stops at the end of the row, while Next goes on to the first cell of the following
  // row.
  EXPECT_EQ(b->NextCellInRow(), nullptr);
  EXPECT_TRUE(c->IsLastCellInTable());
  EXPECT_TRUE(a->IsFirstCellInTable());
  EXPECT_EQ(table->StartParagraphIndex(), 0);
  EXPECT_EQ(table->EndParagraphIndex(), 2);
}

TEST_F(TableTest, IndexOfFindsRowsByBinarySearchAndRowsWithoutCellsByScan) {
  std::vector<std::vector<int32_t>> spans(50, {1});
  auto table = MakeTable(spans);
  EXPECT_EQ(table->Rows().IndexOf(table->Rows().GetItem(40)), 40);
  EXPECT_EQ(table->Rows().IndexOf(table->Rows().GetItem(0)), 0);
  EXPECT_EQ(table->Rows().IndexOf(table->Rows().GetItem(49)), 49);
  // Row 17 loses its only cell, so it must be found by the scan even though it sits among rows
  // that the binary search can handle.
  TableRow* emptied = table->Rows().GetItem(17);
  emptied->DeleteCell(emptied->FirstCell());
  EXPECT_EQ(table->Rows().IndexOf(emptied), 17);
  auto other = MakeTable({{1}});
  // A row of another table is reported as absent and not matched to a row in a similar place.
  EXPECT_EQ(table->Rows().IndexOf(other->Rows().GetItem(0)), -1);
}

// A row remembers the index it was found at: rows taken out or put back before it, or the row
// itself taken out, must not leave it answering the old place.
TEST_F(TableTest, IndexInTableFollowsRowsTakenOutAndPutBackBeforeIt) {
  std::vector<std::vector<int32_t>> spans(50, {1});
  auto table = MakeTable(spans);
  TableRowCollection& rows = table->Rows();
  TableRow* row = rows.GetItem(40);
  // This first call makes the row remember 40, so each later check would expose a stale index.
  EXPECT_EQ(row->IndexInTable(), 40);
  std::unique_ptr<TableRow> first = rows.ExtractRowCore(0);
  EXPECT_EQ(row->IndexInTable(), 39);
  rows.AddRowCore(0, std::move(first));
  EXPECT_EQ(row->IndexInTable(), 40);
  // Index 1 is deleted twice because the rows close up after the first deletion; two rows fewer
  // before it take the row from 40 to 38.
  rows.DeleteRowCore(1);
  rows.DeleteRowCore(1);
  EXPECT_EQ(row->IndexInTable(), 38);
  std::unique_ptr<TableRow> taken = rows.ExtractRowCore(38);
  EXPECT_EQ(taken->IndexInTable(), -1);
  // The row behind moves up into place 38, and goes back to 39 once the taken row returns.
  EXPECT_EQ(rows.GetItem(38)->IndexInTable(), 38);
  rows.AddRowCore(38, std::move(taken));
  EXPECT_EQ(row->IndexInTable(), 38);
  EXPECT_EQ(rows.GetItem(39)->IndexInTable(), 39);
}

TEST_F(TableTest, ARowMovedToAnotherTableOutlivesItsOldTable) {
  auto source = MakeTable({{1}, {1, 1}});
  auto target = MakeTable({{1}});
  std::unique_ptr<TableRow> row = source->Rows().ExtractRowCore(1);
  // The row is pointed at its new table before it joins, and ownership moves with the unique_ptr.
  // Destroying the source therefore cannot free it, and the reads below would reveal any link to
  // the old table.
  row->SetTable(target.get());
  TableRow* moved = target->Rows().AddInternal(std::move(row));
  source.reset();
  EXPECT_EQ(moved->Table(), target.get());
  EXPECT_EQ(moved->IndexInTable(), 1);
  EXPECT_EQ(moved->CellCount(), 2);
  // The target had one column of its own; the moved row with two cells raises the total to 2.
  EXPECT_EQ(target->FindTotalColumnsCountInTable(), 2);
}

TEST_F(TableTest, NestingLevelsAndContainment) {
  auto outer = MakeTable({{1, 1}});
  // The second argument is the parent cell, and the level counts the parents: 0 for outer, 1 for
  // inner, 2 for innermost.
  auto inner = MakeTable({{1}}, outer->Rows().GetItem(0)->GetCell(1));
  auto innermost = MakeTable({{1}}, inner->Rows().GetItem(0)->GetCell(0));
  EXPECT_EQ(inner->NestedLevel(), 1);
  EXPECT_EQ(innermost->NestedLevel(), 2);
  // Containment goes through all levels: innermost sits directly in inner, yet outer contains it
  // too.
  EXPECT_TRUE(outer->ContainsTable(*innermost));
  EXPECT_FALSE(innermost->ContainsTable(*outer));
  auto stranger = MakeTable({{1}});
  EXPECT_FALSE(stranger->ContainsTable(*inner));
}

TEST_F(TableTest, TheCollectionRenumbersOnInsertAndRemove) {
  TableCollection tables;
  for (int32_t i = 0; i < 4; ++i) tables.Add(std::make_unique<Table>(Story(), nullptr, 1, 1));
  auto inserted = std::make_unique<Table>(Story(), nullptr, 1, 1);
  // An index set beforehand tells Add where to insert. The new table takes place 2 and the former
  // tables 2 and 3 become 3 and 4.
  inserted->SetIndex(2);
  Table* added = tables.Add(std::move(inserted));
  EXPECT_EQ(tables.IndexOf(added), 2);
  for (int32_t i = 0; i < tables.Count(); ++i) EXPECT_EQ(tables.GetTable(i)->Index(), i);
  std::unique_ptr<Table> removed = tables.Remove(1);
  for (int32_t i = 0; i < tables.Count(); ++i) EXPECT_EQ(tables.GetTable(i)->Index(), i);
  EXPECT_THROW(removed->SetIndex(-1), RichEditException);
}

TEST_F(TableTest, VerticalMergeGroups) {
  auto table = MakeTable({{1, 1}, {1, 1}, {1, 1}});
  auto cell = [&](int32_t r, int32_t c) { return table->Rows().GetItem(r)->GetCell(c); };
  // Restart opens a group and Continue joins the group above, so column 1 is one group of three
  // cells, while the cells of column 0 stay unmerged.
  cell(0, 1)->SetVerticalMerging(MergingState::Restart);
  cell(1, 1)->SetVerticalMerging(MergingState::Continue);
  cell(2, 1)->SetVerticalMerging(MergingState::Continue);
  EXPECT_EQ(cell(0, 1)->GetVerticalSpanCells(),
            (std::vector<TableCell*>{cell(0, 1), cell(1, 1), cell(2, 1)}));
  EXPECT_EQ(table->GetFirstCellInVerticalMergingGroup(cell(2, 1)), cell(0, 1));
  // A cell outside any group is its own head, so callers get a cell back here and not null.
  EXPECT_EQ(table->GetFirstCellInVerticalMergingGroup(cell(2, 0)), cell(2, 0));
}

// The index of merge heads answers what the walk up the rows answers, for every cell of seeded
// tables with merges on shifted columns, grid before, wide spans, short and empty rows and
// continued cells in the first row.
TEST_F(TableTest, MergeHeadsFoundOnceAnswerWhatTheWalkUpTheRowsFinds) {
  // The fixed seed repeats the same tables on every run, and the trace names the failing trial.
  std::mt19937 random(3072);
  int32_t continued = 0;
  for (int32_t trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<std::vector<int32_t>> spans(1 + random() % 9);
    for (auto& row : spans) {
      // Between 0 and 6 cells, so some rows are empty and many end before their neighbours do.
      row.resize(random() % 7);
      for (int32_t& span : row) span = std::array{1, 1, 1, 2, 3}[random() % 5];
    }
    auto table = MakeTable(spans);
    for (int32_t r = 0; r < table->Rows().Count(); ++r) {
      TableRow& row = *table->Rows().GetItem(r);
      if (random() % 4 == 0) row.SetGridBefore(static_cast<int32_t>(random() % 3));
      for (int32_t c = 0; c < row.CellCount(); ++c)
        row.GetCell(c)->SetVerticalMerging(std::array{MergingState::None, MergingState::Restart,
                                                      MergingState::Continue,
                                                      MergingState::Continue}[random() % 4]);
    }
    // The index is built from the finished table, after all spans, grid offsets and merge states
    // are set, and then answers for every cell.
    const VerticalMergeHeads heads(*table);
    table->ForEachCell([&](TableCell& cell) {
      if (cell.IsContinueVerticalMerging()) ++continued;
      EXPECT_EQ(heads.Find(cell), table->GetFirstCellInVerticalMergingGroup(&cell))
          << "row " << cell.RowIndex() << ", cell " << cell.IndexInRow();
    });
  }
  // This floor keeps the test meaningful: with few continued cells, most lookups would simply
  // return the cell itself.
  EXPECT_GE(continued, 500);
}

TEST_F(TableTest, RowReadsComeFromOwnPropertiesThenDefaults) {
  auto table = MakeTable({{1}});
  TableRow& row = *table->Rows().GetItem(0);
  // The row has no value of its own yet, so the read passes through to the document default. Once
  // the row sets 1, the default of 3 no longer shows.
  model_->TableDefaults().DefaultTableRowProperties().SetGridBefore(3);
  EXPECT_EQ(row.GridBefore(), 3);
  row.SetGridBefore(1);
  EXPECT_EQ(row.GridBefore(), 1);
}

TEST_F(TableTest, TheDocumentHoldsTheDefaultsThatResetCopies) {
  model_->TableDefaults().DefaultTableProperties().SetTableStyleRowBandSize(4);
  model_->TableDefaults().DefaultTableCellProperties().SetNoWrap(true);
  TableProperties table(Story());
  TableCellProperties cell(Story(), nullptr);
  table.Reset(model_->TableDefaults());
  cell.Reset(model_->TableDefaults());
  EXPECT_EQ(table.TableStyleRowBandSize(), 4);
  EXPECT_TRUE(cell.NoWrap());
  // Reset copies the values but sets no use flags, so the objects hold 4 and true without marking
  // them as their own.
  EXPECT_EQ(table.UseValue(), 0);
  EXPECT_EQ(cell.UseValue(), 0);
}

TEST_F(TableTest, TheDefaultCellMaskChangeUndoesThroughTheDocument) {
  // The defaults use every value; the document makes the undo items of their changes.
  TableCellProperties& defaults = model_->TableDefaults().DefaultTableCellProperties();
  EXPECT_TRUE(defaults.UseFitText());
  defaults.SetFitText(true);
  defaults.ResetUse(TableCellPropertiesOptions::kMaskUseFitText);
  // The two changes are separate steps. The first undo brings back only the use flag, the second
  // the old value false, and the single redo repeats only the value change.
  model_->Undo();
  EXPECT_TRUE(defaults.UseFitText());
  model_->Undo();
  EXPECT_FALSE(defaults.FitText());
  model_->Redo();
  EXPECT_TRUE(defaults.FitText());
}

TEST(DistributeWidthsTest, SharesLeaveTheRemainderToTheLastColumns) {
  struct Case {
    int32_t width, count;
    std::vector<int32_t> expected;
  };
  // 10 over 3 gives shares of 3 with 1 left for the last column. 2 over 3 would give zero, so each
  // column gets the minimum of 1 and the sum exceeds the width. No columns give an empty list, and
  // the largest int32 splits without overflow.
  for (const Case& c : {Case{10, 3, {3, 3, 4}}, Case{2, 3, {1, 1, 1}}, Case{7, 0, {}},
                        Case{INT32_MAX, 2, {1073741823, 1073741824}}})
    EXPECT_EQ(DistributeWidthsToAllColumns(c.width, c.count), c.expected) << c.width;
}

}  // namespace
}  // namespace qw
