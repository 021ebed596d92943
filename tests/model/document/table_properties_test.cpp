// Table, row and cell formatting inside a real document: use masks, their caches, and the rule
// that changing a part of a property set marks it used in the same undo step.
#include <gtest/gtest.h>

#include <memory>

#include "model/document/document_model.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/table_properties_base.h"
#include "model/formatting/unit_properties.h"

namespace qw {
namespace {

using A = DocumentModelChangeAction;

// A property set in miniature: one width maps to flag 0x1, every other identifier is unmapped.
class WidthProperties : public PropertiesBase<TableRowPropertiesOptions> {
 public:
  // The width receives this set as its owner, which is how a change to the width can mark the flag
  // here and share the set's undo step.
  explicit WidthProperties(CustomPieceTable* piece_table)
      : PropertiesBase(piece_table), width(piece_table, this) {}

  PreferredWidth width;

 protected:
  // The mask returned here is the flag that a change sets and ResetPropertyUse clears.
  // PreferredWidth gives 0x1, while TopBorder, for example, goes on to the base class and touches
  // no flag.
  std::optional<Accessor> GetAccessor(Properties property) const override {
    if (property == Properties::PreferredWidth) return Accessor{.mask = 0x1};
    return PropertiesBase::GetAccessor(property);
  }
};

class TablePropertiesTest : public ::testing::Test {
 protected:
  int32_t HistoryCount() const { return model_->History().Count(); }
  DocumentCache& Cache() { return model_->Cache(); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(TablePropertiesTest, OptionCachesStartWithNothingAndEverythingUsed) {
  auto& rows = Cache().TableRowPropertiesOptionsCache();
  // Two entries are there from the start, and their places matter: index 0 is the empty mask and
  // index 1 the full one, 27 bits for rows and cells and 31 for tables.
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows.GetItem(0).Value(), 0);
  EXPECT_EQ(rows.GetItem(1).Value(), 0x7FFFFFF);
  EXPECT_EQ(Cache().TableCellPropertiesOptionsCache().GetItem(1).Value(), 0x7FFFFFF);
  EXPECT_EQ(Cache().TablePropertiesOptionsCache().GetItem(1).Value(), 0x7FFFFFFF);

  EXPECT_EQ(rows.GetItemIndex(TableRowPropertiesOptions(0)), 0);
  EXPECT_EQ(rows.GetItemIndex(TableRowPropertiesOptions(0x7FFFFFF)), 1);
  // An unknown mask is appended at 2, and asking for it again returns the same index, so equal
  // masks share one entry.
  EXPECT_EQ(rows.GetItemIndex(TableRowPropertiesOptions(3)), 2);
  EXPECT_EQ(rows.GetItemIndex(TableRowPropertiesOptions(3)), 2);
  EXPECT_EQ(rows.Count(), 3);
  // 27 bits are not the table's 31.
  auto& tables = Cache().TablePropertiesOptionsCache();
  // The full mask of a row is just an ordinary new value for tables, so it is stored at 2 and not
  // taken for the full entry at 1.
  EXPECT_EQ(tables.GetItemIndex(TablePropertiesOptions(0x7FFFFFF)), 2);
}

TEST_F(TablePropertiesTest, GeneralCachesHoldTheDocumentDefaults) {
  const auto& row = Cache().TableRowGeneralSettingsInfoCache().DefaultItem();
  EXPECT_EQ(row.table_row_alignment, RichEditTableRowAlignment::Left);
  // A default-constructed info is not the document default: its alignment is Both, while the
  // cache's default item has Left. Code that needs the document default must take it from the
  // cache. The conditional formatting of cells differs in the same way.
  EXPECT_EQ(TableRowGeneralSettingsInfo().table_row_alignment, RichEditTableRowAlignment::Both);
  const auto& cell = Cache().TableCellGeneralSettingsInfoCache().DefaultItem();
  EXPECT_EQ(cell.column_span, 1);
  EXPECT_EQ(cell.cell_conditional_formatting,
            RichEditConditionalTableStyleFormattingTypes{
                RichEditConditionalTableStyleFormattingType::WholeTable});
  EXPECT_TRUE(TableCellGeneralSettingsInfo().cell_conditional_formatting.Empty());
  const auto& table = Cache().TableGeneralSettingsInfoCache().DefaultItem();
  EXPECT_EQ(table.table_style_row_band_size, 1);
  EXPECT_TRUE(table.is_table_overlap);
  EXPECT_EQ(table.table_layout, RichEditTableLayoutType::Autofit);
  const auto& floating = Cache().TableFloatingPositionInfoCache().DefaultItem();
  EXPECT_EQ(floating.horizontal_anchor, HorizontalAnchorTypes::Page);
  EXPECT_EQ(floating.vertical_anchor, VerticalAnchorTypes::Page);
}

TEST(TablePropertiesOptionsTest, FlagsAndBorderTranslation) {
  TablePropertiesOptions options;
  options.SetUseBottomBorder(true);
  // One border flag is enough for UseBorders. Clearing with the mask of all borders below removes
  // it again and leaves 0.
  EXPECT_TRUE(options.UseBorders());
  EXPECT_EQ(options.Value(), 0x10000);
  options.SetValue(TablePropertiesOptions::kMaskUseBorders, false);
  EXPECT_EQ(options.Value(), 0);
  TableRowPropertiesOptions row;
  row.SetUseHeader(true);
  EXPECT_EQ(row.Value(), 1024);

  using O = TablePropertiesOptions;
  struct Case {
    int32_t mask;
    bool is_border_cell;
    int32_t expected;
  };
  // A cell inside the table swaps its outer border flags for inside ones: left and right become
  // inside vertical, top and bottom inside horizontal. Right plus cell spacing thus gives inside
  // vertical plus cell spacing, as flags that are not borders pass through. For a cell at the
  // table's border the mask stays as it is.
  for (const Case& c : {
           Case{O::kMaskUseLeftBorder | O::kMaskUseBottomBorder, false,
                O::kMaskUseInsideVerticalBorder | O::kMaskUseInsideHorizontalBorder},
           Case{O::kMaskUseRightBorder | O::kMaskUseCellSpacing, false,
                O::kMaskUseInsideVerticalBorder | O::kMaskUseCellSpacing},
           Case{O::kMaskUseTopBorder, false, O::kMaskUseInsideHorizontalBorder},
           Case{O::kMaskUseLeftBorder | O::kMaskUseBottomBorder, true,
                O::kMaskUseLeftBorder | O::kMaskUseBottomBorder},
       }) {
    EXPECT_EQ(O::OuterOrInside(c.mask, c.is_border_cell), c.expected) << c.mask;
  }
}

TEST_F(TablePropertiesTest, ChangingAPartMarksItUsedInOneUndoStep) {
  WidthProperties properties(model_->MainPieceTable());
  const int32_t before = HistoryCount();
  // This one call changes the value and sets the flag 0x1. Both must land in a single history
  // item, or one Undo would leave a width of 0 still marked as used.
  properties.width.SetValue(300);
  EXPECT_EQ(properties.UseValue(), 0x1);
  EXPECT_EQ(HistoryCount(), before + 1);
  model_->Undo();
  EXPECT_EQ(properties.width.Value(), 0);
  EXPECT_EQ(properties.UseValue(), 0);
  model_->Redo();
  EXPECT_EQ(properties.width.Value(), 300);
  EXPECT_EQ(properties.UseValue(), 0x1);
}

TEST_F(TablePropertiesTest, AssigningTheCurrentValueMarksItUsed) {
  WidthProperties properties(model_->MainPieceTable());
  const int32_t width_index = properties.width.Index();
  // The width keeps its index because the value is the same, yet the flag must be set: an explicit
  // value equal to the default still has to count as chosen.
  properties.width.SetValue(properties.width.Value());
  EXPECT_EQ(properties.UseValue(), 0x1);
  EXPECT_EQ(properties.width.Index(), width_index);
  // The transaction opened for the change has to be closed even though the value did not move.
  EXPECT_EQ(model_->History().TransactionLevel(), 0);
}

TEST_F(TablePropertiesTest, UnmappedIdentifiersChangeNothing) {
  WidthProperties properties(model_->MainPieceTable());
  const int32_t before = HistoryCount();
  // An unmapped identifier still needs its EndChanging. The pair must leave no flag, no history
  // item and no open transaction.
  EXPECT_NO_THROW(properties.BeginChanging(Properties::TopBorder));
  properties.EndChanging();
  EXPECT_NO_THROW(properties.ResetPropertyUse(Properties::ColumnSpan));
  EXPECT_EQ(properties.UseValue(), 0);
  EXPECT_EQ(HistoryCount(), before);
  EXPECT_EQ(model_->History().TransactionLevel(), 0);
}

TEST_F(TablePropertiesTest, ResetPropertyUseOfAClearFlagAddsNoUndoItem) {
  WidthProperties properties(model_->MainPieceTable());
  const int32_t before = HistoryCount();
  // The flag is already clear, so there is nothing to record.
  properties.ResetPropertyUse(Properties::PreferredWidth);
  EXPECT_EQ(HistoryCount(), before);
  properties.width.SetValue(10);
  // Only the flag goes. The width of 10 stays stored but no longer counts as set.
  properties.ResetPropertyUse(Properties::PreferredWidth);
  EXPECT_EQ(properties.UseValue(), 0);
  EXPECT_EQ(properties.width.Value(), 10);
}

TEST_F(TablePropertiesTest, NestedUpdatesReportOnceAsOneTransaction) {
  WidthProperties properties(model_->MainPieceTable());
  int range_requests = 0;
  // The handler counts how often the set asks which range a change affects, and answers with 0 to
  // 0. That makes it a measure of how many times a change is reported.
  properties.OnObtainAffectedRange().Add([&](UndoableIndexBasedObject&, auto& args) {
    ++range_requests;
    args.start = 0;
    args.end = 0;
  });
  const int32_t before = HistoryCount();
  properties.BeginPropertiesUpdate();
  properties.BeginPropertiesUpdate();
  properties.width.SetValue(100);
  properties.width.SetType(WidthUnitType::ModelUnits);
  // The inner end only lowers the nesting depth. The report waits for the outer end, which is why
  // the count is still 0 here and 1 after the next call.
  properties.EndPropertiesUpdate();
  EXPECT_EQ(range_requests, 0);
  properties.EndPropertiesUpdate();
  EXPECT_EQ(range_requests, 1);
  EXPECT_EQ(properties.UseValue(), 0x1);
  // Two edits of the width and one flag make a single item, so one Undo brings back the initial
  // width and the clear mask.
  EXPECT_EQ(HistoryCount(), before + 1);
  model_->Undo();
  EXPECT_EQ(properties.width.Info(), WidthUnitInfo());
  EXPECT_EQ(properties.UseValue(), 0);
}

TEST_F(TablePropertiesTest, ResetUseClearsBitsAndKeepsValues) {
  WidthProperties properties(model_->MainPieceTable());
  properties.width.SetValue(7);
  // ResetUse takes a mask of flags, not an identifier, and leaves the value 7 alone.
  properties.ResetUse(0x1);
  EXPECT_EQ(properties.UseValue(), 0);
  EXPECT_EQ(properties.width.Value(), 7);
  properties.width.SetValue(8);
  properties.ResetAllUse();
  // Index 0 is the cache's entry for the empty mask, so this shows that every flag is clear.
  EXPECT_EQ(properties.Index(), 0);
}

}  // namespace
}  // namespace qw
