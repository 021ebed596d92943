// The sixteen character values of a run as one immutable record, plus their use flags.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/character_formatting_script.h"

namespace qw {

using AlphaColor = uint32_t;  // alpha in the top byte; 0 is the empty colour

enum class UnderlineType : uint8_t {
  None,
  Single,
  Dotted,
  Dashed,
  DashDotted,
  DashDotDotted,
  Double,
  HeavyWave,
  LongDashed,
  ThickSingle,
  ThickDotted,
  ThickDashed,
  ThickDashDotted,
  ThickDashDotDotted,
  ThickLongDashed,
  DoubleWave,
  Wave,
  DashSmallGap
};
inline constexpr int kUnderlineTypeCount = 18;

enum class StrikeoutType : uint8_t { None, Single, Double };
inline constexpr int kStrikeoutTypeCount = 3;

inline constexpr int kCharacterFormattingScriptCount = 3;

enum class UsedCharacterFormattingOption : uint8_t {
  UseFontName,
  UseDoubleFontSize,
  UseFontBold,
  UseFontItalic,
  UseFontStrikeoutType,
  UseFontUnderlineType,
  UseAllCaps,
  UseForeColor,
  UseBackColor,
  UseUnderlineColor,
  UseStrikeoutColor,
  UseUnderlineWordsOnly,
  UseStrikeoutWordsOnly,
  UseScript,
  UseHidden,
  UseNoProof
};

// The use flags of a character record: one bit per option, bit 0 first.
class CharacterFormattingOptions {
 public:
  static constexpr uint16_t kAll = 0xFFFF;
  constexpr CharacterFormattingOptions() = default;
  constexpr explicit CharacterFormattingOptions(uint16_t value) : value_(value) {}

  constexpr uint16_t Value() const { return value_; }
  constexpr bool GetValue(UsedCharacterFormattingOption option) const {
    auto bit = static_cast<unsigned>(option);
    return bit < 16 && ((value_ >> bit) & 1u) != 0;
  }
  constexpr void SetValue(UsedCharacterFormattingOption option, bool on) {
    auto bit = static_cast<unsigned>(option);
    if (bit >= 16) return;
    value_ = static_cast<uint16_t>(on ? (value_ | (1u << bit)) : (value_ & ~(1u << bit)));
  }
  constexpr void ResetUse(uint16_t mask) { value_ = static_cast<uint16_t>(value_ & ~mask); }
  static constexpr uint16_t Mask(UsedCharacterFormattingOption option) {
    return static_cast<uint16_t>(1u << static_cast<unsigned>(option));
  }
  friend constexpr bool operator==(CharacterFormattingOptions,
                                   CharacterFormattingOptions) = default;

 private:
  uint16_t value_ = 0;
};

class CharacterFormattingInfo {
 public:
  static constexpr int32_t kMaxDoubleFontSize = 0xFFFF;
  static constexpr const char16_t* kDefaultFontName = u"Calibri";
  static constexpr int32_t kDefaultDoubleFontSize = 22;  // 11 points

  CharacterFormattingInfo() = default;
  // Calibri, 22 half points, everything else as constructed: index 0 of the value cache.
  static CharacterFormattingInfo CreateDefaultItem();

  void CopyFrom(const CharacterFormattingInfo& source) { *this = source; }
  // Font names compare ignoring letter case (full Unicode case folding); the hash folds alike.
  bool operator==(const CharacterFormattingInfo& other) const;
  size_t Hash() const;

  uint32_t PackedValues() const { return packed_values_; }

  UnderlineType FontUnderlineType() const { return static_cast<UnderlineType>(Bits(0, 5)); }
  // Refuses a value outside the eighteen kinds: painting would otherwise index past the table.
  void SetFontUnderlineType(UnderlineType value);
  StrikeoutType FontStrikeoutType() const { return static_cast<StrikeoutType>(Bits(5, 2)); }
  void SetFontStrikeoutType(StrikeoutType value);
  CharacterFormattingScript Script() const {
    return static_cast<CharacterFormattingScript>(Bits(7, 2));
  }
  void SetScript(CharacterFormattingScript value);
  bool FontBold() const { return Bits(9, 1) != 0; }
  void SetFontBold(bool value) { SetBits(9, 1, value); }
  bool FontItalic() const { return Bits(10, 1) != 0; }
  void SetFontItalic(bool value) { SetBits(10, 1, value); }
  bool AllCaps() const { return Bits(11, 1) != 0; }
  void SetAllCaps(bool value) { SetBits(11, 1, value); }
  bool UnderlineWordsOnly() const { return Bits(12, 1) != 0; }
  void SetUnderlineWordsOnly(bool value) { SetBits(12, 1, value); }
  bool StrikeoutWordsOnly() const { return Bits(13, 1) != 0; }
  void SetStrikeoutWordsOnly(bool value) { SetBits(13, 1, value); }
  bool Hidden() const { return Bits(14, 1) != 0; }
  void SetHidden(bool value) { SetBits(14, 1, value); }
  bool NoProof() const { return Bits(15, 1) != 0; }
  void SetNoProof(bool value) { SetBits(15, 1, value); }
  int32_t DoubleFontSize() const { return static_cast<int32_t>(packed_values_ >> 16); }
  // Clamps to 0..65535: keeping only the low 16 bits would turn 65536 half points into 0.
  void SetDoubleFontSize(int32_t value);

  AlphaColor BackColor() const { return back_color_; }
  void SetBackColor(AlphaColor value) { back_color_ = value; }
  AlphaColor ForeColor() const { return fore_color_; }
  void SetForeColor(AlphaColor value) { fore_color_ = value; }
  AlphaColor StrikeoutColor() const { return strikeout_color_; }
  void SetStrikeoutColor(AlphaColor value) { strikeout_color_ = value; }
  AlphaColor UnderlineColor() const { return underline_color_; }
  void SetUnderlineColor(AlphaColor value) { underline_color_ = value; }
  const std::u16string& FontName() const { return font_name_; }
  void SetFontName(std::u16string value) { font_name_ = std::move(value); }

 private:
  uint32_t Bits(unsigned shift, unsigned width) const {
    return (packed_values_ >> shift) & ((1u << width) - 1u);
  }
  void SetBits(unsigned shift, unsigned width, uint32_t value) {
    const uint32_t mask = ((1u << width) - 1u) << shift;
    packed_values_ = (packed_values_ & ~mask) | ((value << shift) & mask);
  }

  uint32_t packed_values_ = 0;
  AlphaColor back_color_ = 0x00FFFFFF;  // no highlight
  AlphaColor fore_color_ = 0;
  AlphaColor strikeout_color_ = 0;
  AlphaColor underline_color_ = 0;
  std::u16string font_name_;
};

// Case-insensitive font-name comparison and hash shared by the character records.
bool FontNamesEqual(std::u16string_view a, std::u16string_view b);
size_t FontNameHash(std::u16string_view name);

}  // namespace qw
