/*
 * Works out where each border segment lies and which border it draws. ExportTo is the common path:
 * it asks the concrete segment for its rectangle within the table piece and hands segment and
 * rectangle to the exporter. Segments of rows without cell spacing take their place from column
 * edges and row anchors; those of spaced rows take it from the row's rectangle or the cell's
 * bounds. Bounds are computed on each call, so anchors and cells must be placed before export,
 * while the border itself is copied when the segment is built.
 */
#include "layout/tables/table_border_view_infos.h"

#include "layout/boxes/layout_visitors.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/formatting/border_properties.h"
#include "model/tables/table.h"

namespace qw {

namespace {

// The table's story names its model at the lower tier, which keeps the unit converters.
const DocumentModelUnitToLayoutUnitConverter& ConverterOf(const Table& table) {
  const CustomPieceTable& story = *table.PieceTable();
  return story.DocumentModel()->ToDocumentLayoutUnitConverter();
}

}  // namespace

void TableBorderViewInfoBase::ExportTo(const TableViewInfo& table_view_info,
                                       IDocumentLayoutExporter& exporter) {
  exporter.ExportTableBorder(*this, GetBounds(table_view_info));
}

// Gives a flat line at the anchor, with top equal to bottom, so the border's thickness is not in
// the rectangle. The end column is inclusive: a piece over columns 1 to 2 runs from the left of 1
// to the right of 2.
Rect TableCellHorizontalBorderViewInfo::GetBounds(const TableViewInfo& table_view_info) const {
  Rect result;
  result.top = result.bottom = anchor_.VerticalPosition();
  result.left = table_view_info.GetColumnLeft(border_info_.StartColumnIndex());
  result.right = table_view_info.GetColumnRight(border_info_.EndColumnIndex());
  return result;
}

TableCellVerticalBorderViewInfo::TableCellVerticalBorderViewInfo(
    TableRowViewInfoBase& row, const BorderInfo* border, int32_t layout_border_index,
    int32_t model_border_index, const DocumentModelUnitToLayoutUnitConverter& converter)
    : converter_(converter),
      row_(row),
      layout_border_index_(layout_border_index),
      model_border_index_(model_border_index) {
  // With a null border the optional stays empty and Border() returns null, yet the segment keeps
  // its place and corners.
  if (border) border_ = *border;
}

Rect TableCellVerticalBorderViewInfo::GetBounds(const TableViewInfo& table_view_info) const {
  Rect result;
  // The layout index picks the position; the model index plays no part here.
  result.left = result.right = table_view_info.GetVerticalBorderPosition(layout_border_index_);
  const TableCellVerticalAnchor* top = row_.TopAnchor();
  const TableCellVerticalAnchor* bottom = row_.BottomAnchor();
  result.top = top ? top->VerticalPosition() : 0;
  // Without a bottom anchor the line shrinks to zero height at its top.
  result.bottom = bottom ? bottom->VerticalPosition() : result.top;
  return result;
}

const DocumentModelUnitToLayoutUnitConverter& TableBorderWithSpacingViewInfoBase::Converter()
    const {
  return ConverterOf(*row_.Row().Table());
}

TableViewInfo& TableBorderWithSpacingViewInfoBase::GetTableViewInfo() const {
  return row_.GetTableViewInfo();
}

// With spacing 20, a first cell at 100 and a last cell at 300 that is 150 wide, the row spans 80
// to 470. Anchors at 500 and 700 give 510 to 710 when there are equally spaced rows above and
// below, and 500 to 720 when the row stands alone.
Rect TableBorderWithSpacingViewInfoBase::RowRectangle() const {
  const int32_t a = row_.LayoutCellSpacing();
  Rect result;
  if (const TableCellViewInfo* first = row_.Cells().First()) result.left = first->Left() - a;
  if (const TableCellViewInfo* last = row_.Cells().Last())
    result.right = last->Left() + last->Width() + a;
  const TableCellVerticalAnchor* top = row_.TopAnchor();
  const TableCellVerticalAnchor* bottom = row_.BottomAnchor();
  result.top = top ? top->VerticalPosition() : 0;
  // The gap above was set by the previous row, so its spacing is halved here, not this row's.
  // HasCellSpacing() must be checked first, since the cast is valid only for a spaced row.
  const TableRowViewInfoBase* previous = row_.Previous();
  if (previous && previous->HasCellSpacing())
    result.top +=
        static_cast<const TableRowViewInfoWithCellSpacing*>(previous)->LayoutCellSpacing() / 2;
  result.bottom = (bottom ? bottom->VerticalPosition() : result.top) + a;
  // A following row takes the other half of the gap; the last row keeps all of it. Subtracting a /
  // 2 leaves the odd unit with this row.
  if (row_.Next()) result.bottom -= a / 2;
  return result;
}

// All four outer borders come from the table view's actual borders, not from the row or its cells.
LeftTableBorderWithSpacingViewInfo::LeftTableBorderWithSpacingViewInfo(
    TableRowViewInfoWithCellSpacing& row)
    : TableBorderWithSpacingViewInfoBase(row, row.GetTableViewInfo().GetActualLeftBorder().Info()) {
}

RightTableBorderWithSpacingViewInfo::RightTableBorderWithSpacingViewInfo(
    TableRowViewInfoWithCellSpacing& row)
    : TableBorderWithSpacingViewInfoBase(row,
                                         row.GetTableViewInfo().GetActualRightBorder().Info()) {}

TopTableBorderWithSpacingViewInfo::TopTableBorderWithSpacingViewInfo(
    TableRowViewInfoWithCellSpacing& row)
    : TableBorderWithSpacingViewInfoBase(row, row.GetTableViewInfo().GetActualTopBorder().Info()) {}

BottomTableBorderWithSpacingViewInfo::BottomTableBorderWithSpacingViewInfo(
    TableRowViewInfoWithCellSpacing& row)
    : TableBorderWithSpacingViewInfoBase(row,
                                         row.GetTableViewInfo().GetActualBottomBorder().Info()) {}

// Only left and right are kept from the row's rectangle; the height comes from the top anchor of
// the table piece.
Rect TopTableBorderWithSpacingViewInfo::GetBounds(const TableViewInfo& table_view_info) const {
  Rect result = RowRectangle();
  const TableCellVerticalAnchor* top = table_view_info.TopAnchor();
  result.top = result.bottom = top ? top->VerticalPosition() : 0;
  return result;
}

Rect BottomTableBorderWithSpacingViewInfo::GetBounds(const TableViewInfo& table_view_info) const {
  Rect result = RowRectangle();
  const TableCellVerticalAnchor* bottom = table_view_info.BottomAnchor();
  // The outer border lies a full spacing below the last anchor: 700 with spacing 20 gives 720, the
  // same bottom RowRectangle gives for a last row.
  result.top = result.bottom =
      (bottom ? bottom->VerticalPosition() : 0) + RowViewInfo().LayoutCellSpacing();
  return result;
}

const DocumentModelUnitToLayoutUnitConverter& TableCellBorderViewInfoBase::Converter() const {
  return ConverterOf(*source_cell_.Cell().Table());
}

// All four sides of a cell share this rectangle, so BorderType() is what tells which edge is
// meant.
Rect TableCellBorderViewInfoBase::GetBounds(const TableViewInfo& table_view_info) const {
  return table_view_info.GetCellBounds(source_cell_);
}

LeftTableCellBorderViewInfo::LeftTableCellBorderViewInfo(TableCellViewInfo& source_cell)
    : TableCellVerticalBorderViewInfoBase(source_cell, source_cell.LeftBorder().Info()) {}

RightTableCellBorderViewInfo::RightTableCellBorderViewInfo(TableCellViewInfo& source_cell)
    : TableCellVerticalBorderViewInfoBase(source_cell, source_cell.RightBorder().Info()) {}

TopTableCellBorderViewInfo::TopTableCellBorderViewInfo(TableCellViewInfo& source_cell)
    : TableCellHorizontalBorderViewInfoBase(source_cell, source_cell.TopBorder().Info()) {}

BottomTableCellBorderViewInfo::BottomTableCellBorderViewInfo(TableCellViewInfo& source_cell)
    : TableCellHorizontalBorderViewInfoBase(source_cell, source_cell.BottomBorder().Info()) {}

}  // namespace qw
