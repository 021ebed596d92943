/*
 * Builds a table's column grid: each row becomes a list of width intervals, the lists are merged
 * into one, percentages are turned into layout units, and measured cells then give the columns
 * their minimum, maximum and preferred widths. CalculateTableGrid runs these steps in order, fits
 * the columns to the table's width, and lets the compress helper settle columns that lie only
 * inside wider cells. The result is kept in the table's TableLayoutInfo and returned again while
 * parameters and content stay the same. When only cell contents changed in a table of plain rows,
 * RecalculatePlainColumns rebuilds the limits of the affected columns from stored widths. The
 * order matters: flex_ is set while percentages are resolved and read when fitting, and a column's
 * width holds the interval's request until the limits are complete.
 */
#include "model/tables/table_grid_calculator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/tables/table.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {

namespace {

using T = TableGridIntervalType;
using Columns = std::vector<TableGridColumn>;

// Merges two requests for the same columns, taking the span from `a`. The wider of two equal types
// wins. Against a percentage, any other request with a positive width wins: 2500 as a percentage
// against 1200 layout units gives 1200 units, while against an unset interval the percentage
// stays.
TableGridInterval Combine(const TableGridInterval& a, const TableGridInterval& b) {
  TableGridInterval result{.col_span = a.col_span};
  if (a.interval_type == b.interval_type) {
    result.interval_type = a.interval_type;
    result.width = std::max(a.width, b.width);
    return result;
  }
  const bool a_percent = a.interval_type == T::PercentBased;
  const bool b_percent = b.interval_type == T::PercentBased;
  if (a_percent || b_percent) {
    const TableGridInterval& percent = a_percent ? a : b;
    const TableGridInterval& other = a_percent ? b : a;
    const TableGridInterval& chosen = other.width > 0 ? other : percent;
    result.interval_type = chosen.interval_type;
    result.width = chosen.width;
    return result;
  }
  // One absolute, one unset.
  result.interval_type = T::ModelUnit;
  result.width = a.interval_type == T::ModelUnit ? a.width : b.width;
  return result;
}

void AppendRest(TableGridIntervalIterator& iterator, TableGridIntervalList& result) {
  while (!iterator.EndOfIntervals()) {
    // A copy is needed here, since Advance changes the current interval that the iterator hands
    // out by reference.
    const TableGridInterval interval = *iterator.CurrentInterval();
    result.push_back(interval);
    iterator.Advance(interval);
  }
}

// Spans `count` grid columns from `first`, bounded by the grid.
struct ColumnRange {
  size_t first = 0;
  size_t end = 0;  // one past the last
  bool Valid() const { return first < end; }
};

// Clips a cell's columns to the grid: first 2 with span 5 in a grid of 4 gives columns 2 and 3. A
// start outside the grid or a span below 1 gives the empty range, which Valid() rejects. The
// 64-bit arguments keep a sum of spans read from a file from overflowing.
ColumnRange RangeOf(int64_t first, int64_t span, size_t column_count) {
  if (first < 0 || span < 1 || first >= static_cast<int64_t>(column_count)) return {};
  const int64_t end = std::min<int64_t>(first + span, static_cast<int64_t>(column_count));
  return {static_cast<size_t>(first), static_cast<size_t>(end)};
}

template <typename Field>
int64_t Sum(const Columns& columns, ColumnRange range, Field field) {
  int64_t sum = 0;
  for (size_t c = range.first; c < range.end; ++c) sum += columns[c].*field;
  return sum;
}

// A preferred width of 0 stands for "none". The distributing functions use this to leave columns
// with a preferred width alone as long as the range has one without.
bool HasAutoColumns(const Columns& columns, ColumnRange range) {
  for (size_t c = range.first; c < range.end; ++c)
    if (columns[c].preferred_width == 0) return true;
  return false;
}

// Raises the minimums in the range towards `wanted`, working from the last column to the first,
// and lifts each maximum that would fall below its minimum. With minimums 100 and 50, maximums 300
// and 150 and 300 wanted, the weights are 400 and 200: the last column gets 300 * 200 / 600 = 100,
// the first the remaining 200.
void DistributeMinimum(Columns& columns, ColumnRange range, int64_t wanted) {
  const bool only_auto = HasAutoColumns(columns, range);
  int64_t empty = 0, others_min = 0, weights = 0;
  for (size_t c = range.first; c < range.end; ++c) {
    const TableGridColumn& column = columns[c];
    if (column.min_width == 0 && column.max_width == 0)
      ++empty;
    else
      others_min += column.min_width;
    weights += int64_t{column.min_width} + column.max_width;
  }
  // Equal shares apply when some column has no limits yet, and then just those columns take one.
  // Three such columns sharing 100 get 33, 33 and 34 from last to first, because each division
  // works on what is left.
  const bool equal_shares = weights == 0 || empty > 0;
  int64_t divisor = equal_shares ? static_cast<int64_t>(range.end - range.first) : weights;
  int64_t amount = equal_shares ? wanted - others_min : wanted;
  for (size_t c = range.end; c-- > range.first;) {
    TableGridColumn& column = columns[c];
    if (only_auto && column.preferred_width != 0) continue;
    if (equal_shares && (column.min_width != 0 || column.max_width != 0)) continue;
    // The weight is read before the limits below are changed, so the divisor shrinks by the same
    // number that was added to it.
    const int64_t weight = equal_shares ? 1 : int64_t{column.min_width} + column.max_width;
    if (divisor <= 0) break;
    const int64_t share = amount * weight / divisor;
    column.min_width = ClampToInt32(std::max<int64_t>(share, column.min_width));
    column.max_width = std::max(column.min_width, column.max_width);
    divisor -= weight;
    amount -= share;
  }
}

// Scales the maximums up so that they add up to `wanted`. Callers pass a `wanted` above the
// present sum, so the scaling does not shrink a column. Maximums 100 and 300 with 800 wanted
// become 200 and 600: the last takes 800 * 300 / 400, the first all of the 200 left.
void DistributeMaximum(Columns& columns, ColumnRange range, int64_t wanted) {
  const bool only_auto = HasAutoColumns(columns, range);
  int64_t current = Sum(columns, range, &TableGridColumn::max_width);
  for (size_t c = range.end; c-- > range.first;) {
    TableGridColumn& column = columns[c];
    if (only_auto && column.preferred_width != 0) continue;
    const int64_t old_max = column.max_width;
    const int64_t share = current == 0 ? 0 : wanted * old_max / current;
    // The floor of 1 covers columns whose maximum is still 0, which have no proportion to grow by.
    column.max_width = ClampToInt32(std::max<int64_t>(1, share));
    current = std::max<int64_t>(0, current - old_max);
    wanted = std::max<int64_t>(0, wanted - share);
  }
}

// Adds what the margins lack, in proportion to the margins already there, or evenly when there are
// none. Margins 10 and 30 with 80 wanted lack 40: the last column gains 30, the first 10, giving
// 20 and 60.
void DistributeMargins(Columns& columns, ColumnRange range, int64_t wanted) {
  const int64_t total = Sum(columns, range, &TableGridColumn::total_horizontal_margins);
  int64_t extra = wanted - total;
  int64_t remaining_columns = static_cast<int64_t>(range.end - range.first);
  int64_t remaining_margins = total;
  for (size_t c = range.end; c-- > range.first && extra > 0 && remaining_columns > 0;) {
    TableGridColumn& column = columns[c];
    const int64_t old = column.total_horizontal_margins;
    int64_t share = 0;
    if (total != 0)
      share = remaining_margins > 0 ? extra * old / remaining_margins : 0;
    else
      share = extra / remaining_columns;
    column.total_horizontal_margins = ClampToInt32(old + share);
    extra -= share;
    --remaining_columns;
    remaining_margins -= old;
  }
}

// Widens the columns from `current` to `target` in proportion to their maximums; while there are
// columns without a preferred width, those alone grow. Two such columns of 100 and 200 going from
// 300 to 600 become 200 and 400. Rounding leftovers move on to the columns further left.
void Enlarge(Columns& columns, int64_t target, int64_t current) {
  const ColumnRange all{0, columns.size()};
  const bool only_auto = HasAutoColumns(columns, all);
  int64_t extra = target - current;
  int64_t weights = Sum(columns, all, &TableGridColumn::max_width);
  if (only_auto) weights -= Sum(columns, all, &TableGridColumn::preferred_width);
  for (size_t c = columns.size(); c-- > 0;) {
    TableGridColumn& column = columns[c];
    if (only_auto && column.preferred_width != 0) continue;
    if (weights <= 0) break;
    const int64_t share = extra * column.max_width / weights;
    column.width = ClampToInt32(int64_t{column.width} + share);
    weights -= column.max_width;
    extra -= share;
  }
}

// Takes `excess` from the columns with a preferred width (`preferred`) or from those without, the
// last column first: each gives in proportion to what it has between its minimum and `upper`,
// out of the `flexible` that the columns not yet cut have, and keeps at least 1.
void CutColumns(Columns& columns, double flexible, int64_t excess, bool preferred,
                int32_t TableGridColumn::*upper) {
  for (size_t c = columns.size(); c-- > 0 && excess > 0;) {
    TableGridColumn& column = columns[c];
    if ((column.preferred_width != 0) != preferred) continue;
    const double own = static_cast<double>(column.*upper) - column.min_width;
    if (flexible <= 0) break;
    // With 400 flexible, an excess of 120 and columns that can give 300 and 100, the last gives
    // 120 * 100 / 400 = 30. The first then holds all of the flexible width that is left and gives
    // the remaining 90.
    const int64_t cut = static_cast<int64_t>(std::trunc(own / flexible * excess));
    column.width = ClampToInt32(std::max<int64_t>(int64_t{column.width} - cut, 1));
    flexible -= own;
    excess -= cut;
  }
}

// Narrows the columns to `target`, taking first from those without a preferred width. It may also
// change their limits (see the swap below), so the minimum and maximum of a column are not to be
// relied on as measured afterwards.
void Shrink(Columns& columns, int64_t target, int64_t current) {
  const ColumnRange all{0, columns.size()};
  const int64_t total_min = Sum(columns, all, &TableGridColumn::min_width);
  // The minimums do not fit, or fit exactly: every column goes to its minimum, and the table stays
  // wider than `target` by whatever the minimums exceed it.
  if (total_min >= target) {
    for (TableGridColumn& column : columns) column.width = column.min_width;
    return;
  }
  int64_t sum_max = 0, sum_pref = 0, sum_auto_min = 0, pref_min = 0;
  for (TableGridColumn& column : columns) {
    // The maximum can lie below the minimum, since AddCellWidths sets it to the preferred width
    // and a cell that does not wrap may prefer less than its minimum. The swap keeps maximum minus
    // minimum, the amount a column can give, from being negative.
    if (column.max_width < column.min_width) {
      std::swap(column.max_width, column.min_width);
      column.width = column.max_width;
    }
    sum_max += column.max_width;
    sum_pref += column.preferred_width;
    if (column.preferred_width == 0)
      sum_auto_min += column.min_width;
    else
      pref_min += column.min_width;
  }
  int64_t excess = current - target;
  // Even with the other columns at their minimum, the preferred widths do not fit. Take target
  // 500, a column of 300 with minimum 100 and one of preferred width 450 with minimum 200: 500 -
  // 100 is below 450, so the first drops to 100. That covers 200 of the excess of 250, and the
  // second gives the last 50 and ends at 400.
  if (target - sum_auto_min < sum_pref) {
    for (TableGridColumn& column : columns) {
      if (column.preferred_width != 0) continue;
      excess -= int64_t{column.width} - column.min_width;
      column.width = column.min_width;
    }
    CutColumns(columns, static_cast<double>(sum_pref - pref_min), excess, true,
               &TableGridColumn::preferred_width);
    return;
  }
  // The preferred widths fit, so those columns are left as they are and the others give the whole
  // excess.
  CutColumns(columns, static_cast<double>(sum_max - sum_pref - sum_auto_min), excess, false,
             &TableGridColumn::max_width);
}

// Brings the columns to at most `max_width` where their minimums allow it. Where they do not,
// `allow_into_margins` decides whether the table sticks out or the columns go below their
// minimums.
void FitToMaxWidth(Columns& columns, int64_t max_width, bool allow_into_margins) {
  const ColumnRange all{0, columns.size()};
  const int64_t total_min = Sum(columns, all, &TableGridColumn::min_width);
  int64_t target = max_width;
  if (max_width < total_min) {
    if (!allow_into_margins) {
      int64_t room = max_width, mins = total_min;
      for (TableGridColumn& column : columns) {
        // Splits the room in proportion to the minimums: 300 for minimums 200 and 400 gives 100
        // and 200. The floor of 1 can make the total exceed the room when there are more columns
        // than units.
        const int64_t width = mins <= 0 ? 1 : std::max<int64_t>(room * column.min_width / mins, 1);
        column.width = ClampToInt32(width);
        room -= width;
        mins -= column.min_width;
      }
      return;
    }
    // With this target Shrink sets every column to its minimum, so the table extends past
    // `max_width`.
    target = total_min;
  }
  Shrink(columns, target, Sum(columns, all, &TableGridColumn::width));
}

}  // namespace

