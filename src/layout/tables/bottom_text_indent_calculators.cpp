/*
 * Works out the height that the line between two table rows takes up, measured in model units and
 * handed back in layout units. CreateCalculator checks the separator index and picks the variant:
 * one for rows with cell spacing, and without spacing one for separators that have a row below and
 * one for the separator after the last row. CalculateBottomTextIndent then runs that variant's
 * core step and converts its result. Separator i lies above row i, so a table of n rows has
 * separators 0 to n.
 */
#include "layout/tables/bottom_text_indent_calculators.h"

#include <algorithm>

#include "base/exception.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"

namespace qw {
namespace {

// A width of another unit type counts as 0 here, not as an error.
int32_t ModelUnitsValue(const WidthUnit& unit) {
  return unit.Type() == WidthUnitType::ModelUnits ? unit.Value() : 0;
}

// An outer table border that draws nothing takes no room.
int32_t OuterBorderWidth(const BorderBase& border) {
  const BorderLineStyle style = border.Style();
  if (style == BorderLineStyle::Nil || style == BorderLineStyle::None ||
      style == BorderLineStyle::Disabled)
    return 0;
  return TableBorderCalculator().GetActualWidth(border);
}

}  // namespace

// The stored spacing counts twice, so 15 gives 30. The product is formed in 64 bits and then
// clamped, so a huge value cannot wrap to a negative one and be taken for no spacing.
int32_t GetActualCellSpacing(const TableRow& row) {
  return ClampToInt32(int64_t{ModelUnitsValue(row.CellSpacing())} * 2);
}

// Only the row index is clamped: for separator 3 of a 3-row table it is 2, while the separator
// index stays 3 so that the last separator can still be told apart.
BottomTextIndentCalculatorBase::BottomTextIndentCalculatorBase(
    const DocumentModelUnitToLayoutUnitConverter& converter, const Table& table,
    int32_t row_separator_index)
    : converter_(converter),
      table_(table),
      row_index_(std::min(row_separator_index, table.Rows().Count() - 1)),
      row_separator_index_(row_separator_index) {}

std::unique_ptr<BottomTextIndentCalculatorBase> BottomTextIndentCalculatorBase::CreateCalculator(
    const DocumentModelUnitToLayoutUnitConverter& converter, const Table& table,
    int32_t row_separator_index) {
  // Must come before the row lookup: with no rows the clamped index would be -1.
  const int32_t row_count = table.Rows().Count();
  if (row_count == 0 || row_separator_index < 0 || row_separator_index > row_count)
    ThrowInternalException();
  const TableRow& row = *table.Rows().GetItem(std::min(row_separator_index, row_count - 1));
  // The row below the separator decides, or the last row for the final separator; the spacing of
  // the row above is not looked at.
  if (GetActualCellSpacing(row) > 0)
    return std::make_unique<SpacingBottomTextIndentCalculator>(converter, table,
                                                               row_separator_index);
  if (row_separator_index < row_count)
    return std::make_unique<NoSpacingBottomTextIndentCalculator>(converter, table,
                                                                 row_separator_index);
  return std::make_unique<NoSpacingLastAnchorBottomTextIndentCalculator>(converter, table,
                                                                         row_separator_index);
}

const TableRow& BottomTextIndentCalculatorBase::GetCalculatorRow() const {
  return *table_.Rows().GetItem(row_index_);
}

// `borders` is an output: the variants without spacing fill it with the borders they measured, the
// spacing variant empties it.
int32_t BottomTextIndentCalculatorBase::CalculateBottomTextIndent(
    std::optional<HorizontalCellBordersInfoList>& borders) const {
  return converter_.ToLayoutUnits(CalculateBottomTextIndentCore(borders));
}

int32_t NoSpacingBottomTextIndentCalculator::CalculateBottomTextIndentCore(
    std::optional<HorizontalCellBordersInfoList>& borders) const {
  borders = GetHorizontalBorders();
  int32_t result = 0;
  // The pieces lie side by side on one line, so the tallest counts, not the sum: indents of 15 and
  // 20 give 20. No pieces give 0.
  for (const HorizontalCellBordersInfo& info : *borders)
    if (!IsMergedBorderPiece(info)) result = std::max(result, CalculateBorderIndent(info));
  return result;
}

HorizontalCellBordersInfoList NoSpacingBottomTextIndentCalculator::GetHorizontalBorders() const {
  return TableCellHorizontalBorderCalculator(GetTable()).GetTopBorders(GetCalculatorRow());
}

// Without a cell below, the border width alone counts.
int32_t NoSpacingBottomTextIndentCalculator::CalculateBorderIndent(
    const HorizontalCellBordersInfo& info) const {
  int64_t result = TableBorderCalculator().GetActualWidth(info.Border());
  if (const TableCell* below = info.BelowCell())
    result += ModelUnitsValue(below->GetActualTopMargin());
  return ClampToInt32(result);
}

HorizontalCellBordersInfoList NoSpacingLastAnchorBottomTextIndentCalculator::GetHorizontalBorders()
    const {
  return TableCellHorizontalBorderCalculator(GetTable()).GetBottomBorders(*GetTable().LastRow());
}

// Measures the bottom border of the cell above, not the piece's own border, and adds no margin
// since no row follows.
int32_t NoSpacingLastAnchorBottomTextIndentCalculator::CalculateBorderIndent(
    const HorizontalCellBordersInfo& info) const {
  const TableCell* above = info.AboveCell();
  return above ? TableBorderCalculator().GetActualWidth(above->GetActualBottomCellBorder()) : 0;
}

int32_t SpacingBottomTextIndentCalculator::CalculateBottomTextIndentCore(
    std::optional<HorizontalCellBordersInfoList>& borders) const {
  borders.reset();
  // With a bottom border of 10 above, a top border of 10 plus margin 5 below, and a spacing of 30,
  // the result is 55.
  const int64_t result = int64_t{GetRowBottomBorderWidth(RowSeparatorIndex() - 1)} +
                         GetRowTopIndent(RowSeparatorIndex()) +
                         GetActualCellSpacing(GetCalculatorRow());
  return ClampToInt32(result);
}

int32_t SpacingBottomTextIndentCalculator::GetRowBottomBorderWidth(int32_t row_index) const {
  // Separator 0 asks for row -1; the table's own top border stands in for the row above.
  if (row_index < 0) return OuterBorderWidth(GetTable().GetActualTopBorder());
  const TableRow& row = *GetTable().Rows().GetItem(row_index);
  const TableBorderCalculator calculator;
  int32_t result = 0;
  for (int32_t i = 0; i < row.CellCount(); ++i)
    result =
        std::max(result, calculator.GetActualWidth(row.GetCell(i)->GetActualBottomCellBorder()));
  return result;
}

int32_t SpacingBottomTextIndentCalculator::GetRowTopIndent(int32_t row_index) const {
  // The last separator has no row below, so the table's bottom border takes its place.
  if (row_index >= GetTable().Rows().Count())
    return OuterBorderWidth(GetTable().GetActualBottomBorder());
  const TableRow& row = *GetTable().Rows().GetItem(row_index);
  const TableBorderCalculator calculator;
  int32_t result = 0;
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    const TableCell& cell = *row.GetCell(i);
    // Border and margin are added per cell before the maximum is taken: cells with 10 + 0 and 2 +
    // 5 give 10, not 15.
    const int64_t indent = int64_t{calculator.GetActualWidth(cell.GetActualTopCellBorder())} +
                           ModelUnitsValue(cell.GetActualTopMargin());
    result = std::max(result, ClampToInt32(indent));
  }
  return result;
}

}  // namespace qw
