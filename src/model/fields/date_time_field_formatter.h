// The date-time picture of a field result ("\@ dd.MM.yyyy"), interpreted letter by letter: day,
// month, year, hour, minute and second letters, "am/pm", quoted text and other characters as they
// are. The picture language is the same under every culture; the names come from the culture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/core/value.h"
#include "model/fields/field_formatter.h"

namespace qw {

class Culture;

class DateTimeFieldFormatter : public SpecificFieldFormatter<DateTimeValue> {
 public:
  explicit DateTimeFieldFormatter(std::shared_ptr<const Culture> culture);

  bool UseCurrentCultureDateTimeFormat() const { return use_current_culture_date_time_format_; }
  void SetUseCurrentCultureDateTimeFormat(bool value) {
    use_current_culture_date_time_format_ = value;
  }

  // Dates outside the years 1 to 9999 raise the field formatter's numeric-format error.
  // "M/d/yyyy" with the culture's date separator, or the culture's short date form when asked.
  std::u16string FormatByDefault(DateTimeValue value, std::u16string_view format) const override;
  // Raises the unmatched-quotes error for an apostrophe left open before the last two characters.
  std::u16string FormatCore(DateTimeValue value, std::u16string_view format) const final;

 protected:
  const Culture& GetCulture() const { return *culture_; }

 private:
  std::shared_ptr<const Culture> culture_;
  bool use_current_culture_date_time_format_ = false;
};

}  // namespace qw
