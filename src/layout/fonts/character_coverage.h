// What characters a font can draw: the table of Unicode subranges with the font-signature bit
// that covers each, and the set of characters a font really has with its PANOSE number.
//
// Coverage is kept to the Basic Multilingual Plane: the layout asks about UTF-16 code units, so
// a set never grows past 65536 bits however high the font's last code point is.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "model/core/font_cache_interface.h"

namespace qw {

inline constexpr int32_t kBmpCharacterCount = 0x10000;

struct UnicodeSubrange {
  char16_t low_value = 0;
  char16_t hi_value = 0;
  int32_t bit = 0;  // the Unicode subset bit of the font signature

  bool ContainsChar(char16_t character) const {
    return low_value <= character && character <= hi_value;
  }
};

// An inclusive range of characters a font has.
struct FontCharacterRange {
  int32_t low = 0;
  int32_t hi = 0;

  void CopyFrom(int32_t low_value, int32_t hi_value) {
    low = low_value;
    hi = hi_value;
  }
};

// The subranges sorted by their first character, not overlapping. One shared table serves the
// whole program; it is never changed after construction.
class UnicodeRangeInfo {
 public:
  UnicodeRangeInfo();

  static const UnicodeRangeInfo& Shared();

  int32_t Count() const { return static_cast<int32_t>(ranges_.size()); }
  int32_t Capacity() const { return static_cast<int32_t>(ranges_.capacity()); }
  // The subrange that holds the character; nullopt for characters in the gaps (U+0800..U+08FF).
  [[nodiscard]] std::optional<UnicodeSubrange> LookupSubrange(char16_t character) const;

 private:
  void PopulateRanges();
  void AddRange(char16_t low, char16_t hi, int32_t bit);

  std::vector<UnicodeSubrange> ranges_;
};

using Panose = std::array<uint8_t, 10>;

// The characters of one font (within the BMP) and its PANOSE number; what substitution compares.
class FontCharacterSet final : public IFontCharacterSet {
 public:
  // Ranges whose end is below their start set nothing; parts beyond the BMP are dropped.
  FontCharacterSet(std::span<const FontCharacterRange> ranges, const Panose& panose);
  // The PANOSE number is asked of `panose` when it is first needed (it lives in the font file,
  // which need not be opened for the characters alone).
  FontCharacterSet(std::span<const FontCharacterRange> ranges, std::function<Panose()> panose);

  bool ContainsChar(char32_t c) const override;
  int32_t BitCount() const { return static_cast<int32_t>(bits_.size()); }
  const Panose& GetPanose() const;

  // The sum over the ten PANOSE bytes of the squared difference.
  static int32_t CalculatePanoseDistance(const FontCharacterSet& set1,
                                         const FontCharacterSet& set2);

 private:
  void SetBits(std::span<const FontCharacterRange> ranges);

  std::vector<bool> bits_;
  mutable std::function<Panose()> panose_source_;
  mutable std::once_flag panose_read_;
  mutable Panose panose_{};
};

}  // namespace qw
