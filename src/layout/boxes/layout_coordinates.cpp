#include "layout/boxes/layout_coordinates.h"

#include <algorithm>

#include "model/core/unit_converters.h"

namespace qw {

int32_t ClampLayoutCoordinate(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, -kMaxLayoutCoordinate, kMaxLayoutCoordinate));
}

int32_t SafeToModelUnits(const DocumentModelUnitToLayoutUnitConverter& converter, int64_t value) {
  // A layout unit is at most a few model units: a fifth of the range converts without overflow.
  constexpr int64_t kLimit = 400'000'000;
  return converter.ToModelUnits(static_cast<int32_t>(std::clamp<int64_t>(value, -kLimit, kLimit)));
}

}  // namespace qw