// A null calculator leaves converter_ null, and ToInterval reads converter_ for every width given
// in model units.
TableGridCalculator::TableGridCalculator(TableWidthsCalculatorBase* table_widths_calculator,
                                         int32_t max_table_width,
                                         TableGridCalculatorOptions options)
    : converter_(table_widths_calculator ? &table_widths_calculator->Converter() : nullptr),
      max_table_width_(max_table_width),
      table_widths_calculator_(table_widths_calculator),
      options_(options) {}

TableGridInterval TableGridCalculator::ToInterval(const WidthUnitInfo& width, int32_t span) const {
  switch (width.type) {
    case WidthUnitType::ModelUnits:
      return TableGridInterval::Create(converter_->ToLayoutUnits(width.value), span, T::ModelUnit);
    // Percentages stay in fiftieths here. Their base is settled after all rows are merged, in
    // ResolvePercentages.
    case WidthUnitType::FiftiethsOfPercent:
      return TableGridInterval::Create(width.value, span, T::PercentBased);
    case WidthUnitType::Nil:
    case WidthUnitType::Auto:
      break;
  }
  return TableGridInterval::Create(0, span, T::NotSet);
}

// Lists the row from left to right: the grid before, the cells, the grid after. The spans together
// cover the row's grid columns, which is what lets MergeIntervals line up two rows.
TableGridIntervalList TableGridCalculator::GetRowIntervals(const TableRow& row) const {
  TableGridIntervalList result;
  if (row.GridBefore() > 0)
    result.push_back(ToInterval(row.WidthBefore().Info(), row.GridBefore()));
  row.ForEachCell([&](TableCell& cell) {
    result.push_back(ToInterval(cell.PreferredWidth().Info(), cell.ColumnSpan()));
  });
  if (row.GridAfter() > 0) result.push_back(ToInterval(row.WidthAfter().Info(), row.GridAfter()));
  return result;
}

