/*
 * Reads the local wall clock and turns a moment into text through ICU date patterns.
 * FormatLocalDateTime does the formatting; DateTimeEntries calls it with the culture's four
 * patterns and three fixed ones and joins the results into the dialog's list. The functions keep
 * no state, and the entries agree with each other because they are made from the one moment passed
 * in.
 */
#include "app/date_time_texts.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <ctime>
#include <memory>

#include "base/culture.h"

namespace qw {

LocalDateTime SystemLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::u16string FormatLocalDateTime(std::u16string_view pattern, const Culture& culture,
                                   const LocalDateTime& moment) {
  // The moment is a wall-clock reading: it is set and formatted in GMT, so no zone rule of the
  // machine moves it.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(culture.Name(), status);
  // Drops a failure to read the language tag. ICU calls return at once when handed a failing
  // status, so the steps below would otherwise do nothing.
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("GMT"));
  icu::GregorianCalendar calendar(*zone, locale, status);
  // Without clear the calendar would keep the milliseconds of its creation. ICU counts months from
  // 0, so March is passed as 2.
  calendar.clear();
  calendar.set(moment.year, moment.month - 1, moment.day, moment.hour, moment.minute,
               moment.second);
  const UDate date = calendar.getTime(status);
  icu::SimpleDateFormat format(
      icu::UnicodeString(pattern.data(), static_cast<int32_t>(pattern.size())), locale, status);
  // A pattern ICU rejects gives an empty text.
  if (U_FAILURE(status)) return {};
  format.setTimeZone(*zone);
  icu::UnicodeString text;
  format.format(date, text);
  return {reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<size_t>(text.length())};
}

std::array<std::u16string, kDateTimeEntryCount> DateTimeEntries(const Culture& culture,
                                                                const LocalDateTime& moment) {
  const auto text = [&](std::u16string_view pattern) {
    return FormatLocalDateTime(pattern, culture, moment);
  };
  const std::u16string short_date = text(culture.ShortDatePattern());
  const std::u16string long_date = text(culture.LongDatePattern());
  const std::u16string short_time = text(culture.ShortTimePattern());
  const std::u16string long_time = text(culture.LongTimePattern());
  return {short_date,
          long_date,
          short_date + u" " + short_time,
          long_date + u" " + short_time,
          long_date + u" " + long_time,
          text(u"yyyy-MM-dd"),
          short_time,
          long_time,
          text(u"MM-dd-yyyy"),
          text(u"M-d-yyyy")};
}

}  // namespace qw
