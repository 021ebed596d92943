#include "model/number_formats/number_converters.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "base/rounding.h"
#include "model/number_formats/english_number_converters.h"

namespace qw {
namespace {

std::u16string DecimalText(int64_t v) { return Format(u"%d", v); }

class DecimalNumberConverter : public OrdinalBasedNumberConverter {
 public:
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::Decimal; }

 protected:
  std::u16string ConvertNumberCore(int64_t v) const override { return DecimalText(v); }
};

// The decimal number between a fixed text before and after it.
class PatternNumberConverter : public OrdinalBasedNumberConverter {
 protected:
  PatternNumberConverter(std::u16string_view before, std::u16string_view after)
      : before_(before), after_(after) {}
  std::u16string ConvertNumberCore(int64_t v) const override {
    return std::u16string(before_) + DecimalText(v) + std::u16string(after_);
  }

 private:
  std::u16string_view before_, after_;
};

// "(12)".
class DecimalEnclosedParenthesesNumberConverter final : public PatternNumberConverter {
 public:
  DecimalEnclosedParenthesesNumberConverter() : PatternNumberConverter(u"(", u")") {}
  qw::NumberingFormat NumberingFormat() const override {
    return NumberingFormat::DecimalEnclosedParentheses;
  }
};

// "- 12 -".
class NumberInDashNumberConverter final : public PatternNumberConverter {
 public:
  NumberInDashNumberConverter() : PatternNumberConverter(u"- ", u" -") {}
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::NumberInDash; }
};

class DecimalZeroNumberConverter : public OrdinalBasedNumberConverter {
 public:
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::DecimalZero; }

 protected:
  std::u16string ConvertNumberCore(int64_t v) const override {
    return v > 9 ? DecimalText(v) : u"0" + DecimalText(v);
  }
};

class BulletNumberConverter : public OrdinalBasedNumberConverter {
 public:
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::Bullet; }

 protected:
  std::u16string ConvertNumberCore(int64_t) const override { return u"\u2022"; }
};

// The letter at (v - 1) mod n, repeated (v - 1) div n + 1 times: A..Z, AA, BB, ..., ZZ, AAA.
class AlphabetBasedNumberConverter : public OrdinalBasedNumberConverter {
 public:
  int64_t MinValue() const override { return 1; }
  int64_t MaxValue() const override { return 780; }
  std::u16string_view Alphabet() const { return alphabet_; }
  int64_t AlphabetSize() const { return static_cast<int64_t>(alphabet_.size()); }

 protected:
  explicit AlphabetBasedNumberConverter(std::u16string_view alphabet) : alphabet_(alphabet) {}
  std::u16string ConvertNumberCore(int64_t v) const override {
    if (v < 1) return {};
    const int64_t n = AlphabetSize();
    return std::u16string(static_cast<size_t>((v - 1) / n + 1),
                          alphabet_[static_cast<size_t>((v - 1) % n)]);
  }

 private:
  std::u16string_view alphabet_;
};

class UpperLatinLetterNumberConverter final : public AlphabetBasedNumberConverter {
 public:
  UpperLatinLetterNumberConverter() : AlphabetBasedNumberConverter(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ") {}
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::UpperLetter; }
};

class LowerLatinLetterNumberConverter final : public AlphabetBasedNumberConverter {
 public:
  LowerLatinLetterNumberConverter() : AlphabetBasedNumberConverter(u"abcdefghijklmnopqrstuvwxyz") {}
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::LowerLetter; }
};

// Without Й, Ъ, Ь and Ё.
class RussianUpperNumberConverter final : public AlphabetBasedNumberConverter {
 public:
  RussianUpperNumberConverter() : AlphabetBasedNumberConverter(u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ") {}
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::RussianUpper; }
};

class RussianLowerNumberConverter final : public AlphabetBasedNumberConverter {
 public:
  RussianLowerNumberConverter() : AlphabetBasedNumberConverter(u"абвгдежзиклмнопрстуфхцчшщыэюя") {}
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::RussianLower; }
};

