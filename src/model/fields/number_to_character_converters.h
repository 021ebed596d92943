// The converters behind the character keywords of the general format switch ("\* circlenum",
// "\* zodiac3", "\* dbchar", "\* dollartext"): enclosed and period-followed numbers, heavenly
// stems and earthly branches, full-width and ideographic digits, and English cheque text.
#pragma once

#include <memory>
#include <string>

#include "model/number_formats/english_number_converters.h"

namespace qw {

class Culture;

// One character for 1 up to 20: U+2460 to U+2473.
class NumberToEnclosedCircleNumberConverter final : public NumberToSingleCharConverter {
 public:
  NumberToEnclosedCircleNumberConverter() : NumberToSingleCharConverter(GetAlphanumericChars()) {}
  static std::u16string GetAlphanumericChars();
};

// 1 to 20 followed by a full stop: U+2488 to U+249B.
class NumberToNumberFollowedByPeriodConverter final : public NumberToSingleCharConverter {
 public:
  NumberToNumberFollowedByPeriodConverter() : NumberToSingleCharConverter(GetAlphanumericChars()) {}
  static std::u16string GetAlphanumericChars();
};

// 1 to 20 in parentheses: U+2474 to U+2487.
class NumberToEnclosedBracketsNumberConverter final : public NumberToSingleCharConverter {
 public:
  NumberToEnclosedBracketsNumberConverter() : NumberToSingleCharConverter(GetAlphanumericChars()) {}
  static std::u16string GetAlphanumericChars();
};

// The ideographs one to ten in parentheses: U+3220 to U+3229.
class NumberToIdeographsEnclosedBracketsConverter final : public NumberToSingleCharConverter {
 public:
  NumberToIdeographsEnclosedBracketsConverter()
      : NumberToSingleCharConverter(GetAlphanumericChars()) {}
  static std::u16string GetAlphanumericChars();
};

// The ten heavenly stems.
class NumberToTraditionalIdeographsConverter final : public NumberToSingleCharConverter {
 public:
  NumberToTraditionalIdeographsConverter() : NumberToSingleCharConverter(GetAlphanumericChars()) {}
  static std::u16string GetAlphanumericChars();
};

// The twelve earthly branches.
class NumberToZodiacIdeographsConverter final : public NumberToSingleCharConverter {
 public:
  NumberToZodiacIdeographsConverter() : NumberToSingleCharConverter(GetAlphanumericChars()) {}
  static std::u16string GetAlphanumericChars();
};

// A stem followed by a branch; the pairs repeat every sixty.
class NumberToTraditionalZodiacIdeographsConverter final {
 public:
  // `number` is at least 1.
  std::u16string Convert(int32_t number) const;
};

// The number's general text with every character replaced by another form of it.
class NumberToMultipleCharsConverter {
 public:
  virtual ~NumberToMultipleCharsConverter() = default;
  // Fifteen significant digits with the culture's decimal separator, then ConvertChar of each.
  std::u16string Convert(double number, const Culture& culture) const;

 protected:
  // Raises the argument error for a character without another form.
  virtual char16_t ConvertChar(char16_t ch) const = 0;
};

// Full-width forms: digits U+FF10 to U+FF19, signs, separators and the exponent letter.
class NumberToDoubleByteNumberConverter final : public NumberToMultipleCharsConverter {
 protected:
  char16_t ConvertChar(char16_t ch) const override;
};

// The ideographic digits for 0 to 9; nothing else converts.
class NumberToDigitalIdeographsConverter final : public NumberToMultipleCharsConverter {
 protected:
  char16_t ConvertChar(char16_t ch) const override;
};

// "One hundred twenty-three and 45/100".
class NumberToEnglishDollarTextConverter final : public NumberToDollarTextConverter {
 public:
  static std::u16string GetConjunction() { return u"and"; }
  static std::unique_ptr<OrdinalBasedNumberConverter> CreateWordConverter() {
    return std::make_unique<DescriptiveCardinalEnglishNumberConverter>();
  }

 protected:
  std::u16string GetConnector() const override { return GetConjunction(); }
  std::unique_ptr<OrdinalBasedNumberConverter> CreateNumberConverter() const override {
    return CreateWordConverter();
  }
};

}  // namespace qw
