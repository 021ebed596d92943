/*
 * Supplies characters for numbering styles in two ways. The GetAlphanumericChars methods return an
 * ordered set, either a run of consecutive code points or a fixed table, while the Convert and
 * ConvertChar methods compute their text from the number or from one character of it.
 */
#include "model/fields/number_to_character_converters.h"

#include <charconv>
#include <string_view>

#include "base/culture.h"
#include "base/exception.h"

namespace qw {

namespace {

// Works only where the characters are consecutive in Unicode. The circled, bracketed and period
// runs of 20 adjoin, so a larger count would spill into another style.
std::u16string Range(char16_t first, int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(first + i));
  return text;
}

constexpr std::u16string_view kHeavenlyStems =
    u"\u7532\u4E59\u4E19\u4E01\u620A\u5DF1\u5E9A\u8F9B\u58EC\u7678";
constexpr std::u16string_view kEarthlyBranches =
    u"\u5B50\u4E11\u5BC5\u536F\u8FB0\u5DF3\u5348\u672A\u7533\u9149\u620D\u4EA5";
constexpr std::u16string_view kIdeographDigits =
    u"\u3007\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D";

}  // namespace

std::u16string NumberToEnclosedCircleNumberConverter::GetAlphanumericChars() {
  return Range(u'\u2460', 20);
}

std::u16string NumberToNumberFollowedByPeriodConverter::GetAlphanumericChars() {
  return Range(u'\u2488', 20);
}

std::u16string NumberToEnclosedBracketsNumberConverter::GetAlphanumericChars() {
  return Range(u'\u2474', 20);
}

std::u16string NumberToIdeographsEnclosedBracketsConverter::GetAlphanumericChars() {
  // Stops at ten because the next code point is no longer a number.
  return Range(u'\u3220', 10);
}

std::u16string NumberToTraditionalIdeographsConverter::GetAlphanumericChars() {
  return std::u16string(kHeavenlyStems);
}

std::u16string NumberToZodiacIdeographsConverter::GetAlphanumericChars() {
  return std::u16string(kEarthlyBranches);
}

std::u16string NumberToTraditionalZodiacIdeographsConverter::Convert(int32_t number) const {
  // In 64 bits: a number at the bottom of the range must not overflow on the way.
  const int64_t index = int64_t{number} - 1;
  // The remainder of a negative number is negative, hence the added 10: for 0 the index is -1,
  // giving stem 9 and branch 11, the same pair as for 60. Pairs repeat every 60 numbers.
  const auto stem = static_cast<size_t>(((index % 10) + 10) % 10);
  const auto branch = static_cast<size_t>(((index % 12) + 12) % 12);
  return {kHeavenlyStems[stem], kEarthlyBranches[branch]};
}

std::u16string NumberToMultipleCharsConverter::Convert(double number,
                                                       const Culture& culture) const {
  char buffer[40];
  // Fifteen significant digits hide binary rounding noise, so 0.1+0.2 gives "0.3".
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 15);
  std::u16string text;
  for (const char* c = buffer; c != written.ptr; ++c) {
    // to_chars ignores locales and writes a point and a small e; 1e20 becomes "1E+20".
    const char16_t ch = *c == '.' ? culture.DecimalSeparator() : static_cast<char16_t>(*c);
    text.push_back(ConvertChar(ch == u'e' ? u'E' : ch));
  }
  return text;
}

char16_t NumberToDoubleByteNumberConverter::ConvertChar(char16_t ch) const {
  // The sum is an int, so it can pass 0xFFFF and be tested; "5" (0x35) becomes 0xFF15.
  if (ch + 0xFEE0 >= 0x10000) ThrowArgumentException(u"numeric character", std::u16string(1, ch));
  return static_cast<char16_t>(ch + 0xFEE0);
}

char16_t NumberToDigitalIdeographsConverter::ConvertChar(char16_t ch) const {
  // A sign or decimal separator has no entry in the table and raises.
  if (ch < u'0' || ch > u'9') ThrowArgumentException(u"digit", std::u16string(1, ch));
  return kIdeographDigits[static_cast<size_t>(ch - u'0')];
}

}  // namespace qw