TableGridIntervalList TableGridCalculator::CalculateGridIntervals(
    const Table& table, int32_t percent_base_width) const {
  TableGridIntervalList result;
  bool first = true;
  table.ForEachRow([&](TableRow& row) {
    TableGridIntervalList intervals = GetRowIntervals(row);
    // The first row is taken as it is; every later one is merged into the result so far. A table
    // without rows gives an empty list, hence a grid without columns.
    result = first ? std::move(intervals) : MergeIntervals(result, intervals, percent_base_width);
    first = false;
  });
  return result;
}

// Lays two rows over each other and keeps the finer division of both. When the current spans
// differ, the longer one is matched with as many intervals of the other side as fit into it. The
// sides may swap roles from one pass to the next.
TableGridIntervalList TableGridCalculator::MergeIntervals(const TableGridIntervalList& a_list,
                                                          const TableGridIntervalList& b_list,
                                                          int32_t percent_base) const {
  TableGridIntervalIterator a(a_list, percent_base);
  TableGridIntervalIterator b(b_list, percent_base);
  TableGridIntervalList result;
  // Every pass consumes at least one whole interval of one side, so the loop ends.
  while (!a.EndOfIntervals() && !b.EndOfIntervals()) {
    const TableGridInterval ca = *a.CurrentInterval();
    const TableGridInterval cb = *b.CurrentInterval();
    if (ca.col_span == cb.col_span) {
      const TableGridInterval combined = Combine(ca, cb);
      result.push_back(combined);
      a.Advance(combined);
      b.Advance(combined);
      continue;
    }
    TableGridIntervalIterator& longer = ca.col_span > cb.col_span ? a : b;
    TableGridIntervalIterator& shorter = ca.col_span > cb.col_span ? b : a;
    // `work` is a copy that counts down what the pieces leave. The longer iterator itself moves
    // only in the loop further down, once the widths of the pieces are settled.
    TableGridInterval work = *longer.CurrentInterval();
    TableGridIntervalList pieces;
    int32_t not_set = 0;
    // Stops when the span is used up, the shorter side ends, or its next interval is wider than
    // what is left. In the last case the rest of the longer interval is matched in the next pass.
    do {
      const TableGridInterval piece = *shorter.CurrentInterval();
      if (piece.interval_type == T::NotSet) ++not_set;
      pieces.push_back(piece);
      shorter.Advance(piece);
      work = TableGridIntervalIterator::SubstructIntervals(work, piece, percent_base, percent_base);
    } while (work.col_span != 0 && !shorter.EndOfIntervals() &&
             shorter.CurrentInterval()->col_span <= work.col_span);
    // Width that the longer interval has beyond its pieces goes to the pieces that ask for none:
    // 300 left over and two such pieces give 150 each. The braces below fill span, type and width
    // in the order the struct declares them.
    if (work.interval_type == T::ModelUnit && not_set > 0) {
      const int32_t share = work.width > 0 ? work.width / not_set : 0;
      for (TableGridInterval& piece : pieces)
        if (piece.interval_type == T::NotSet) piece = {piece.col_span, T::ModelUnit, share};
    }
    for (const TableGridInterval& piece : pieces) {
      if (longer.EndOfIntervals()) {
        result.push_back(piece);
        continue;
      }
      const TableGridInterval& current = *longer.CurrentInterval();
      // While the longer interval still covers several columns, the piece stands alone. Once it is
      // down to its last column, what remains of it is a request for that column and is combined
      // with the piece.
      result.push_back(current.col_span > 1 ? piece : Combine(current, piece));
      longer.Advance(piece);
    }
  }
  // At least one side has ended here, so one call at most appends anything: the tail of the row
  // that reaches further.
  AppendRest(a, result);
  AppendRest(b, result);
  return result;
}

