// Table, row and cell formatting inside a document model: use masks, their caches, and the rule
// that changing a part of a property set marks it used in the same undo step.
#include <gtest/gtest.h>

#include <memory>

#include "base/exception.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_merged_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_properties_base.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "section_test_model.h"

namespace qw {
namespace {

using A = DocumentModelChangeAction;

// A property set in miniature: one width maps to flag 0x1, every other identifier is unmapped.
class WidthProperties : public PropertiesBase<TableRowPropertiesOptions> {
 public:
  explicit WidthProperties(CustomPieceTable* piece_table)
      : PropertiesBase(piece_table), width(piece_table, this) {}

  PreferredWidth width;

 protected:
  std::optional<Accessor> GetAccessor(Properties property) const override {
    if (property == Properties::PreferredWidth) return Accessor{.mask = 0x1};
    return PropertiesBase::GetAccessor(property);
  }
};

class TablePropertiesTest : public ::testing::Test {
 protected:
  int32_t HistoryCount() const { return model_->History().Count(); }
  DocumentCache& Cache() { return model_->Cache(); }

  std::unique_ptr<testing_support::SectionTestModel> model_ =
      testing_support::SectionTestModel::Create();
};

TEST_F(TablePropertiesTest, OptionCachesStartWithNothingAndEverythingUsed) {
  auto& rows = Cache().TableRowPropertiesOptionsCache();
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows.GetItem(0).Value(), 0);
  EXPECT_EQ(rows.GetItem(1).Value(), 0x7FFFFFF);
  EXPECT_EQ(Cache().TableCellPropertiesOptionsCache().GetItem(1).Value(), 0x7FFFFFF);
  EXPECT_EQ(Cache().TablePropertiesOptionsCache().GetItem(1).Value(), 0x7FFFFFFF);

  EXPECT_EQ(rows.GetItemIndex(TableRowPropertiesOptions(0)), 0);
  EXPECT_EQ(rows.GetItemIndex(TableRowPropertiesOptions(0x7FFFFFF)), 1);
  EXPECT_EQ(rows.GetItemIndex(TableRowPropertiesOptions(3)), 2);
  EXPECT_EQ(rows.GetItemIndex(TableRowPropertiesOptions(3)), 2);
  EXPECT_EQ(rows.Count(), 3);
  // 27 bits are not the table's 31.
  auto& tables = Cache().TablePropertiesOptionsCache();
  EXPECT_EQ(tables.GetItemIndex(TablePropertiesOptions(0x7FFFFFF)), 2);
}

TEST_F(TablePropertiesTest, GeneralCachesHoldTheDocumentDefaults) {
  const auto& row = Cache().TableRowGeneralSettingsInfoCache().DefaultItem();
  EXPECT_EQ(row.table_row_alignment, RichEditTableRowAlignment::Left);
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
  properties.width.SetValue(properties.width.Value());
  EXPECT_EQ(properties.UseValue(), 0x1);
  EXPECT_EQ(properties.width.Index(), width_index);
  EXPECT_EQ(model_->History().TransactionLevel(), 0);
}

TEST_F(TablePropertiesTest, UnmappedIdentifiersChangeNothing) {
  WidthProperties properties(model_->MainPieceTable());
  const int32_t before = HistoryCount();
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
  properties.ResetPropertyUse(Properties::PreferredWidth);
  EXPECT_EQ(HistoryCount(), before);
  properties.width.SetValue(10);
  properties.ResetPropertyUse(Properties::PreferredWidth);
  EXPECT_EQ(properties.UseValue(), 0);
  EXPECT_EQ(properties.width.Value(), 10);
}

TEST_F(TablePropertiesTest, NestedUpdatesReportOnceAsOneTransaction) {
  WidthProperties properties(model_->MainPieceTable());
  int range_requests = 0;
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
  properties.EndPropertiesUpdate();
  EXPECT_EQ(range_requests, 0);
  properties.EndPropertiesUpdate();
  EXPECT_EQ(range_requests, 1);
  EXPECT_EQ(properties.UseValue(), 0x1);
  EXPECT_EQ(HistoryCount(), before + 1);
  model_->Undo();
  EXPECT_EQ(properties.width.Info(), WidthUnitInfo());
  EXPECT_EQ(properties.UseValue(), 0);
}

TEST_F(TablePropertiesTest, ResetUseClearsBitsAndKeepsValues) {
  WidthProperties properties(model_->MainPieceTable());
  properties.width.SetValue(7);
  properties.ResetUse(0x1);
  EXPECT_EQ(properties.UseValue(), 0);
  EXPECT_EQ(properties.width.Value(), 7);
  properties.width.SetValue(8);
  properties.ResetAllUse();
  EXPECT_EQ(properties.Index(), 0);
}

class RowPropertiesTest : public TablePropertiesTest {
 protected:
  // Each range request is one delivery of change actions.
  RowPropertiesTest() {
    row_.OnObtainAffectedRange().Add([this](UndoableIndexBasedObject&, auto& args) {
      ++deliveries_;
      args.start = 0;
      args.end = 0;
    });
  }
  std::u16string ArgumentMessage(auto&& call) {
    try {
      call();
    } catch (const RichEditException& e) {
      return e.Message();
    }
    return u"no exception";
  }

