/*
 * Checks how typed lengths become UIUnit values, how these are written back as text, and how they
 * convert to and from twips. Parsing splits the text into a unit, a sign and a digit string;
 * Create also works out the number, and ToString joins the parts again with the unit's
 * abbreviation. The current culture supplies the decimal separator, so the tests that read or
 * write numbers set a ScopedCulture first. Surplus decimals are cut off, not rounded.
 */
#include "model/ui_values/ui_length.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/culture.h"
#include "base/utf.h"
#include "model/core/unit_converters.h"

namespace qw {
namespace {

using U = RichEditDocumentUnit;

TEST(UILength, TypedTextUnderADecimalComma) {
  ScopedCulture czech("cs-CZ");
  struct Case {
    const char16_t* text;
    U unit;
    float value;
    const char16_t* digits;
    const char16_t* shown;
  };
  // The digit string carries no sign; ToString puts it back. -2,255 mm keeps one decimal and
  // becomes 2,2, where rounding would give 2,3. Text that is no number gives 0, but a recognised
  // unit is kept, as in the last case.
  const Case cases[] = {
      {u"12,5 cm", U::Centimeter, 12.5f, u"12,5", u"12,5 cm"},
      {u"abc", U::Inch, 0, u"0", u"0\""},
      {u"0,5", U::Inch, 0.5f, u"0,5", u"0,5\""},
      {u"3,00 cm", U::Centimeter, 3, u"3", u"3 cm"},
      {u"-2,255 mm", U::Millimeter, -2.2f, u"2,2", u"-2,2 mm"},
      {u" 007 pt", U::Point, 7, u"7", u"7 pt"},
      {u"-", U::Inch, 0, u"0", u"0\""},
      {u"12.5 cm", U::Centimeter, 0, u"0", u"0 cm"},  // "." is not the separator here
  };
  for (const Case& c : cases) {
    const UIUnit unit = UIUnit::Create(c.text, U::Inch);
    EXPECT_EQ(unit.unit_type, c.unit) << Utf16ToUtf8(c.text);
    EXPECT_FLOAT_EQ(unit.value, c.value) << Utf16ToUtf8(c.text);
    EXPECT_EQ(unit.string_value, c.digits) << Utf16ToUtf8(c.text);
    EXPECT_EQ(unit.ToString(), c.shown) << Utf16ToUtf8(c.text);
  }
}

TEST(UILength, SeparatorIsMatchedLiterally) {
  ScopedCulture us("en-US");
  // An unescaped "." in the pattern would match the "x".
  EXPECT_FALSE(UIUnit::TryParse(u"12x5", U::Inch).has_value());
  // Create turns the failed parse into zero, so callers that must tell bad input from a real 0
  // need TryParse.
  EXPECT_EQ(UIUnit::Create(u"12x5", U::Inch).string_value, u"0");
  const std::optional<UIUnit> maybe = UIUnit::TryParse(u"-1.25 cm", U::Inch);
  ASSERT_TRUE(maybe.has_value());
  const UIUnit& parsed = *maybe;
  EXPECT_EQ(parsed.unit_type, U::Centimeter);
  EXPECT_EQ(parsed.string_value, u"1.25");
  EXPECT_TRUE(parsed.is_negative);
  // TryParse fills in unit, sign and digits but leaves the number at 0; Create computes it.
  EXPECT_EQ(parsed.value, 0);
  EXPECT_FLOAT_EQ(UIUnit::Create(u"1.25\"", U::Point).value, 1.25f);
}

TEST(UILength, PercentValues) {
  ScopedCulture us("en-US");
  const UIUnit unit = UIUnit::Create(u"50%", U::Point, UnitPrecisions::Defaults(), true);
  // As the unit type reads Inch for a percentage, only this flag tells the two apart.
  EXPECT_TRUE(unit.is_value_in_percent);
  EXPECT_EQ(unit.unit_type, U::Inch);  // "%" is found in the inch slot
  EXPECT_EQ(unit.ToString(), u"50%");
}

TEST(UILength, DigitsHelpers) {
  ScopedCulture us("en-US");
  struct Case {
    const char16_t* text;
    int32_t digits;
    const char16_t* valid;
  };
  // Short fractions are padded and long ones cut, so 7.9 with no decimals is 7. A second
  // separator, a letter or empty text gives zero with the requested decimals.
  const Case cases[] = {{u"12", 2, u"12.00"},   {u"1.23456", 2, u"1.23"}, {u".5", 1, u"0.5"},
                        {u"1.2.3", 2, u"0.00"}, {u"", 1, u"0.0"},         {u"1a", 0, u"0"},
                        {u"7.9", 0, u"7"}};
  for (const Case& c : cases)
    EXPECT_EQ(UIUnit::GetValidValueString(c.text, c.digits), c.valid) << Utf16ToUtf8(c.text);
  struct Trim {
    const char16_t* text;
    const char16_t* trimmed;
  };
  // Zeros go only where the value stays the same: 100 keeps its own, and a text of nothing but
  // zeros is left whole.
  const Trim trims[] = {{u"2.50", u"2.5"}, {u"3.00", u"3"},  {u"007", u"7"},
                        {u"00.5", u"0.5"}, {u"000", u"000"}, {u"100", u"100"}};
  for (const Trim& t : trims)
    EXPECT_EQ(UIUnit::TrimInsignificantZeros(t.text), t.trimmed) << Utf16ToUtf8(t.text);
}

TEST(UILength, ConversionsWithTwips) {
  ScopedCulture us("en-US");
  const DocumentModelUnitTwipsConverter c;
  // A point is 20 twips, so this is 0.2 twips; rounding away from zero keeps a tiny length from
  // vanishing.
  EXPECT_EQ(c.ToTwipsUnit(UIUnit(0.01f, U::Point)), 1);  // away from zero
  EXPECT_EQ(c.ToTwipsUnit(UIUnit(-0.01f, U::Point)), -1);
  EXPECT_EQ(c.ToTwipsUnit(UIUnit(1, U::Inch)), 1440);
  // The product, 1.44e12, does not fit an int32 and is clamped to the limit.
  EXPECT_EQ(c.ToTwipsUnit(UIUnit(1e9f, U::Inch)), INT32_MAX);
  // A percentage passes through unscaled: 40 stays 40 instead of becoming 800 twips.
  EXPECT_FLOAT_EQ(c.ToTwipsUnitF(UIUnit(40, U::Point), true), 40);
  EXPECT_EQ(DocumentModelUnitConverter::ToInt(3e9), INT32_MAX);
  EXPECT_EQ(DocumentModelUnitConverter::ToInt(-3e9), INT32_MIN);

  const UIUnit cm = c.ToUIUnit(1440, U::Centimeter);
  EXPECT_EQ(cm.ToString(), u"2.54 cm");
  EXPECT_EQ(c.ToUIUnit(-30, U::Point).ToString(), u"-1.5 pt");
  EXPECT_EQ(c.ToUIUnit(1440, U::Document).unit_precisions.Of(U::Inch), 0);
  EXPECT_TRUE(c.ToUIUnit(1440, U::Document).string_value.empty());
  EXPECT_EQ(c.ToUIUnitF(25, U::Point, true).ToString(), u"25%");

  const UIUnitConverter precise(UnitPrecisions({0, 3, 0, 1, 0}));
  // 1000 / 1440 is 0.69444..., shown here with four decimals.
  EXPECT_EQ(precise.ToUIUnit(1000, U::Inch).ToString(), u"0.6944\"");
  EXPECT_EQ(precise.CreateUIUnit(u"0.12345\"", U::Point).string_value, u"0.1234");
  EXPECT_EQ(UIUnit(2.5f, U::Document).unit_type, U::Inch);
}

TEST(UILength, AbbreviationsAreTheEngineTexts) {
  EXPECT_EQ(UnitAbbreviationDictionary::GetUnitAbbreviation(U::Inch), u"\"");
  EXPECT_EQ(UnitAbbreviationDictionary::GetUnitAbbreviation(U::Millimeter), u" mm");
  EXPECT_EQ(UnitAbbreviationDictionary::GetUnitAbbreviation(U::Centimeter), u" cm");
  EXPECT_EQ(UnitAbbreviationDictionary::GetUnitAbbreviation(U::Point), u" pt");
  // Document has no abbreviation and is not a valid unit for typed text.
  EXPECT_EQ(UnitAbbreviationDictionary::GetUnitAbbreviation(U::Document), u"");
  EXPECT_FALSE(UnitAbbreviationDictionary::IsValidUnit(U::Document));
  EXPECT_TRUE(UnitAbbreviationDictionary::IsValidUnit(U::Point));
}

}  // namespace
}  // namespace qw
