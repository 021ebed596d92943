#include "model/formatting/table_options.h"

namespace qw {

int32_t TablePropertiesOptions::OuterOrInside(int32_t mask, bool is_border_cell) {
  if (is_border_cell) return mask;
  constexpr int32_t kOuterBorders =
      kMaskUseLeftBorder | kMaskUseRightBorder | kMaskUseTopBorder | kMaskUseBottomBorder;
  int32_t result = mask;
  if (mask & (kMaskUseLeftBorder | kMaskUseRightBorder)) result |= kMaskUseInsideVerticalBorder;
  if (mask & (kMaskUseTopBorder | kMaskUseBottomBorder)) result |= kMaskUseInsideHorizontalBorder;
  return result & ~kOuterBorders;
}

}  // namespace qw
