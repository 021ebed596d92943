#include "layout/tables/table_cell_vertical_anchor.h"

#include <algorithm>

#include "base/exception.h"
#include "layout/boxes/box_lists.h"
#include "layout/tables/table_view_infos.h"
#include "model/formatting/border_properties.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"

namespace qw {

std::unique_ptr<TableCellVerticalAnchor> TableCellVerticalAnchor::CloneWithNewVerticalPosition(
    int32_t new_vertical_position) const {
  auto result = std::make_unique<TableCellVerticalAnchor>(new_vertical_position,
                                                          bottom_text_indent_, cell_borders_);
  result->SetTopTextIndent(top_text_indent_);
  return result;
}

TableCellVerticalAnchor* TableCellVerticalAnchorCollection::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return anchors_[static_cast<size_t>(index)].get();
}

void TableCellVerticalAnchorCollection::SetItem(int32_t index,
                                                std::unique_ptr<TableCellVerticalAnchor> value) {
  if (index < 0) ThrowInternalException();
  if (index >= Count()) anchors_.resize(static_cast<size_t>(index) + 1);
  anchors_[static_cast<size_t>(index)] = std::move(value);
}

void TableCellVerticalAnchorCollection::RemoveAnchors(int32_t start_anchor_index,
                                                      int32_t anchor_count) {
  const int64_t end = std::min<int64_t>(int64_t{start_anchor_index} + anchor_count, Count());
  const int64_t start = std::max(start_anchor_index, 0);
  if (end <= start) return;
  anchors_.erase(anchors_.begin() + start, anchors_.begin() + end);
}

void TableCellVerticalAnchorCollection::ShiftForward(int32_t from, int32_t delta) {
  if (delta <= 0) return;
  from = std::clamp(from, 0, Count());
  anchors_.resize(anchors_.size() + static_cast<size_t>(delta));
  std::move_backward(anchors_.begin() + from, anchors_.end() - delta, anchors_.end());
}

int32_t TableCellVerticalAnchorCollection::GetAnchorIndex(int32_t logical_vertical_point) const {
  const TableCellVerticalAnchorYComparable comparable{logical_vertical_point};
  const SearchResult result = BinarySearchIndex(Count(), [&](int32_t i) {
    const TableCellVerticalAnchor* anchor = anchors_[static_cast<size_t>(i)].get();
    // Empty entries only exist while rows are being laid out; they sort as the place before.
    return anchor ? comparable.CompareTo(*anchor) : -1;
  });
  if (result.found) return result.index;
  return std::min(result.index - 1, Count() - 1);
}

void TableCellVerticalAnchorCollection::MoveVertically(int32_t delta_y) {
  for (auto& anchor : anchors_)
    if (anchor) anchor->MoveVertically(delta_y);
}

int32_t TableCellVerticalAnchorYComparable::CompareTo(const TableCellVerticalAnchor& anchor) const {
  if (pos < anchor.VerticalPosition()) return 1;
  if (pos > anchor.VerticalPosition()) return -1;
  return 0;
}

int32_t TableRowAnchorComparable::CompareTo(const TableRowViewInfoBase& row) const {
  const TableCellVerticalAnchor* top = row.TopAnchor();
  const TableCellVerticalAnchor* bottom_anchor = row.BottomAnchor();
  if (!top || !bottom_anchor) return 1;
  if (pos < top->VerticalPosition()) return 1;
  int32_t bottom = bottom_anchor->VerticalPosition();
  if (&row == last_row) bottom += bottom_anchor->BottomTextIndent();
  if (pos > bottom) return -1;
  return 0;
}

int32_t TableCellAnchorComparable::CompareTo(const TableCellViewInfo& cell) const {
  if (pos < cell.Left()) return 1;
  if (pos > cell.Left() + cell.Width()) return -1;
  return 0;
}

