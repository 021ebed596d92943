// Where each formatting value of a cell, row or table comes from. The first level that uses the
// value wins: the object's own properties, the table style's region for the cell, the row's
// exception, the table's own properties, and last the document's defaults.
#include <algorithm>

#include "model/document/piece_table.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {

namespace {

using TableMasks = TablePropertiesOptions;
using CellMasks = TableCellPropertiesOptions;

// Zero stands for no colour set: GetActualBackgroundColor moves on to the table's colour when the
// cell's is zero.
constexpr AlphaColor kEmptyColor = 0;

// Ties one side of a cell to the bits that say the side is set and to the functions that read it.
// The masks are the table's side border, the cell's own border and the inside border that lies
// along that side. Left and right go with the inside vertical border, top and bottom with the
// inside horizontal one, so the three masks and both getters of an instance must agree.
template <int32_t kUse, int32_t kCellUse, int32_t kInsideUse>
class SideAccessor : public TableBorderAccessor {
 public:
  using Getter = const BorderBase& (*)(const BordersBase&);
  // Plain function pointers are enough, since the lambdas passed in below capture nothing and
  // convert to them.
  SideAccessor(Getter side, Getter inside) : side_(side), inside_(inside) {}
  int32_t UseMask() const override { return kUse; }
  int32_t CellUseMask() const override { return kCellUse; }
  int32_t UseInsideBorderMask() const override { return kInsideUse; }
  const BorderBase& GetBorder(const BordersBase& borders) const override { return side_(borders); }
  const BorderBase& GetInsideBorder(const BordersBase& borders) const override {
    return inside_(borders);
  }

 private:
  Getter side_;
  Getter inside_;
};

const BorderBase& InsideVertical(const BordersBase& b) { return b.InsideVerticalBorder(); }
const BorderBase& InsideHorizontal(const BordersBase& b) { return b.InsideHorizontalBorder(); }

const MarginUnitBase& MarginOf(const CellMargins& margins, CellMarginSide side) {
  // The bottom side leaves the switch and shares the final return, which gives every path a value.
  switch (side) {
    case CellMarginSide::Left:
      return margins.Left();
    case CellMarginSide::Right:
      return margins.Right();
    case CellMarginSide::Top:
      return margins.Top();
    case CellMarginSide::Bottom:
      break;
  }
  return margins.Bottom();
}

int32_t CellMarginMask(CellMarginSide side) {
  // Indexed by the enumerator's number, so the entries must keep CellMarginSide's numeric order;
  // otherwise one side would be tested with another side's bit.
  constexpr int32_t kMasks[] = {CellMasks::kMaskUseLeftMargin, CellMasks::kMaskUseRightMargin,
                                CellMasks::kMaskUseTopMargin, CellMasks::kMaskUseBottomMargin};
  return kMasks[static_cast<size_t>(side)];
}

int32_t TableMarginMask(CellMarginSide side) {
  // Same order as in CellMarginMask, but these bits belong to table properties. The two sets are
  // not interchangeable: each is tested against its own options type.
  constexpr int32_t kMasks[] = {TableMasks::kMaskUseLeftMargin, TableMasks::kMaskUseRightMargin,
                                TableMasks::kMaskUseTopMargin, TableMasks::kMaskUseBottomMargin};
  return kMasks[static_cast<size_t>(side)];
}

}  // namespace

const TableBorderAccessor& TableLeftBorderAccessor() {
  // Built on the first call and kept for the rest of the program, so callers may hold the
  // reference. An edge between two cells of a row is an inside vertical border, hence the third
  // mask and the second getter.
  static const SideAccessor<TableMasks::kMaskUseLeftBorder, CellMasks::kMaskUseLeftBorder,
                            TableMasks::kMaskUseInsideVerticalBorder>
  kAccessor([](const BordersBase& b) -> const BorderBase& { return b.LeftBorder(); },
            InsideVertical);
  return kAccessor;
}

