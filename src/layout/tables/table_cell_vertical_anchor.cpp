/*
 * Keeps the row separators of a laid-out table piece, compares points with anchors, rows and
 * cells, and works out which border runs along each stretch of a separator.
 * CalculateSeparatorBorders gives the rows on both sides to TableCellBorderIterator and turns each
 * stretch into one result entry: a border-less one inside a vertical merge, otherwise the one
 * ResolveBorder picks. The iterator's Current methods describe the stretch set by the last
 * MoveNext, so they are read after it has returned true. Anchor collections may hold empty
 * entries, which their methods have to tolerate.
 */
#include "layout/tables/table_cell_vertical_anchor.h"

#include <algorithm>

#include "base/exception.h"
#include "layout/boxes/box_lists.h"
#include "layout/tables/table_cell_iterators.h"
#include "layout/tables/table_view_infos.h"
#include "model/formatting/border_properties.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"

namespace qw {

std::unique_ptr<TableCellVerticalAnchor> TableCellVerticalAnchor::CloneWithNewVerticalPosition(
    int32_t new_vertical_position) const {
  auto result = std::make_unique<TableCellVerticalAnchor>(new_vertical_position,
                                                          bottom_text_indent_, cell_borders_);
  // Neither constructor takes the top indent; without this line the copy would keep the default of
  // 0.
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
  // Growing fills the slots in between with null: setting index 5 in a collection of 2 leaves
  // entries 2 to 4 empty.
  if (index >= Count()) anchors_.resize(static_cast<size_t>(index) + 1);
  anchors_[static_cast<size_t>(index)] = std::move(value);
}

void TableCellVerticalAnchorCollection::RemoveAnchors(int32_t start_anchor_index,
                                                      int32_t anchor_count) {
  // The end is counted from the start as given, before that is raised to 0, so start -2 with count
  // 5 removes entries 0 to 2. The 64-bit sum cannot overflow.
  const int64_t end = std::min<int64_t>(int64_t{start_anchor_index} + anchor_count, Count());
  const int64_t start = std::max(start_anchor_index, 0);
  if (end <= start) return;
  anchors_.erase(anchors_.begin() + start, anchors_.begin() + end);
}

void TableCellVerticalAnchorCollection::ShiftForward(int32_t from, int32_t delta) {
  if (delta <= 0) return;
  from = std::clamp(from, 0, Count());
  anchors_.resize(anchors_.size() + static_cast<size_t>(delta));
  // Working from the back keeps entries from being overwritten before they have moved. With 4
  // anchors, from 1 and delta 2, entries 1 to 3 land at 3 to 5, and slots 1 and 2 are left null.
  std::move_backward(anchors_.begin() + from, anchors_.end() - delta, anchors_.end());
}

int32_t TableCellVerticalAnchorCollection::GetAnchorIndex(int32_t logical_vertical_point) const {
  const TableCellVerticalAnchorYComparable comparable{logical_vertical_point};
  const BinarySearchResult result = BinarySearchIndex(Count(), [&](int32_t i) {
    const TableCellVerticalAnchor* anchor = anchors_[static_cast<size_t>(i)].get();
    // Empty entries only exist while rows are being laid out; they sort as the place before.
    return anchor ? comparable.CompareTo(*anchor) : -1;
  });
  if (result.found) return result.index;
  // Without an exact hit the anchor before the insertion place counts. With anchors at 0, 100 and
  // 250, point 120 gives 1, point -5 gives -1 and point 400 gives 2.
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
  // A row that lacks either anchor has no known extent and sorts as lying after the point.
  if (!top || !bottom_anchor) return 1;
  if (pos < top->VerticalPosition()) return 1;
  int32_t bottom = bottom_anchor->VerticalPosition();
  if (&row == last_row) bottom += bottom_anchor->BottomTextIndent();
  if (pos > bottom) return -1;
  return 0;
}

// Both edges belong to the cell: with left 100 and width 50, points 100 to 150 give 0, so a
// neighbour starting at 150 matches there too.
int32_t TableCellAnchorComparable::CompareTo(const TableCellViewInfo& cell) const {
  if (pos < cell.Left()) return 1;
  if (pos > cell.Left() + cell.Width()) return -1;
  return 0;
}

namespace {}  // namespace

// The upper cell may start the merge or continue it, but the lower one must continue it: a Restart
// below opens a new merge. A missing cell on either side means no merge.
bool IsVerticallyMerged(const TableCell* above, const TableCell* below) {
  return above && below && above->VerticalMerging() != MergingState::None &&
         below->VerticalMerging() == MergingState::Continue;
}

namespace {

// An iterator without cells stands in for a missing row, so MoveNext needs no null checks on its
// rows.
std::unique_ptr<TableCellIteratorBase> IteratorOf(const TableRow* row) {
  if (row) return std::make_unique<TableCellIterator>(*row);
  return std::make_unique<TableCellEmptyIterator>();
}

}  // namespace

TableCellBorderIterator::TableCellBorderIterator(const TableRow* above_row,
                                                 const TableRow* below_row)
    : above_row_iterator_(IteratorOf(above_row)),
      below_row_iterator_(IteratorOf(below_row)),
      // Every stretch ends at a cell edge of one of the rows, so there are never more stretches
      // than cells; the budget only matters for grid columns at the end of the integer range.
      budget_(int64_t{above_row ? above_row->CellCount() : 0} +
              (below_row ? below_row->CellCount() : 0) + 2) {
  if (!above_row && !below_row) ThrowInternalException();
  above_row_iterator_->MoveNextCell();
  below_row_iterator_->MoveNextCell();
}

// Defined here because the header just forward-declares TableCellIteratorBase, and unique_ptr
// needs the complete type to delete it.
TableCellBorderIterator::~TableCellBorderIterator() = default;

bool TableCellBorderIterator::MoveNext() {
  TableCellIteratorBase& above = *above_row_iterator_;
  TableCellIteratorBase& below = *below_row_iterator_;
  if ((above.EndOfRow() && below.EndOfRow()) || budget_-- <= 0) return false;
  current_cell_above_ = nullptr;
  current_cell_below_ = nullptr;
  if (above.EndOfRow()) {
    current_cell_below_ = below.CurrentCell();
    current_start_column_index_ = below.CurrentStartColumnIndex();
    current_end_column_index_ = below.CurrentEndColumnIndex();
  } else if (below.EndOfRow()) {
    current_cell_above_ = above.CurrentCell();
    current_start_column_index_ = above.CurrentStartColumnIndex();
    current_end_column_index_ = above.CurrentEndColumnIndex();
  } else {
    const int32_t a = above.CurrentStartColumnIndex();
    const int32_t b = below.CurrentStartColumnIndex();
    // The cell that starts further left stands alone up to the column before the other one. With
    // above at columns 0 to 3 and below at 2 to 5, the first stretch is 0 to 1 with above alone,
    // the second 2 to 3 with both.
    if (a < b) {
      current_cell_above_ = above.CurrentCell();
      current_start_column_index_ = a;
      current_end_column_index_ = std::min(b - 1, above.CurrentEndColumnIndex());
    } else if (b < a) {
      current_cell_below_ = below.CurrentCell();
      current_start_column_index_ = b;
      current_end_column_index_ = std::min(a - 1, below.CurrentEndColumnIndex());
    } else {
      current_cell_above_ = above.CurrentCell();
      current_cell_below_ = below.CurrentCell();
      current_start_column_index_ = a;
      current_end_column_index_ =
          std::min(above.CurrentEndColumnIndex(), below.CurrentEndColumnIndex());
    }
  }
  const int32_t next = ClampToInt32(int64_t{current_end_column_index_} + 1);
  // A side that took no part in the stretch stays put: it starts further right or has reached its
  // end.
  if (current_cell_above_) above.SetStartColumnIndex(next);
  if (current_cell_below_) below.SetStartColumnIndex(next);
  return true;
}

bool TableCellBorderIterator::IsVerticallyMerged() const {
  return qw::IsVerticallyMerged(current_cell_above_, current_cell_below_);
}

std::optional<HorizontalCellBordersInfo> TableCellBorderIterator::CurrentAboveInfo() const {
  if (!current_cell_above_) return std::nullopt;
  return HorizontalCellBordersInfo::Create(current_cell_above_, current_cell_below_,
                                           current_cell_above_->GetActualBottomCellBorder().Info(),
                                           current_start_column_index_, current_end_column_index_);
}

std::optional<HorizontalCellBordersInfo> TableCellBorderIterator::CurrentBelowInfo() const {
  if (!current_cell_below_) return std::nullopt;
  return HorizontalCellBordersInfo::Create(current_cell_above_, current_cell_below_,
                                           current_cell_below_->GetActualTopCellBorder().Info(),
                                           current_start_column_index_, current_end_column_index_);
}

HorizontalCellBordersInfo TableCellBorderIterator::CurrentMergedInfo() const {
  return HorizontalCellBordersInfo::Create(current_cell_above_, current_cell_below_, BorderInfo(),
                                           current_start_column_index_, current_end_column_index_);
}

HorizontalCellBordersInfo TableCellHorizontalBorderCalculator::ResolveBorder(
    const std::optional<HorizontalCellBordersInfo>& above,
    const std::optional<HorizontalCellBordersInfo>& below) const {
  // The iterator gives at least one side for every stretch.
  if (!above) return *below;
  if (!below) return *above;
  const BorderInfo* winner =
      TableBorderCalculator().GetVerticalBorderSource(&table_, &above->Border(), &below->Border());
  // The winner is told by address, not by value, so two equal borders still resolve to one
  // definite side. Any pointer other than the upper border's, null included, yields the lower
  // side.
  return winner == &above->Border() ? *above : *below;
}

// The row with index i lies between separators i and i + 1, so its bottom borders are the same
// list as the next row's top borders.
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
  // In a table of 3 rows, separator 0 has just row 0 below it and separator 3 just row 2 above it;
  // -1 and 4 have neither and raise the internal error, as does any separator of an empty table.
  const TableRow* above = row_separator_index > 0 && row_separator_index <= row_count
                              ? table_.Rows().GetItem(row_separator_index - 1)
                              : nullptr;
  const TableRow* below = row_separator_index >= 0 && row_separator_index < row_count
                              ? table_.Rows().GetItem(row_separator_index)
                              : nullptr;
  if (!above && !below) ThrowInternalException();
  TableCellBorderIterator stretches(above, below);
  HorizontalCellBordersInfoList result;
  while (stretches.MoveNext()) {
    if (stretches.IsVerticallyMerged()) {
      result.push_back(stretches.CurrentMergedInfo());
    } else {
      result.push_back(ResolveBorder(stretches.CurrentAboveInfo(), stretches.CurrentBelowInfo()));
    }
  }
  return result;
}

}  // namespace qw