  TableRowProperties row_{model_->MainPieceTable()};
  int deliveries_ = 0;
};

TEST_F(RowPropertiesTest, FreshRowsReadTheCacheDefaults) {
  EXPECT_EQ(row_.TableRowAlignment(), RichEditTableRowAlignment::Left);
  EXPECT_EQ(row_.Height().Type(), HeightUnitType::Auto);
  EXPECT_EQ(row_.WidthBefore().Type(), WidthUnitType::Nil);
  EXPECT_EQ(row_.UseValue(), 0);
}

TEST_F(RowPropertiesTest, EachPartSetsItsOwnFlag) {
  using O = TableRowPropertiesOptions;
  struct Case {
    const char* name;
    void (*change)(TableRowProperties&);
    int32_t flag;
  };
  const Case cases[] = {
      {"height", [](TableRowProperties& r) { r.Height().SetType(HeightUnitType::Exact); },
       O::kMaskUseHeight},
      {"width before", [](TableRowProperties& r) { r.WidthBefore().SetValue(5); },
       O::kMaskUseWidthBefore},
      {"width after", [](TableRowProperties& r) { r.WidthAfter().SetValue(5); },
       O::kMaskUseWidthAfter},
      {"cell spacing", [](TableRowProperties& r) { r.CellSpacing().SetValue(5); },
       O::kMaskUseCellSpacing},
      {"cant split", [](TableRowProperties& r) { r.SetCantSplit(true); }, O::kMaskUseCantSplit},
      {"hide cell mark", [](TableRowProperties& r) { r.SetHideCellMark(true); },
       O::kMaskUseHideCellMark},
      {"header", [](TableRowProperties& r) { r.SetHeader(true); }, O::kMaskUseHeader},
      {"grid before", [](TableRowProperties& r) { r.SetGridBefore(2); }, O::kMaskUseGridBefore},
      {"grid after", [](TableRowProperties& r) { r.SetGridAfter(2); }, O::kMaskUseGridAfter},
      {"alignment",
       [](TableRowProperties& r) { r.SetTableRowAlignment(RichEditTableRowAlignment::Right); },
       O::kMaskUseTableRowAlignment},
  };
  for (const Case& c : cases) {
    TableRowProperties row(model_->MainPieceTable());
    const int32_t before = model_->History().CurrentIndex();
    c.change(row);
    EXPECT_EQ(row.UseValue(), c.flag) << c.name;
    EXPECT_EQ(model_->History().CurrentIndex(), before + 1) << c.name;
    model_->Undo();
    EXPECT_EQ(row.UseValue(), 0) << c.name;
    EXPECT_EQ(row.GeneralSettings().Index(), 0) << c.name;
    EXPECT_EQ(row.Height().Index(), 0) << c.name;
    EXPECT_EQ(row.WidthBefore().Index() + row.WidthAfter().Index() + row.CellSpacing().Index(), 0)
        << c.name;
  }
}

TEST_F(RowPropertiesTest, AssigningTheCurrentValueAddsNoRecordButSetsTheFlag) {
  const int32_t settings_count = Cache().TableRowGeneralSettingsInfoCache().Count();
  row_.SetTableRowAlignment(row_.TableRowAlignment());
  row_.WidthBefore().SetValue(row_.WidthBefore().Value());
  EXPECT_TRUE(row_.UseTableRowAlignment());
  EXPECT_TRUE(row_.UseWidthBefore());
  EXPECT_EQ(row_.GeneralSettings().Index(), 0);
  EXPECT_EQ(row_.WidthBefore().Index(), 0);
  EXPECT_EQ(Cache().TableRowGeneralSettingsInfoCache().Count(), settings_count);
}

TEST_F(RowPropertiesTest, NegativeGridCountsAreRefusedBeforeAnythingChanges) {
  const int32_t before = HistoryCount();
  EXPECT_EQ(ArgumentMessage([&] { row_.SetGridBefore(-1); }),
            u"'-1' is not a valid value for 'GridBefore'");
  EXPECT_EQ(ArgumentMessage([&] { row_.SetGridAfter(-3); }),
            u"'-3' is not a valid value for 'GridAfter'");
  EXPECT_EQ(row_.UseValue(), 0);
  EXPECT_EQ(HistoryCount(), before);
  EXPECT_EQ(model_->History().TransactionLevel(), 0);
  row_.SetGridBefore(0);
  EXPECT_TRUE(row_.UseGridBefore());
}

TEST_F(RowPropertiesTest, BatchesOfWidthsAfterReportNothingAndOfCellSpacingReport) {
  row_.WidthAfter().BeginUpdate();
  row_.WidthAfter().SetValue(40);
  row_.WidthAfter().EndUpdate();
  EXPECT_EQ(deliveries_, 0);
  EXPECT_EQ(row_.WidthAfter().Value(), 40);
  row_.CellSpacing().BeginUpdate();
  row_.CellSpacing().SetValue(40);
  row_.CellSpacing().EndUpdate();
  EXPECT_EQ(deliveries_, 1);
  // Outside a batch both report their change.
  row_.WidthAfter().SetValue(41);
  EXPECT_EQ(deliveries_, 2);
}

TEST_F(RowPropertiesTest, MergeFillsOnlyWhatIsNotUsedHere) {
  TableRowProperties other(model_->MainPieceTable());
  row_.Height().SetValue(100);
  other.Height().SetValue(200);
  other.SetCantSplit(true);
  row_.Merge(other);
  EXPECT_EQ(row_.Height().Value(), 100);
  EXPECT_TRUE(row_.CantSplit());
  EXPECT_EQ(row_.UseValue(), TableRowPropertiesOptions::kMaskUseHeight |
                                 TableRowPropertiesOptions::kMaskUseCantSplit);
  const int32_t index = row_.Index();
  const int32_t settings = row_.GeneralSettings().Index();
  row_.Merge(other);
  EXPECT_EQ(row_.Index(), index);
  EXPECT_EQ(row_.GeneralSettings().Index(), settings);
}

TEST_F(RowPropertiesTest, MergeTakesAUsedFalseValue) {
  TableRowProperties other(model_->MainPieceTable());
  row_.SetHideCellMark(true);
  row_.ResetUse(TableRowPropertiesOptions::kMaskUseHideCellMark);
  other.SetHideCellMark(false);
  row_.Merge(other);
  EXPECT_FALSE(row_.HideCellMark());
  EXPECT_TRUE(row_.UseHideCellMark());
}

TEST_F(RowPropertiesTest, CopyFromGivesExactlyTheSourceMask) {
  TableRowProperties source(model_->MainPieceTable());
  source.SetHeader(true);
  row_.CopyFrom(source);
  EXPECT_EQ(row_.UseValue(), TableRowPropertiesOptions::kMaskUseHeader);
  EXPECT_TRUE(row_.Header());
  model_->Undo();
  EXPECT_EQ(row_.UseValue(), 0);
  EXPECT_FALSE(row_.Header());
}

TEST_F(RowPropertiesTest, CopyFromAnotherDocumentCopiesValues) {
  auto other_model = testing_support::SectionTestModel::Create();
  TableRowProperties source(other_model->MainPieceTable());
  source.SetGridAfter(3);
  source.SetGridBefore(4);  // makes the other cache's index differ from ours
  source.Height().SetValue(77);
  row_.CopyFrom(source);
  EXPECT_EQ(row_.GridAfter(), 3);
  EXPECT_EQ(row_.GridBefore(), 4);
  EXPECT_EQ(row_.Height().Value(), 77);
  EXPECT_EQ(row_.UseValue(), source.UseValue());
  EXPECT_EQ(&Cache().TableRowGeneralSettingsInfoCache().GetItem(row_.GeneralSettings().Index()),
            &row_.GeneralSettings().Info());
}

class Defaults : public IDefaultTablePropertiesContainer {
 public:
  explicit Defaults(CustomPieceTable* piece_table)
      : table(piece_table), cell(piece_table, nullptr), row(piece_table) {}
  TableProperties& DefaultTableProperties() override { return table; }
  TableCellProperties& DefaultTableCellProperties() override { return cell; }
  TableRowProperties& DefaultTableRowProperties() override { return row; }

