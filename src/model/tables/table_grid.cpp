/*
 * Does the integer arithmetic behind a table's column grid. The iterator walks a list of
 * intervals, handing out the current one whole or cutting a piece off its front through
 * SubstructIntervals, which also reconciles percent and model-unit widths. Finished intervals
 * become grid columns, and a plain width can be split over several columns. Sums are made in 64
 * bits and saturated to 32 on the way out.
 */
#include "model/tables/table_grid.h"

#include <algorithm>
#include <limits>

#include "base/exception.h"

namespace qw {

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t SafeMulDiv(int64_t a, int64_t b, int64_t c) {
  // A zero divisor yields -1 instead of a division fault; otherwise the quotient is truncated
  // toward zero.
  if (c == 0) return -1;
  // |a|, |b| < 2^32 here, so the product fits in 64 bits.
  return ClampToInt32(a * b / c);
}

TableGridIntervalIterator::TableGridIntervalIterator(TableGridIntervalList intervals,
                                                     int32_t percent_base_width)
    : percent_base_width_(percent_base_width), intervals_(std::move(intervals)) {
  Reset();
}

void TableGridIntervalIterator::Reset() {
  // Starting one before the list lets MoveNext load the first interval, or leave none current when
  // the list is empty.
  index_ = -1;
  current_.reset();
  MoveNext();
}

bool TableGridIntervalIterator::MoveNext() {
  ++index_;
  if (index_ >= static_cast<int32_t>(intervals_.size())) {
    // Pinning the index at the size keeps repeated calls past the end from moving it further.
    index_ = static_cast<int32_t>(intervals_.size());
    current_.reset();
    return false;
  }
  current_ = intervals_[static_cast<size_t>(index_)];
  return true;
}

bool TableGridIntervalIterator::Advance(const TableGridInterval& interval) {
  if (!current_) return false;
  if (current_->col_span == interval.col_span) return MoveNext();
  // Only the working copy shrinks; the list keeps its full intervals, so Reset can start over. The
  // span passed in must not exceed the current one, as the difference is not floored at zero.
  current_ = SubstructIntervals(*current_, interval, percent_base_width_, percent_base_width_);
  return true;
}

TableGridInterval TableGridIntervalIterator::SubstructIntervals(const TableGridInterval& first,
                                                                const TableGridInterval& second,
                                                                int32_t base_width1,
                                                                int32_t base_width2) {
  using T = TableGridIntervalType;
  TableGridInterval result{.col_span = ClampToInt32(int64_t{first.col_span} - second.col_span)};
  if (first.interval_type == T::NotSet) return result;
  // With no width to take off, the remainder keeps the first interval's whole width over fewer
  // columns.
  if (second.interval_type == T::NotSet) {
    result.interval_type = first.interval_type;
    result.width = first.width;
  } else if (first.interval_type == second.interval_type) {
    result.interval_type = first.interval_type;
    result.width = ClampToInt32(std::max<int64_t>(int64_t{first.width} - second.width, 0));
  } else if (first.interval_type == T::ModelUnit) {
    result.interval_type = T::ModelUnit;
    // Mixed types are settled in model units. With base 10000, a first width of 6000 less a
    // percent width of 2500 is 6000 - 10000 * 2500 / 5000 = 1000.
    result.width = ClampToInt32(
        std::max<int64_t>(0, int64_t{first.width} - SafeMulDiv(base_width1, second.width, 5000)));
  } else {
    result.interval_type = T::ModelUnit;
    result.width = ClampToInt32(
        std::max<int64_t>(0, int64_t{SafeMulDiv(base_width2, first.width, 5000)} - second.width));
  }
  return result;
}

const TableGridColumn& TableGrid::GetColumn(int32_t index) const {
  return CheckedItem(columns, index);
}

HorizontalCellBordersInfo HorizontalCellBordersInfo::Create(TableCell* above_cell,
                                                            TableCell* below_cell,
                                                            const BorderInfo& border,
                                                            int32_t start_column_index,
                                                            int32_t end_column_index) {
  if (end_column_index < start_column_index)
    ThrowArgumentExceptionForIntegerValue(u"endColumnIndex", end_column_index);
  // Both column indexes are inclusive, hence the + 1: columns 2 to 4 span 3, and equal indexes
  // span 1.
  return {above_cell, below_cell, border,
          ClampToInt32(int64_t{end_column_index} - start_column_index + 1), start_column_index};
}

// Each interval makes one column whatever its span, and an interval of type NotSet counts as not
// percent based.
TableGrid TableGrid::FromIntervals(const TableGridIntervalList& intervals) {
  TableGrid grid;
  grid.columns.reserve(intervals.size());
  for (const TableGridInterval& interval : intervals)
    grid.columns.push_back(
        {.width = interval.width,
         .percent_based = interval.interval_type == TableGridIntervalType::PercentBased});
  return grid;
}

std::vector<int32_t> DistributeWidthsToAllColumns(int32_t width, int32_t count) {
  std::vector<int32_t> result;
  if (count < 1) return result;
  result.reserve(static_cast<size_t>(count));
  int64_t remaining = width;
  for (int32_t i = 0; i < count; ++i) {
    // Dividing what is left by the columns left pushes the rounding remainder to the later
    // columns: 10 over 3 gives 3, 3, 4.
    const int64_t share = remaining / (count - i);
    // No column is narrower than 1, so a width smaller than the count adds up to more than was
    // given: 2 over 4 gives 1, 1, 1, 1.
    result.push_back(ClampToInt32(std::max<int64_t>(share, 1)));
    remaining -= share;
  }
  return result;
}

}  // namespace qw