// Finds the width that percentages refer to in a table without a preferred width of its own.
// Absolute widths decide it if there are any; otherwise the cells in percentage columns are
// measured.
int32_t TableGridCalculator::AutoTablePercentBase(Table& table,
                                                  const TableGridIntervalList& intervals,
                                                  int32_t percent_base) const {
  int64_t percents = 0, absolute = 0;
  for (const TableGridInterval& interval : intervals) {
    if (interval.interval_type == T::PercentBased)
      percents += interval.width;
    else
      absolute += interval.width;
  }
  if (percents == 0 || absolute >= 1) {
    int64_t result = absolute;
    if (percents >= 1) {
      const int64_t rest = 5000 - percents;
      // The absolute widths take up the share the percentages leave. With 300 units and
      // percentages of 2000, the 300 stand for 3000 of 5000, so the base is 300 * 5000 / 3000 =
      // 500. Percentages of 5000 or more leave no share, and dividing by it would fail.
      result = rest < 1 ? percent_base : absolute * 5000 / rest;
    }
    return ClampToInt32(std::min<int64_t>(result, percent_base));
  }
  int64_t widest = 0;
  table.ForEachRow([&](TableRow& row) {
    int64_t column = row.GridBefore();
    row.ForEachCell([&](TableCell& cell) {
      const int64_t start = column;
      column += cell.ColumnSpan();
      if (start < 0 || start >= static_cast<int64_t>(intervals.size())) return;
      const TableGridInterval& interval = intervals[static_cast<size_t>(start)];
      if (interval.interval_type != T::PercentBased) return;
      const WidthsInfo widths =
          table_widths_calculator_->CalculateCellWidths(cell, percent_base, options_.simple_view);
      widest = std::max<int64_t>(widest, widths.max_width);
      // The table must be wide enough for the column's percentage to hold the cell's minimum: a
      // minimum of 200 in a column of 1250 (a quarter) asks for 800.
      if (interval.width > 0)
        widest = std::max<int64_t>(widest, int64_t{widths.min_width} * 5000 / interval.width);
    });
  });
  // `percents` is not 0 here, as that case returned above.
  return ClampToInt32(std::min<int64_t>(widest, percent_base) * 5000 / percents);
}

// Turns percentages into layout units of what the absolute widths leave of `percent_base`, and
// records in flex_ whether there were absolute widths at all.
void TableGridCalculator::ResolvePercentages(TableGridIntervalList& intervals,
                                             int32_t percent_base) {
  int64_t absolute = 0, percents = 0;
  int32_t not_set = 0;
  for (TableGridInterval& interval : intervals) {
    if (interval.interval_type == T::ModelUnit) absolute += interval.width;
    if (interval.interval_type == T::NotSet) ++not_set;
    if (interval.interval_type != T::PercentBased) continue;
    percents += interval.width;
    // Whatever goes beyond 100% is taken from the later intervals: 3000, 3000 and 1000 become
    // 3000, 2000 and 0.
    if (percents > 5000)
      interval.width = ClampToInt32(std::max<int64_t>(0, interval.width - (percents - 5000)));
  }
  // Must be set before the early return, since FitToTableWidth reads it for tables without
  // percentages too.
  flex_ = absolute == 0;
  if (percents == 0) return;
  int64_t available = std::max<int64_t>(0, int64_t{percent_base} - absolute);
  int64_t rest = 5000 - percents;
  if (available > 0 && not_set > 0 && rest > 0) {
    int32_t to_serve = not_set;
    for (TableGridInterval& interval : intervals) {
      if (interval.interval_type != T::NotSet) continue;
      // Unset columns share the percentages not asked for. With one column at 2000 and two unset,
      // each unset one gets 1500; on a base of 1000 the three then become 400, 300 and 300.
      const int64_t share = rest / to_serve--;
      interval = {interval.col_span, T::PercentBased, ClampToInt32(share)};
      rest -= share;
    }
    percents = 5000;
  }
  for (TableGridInterval& interval : intervals) {
    if (interval.interval_type != T::PercentBased) continue;
    const int64_t share = percents <= 0 ? 0 : available * interval.width / percents;
    percents -= interval.width;
    available -= share;
    // At least 1, so that a percentage column keeps a width even when the absolute widths use up
    // the whole base.
    interval = {interval.col_span, T::ModelUnit, ClampToInt32(std::max<int64_t>(1, share))};
  }
}

namespace {

// What a cell of one grid column adds to its column's limits, its widths `w` measured.
void AddCellWidths(TableGridColumn& column, const WidthsInfo& w, int32_t preferred, bool no_wrap) {
  const int32_t min = std::max(1, w.min_width);
  int32_t max = std::max(1, w.max_width);
  // A width requested by the grid replaces the content's maximum, but does not go below the cell's
  // minimum.
  if (column.width > 0) max = std::max(min, column.width);
  column.min_width = std::max(column.min_width, min);
  column.max_width = std::max(column.max_width, max);
  column.total_horizontal_margins =
      std::max(column.total_horizontal_margins, w.total_horizontal_margins);
  // A cell that does not wrap and names no width prefers the column's maximum. The column then
  // counts as one with a preferred width, which the fitting steps cut last.
  if (preferred <= 0 && no_wrap) preferred = column.max_width;
  if (preferred <= 0) return;
  // A wrapping cell cannot prefer less than its minimum; one that does not wrap can, which is the
  // case Shrink handles by swapping the limits.
  if (!no_wrap) preferred = std::max(preferred, min);
  column.preferred_width = std::max(column.preferred_width, preferred);
  column.max_width = column.preferred_width;
}

// What a column without cells of its own keeps, and what every column ends with.
void CompleteColumnLimits(TableGridColumn& column) {
  // Columns reached only by spanning cells are still empty after the first pass and take the width
  // the intervals gave them. If that is 0 too, they stay empty and DistributeMinimum treats them
  // as such.
  if (column.min_width == 0 && column.max_width == 0) {
    column.min_width = column.width;
    column.max_width = column.width;
  }
}

// Overwrites the width the intervals asked for, so it may run only after both passes over the
// cells, which read that width.
void SetColumnWidthToItsMaximum(TableGridColumn& column) {
  column.max_width = std::max(column.max_width, 1);
  column.width = column.max_width;
}

bool IsPercent(const WidthUnitInfo& width) {
  return width.type == WidthUnitType::FiftiethsOfPercent;
}

bool HasOwnWidth(const WidthUnitInfo& width) {
  return width.type == WidthUnitType::FiftiethsOfPercent || width.type == WidthUnitType::ModelUnits;
}

// Whether the row holds one plain cell per column of `columns`: no grid before or after, each
// cell of one column and row, without a width of its own, wrapping its text.
bool IsPlainRow(const TableRow& row, size_t columns) {
  // With every span equal to 1, a cell's index in the row is its grid column. The stored cell
  // widths are indexed on that basis.
  if (row.GridBefore() != 0 || row.GridAfter() != 0 ||
      static_cast<size_t>(row.CellCount()) != columns || IsPercent(row.WidthBefore().Info()) ||
      IsPercent(row.WidthAfter().Info()))
    return false;
  for (int32_t c = 0; c < row.CellCount(); ++c) {
    const TableCell& cell = *row.GetCell(c);
    if (cell.ColumnSpan() != 1 || cell.VerticalMerging() != MergingState::None ||
        HasOwnWidth(cell.PreferredWidth().Info()) || cell.NoWrap())
      return false;
  }
  return true;
}

}  // namespace