  TableProperties table;
  TableCellProperties cell;
  TableRowProperties row;
};

TEST_F(RowPropertiesTest, ResetGivesTheDefaultsWithNothingUsedInOneStep) {
  Defaults defaults(model_->MainPieceTable());
  defaults.row.SetGridBefore(2);
  row_.SetHeader(true);
  row_.Height().SetValue(10);
  const int32_t before = HistoryCount();
  row_.Reset(defaults);
  EXPECT_EQ(row_.GridBefore(), 2);
  EXPECT_FALSE(row_.Header());
  EXPECT_EQ(row_.Height().Value(), 0);
  EXPECT_EQ(row_.UseValue(), 0);
  EXPECT_EQ(HistoryCount(), before + 1);
}

class TableLevelTest : public RowPropertiesTest {
 protected:
  TableProperties table_{model_->MainPieceTable()};
  TableCellProperties cell_{model_->MainPieceTable(), nullptr};
};

TEST_F(TableLevelTest, EachTablePartSetsItsOwnFlagAndOneUndoClearsBoth) {
  using O = TablePropertiesOptions;
  struct Case {
    const char* name;
    void (*change)(TableProperties&);
    int32_t flag;
  };
  const Case cases[] = {
      {"layout", [](TableProperties& t) { t.SetTableLayout(RichEditTableLayoutType::Fixed); },
       O::kMaskUseTableLayout},
      {"look", [](TableProperties& t) { t.SetTableLook({RichEditTableLookType::ApplyLastRow}); },
       O::kMaskUseTableLook},
      {"col band", [](TableProperties& t) { t.SetTableStyleColBandSize(3); },
       O::kMaskUseTableStyleColBandSize},
      {"row band", [](TableProperties& t) { t.SetTableStyleRowBandSize(0); },
       O::kMaskUseTableStyleRowBandSize},
      {"overlap", [](TableProperties& t) { t.SetIsTableOverlap(false); },
       O::kMaskUseIsTableOverlap},
      {"double borders", [](TableProperties& t) { t.SetAvoidDoubleBorders(true); },
       O::kMaskUseAvoidDoubleBorders},
      {"background", [](TableProperties& t) { t.SetBackgroundColor(0xFF00FF00u); },
       O::kMaskUseBackgroundColor},
      {"alignment",
       [](TableProperties& t) { t.SetTableAlignment(RichEditTableRowAlignment::Right); },
       O::kMaskUseTableAlignment},
      {"indent", [](TableProperties& t) { t.TableIndent().SetValue(100); }, O::kMaskUseTableIndent},
      {"spacing", [](TableProperties& t) { t.CellSpacing().SetValue(100); },
       O::kMaskUseCellSpacing},
      {"width", [](TableProperties& t) { t.PreferredWidth().SetValue(100); },
       O::kMaskUsePreferredWidth},
      {"margin", [](TableProperties& t) { t.CellMargins().Left().SetValue(100); },
       O::kMaskUseLeftMargin},
      {"floating", [](TableProperties& t) { t.FloatingPosition().SetTopFromText(100); },
       O::kMaskUseFloatingPosition},
      {"bottom border", [](TableProperties& t) { t.Borders().BottomBorder().SetWidth(10); },
       O::kMaskUseBottomBorder},
  };
  for (const Case& c : cases) {
    TableProperties table(model_->MainPieceTable());
    const int32_t before = model_->History().CurrentIndex();
    c.change(table);
    EXPECT_EQ(table.UseValue(), c.flag) << c.name;
    EXPECT_EQ(model_->History().CurrentIndex(), before + 1) << c.name;
    EXPECT_EQ(model_->History().TransactionLevel(), 0) << c.name;
    model_->Undo();
    EXPECT_EQ(table.UseValue(), 0) << c.name;
    EXPECT_TRUE(table.AreSame(TableProperties(model_->MainPieceTable()))) << c.name;
  }
}

TEST_F(TableLevelTest, BorderMasksDifferBetweenTablesAndCells) {
  table_.Borders().BottomBorder().SetStyle(BorderLineStyle::Single);
  cell_.Borders().BottomBorder().SetStyle(BorderLineStyle::Single);
  EXPECT_EQ(table_.UseValue(), 0x10000);
  EXPECT_EQ(cell_.UseValue(), 0x8000);
  EXPECT_TRUE(table_.Borders().UseBottomBorder());
  EXPECT_TRUE(cell_.Borders().UseBottomBorder());
  EXPECT_TRUE(table_.GetUse(TablePropertiesOptions::kMaskUseBorders));
  cell_.Borders().TopRightDiagonalBorder().SetWidth(5);
  EXPECT_TRUE(cell_.Borders().UseTopRightDiagonalBorder());
  cell_.Borders().TopRightDiagonalBorder().ResetBorder();
  EXPECT_FALSE(cell_.Borders().UseTopRightDiagonalBorder());
}

TEST_F(TableLevelTest, BandSizesRefuseNegativeValues) {
  EXPECT_EQ(ArgumentMessage([&] { table_.SetTableStyleRowBandSize(-1); }),
            u"'-1' is not a valid value for 'TableStyleRowBandSize'");
  EXPECT_EQ(ArgumentMessage([&] { table_.SetTableStyleColBandSize(-2); }),
            u"'-2' is not a valid value for 'TableStyleColumnBandSize'");
  EXPECT_EQ(table_.UseValue(), 0);
  EXPECT_EQ(model_->History().TransactionLevel(), 0);
  table_.SetTableStyleRowBandSize(0);
  EXPECT_EQ(table_.TableStyleRowBandSize(), 0);
}

TEST_F(TableLevelTest, AssigningTheCurrentAlignmentOnlyMarksItUsed) {
  const int32_t records = Cache().TableGeneralSettingsInfoCache().Count();
  table_.SetTableAlignment(table_.TableAlignment());
  EXPECT_TRUE(table_.UseTableAlignment());
  EXPECT_EQ(table_.GeneralSettings().Index(), 0);
  EXPECT_EQ(Cache().TableGeneralSettingsInfoCache().Count(), records);
  EXPECT_EQ(model_->History().TransactionLevel(), 0);
}

TEST_F(TableLevelTest, FloatingPositionsCompareWithoutWrappingAndRightDistance) {
  TableProperties other(model_->MainPieceTable());
  other.FloatingPosition().SetTextWrapping(TextWrapping::Around);
  other.FloatingPosition().SetRightFromText(50);
  EXPECT_TRUE(table_.FloatingPosition().CompareTo(other.FloatingPosition()));
  EXPECT_FALSE(table_.FloatingPosition().Info() == other.FloatingPosition().Info());
  other.FloatingPosition().SetLeftFromText(50);
  EXPECT_FALSE(table_.FloatingPosition().CompareTo(other.FloatingPosition()));

  table_.FloatingPosition().SetHorizontalAlign(HorizontalAlignMode::Center);
  EXPECT_TRUE(table_.FloatingPosition().IsHorizontalRelativePositionUse());
  EXPECT_FALSE(table_.FloatingPosition().Info().IsHorizontalAbsolutePositionUse());
  EXPECT_FALSE(table_.FloatingPosition().IsVerticalRelativePositionUse());
}

TEST_F(TableLevelTest, TableMergeKeepsWhatIsUsedAndNeverTakesAvoidDoubleBorders) {
  TableProperties style(model_->MainPieceTable());
  style.SetTableAlignment(RichEditTableRowAlignment::Center);
  style.SetBackgroundColor(0xFF0000FFu);
  style.SetAvoidDoubleBorders(true);
  style.Borders().LeftBorder().SetWidth(30);
  style.Borders().TopBorder().SetWidth(30);
  table_.Borders().LeftBorder().SetWidth(10);
  table_.Merge(style);
  EXPECT_EQ(table_.TableAlignment(), RichEditTableRowAlignment::Center);
  EXPECT_EQ(table_.BackgroundColor(), 0xFF0000FFu);
  EXPECT_FALSE(table_.AvoidDoubleBorders());
  EXPECT_FALSE(table_.UseAvoidDoubleBorders());
  EXPECT_EQ(table_.Borders().LeftBorder().Width(), 10);
  EXPECT_EQ(table_.Borders().TopBorder().Width(), 30);

  TableProperties used(model_->MainPieceTable());
  used.SetTableAlignment(RichEditTableRowAlignment::Right);
  used.Merge(style);
  EXPECT_EQ(used.TableAlignment(), RichEditTableRowAlignment::Right);
}

TEST_F(TableLevelTest, TableCopyGivesTheSourceMaskAndAreSameSeesOneFlag) {
  TableProperties source(model_->MainPieceTable());
  source.CellSpacing().SetValue(20);
  source.SetTableLayout(RichEditTableLayoutType::Fixed);
  table_.SetIsTableOverlap(false);
  table_.CopyFrom(source);
  EXPECT_EQ(table_.UseValue(), source.UseValue());
  EXPECT_EQ(table_.CellSpacing().Value(), 20);
  EXPECT_EQ(table_.TableLayout(), RichEditTableLayoutType::Fixed);
  EXPECT_TRUE(table_.IsTableOverlap());
  EXPECT_TRUE(table_.AreSame(source));
  table_.ResetUse(TablePropertiesOptions::kMaskUseCellSpacing);
  EXPECT_FALSE(table_.AreSame(source));
}

TEST_F(TableLevelTest, ResetsGiveTheDocumentDefaultsWithNothingUsed) {
  Defaults defaults(model_->MainPieceTable());
  defaults.table.SetTableStyleRowBandSize(2);
  defaults.cell.SetNoWrap(true);
  table_.SetTableLayout(RichEditTableLayoutType::Fixed);
  cell_.SetColumnSpan(3);
  table_.Reset(defaults);
  cell_.Reset(defaults);
  EXPECT_EQ(table_.TableStyleRowBandSize(), 2);
  EXPECT_EQ(table_.TableLayout(), RichEditTableLayoutType::Autofit);
  EXPECT_TRUE(cell_.NoWrap());
  EXPECT_EQ(cell_.ColumnSpan(), 1);
  EXPECT_EQ(table_.UseValue(), 0);
  EXPECT_EQ(cell_.UseValue(), 0);
}

TEST_F(TableLevelTest, FreshCellsReadTheCacheDefaults) {
  EXPECT_EQ(cell_.ColumnSpan(), 1);
  EXPECT_TRUE(cell_.CellConditionalFormatting().Contains(
      RichEditConditionalTableStyleFormattingType::WholeTable));
  EXPECT_EQ(cell_.VerticalAlignment(), VerticalAlignment::Top);
}

TEST_F(TableLevelTest, ColumnSpanAndVerticalMergingHaveNoFlag) {
  EXPECT_EQ(ArgumentMessage([&] { cell_.SetColumnSpan(0); }),
            u"'0' is not a valid value for 'ColumnSpan'");
  cell_.SetColumnSpan(1);
  cell_.SetColumnSpan(4);
  cell_.SetVerticalMerging(MergingState::Restart);
  EXPECT_EQ(cell_.ColumnSpan(), 4);
  EXPECT_EQ(cell_.VerticalMerging(), MergingState::Restart);
  EXPECT_EQ(cell_.UseValue(), 0);
  EXPECT_EQ(model_->History().TransactionLevel(), 0);
}

TEST_F(TableLevelTest, CellMergeNeverTakesShadingOrSpan) {
  TableCellProperties style(model_->MainPieceTable(), nullptr);
  style.SetShading(ShadingPattern::Solid);
  style.SetColumnSpan(2);
  style.SetForegroundColor(0xFF112233u);
  style.SetNoWrap(true);
  EXPECT_TRUE(style.UseShading());
  cell_.Merge(style);
  EXPECT_EQ(cell_.Shading(), ShadingPattern::Clear);
  EXPECT_EQ(cell_.ColumnSpan(), 1);
  EXPECT_EQ(cell_.ForegroundColor(), 0xFF112233u);
  EXPECT_TRUE(cell_.NoWrap());
  EXPECT_EQ(cell_.UseValue(), TableCellPropertiesOptions::kMaskUseForegroundColor |
                                  TableCellPropertiesOptions::kMaskUseNoWrap);
}

TEST_F(TableLevelTest, CellCopyGivesExactlyTheSourceMask) {
  TableCellProperties source(model_->MainPieceTable(), nullptr);
  source.SetNoWrap(true);
  source.SetVerticalAlignment(VerticalAlignment::Bottom);
  source.ResetUse(TableCellPropertiesOptions::kMaskUseVerticalAlignment);
  source.Borders().TopBorder().SetWidth(15);
  source.Borders().TopBorder().ResetBorder();
  cell_.Borders().TopBorder().SetWidth(5);
  cell_.CopyFrom(source);
  EXPECT_EQ(cell_.UseValue(), 0x4);
  EXPECT_EQ(cell_.VerticalAlignment(), VerticalAlignment::Bottom);
  // Only the borders the source uses are copied.
  EXPECT_EQ(cell_.Borders().TopBorder().Width(), 5);
}

// A whole copy reports at least what each setter of a value it changes would have reported: the
// layout, the selection and the rulers hear of it however the value came.
TEST_F(TableLevelTest, CopiesReportWhatTheSettersOfTheirChangedValuesReport) {
  const auto reported = [&](auto& properties, auto&& change) {
    properties.OnObtainAffectedRange().Add([](UndoableIndexBasedObject&, auto& args) {
      args.start = 0;
      args.end = 0;
    });
    model_->Changes().clear();
    change();
    DocumentModelChangeActions actions;
    for (const testing_support::ReportedChange& reported : model_->Changes())
      actions |= reported.actions;
    return actions;
  };
  const auto check = [&](const char* name, auto make, auto set) {
    SCOPED_TRACE(name);
    auto source = make();
    auto direct = make();
    auto copy = make();
    set(*source);
    const DocumentModelChangeActions by_setter = reported(*direct, [&] { set(*direct); });
    const DocumentModelChangeActions by_copy = reported(*copy, [&] { copy->CopyFrom(*source); });
    EXPECT_FALSE(by_setter.Empty());
    EXPECT_TRUE(by_copy.ContainsAll(by_setter));
  };
  CustomPieceTable* story = model_->MainPieceTable();
  const auto table = [&] { return std::make_unique<TableProperties>(story); };
  const auto row = [&] { return std::make_unique<TableRowProperties>(story); };
  const auto cell = [&] { return std::make_unique<TableCellProperties>(story, nullptr); };
  check("table alignment", table,
        [](TableProperties& p) { p.SetTableAlignment(RichEditTableRowAlignment::Center); });
  check("table background", table, [](TableProperties& p) { p.SetBackgroundColor(0xFF00FF00); });
  check("table row band", table, [](TableProperties& p) { p.SetTableStyleRowBandSize(2); });
  check("row grid before", row, [](TableRowProperties& p) { p.SetGridBefore(1); });
  check("row header", row, [](TableRowProperties& p) { p.SetHeader(true); });
  check("cell vertical alignment", cell,
        [](TableCellProperties& p) { p.SetVerticalAlignment(VerticalAlignment::Bottom); });
  check("cell shading", cell, [](TableCellProperties& p) { p.SetShading(ShadingPattern::Solid); });
  check("cell span", cell, [](TableCellProperties& p) { p.SetColumnSpan(2); });
  check("cell no wrap", cell, [](TableCellProperties& p) { p.SetNoWrap(true); });
}

// Resolved properties hand over every value, also those no level uses, and exactly their mask.
TEST_F(TableLevelTest, CellCopyOfResolvedPropertiesTakesEveryValueInOneStep) {
  TableCellProperties style(model_->MainPieceTable(), nullptr);
  style.SetNoWrap(true);
  style.Borders().TopBorder().SetWidth(15);
  style.PreferredWidth().SetValue(1200);
  MergedTableCellProperties merged(cell_);
  merged.Merge(style);
  TableCellProperties target(model_->MainPieceTable(), nullptr);
  target.SetFitText(true);
  const int32_t before = HistoryCount();

  target.CopyFrom(merged);
  EXPECT_EQ(HistoryCount(), before + 1);
  EXPECT_TRUE(target.NoWrap());
  EXPECT_FALSE(target.FitText());
  EXPECT_EQ(target.Borders().TopBorder().Width(), 15);
  EXPECT_EQ(target.PreferredWidth().Value(), 1200);
  EXPECT_EQ(target.UseValue(), merged.Options().Value());

  model_->Undo();
  EXPECT_TRUE(target.FitText());
  EXPECT_FALSE(target.NoWrap());
  EXPECT_EQ(target.Borders().TopBorder().Width(), 0);
  EXPECT_EQ(target.UseValue(), TableCellPropertiesOptions::kMaskUseFitText);
}

TEST_F(TableLevelTest, CellBordersCopyOnlyWhatTheSourceUses) {
  TableCellProperties source(model_->MainPieceTable(), nullptr);
  source.Borders().TopBorder().SetWidth(15);
  source.Borders().LeftBorder().SetWidth(15);
  source.Borders().LeftBorder().ResetBorder();
  cell_.Borders().CopyFrom(source.Borders());
  EXPECT_EQ(cell_.Borders().TopBorder().Width(), 15);
  EXPECT_EQ(cell_.Borders().LeftBorder().Index(), 0);
  EXPECT_EQ(cell_.UseValue(), TableCellPropertiesOptions::kMaskUseTopBorder);
}

// Records which properties asked their owner for the undo item of a mask change.
class CellOwner : public ICellPropertiesOwner {
 public:
  std::unique_ptr<IndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TableCellProperties& properties, const IndexChange& change) override {
    asked = &properties;
    return std::make_unique<IndexChangedHistoryItem>(properties.PieceTable(), properties.Handle(),
                                                     change);
  }
  TableCellProperties* asked = nullptr;
};

