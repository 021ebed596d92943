/*
 * Turns numbers into text: decimals, bullets, repeated letters, Roman numerals, English words and
 * dollar amounts. CreateConverter picks a converter for a numbering format, and ConvertNumber
 * checks the value against the converter's range before ConvertNumberCore builds the text. English
 * words take two steps: DigitsBuilder splits the number into a list of word entries, then
 * DescriptiveEnglishNumberConverter joins them and makes the last one ordinal if asked.
 * NumberToDollarTextConverter first settles whole dollars and cents, then has a number converter
 * spell the dollars. Conversion changes no member, so one converter can serve many numbers.
 */
#include "model/formatting/number_converters.h"

#include <array>
#include <cmath>
#include <string_view>

#include "base/format.h"
#include "base/rounding.h"
#include "base/utf.h"

namespace qw {
namespace {

std::u16string DecimalText(int64_t v) { return Format(u"%d", v); }

class DecimalNumberConverter : public OrdinalBasedNumberConverter {
 public:
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::Decimal; }

 protected:
  std::u16string ConvertNumberCore(int64_t v) const override { return DecimalText(v); }
};

// Converters whose text is the decimal number in a fixed pattern (the pattern is ours).
class PatternNumberConverter : public OrdinalBasedNumberConverter {
 public:
  // With the patterns used below, 5 becomes "(5)" or "- 5 -". Both views are copied into owned
  // strings, so they need not outlive the constructor.
  PatternNumberConverter(qw::NumberingFormat format, std::u16string_view before,
                         std::u16string_view after)
      : format_(format), before_(before), after_(after) {}
  qw::NumberingFormat NumberingFormat() const override { return format_; }

 protected:
  std::u16string ConvertNumberCore(int64_t v) const override {
    return before_ + DecimalText(v) + after_;
  }

 private:
  qw::NumberingFormat format_;
  std::u16string before_, after_;
};

class DecimalZeroNumberConverter : public OrdinalBasedNumberConverter {
 public:
  qw::NumberingFormat NumberingFormat() const override { return NumberingFormat::DecimalZero; }

 protected:
  std::u16string ConvertNumberCore(int64_t v) const override {
    // Pads to two places: 7 gives "07", while 10 and above already have two digits and stay as
    // they are.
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
  AlphabetBasedNumberConverter(qw::NumberingFormat format, std::u16string_view alphabet)
      : format_(format), alphabet_(alphabet) {}
  qw::NumberingFormat NumberingFormat() const override { return format_; }
  // The first letter stands for 1, so there is no text for zero.
  int64_t MinValue() const override { return 1; }
  // Bounds the length of the text: with the 26 Latin letters 780 is Z thirty times, with the 29
  // Russian ones it is the 26th letter 27 times.
  int64_t MaxValue() const override { return 780; }

 protected:
  std::u16string ConvertNumberCore(int64_t v) const override {
    // Below 1 the remainder could be negative and would index before the alphabet.
    if (v < 1) return {};
    const auto n = static_cast<int64_t>(alphabet_.size());
    // For 28 and 26 letters, 27 / 26 + 1 gives two copies and 27 % 26 gives index 1, so the text
    // is "BB".
    return std::u16string(static_cast<size_t>((v - 1) / n + 1),
                          alphabet_[static_cast<size_t>((v - 1) % n)]);
  }

 private:
  qw::NumberingFormat format_;
  // A view, not a copy: the alphabet must outlive the converter, which the constants below do.
  std::u16string_view alphabet_;
};

constexpr std::u16string_view kLatinUpper = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::u16string_view kLatinLower = u"abcdefghijklmnopqrstuvwxyz";
// Without Й, Ъ, Ь and Ё.
constexpr std::u16string_view kRussianUpper = u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ";
constexpr std::u16string_view kRussianLower = u"абвгдежзиклмнопрстуфхцчшщыэюя";

// Writes Roman numerals in either case from one table of values and two parallel tables of
// numerals.
class RomanNumberConverter : public OrdinalBasedNumberConverter {
 public:
  explicit RomanNumberConverter(bool upper) : upper_(upper) {}
  qw::NumberingFormat NumberingFormat() const override {
    return upper_ ? NumberingFormat::UpperRoman : NumberingFormat::LowerRoman;
  }
  int64_t MinValue() const override { return 1; }
  // Above 3999 the numeral for 1000 repeats, one character per thousand; the bound keeps a
  // counter from a hostile document from asking for billions of characters.
  int64_t MaxValue() const override { return kMaxRomanValue; }
  static constexpr int64_t kMaxRomanValue = 32767;

