#include "model/core/predefined_font_sizes.h"

#include <algorithm>

#include "base/rounding.h"

namespace qw {

void PredefinedFontSizeCollection::FillDefaultSizes(std::vector<int32_t>& sizes) {
  sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
}

int32_t PredefinedFontSizeCollection::ValidateDoubleFontSize(int32_t value) {
  return std::clamp(value, kMinDoubleFontSize, kMaxDoubleFontSize);
}

float PredefinedFontSizeCollection::ValidateFontSize(float value) {
  return static_cast<float>(
             ValidateDoubleFontSize(RoundHalfEvenToInt32(static_cast<double>(value) * 2))) /
         2.0f;
}

int32_t PredefinedFontSizeCollection::CalculateNextDoubleFontSize(int32_t double_font_size) const {
  const int64_t next = int64_t{2} * CalculateNextFontSize(double_font_size / 2);
  return ValidateDoubleFontSize(SaturateToInt32(next));
}

int32_t PredefinedFontSizeCollection::CalculatePreviousDoubleFontSize(
    int32_t double_font_size) const {
  const int64_t previous = int64_t{2} * CalculatePreviousFontSize(double_font_size / 2);
  return ValidateDoubleFontSize(SaturateToInt32(previous));
}

// Sizes are far below the int32 limits once validated; the arithmetic below is done in 64 bits
// anyway so that a caller's out-of-range size cannot overflow.
int32_t PredefinedFontSizeCollection::CalculateNextFontSize(int32_t size) const {
  if (sizes_.empty() || size < sizes_.front()) return SaturateToInt32(int64_t{size} + 1);
  // The first entry larger than size: the next entry when size is one, else the one above it.
  const auto above = std::upper_bound(sizes_.begin(), sizes_.end(), size);
  if (above != sizes_.end()) return *above;
  return SaturateToInt32(int64_t{size} - size % 10 + 10);
}

int32_t PredefinedFontSizeCollection::CalculatePreviousFontSize(int32_t size) const {
  if (sizes_.empty() || size <= sizes_.front()) return SaturateToInt32(int64_t{size} - 1);
  const int32_t last = sizes_.back();
  if (size <= last) return *(std::lower_bound(sizes_.begin(), sizes_.end(), size) - 1);
  if (size <= last - last % 10 + 10) return last;
  return size % 10 != 0 ? size - size % 10 : size - 10;
}

}  // namespace qw