// Measures the cells in two passes. Cells of one column set the limits first; spanning cells then
// add just what the columns under them lack together. `cells`, when given, receives the widths of
// one-column cells row by row, which for plain rows puts row r, column c at r * columns + c.
void TableGridCalculator::CalculateColumnLimits(Table& table, TableGrid& grid, int32_t percent_base,
                                                std::vector<WidthsInfo>* cells) const {
  Columns& columns = grid.columns;
  const bool simple = options_.simple_view;
  auto for_each_cell = [&](bool spanned, auto action) {
    table.ForEachRow([&](TableRow& row) {
      int64_t column = row.GridBefore();
      row.ForEachCell([&](TableCell& cell) {
        const ColumnRange range = RangeOf(column, cell.ColumnSpan(), columns.size());
        // Advanced before the filter, so cells left to the other pass still shift those after
        // them.
        column += cell.ColumnSpan();
        if (range.Valid() && (cell.ColumnSpan() > 1) == spanned) action(cell, range);
      });
    });
  };
  for_each_cell(false, [&](TableCell& cell, ColumnRange range) {
    const WidthsInfo w = table_widths_calculator_->CalculateCellWidths(cell, percent_base, simple);
    if (cells) cells->push_back(w);
    AddCellWidths(
        columns[range.first], w,
        table_widths_calculator_->ToLayoutWidth(cell.PreferredWidth().Info(), percent_base),
        cell.NoWrap());
  });
  for (TableGridColumn& column : columns) CompleteColumnLimits(column);
  for_each_cell(true, [&](TableCell& cell, ColumnRange range) {
    const WidthsInfo w = table_widths_calculator_->CalculateCellWidths(cell, percent_base, simple);
    const int64_t min = std::max(1, w.min_width);
    int64_t max = std::max(1, w.max_width);
    const int64_t widths = Sum(columns, range, &TableGridColumn::width);
    // As for a single column, requested grid widths replace the content's maximum; the cell's own
    // preferred width in turn replaces both.
    if (widths > 0) max = std::max(min, widths);
    const int32_t preferred =
        table_widths_calculator_->ToLayoutWidth(cell.PreferredWidth().Info(), percent_base);
    if (preferred > 0) max = std::max<int64_t>(min, preferred);
    // Minimums come first because DistributeMinimum may raise maximums as well, and the next check
    // must see that.
    if (Sum(columns, range, &TableGridColumn::min_width) < min)
      DistributeMinimum(columns, range, min);
    if (Sum(columns, range, &TableGridColumn::max_width) < max)
      DistributeMaximum(columns, range, max);
    if (Sum(columns, range, &TableGridColumn::total_horizontal_margins) <
        w.total_horizontal_margins)
      DistributeMargins(columns, range, w.total_horizontal_margins);
  });
  for (TableGridColumn& column : columns) SetColumnWidthToItsMaximum(column);
}

// Rebuilds the grid from stored widths, measuring the changed cells alone. It returns nothing as
// soon as a stored fact no longer matches the table, and the caller then does the whole
// calculation. With no changed cells the change lies elsewhere, so that case goes back too.
std::optional<TableGrid> TableGridCalculator::RecalculatePlainColumns(Table& table,
                                                                      TableLayoutInfo& info) const {
  // The rows each as they were stand for the grid being outdated otherwise (which only rows
  // taken out at the table's end make it).
  if (!info.plain_columns || info.changed_cells.empty() ||
      table.TableLayout() != RichEditTableLayoutType::Autofit ||
      !(table.GetActualPreferredWidth() == info.plain_columns->preferred))
    return std::nullopt;
  TableLayoutInfo::PlainColumns& plain = *info.plain_columns;
  const size_t columns = plain.base.size();
  const int32_t row_count = table.Rows().Count();
  if (columns == 0 || row_count != info.row_count || plain.limits.size() != columns ||
      plain.cells.size() != static_cast<size_t>(row_count) * columns ||
      plain.rows.size() != static_cast<size_t>(row_count))
    return std::nullopt;
  for (int32_t r = 0; r < row_count; ++r) {
    const TableRow* row = table.Rows().GetItem(r);
    if (row != plain.rows[static_cast<size_t>(r)] ||
        static_cast<size_t>(row->CellCount()) != columns)
      return std::nullopt;
  }
  // Each changed cell at its place, in a row still plain: measured anew.
  std::vector<std::pair<size_t, WidthsInfo>> measured;
  // New widths are collected aside, so a later cell that fails the checks leaves the stored widths
  // untouched.
  measured.reserve(info.changed_cells.size());
  std::vector<bool> changed_columns(columns, false);
  for (const auto& [key, changed] : info.changed_cells) {
    if (changed.row < 0 || changed.row >= row_count || changed.index < 0 ||
        static_cast<size_t>(changed.index) >= columns)
      return std::nullopt;
    TableRow& row = *table.Rows().GetItem(changed.row);
    // The key is compared with the cell found at that place and not read through, since its cell
    // may have been freed. The row is checked again because an edit may have given a cell a width,
    // a span or a merge.
    if (row.GetCell(changed.index) != key || !IsPlainRow(row, columns)) return std::nullopt;
    TableCell& cell = *row.GetCell(changed.index);
    measured.emplace_back(
        static_cast<size_t>(changed.row) * columns + static_cast<size_t>(changed.index),
        table_widths_calculator_->CalculateCellWidths(cell, plain.percent_base,
                                                      options_.simple_view));
    changed_columns[static_cast<size_t>(changed.index)] = true;
  }
  for (const auto& [index, w] : measured) plain.cells[index] = w;
  for (size_t c = 0; c < columns; ++c) {
    if (!changed_columns[c]) continue;
    // Starts over from the interval's column, because a maximum cannot be lowered in place. If
    // cells of 300 and 200 set a column and the first shrinks to 100, the 200 comes back only by
    // going through all rows.
    TableGridColumn column = plain.base[c];
    for (size_t r = 0; r < static_cast<size_t>(row_count); ++r)
      AddCellWidths(column, plain.cells[r * columns + c], 0, false);
    CompleteColumnLimits(column);
    plain.limits[c] = column;
  }
  TableGrid grid;
  // The limits are copied, since fitting changes the widths and, in Shrink, the limits too. The
  // stored ones must stay as they were for the next edit.
  grid.columns = plain.limits;
  for (TableGridColumn& column : grid.columns) SetColumnWidthToItsMaximum(column);
  FitToTableWidth(table, grid, plain.percent_base);
  // Every column holds cells of its own alone: the compress helper marks each and raises none.
  return grid;
}

