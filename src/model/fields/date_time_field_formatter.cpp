#include "model/fields/date_time_field_formatter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <initializer_list>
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

struct DateParts {
  int32_t year = 0, month = 0, day = 0, week_day = 0;  // week_day 0 is Sunday
  int32_t hour = 0, minute = 0, second = 0;
};

DateParts Decode(DateTimeValue value) {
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

std::u16string Digits(int32_t number, int32_t pattern_length) {
  std::u16string text;
  for (const char c : std::to_string(number)) text.push_back(static_cast<char16_t>(c));
  if (pattern_length == 2 && text.size() == 1) text.insert(0, 1, u'0');
  return text;
}

// The first allowed length that holds the run, or the longest allowed.
int32_t GetAvailablePatternLength(std::initializer_list<int32_t> lengths, int32_t run) {
  for (const int32_t length : lengths)
    if (length >= run) return length;
  return *(lengths.end() - 1);
}

class PictureWriter {
 public:
  PictureWriter(const Culture& culture, const DateParts& parts, std::u16string_view picture)
      : culture_(culture), parts_(parts), picture_(picture) {}

  std::u16string FormatPicture() {
    size_t p = 0;
    while (p < picture_.size()) p += ProcessPictureChar(p);
    return std::move(output_);
  }

 private:
  size_t ProcessPictureChar(size_t p) {
    const char16_t c = picture_[p];
    if (const size_t consumed = ProcessAsFormattingItem(p, c)) return consumed;
    if (IsKeywordAt(p)) return ProcessAsAMPMKeyword();
    if (c == u'\'') return ProcessAsEmbedText(p);
    return ProcessAsSingleCharacter(c);
  }

  size_t ProcessAsSingleCharacter(char16_t c) {
    output_.push_back(c);
    return 1;
  }

  // 0 when the character is no picture letter.
  size_t ProcessAsFormattingItem(size_t p, char16_t c) {
    size_t run = 1;
    while (p + run < picture_.size() && picture_[p + run] == c) ++run;
    const auto r = static_cast<int32_t>(std::min<size_t>(run, 4));
    int32_t length = 0;
    switch (c) {
      case u'd':
      case u'D':
        length = GetAvailablePatternLength({1, 2, 3, 4}, r);
        output_ += Combined(length, parts_.day, culture_.AbbreviatedDayNames()[parts_.week_day],
                            culture_.DayNames()[parts_.week_day]);
        break;
      case u'M':
        length = GetAvailablePatternLength({1, 2, 3, 4}, r);
        output_ +=
            Combined(length, parts_.month, culture_.AbbreviatedMonthNames()[parts_.month - 1],
                     culture_.MonthNames()[parts_.month - 1]);
        break;
      case u'y':
      case u'Y':
        length = GetAvailablePatternLength({2, 4}, r);
        output_ += length == 4 || parts_.year < 100 ? Digits(parts_.year, 1)
                                                    : Digits(parts_.year % 100, 2);
        break;
      case u'H':
        length = Numeric(r, parts_.hour);
        break;
      case u'h':
        length = Numeric(r, parts_.hour % 12 == 0 ? 12 : parts_.hour % 12);
        break;
      case u'm':
        length = Numeric(r, parts_.minute);
        break;
      case u's':
      case u'S':
        length = Numeric(r, parts_.second);
        break;
      default:
        return 0;
    }
    return std::min(run, static_cast<size_t>(length));
  }

  int32_t Numeric(int32_t run, int32_t number) {
    const int32_t length = GetAvailablePatternLength({1, 2}, run);
    output_ += Digits(number, length);
    return length;
  }

  static std::u16string Combined(int32_t length, int32_t number, const std::u16string& abbreviated,
                                 const std::u16string& full) {
    if (length == 3) return abbreviated;
    if (length == 4) return full;
    return Digits(number, length);
  }

  bool IsKeywordAt(size_t p) const {
    if (picture_.size() - p < kAmPmKeyword.size()) return false;
    for (size_t i = 0; i < kAmPmKeyword.size(); ++i) {
      char16_t c = picture_[p + i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != kAmPmKeyword[i]) return false;
    }
    return true;
  }

  size_t ProcessAsAMPMKeyword() {
    output_ += parts_.hour < 12 ? u"AM" : u"PM";
    return kAmPmKeyword.size();
  }

  size_t ProcessAsEmbedText(size_t p) {
    // An apostrophe in the last two places opens nothing; the one character after it is then
    // copied as it is.
    if (p + 2 >= picture_.size()) return 1;
    const size_t close = picture_.find(u'\'', p + 2);
    if (close == std::u16string_view::npos) FieldFormatter::ThrowUnmatchedQuotesError();
    output_ += picture_.substr(p + 1, close - p - 1);
    return close - p + 1;
  }

  const Culture& culture_;
  const DateParts& parts_;
  std::u16string_view picture_;
  std::u16string output_;
};

char16_t DateSeparator(const Culture& culture) {
  for (const char16_t c : culture.ShortDatePattern())
    if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') && c != u' ') return c;
  return u'/';
}

}  // namespace

DateTimeFieldFormatter::DateTimeFieldFormatter(std::shared_ptr<const Culture> culture)
    : culture_(std::move(culture)) {}

std::u16string DateTimeFieldFormatter::FormatByDefault(DateTimeValue value,
                                                       std::u16string_view) const {
  if (use_current_culture_date_time_format_)
    return PictureWriter(*culture_, Decode(value), culture_->ShortDatePattern()).FormatPicture();
  std::u16string picture(kDefaultFormat);
  std::replace(picture.begin(), picture.end(), u'/', DateSeparator(*culture_));
  return PictureWriter(*culture_, Decode(value), picture).FormatPicture();
}

std::u16string DateTimeFieldFormatter::FormatCore(DateTimeValue value,
                                                  std::u16string_view format) const {
  return PictureWriter(*culture_, Decode(value), format).FormatPicture();
}

}  // namespace qw
