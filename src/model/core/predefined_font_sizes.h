// The ladder of common font sizes that "grow font" and "shrink font" step through, continuing in
// steps of ten points beyond its top. Sizes are whole points; double font sizes are half-points,
// limited to 2..3276 (1 pt to 1638 pt).
#pragma once

#include <cstdint>
#include <vector>

namespace qw {

class PredefinedFontSizeCollection {
 public:
  PredefinedFontSizeCollection() { FillDefaultSizes(sizes_); }
  virtual ~PredefinedFontSizeCollection() = default;

  static constexpr int32_t kMinDoubleFontSize = 2;
  static constexpr int32_t kMaxDoubleFontSize = 3276;

  static int32_t ValidateDoubleFontSize(int32_t value);
  // Rounded to half points (ties to even) and clamped.
  static float ValidateFontSize(float value);

  int32_t CalculateNextDoubleFontSize(int32_t double_font_size) const;
  int32_t CalculatePreviousDoubleFontSize(int32_t double_font_size) const;
  virtual int32_t CalculateNextFontSize(int32_t size) const;
  virtual int32_t CalculatePreviousFontSize(int32_t size) const;

  const std::vector<int32_t>& Sizes() const { return sizes_; }

 protected:
  // 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72. A subclass that wants another
  // ladder sets its sizes in its own constructor; the list must stay sorted.
  static void FillDefaultSizes(std::vector<int32_t>& sizes);

 private:
  std::vector<int32_t> sizes_;
};

}  // namespace qw
