// The final pass's share for tables: the content of a cell aligned to its centre or bottom moves
// down within the room its separators leave. The first pass's content top is kept in the cell
// piece, so a second pass leaves the content where the first put it.
#pragma once

#include <cstdint>
#include <optional>

#include "model/core/geometry.h"

namespace qw {

class Column;
class TableCellViewInfo;
class TableViewInfoCollection;

// The span of the cell's text rows in the column and of its nested tables; empty when it has
// neither.
[[nodiscard]] std::optional<Rect> CalculateCellContentVerticalBounds(const TableCellViewInfo& cell,
                                                                     Column& column);
// How far content of the given height moves down in the cell: half the free room for a centred
// cell, all of it for a bottom-aligned one, never less than 0.
int32_t CalculateContentOffset(const TableCellViewInfo& cell, int32_t content_height);
void ApplyTableCellsVerticalContentAlignment(TableViewInfoCollection& tables, Column& column);

}  // namespace qw
