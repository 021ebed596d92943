// The user's culture: how numbers, dates and case look to the user.
//
// Everything the engine shows or accepts from the user in the user's own notation goes through
// the current culture; numbers in files never do (see float_text.h). The current culture is set
// explicitly (the application sets it from the user interface language; tests pin "en-US" or
// "cs-CZ"): nothing here reads the process locale or the environment.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace qw {

enum class MeasurementSystem : uint8_t { Metric, US, UK };

class Culture {
 public:
  // Builds a culture from ICU's data for a BCP 47 tag ("en-US", "cs-CZ"). An unknown tag yields
  // ICU's fallback data for the nearest known locale (the root locale at worst); an empty tag
  // means "en-US".
  static std::shared_ptr<const Culture> Create(std::string_view tag);

  const std::string& Name() const { return name_; }
  const std::string& Language() const { return language_; }

  char16_t DecimalSeparator() const { return decimal_separator_; }
  char16_t GroupSeparator() const { return group_separator_; }

  // ICU date-format patterns ("M/d/yy", "d. M. y").
  const std::u16string& ShortDatePattern() const { return short_date_pattern_; }
  const std::u16string& LongDatePattern() const { return long_date_pattern_; }
  const std::u16string& ShortTimePattern() const { return short_time_pattern_; }
  const std::u16string& LongTimePattern() const { return long_time_pattern_; }

  // January first; the nominative (stand-alone) forms.
  const std::array<std::u16string, 12>& MonthNames() const { return month_names_; }
  const std::array<std::u16string, 12>& AbbreviatedMonthNames() const { return short_month_names_; }
  // Sunday first.
  const std::array<std::u16string, 7>& DayNames() const { return day_names_; }
  const std::array<std::u16string, 7>& AbbreviatedDayNames() const { return short_day_names_; }

  MeasurementSystem Measurement() const { return measurement_; }

  // Full Unicode case mapping with the culture's rules (Turkish dotted i, final sigma...).
  std::u16string ToUpper(std::u16string_view text) const;
  std::u16string ToLower(std::u16string_view text) const;

 private:
  Culture() = default;

  std::string name_;
  std::string language_;
  char16_t decimal_separator_ = u'.';
  char16_t group_separator_ = u',';
  std::u16string short_date_pattern_, long_date_pattern_;
  std::u16string short_time_pattern_, long_time_pattern_;
  std::array<std::u16string, 12> month_names_, short_month_names_;
  std::array<std::u16string, 7> day_names_, short_day_names_;
  MeasurementSystem measurement_ = MeasurementSystem::Metric;
};

// The culture in effect; "en-US" until something sets another. Safe to call from any thread.
std::shared_ptr<const Culture> CurrentCulture();
void SetCurrentCulture(std::shared_ptr<const Culture> culture);

// Sets a culture for the lifetime of the object and restores the previous one (for tests and
// for code that must format in a given culture for a while).
class ScopedCulture {
 public:
  explicit ScopedCulture(std::string_view tag);
  explicit ScopedCulture(std::shared_ptr<const Culture> culture);
  ~ScopedCulture();
  ScopedCulture(const ScopedCulture&) = delete;
  ScopedCulture& operator=(const ScopedCulture&) = delete;

 private:
  std::shared_ptr<const Culture> previous_;
};

}  // namespace qw
