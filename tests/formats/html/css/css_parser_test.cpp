// The declaration reader of the CSS parser and the CSS lengths.
#include "formats/html/css/css_parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "formats/html/css/units_only_model.h"
#include "model/core/unit_converters.h"

namespace qw {
namespace {

// Records every declaration that found a handler: its name and values.
class RecordingParser final : public CustomCssParser {
 public:
  // The handlers capture `this`, so the parser has to stay where it was built. Each `name` points
  // at a string literal, which lives for the whole program, so copying the pointer is enough.
  explicit RecordingParser(const CustomDocumentModel& model) : CustomCssParser(model) {
    for (const char16_t* name : {u"color", u"font-family", u"font", u"margin", u"width"}) {
      table_.Add(name, [this, name](CssProperties&, const std::vector<std::u16string>& values) {
        seen.emplace_back(name, values);
      });
    }
  }
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> seen;

 protected:
  const CssKeywordTranslatorTable& KeywordTable() const override { return table_; }

 private:
  CssKeywordTranslatorTable table_;
};

TEST(CssParser, DeclarationsOfAStyleAttributeAsTable) {
  using Values = std::vector<std::u16string>;
  // `seen` lists the handled declarations in source order. A name without a handler, such as
  // font-weight, must leave no entry.
  struct Case {
    const char16_t* style;
    std::vector<std::pair<std::u16string, Values>> seen;
  };
  // Commas split the values, except inside parentheses, so rgb(1, 2, 3) stays one value. Quotes
  // are dropped, and a blank before a comma is kept, as in "Arial ". The nested block swallows
  // margin although margin has a handler, and width after it is still read.
  const Case cases[] = {
      {u"color: red; font-weight: bold", {{u"color", {u"red"}}}},
      {u"COLOR:blue", {{u"color", {u"blue"}}}},
      {u"font-family: Arial, \"Times New Roman\"",
       {{u"font-family", {u"Arial", u"Times New Roman"}}}},
      {u"font-family: Arial , Serif", {{u"font-family", {u"Arial ", u"Serif"}}}},
      {u"color: rgb(1, 2, 3)", {{u"color", {u"rgb(1, 2, 3)"}}}},
      {u"font: 12px/1.5 serif", {{u"font", {u"12px/1.5 serif"}}}},
      {u"color: red !important", {{u"color", {u"red"}}}},
      {u"color: /* note */ red; /* between */ width: 1in",
       {{u"color", {u"red"}}, {u"width", {u"1in"}}}},
      {u"color: red; margin { nested: 1 } ; width: 2pt",
       {{u"color", {u"red"}}, {u"width", {u"2pt"}}}},
      {u"width:", {}},
      {u"", {}},
      {u"unknown: 1; other: 2", {}},
  };
  const auto model = UnitsOnlyModel::Create();
  for (const Case& c : cases) {
    // `seen` only grows, so each row needs its own parser.
    RecordingParser parser(*model);
    const int32_t handled = parser.ParseAttribute(c.style);
    EXPECT_EQ(parser.seen, c.seen)
        << std::string(c.style, c.style + std::char_traits<char16_t>::length(c.style));
    // The return value counts handled declarations only: the first row has two declarations and
    // gives 1.
    EXPECT_EQ(handled, static_cast<int32_t>(c.seen.size()));
  }
}

TEST(CssParser, KeywordTablesRefuseANameTwice) {
  CssKeywordTranslatorTable table;
  table.Add(u"width", [](CssProperties&, const std::vector<std::u16string>&) {});
  EXPECT_THROW(table.Add(u"WIDTH", [](CssProperties&, const std::vector<std::u16string>&) {}),
               Exception);
  // Names are stored in upper case, which is why WIDTH collides with width above. Find does not
  // fold its argument, so callers must pass upper case.
  EXPECT_NE(table.Find(u"WIDTH"), nullptr);
  EXPECT_EQ(table.Find(u"width"), nullptr);
}

TEST(CssUnits, LengthsInPointsAndModelUnits) {
  // With a reference length of 200, 1% is 2 points, 1em is 200 and 1ex is half of that, 100.
  const CssLengthContext context{.reference_length = 200};
  const std::pair<const char16_t*, double> cases[] = {
      {u"px", 0.75},      {u"", 0.75},        {u"PT", 1}, {u"pc", 12},  {u"in", 72},
      {u"mm", 72 / 25.4}, {u"cm", 72 / 2.54}, {u"%", 2},  {u"em", 200}, {u"ex", 100},
  };
  for (const auto& [suffix, points] : cases) {
    const std::optional<CssUnit> unit = CssUnitConverter::ParseUnit(suffix);
    ASSERT_TRUE(unit.has_value());
    EXPECT_NEAR(CssUnitConverter::ToPoints(1, *unit, context), points, 1e-9);
  }
  EXPECT_EQ(CssUnitConverter::ParseUnit(u"ft"), std::nullopt);
  const auto model = UnitsOnlyModel::Create();
  const DocumentModelUnitConverter& units = model->UnitConverter();
  // 1.99 points are 39.8 twips: truncated toward zero.
  EXPECT_EQ(CssUnitConverter::ToModelUnits(1.99, CssUnit::Pt, context, units),
            static_cast<int32_t>(units.PointsToModelUnitsF(1.99f)));
  // One inch is 72 points of 20 twips each, so 1440 twips.
  EXPECT_EQ(CssUnitConverter::ToModelUnits(1, CssUnit::In, context, units),
            units.TwipsToModelUnits(1440));
}

}  // namespace
}  // namespace qw
