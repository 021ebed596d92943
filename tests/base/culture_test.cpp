/*
 * Checks the conventions a culture carries, its case mapping, and the process's current culture.
 * Cultures are created by name; ScopedCulture makes one current for the length of a block and puts
 * the previous one back on leaving it.
 */
#include "base/culture.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(Culture, PinnedCulturesCarryTheirConventions) {
  auto us = Culture::Create("en-US");
  EXPECT_EQ(us->DecimalSeparator(), u'.');
  EXPECT_EQ(us->GroupSeparator(), u',');
  EXPECT_EQ(us->ShortDatePattern(), u"M/d/yy");
  EXPECT_EQ(us->MonthNames()[0], u"January");
  EXPECT_EQ(us->AbbreviatedMonthNames()[11], u"Dec");
  EXPECT_EQ(us->DayNames()[0], u"Sunday");
  EXPECT_EQ(us->AbbreviatedDayNames()[6], u"Sat");
  EXPECT_EQ(us->Measurement(), MeasurementSystem::US);

  auto cs = Culture::Create("cs-CZ");
  EXPECT_EQ(cs->DecimalSeparator(), u',');
  // The group separator is a no-break space, so a plain space would not compare equal.
  EXPECT_EQ(cs->GroupSeparator(), u'\u00A0');
  EXPECT_EQ(cs->ShortDatePattern(), u"dd.MM.yy");
  EXPECT_EQ(cs->MonthNames()[0], u"leden");
  EXPECT_EQ(cs->DayNames()[1], u"pondělí");
  EXPECT_EQ(cs->Measurement(), MeasurementSystem::Metric);
  EXPECT_FALSE(cs->LongDatePattern().empty());
  EXPECT_FALSE(cs->ShortTimePattern().empty());
}

TEST(Culture, CaseMappingFollowsTheLanguage) {
  // Upper-casing can lengthen a text: "ß" becomes "SS". Turkish maps "i" to a dotted capital, so
  // the language must reach the mapping.
  EXPECT_EQ(Culture::Create("en-US")->ToUpper(u"istanbul straße"), u"ISTANBUL STRASSE");
  EXPECT_EQ(Culture::Create("tr-TR")->ToUpper(u"istanbul"), u"İSTANBUL");
  EXPECT_EQ(Culture::Create("cs-CZ")->ToLower(u"ŽLUŤOUČKÝ"), u"žluťoučký");
}

TEST(Culture, CurrentCultureIsExplicitAndScoped) {
  // Relies on en-US being the culture in force when the test starts.
  EXPECT_EQ(CurrentCulture()->Name(), "en-US");
  {
    ScopedCulture czech("cs-CZ");
    EXPECT_EQ(CurrentCulture()->DecimalSeparator(), u',');
  }
  EXPECT_EQ(CurrentCulture()->DecimalSeparator(), u'.');
}

}  // namespace
}  // namespace qw
