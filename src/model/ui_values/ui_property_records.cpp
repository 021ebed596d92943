/*
 * Keeps a row of text columns fitted to the page width while a dialog edits the count, a width or
 * a spacing. ColumnsInfoUI measures how far the columns overrun or fall short of the page, and
 * short-lived calculators that write straight into its column list take that amount from widths or
 * spacings, handing on what they could not place. Equal columns are rebuilt from one width or
 * spacing, while unequal ones are scaled and then corrected. The presets set the equal-width flag
 * first and then call ChangeColumnCount, which picks its path by that flag.
 */
#include "model/ui_values/ui_property_records.h"

#include <algorithm>

#include "base/rounding.h"
#include "model/core/measurement_units.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// Distribution

int64_t ColumnsDistributionCalculator::CalculateTotal(int32_t from, int32_t to) const {
  int64_t total = 0;
  for (int32_t i = from; i <= to; ++i) total += Value(i);
  return total;
}

// True only if the range can give up `delta` and still keep something above the minimum. Widths
// 1000 and 1000 have 560 to spare over 720 each, so 559 passes and 560 does not. A negative delta,
// which grows the range, passes unless the values lie too far below the minimum.
bool ColumnsDistributionCalculator::CanDistribute(int32_t from, int32_t to, int32_t delta) const {
  return delta < CalculateTotal(from, to) - int64_t{MinValue()} * (to - from + 1);
}

// An index outside the list is ignored, and a value already at or above the minimum stays as it
// is.
void ColumnsDistributionCalculator::EnsureMinValue(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(columns_.size())) return;
  if (Value(index) < MinValue()) Set(index, MinValue());
}

int32_t ColumnsDistributionCalculator::Distribute(int32_t from, int32_t to, int32_t delta) {
  // Callers pass empty ranges on purpose, such as the columns after the last one. The whole delta
  // then comes back for the next range to absorb.
  if (to < from) return delta;
  if (CanDistribute(from, to, delta)) return DistributeEvenly(from, to, delta);
  // The range cannot cover the delta, so every value drops to the minimum and the remainder is
  // returned. Widths 1000 and 900 asked for 600 give 280 + 180 = 460 and return 140. A value below
  // the minimum is raised instead, which counts as negative and increases the remainder.
  int64_t taken = 0;
  for (int32_t i = from; i <= to; ++i) {
    taken += Value(i) - MinValue();
    Set(i, MinValue());
  }
  return static_cast<int32_t>(delta - taken);
}

// Takes an equal share from each column, then spreads what is left. Taking 900 from 2000, 800,
// 2000 with minimum 720 gives a share of 300: the outer two fall to 1700, the middle one can give
// only 80, and the missing 220 goes into `rest`. The loop below takes it from the outer two,
// ending at 1590, 720, 1590.
int32_t ColumnsDistributionCalculator::DistributeEvenly(int32_t from, int32_t to, int32_t delta) {
  const int32_t count = to - from + 1;
  const int32_t share = delta / count;
  // Carries the sign of `delta`, so growing leaves a negative rest and the step below becomes -1.
  int32_t rest = delta % count;
  for (int32_t i = from; i <= to; ++i) {
    const int32_t value = Value(i);
    if (value - share < MinValue()) {
      Set(i, MinValue());
      rest += share - (value - MinValue());
    } else {
      Set(i, value - share);
    }
  }
  // The rest goes one unit at a time. A pass that moves nothing ends it: every value is then
  // within one unit of the minimum, and passing again would never finish.
  const int32_t step = rest > 0 ? 1 : -1;
  bool moved = true;
  while (rest != 0 && moved) {
    moved = false;
    for (int32_t i = from; i <= to && rest != 0; ++i) {
      if (Value(i) - step <= MinValue()) continue;
      Set(i, Value(i) - step);
      rest -= step;
      moved = true;
    }
  }
  // Growing always ends at 0 here, because the first loop leaves no value below the minimum and
  // adding a unit is then never refused. Shrinking may leave a few units for the caller.
  return rest;
}