TEST_F(TableLevelTest, CellOwnersMakeTheUndoItemsOfMaskChanges) {
  CellOwner owner;
  TableCellProperties cell(model_->MainPieceTable(), &owner);
  cell.SetFitText(true);
  EXPECT_EQ(owner.asked, &cell);
  model_->Undo();
  EXPECT_FALSE(cell.UseFitText());
  EXPECT_FALSE(cell.FitText());
}

TEST_F(TableLevelTest, MergedRowsTakeEachValueFromTheFirstLevelThatSetsIt) {
  TableRowProperties a(model_->MainPieceTable()), b(model_->MainPieceTable());
  a.Height().SetValue(100);
  a.SetGridBefore(1);
  a.ResetUse(TableRowPropertiesOptions::kMaskUseGridBefore);
  b.Height().SetValue(200);
  b.SetCantSplit(true);
  b.SetGridAfter(7);
  b.ResetUse(TableRowPropertiesOptions::kMaskUseGridAfter);
  MergedTableRowProperties merged(a);
  merged.Merge(b);
  EXPECT_EQ(merged.Info().height.value, 100);
  EXPECT_TRUE(merged.Info().general_settings.cant_split);
  EXPECT_TRUE(merged.Options().UseCantSplit());
  EXPECT_EQ(merged.Info().general_settings.grid_before, 1);  // set by no level: the first's
  EXPECT_FALSE(merged.Options().UseGridBefore());
  EXPECT_EQ(merged.Info().general_settings.grid_after, 0);

  const MergedTableRowProperties once = merged;
  merged.Merge(b);
  EXPECT_EQ(merged.Info(), once.Info());
  EXPECT_EQ(merged.Options(), once.Options());
  merged.Merge(TableRowProperties(model_->MainPieceTable()));
  EXPECT_EQ(merged.Info(), once.Info());
}