class RomanNumberConverter : public OrdinalBasedNumberConverter {
 public:
  using Numerals = std::array<std::u16string_view, 13>;
  int64_t MinValue() const override { return 1; }
  // Above 3999 the numeral for 1000 repeats, one character per thousand; the bound keeps a
  // counter from a hostile document from asking for billions of characters.
  int64_t MaxValue() const override { return kMaxRomanValue; }
  static constexpr int64_t kMaxRomanValue = 32767;

 protected:
  explicit RomanNumberConverter(const Numerals& numerals) : numerals_(numerals) {}
  std::u16string ConvertNumberCore(int64_t v) const override {
    static constexpr std::array<int64_t, 13> kValues{1,  4,   5,   9,   10,  40,  50,
                                                     90, 100, 400, 500, 900, 1000};
    std::u16string out;
    for (int i = 12; i >= 0; --i) {
      while (v >= kValues[static_cast<size_t>(i)]) {
        out += numerals_[static_cast<size_t>(i)];
        v -= kValues[static_cast<size_t>(i)];
      }
    }
    return out;
  }

 private:
  const Numerals& numerals_;
};

class UpperRomanNumberConverterClassic final : public RomanNumberConverter {
 public:
  UpperRomanNumberConverterClassic() : RomanNumberConverter(kNumerals) {}
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::UpperRoman; }

 private:
  static constexpr Numerals kNumerals{u"I",  u"IV", u"V",  u"IX", u"X",  u"XL", u"L",
                                      u"XC", u"C",  u"CD", u"D",  u"CM", u"M"};
};

class LowerRomanNumberConverterClassic final : public RomanNumberConverter {
 public:
  LowerRomanNumberConverterClassic() : RomanNumberConverter(kNumerals) {}
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::LowerRoman; }

 private:
  static constexpr Numerals kNumerals{u"i",  u"iv", u"v",  u"ix", u"x",  u"xl", u"l",
                                      u"xc", u"c",  u"cd", u"d",  u"cm", u"m"};
};

// Any English locale (primary language 9): only English has its number words and suffixes yet.
bool IsEnglish(int32_t language_id) { return language_id > 0 && (language_id & 0x3FF) == 0x09; }

template <typename Converter>
std::unique_ptr<OrdinalBasedNumberConverter> Make() {
  return std::make_unique<Converter>();
}

}  // namespace

std::u16string OrdinalBasedNumberConverter::ConvertNumber(int64_t value) const {
  if (value < MinValue() || value > MaxValue()) return {};
  return ConvertNumberCore(value);
}

std::unique_ptr<OrdinalBasedNumberConverter> OrdinalBasedNumberConverter::CreateConverter(
    qw::NumberingFormat format, int32_t language_id) {
  using F = qw::NumberingFormat;
  static constexpr std::pair<F, std::unique_ptr<OrdinalBasedNumberConverter> (*)()> kFactories[] = {
      {F::Bullet, Make<BulletNumberConverter>},
      {F::DecimalEnclosedParentheses, Make<DecimalEnclosedParenthesesNumberConverter>},
      {F::DecimalZero, Make<DecimalZeroNumberConverter>},
      {F::LowerLetter, Make<LowerLatinLetterNumberConverter>},
      {F::UpperLetter, Make<UpperLatinLetterNumberConverter>},
      {F::LowerRoman, Make<LowerRomanNumberConverterClassic>},
      {F::UpperRoman, Make<UpperRomanNumberConverterClassic>},
      {F::NumberInDash, Make<NumberInDashNumberConverter>},
      {F::RussianLower, Make<RussianLowerNumberConverter>},
      {F::RussianUpper, Make<RussianUpperNumberConverter>}};
  for (const auto& [kind, make] : kFactories)
    if (kind == format) return make();
  // The word and suffix formats depend on the language; every other format is decimal.
  if (format == F::CardinalText)
    return GetDescriptiveCardinalNumberConverterByLanguage(language_id);
  if (format == F::Ordinal) return GetOrdinalNumberConverterByLanguage(language_id);
  if (format == F::OrdinalText) return GetDescriptiveOrdinalNumberConverterByLanguage(language_id);
  return std::make_unique<DecimalNumberConverter>();
}