// The sign flips because Distribute takes away. Passing through Distribute also enforces the
// minimum: a width of 700 for two columns with delta 0 fails CanDistribute and both become 720.
int32_t ColumnsDistributionCalculator::SetAllValues(int32_t value, int32_t delta) {
  for (ColumnInfoUI& column : columns_) SetValue(column, value);
  return Distribute(0, static_cast<int32_t>(columns_.size()) - 1, -delta);
}

int32_t ColumnsDistributionWidthPriorityCalculator::MinValue() const {
  return ColumnsInfoUI::kMinColumnWidth;
}

// ---------------------------------------------------------------------------------------------
// Columns

int32_t ColumnsInfoUI::ValidColumnCount() const {
  // An empty count reads as 0, so the `count <= 0` checks in the callers cover it too.
  return column_count_.HasValue() ? column_count_.Value() : 0;
}

void ColumnsInfoUI::ChangeColumnCount(int32_t count) {
  if (count <= 0) return;
  const int32_t new_count = std::min(count, MaxColumnCount());
  const auto previous_count = static_cast<int32_t>(columns_.size());
  // Must be read before the list is resized: freshly added columns have empty widths and would
  // make the result true.
  const bool was_null = HasColumnsInfoUINull();
  while (static_cast<int32_t>(columns_.size()) < new_count)
    columns_.push_back({.number = static_cast<int32_t>(columns_.size()) + 1});
  columns_.resize(static_cast<size_t>(std::max(new_count, 0)));
  // The capped count is stored, not the requested one: a page of 2000 holds 2000 / 720 = 2
  // columns, and one below 720 holds none.
  column_count_ = new_count;
  // The order matters: the flag is read only once it is known not to be empty. Without previous
  // columns there is nothing to scale, so the uniform path serves unequal columns as well.
  if (was_null || equal_column_width_.Value() || previous_count == 0) {
    RecalculateUniformColumns();
  } else {
    RecalculateNotEqualColumns(previous_count);
  }
}

// Refits the row around an edited width. Columns to its right give or gain first, then those to
// its left, then the spacings, and only what remains changes the edited column. With 3000, 3000,
// 3000 and spacings of 500 on a page of 10000, setting the first to 4000 overruns by 1000, so the
// other two become 2500.
void ColumnsInfoUI::RecalculateColumnsByWidthAfterIndex(int32_t index) {
  if (HasColumnsInfoUINull()) return;
  if (equal_column_width_.Value()) {
    CalculateUniformColumnsByColumnWidth();
    return;
  }
  const int32_t count = ValidColumnCount();
  if (count <= 0 || count <= index || index < 0) return;
  ColumnsDistributionWidthPriorityCalculator widths(columns_);
  ColumnsDistributionSpacingPriorityCalculator spacings(columns_);
  // Comes before the measurement, so that raising a too small entry is counted in `over`.
  widths.EnsureMinValue(index);
  int32_t over = -CalculateRestWidth();
  over = widths.Distribute(index + 1, count - 1, over);
  over = widths.Distribute(0, index - 1, over);
  over = spacings.Distribute(0, count - 2, over);
  ColumnInfoUI& edited = columns_[static_cast<size_t>(index)];
  edited.width = edited.width.Value() - over;
  ResetLastColumnSpacing();
}

void ColumnsInfoUI::RecalculateColumnsBySpacingAfterIndex(int32_t index) {
  if (HasColumnsInfoUINull()) return;
  if (equal_column_width_.Value()) {
    CalculateUniformColumnsByColumnSpacing();
    return;
  }
  const int32_t count = ValidColumnCount();
  if (count <= 0 || count <= index || index < 0) return;
  ColumnsDistributionWidthPriorityCalculator widths(columns_);
  ColumnsDistributionSpacingPriorityCalculator spacings(columns_);
  spacings.EnsureMinValue(index);
  int32_t over = -CalculateRestWidth();
  over = widths.Distribute(index + 1, count - 1, over);
  // This range includes the edited column, since its spacing was changed and its width may give
  // way. The other spacings follow, and the edited spacing itself yields last.
  over = widths.Distribute(0, index, over);
  over = spacings.Distribute(0, index - 1, over);
  over = spacings.Distribute(index + 1, count - 2, over);
  ColumnInfoUI& edited = columns_[static_cast<size_t>(index)];
  edited.spacing = edited.spacing.Value() - over;
  ResetLastColumnSpacing();
}

