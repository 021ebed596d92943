#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "base/exception.h"
#include "model/formatting/border_info.h"
#include "model/formatting/english_number_converters.h"
#include "model/formatting/list_level_info.h"
#include "model/formatting/number_converters.h"
#include "model/formatting/pattern_lines.h"
#include "model/formatting/tab_formatting_info.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing_support::MessageOf;

std::vector<int32_t> Positions(const TabFormattingInfo& tabs) {
  std::vector<int32_t> out;
  for (const TabInfo& tab : tabs.List()) out.push_back(tab.position);
  return out;
}

TabInfo Deleted(int32_t position) {
  return TabInfo(position, TabAlignmentType::Left, TabLeaderType::None, {.deleted = true});
}

TEST(TabFormattingInfo, AddKeepsOneSortedStopPerPosition) {
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(2000));
  tabs.Add(TabInfo(500));
  tabs.Add(TabInfo(1000));
  EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{500, 1000, 2000}));
  EXPECT_EQ(tabs.Add(TabInfo(1000, TabAlignmentType::Right)), 1);
  EXPECT_EQ(tabs.Count(), 3);
  EXPECT_EQ(tabs.GetItem(1).alignment, TabAlignmentType::Right);
  EXPECT_TRUE(tabs.FindNextTab(1000).HasValue());
  EXPECT_EQ(tabs.FindNextTab(1000).Value().position, 2000);
  EXPECT_TRUE(tabs.FindNextTab(2000).IsNull());
}

TEST(TabFormattingInfo, ExtremePositionsSortWithoutOverflow) {
  // A subtracting comparer would call INT_MIN greater than INT_MAX.
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(INT_MAX));
  tabs.Add(TabInfo(INT_MIN));
  tabs.Add(TabInfo(0));
  EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{INT_MIN, 0, INT_MAX}));
}

TEST(TabFormattingInfo, IndexesOutsideTheListRaiseTheListIndexError) {
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(720));
  tabs.Add(TabInfo(1440));
  const struct {
    std::function<void()> call;
    std::u16string message;
  } cases[] = {
      {[&] { (void)tabs.GetItem(2); }, u"List index out of bounds (2)"},
      {[&] { (void)tabs.GetItem(-1); }, u"List index out of bounds (-1)"},
      {[&] { tabs.SetItem(2, TabInfo(100)); }, u"List index out of bounds (2)"},
      {[] { (void)UnderlineRepository().Item(18); }, u"List index out of bounds (18)"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf<ListIndexError>(c.call), c.message);
  EXPECT_EQ(tabs.Count(), 2);  // a refused SetItem changes nothing
  EXPECT_EQ(tabs.GetItem(1).position, 1440);
}

TEST(TabFormattingInfo, DefaultFlagIsIgnoredByEqualityButNotByIndexOf) {
  TabFormattingInfo a, b;
  a.Add(TabInfo(720));
  b.Add(TabInfo::CreateDefault(720));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
  EXPECT_EQ(a.IndexOf(TabInfo::CreateDefault(720)), -1);
}

TEST(TabFormattingInfo, MergeAppliesOwnStopsOverTheParent) {
  TabFormattingInfo parent, own;
  parent.Add(TabInfo(720));
  parent.Add(TabInfo(1440));
  own.Add(Deleted(720));
  own.Add(Deleted(3000));  // nothing to delete: dropped too
  own.Add(TabInfo(1440, TabAlignmentType::Center));
  own.Add(TabInfo(100));
  auto merged = own.Merge(parent);
  EXPECT_EQ(Positions(*merged), (std::vector<int32_t>{100, 1440}));
  EXPECT_EQ(merged->GetItem(1).alignment, TabAlignmentType::Center);
}

TEST(TabFormattingInfo, AddRangeAndMergeKeepTheLastStopAtEachPosition) {
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(1440));
  tabs.AddRange(std::vector<TabInfo>{TabInfo(720), TabInfo(1440, TabAlignmentType::Right),
                                     TabInfo(720, TabAlignmentType::Center)});
  EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{720, 1440}));
  EXPECT_EQ(tabs.GetItem(0).alignment, TabAlignmentType::Center);
  EXPECT_EQ(tabs.GetItem(1).alignment, TabAlignmentType::Right);
  tabs.AddRange(tabs);  // adding a list to itself changes nothing
  EXPECT_EQ(Positions(tabs), (std::vector<int32_t>{720, 1440}));

  // A list taken from a file as it stands: unsorted, a position twice.
  const TabFormattingInfo own(
      std::vector<TabInfo>{TabInfo(2000), TabInfo(500), TabInfo(2000, TabAlignmentType::Decimal)});
  auto merged = own.Merge(tabs);
  EXPECT_EQ(Positions(*merged), (std::vector<int32_t>{500, 720, 1440, 2000}));
  EXPECT_EQ(merged->GetItem(3).alignment, TabAlignmentType::Decimal);
}

