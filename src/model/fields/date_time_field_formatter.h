// The date-time picture of a field result ("\@ dd.MM.yyyy"), interpreted letter by letter: day,
// month, year, hour, minute and second letters, "am/pm", quoted text and other characters as they
// are. The picture language is the same under every culture; the names come from the culture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/core/value.h"

namespace qw {

class Culture;

class DateTimeFieldFormatter {
 public:
  explicit DateTimeFieldFormatter(std::shared_ptr<const Culture> culture);
  virtual ~DateTimeFieldFormatter() = default;

  bool UseCurrentCultureDateTimeFormat() const { return use_current_culture_date_time_format_; }
  void SetUseCurrentCultureDateTimeFormat(bool value) {
    use_current_culture_date_time_format_ = value;
  }

  // Without a switch the default form; with an empty picture, empty text. Dates outside the
  // years 1 to 9999 raise the field formatter's numeric-format error.
  std::u16string Format(DateTimeValue value, std::u16string_view format, bool has_format) const;
  // "M/d/yyyy" with the culture's date separator, or the culture's short date form when asked.
  virtual std::u16string FormatByDefault(DateTimeValue value) const;
  // Raises the unmatched-quotes error for an apostrophe left open before the last two characters.
  std::u16string FormatCore(DateTimeValue value, std::u16string_view format) const;

 protected:
  const Culture& GetCulture() const { return *culture_; }

 private:
  std::shared_ptr<const Culture> culture_;
  bool use_current_culture_date_time_format_ = false;
};

}  // namespace qw
