#include "layout/tables/table_corner_view_infos.h"

#include <algorithm>

#include "base/exception.h"
#include "layout/boxes/layout_visitors.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_info.h"
#include "model/tables/table_border_calculator.h"

namespace qw {
namespace {

CornerPattern Parse(std::initializer_list<const char*> rows) {
  CornerPattern result;
  for (const char* row : rows) {
    std::vector<bool>& cells = result.emplace_back();
    for (const char* c = row; *c; ++c) cells.push_back(*c == '1');
  }
  return result;
}

// A mask that clears one cell of a 5 x 5 grid (row and column counted from 0).
CornerPattern ClearOne(int row, int column) {
  CornerPattern result(5, std::vector<bool>(5, true));
  result[static_cast<size_t>(row)][static_cast<size_t>(column)] = false;
  return result;
}

const MultiLineCornerPatterns& Doubles() {
  static const MultiLineCornerPatterns kPatterns{
      .vertical_only = Parse({"101"}),
      .horizontal_only = Parse({"1", "0", "1"}),
      .base = Parse({"111", "101", "111"}),
      .left = Parse({"111", "011", "111"}),
      .right = Parse({"111", "110", "111"}),
      .top = Parse({"101", "111", "111"}),
      .bottom = Parse({"111", "111", "101"}),
  };
  return kPatterns;
}

struct TriplePatterns {
  MultiLineCornerPatterns lines{
      .vertical_only = Parse({"10101"}),
      .horizontal_only = Parse({"1", "0", "1", "0", "1"}),
      .base = Parse({"11111", "10101", "11111", "10101", "11111"}),
      .left = Parse({"11111", "01111", "11111", "01111", "11111"}),
      .right = Parse({"11111", "11110", "11111", "11110", "11111"}),
      .top = Parse({"10101", "11111", "11111", "11111", "11111"}),
      .bottom = Parse({"11111", "11111", "11111", "11111", "10101"}),
  };
  // Applied when a side is missing, so that the middle line does not run out of the corner.
  CornerPattern no_left = ClearOne(2, 1);
  CornerPattern no_right = ClearOne(2, 3);
  CornerPattern no_top = ClearOne(1, 2);
  CornerPattern no_bottom = ClearOne(3, 2);
};

const TriplePatterns& Triples() {
  static const TriplePatterns kPatterns;
  return kPatterns;
}

AlphaColor FirstKeptColor(const CornerBorders& borders) {
  for (const BorderInfo* border : {borders.left, borders.top, borders.right, borders.bottom})
    if (border) return border->color;
  return 0;
}

bool HasAny(const CornerBorders& borders) {
  return borders.left || borders.top || borders.right || borders.bottom;
}

int32_t LargestWidth(const TableBorderCalculator& calculator, const BorderInfo* a,
                     const BorderInfo* b) {
  int32_t result = 0;
  if (a) result = std::max(result, calculator.GetActualWidth(*a));
  if (b) result = std::max(result, calculator.GetActualWidth(*b));
  return result;
}

}  // namespace

std::unique_ptr<CornerViewInfoBase> CornerViewInfoBase::CreateCorner(
    CornerViewInfoType corner_type, const DocumentModelUnitToLayoutUnitConverter& converter,
    const CornerBorders& borders, int32_t cell_spacing) {
  const TableBorderCalculator calculator;
  const BorderInfo* dominant =
      calculator.GetVerticalBorderSource(nullptr, borders.left, borders.top);
  dominant = calculator.GetVerticalBorderSource(nullptr, dominant, borders.right);
  dominant = calculator.GetVerticalBorderSource(nullptr, dominant, borders.bottom);
  if (!dominant) return std::make_unique<NoneLineCornerViewInfo>();

  const bool same_direction = dominant == borders.left || dominant == borders.right;
  CornerBorders kept;
  auto keep = [&](const BorderInfo* side, bool direction) {
    return calculator.IsVisuallyAdjacentBorder(dominant, side, direction) ? side : nullptr;
  };
  kept.left = keep(borders.left, same_direction);
  kept.right = keep(borders.right, same_direction);
  kept.top = keep(borders.top, !same_direction);
  kept.bottom = keep(borders.bottom, !same_direction);

  int32_t width = (kept.top || kept.bottom) ? LargestWidth(calculator, kept.top, kept.bottom)
                                            : LargestWidth(calculator, borders.top, borders.bottom);
  if (width == 0) {
    width = cell_spacing / 2;
    if (cell_spacing > 0)
      corner_type = borders.left ? CornerViewInfoType::OuterHorizontalEnd
                                 : CornerViewInfoType::OuterHorizontalStart;
  }
  int32_t height = (kept.left || kept.right)
                       ? LargestWidth(calculator, kept.left, kept.right)
                       : LargestWidth(calculator, borders.left, borders.right);
  if (height == 0) {
    height = cell_spacing / 2;
    if (cell_spacing > 0)
      corner_type = borders.top ? CornerViewInfoType::OuterVerticalEnd
                                : CornerViewInfoType::OuterVerticalStart;
  }
  const float width_f = converter.ToLayoutUnits(static_cast<float>(width));
  const float height_f = converter.ToLayoutUnits(static_cast<float>(height));

  switch (calculator.GetLineCount(*dominant)) {
    case 0:
      return std::make_unique<NoneLineCornerViewInfo>();
    case 1:
      return std::make_unique<SingleLineCornerViewInfo>(kept, width_f, height_f, corner_type);
    case 2:
      return std::make_unique<DoubleLineCornerViewInfo>(kept, width_f, height_f, corner_type);
    case 3:
      return std::make_unique<TripleLineCornerViewInfo>(kept, width_f, height_f, corner_type);
    default:
      ThrowInternalException();
  }
}

SingleLineCornerViewInfo::SingleLineCornerViewInfo(const CornerBorders& borders, float width,
                                                   float height, CornerViewInfoType corner_type)
    : CornerViewInfoBase(corner_type) {
  if (!HasAny(borders)) ThrowInternalException();
  color_ = FirstKeptColor(borders);
  SetWidthF(width);
  SetHeightF(height);
  SetWidths({0, 1});
  SetHeights({0, 1});
  static const CornerPattern kFilled = Parse({"1"});
  SetPattern(kFilled);
}

void SingleLineCornerViewInfo::Export(IDocumentLayoutExporter& exporter, int32_t x, int32_t y) {
  exporter.ExportTableBorderCorner(*this, x, y);
}

void MultiLineCornerViewInfoBase::Export(IDocumentLayoutExporter& exporter, int32_t x, int32_t y) {
  exporter.ExportTableBorderCorner(*this, x, y);
}

CornerPattern MultiLineCornerViewInfoBase::IntersectPatterns(const CornerPattern& a,
                                                             const CornerPattern& b) {
  const size_t n = a.size();
  CornerPattern result(n, std::vector<bool>(n, false));
  for (size_t row = 0; row < n && row < b.size(); ++row)
    for (size_t column = 0; column < n && column < a[row].size() && column < b[row].size();
         ++column)
      result[row][column] = a[row][column] && b[row][column];
  return result;
}

void MultiLineCornerViewInfoBase::Initialize(const CornerBorders& borders, float width,
                                             float height) {
  color_ = FirstKeptColor(borders);
  SetWidthF(width);
  SetHeightF(height);
  CreatePattern(borders);
}

void MultiLineCornerViewInfoBase::CreatePattern(const CornerBorders& borders) {
  const TableBorderCalculator calculator;
  const BorderInfo* vertical = borders.top ? borders.top : borders.bottom;
  const BorderInfo* horizontal = borders.left ? borders.left : borders.right;
  if (!borders.left && !borders.right) {
    SetWidths(vertical ? calculator.GetDrawingCompoundArray(*vertical) : std::vector<float>{});
    SetHeights({0, 1});
    SetPattern(GetVerticalOnlyPattern());
    return;
  }
  if (borders.top || borders.bottom) {
    CornerPattern pattern = GetBasePattern();
    if (borders.left) pattern = IntersectPatterns(pattern, GetLeftMask());
    if (borders.right) pattern = IntersectPatterns(pattern, GetRightMask());
    if (borders.top) pattern = IntersectPatterns(pattern, GetTopMask());
    if (borders.bottom) pattern = IntersectPatterns(pattern, GetBottomMask());
    SetOwnPattern(std::move(pattern));
    SetWidths(calculator.GetDrawingCompoundArray(*vertical));
    SetHeights(calculator.GetDrawingCompoundArray(*horizontal));
    return;
  }
  SetWidths({0, 1});
  SetHeights(calculator.GetDrawingCompoundArray(*horizontal));
  SetPattern(GetHorizontalOnlyPattern());
}

DoubleLineCornerViewInfo::DoubleLineCornerViewInfo(const CornerBorders& borders, float width,
                                                   float height, CornerViewInfoType corner_type)
    : MultiLineCornerViewInfoBase(corner_type, Doubles()) {
  Initialize(borders, width, height);
}

TripleLineCornerViewInfo::TripleLineCornerViewInfo(const CornerBorders& borders, float width,
                                                   float height, CornerViewInfoType corner_type)
    : MultiLineCornerViewInfoBase(corner_type, Triples().lines) {
  Initialize(borders, width, height);
}

void TripleLineCornerViewInfo::CreatePattern(const CornerBorders& borders) {
  MultiLineCornerViewInfoBase::CreatePattern(borders);
  const TriplePatterns& triples = Triples();
  // The one-line tables stay as they are; only a crossing of lines is trimmed further.
  if (&Pattern() == &triples.lines.horizontal_only || &Pattern() == &triples.lines.vertical_only)
    return;
  CornerPattern pattern = Pattern();
  if (!borders.left) pattern = IntersectPatterns(pattern, triples.no_left);
  if (!borders.right) pattern = IntersectPatterns(pattern, triples.no_right);
  if (!borders.top) pattern = IntersectPatterns(pattern, triples.no_top);
  if (!borders.bottom) pattern = IntersectPatterns(pattern, triples.no_bottom);
  SetOwnPattern(std::move(pattern));
}

}  // namespace qw