TEST(TabFormattingInfo, NormalizeGivesTheDifferenceThatMergesBack) {
  TabFormattingInfo parent;
  parent.Add(TabInfo(720));
  parent.Add(TabInfo(1440));
  EXPECT_EQ(parent.NormalizeTabs(TabFormattingInfo()), nullptr);
  EXPECT_EQ(parent.NormalizeTabs(parent)->Count(), 0);
  auto from_empty = TabFormattingInfo().NormalizeTabs(parent);
  ASSERT_EQ(from_empty->Count(), 2);
  EXPECT_TRUE(from_empty->GetItem(0).deleted && from_empty->GetItem(1).deleted);

  TabFormattingInfo absolute;
  absolute.Add(TabInfo(500));
  absolute.Add(TabInfo(1440, TabAlignmentType::Decimal));
  absolute.Add(TabInfo(2000));
  auto difference = absolute.NormalizeTabs(parent);
  EXPECT_EQ(Positions(*difference), (std::vector<int32_t>{500, 720, 1440, 2000}));
  EXPECT_TRUE(absolute == *difference->Merge(parent));
}

TEST(TabFormattingInfo, RandomListsNormaliseAndMergeBack) {
  const uint32_t seed = 4242;
  std::mt19937 random(seed);
  auto random_list = [&] {
    auto tabs = std::make_unique<TabFormattingInfo>();
    const int count = static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i)
      tabs->Add(TabInfo(static_cast<int32_t>(random() % 8) * 360,
                        static_cast<TabAlignmentType>(random() % 4)));
    return tabs;
  };
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
    const auto absolute = random_list();
    const auto parent = random_list();
    auto difference = absolute->NormalizeTabs(*parent);
    if (parent->Count() == 0) {
      EXPECT_EQ(difference, nullptr);
      continue;
    }
    ASSERT_NE(difference, nullptr);
    EXPECT_TRUE(*absolute == *difference->Merge(*parent));
  }
}

TEST(PatternLines, EveryUnderlineKindResolvesToItsOwnLine) {
  UnderlineRepository repository;
  ASSERT_EQ(repository.Count(), 18);
  for (int kind = 0; kind < kUnderlineTypeCount; ++kind) {
    const Underline& line = repository.GetPatternLineByType(static_cast<UnderlineType>(kind));
    EXPECT_EQ(static_cast<int>(line.LineClass()), kind);
    EXPECT_EQ(static_cast<int>(line.Id()), kind);
  }
  EXPECT_THROW(repository.GetPatternLineByType(static_cast<UnderlineType>(18)), ArgumentException);
  StrikeoutRepository strikeouts;
  EXPECT_EQ(strikeouts.GetPatternLineByType(StrikeoutType::Double).Id(), StrikeoutType::Double);
  try {
    strikeouts.GetPatternLineByType(StrikeoutType::None);
    ADD_FAILURE() << "no exception";
  } catch (const ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Error StrikeoutType");
  }
}

TEST(PatternLines, LineBoundsBySizeRule) {
  UnderlineRepository underlines;
  StrikeoutRepository strikeouts;
  const LineRect area{0, 0, 100, 20};
  EXPECT_EQ(underlines.GetPatternLineByType(UnderlineType::Single).CalcLineBounds(area, 2),
            (LineRect{0, 18, 100, 20}));
  EXPECT_EQ(underlines.GetPatternLineByType(UnderlineType::ThickSingle).CalcLineBounds(area, 2),
            (LineRect{0, 0, 100, 19}));
  EXPECT_EQ(underlines.GetPatternLineByType(UnderlineType::Wave).CalcLineBounds(area, 2), area);
  EXPECT_EQ(underlines.GetPatternLineByType(UnderlineType::None).CalcLineBounds(area, 2),
            LineRect{});
  const LineRect doubled =
      strikeouts.GetPatternLineByType(StrikeoutType::Double).CalcLineBounds({0, 10, 100, 30}, 3);
  EXPECT_EQ(doubled.top, 6);
  EXPECT_EQ(doubled.Height(), 9);
  const LineRectF bounds{0, 0, 10, 4};
  EXPECT_EQ(
      underlines.GetPatternLineByType(UnderlineType::Single).CalcLinePenVerticalOffset(bounds), 2);
  EXPECT_EQ(
      underlines.GetPatternLineByType(UnderlineType::Double).CalcLinePenVerticalOffset(bounds), 0);
}

