// The numeric picture of a field result ("\# #,##0.00"): digit placeholders, group and decimal
// separators, signs, sections for positive, negative and zero values, and literal text.
//
// The picture is parsed into typed ranges; the rounded number is then written digit by digit,
// right to left over the ranges before the decimal separator and left to right after it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/fields/field_formatter.h"

namespace qw {

class Culture;

// Separators a mail merge may set; an empty text means "the culture's".
struct MailMergeCustomSeparators {
  std::u16string field_result_decimal_separator;
  std::u16string field_result_group_separator;
  std::u16string mask_decimal_separator;
  std::u16string mask_group_separator;
};

enum class NumberFormatRangeType : uint8_t {
  None,
  Text,
  Sign,
  StartNumberMask,
  NumberMask,
  DecimalSeparator,
  GroupSeparator,
  Terminator
};

struct NumberFormatRange {
  int32_t start_index = 0;  // first and last picture position, 0-based
  int32_t end_index = 0;
  NumberFormatRangeType type = NumberFormatRangeType::None;

  int32_t Length() const { return end_index - start_index + 1; }
};

enum class NumberPatternType : uint8_t { Positive, Negative, Zero };

struct NumberPattern {
  std::vector<NumberFormatRange> ranges;
  NumberPatternType type = NumberPatternType::Positive;

  bool IsEmpty() const { return ranges.empty(); }
  bool HasSign() const { return HasRange(NumberFormatRangeType::Sign); }
  bool HasGroupSeparator() const { return HasRange(NumberFormatRangeType::GroupSeparator); }
  // The placeholders after the decimal separator.
  int32_t GetFractionLength() const;
  int32_t GetSeparatorIndex() const;

 private:
  bool HasRange(NumberFormatRangeType type) const;
};

class NumericFieldFormatter final : public SpecificFieldFormatter<double> {
 public:
  // Pictures are read to this many characters.
  static constexpr size_t kMaxPictureLength = 64;

  explicit NumericFieldFormatter(std::shared_ptr<const Culture> culture);

  MailMergeCustomSeparators& CustomSeparators() { return custom_separators_; }

  // The general number text: fifteen significant digits, the culture's decimal separator.
  std::u16string FormatByDefault(double value, std::u16string_view format) const override;
  // Raises the field formatter's syntax and unmatched-quote errors for a bad picture.
  std::u16string FormatCore(double value, std::u16string_view format) const override;

  // The positive, negative and zero sections of a picture (cut to its first 64 characters).
  static std::array<NumberPattern, 3> ParsePicture(std::u16string_view picture);

  // The separators a formatting writes.
  struct Separators {
    char16_t culture_decimal = u'.';
    char16_t culture_group = u',';
    std::u16string result_decimal;
    std::u16string result_group;
  };

 private:
  std::shared_ptr<const Culture> culture_;
  MailMergeCustomSeparators custom_separators_;
};

}  // namespace qw