TEST_F(TableLevelTest, AMergedObjectBuiltFromAnotherIsIndependent) {
  TableRowProperties a(model_->MainPieceTable()), b(model_->MainPieceTable());
  b.SetHeader(true);
  const MergedTableRowProperties first(a);
  MergedTableRowProperties second(first);
  second.Merge(b);
  EXPECT_TRUE(second.Info().general_settings.header);
  EXPECT_FALSE(first.Info().general_settings.header);
  EXPECT_EQ(first.Options().Value(), 0);
}

TEST_F(TableLevelTest, MergedCellsAndTablesKeepWhatNoFlagGuards) {
  TableCellProperties style(model_->MainPieceTable(), nullptr);
  style.SetShading(ShadingPattern::Solid);
  style.SetColumnSpan(3);
  MergedTableCellProperties cell(cell_);
  cell.Merge(style);
  EXPECT_EQ(cell.Info().general_settings.shading, ShadingPattern::Clear);
  EXPECT_EQ(cell.Info().general_settings.column_span, 1);
  EXPECT_FALSE(cell.Options().UseShading());

  TableProperties table_style(model_->MainPieceTable());
  table_style.SetAvoidDoubleBorders(true);
  MergedTableProperties table(table_);
  table.Merge(table_style);
  EXPECT_FALSE(table.Info().general_settings.avoid_double_borders);
  EXPECT_FALSE(table.Options().UseAvoidDoubleBorders());
}