struct RecordingStrikeoutPainter : StrikeoutPainter {
  int calls = 0;
  void DrawStrikeout(const Strikeout&, const LineRectF&, AlphaColor) override { ++calls; }
};

TEST(PatternLines, PainterWithoutTheFamilyDrawsNothing) {
  UnderlineRepository underlines;
  StrikeoutRepository strikeouts;
  RecordingStrikeoutPainter painter;
  underlines.GetPatternLineByType(UnderlineType::Single).Draw(painter, {}, 0);
  EXPECT_EQ(painter.calls, 0);
  strikeouts.GetPatternLineByType(StrikeoutType::Single).Draw(painter, {}, 0);
  EXPECT_EQ(painter.calls, 1);
  EXPECT_FALSE(underlines.UnregisterPatternLine(PatternLineClass::StrikeoutSingle));
  EXPECT_EQ(underlines.Count(), 18);
}

TEST(BorderRepositories, PresetsAndStyleLookups) {
  int events = 0;
  BorderInfoRepository presets([](int32_t twips) { return twips * 2; });
  presets.OnUpdateUI().Add([&](BorderInfoRepository&) { ++events; });
  EXPECT_EQ(presets.Count(), 26);
  EXPECT_EQ(presets.CurrentItem().style, BorderLineStyle::Single);
  EXPECT_EQ(presets.CurrentItem().width, 20);
  EXPECT_EQ(presets.GetItemIndexByLineStyle(BorderLineStyle::Thick), -1);
  EXPECT_EQ(presets.GetItemIndexByLineStyle(BorderLineStyle::Inset), 23);
  EXPECT_EQ(presets.GetItemByLineStyle(BorderLineStyle::Disabled)->width, 0);
  presets.SetCurrentItemIndex(1);
  EXPECT_EQ(events, 0);
  presets.SetCurrentItemIndex(2);
  EXPECT_EQ(events, 1);
  EXPECT_THROW(presets.SetCurrentItemIndex(26), RichEditException);
  EXPECT_THROW(presets.SetCurrentItemIndex(-1), RichEditException);
  EXPECT_EQ(presets.CurrentItemIndex(), 2);

  EXPECT_EQ(BorderInfoRepository::GetUnderlineByBorderLineStyle(BorderLineStyle::Thick).LineClass(),
            PatternLineClass::UnderlineSingle);
  EXPECT_EQ(BorderInfoRepository::GetUnderlineByBorderLineStyle(BorderLineStyle::None).LineClass(),
            PatternLineClass::NoneUnderline);

  BorderLineRepository lines;
  EXPECT_EQ(lines.Count(), 18);
  EXPECT_EQ(&lines.Item(0), &Underline::SharedNoneUnderline());
  EXPECT_EQ(lines.GetCharacterLineByType(BorderLineStyle::Single), nullptr);
  EXPECT_EQ(lines.GetCharacterLineByType(BorderLineStyle::Thick), nullptr);
  EXPECT_EQ(lines.GetCharacterLineByType(BorderLineStyle::DotDash)->LineClass(),
            PatternLineClass::UnderlineDashDotted);
}

TEST(NumberConverters, ListFormatsTable) {
  using F = NumberingFormat;
  const struct {
    F format;
    int64_t value;
    std::u16string text;
  } cases[] = {
      {F::UpperRoman, 1994, u"MCMXCIV"},
      {F::UpperRoman, 4, u"IV"},
      {F::UpperRoman, 3999, u"MMMCMXCIX"},
      {F::UpperRoman, 4000, u"MMMM"},
      {F::LowerRoman, 14, u"xiv"},
      {F::UpperRoman, 0, u""},
      {F::UpperRoman, INT64_MAX, u""},  // bounded: never billions of M
      {F::UpperLetter, 1, u"A"},
      {F::UpperLetter, 27, u"AA"},
      {F::UpperLetter, 28, u"BB"},
      {F::UpperLetter, 53, u"AAA"},
      {F::LowerLetter, 781, u""},
      {F::LowerLetter, 0, u""},
      {F::RussianUpper, 30, u"АА"},
      {F::RussianLower, 29, u"я"},
      {F::DecimalZero, 7, u"07"},
      {F::DecimalZero, 10, u"10"},
      {F::Decimal, -12, u"-12"},
      {F::DecimalEnclosedParentheses, 3, u"(3)"},
      {F::NumberInDash, 5, u"- 5 -"},
      {F::Bullet, 42, u"\u2022"},
      {F::Hebrew1, 9, u"9"},
      {F::OrdinalText, 2, u"2"},
  };
  for (const auto& c : cases) {
    auto converter = OrdinalBasedNumberConverter::CreateConverter(c.format);
    EXPECT_EQ(converter->ConvertNumber(c.value), c.text)
        << static_cast<int>(c.format) << " " << c.value;
  }
  EXPECT_EQ(OrdinalBasedNumberConverter::CreateConverter(F::Hebrew1)->NumberingFormat(),
            F::Decimal);
  EXPECT_EQ(OrdinalBasedNumberConverter::GetSupportNumberingFormat().size(), 14u);
}

