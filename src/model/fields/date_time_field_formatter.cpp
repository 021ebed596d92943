#include "model/fields/date_time_field_formatter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "base/culture.h"
#include "model/fields/field_formatter.h"

namespace qw {
namespace {

constexpr std::u16string_view kAmPmKeyword = u"am/pm";
constexpr std::u16string_view kDefaultFormat = u"M/d/yyyy";
// Day counts of 0001-01-01 and of 10000-01-01 from 1899-12-30.
constexpr double kMinDays = -693593;
constexpr double kMaxDays = 2958466;
constexpr int64_t kMillisecondsPerDay = 86400000;

DateTimeParts Decode(DateTimeValue value) {
  if (!(value.days >= kMinDays && value.days < kMaxDays))
    FieldFormatter::ThrowIncorrectNumericFieldFormatError();
  using namespace std::chrono;
  const double whole = std::trunc(value.days);
  // The time of a day before 1899-12-30 is still the fraction after the day.
  const int64_t ms = std::min(
      static_cast<int64_t>(std::llround(std::fabs(value.days - whole) * kMillisecondsPerDay)),
      kMillisecondsPerDay - 1);
  const sys_days date = sys_days(year(1899) / 12 / 30) + days(static_cast<int64_t>(whole));
  const year_month_day ymd(date);
  return {.year = static_cast<int32_t>(ymd.year()),
          .month = static_cast<int32_t>(static_cast<unsigned>(ymd.month())),
          .day = static_cast<int32_t>(static_cast<unsigned>(ymd.day())),
          .week_day = static_cast<int32_t>(weekday(date).c_encoding()),
          .hour = static_cast<int32_t>(ms / 3600000),
          .minute = static_cast<int32_t>(ms / 60000 % 60),
          .second = static_cast<int32_t>(ms / 1000 % 60)};
}

char16_t DateSeparator(const Culture& culture) {
  for (const char16_t c : culture.ShortDatePattern())
    if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') && c != u' ') return c;
  return u'/';
}

}  // namespace

int32_t DateTimeFormattingItem::GetAvailablePatternLength(int32_t length) const {
  const std::span<const int32_t> lengths = PatternsLength();
  for (const int32_t allowed : lengths)
    if (allowed >= length) return allowed;
  return lengths.back();
}

std::span<const int32_t> NumericFormattingItem::PatternsLength() const {
  static constexpr int32_t kLengths[] = {1, 2};
  return kLengths;
}

std::u16string NumericFormattingItem::FormatNumberPart(int32_t number, int32_t pattern_length) {
  std::u16string text;
  for (const char c : std::to_string(number)) text.push_back(static_cast<char16_t>(c));
  if (pattern_length == 2 && text.size() == 1) text.insert(0, 1, u'0');
  return text;
}

std::u16string Hour24FormattingItem::Format(const DateTimeParts& date_time,
                                            int32_t pattern_length) const {
  return FormatNumberPart(date_time.hour, pattern_length);
}

std::u16string Hour12FormattingItem::Format(const DateTimeParts& date_time,
                                            int32_t pattern_length) const {
  const int32_t hour = date_time.hour % 12;
  return FormatNumberPart(hour == 0 ? 12 : hour, pattern_length);
}

std::u16string MinuteFormattingItem::Format(const DateTimeParts& date_time,
                                            int32_t pattern_length) const {
  return FormatNumberPart(date_time.minute, pattern_length);
}

std::u16string SecondFormattingItem::Format(const DateTimeParts& date_time,
                                            int32_t pattern_length) const {
  return FormatNumberPart(date_time.second, pattern_length);
}

std::span<const int32_t> CombinedFormattingItem::PatternsLength() const {
  static constexpr int32_t kLengths[] = {1, 2, 3, 4};
  return kLengths;
}

std::u16string CombinedFormattingItem::Format(const DateTimeParts& date_time,
                                              int32_t pattern_length) const {
  if (pattern_length == 3) return GetAbbreviatedName(date_time);
  if (pattern_length == 4) return GetFullName(date_time);
  return FormatNumberPart(GetPartValue(date_time), pattern_length);
}

int32_t DayFormattingItem::GetPartValue(const DateTimeParts& date_time) const {
  return date_time.day;
}

std::u16string DayFormattingItem::GetAbbreviatedName(const DateTimeParts& date_time) const {
  return FormatInfo().AbbreviatedDayNames()[static_cast<size_t>(date_time.week_day)];
}

std::u16string DayFormattingItem::GetFullName(const DateTimeParts& date_time) const {
  return FormatInfo().DayNames()[static_cast<size_t>(date_time.week_day)];
}

int32_t MonthFormattingItem::GetPartValue(const DateTimeParts& date_time) const {
  return date_time.month;
}

std::u16string MonthFormattingItem::GetAbbreviatedName(const DateTimeParts& date_time) const {
  return FormatInfo().AbbreviatedMonthNames()[static_cast<size_t>(date_time.month - 1)];
}

std::u16string MonthFormattingItem::GetFullName(const DateTimeParts& date_time) const {
  return FormatInfo().MonthNames()[static_cast<size_t>(date_time.month - 1)];
}

std::span<const int32_t> YearFormattingItem::PatternsLength() const {
  static constexpr int32_t kLengths[] = {2, 4};
  return kLengths;
}

std::u16string YearFormattingItem::Format(const DateTimeParts& date_time,
                                          int32_t pattern_length) const {
  if (pattern_length == 4 || date_time.year < 100)
    return NumericFormattingItem::FormatNumberPart(date_time.year, 1);
  return NumericFormattingItem::FormatNumberPart(date_time.year % 100, 2);
}

DateTimeFieldFormatter::DateTimeFieldFormatter(std::shared_ptr<const Culture> culture)
    : culture_(std::move(culture)) {}

std::u16string DateTimeFieldFormatter::FormatByDefault(DateTimeValue value,
                                                       std::u16string_view) const {
  if (use_current_culture_date_time_format_)
    return FormatPicture(value, culture_->ShortDatePattern());
  std::u16string picture(kDefaultFormat);
  std::replace(picture.begin(), picture.end(), u'/', DateSeparator(*culture_));
  return FormatPicture(value, picture);
}

std::u16string DateTimeFieldFormatter::FormatCore(DateTimeValue value,
                                                  std::u16string_view format) const {
  return FormatPicture(value, format);
}

std::u16string DateTimeFieldFormatter::FormatPicture(DateTimeValue value,
                                                     std::u16string_view format) const {
  Picture picture{.date_time = Decode(value), .format_string = format, .output = {}};
  size_t p = 0;
  while (p < format.size()) p += ProcessPictureChar(picture, p);
  return std::move(picture.output);
}

size_t DateTimeFieldFormatter::ProcessPictureChar(Picture& picture, size_t p) const {
  const char16_t c = picture.format_string[p];
  if (const size_t consumed = ProcessAsFormattingItem(picture, p)) return consumed;
  if (IsKeywordAt(picture, kAmPmKeyword, p)) return ProcessAsAMPMKeyword(picture);
  if (c == u'\'') return ProcessAsEmbedText(picture, p);
  return ProcessAsSingleCharacter(picture, p);
}

size_t DateTimeFieldFormatter::ProcessAsFormattingItem(Picture& picture, size_t p) const {
  switch (picture.format_string[p]) {
    case u'd':
    case u'D':
      return ProcessAsFormattingItemOf<DayFormattingItem>(picture, p);
    case u'M':
      return ProcessAsFormattingItemOf<MonthFormattingItem>(picture, p);
    case u'y':
    case u'Y':
      return ProcessAsFormattingItemOf<YearFormattingItem>(picture, p);
    case u'H':
      return ProcessAsFormattingItemOf<Hour24FormattingItem>(picture, p);
    case u'h':
      return ProcessAsFormattingItemOf<Hour12FormattingItem>(picture, p);
    case u'm':
      return ProcessAsFormattingItemOf<MinuteFormattingItem>(picture, p);
    case u's':
    case u'S':
      return ProcessAsFormattingItemOf<SecondFormattingItem>(picture, p);
    default:
      return 0;
  }
}

size_t DateTimeFieldFormatter::ProcessAsFormattingItem(Picture& picture, size_t p,
                                                       const DateTimeFormattingItem& item) const {
  const std::u16string_view format = picture.format_string;
  size_t run = 1;
  while (p + run < format.size() && format[p + run] == format[p]) ++run;
  // Runs longer than any pattern only matter as "longer than the longest".
  const auto length =
      item.GetAvailablePatternLength(static_cast<int32_t>(std::min<size_t>(run, 5)));
  picture.output += item.Format(picture.date_time, length);
  return std::min(run, static_cast<size_t>(length));
}

size_t DateTimeFieldFormatter::ProcessAsSingleCharacter(Picture& picture, size_t p) const {
  picture.output.push_back(picture.format_string[p]);
  return 1;
}

bool DateTimeFieldFormatter::IsKeywordAt(const Picture& picture, std::u16string_view keyword,
                                         size_t p) const {
  const std::u16string_view format = picture.format_string;
  if (format.size() - p < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    char16_t c = format[p + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != keyword[i]) return false;
  }
  return true;
}

size_t DateTimeFieldFormatter::ProcessAsAMPMKeyword(Picture& picture) const {
  picture.output += picture.date_time.hour < 12 ? u"AM" : u"PM";
  return kAmPmKeyword.size();
}

size_t DateTimeFieldFormatter::ProcessAsEmbedText(Picture& picture, size_t p) const {
  const std::u16string_view format = picture.format_string;
  // An apostrophe in the last two places opens nothing; the one character after it is then
  // copied as it is.
  if (p + 2 >= format.size()) return 1;
  const size_t close = format.find(u'\'', p + 2);
  if (close == std::u16string_view::npos) FieldFormatter::ThrowUnmatchedQuotesError();
  picture.output += format.substr(p + 1, close - p - 1);
  return close - p + 1;
}

}  // namespace qw