 protected:
  std::u16string ConvertNumberCore(int64_t v) const override {
    // Ascending, and in step with both numeral tables below: the same index must mean the same
    // number in all three. The subtractive pairs are entries of their own, so 4 and 900 need no
    // special case.
    static constexpr std::array<int64_t, 13> kValues{1,  4,   5,   9,   10,  40,  50,
                                                     90, 100, 400, 500, 900, 1000};
    static constexpr std::array<std::u16string_view, 13> kUpper{
        u"I", u"IV", u"V", u"IX", u"X", u"XL", u"L", u"XC", u"C", u"CD", u"D", u"CM", u"M"};
    static constexpr std::array<std::u16string_view, 13> kLower{
        u"i", u"iv", u"v", u"ix", u"x", u"xl", u"l", u"xc", u"c", u"cd", u"d", u"cm", u"m"};
    const auto& numerals = upper_ ? kUpper : kLower;
    std::u16string out;
    // Goes from the largest value down and takes each as often as it fits. 1994 gives M (994
    // left), CM (94 left), XC (4 left) and IV, so MCMXCIV. Starting at the small end would write
    // everything as a row of I.
    for (int i = 12; i >= 0; --i) {
      while (v >= kValues[static_cast<size_t>(i)]) {
        out += numerals[static_cast<size_t>(i)];
        v -= kValues[static_cast<size_t>(i)];
      }
    }
    return out;
  }

