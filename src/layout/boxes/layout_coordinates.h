// Layout coordinates computed from values of files: sums and conversions are made in 64 bits and
// clamped to a range far outside any page, so that no later sum of two of them overflows.
#pragma once

#include <cstdint>

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;

// A layout or model value far outside any page: conversions and sums stay inside int32_t.
inline constexpr int64_t kMaxLayoutCoordinate = 0x3FFFFFFF;
int32_t ClampLayoutCoordinate(int64_t value);
// Layout units to model units, clamped so the conversion cannot overflow.
int32_t SafeToModelUnits(const DocumentModelUnitToLayoutUnitConverter& converter, int64_t value);

}  // namespace qw