const TableBorderAccessor& TableRightBorderAccessor() {
  static const SideAccessor<TableMasks::kMaskUseRightBorder, CellMasks::kMaskUseRightBorder,
                            TableMasks::kMaskUseInsideVerticalBorder>
  kAccessor([](const BordersBase& b) -> const BorderBase& { return b.RightBorder(); },
            InsideVertical);
  return kAccessor;
}

const TableBorderAccessor& TableTopBorderAccessor() {
  // Edges between rows are inside horizontal borders, so the inside mask and getter change
  // together from those of the left and right sides.
  static const SideAccessor<TableMasks::kMaskUseTopBorder, CellMasks::kMaskUseTopBorder,
                            TableMasks::kMaskUseInsideHorizontalBorder>
  kAccessor([](const BordersBase& b) -> const BorderBase& { return b.TopBorder(); },
            InsideHorizontal);
  return kAccessor;
}

const TableBorderAccessor& TableBottomBorderAccessor() {
  static const SideAccessor<TableMasks::kMaskUseBottomBorder, CellMasks::kMaskUseBottomBorder,
                            TableMasks::kMaskUseInsideHorizontalBorder>
  kAccessor([](const BordersBase& b) -> const BorderBase& { return b.BottomBorder(); },
            InsideHorizontal);
  return kAccessor;
}

// ---------------------------------------------------------------------------------------------
// Cells

ITableCellStyle* TableCell::TableCellStyle() const {
  // A table without a style provider gives null, which GetCellPropertiesSource takes as no cell
  // style before it goes on to the table's style.
  const ITableStyleProvider* provider = Table()->StyleProvider();
  return provider ? provider->GetTableCellStyle(style_index_) : nullptr;
}

// Finds the object to read a property from, not the value: the result answers for the property
// whose bit is `mask`, and another property needs a lookup of its own. Row and table properties
// are not asked, being of another type. If a cell has no own no-wrap bit and its cell style gives
// null for it, a first-row region of the table style that sets it supplies the answer.
const TableCellProperties& TableCell::GetCellPropertiesSource(int32_t mask) const {
  if (properties_->GetUse(mask)) return *properties_;
  if (const ITableCellStyle* cell_style = TableCellStyle())
    if (const TableCellProperties* source = cell_style->GetTableCellProperties(mask))
      return *source;
  const qw::Table& table = *Table();
  // The row and column kinds pick the style's region, so they are worked out only when there is a
  // style to ask.
  if (const ITableStyle* style = table.TableStyle()) {
    const int32_t row_index = RowIndex();
    const int32_t cell_index = IndexInRow();
    if (const TableCellProperties* source =
            style->GetTableCellProperties(mask, table.GetRowTypeByIndex(row_index),
                                          table.GetColumnTypeByIndex(row_index, cell_index)))
      return *source;
  }
  // Returned without testing the bit, so the search has an answer even where no level sets the
  // property.
  return TableDefaultsOf(*PieceTable()).DefaultTableCellProperties();
}

const qw::PreferredWidth& TableCell::PreferredWidth() const {
  return GetCellPropertiesSource(CellMasks::kMaskUsePreferredWidth).PreferredWidth();
}

bool TableCell::NoWrap() const {
  return GetCellPropertiesSource(CellMasks::kMaskUseNoWrap).NoWrap();
}

AlphaColor TableCell::BackgroundColor() const {
  return GetCellPropertiesSource(CellMasks::kMaskUseBackgroundColor).BackgroundColor();
}

AlphaColor TableCell::ForegroundColor() const {
  return GetCellPropertiesSource(CellMasks::kMaskUseForegroundColor).ForegroundColor();
}

ShadingPattern TableCell::Shading() const {
  return GetCellPropertiesSource(CellMasks::kMaskUseShading).Shading();
}

AlphaColor TableCell::GetActualBackgroundColor() const {
  // With solid shading the foreground colour counts as the cell's background. Shading and colour
  // are looked up separately, so they may come from different levels.
  const AlphaColor color =
      Shading() == ShadingPattern::Solid ? ForegroundColor() : BackgroundColor();
  // A zero colour gives way to the one in the table's own properties, read directly and not
  // through the lookup of Table::BackgroundColor.
  return color != kEmptyColor ? color : Table()->TableProperties().BackgroundColor();
}

