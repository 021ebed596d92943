// The texts of the date and time the Insert tab puts at the caret: today's date and time in the
// user's culture, through ICU's patterns of that culture, and the ten choices of the date and
// time dialog.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qw {

class Culture;

// A wall-clock moment as the user reads it; no time zone.
struct LocalDateTime {
  int32_t year = 2000;
  int32_t month = 1;  // 1..12
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// The system's local time now.
LocalDateTime SystemLocalDateTime();
using DateTimeClock = std::function<LocalDateTime()>;

// `pattern` is an ICU date-format pattern; names and digits follow the culture.
std::u16string FormatLocalDateTime(std::u16string_view pattern, const Culture& culture,
                                   const LocalDateTime& moment);

inline constexpr size_t kDateTimeEntryCount = 10;
// The dialog's entries: short date, long date, short date and short time, long date and short
// time, long date and long time, "yyyy-MM-dd", short time, long time, "MM-dd-yyyy", "M-d-yyyy".
std::array<std::u16string, kDateTimeEntryCount> DateTimeEntries(const Culture& culture,
                                                                const LocalDateTime& moment);

}  // namespace qw