void ColumnsInfoUI::CalculateUniformColumnsByColumnWidth(int32_t column_width) {
  const int32_t count = ValidColumnCount();
  if (count <= 0) return;
  int64_t width = count <= 1 ? page_width_ : column_width;
  // Columns that would overrun the page are narrowed to an even split. On a page of 10000, three
  // columns of 4000 become 3333, and the 1 left over goes to the first spacing.
  if (page_width_ < width * count) width = page_width_ / count;
  width = std::max<int64_t>(width, kMinColumnWidth);
  const int64_t rest = page_width_ - width * count;
  // At least 1, so that a single column does not divide by zero.
  const int32_t gaps = std::max(1, count - 1);
  SetColumns(static_cast<int32_t>(width), static_cast<int32_t>(rest / gaps), 0,
             static_cast<int32_t>(rest % gaps));
}

void ColumnsInfoUI::CalculateUniformColumnsByColumnSpacing(int32_t column_spacing) {
  const int32_t count = ValidColumnCount();
  if (count <= 0) return;
  int64_t spacing = 0;
  if (count > 1) {
    spacing = std::max(column_spacing, 0);
    // The room left for spacings once every column has its minimum width. A larger spacing is cut
    // to fit, or to 0 if the page cannot even hold the minimum widths.
    const int64_t free_width = int64_t{page_width_} - int64_t{kMinColumnWidth} * count;
    if (free_width < spacing * (count - 1))
      spacing = std::max<int64_t>(free_width / (count - 1), 0);
  }
  // Widths take all that the spacings leave: 10000 with three columns and spacing 720 leaves 8560,
  // giving 2854, 2853, 2853.
  const int64_t width = page_width_ - spacing * (count - 1);
  SetColumns(static_cast<int32_t>(width / count), static_cast<int32_t>(spacing),
             static_cast<int32_t>(width % count), 0);
}

void ColumnsInfoUI::CalculateUniformColumnsByColumnWidth() {
  if (columns_.empty()) return;
  CalculateUniformColumnsByColumnWidth(columns_.front().width.ValueOr(kMinColumnWidth));
}

void ColumnsInfoUI::CalculateUniformColumnsByColumnSpacing() {
  if (columns_.empty()) return;
  CalculateUniformColumnsByColumnSpacing(columns_.front().spacing.Value());
}

bool ColumnsInfoUI::HasColumnsNull() const {
  const int32_t count = ValidColumnCount();
  // Fewer entries than the count says are treated as missing values, which also keeps the loop
  // below within the list.
  if (count > static_cast<int32_t>(columns_.size())) return true;
  for (int32_t i = 0; i < count; ++i) {
    const ColumnInfoUI& column = columns_[static_cast<size_t>(i)];
    if (column.width.IsNull() || column.spacing.IsNull()) return true;
  }
  return false;
}

bool ColumnsInfoUI::HasColumnsInfoUINull() const {
  return column_count_.IsNull() || equal_column_width_.IsNull() || HasColumnsNull();
}

void ColumnsInfoUI::CopyFrom(const ColumnsInfoUI& info) {
  apply_type_ = info.apply_type_;
  available_apply_type_ = info.available_apply_type_;
  // Page width and the equal-width flag must be in place before ChangeColumnCount, which caps by
  // the one and branches on the other.
  page_width_ = info.page_width_;
  equal_column_width_ = info.equal_column_width_;
  ChangeColumnCount(static_cast<int32_t>(info.columns_.size()));
  const size_t common = std::min(columns_.size(), info.columns_.size());
  // Replaces the recalculated values with the source's own, empty ones included.
  for (size_t i = 0; i < common; ++i) {
    columns_[i].width = info.columns_[i].width;
    columns_[i].spacing = info.columns_[i].spacing;
  }
}

std::unique_ptr<ColumnsInfoUI> ColumnsInfoUI::Clone() const {
  auto clone = std::make_unique<ColumnsInfoUI>();
  clone->CopyFrom(*this);
  return clone;
}

void ColumnsInfoUI::RecalculateUniformColumns() {
  if (columns_.empty()) return;
  // Columns just added have an empty spacing and get the default, whereas a spacing of 0 counts as
  // a value and is kept.
  CalculateUniformColumnsByColumnSpacing(columns_.front().spacing.ValueOr(kDefaultSpacing));
}