// Expects every column at its maximum and moves the total towards the table's preferred width, or
// towards max_table_width_ when it has none.
void TableGridCalculator::FitToTableWidth(Table& table, TableGrid& grid,
                                          int32_t percent_base) const {
  Columns& columns = grid.columns;
  const ColumnRange all{0, columns.size()};
  const int64_t width = Sum(columns, all, &TableGridColumn::width);
  const int64_t total_min = Sum(columns, all, &TableGridColumn::min_width);
  const int64_t max_width = max_table_width_;
  const WidthUnitInfo preferred = table.GetActualPreferredWidth();
  const bool autofit = table.TableLayout() == RichEditTableLayoutType::Autofit;
  if (preferred.type == WidthUnitType::FiftiethsOfPercent ||
      preferred.type == WidthUnitType::ModelUnits) {
    const int64_t target = table_widths_calculator_->ToLayoutWidth(preferred, percent_base);
    if (width < target)
      Enlarge(columns, target, width);
    else if (total_min < max_width || target > max_width)
      Shrink(columns, target, width);
    else
      FitToMaxWidth(columns, max_width, options_.allow_tables_to_extend_into_margins);
    return;
  }
  // A table of fixed layout without a preferred width may stay wider than the maximum, except in
  // the simple view.
  if (width > max_width && (autofit || options_.simple_view)) {
    FitToMaxWidth(columns, max_width, options_.allow_tables_to_extend_into_margins);
    return;
  }
  // What follows narrows a table that fits and has no absolute widths, so that it is no wider than
  // its fullest cell needs. The largest ratio of content to container applies to all columns: at
  // 0.5, a column of 300 with minimum 100 becomes 150.
  if (preferred.type != WidthUnitType::Auto || !autofit || !flex_) return;
  double ratio = 0;
  bool stop = false;
  table.ForEachCell([&](TableCell& cell) {
    if (stop || cell.IsContinueVerticalMerging()) return;
    const TableCellLayoutProperties& layout = cell.LayoutProperties();
    // One cell that fills its container ends the narrowing for the whole table. A container width
    // of 0 is also caught here when the content width is not negative, ahead of the division.
    if (layout.content_widths_info.max_width >= layout.container_widths_info.max_width) {
      stop = true;
      return;
    }
    ratio = std::max(ratio, static_cast<double>(layout.content_widths_info.max_width) /
                                layout.container_widths_info.max_width);
  });
  if (stop) return;
  for (TableGridColumn& column : columns)
    column.width = std::max(ClampToInt32(static_cast<int64_t>(std::trunc(column.width * ratio))),
                            column.min_width);
}

// Brings the columns to `target` exactly where the floors allow it, and widens them too when they
// are narrower than that.
void TableGridCalculator::CompressToFixedWidth(TableGrid& grid, int32_t target) const {
  Columns& columns = grid.columns;
  if (columns.empty()) return;
  const ColumnRange all{0, columns.size()};
  const int64_t current = Sum(columns, all, &TableGridColumn::width);
  int64_t reducible = 0;
  for (const TableGridColumn& column : columns)
    reducible += std::max(column.width - column.min_width, 0);
  int64_t needed = current - target;
  // Going down to the minimums is not enough or just enough, so all columns go there and then
  // below, in proportion to their width. Minimums 200 and 300 with target 400 lose 40 and 60.
  if (reducible <= needed) {
    for (TableGridColumn& column : columns)
      column.width -= std::max(column.width - column.min_width, 0);
    const int64_t base = current - reducible;
    if (base <= 0) return;
    const int64_t delta = std::abs(target - base);
    const bool grow = target > base;
    int64_t given = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
      TableGridColumn& column = columns[c];
      // The last column takes the rest, so truncated divisions do not leave the sum off by a few
      // units.
      const int64_t d = c + 1 < columns.size() ? column.width * delta / base : delta - given;
      given += d;
      const int64_t width = grow ? column.width + d : std::max<int64_t>(column.width - d, 1);
      column.width = ClampToInt32(width);
    }
    return;
  }
  if (reducible != 0) {
    for (TableGridColumn& column : columns) {
      if (reducible == 0) break;
      const int64_t own = std::max(column.width - column.min_width, 0);
      // Each column gives in proportion to its room above the minimum. Widths 300 and 200 with
      // minimums 200 and 150 and target 440 need 60 less: the first gives 100 * 60 / 150 = 40, the
      // second the other 20. A table below the target has a negative `needed`, and the same
      // formula widens it.
      const int64_t cut = own * needed / reducible;
      column.width = ClampToInt32(column.width - cut);
      needed -= cut;
      reducible -= own;
    }
    return;
  }
  // Reached when no column has room above its minimum and the table is narrower than the target.
  // `needed` is negative, so subtracting equal parts widens the columns.
  const int64_t count = static_cast<int64_t>(columns.size());
  int64_t taken = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    const int64_t d = c + 1 < columns.size() ? needed / count : needed - taken;
    taken += d;
    columns[c].width = ClampToInt32(std::max<int64_t>(columns[c].width - d, 0));
  }
}