// Every format with a converter of its own names itself; the rest, the word formats included,
// fall back to decimal.
TEST(NumberConverters, EachConverterReportsItsFormat) {
  using F = NumberingFormat;
  for (const F format : {F::Bullet, F::DecimalEnclosedParentheses, F::DecimalZero, F::LowerLetter,
                         F::UpperLetter, F::LowerRoman, F::UpperRoman, F::NumberInDash,
                         F::RussianLower, F::RussianUpper, F::Decimal})
    EXPECT_EQ(OrdinalBasedNumberConverter::CreateConverter(format)->NumberingFormat(), format)
        << static_cast<int>(format);
  for (const F format : {F::CardinalText, F::Ordinal, F::OrdinalText, F::Chicago})
    EXPECT_EQ(OrdinalBasedNumberConverter::CreateConverter(format)->NumberingFormat(), F::Decimal);
  EXPECT_EQ(OrdinalBasedNumberConverter::GetUpperLatinLetterNumberConverter()->ConvertNumber(26),
            u"Z");
  EXPECT_EQ(OrdinalBasedNumberConverter::GetLowerLatinLetterNumberConverter()->ConvertNumber(52),
            u"zz");
  EXPECT_EQ(OrdinalBasedNumberConverter::GetUpperRomanNumberConverterClassic()->ConvertNumber(9),
            u"IX");
  EXPECT_EQ(OrdinalBasedNumberConverter::GetLowerRomanNumberConverterClassic()->ConvertNumber(40),
            u"xl");
}

