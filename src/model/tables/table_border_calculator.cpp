/*
 * Answers measuring and precedence questions about table borders from one constant table of line
 * patterns. A style is first mapped to the one it is measured as, then looked up, and the entry
 * found supplies the width, line count or drawing fractions. Styles without an entry yield a null
 * pointer, which the calculator's methods turn into zero or empty results. The lookup goes by
 * position, so the enumerator order of BorderLineStyle and the order of the table's rows have to
 * agree.
 */
#include "model/tables/table_border_calculator.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "model/formatting/border_properties.h"

namespace qw {

namespace {

constexpr auto kFirstDrawnStyle = BorderLineStyle::Single;
constexpr auto kLastDrawnStyle = BorderLineStyle::Inset;
// Both ends count, hence the + 1. It is also the array size, and since TableBorderInfo has no
// default constructor, a missing row fails to compile.
constexpr size_t kDrawnStyleCount =
    static_cast<size_t>(kLastDrawnStyle) - static_cast<size_t>(kFirstDrawnStyle) + 1;

// Relies on the art styles lying strictly between Inset and Disabled in the enumeration; a style
// added there is treated as art.
bool IsArtBorder(BorderLineStyle style) {
  return style > kLastDrawnStyle && style < BorderLineStyle::Disabled;
}

// Indexed by the style's ordinal from Single; built on first use.
const std::array<TableBorderInfo, kDrawnStyleCount>& TableBorderInfos() {
  // Each list holds the start and end of successive lines: {0, 1, 2, 10} is a line from 0 to 1, a
  // gap to 2, then a line to 10. Swapping two rows still compiles but gives both styles the wrong
  // pattern.
  static const std::array<TableBorderInfo, kDrawnStyleCount> kInfos = {
      TableBorderInfo({0, 1}, 1),                 // Single
      TableBorderInfo({0, 1}, 1),                 // Thick
      TableBorderInfo({0, 1, 2, 3}, 1),           // Double
      TableBorderInfo({0, 1}, 1),                 // Dotted
      TableBorderInfo({0, 1}, 1),                 // Dashed
      TableBorderInfo({0, 1}, 1),                 // DotDash
      TableBorderInfo({0, 1}, 1),                 // DotDotDash
      TableBorderInfo({0, 1, 2, 3, 4, 5}, 1),     // Triple
      TableBorderInfo({0, 1, 2, 10}, 8),          // ThinThickSmallGap
      TableBorderInfo({0, 8, 9, 10}, 8),          // ThickThinSmallGap
      TableBorderInfo({0, 1, 2, 10, 11, 12}, 8),  // ThinThickThinSmallGap
      TableBorderInfo({0, 1, 2, 4}, 2),           // ThinThickMediumGap
      TableBorderInfo({0, 2, 3, 4}, 2),           // ThickThinMediumGap
      TableBorderInfo({0, 1, 2, 4, 5, 6}, 2),     // ThinThickThinMediumGap
      TableBorderInfo({0, 1, 9, 11}, 8),          // ThinThickLargeGap
      TableBorderInfo({0, 2, 10, 11}, 8),         // ThickThinLargeGap
      TableBorderInfo({0, 1, 9, 11, 19, 20}, 8),  // ThinThickThinLargeGap
      TableBorderInfo({0, 1}, 1),                 // Wave
      TableBorderInfo({0, 1, 1, 2}, 1),           // DoubleWave
      TableBorderInfo({0, 1}, 1),                 // DashSmallGap
      TableBorderInfo({0, 1}, 1),                 // DashDotStroked
      TableBorderInfo({0, 1, 1, 5, 6}, 4),        // ThreeDEmboss
      TableBorderInfo({0, 1, 1, 5, 6}, 4),        // ThreeDEngrave
      TableBorderInfo({0, 1}, 1),                 // Outset
      TableBorderInfo({0, 1}, 1),                 // Inset
  };
  return kInfos;
}

// Lower is darker: the eye weighs green twice.
std::array<int32_t, 3> Darkness(AlphaColor color) {
  const int32_t red = static_cast<int32_t>((color >> 16) & 0xFF);
  const int32_t green = static_cast<int32_t>((color >> 8) & 0xFF);
  const int32_t blue = static_cast<int32_t>(color & 0xFF);
  // Arrays compare element by element, so the later sums only break ties: pure red gives {255, 0,
  // 0} and pure blue {255, 255, 0}, making red the darker. Alpha plays no part.
  return {red + blue + 2 * green, blue + 2 * green, green};
}

}  // namespace

// Members are initialized in declaration order, so the multiplier is read from the list before the
// list is moved away. Declaring compound_array_ first would leave back() reading a moved-from
// vector.
TableBorderInfo::TableBorderInfo(std::vector<int32_t> compound_array, int32_t width_divider)
    : width_divider_(std::max(width_divider, 1)),
      width_multiplier_(compound_array.empty() ? 0 : compound_array.back()),
      compound_array_(std::move(compound_array)) {
  drawing_compound_array_.reserve(compound_array_.size());
  // {0, 1, 2, 10} becomes 0, 0.1, 0.2, 1. A zero multiplier gives zeros instead of a division by
  // zero.
  for (int32_t edge : compound_array_)
    drawing_compound_array_.push_back(
        width_multiplier_ == 0 ? 0.0f
                               : static_cast<float>(edge) / static_cast<float>(width_multiplier_));
}

int32_t TableBorderInfo::GetActualWidth(int32_t width) const {
  // Multiplying before dividing keeps the precision: width 12 with 10 / 8 gives 15, where dividing
  // first would give 10.
  const int64_t actual = int64_t{width} * width_multiplier_ / width_divider_;
  return static_cast<int32_t>(std::clamp<int64_t>(actual, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

BorderLineStyle TableBorderCalculator::GetActualBorderLineStyle(BorderLineStyle style) {
  return IsArtBorder(style) ? BorderLineStyle::Single : style;
}

// The pointer refers to the shared static table, so callers neither own nor free it. Art styles
// have no entry and must go through GetActualBorderLineStyle first.
const TableBorderInfo* TableBorderCalculator::TryGetTableBorderInfo(BorderLineStyle style) {
  if (style < kFirstDrawnStyle || style > kLastDrawnStyle) return nullptr;
  return &TableBorderInfos()[static_cast<size_t>(style) - static_cast<size_t>(kFirstDrawnStyle)];
}

int64_t TableBorderCalculator::GetBorderWeight(const BorderInfo& border) {
  // The line count comes from the mapped style but the ordinal from the original one, so an art
  // border weighs one line times its own ordinal.
  if (const TableBorderInfo* info = TryGetTableBorderInfo(GetActualBorderLineStyle(border.style)))
    return int64_t{info->LineCount()} * static_cast<int64_t>(border.style);
  return border.style == BorderLineStyle::Disabled ? std::numeric_limits<int32_t>::max() : 0;
}

int32_t TableBorderCalculator::GetActualWidth(BorderLineStyle style, int32_t width) const {
  const TableBorderInfo* info = TryGetTableBorderInfo(GetActualBorderLineStyle(style));
  return info ? info->GetActualWidth(width) : 0;
}

int32_t TableBorderCalculator::GetActualWidth(const BorderInfo& border) const {
  return GetActualWidth(border.style, border.width);
}

int32_t TableBorderCalculator::GetActualWidth(const BorderBase& border) const {
  return GetActualWidth(border.Info());
}

int32_t TableBorderCalculator::GetLineCount(const BorderInfo& border) const {
  const TableBorderInfo* info = TryGetTableBorderInfo(GetActualBorderLineStyle(border.style));
  return info ? info->LineCount() : 0;
}

// Returns a copy, so a caller may change it without touching the shared table.
std::vector<float> TableBorderCalculator::GetDrawingCompoundArray(BorderLineStyle style) const {
  const TableBorderInfo* info = TryGetTableBorderInfo(GetActualBorderLineStyle(style));
  return info ? info->DrawingCompoundArray() : std::vector<float>();
}

std::vector<float> TableBorderCalculator::GetDrawingCompoundArray(const BorderInfo& border) const {
  return GetDrawingCompoundArray(border.style);
}

std::vector<float> TableBorderCalculator::GetDrawingCompoundArray(const BorderBase& border) const {
  return GetDrawingCompoundArray(border.Info());
}

bool TableBorderCalculator::IsVisuallyAdjacentBorder(const BorderInfo* border1,
                                                     const BorderInfo* border2,
                                                     bool same_direction) const {
  if (!border1 || !border2) return false;
  // The same object matches itself before its style is looked up, even if that style draws
  // nothing.
  if (border1 == border2) return true;
  const TableBorderInfo* info1 = TryGetTableBorderInfo(GetActualBorderLineStyle(border1->style));
  const TableBorderInfo* info2 = TryGetTableBorderInfo(GetActualBorderLineStyle(border2->style));
  if (!info1 || !info2) return false;
  // Double at width 4 and ThinThickMediumGap at width 6 both measure 12 with two lines, so they
  // match across directions.
  if (info1->GetActualWidth(border1->width) != info2->GetActualWidth(border2->width) ||
      info1->LineCount() != info2->LineCount())
    return false;
  // The original styles are compared here, so two different art borders do not match in the same
  // direction although both measure as Single.
  return !same_direction || border1->style == border2->style;
}

// Returns one of the two pointers it was given, or null when both are null.
const BorderInfo* TableBorderCalculator::GetVerticalBorderSource(const Table* /*table*/,
                                                                 const BorderInfo* first,
                                                                 const BorderInfo* second) const {
  if (!first) return second;
  if (!second) return first;
  const int64_t first_weight = GetBorderWeight(*first);
  const int64_t second_weight = GetBorderWeight(*second);
  if (first_weight != second_weight) return first_weight > second_weight ? first : second;
  // Different styles can weigh the same: two lines at ordinal n equal one line at ordinal 2n.
  if (first->style != second->style) return first->style > second->style ? first : second;
  const std::array<int32_t, 3> first_darkness = Darkness(first->color);
  const std::array<int32_t, 3> second_darkness = Darkness(second->color);
  if (second_darkness < first_darkness) return second;
  return first;
}

}  // namespace qw
