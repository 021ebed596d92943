/*
 * Shifts the content of table cells down to match their vertical alignment. For each cell the
 * extent of its text rows and inner tables is measured, the offset is derived from the free height
 * between the cell's anchors, and rows and inner tables move by the difference. The content's
 * first top is remembered in the cell, so a repeated run does not add up shifts.
 */
#include "layout/tables/table_cell_vertical_alignment.h"

#include <algorithm>
#include <vector>

#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/formatting/table_cell_properties.h"
#include "model/tables/table.h"

namespace qw {
namespace {

VerticalAlignment CellVerticalAlignment(const TableCell& cell) {
  return cell.GetCellPropertiesSource(TableCellPropertiesOptions::kMaskUseVerticalAlignment)
      .VerticalAlignment();
}

}  // namespace

// Only top and bottom carry meaning. The result is the union of text rows and inner tables, or
// nothing when the cell has neither in this column.
std::optional<Rect> CalculateCellContentVerticalBounds(const TableCellViewInfo& cell,
                                                       Column& column) {
  Rect rows;
  bool has_rows = false;
  const int32_t first = cell.GetFirstRowIndex(column);
  const int32_t last = cell.GetLastRowIndex(column);
  if (first >= 0 && last >= first) {
    rows.top = column.Rows().GetItem(first)->Bounds().top;
    rows.bottom = column.Rows().GetItem(last)->Bounds().bottom;
    has_rows = true;
  }
  Rect tables;
  bool has_tables = false;
  auto& inner = const_cast<TableCellViewInfo&>(cell).InnerTables();
  if (!inner.IsEmpty()) {
    const TableCellVerticalAnchor* top = inner.First()->Anchors().First();
    const TableCellVerticalAnchor* bottom = inner.Last()->Anchors().Last();
    if (top && bottom) {
      tables.top = top->VerticalPosition();
      tables.bottom = bottom->VerticalPosition() + bottom->BottomTextIndent();
      has_tables = true;
    }
  }
  if (!has_tables) return has_rows ? std::optional<Rect>(rows) : std::nullopt;
  if (!has_rows) return tables;
  return Rect{0, std::min(rows.top, tables.top), 0, std::max(rows.bottom, tables.bottom)};
}

// With anchors at 100 and 500 and text indents of 15 below the first and 10 above the second, 375
// is available. Content 175 high leaves 200: centred content moves 100, bottom content 200.
int32_t CalculateContentOffset(const TableCellViewInfo& cell, int32_t content_height) {
  const TableViewInfo& piece = cell.GetTableViewInfo();
  const TableCellVerticalAnchor* top = piece.Anchors().GetItem(cell.TopAnchorIndex());
  const TableCellVerticalAnchor* bottom = piece.Anchors().GetItem(cell.BottomAnchorIndex());
  if (!top || !bottom) return 0;
  const int64_t available = int64_t{bottom->VerticalPosition()} - bottom->TopTextIndent() -
                            top->VerticalPosition() - top->BottomTextIndent();
  const int64_t room = available - content_height;
  switch (CellVerticalAlignment(cell.Cell())) {
    case VerticalAlignment::Center:
      // Content taller than the cell gives negative room, and the clamp keeps it at the top
      // instead of pushing it upwards.
      return static_cast<int32_t>(std::clamp<int64_t>(room / 2, 0, INT32_MAX));
    case VerticalAlignment::Bottom:
      return static_cast<int32_t>(std::clamp<int64_t>(room, 0, INT32_MAX));
    default:
      return 0;
  }
}

void ApplyTableCellsVerticalContentAlignment(TableViewInfoCollection& tables, Column& column) {
  for (const Ref<TableViewInfo>& table : tables) {
    for (const Ref<TableCellViewInfo>& cell : table->Cells()) {
      if (cell->IsStartOnPreviousTableViewInfo()) continue;
      const int32_t first = cell->GetFirstRowIndex(column);
      const int32_t last = cell->GetLastRowIndex(column);
      if (first < 0 || last < 0) continue;
      const std::optional<Rect> found = CalculateCellContentVerticalBounds(*cell, column);
      if (!found) continue;
      const Rect& content = *found;
      // INT32_MIN marks a top not yet recorded, so this must run before the first shift.
      if (cell->InitialContentTop() == INT32_MIN) cell->SetInitialContentTop(content.top);
      // With a first top of 115 and an offset of 100, the first run moves by 100. On the next run
      // the top is 215, and 100 + 115 - 215 gives 0.
      const int64_t delta = int64_t{CalculateContentOffset(*cell, content.Height())} +
                            cell->InitialContentTop() - content.top;
      if (delta == 0) continue;
      const auto dy = static_cast<int32_t>(std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX));
      for (int32_t i = first; i <= last && i < column.Rows().Count(); ++i)
        column.Rows().GetItem(i)->MoveVertically(dy);
      // Inner tables move by the same amount, so they keep their place relative to the cell's
      // text.
      for (const Ref<TableViewInfo>& inner : cell->InnerTables())
        inner->MoveVerticallyRecursive(dy);
    }
  }
}

}  // namespace qw
