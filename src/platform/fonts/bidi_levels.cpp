#include "platform/fonts/bidi_levels.h"

#include <algorithm>

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <memory>
#include <numeric>

namespace qw {

namespace {

bool IsRightToLeftClass(UCharDirection direction) {
  switch (direction) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool HasRightToLeftCharacters(std::u16string_view text) {
  const auto length = static_cast<int32_t>(text.size());
  // Below the Hebrew block nothing is right to left: a block of units all below it is passed over
  // by a test the compiler does many units at a time (a long paragraph is asked on every layout of
  // it), and only a block holding a unit from there on is decoded.
  constexpr int32_t kBlock = 64;
  for (int32_t i = 0; i < length;) {
    const int32_t end = std::min(length, i + kBlock);
    bool high = false;
    for (int32_t k = i; k < end; ++k) high |= text[static_cast<size_t>(k)] >= 0x0590;
    if (!high) {
      i = end;
      continue;
    }
    // A pair of surrogates at the block's end is read whole: the next block starts after it.
    while (i < end) {
      UChar32 c = 0;
      U16_NEXT(text.data(), i, length, c);
      if (c >= 0x0590 && IsRightToLeftClass(u_charDirection(c))) return true;
    }
  }
  return false;
}

uint8_t ParagraphBidiLevel(std::u16string_view text) {
  const UBiDiDirection direction =
      ubidi_getBaseDirection(text.data(), static_cast<int32_t>(text.size()));
  return direction == UBIDI_RTL ? kRightToLeftLevel : kLeftToRightLevel;
}

UniqueBidi OpenBidiParagraph(std::u16string_view text, UBiDiLevel paragraph_level) {
  const auto length = static_cast<int32_t>(text.size());
  UErrorCode status = U_ZERO_ERROR;
  UniqueBidi bidi(ubidi_openSized(length, 0, &status));
  if (U_SUCCESS(status))
    ubidi_setPara(bidi.get(), text.data(), length, paragraph_level, nullptr, &status);
  if (U_FAILURE(status)) bidi.reset();
  return bidi;
}

std::vector<uint8_t> ResolveBidiLevels(std::u16string_view text, uint8_t paragraph_level) {
  const auto length = static_cast<int32_t>(text.size());
  std::vector<uint8_t> levels(text.size(), paragraph_level);
  if (length == 0) return levels;
  const UniqueBidi bidi = OpenBidiParagraph(text, paragraph_level);
  if (!bidi) return levels;
  UErrorCode status = U_ZERO_ERROR;
  const UBiDiLevel* resolved = ubidi_getLevels(bidi.get(), &status);
  if (U_FAILURE(status) || !resolved) return levels;
  levels.assign(resolved, resolved + length);
  return levels;
}

std::u16string VisualTextAtLevel(std::u16string_view text, uint8_t paragraph_level) {
  std::u16string same(text);
  if (text.empty()) return same;
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U16_NEXT(text.data(), i, length, c);
    const UCharDirection direction = u_charDirection(c);
    if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) return same;
  }
  const UniqueBidi bidi = OpenBidiParagraph(text, paragraph_level);
  if (!bidi) return same;
  // Reordering never lengthens a text without controls to insert; mirroring keeps lengths.
  std::u16string visual(text.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written =
      ubidi_writeReordered(bidi.get(), visual.data(), length, UBIDI_DO_MIRRORING, &status);
  if (U_FAILURE(status) || written < 0 || written > length) return same;
  visual.resize(static_cast<size_t>(written));
  return visual;
}

std::vector<int32_t> VisualOrderOfLevels(std::span<const uint8_t> levels) {
  std::vector<int32_t> order(levels.size());
  std::iota(order.begin(), order.end(), 0);
  if (levels.empty()) return order;
  ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());
  return order;
}

}  // namespace qw