TableGridCalculatorCompressHelper::TableGridCalculatorCompressHelper(const Table& table,
                                                                     TableGrid& result)
    : table_(&table),
      result_(&result),
      cols_count_(result.columns.size()),
      rows_count_(static_cast<size_t>(std::max(table.Rows().Count(), 0))),
      // Per column, per row; both sizes are what the table and the grid really hold.
      matrix_(cols_count_, std::vector<MatrixItemType>(rows_count_, MatrixItemType::Clear)),
      spans_(cols_count_, std::vector<int64_t>(rows_count_, 0)) {
  FillSpans();
}

// Stores for each place how many columns its cell still covers from there on: a cell of span 3 at
// column 1 gives 3, 2, 1 in columns 1 to 3. Places without a cell keep 0. Neighbours belong to the
// same cell exactly where the number drops by one to a value of at least 1.
void TableGridCalculatorCompressHelper::FillSpans() {
  for (size_t r = 0; r < rows_count_; ++r) {
    const TableRow& row = *table_->Rows().GetItem(static_cast<int32_t>(r));
    int64_t column = row.GridBefore();
    row.ForEachCell([&](TableCell& cell) {
      const ColumnRange range = RangeOf(column, cell.ColumnSpan(), cols_count_);
      for (size_t c = range.first; c < range.end; ++c)
        spans_[c][r] = cell.ColumnSpan() - static_cast<int64_t>(c - range.first);
      column += cell.ColumnSpan();
    });
  }
}

TableGridCalculatorCompressHelper::MatrixItemType TableGridCalculatorCompressHelper::GetItem(
    int32_t column, int32_t row) const {
  return matrix_.at(static_cast<size_t>(column)).at(static_cast<size_t>(row));
}

// Blackens the column in all rows and turns the still clear columns of every cell crossing it
// white. White means that the cell already has a marked column to carry its width.
void TableGridCalculatorCompressHelper::Mark(size_t column) {
  for (size_t r = 0; r < rows_count_; ++r) {
    matrix_[column][r] = MatrixItemType::Black;
    if (spans_[column][r] < 1) continue;  // no cell here
    // Going left, the count rises by one within a cell. A cell to the left ends in 1, which cannot
    // be one more than the 1 or higher found here, so the walk stops at its edge.
    for (size_t left = column; left-- > 0 && spans_[left][r] == spans_[left + 1][r] + 1;)
      if (matrix_[left][r] == MatrixItemType::Clear) matrix_[left][r] = MatrixItemType::White;
    for (size_t right = column + 1; right < cols_count_ && spans_[right][r] >= 1 &&
                                    spans_[right][r] == spans_[right - 1][r] - 1;
         ++right)
      if (matrix_[right][r] == MatrixItemType::Clear) matrix_[right][r] = MatrixItemType::White;
  }
}

// A count of 1 is also found in the last column of a wider cell; there the column to the left
// holds 2, which the second test rules out.
bool TableGridCalculatorCompressHelper::HoldsOneColumnCell(size_t column) const {
  for (size_t r = 0; r < rows_count_; ++r)
    if (spans_[column][r] == 1 && (column == 0 || spans_[column - 1][r] == 1)) return true;
  return false;
}

// Columns with cells of their own are marked first, then each column that is still clear in some
// row. In a grid of two columns where every row is one cell of span 2, the second step marks
// column 0, which turns column 1 white throughout and leaves it unmarked.
void TableGridCalculatorCompressHelper::Work() {
  if (cols_count_ == 0 || rows_count_ == 0) return;
  for (size_t c = 0; c < cols_count_; ++c)
    if (HoldsOneColumnCell(c)) Mark(c);
  for (size_t c = 0; c < cols_count_; ++c) {
    const std::vector<MatrixItemType>& entries = matrix_[c];
    if (std::find(entries.begin(), entries.end(), MatrixItemType::Clear) != entries.end()) Mark(c);
  }
  RaiseColumnsToTheirMargins();
}

// Gives unmarked columns at least their horizontal margins and takes the added width from columns
// that have more than they need. It relies on at least one row, which Work has checked, to look at
// the first entry of each column.
void TableGridCalculatorCompressHelper::RaiseColumnsToTheirMargins() {
  Columns& columns = result_->columns;
  // A marked column is black in every row.
  std::vector<int64_t> required(cols_count_, 0);
  for (size_t c = 0; c < cols_count_; ++c)
    if (matrix_[c].front() != MatrixItemType::Black)
      required[c] = columns[c].total_horizontal_margins;
  int64_t deficit = 0, surplus = 0;
  for (size_t c = 0; c < cols_count_; ++c) {
    if (columns[c].width < required[c]) {
      deficit += required[c] - columns[c].width;
      columns[c].width = ClampToInt32(required[c]);
    } else {
      surplus += columns[c].width - required[c];
    }
  }
  if (deficit <= 0) return;
  // Capped at the surplus so that no column is cut below what it requires; the table then grows by
  // the part not covered.
  deficit = std::min(deficit, surplus);
  for (size_t c = 0; c < cols_count_ && surplus > 0; ++c) {
    const int64_t own = columns[c].width - required[c];
    if (own <= 0) continue;
    // With a marked column of 100 and an unmarked one of 5 whose margins are 15, the deficit is
    // 10: the second is raised to 15, the first cut to 90, and the total stays 105.
    const int64_t cut = deficit * own / surplus;
    columns[c].width = ClampToInt32(columns[c].width - cut);
    surplus -= own;
    deficit -= cut;
  }
}

