/*
 * Turns a section's page size, margins and column settings into rectangles in layout units.
 * Calculate splits a rectangle that the caller supplies already in layout units, while the widths
 * and spaces from the column settings are converted here. Equal columns are made in two steps:
 * touching parts first, then a shift that opens the gaps between them. Sums and differences are
 * formed in 64 bits and cut to the 32-bit range when stored, so extreme values stop at the limit
 * and do not wrap.
 */
#include "model/document/section_bounds_calculators.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "model/core/unit_converters.h"
#include "model/document/section.h"

namespace qw {

namespace {

int32_t Clamped(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

Rect PageBoundsCalculator::CalculatePageBounds(const Section& section) const {
  return {.left = 0,
          .top = 0,
          .right = unit_converter_.ToLayoutUnits(section.Page().Width()),
          .bottom = unit_converter_.ToLayoutUnits(section.Page().Height())};
}

Rect PageBoundsCalculator::CalculatePageClientBounds(const Section& section) const {
  const SectionMargins& margins = section.Margins();
  // The magnitude of INT32_MIN is the largest value instead.
  auto magnitude = [](int32_t value) { return Clamped(std::abs(int64_t{value})); };
  // Left and right margins go in with their sign, unlike top and bottom, so a negative one moves
  // that edge outside the page.
  return CalculatePageClientBoundsCore(section.Page().Width(), section.Page().Height(),
                                       margins.Left(), magnitude(margins.Top()), margins.Right(),
                                       magnitude(margins.Bottom()));
}

Rect PageBoundsCalculator::CalculatePageClientBoundsCore(int32_t page_width, int32_t page_height,
                                                         int32_t margin_left, int32_t margin_top,
                                                         int32_t margin_right,
                                                         int32_t margin_bottom) const {
  // Margins larger than the page leave right below left, or bottom below top: a converted width of
  // 100 with a right margin of 130 gives right = -30.
  auto lu = [this](int32_t value) { return int64_t{unit_converter_.ToLayoutUnits(value)}; };
  return {.left = Clamped(lu(margin_left)),
          .top = Clamped(lu(margin_top)),
          .right = Clamped(lu(page_width) - lu(margin_right)),
          .bottom = Clamped(lu(page_height) - lu(margin_bottom))};
}

void ColumnsBoundsCalculator::PopulateEqualWidthColumnsBoundsCore(
    RectList& result, const RectList& column_rects, int32_t space_between_columns) const {
  // Parts at 0-100, 100-200 and 200-300 with a space of 20 come out as 0-100, 120-220 and 240-340.
  // Whatever the result list already holds stays in front of them.
  for (size_t i = 0; i < column_rects.size(); ++i) {
    Rect rect = column_rects[i];
    const int64_t shift = int64_t{space_between_columns} * static_cast<int64_t>(i);
    rect.left = Clamped(rect.left + shift);
    rect.right = Clamped(rect.right + shift);
    result.push_back(rect);
  }
}

RectList ColumnsBoundsCalculator::Calculate(const Section& section, const Rect& bounds) const {
  const ColumnsInfo& columns = section.Columns().Info();
  RectList result;
  if (columns.equal_width_columns) {
    PopulateEqualWidthColumnsBounds(result, bounds, columns.GetActualColumnsCount(),
                                    unit_converter_.ToLayoutUnits(columns.space));
  } else {
    PopulateColumnsBounds(result, bounds, columns.columns);
  }
  return result;
}

void ColumnsBoundsCalculator::PopulateColumnsBounds(
    RectList& rects, const Rect& bounds, const ColumnInfoCollection& column_infos) const {
  if (column_infos.empty()) {
    rects.push_back(bounds);
    return;
  }
  // The running edge stays unclamped in 64 bits. With left 100, widths 200 and 150 and a space of
  // 20, the columns are 100-300 and 320-470; the last column's space is added but not used.
  int64_t x = bounds.left;
  for (const ColumnInfo& info : column_infos) {
    const int64_t width = unit_converter_.ToLayoutUnits(info.width);
    Rect rect = bounds;
    rect.left = Clamped(x);
    rect.right = Clamped(x + width);
    rects.push_back(rect);
    x += width + unit_converter_.ToLayoutUnits(info.space);
  }
}

void ColumnsBoundsCalculator::PopulateEqualWidthColumnsBounds(RectList& column_bounds,
                                                              const Rect& bounds,
                                                              int32_t column_count,
                                                              int32_t space_between_columns) const {
  Rect area = bounds;
  area.right =
      Clamped(int64_t{bounds.right} - int64_t{space_between_columns} * (int64_t{column_count} - 1));
  if (column_count <= 0) {
    column_bounds.push_back(area);
    return;
  }
  const int64_t width = int64_t{area.right} - area.left;
  // Past one column per unit of width the columns would be empty: a count read from a file is
  // cut there, so that it cannot ask for billions of rectangles.
  const int64_t count = std::min<int64_t>(column_count, std::max<int64_t>(width, 1));
  const int64_t part = width / count;
  // A width of 302 over 3 columns gives part 100 and wider 2: the columns are 101, 101 and 100
  // wide and add up to 302 again.
  const int64_t wider = width % count;
  RectList parts;
  parts.reserve(static_cast<size_t>(count));
  int64_t left = area.left;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t right = left + part + (i < wider ? 1 : 0);
    parts.push_back(
        {.left = Clamped(left), .top = area.top, .right = Clamped(right), .bottom = area.bottom});
    left = right;
  }
  PopulateEqualWidthColumnsBoundsCore(column_bounds, parts, space_between_columns);
}

}  // namespace qw
