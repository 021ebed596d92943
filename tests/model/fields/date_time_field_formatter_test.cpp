/*
 * Runs date pictures and the picture-less default through DateTimeFieldFormatter and compares the
 * text written. Dates are plain day counts with the time as a fraction of a day, so a case adds
 * minutes or seconds to a whole day. The Picture helper builds a formatter for one culture, en-US
 * unless told otherwise; the table of cases and the error tests go through it, while the default
 * format is tested on the formatter directly.
 */
#include "model/fields/date_time_field_formatter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/culture.h"
#include "base/exception.h"

namespace qw {
namespace {

// Day counts from 1899-12-30.
constexpr double k5March2024 = 45356;
constexpr double k1June2005 = 38504;
// 810 of these are 0.5625 of a day, which is 13:30.
constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = 1.0 / 86400;
constexpr double kFirstDay = -693593;  // 1 January of the year 1

std::u16string Picture(double days, std::u16string_view picture,
                       std::string_view culture = "en-US") {
  const DateTimeFieldFormatter formatter(Culture::Create(culture));
  // With true the picture decides even when it is empty; with false and no picture the culture's
  // own date is written.
  return formatter.Format(DateTimeValue{days}, picture, true);
}

struct PictureCase {
  std::u16string picture;
  double days;
  std::u16string expected;
};

class DateTimePictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(DateTimePictureTest, Formats) {
  EXPECT_EQ(Picture(GetParam().days, GetParam().picture), GetParam().expected);
}

// A run longer than the longest known length is cut and the rest read anew: "yyyyy" is "yyyy" then
// "y", giving 2005 and 05. "AMPM" without the slash is no am/pm mark, so A and P stay and each M
// is the month 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimePictureTest,
    ::testing::Values(
        PictureCase{u"dd.MM.yyyy", k5March2024, u"05.03.2024"},
        PictureCase{u"d. MMMM yyyy", k5March2024, u"5. March 2024"},
        PictureCase{u"ddd dddd MMM", k5March2024, u"Tue Tuesday Mar"},
        PictureCase{u"h:mm am/pm", k5March2024 + 7 * kMinute, u"12:07 AM"},
        PictureCase{u"h:mm AM/PM", k5March2024 + 810 * kMinute, u"1:30 PM"},
        PictureCase{u"H:mm", k5March2024 + 810 * kMinute, u"13:30"},
        PictureCase{u"HH:mm:ss", k5March2024 + 7 * kMinute, u"00:07:00"},
        PictureCase{u"yy", k1June2005, u"05"}, PictureCase{u"y", k1June2005, u"05"},
        PictureCase{u"yyy", k1June2005, u"2005"}, PictureCase{u"yyyyy", k1June2005, u"200505"},
        PictureCase{u"dddddd", k5March2024, u"Tuesday05"},
        PictureCase{u"'Week' d", k5March2024, u"Week 5"}, PictureCase{u"d 'x", k5March2024, u"5 x"},
        PictureCase{u"''", k5March2024, u""}, PictureCase{u"AMPM", k5March2024, u"A3P3"},
        // Every letter in every length it knows, and runs longer than the longest.
        PictureCase{u"D/M/Y", k5March2024, u"5/3/24"},
        PictureCase{u"MMMMM", k5March2024, u"March3"},
        PictureCase{u"hh h HH", k5March2024 + 810 * kMinute, u"01 1 13"},
        PictureCase{u"m:s ss S", k5March2024 + 61 * kMinute + kSecond * 4, u"1:4 04 4"},
        PictureCase{u"yy yyyy", kFirstDay, u"1 1"},
        PictureCase{u"h am/pm", k5March2024 + 0.5, u"12 PM"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DateTimeFieldFormatter, UnclosedQuoteRaisesTheMessage) {
  try {
    // Two characters after the open quote raise the error; the table's "d 'x" with one gives "5
    // x".
    Picture(k5March2024, u"d 'ab");
    FAIL() << "no error";
  } catch (const ArgumentException& e) {
    EXPECT_EQ(e.Message(), u"Error: pattern string contains unmatched quotes.");
  }
}

TEST(DateTimeFieldFormatter, DefaultUsesTheCulturesDateSeparator) {
  const DateTimeFieldFormatter us(Culture::Create("en-US"));
  const DateTimeFieldFormatter cz(Culture::Create("cs-CZ"));
  EXPECT_EQ(us.Format(DateTimeValue{k5March2024}, u"", false), u"3/5/2024");
  EXPECT_EQ(cz.Format(DateTimeValue{k5March2024}, u"", false), u"3.5.2024");
  EXPECT_EQ(us.Format(DateTimeValue{k5March2024}, u"", true), u"");
}

TEST(DateTimeFieldFormatter, DatesOutsideTheCalendarAreRefused) {
  EXPECT_THROW(Picture(1e300, u"yyyy"), ArgumentException);
  EXPECT_THROW(Picture(-1e9, u"yyyy"), ArgumentException);
  // The first day of year 1 is still accepted, and its year stays unpadded even under yyyy.
  EXPECT_EQ(Picture(-693593, u"yyyy-MM-dd"), u"1-01-01");
}

}  // namespace
}  // namespace qw