// A margin can be set both in cell properties and in table properties, whose bits differ, so both
// masks are carried along. The style is asked twice: its region's cell margins come before the row
// and the table, its table-wide margins after them. With 50 on the table itself, a region's cell
// margin of 100 gives 100, while a style's table margin of 100 loses and the result is 50.
const MarginUnitBase& TableCell::GetActualMargin(CellMarginSide side) const {
  const int32_t cell_mask = CellMarginMask(side);
  const int32_t table_mask = TableMarginMask(side);
  if (properties_->GetUse(cell_mask)) return MarginOf(properties_->CellMargins(), side);
  const qw::Table& table = *Table();
  const ITableStyle* style = table.TableStyle();
  const ConditionalRowType row_type = table.GetRowTypeByIndex(RowIndex());
  const ConditionalColumnType column_type = table.GetColumnTypeByIndex(RowIndex(), IndexInRow());
  if (style) {
    if (const TableCellProperties* source =
            style->GetTableCellProperties(cell_mask, row_type, column_type))
      return MarginOf(source->CellMargins(), side);
  }
  if (row_->TablePropertiesException().GetUse(table_mask))
    return MarginOf(row_->TablePropertiesException().CellMargins(), side);
  if (table.TableProperties().GetUse(table_mask))
    return MarginOf(table.TableProperties().CellMargins(), side);
  // The lookup needs somewhere to write inside_border, but a margin has no use for the flag and it
  // is dropped.
  if (style) {
    bool inside_border = false;
    if (const qw::TableProperties* source =
            style->GetTableProperties(table_mask, row_type, column_type, true, inside_border))
      return MarginOf(source->CellMargins(), side);
  }
  // The last level is the document's default cell properties, not its default table properties, so
  // the final value does not depend on a bit.
  return MarginOf(TableDefaultsOf(*PieceTable()).DefaultTableCellProperties().CellMargins(), side);
}

// `is_border_cell` says whether this side of the cell lies on the table's edge. It matters from
// the row's exception on; the cell's own border and the style's cell border apply to outer and
// inner edges alike.
const BorderBase& TableCell::GetActualCellBorder(const TableBorderAccessor& accessor,
                                                 bool is_border_cell) const {
  if (properties_->GetUse(accessor.CellUseMask()))
    return accessor.GetBorder(properties_->Borders());
  const qw::Table& table = *Table();
  const ConditionalRowType row_type = table.GetRowTypeByIndex(RowIndex());
  const ConditionalColumnType column_type = table.GetColumnTypeByIndex(RowIndex(), IndexInRow());
  // A style's cell borders (tcBorders of the whole table or of a region such as the first row)
  // are each cell's own, inner edges too: the rule under a header row is one.
  if (const ITableStyle* style = table.TableStyle()) {
    if (const TableCellProperties* source =
            style->GetTableCellProperties(accessor.CellUseMask(), row_type, column_type))
      return accessor.GetBorder(source->Borders());
  }
  const qw::TableProperties& exception = row_->TablePropertiesException();
  // The outer edge of a table without spacing takes the table's side border; inner edges and
  // every edge of a table with spacing take inside borders.
  const bool outer_edge = is_border_cell && table.CellSpacing().Value() <= 0;
  // In a two-column table without spacing, the left cell's left edge is outer and tests the
  // left-border bit, while its right edge is inner and tests the inside-vertical bit. With a
  // spacing of 30 both edges test the inside bit.
  if (outer_edge && exception.GetUse(accessor.UseMask()))
    return accessor.GetBorder(exception.Borders());
  if (!outer_edge && exception.GetUse(accessor.UseInsideBorderMask()))
    return accessor.GetInsideBorder(exception.Borders());
  // The lookup ends at the document's default table properties, so it always answers.
  bool inside_border = false;
  // The lookup gets outer_edge and not is_border_cell, so that cell spacing counts at the table's
  // and the style's levels as it did for the row's exception.
  const qw::TableProperties& source = table.GetTablePropertiesSource(
      accessor.UseMask(), row_type, column_type, outer_edge, inside_border);
  // An outer edge reads the side border whatever the flag says. For an inner edge the flag filled
  // in by the lookup goes along to GetTableBorder, so the two calls must stay together.
  if (outer_edge) return accessor.GetBorder(source.Borders());
  return accessor.GetTableBorder(source.Borders(), inside_border);
}

