// The sixteen character values of a run as one immutable record, plus their use flags.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/character_formatting_script.h"
#include "model/core/drawing_options.h"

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
class CharacterFormattingOptions : public DrawingOptions<UsedCharacterFormattingOption, uint16_t> {
 public:
  static constexpr uint16_t kAll = 0xFFFF;
  using DrawingOptions::DrawingOptions;
};

struct CharacterFormattingInfo {
  static constexpr int32_t kMaxDoubleFontSize = 0xFFFF;
  static constexpr const char16_t* kDefaultFontName = u"Calibri";
  static constexpr int32_t kDefaultDoubleFontSize = 22;  // 11 points

  // Calibri, 22 half points, everything else as constructed: index 0 of the value cache.
  static CharacterFormattingInfo CreateDefaultItem();

  void CopyFrom(const CharacterFormattingInfo& source) { *this = source; }
  // Font names compare ignoring letter case (full Unicode case folding); the hash folds alike.
  bool operator==(const CharacterFormattingInfo& other) const;
  size_t Hash() const;

  // The two kinds, the script, the seven flags and the size in one word, bit 0 first: underline
  // 5 bits, strikeout 2, script 2, bold, italic, all caps, underline words only, strikeout words
  // only, hidden, no proof, then the size in the high 16 bits. Equality and the hash read it.
  uint32_t PackedValues() const;

  // Refuse a value outside the eighteen underline kinds, the three strikeout kinds and the three
  // scripts: painting would otherwise index past its tables.
  void SetFontUnderlineType(UnderlineType value);
  void SetFontStrikeoutType(StrikeoutType value);
  void SetScript(CharacterFormattingScript value);
  // Clamps to 0..65535: keeping only the low 16 bits would turn 65536 half points into 0.
  void SetDoubleFontSize(int32_t value);

  UnderlineType font_underline_type = UnderlineType::None;
  StrikeoutType font_strikeout_type = StrikeoutType::None;
  CharacterFormattingScript script = CharacterFormattingScript::Normal;
  bool font_bold = false;
  bool font_italic = false;
  bool all_caps = false;
  bool underline_words_only = false;
  bool strikeout_words_only = false;
  bool hidden = false;
  bool no_proof = false;
  int32_t double_font_size = 0;
  AlphaColor back_color = 0x00FFFFFF;  // no highlight
  AlphaColor fore_color = 0;
  AlphaColor strikeout_color = 0;
  AlphaColor underline_color = 0;
  std::u16string font_name;
};

// Case-insensitive font-name comparison and hash shared by the character records.
bool FontNamesEqual(std::u16string_view a, std::u16string_view b);
size_t FontNameHash(std::u16string_view name);

}  // namespace qw