namespace {

// Walks the cells of a row by layout grid column; a missing row is at its end from the start.
class CellIterator {
 public:
  explicit CellIterator(const TableRow* row) : row_(row) {}
  bool EndOfRow() const { return !row_ || index_ >= row_->CellCount(); }
  TableCell* CurrentCell() const {
    return EndOfRow() || index_ < 0 ? nullptr : row_->GetCell(index_);
  }
  int32_t Start() const { return start_; }
  int32_t End() const { return end_; }
  bool MoveNextCell() {
    if (EndOfRow()) return false;
    start_ = index_ < 0 ? row_->LayoutProperties().grid_before : ClampToInt32(int64_t{end_} + 1);
    ++index_;
    if (index_ < row_->CellCount()) {
      const int64_t span = row_->GetCell(index_)->LayoutProperties().column_span;
      end_ = ClampToInt32(int64_t{start_} + std::max<int64_t>(span, 1) - 1);
    } else {
      end_ = start_;
    }
    return true;
  }
  // Keeps a cell current until its end column is passed, so a cell spanning several stretches is
  // reported in each.
  void SetStartColumnIndex(int32_t start) {
    while (!EndOfRow() && end_ < start)
      if (!MoveNextCell()) return;
    start_ = start;
  }

 private:
  const TableRow* row_;
  int32_t index_ = -1;
  int32_t start_ = -1;
  int32_t end_ = -1;
};

}  // namespace

bool IsVerticallyMerged(const TableCell* above, const TableCell* below) {
  return above && below && above->VerticalMerging() != MergingState::None &&
         below->VerticalMerging() == MergingState::Continue;
}

HorizontalCellBordersInfoList TableCellHorizontalBorderCalculator::GetTopBorders(
    const TableRow& row) const {
  return CalculateSeparatorBorders(row.IndexInTable());
}

HorizontalCellBordersInfoList TableCellHorizontalBorderCalculator::GetBottomBorders(
    const TableRow& row) const {
  return CalculateSeparatorBorders(row.IndexInTable() + 1);
}

HorizontalCellBordersInfoList TableCellHorizontalBorderCalculator::CalculateSeparatorBorders(
    int32_t row_separator_index) const {
  const int32_t row_count = table_.Rows().Count();
  const TableRow* above = row_separator_index > 0 && row_separator_index <= row_count
                              ? table_.Rows().GetItem(row_separator_index - 1)
                              : nullptr;
  const TableRow* below = row_separator_index >= 0 && row_separator_index < row_count
                              ? table_.Rows().GetItem(row_separator_index)
                              : nullptr;
  if (!above && !below) ThrowInternalException();
  CellIterator above_cells(above);
  CellIterator below_cells(below);
  above_cells.MoveNextCell();
  below_cells.MoveNextCell();
  const TableBorderCalculator calculator;
  HorizontalCellBordersInfoList result;
  // Every step consumes at least one grid column of one row, so the loop ends with the rows.
  while (!above_cells.EndOfRow() || !below_cells.EndOfRow()) {
    TableCell* above_cell = nullptr;
    TableCell* below_cell = nullptr;
    int32_t start = 0;
    int32_t end = 0;
    if (above_cells.EndOfRow()) {
      below_cell = below_cells.CurrentCell();
      start = below_cells.Start();
      end = below_cells.End();
    } else if (below_cells.EndOfRow()) {
      above_cell = above_cells.CurrentCell();
      start = above_cells.Start();
      end = above_cells.End();
    } else {
      const int32_t a = above_cells.Start();
      const int32_t b = below_cells.Start();
      if (a < b) {
        above_cell = above_cells.CurrentCell();
        start = a;
        end = std::min(b - 1, above_cells.End());
      } else if (b < a) {
        below_cell = below_cells.CurrentCell();
        start = b;
        end = std::min(a - 1, below_cells.End());
      } else {
        above_cell = above_cells.CurrentCell();
        below_cell = below_cells.CurrentCell();
        start = a;
        end = std::min(above_cells.End(), below_cells.End());
      }
    }
    const int32_t next = ClampToInt32(int64_t{end} + 1);
    if (above_cell) above_cells.SetStartColumnIndex(next);
    if (below_cell) below_cells.SetStartColumnIndex(next);
    if (IsVerticallyMerged(above_cell, below_cell)) {
      result.push_back(
          HorizontalCellBordersInfo::Create(above_cell, below_cell, BorderInfo(), start, end));
      continue;
    }
    // The winning border of the two; a side without a cell leaves the other's own border.
    const BorderInfo* above_border =
        above_cell ? &above_cell->GetActualBottomCellBorder().Info() : nullptr;
    const BorderInfo* below_border =
        below_cell ? &below_cell->GetActualTopCellBorder().Info() : nullptr;
    const BorderInfo* winner =
        calculator.GetVerticalBorderSource(&table_, above_border, below_border);
    result.push_back(HorizontalCellBordersInfo::Create(
        above_cell, below_cell, winner ? *winner : BorderInfo(), start, end));
  }
  return result;
}

}  // namespace qw