namespace {

// The grid is made for the table as it is now: entries of cells the table no longer holds are
// dropped once they outnumber its cells.
void KeepCellContentWidths(const Table& table, TableLayoutInfo& info) {
  // Clears the record of changes, so it may run only once the new grid is made:
  // RecalculatePlainColumns needs changed_cells to know what to measure.
  info.content_changed = false;
  info.grid_outdated = false;
  info.changed_cells.clear();
  int64_t cells = 0;
  table.ForEachRow([&](TableRow& row) { cells += row.CellCount(); });
  info.row_count = table.Rows().Count();
  info.cell_count = cells;
  // The allowance spares a rebuild after every small edit: for 100 cells the map is gone through
  // once it holds more than 264 entries.
  if (static_cast<int64_t>(info.cell_content_widths.size()) <= 2 * cells + 64) return;
  std::unordered_map<const TableCell*, WidthsContentInfo> kept;
  kept.reserve(static_cast<size_t>(cells));
  table.ForEachCell([&](TableCell& cell) {
    auto it = info.cell_content_widths.find(&cell);
    if (it != info.cell_content_widths.end()) kept.emplace(it->first, it->second);
  });
  info.cell_content_widths = std::move(kept);
}

}  // namespace

// Returns the kept grid, the same grid with its records renewed, or a new one. The grid is shared
// and const, so a holder of an earlier result keeps it intact when the table gets another.
std::shared_ptr<const TableGrid> TableGridCalculator::CalculateTableGrid(
    Table& table, int32_t percent_base_width) {
  const TableLayoutInfo* cached = table.CachedTableLayoutInfo();
  const bool cache = !cached || table_widths_calculator_->CanUseCachedTableLayoutInfo(*cached);
  const bool same_parameters =
      cache && cached &&
      cached->MadeFor(max_table_width_, options_.allow_tables_to_extend_into_margins,
                      options_.simple_view, percent_base_width);
  // The kept grid is handed out itself, so anything set up from that object remains valid.
  if (same_parameters && !cached->content_changed) return cached->table_grid;
  // A table of plain columns makes its grid again from the widths of the cells that changed.
  TableLayoutInfo* record = same_parameters ? table.CachedTableLayoutInfo() : nullptr;
  std::optional<TableGrid> recalculated;
  if (record == cached && record) recalculated = RecalculatePlainColumns(table, *record);
  std::optional<TableLayoutInfo::PlainColumns> plain;
  TableGrid grid;
  if (recalculated) {
    grid = std::move(*recalculated);
    // RecalculatePlainColumns has already updated these in place. They are moved out here and end
    // up in whichever record is kept at the end.
    plain = std::move(record->plain_columns);
  } else {
    // Lives to the end of this block, so it covers every measurement made for the full
    // calculation.
    const TableWidthsCalculatorBase::MergeHeadsScope merge_heads(*table_widths_calculator_);
    TableGridIntervalList intervals = CalculateGridIntervals(table, percent_base_width);
    // The base for percentages may become narrower than the one passed in. The plain columns store
    // this derived value, while the record is kept under the passed one, which the next call
    // compares.
    int32_t percent_base = percent_base_width;
    if (table.GetActualPreferredWidth().type == WidthUnitType::Auto)
      percent_base = AutoTablePercentBase(table, intervals, percent_base);
    ResolvePercentages(intervals, percent_base);
    grid = TableGrid::FromIntervals(intervals);
    // Without a record to keep them in, plain columns are not collected; a grid without columns
    // has nothing to store.
    bool plain_rows =
        table.TableLayout() == RichEditTableLayoutType::Autofit && cache && !grid.columns.empty();
    std::vector<const TableRow*> rows;
    table.ForEachRow([&](TableRow& row) {
      plain_rows = plain_rows && IsPlainRow(row, grid.columns.size());
      if (plain_rows) rows.push_back(&row);
    });
    if (plain_rows) {
      plain.emplace();
      plain->rows = std::move(rows);
      // Must be copied before CalculateColumnLimits adds the cells' widths, as later
      // recalculations start from the bare columns.
      plain->base = grid.columns;
      plain->percent_base = percent_base;
      plain->preferred = table.GetActualPreferredWidth();
      plain->cells.reserve(static_cast<size_t>(std::max(table.Rows().Count(), 0)) *
                           grid.columns.size());
    }
    CalculateColumnLimits(table, grid, percent_base, plain ? &plain->cells : nullptr);
    // Taken before FitToTableWidth changes widths and limits. The widths here already equal the
    // maximums, so setting them again in RecalculatePlainColumns changes nothing.
    if (plain) plain->limits = grid.columns;
    FitToTableWidth(table, grid, percent_base);
    const WidthUnitInfo preferred = table.GetActualPreferredWidth();
    if (preferred.type == WidthUnitType::ModelUnits && preferred.value > 0 &&
        table.TableLayout() == RichEditTableLayoutType::Fixed)
      CompressToFixedWidth(grid, converter_->ToLayoutUnits(preferred.value));
    // Runs last, because it moves width between the final columns and would be undone by a later
    // fitting step.
    TableGridCalculatorCompressHelper(table, grid).Work();
  }
  // Measuring keeps the cells' content widths in the table's record, making one where it had
  // none; the record met first is the same one when it had a grid.
  TableLayoutInfo* kept = cache ? table.CachedTableLayoutInfo() : nullptr;
  // `same_parameters` implies that the record holds a grid, since MadeFor fails on a null one, so
  // it can be compared without a further check.
  if (same_parameters && kept == cached && kept->table_grid->columns == grid.columns) {
    // Content changed, the columns did not: the grid stays, and what was set up from it.
    KeepCellContentWidths(table, *kept);
    kept->plain_columns = std::move(plain);
    return kept->table_grid;
  }
  auto result = std::make_shared<const TableGrid>(std::move(grid));
  // When no record is made, the grid is still returned and simply not kept.
  if (auto info = table_widths_calculator_->CreateTableLayoutInfo(
          result, max_table_width_, options_.allow_tables_to_extend_into_margins,
          options_.simple_view, percent_base_width)) {
    if (kept) {
      info->content_simple_view = kept->content_simple_view;
      // The measured widths must move over before the new record is set on the table in place of
      // the old one; `kept` is not used after that.
      info->cell_content_widths = std::move(kept->cell_content_widths);
    }
    // Comes after the move so that the pruning and the counts apply to the map the new record will
    // hold.
    KeepCellContentWidths(table, *info);
    info->plain_columns = std::move(plain);
    table.SetCachedTableLayoutInfo(std::move(info));
  }
  return result;
}

}  // namespace qw
