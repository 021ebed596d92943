// The date-time picture of a field result ("\@ dd.MM.yyyy"), interpreted letter by letter: day,
// month, year, hour, minute and second letters, "am/pm", quoted text and other characters as they
// are. The picture language is the same under every culture; the names come from the culture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "model/core/value.h"
#include "model/fields/field_formatter.h"

namespace qw {

class Culture;

// A date-time split by the calendar into the parts the picture letters show.
struct DateTimeParts {
  int32_t year = 0, month = 0, day = 0, week_day = 0;  // week_day 0 is Sunday
  int32_t hour = 0, minute = 0, second = 0;
};

// What one picture letter shows, in the pattern lengths it knows.
class DateTimeFormattingItem {
 public:
  // The item lives while one letter is written, within its formatter's culture.
  explicit DateTimeFormattingItem(const Culture& culture) : culture_(culture) {}
  virtual ~DateTimeFormattingItem() = default;

  // The allowed pattern lengths, ascending.
  virtual std::span<const int32_t> PatternsLength() const = 0;
  virtual std::u16string Format(const DateTimeParts& date_time, int32_t pattern_length) const = 0;
  // The first allowed length that holds a run of `length` letters, or the longest allowed.
  int32_t GetAvailablePatternLength(int32_t length) const;

 protected:
  const Culture& FormatInfo() const { return culture_; }

 private:
  const Culture& culture_;
};

// A number of one or two digits.
class NumericFormattingItem : public DateTimeFormattingItem {
 public:
  using DateTimeFormattingItem::DateTimeFormattingItem;
  std::span<const int32_t> PatternsLength() const override;
  // The digits, with a leading zero for a single digit under pattern length 2.
  static std::u16string FormatNumberPart(int32_t number, int32_t pattern_length);
};

// "H": 0 to 23.
class Hour24FormattingItem final : public NumericFormattingItem {
 public:
  using NumericFormattingItem::NumericFormattingItem;
  std::u16string Format(const DateTimeParts& date_time, int32_t pattern_length) const override;
};

// "h": 1 to 12, midnight and noon as 12.
class Hour12FormattingItem final : public NumericFormattingItem {
 public:
  using NumericFormattingItem::NumericFormattingItem;
  std::u16string Format(const DateTimeParts& date_time, int32_t pattern_length) const override;
};

// "m".
class MinuteFormattingItem final : public NumericFormattingItem {
 public:
  using NumericFormattingItem::NumericFormattingItem;
  std::u16string Format(const DateTimeParts& date_time, int32_t pattern_length) const override;
};

// "s", "S".
class SecondFormattingItem final : public NumericFormattingItem {
 public:
  using NumericFormattingItem::NumericFormattingItem;
  std::u16string Format(const DateTimeParts& date_time, int32_t pattern_length) const override;
};

// A number under lengths 1 and 2, an abbreviated name under 3 and a full name under 4.
class CombinedFormattingItem : public NumericFormattingItem {
 public:
  using NumericFormattingItem::NumericFormattingItem;
  std::span<const int32_t> PatternsLength() const override;
  std::u16string Format(const DateTimeParts& date_time, int32_t pattern_length) const override;

 protected:
  virtual int32_t GetPartValue(const DateTimeParts& date_time) const = 0;
  virtual std::u16string GetAbbreviatedName(const DateTimeParts& date_time) const = 0;
  virtual std::u16string GetFullName(const DateTimeParts& date_time) const = 0;
};

// "d", "D": the day of the month, or the weekday's name.
class DayFormattingItem final : public CombinedFormattingItem {
 public:
  using CombinedFormattingItem::CombinedFormattingItem;

 protected:
  int32_t GetPartValue(const DateTimeParts& date_time) const override;
  std::u16string GetAbbreviatedName(const DateTimeParts& date_time) const override;
  std::u16string GetFullName(const DateTimeParts& date_time) const override;
};

// "M": the month's number or name.
class MonthFormattingItem final : public CombinedFormattingItem {
 public:
  using CombinedFormattingItem::CombinedFormattingItem;

 protected:
  int32_t GetPartValue(const DateTimeParts& date_time) const override;
  std::u16string GetAbbreviatedName(const DateTimeParts& date_time) const override;
  std::u16string GetFullName(const DateTimeParts& date_time) const override;
};

// "yy" and "yyyy".
class YearFormattingItem final : public DateTimeFormattingItem {
 public:
  using DateTimeFormattingItem::DateTimeFormattingItem;
  std::span<const int32_t> PatternsLength() const override;
  std::u16string Format(const DateTimeParts& date_time, int32_t pattern_length) const override;
};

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
  // One picture being written.
  struct Picture {
    DateTimeParts date_time;
    std::u16string_view format_string;
    std::u16string output;
  };

  std::u16string FormatPicture(DateTimeValue value, std::u16string_view picture) const;
  // Each writes the output of the picture at `p` and answers the characters it consumed.
  size_t ProcessPictureChar(Picture& picture, size_t p) const;
  size_t ProcessAsFormattingItem(Picture& picture, size_t p,
                                 const DateTimeFormattingItem& item) const;
  size_t ProcessAsAMPMKeyword(Picture& picture) const;
  size_t ProcessAsEmbedText(Picture& picture, size_t p) const;
  size_t ProcessAsSingleCharacter(Picture& picture, size_t p) const;
  bool IsKeywordAt(const Picture& picture, std::u16string_view keyword, size_t p) const;
  // Writes a picture letter through a new item of its kind; 0 for other characters.
  size_t ProcessAsFormattingItem(Picture& picture, size_t p) const;
  template <typename Item>
  size_t ProcessAsFormattingItemOf(Picture& picture, size_t p) const {
    return ProcessAsFormattingItem(picture, p, Item(*culture_));
  }

  std::shared_ptr<const Culture> culture_;
  bool use_current_culture_date_time_format_ = false;
};

}  // namespace qw