const BorderBase& TableCell::GetActualLeftCellBorder() const {
  // The first cell of a row has the table's edge on its left, so that test decides whether the
  // edge can be an outer one. Each method below pairs its side with the matching test in the same
  // way.
  return GetActualCellBorder(TableLeftBorderAccessor(), IsFirstCellInRow());
}

const BorderBase& TableCell::GetActualRightCellBorder() const {
  return GetActualCellBorder(TableRightBorderAccessor(), IsLastCellInRow());
}

const BorderBase& TableCell::GetActualTopCellBorder() const {
  return GetActualCellBorder(TableTopBorderAccessor(), IsFirstRow());
}

const BorderBase& TableCell::GetActualBottomCellBorder() const {
  return GetActualCellBorder(TableBottomBorderAccessor(), IsLastRow());
}

int32_t TableCell::GetMinCellWidth() const {
  // The first term is widened to 64 bits and carries the whole sum with it, so four 32-bit values
  // cannot overflow before the clamp. Margins of 108 and borders of 15 on both sides give 246.
  const int64_t sum = int64_t{GetActualMargin(CellMarginSide::Left).Value()} +
                      GetActualMargin(CellMarginSide::Right).Value() +
                      GetActualRightCellBorder().Width() + GetActualLeftCellBorder().Width();
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// ---------------------------------------------------------------------------------------------
// Rows and tables

const WidthUnit& TableRow::CellSpacing() const {
  // The row's own bit and then that of its exception are tested before the table is asked at all.
  if (properties_->UseCellSpacing()) return properties_->CellSpacing();
  if (table_properties_exception_->UseCellSpacing())
    return table_properties_exception_->CellSpacing();
  const qw::TableProperties& source =
      table_->GetTablePropertiesSource(TablePropertiesOptions::kMaskUseCellSpacing);
  // The address tells where the answer came from: the document's default object means that no
  // nearer table level set a spacing, and the row lookup then decides. This needs the lookup to
  // return the object itself, since a copy would have another address.
  if (&source != &TableDefaultsOf(*PieceTable()).DefaultTableProperties())
    return source.CellSpacing();
  return GetRowPropertiesSource(TableRowPropertiesOptions::kMaskUseCellSpacing).CellSpacing();
}

RichEditTableRowAlignment TableRow::TableRowAlignment() const {
  // Starts with the same two levels as CellSpacing, but here the table's answer is final, with no
  // check for the defaults.
  if (properties_->UseTableRowAlignment()) return properties_->TableRowAlignment();
  if (table_properties_exception_->UseTableAlignment())
    return table_properties_exception_->TableAlignment();
  return table_->TableAlignment();
}

namespace {

// Margins as the row sees them, apart from any cell: the exception first, then the table's lookup.
// TableCell::GetActualMargin also weighs the cell's own margins and the style's cell margins, so
// the two can differ for the same side.
const MarginUnitBase& MarginConsideringException(const TableRow& row, CellMarginSide side) {
  const qw::TableProperties& exception = row.TablePropertiesException();
  if (exception.GetUse(TableMarginMask(side))) return MarginOf(exception.CellMargins(), side);
  const qw::TableProperties& table = row.Table()->GetTablePropertiesSource(TableMarginMask(side));
  return MarginOf(table.CellMargins(), side);
}

}  // namespace

const MarginUnitBase& TableRow::GetLeftCellMarginConsiderExceptions() const {
  return MarginConsideringException(*this, CellMarginSide::Left);
}

const MarginUnitBase& TableRow::GetRightCellMarginConsiderExceptions() const {
  return MarginConsideringException(*this, CellMarginSide::Right);
}

const MarginUnitBase& TableRow::GetTopCellMarginConsiderExceptions() const {
  return MarginConsideringException(*this, CellMarginSide::Top);
}

const MarginUnitBase& TableRow::GetBottomCellMarginConsiderExceptions() const {
  return MarginConsideringException(*this, CellMarginSide::Bottom);
}

const BorderBase& Table::GetActualLeftBorder() const {
  // The bit and the getter must name the same side. The lookup chooses an object because of that
  // bit, and another side of the same object may not be set there. The border methods below keep
  // the same pairing.
  return GetTablePropertiesSource(TableMasks::kMaskUseLeftBorder).Borders().LeftBorder();
}

const BorderBase& Table::GetActualRightBorder() const {
  return GetTablePropertiesSource(TableMasks::kMaskUseRightBorder).Borders().RightBorder();
}

const BorderBase& Table::GetActualTopBorder() const {
  return GetTablePropertiesSource(TableMasks::kMaskUseTopBorder).Borders().TopBorder();
}

const BorderBase& Table::GetActualBottomBorder() const {
  return GetTablePropertiesSource(TableMasks::kMaskUseBottomBorder).Borders().BottomBorder();
}

const BorderBase& Table::GetActualInsideHorizontalBorder() const {
  return GetTablePropertiesSource(TableMasks::kMaskUseInsideHorizontalBorder)
      .Borders()
      .InsideHorizontalBorder();
}

const BorderBase& Table::GetActualInsideVerticalBorder() const {
  return GetTablePropertiesSource(TableMasks::kMaskUseInsideVerticalBorder)
      .Borders()
      .InsideVerticalBorder();
}

const WidthUnit& Table::CellSpacing() const {
  // The table's value without any row's own spacing or exception. GetActualCellBorder relies on it
  // to tell whether an edge can be an outer one.
  return GetTablePropertiesSource(TablePropertiesOptions::kMaskUseCellSpacing).CellSpacing();
}

WidthUnitInfo Table::GetActualPreferredWidth() const {
  const WidthUnitInfo info =
      GetTablePropertiesSource(TablePropertiesOptions::kMaskUsePreferredWidth)
          .PreferredWidth()
          .Info();
  // A width of zero model units is reported as Nil, so callers need not treat it as a real width:
  // {ModelUnits, 0} becomes {Nil, 0}, while {ModelUnits, 5000} passes unchanged.
  if (info.type == WidthUnitType::ModelUnits && info.value == 0)
    return WidthUnitInfo{WidthUnitType::Nil, 0};
  return info;
}

AlphaColor Table::BackgroundColor() const {
  return GetTablePropertiesSource(TablePropertiesOptions::kMaskUseBackgroundColor)
      .BackgroundColor();
}

const qw::TableProperties& Table::GetTablePropertiesSourceForCell(int32_t mask,
                                                                  const TableCell& cell,
                                                                  bool is_border_cell,
                                                                  bool& inside_border) const {
  const int32_t row = cell.RowIndex();
  const int32_t column = cell.IndexInRow();
  // A negative index means that the cell was not found in its row or table. It is then looked up
  // as part of a normal row and column, and the index never reaches the type functions.
  if (row < 0 || column < 0)
    return GetTablePropertiesSource(mask, ConditionalRowType::Normal, ConditionalColumnType::Normal,
                                    is_border_cell, inside_border);
  return GetTablePropertiesSource(mask, GetRowTypeByIndex(row), GetColumnTypeByIndex(row, column),
                                  is_border_cell, inside_border);
}

const qw::TableProperties& Table::GetTablePropertiesSourceForCell(int32_t mask,
                                                                  const TableCell& cell) const {
  // For callers that have no border side in mind: the cell counts as a border cell, and the flag
  // is thrown away.
  bool inside_border = false;
  return GetTablePropertiesSourceForCell(mask, cell, true, inside_border);
}

int32_t Table::GetLayoutMarginValue(const MarginUnitBase& margin) {
  // The number of a margin in another unit type is not a length in model units, so it counts as
  // zero: 50 in ModelUnits gives 50, 50 in any other type gives 0.
  return margin.Type() == WidthUnitType::ModelUnits ? margin.Value() : 0;
}

}  // namespace qw