std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetUpperLatinLetterNumberConverter() {
  return CreateConverter(qw::NumberingFormat::UpperLetter);
}
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetLowerLatinLetterNumberConverter() {
  return CreateConverter(qw::NumberingFormat::LowerLetter);
}
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetUpperRomanNumberConverterClassic() {
  return CreateConverter(qw::NumberingFormat::UpperRoman);
}
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetLowerRomanNumberConverterClassic() {
  return CreateConverter(qw::NumberingFormat::LowerRoman);
}
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetDescriptiveCardinalNumberConverterByLanguage(int32_t language_id) {
  if (IsEnglish(language_id)) return std::make_unique<DescriptiveCardinalEnglishNumberConverter>();
  return std::make_unique<DecimalNumberConverter>();
}
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetOrdinalNumberConverterByLanguage(int32_t language_id) {
  if (IsEnglish(language_id)) return std::make_unique<OrdinalEnglishNumberConverter>();
  return std::make_unique<DecimalNumberConverter>();
}
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetDescriptiveOrdinalNumberConverterByLanguage(int32_t language_id) {
  if (IsEnglish(language_id)) return std::make_unique<DescriptiveOrdinalEnglishNumberConverter>();
  return std::make_unique<DecimalNumberConverter>();
}

const std::vector<NumberingFormat>& OrdinalBasedNumberConverter::GetSupportNumberingFormat() {
  using F = qw::NumberingFormat;
  static const std::vector<F> kFormats{
      F::Decimal,      F::UpperRoman,   F::LowerRoman,   F::UpperLetter,
      F::LowerLetter,  F::Ordinal,      F::CardinalText, F::OrdinalText,
      F::DecimalZero,  F::RussianUpper, F::RussianLower, F::DecimalEnclosedParentheses,
      F::NumberInDash, F::Chicago};
  return kFormats;
}

std::u16string OrdinalEnglishNumberConverter::ConvertNumberCore(int64_t value) const {
  static constexpr std::array<std::u16string_view, 4> kSuffixes{u"st", u"nd", u"rd", u"th"};
  // Remainders are taken as in the number's own sign, like the integer division they stand for.
  const int64_t last_two = value % 100;
  int64_t pick;
  if (last_two > 20) {
    pick = (value - 1) % 10;
  } else {
    pick = last_two - 1;
  }
  const std::u16string_view suffix =
      (pick >= 0 && pick <= 2) ? kSuffixes[static_cast<size_t>(pick)] : kSuffixes[3];
  return Format(u"%d%s", value, suffix);
}

std::optional<std::u16string> NumberToSingleCharConverter::TryConvert(int64_t number) const {
  if (number < 1 || number > static_cast<int64_t>(characters_.size())) return std::nullopt;
  return std::u16string(1, characters_[static_cast<size_t>(number - 1)]);
}

std::u16string NumberToDollarTextConverter::Convert(double value) const {
  if (!std::isfinite(value)) value = 0;
  // The fraction comes from the value itself, so an amount beyond the 32-bit whole part still
  // gives cents between 0 and 100.
  int32_t whole = TruncToInt32(value);
  const double fraction = value - std::trunc(value);
  const double rounded_fraction = static_cast<double>(RoundHalfEven(fraction * 100)) / 100;
  auto cents = static_cast<int32_t>(RoundHalfEven(rounded_fraction * 100));
  if (cents >= 100 && whole < INT32_MAX) {
    ++whole;
    cents -= 100;
  } else if (cents <= -100 && whole > INT32_MIN) {
    --whole;
    cents += 100;
  }
  return ConvertCore(whole, cents);
}

std::unique_ptr<OrdinalBasedNumberConverter> NumberToDollarTextConverter::CreateNumberConverter()
    const {
  return std::make_unique<DescriptiveCardinalEnglishNumberConverter>();
}

std::u16string NumberToDollarTextConverter::ConvertCore(int32_t integer_part, int32_t cents) const {
  const std::u16string words = CreateNumberConverter()->ConvertNumber(integer_part);
  if (cents >= 1 && cents <= 99) return Format(u"%s %s %d/100", words, GetConnector(), cents);
  return Format(u"%s %s 00/100", words, GetConnector());
}

}  // namespace qw
