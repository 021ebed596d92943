// The formatting of one level of a numbered or bulleted list, and the safe expansion of its
// display pattern.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/hash.h"

namespace qw {

enum class ListNumberAlignment : uint8_t { Left, Center, Right };

enum class NumberingFormat : uint8_t {
  Decimal,
  AIUEOHiragana,
  AIUEOFullWidthHiragana,
  ArabicAbjad,
  ArabicAlpha,
  Bullet,
  CardinalText,
  Chicago,
  ChineseCounting,
  ChineseCountingThousand,
  ChineseLegalSimplified,
  Chosung,
  DecimalEnclosedCircle,
  DecimalEnclosedCircleChinese,
  DecimalEnclosedFullstop,
  DecimalEnclosedParentheses,
  DecimalFullWidth,
  DecimalFullWidth2,
  DecimalHalfWidth,
  DecimalZero,
  Ganada,
  Hebrew1,
  Hebrew2,
  Hex,
  HindiConsonants,
  HindiDescriptive,
  HindiNumbers,
  HindiVowels,
  IdeographDigital,
  IdeographEnclosedCircle,
  IdeographLegalTraditional,
  IdeographTraditional,
  IdeographZodiac,
  IdeographZodiacTraditional,
  Iroha,
  IrohaFullWidth,
  JapaneseCounting,
  JapaneseDigitalTenThousand,
  JapaneseLegal,
  KoreanCounting,
  KoreanDigital,
  KoreanDigital2,
  KoreanLegal,
  LowerLetter,
  LowerRoman,
  None,
  NumberInDash,
  Ordinal,
  OrdinalText,
  RussianLower,
  RussianUpper,
  TaiwaneseCounting,
  TaiwaneseCountingThousand,
  TaiwaneseDigital,
  ThaiDescriptive,
  ThaiLetters,
  ThaiNumbers,
  UpperLetter,
  UpperRoman,
  VietnameseDescriptive
};
inline constexpr int kNumberingFormatCount = 60;

class ListLevelInfo {
 public:
  ListLevelInfo() = default;
  // Start 1, a tab after the number, pattern "%0:s.".
  void InitializeAsDefault();

  void CopyFrom(const ListLevelInfo& source) { *this = source; }
  bool operator==(const ListLevelInfo&) const = default;
  size_t Hash() const;

  int32_t Start() const { return start_; }
  void SetStart(int32_t v);  // refuses negative values
  NumberingFormat Format() const { return format_; }
  void SetFormat(NumberingFormat v) { format_ = v; }
  ListNumberAlignment Alignment() const { return alignment_; }
  void SetAlignment(ListNumberAlignment v) { alignment_ = v; }
  bool ConvertPreviousLevelNumberingToDecimal() const { return convert_previous_; }
  void SetConvertPreviousLevelNumberingToDecimal(bool v) { convert_previous_ = v; }
  char16_t Separator() const { return separator_; }
  void SetSeparator(char16_t v) { separator_ = v; }
  bool SuppressRestart() const { return suppress_restart_; }
  void SetSuppressRestart(bool v) { suppress_restart_ = v; }
  bool SuppressBulletResize() const { return suppress_bullet_resize_; }
  void SetSuppressBulletResize(bool v) { suppress_bullet_resize_ = v; }
  // "%0:s", "%1:s"... stand for the numbers of levels 0, 1...; expanded by ListLevelDisplayText.
  const std::u16string& DisplayFormatString() const { return display_format_; }
  void SetDisplayFormatString(std::u16string v) { display_format_ = std::move(v); }
  int32_t RelativeRestartLevel() const { return relative_restart_level_; }
  void SetRelativeRestartLevel(int32_t v);  // refuses negative values
  int32_t TemplateCode() const { return template_code_; }
  void SetTemplateCode(int32_t v) { template_code_ = v; }
  bool HasTemplateCode() const { return template_code_ != 0; }
  int32_t OriginalLeftIndent() const { return original_left_indent_; }
  void SetOriginalLeftIndent(int32_t v) { original_left_indent_ = v; }
  bool Legacy() const { return legacy_; }
  void SetLegacy(bool v) { legacy_ = v; }
  int32_t LegacySpace() const { return legacy_space_; }
  void SetLegacySpace(int32_t v) { legacy_space_ = v; }
  int32_t LegacyIndent() const { return legacy_indent_; }
  void SetLegacyIndent(int32_t v) { legacy_indent_ = v; }

 private:
  int32_t start_ = 0;
  NumberingFormat format_ = NumberingFormat::Decimal;
  ListNumberAlignment alignment_ = ListNumberAlignment::Left;
  bool convert_previous_ = false;
  char16_t separator_ = 0;
  bool suppress_restart_ = false;
  bool suppress_bullet_resize_ = false;
  std::u16string display_format_;
  int32_t relative_restart_level_ = 0;
  int32_t template_code_ = 0;
  int32_t original_left_indent_ = 0;
  bool legacy_ = false;
  int32_t legacy_space_ = 0;
  int32_t legacy_indent_ = 0;
};

// Expands a display pattern that comes from a document. Only "%N:s" (N a level number) is a
// placeholder; it becomes level_texts[N], or nothing when there is no such level. Every other
// character, a lone '%' or a malformed placeholder included, is copied as it stands: the pattern
// is never handed to a printf-style formatter.
std::u16string ListLevelDisplayText(std::u16string_view pattern,
                                    std::span<const std::u16string> level_texts);

}  // namespace qw