 private:
  bool upper_;
};

// ---- English words ----

constexpr std::array<std::u16string_view, 10> kSingles{
    u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine", u"zero"};
// Ordered like kSingles: a digit u from 1 to 9 sits at u - 1, and zero comes last, at index 9.
constexpr std::array<std::u16string_view, 10> kSinglesOrdinal{
    u"first", u"second",  u"third",  u"fourth", u"fifth",
    u"sixth", u"seventh", u"eighth", u"ninth",  u"zeroth"};
// Indexed by the last digit of 10 to 19, so 10 is at 0 and 19 at 9.
constexpr std::array<std::u16string_view, 10> kTeens{
    u"ten",     u"eleven",  u"twelve",    u"thirteen", u"fourteen",
    u"fifteen", u"sixteen", u"seventeen", u"eighteen", u"nineteen"};
constexpr std::array<std::u16string_view, 10> kTeensOrdinal{
    u"tenth",     u"eleventh",  u"twelfth",     u"thirteenth", u"fourteenth",
    u"fifteenth", u"sixteenth", u"seventeenth", u"eighteenth", u"nineteenth"};
// Indexed by the tens digit minus 2, since 10 to 19 have words of their own; 40 is at 2.
constexpr std::array<std::u16string_view, 8> kTenths{u"twenty", u"thirty",  u"forty",  u"fifty",
                                                     u"sixty",  u"seventy", u"eighty", u"ninety"};
constexpr std::array<std::u16string_view, 8> kTenthsOrdinal{
    u"twentieth", u"thirtieth",  u"fortieth",  u"fiftieth",
    u"sixtieth",  u"seventieth", u"eightieth", u"ninetieth"};
// Scale words from thousand (index 0) to quintillion (index 5).
constexpr std::array<std::u16string_view, 6> kScales{u"thousand", u"million",     u"billion",
                                                     u"trillion", u"quadrillion", u"quintillion"};
constexpr std::array<std::u16string_view, 6> kScalesOrdinal{
    u"thousandth", u"millionth", u"billionth", u"trillionth", u"quadrillionth", u"quintillionth"};

// The kinds of entry in a spelled number. Separators are entries too, so joining the list needs no
// knowledge of what stands next to what.
enum class DigitType : uint8_t { Zero, Single, Teen, Tenth, Hundred, Scale, Separator };

struct DigitInfo {
  DigitType type;
  // Hundred keeps its digit minus 1, as Single does. In a Separator this is no index: 1 means a
  // hyphen and 0 a space.
  int32_t number;  // index into the word list of its type
};

// Splits a number into word entries in reading order. All steps append to the one list, and
// whether it is empty decides if a separator is due.
class DigitsBuilder {
 public:
  std::vector<DigitInfo> digits;

  // Handles the groups of three digits from the highest scale down, then the rest below 1000.
  // 12345 gives twelve, thousand, three hundred, forty, five, with separators between them. Zero
  // adds no entry, which the caller has to deal with.
  void Generate(int64_t v) {
    static constexpr std::array<int64_t, 6> kScaleValues{
        1000LL,          1000000LL,          1000000000LL,
        1000000000000LL, 1000000000000000LL, 1000000000000000000LL};
    for (int k = 5; k >= 0; --k) {
      const int64_t scale = kScaleValues[static_cast<size_t>(k)];
      if (v >= scale) {
        // The larger scales are already taken off, so the quotient is below 1000 and the inner
        // call meets no scale of its own. It appends to the same list, so in 1002003 the "two" is
        // separated from the "million" before it.
        Generate(v / scale);
        AddSeparator();
        digits.push_back({DigitType::Scale, k});
        v %= scale;
      }
    }
    if (v >= 100) {
      AddSeparator();
      digits.push_back({DigitType::Hundred, static_cast<int32_t>(v / 100) - 1});
    }
    const auto r = static_cast<int32_t>(v % 100);
    // A round hundred or a round scale ends here: 300 gets no trailing "zero" and no trailing
    // separator.
    if (r == 0) return;
    if (r >= 20) {
      AddSeparator();
      digits.push_back({DigitType::Tenth, r / 10 - 2});
      // A last digit of 0 adds nothing, so 40 stays "forty" without a hyphen.
      AddSingles(r % 10);
    } else if (r < 10) {
      AddSingles(r);
    } else {
      AddSeparator();
      digits.push_back({DigitType::Teen, r % 10});
    }
  }

 private:
  // Adds nothing at the start of the list, so the text never begins with a space. A word must
  // follow each call, because the ordinal form is given to the last entry.
  void AddSeparator() {
    if (!digits.empty()) digits.push_back({DigitType::Separator, 0});
  }
  void AddSingles(int32_t u) {
    if (u == 0) return;
    // The previous entry decides the joint: a hyphen after a tens word, as in "forty-five", and a
    // space after a hundred or a scale, as in "hundred five".
    if (!digits.empty())
      digits.push_back({DigitType::Separator, digits.back().type == DigitType::Tenth ? 1 : 0});
    digits.push_back({DigitType::Single, u - 1});
  }
};

// Looks up the text of one entry, in its ordinal form if wanted. A Hundred needs two words and
// comes back empty here.
std::u16string_view Word(const DigitInfo& d, bool ordinal) {
  const auto i = static_cast<size_t>(d.number);
  switch (d.type) {
    case DigitType::Zero:
      return ordinal ? kSinglesOrdinal[9] : kSingles[9];
    case DigitType::Single:
      return ordinal ? kSinglesOrdinal[i] : kSingles[i];
    case DigitType::Teen:
      return ordinal ? kTeensOrdinal[i] : kTeens[i];
    case DigitType::Tenth:
      return ordinal ? kTenthsOrdinal[i] : kTenths[i];
    case DigitType::Hundred:
      return {};  // composed by the caller
    case DigitType::Scale:
      return ordinal ? kScalesOrdinal[i] : kScales[i];
    case DigitType::Separator:
      return d.number == 1 ? u"-" : u" ";
  }
  return {};
}

}  // namespace

// The one range check before the text is built. A value outside the range gives empty text rather
// than an exception, so a caller cannot tell it from a converter that produced nothing.
std::u16string OrdinalBasedNumberConverter::ConvertNumber(int64_t value) const {
  if (value < MinValue() || value > MaxValue()) return {};
  return ConvertNumberCore(value);
}

// The language plays no part in the choice. The caller owns the converter it gets, and no format
// yields null.
std::unique_ptr<OrdinalBasedNumberConverter> OrdinalBasedNumberConverter::CreateConverter(
    qw::NumberingFormat format, int32_t /*language_id*/) {
  using F = qw::NumberingFormat;
  switch (format) {
    case F::Bullet:
      return std::make_unique<BulletNumberConverter>();
    case F::DecimalEnclosedParentheses:
      return std::make_unique<PatternNumberConverter>(format, u"(", u")");
    case F::DecimalZero:
      return std::make_unique<DecimalZeroNumberConverter>();
    case F::LowerLetter:
      return std::make_unique<AlphabetBasedNumberConverter>(format, kLatinLower);
    case F::UpperLetter:
      return std::make_unique<AlphabetBasedNumberConverter>(format, kLatinUpper);
    case F::LowerRoman:
      return std::make_unique<RomanNumberConverter>(false);
    case F::UpperRoman:
      return std::make_unique<RomanNumberConverter>(true);
    case F::NumberInDash:
      return std::make_unique<PatternNumberConverter>(format, u"- ", u" -");
    case F::RussianLower:
      return std::make_unique<AlphabetBasedNumberConverter>(format, kRussianLower);
    case F::RussianUpper:
      return std::make_unique<AlphabetBasedNumberConverter>(format, kRussianUpper);
    default:
      // CardinalText, Ordinal and OrdinalText go through the by-language factories, which
      // answer decimal for every language; every other format is decimal too.
      return std::make_unique<DecimalNumberConverter>();
  }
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
// These three by-language factories ignore their argument and spell no words: 21 comes out as
// "21".
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetDescriptiveCardinalNumberConverterByLanguage(int32_t) {
  return std::make_unique<DecimalNumberConverter>();
}
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetOrdinalNumberConverterByLanguage(int32_t) {
  return std::make_unique<DecimalNumberConverter>();
}
std::unique_ptr<OrdinalBasedNumberConverter>
OrdinalBasedNumberConverter::GetDescriptiveOrdinalNumberConverterByLanguage(int32_t) {
  return std::make_unique<DecimalNumberConverter>();
}

// The list is built on the first call and shared afterwards, so the reference stays valid until
// the program ends. Being listed does not mean having a converter of its own: Chicago, for one, is
// created as plain decimal. Bullet has a converter but is not listed.
const std::vector<NumberingFormat>& OrdinalBasedNumberConverter::GetSupportNumberingFormat() {
  using F = qw::NumberingFormat;
  static const std::vector<F> formats{
      F::Decimal,      F::UpperRoman,   F::LowerRoman,   F::UpperLetter,
      F::LowerLetter,  F::Ordinal,      F::CardinalText, F::OrdinalText,
      F::DecimalZero,  F::RussianUpper, F::RussianLower, F::DecimalEnclosedParentheses,
      F::NumberInDash, F::Chicago};
  return formats;
}

std::u16string DescriptiveEnglishNumberConverter::ConvertNumberCore(int64_t value) const {
  DigitsBuilder builder;
  builder.Generate(value);
  // Generate leaves the list empty for zero, so the word is added here: "Zero", or "Zeroth" as an
  // ordinal.
  if (builder.digits.empty()) builder.digits.push_back({DigitType::Zero, 9});
  std::u16string out;
  for (size_t i = 0; i < builder.digits.size(); ++i) {
    const DigitInfo& d = builder.digits[i];
    // Just the last entry turns ordinal: 21 gives "Twenty-first" and 100000 "One hundred
    // thousandth". The last entry is never a separator, so the ending cannot get lost.
    const bool ordinal = ordinal_ && i + 1 == builder.digits.size();
    if (d.type == DigitType::Hundred) {
      // The digit before a hundred stays cardinal even in an ordinal: 300 gives "Three hundredth".
      out += kSingles[static_cast<size_t>(d.number)];
      out += ordinal ? u" hundredth" : u" hundred";
    } else {
      out += Word(d, ordinal);
    }
  }
  // Moves a lowercase ASCII letter to its capital, 32 code units lower. The words after the first
  // stay in lower case.
  if (!out.empty() && out[0] >= u'a' && out[0] <= u'z') out[0] = static_cast<char16_t>(out[0] - 32);
  return out;
}

std::u16string OrdinalEnglishNumberConverter::ConvertNumberCore(int64_t value) const {
  static constexpr std::array<std::u16string_view, 4> kSuffixes{u"st", u"nd", u"rd", u"th"};
  // Remainders are taken as in the number's own sign, like the integer division they stand for.
  const int64_t last_two = value % 100;
  int64_t pick;
  // Above 20 the last digit alone decides: 122 gives pick 1 and "nd". Up to 20 the whole remainder
  // counts, so 111 gives pick 10 and "th" instead of "st". For 0 the pick is -1, which also takes
  // "th".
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
  // Numbers count from 1, so the first character belongs to 1. Comparing as signed 64-bit keeps
  // the later cast to an index within the string.
  if (number < 1 || number > static_cast<int64_t>(characters_.size())) return std::nullopt;
  return std::u16string(1, characters_[static_cast<size_t>(number - 1)]);
}

std::u16string NumberToDollarTextConverter::Convert(double value) const {
  // NaN and the infinities have no whole part to spell and are written as zero dollars.
  if (!std::isfinite(value)) value = 0;
  // The fraction comes from the value itself, so an amount beyond the 32-bit whole part still
  // gives cents between 0 and 100.
  int32_t whole = TruncToInt32(value);
  const double fraction = value - std::trunc(value);
  const double rounded_fraction = static_cast<double>(RoundHalfEven(fraction * 100)) / 100;
  auto cents = static_cast<int32_t>(RoundHalfEven(rounded_fraction * 100));
  // Rounding can fill up a whole dollar: 12.999 starts as 12 and 100 cents and becomes 13 and 0.
  // At INT32_MAX the carry would overflow, so the cents stay at 100 there and are written as
  // 00/100.
  if (cents >= 100 && whole < INT32_MAX) {
    ++whole;
    cents -= 100;
  } else if (cents <= -100 && whole > INT32_MIN) {
    --whole;
    cents += 100;
  }
  return ConvertCore(whole, cents);
}

// Puts the spelled dollars, the connector and the cents together. The words are empty if the
// dollars lie outside the range of the number converter.
std::u16string NumberToDollarTextConverter::ConvertCore(int32_t integer_part, int32_t cents) const {
  const std::u16string words = CreateNumberConverter()->ConvertNumber(integer_part);
  if (cents >= 1 && cents <= 99) return Format(u"%s %s %d/100", words, GetConnector(), cents);
  return Format(u"%s %s 00/100", words, GetConnector());
}

}  // namespace qw