// Scales the kept columns to the new count, fills in the new ones and then corrects the total.
// From 6000 and 3000 with spacing 1000 on a page of 10000, going to three columns gives 4000,
// 2000, 2000 with spacings of 500. The missing 1000 is then shared out, ending at 4296, 2296, 2296
// and 556 twice.
void ColumnsInfoUI::RecalculateNotEqualColumns(int32_t previous_count) {
  const auto count = static_cast<int32_t>(columns_.size());
  if (count <= 0) return;
  if (count == 1) columns_.front().width = page_width_;
  const int32_t kept = std::min(previous_count, count);
  for (int32_t i = 0; i < kept; ++i) {
    ColumnInfoUI& column = columns_[static_cast<size_t>(i)];
    column.width =
        std::max(kMinColumnWidth, MulDivTrunc(column.width.Value(), previous_count, count));
  }
  // Spacings scale by gaps, one fewer than columns. The loop runs only with two or more kept
  // columns, so `count - 1` is never 0 here.
  for (int32_t i = 0; i < kept - 1; ++i) {
    ColumnInfoUI& column = columns_[static_cast<size_t>(i)];
    column.spacing =
        std::max(0, MulDivTrunc(column.spacing.Value(), previous_count - 1, count - 1));
  }
  // New columns copy the last kept one.
  for (int32_t i = kept; i < count && kept > 0; ++i)
    columns_[static_cast<size_t>(i)].width = columns_[static_cast<size_t>(kept - 1)].width;
  // Starts at the last kept column, whose spacing was 0 as the end of the row but now needs a gap
  // after it. With one kept column there is no gap to copy.
  for (int32_t i = kept - 1; i < count - 1 && kept > 1; ++i)
    columns_[static_cast<size_t>(i)].spacing = columns_[static_cast<size_t>(kept - 2)].spacing;
  ResetLastColumnSpacing();
  DistributeRestWidth();
}

// Splits the overrun between widths and spacings in proportion to their totals, so both keep
// roughly their share of the page. The spacing range stops before the last column, which has no
// gap after it.
void ColumnsInfoUI::DistributeRestWidth() {
  if (ValidColumnCount() <= 0 || columns_.empty()) return;
  const int32_t over = -CalculateRestWidth();
  const auto last = static_cast<int32_t>(columns_.size()) - 1;
  ColumnsDistributionWidthPriorityCalculator widths(columns_);
  ColumnsDistributionSpacingPriorityCalculator spacings(columns_);
  const int64_t total_width = widths.CalculateTotal(0, last);
  const int64_t total = total_width + spacings.CalculateTotal(0, last);
  // With all lengths 0 there is no proportion to compute, so the widths take everything.
  const int32_t width_part =
      total == 0
          ? over
          : TruncToInt32(over * (static_cast<double>(total_width) / static_cast<double>(total)));
  widths.Distribute(0, last, width_part);
  spacings.Distribute(0, last - 1, over - width_part);
}

void ColumnsInfoUI::ResetLastColumnSpacing() {
  if (!columns_.empty()) columns_.back().spacing = 0;
}

void ColumnsInfoUI::SetColumns(int32_t width, int32_t spacing, int32_t width_rest,
                               int32_t spacing_rest) {
  ColumnsDistributionWidthPriorityCalculator(columns_).SetAllValues(width, width_rest);
  ColumnsDistributionSpacingPriorityCalculator(columns_).SetAllValues(spacing, spacing_rest);
  ResetLastColumnSpacing();
}

// Negative when the columns overrun the page; callers negate it to get the amount to take away.
// Summing in 64 bits and saturating keeps huge typed lengths from wrapping around.
int32_t ColumnsInfoUI::CalculateRestWidth() const {
  int64_t used = 0;
  const int32_t count = std::min(ValidColumnCount(), static_cast<int32_t>(columns_.size()));
  for (int32_t i = 0; i < count; ++i) {
    const ColumnInfoUI& column = columns_[static_cast<size_t>(i)];
    used += int64_t{column.width.Value()} + column.spacing.Value();
  }
  return SaturateToInt32(page_width_ - used);
}