// The style's colours and alignment reach the resolved values like every other used value.
TEST_F(TableLevelTest, MergedObjectsTakeColoursAndAlignmentFromLowerLevels) {
  TableProperties table_style(model_->MainPieceTable());
  table_style.SetBackgroundColor(0xFF102030u);
  table_style.SetTableAlignment(RichEditTableRowAlignment::Center);
  MergedTableProperties table(table_);
  table.Merge(table_style);
  EXPECT_EQ(table.Info().general_settings.background_color, 0xFF102030u);
  EXPECT_EQ(table.Info().general_settings.table_alignment, RichEditTableRowAlignment::Center);
  EXPECT_EQ(table.Options().Value(), 0x80000 | 0x100000);

  TableCellProperties cell_style(model_->MainPieceTable(), nullptr);
  cell_style.SetForegroundColor(0xFF405060u);
  MergedTableCellProperties cell(cell_);
  cell.Merge(cell_style);
  EXPECT_EQ(cell.Info().general_settings.foreground_color, 0xFF405060u);
  EXPECT_EQ(cell.Options().Value(), 0x200000);
}

TEST_F(TableLevelTest, MergedTablesTakeBordersMarginsAndFloatingPosition) {
  TableProperties style(model_->MainPieceTable());
  style.Borders().InsideVerticalBorder().SetWidth(12);
  style.CellMargins().Bottom().SetValue(33);
  style.FloatingPosition().SetVerticalAnchor(VerticalAnchorTypes::Paragraph);
  table_.Borders().InsideVerticalBorder().SetWidth(4);
  MergedTableProperties merged(table_);
  merged.Merge(style);
  EXPECT_EQ(merged.Info().borders.inside_vertical_border.width, 4);
  EXPECT_EQ(merged.Info().cell_margins.bottom.value, 33);
  EXPECT_EQ(merged.Info().floating_position.vertical_anchor, VerticalAnchorTypes::Paragraph);
}

}  // namespace
}  // namespace qw