TEST(NumberConverters, EnglishWordsTable) {
  DescriptiveCardinalEnglishNumberConverter cardinal;
  DescriptiveOrdinalEnglishNumberConverter ordinal;
  OrdinalEnglishNumberConverter suffixed;
  const struct {
    int64_t value;
    std::u16string cardinal, ordinal;
  } cases[] = {
      {0, u"Zero", u"Zeroth"},
      {19, u"Nineteen", u"Nineteenth"},
      {21, u"Twenty-one", u"Twenty-first"},
      {40, u"Forty", u"Fortieth"},
      {101, u"One hundred one", u"One hundred first"},
      {115, u"One hundred fifteen", u"One hundred fifteenth"},
      {1000, u"One thousand", u"One thousandth"},
      {121000, u"One hundred twenty-one thousand", u"One hundred twenty-one thousandth"},
      {1000000, u"One million", u"One millionth"},
      {1000021, u"One million twenty-one", u"One million twenty-first"},
      {2000000000000000000, u"Two quintillion", u"Two quintillionth"},
      {INT64_MAX,
       u"Nine quintillion two hundred twenty-three quadrillion three hundred seventy-two trillion "
       u"thirty-six billion eight hundred fifty-four million seven hundred seventy-five thousand "
       u"eight hundred seven",
       u"Nine quintillion two hundred twenty-three quadrillion three hundred seventy-two trillion "
       u"thirty-six billion eight hundred fifty-four million seven hundred seventy-five thousand "
       u"eight hundred seventh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cardinal.ConvertNumber(c.value), c.cardinal);
    EXPECT_EQ(ordinal.ConvertNumber(c.value), c.ordinal);
  }
  EXPECT_EQ(cardinal.ConvertNumber(-1), u"");
  const std::pair<int64_t, std::u16string> suffixes[] = {
      {1, u"1st"},     {2, u"2nd"},     {3, u"3rd"},    {4, u"4th"},   {11, u"11th"},
      {12, u"12th"},   {13, u"13th"},   {21, u"21st"},  {22, u"22nd"}, {23, u"23rd"},
      {100, u"100th"}, {101, u"101st"}, {111, u"111th"}};
  for (const auto& [value, text] : suffixes) EXPECT_EQ(suffixed.ConvertNumber(value), text);
}

// Each word is its own digit info, and a scale word's multiplier is spelled in full before it.
TEST(NumberConverters, WordsAreDigitInfosOfTheirKind) {
  using T = DigitType;
  const struct {
    int64_t value;
    std::vector<DigitType> types;
  } cases[] = {
      {0, {T::Zero}},
      {7, {T::Single}},
      {15, {T::Teen}},
      {5000, {T::SingleNumeral, T::Separator, T::Thousand}},
      {121000,
       {T::Hundred, T::Separator, T::Tenth, T::Separator, T::SingleNumeral, T::Separator,
        T::Thousand}},
      // The numeral flag of the thousands ends with its multiplier: the last unit is plain.
      {1001, {T::SingleNumeral, T::Separator, T::Thousand, T::Separator, T::Single}},
      {3000000, {T::Single, T::Separator, T::Million}},
  };
  const DescriptiveOrdinalEnglishNumberConverter ordinal;
  for (const auto& c : cases) {
    DigitInfoList list;
    ordinal.GenerateDigitsInfo(list, c.value);
    std::vector<DigitType> types;
    for (const auto& digit : list.items) types.push_back(digit->Type());
    EXPECT_EQ(types, c.types) << c.value;
    EXPECT_EQ(list.flag_thousand, (std::array<bool, 6>{})) << c.value;
  }
  const CardinalEnglishNumericsProvider cardinal_words;
  const OrdinalEnglishNumericsProvider ordinal_words;
  EXPECT_EQ(cardinal_words.GetSingles()[9], u"zero");
  EXPECT_EQ(ordinal_words.GetHundreds()[8], u"nine hundredth");
  EXPECT_EQ(cardinal_words.GetSeparator(), (INumericsProvider::Words{u" ", u"-"}));
}

TEST(NumberConverters, DollarTextCarriesRoundedCents) {
  NumberToDollarTextConverter dollars;
  EXPECT_EQ(dollars.Convert(12.5), u"Twelve and 50/100");
  EXPECT_EQ(dollars.Convert(7), u"Seven and 00/100");
  EXPECT_EQ(dollars.Convert(3.07), u"Three and 7/100");
  // 12.999 rounds to 13.00: the whole part carries instead of reading "Twelve and 00/100".
  EXPECT_EQ(dollars.Convert(12.999), u"Thirteen and 00/100");
  // Beyond the 32-bit whole part the cents still come from the amount's own fraction.
  EXPECT_EQ(dollars.Convert(5e12 + 0.25),
            u"Two billion one hundred forty-seven million four "
            u"hundred eighty-three thousand six hundred "
            u"forty-seven and 25/100");
}

TEST(NumberConverters, SingleCharacterTable) {
  NumberToSingleCharConverter converter(u"abc");
  const struct {
    int64_t number;
    std::optional<std::u16string> result;
  } cases[] = {
      {0, std::nullopt},         {1, u"a"},          {3, u"c"},
      {4, std::nullopt},         {-1, std::nullopt}, {INT64_MIN, std::nullopt},
      {INT64_MAX, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(converter.TryConvert(c.number), c.result) << c.number;
}

TEST(ListLevelInfo, DefaultsAndRefusals) {
  ListLevelInfo info;
  info.InitializeAsDefault();
  EXPECT_EQ(info.start, 1);
  EXPECT_EQ(info.separator, u'\t');
  EXPECT_EQ(info.display_format_string, u"%0:s.");
  EXPECT_THROW(info.SetStart(-1), RichEditException);
  EXPECT_THROW(info.SetRelativeRestartLevel(-1), RichEditException);
  ListLevelInfo upper;
  upper.CopyFrom(info);
  upper.display_format_string = u"%0:S.";
  EXPECT_FALSE(upper == info);
}

TEST(ListLevelInfo, DisplayPatternsFromDocumentsAreNeverPrintfPatterns) {
  const std::vector<std::u16string> levels{u"1", u"2", u"iii"};
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"%0:s.", u"1."},
      {u"%0:s.%1:s.%2:s", u"1.2.iii"},
      {u"%9:s)", u")"},              // a level the list does not have
      {u"%n%s%d%x%", u"%n%s%d%x%"},  // printf directives are plain text
      {u"%0:", u"%0:"},              // truncated placeholder
      {u"100%", u"100%"},
      {u"%123:s", u"%123:s"},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(ListLevelDisplayText(pattern, levels), text);
}

}  // namespace
}  // namespace qw