// ---------------------------------------------------------------------------------------------
// Presets

std::unique_ptr<ColumnsInfoPreset> ColumnsInfoPreset::CreateSingleColumnsInfoPreset() {
  return std::make_unique<SingleColumnsInfoPreset>();
}
std::unique_ptr<ColumnsInfoPreset> ColumnsInfoPreset::CreateTwoUniformColumnsInfoPreset() {
  return std::make_unique<TwoUniformColumnsInfoPreset>();
}
std::unique_ptr<ColumnsInfoPreset> ColumnsInfoPreset::CreateThreeUniformColumnsInfoPreset() {
  return std::make_unique<ThreeUniformColumnsInfoPreset>();
}
std::unique_ptr<ColumnsInfoPreset> ColumnsInfoPreset::CreateLeftNarrowColumnsInfoPreset() {
  return std::make_unique<LeftNarrowColumnsInfoPreset>();
}
std::unique_ptr<ColumnsInfoPreset> ColumnsInfoPreset::CreateRightNarrowColumnsInfoPreset() {
  return std::make_unique<RightNarrowColumnsInfoPreset>();
}

// Compares only the flag and the count, so equal columns match whatever their spacing.
bool UniformColumnsInfoPreset::MatchTo(const ColumnsInfoUI& columns_info) const {
  return columns_info.EqualColumnWidth() == Nullable<bool>(true) &&
         columns_info.ColumnCount() == Nullable<int32_t>(ColumnCount());
}

void UniformColumnsInfoPreset::ApplyTo(ColumnsInfoUI& columns_info) const {
  // Flag and first spacing must precede ChangeColumnCount, which rebuilds the row from them. A
  // former single column has spacing 0, which would otherwise carry over and leave no gap.
  columns_info.SetEqualColumnWidth(true);
  if (!columns_info.Columns().empty())
    columns_info.Columns().front().spacing = TwoNonUniformColumnsInfoPreset::kSpacing;
  columns_info.ChangeColumnCount(ColumnCount());
}

// On a page of 10000, 8200 remains after the gap; a ratio of 0.292 gives 2394 and leaves 5806 for
// the second column.
int32_t TwoNonUniformColumnsInfoPreset::FirstColumnWidth(int32_t page_width) const {
  const int32_t width = page_width - kSpacing;
  return static_cast<int32_t>(
      RoundHalfEven(static_cast<double>(width) * static_cast<double>(GetFirstColumnWidthRatio())));
}

bool TwoNonUniformColumnsInfoPreset::MatchTo(const ColumnsInfoUI& columns_info) const {
  if (columns_info.EqualColumnWidth() != Nullable<bool>(false)) return false;
  if (columns_info.ColumnCount() != Nullable<int32_t>(2)) return false;
  const ColumnInfoUIList& columns = columns_info.Columns();
  if (columns.size() != 2) return false;
  // Uses the same rounding as ApplyTo, so a layout just applied matches exactly, while one unit of
  // difference or another page width does not.
  const int32_t first = FirstColumnWidth(columns_info.PageWidth());
  const int32_t second = columns_info.PageWidth() - kSpacing - first;
  return columns[0].width == Nullable<int32_t>(first) &&
         columns[0].spacing == Nullable<int32_t>(kSpacing) &&
         columns[1].width == Nullable<int32_t>(second) &&
         columns[1].spacing == Nullable<int32_t>(0);
}

void TwoNonUniformColumnsInfoPreset::ApplyTo(ColumnsInfoUI& columns_info) const {
  // Set first so that the count change does not follow an older equal-width flag. The lengths it
  // computes are overwritten below.
  columns_info.SetEqualColumnWidth(false);
  columns_info.ChangeColumnCount(2);
  ColumnInfoUIList& columns = columns_info.Columns();
  if (columns.size() < 2) return;  // the page is too narrow for two columns
  const int32_t first = FirstColumnWidth(columns_info.PageWidth());
  columns[0].width = first;
  columns[0].spacing = kSpacing;
  // Taken as the remainder rather than from a second ratio, so rounding cannot make the row miss
  // the page width.
  columns[1].width = columns_info.PageWidth() - kSpacing - first;
  columns[1].spacing = 0;
}

}  // namespace qw
