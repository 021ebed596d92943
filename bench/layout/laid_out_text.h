// Text for the benchmarks over pages laid out by the row formatter: about 22 paragraphs of two
// rows fill a page of the column below.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/geometry.h"

namespace qw {

inline constexpr Rect kBenchColumn{0, 0, 1950, 2700};  // 6.5 by 9 inches in documents

inline std::u16string LaidOutPagesText(int64_t pages) {
  const std::u16string paragraph =
      u"The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs. "
      u"Sphinx of black quartz, judge my vow.";
  std::u16string text;
  for (int64_t i = 0; i < pages * 22; ++i) text += (i ? u"\r" : u"") + paragraph;
  return text;
}

}  // namespace qw
