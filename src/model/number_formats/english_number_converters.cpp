/*
 * Spells whole numbers as English words, cardinal or ordinal. The value is broken into a list of
 * word and separator items, largest scale first, whose texts are then joined and the first letter
 * capitalised. The multiplier of a scale word goes through the same splitting code again. The list
 * passed along holds the items so far, which decide the separators, and flags for the multiplier
 * being spelled. The ordinal form builds the cardinal list and changes the provider of its last
 * item only.
 */
#include "model/number_formats/english_number_converters.h"

#include <utility>

namespace qw {

// Stays outside the unnamed namespace because the header declares it for the provider's reference
// member. The digit infos index these lists by position, so the order of the words matters.
struct NumericsWordTable {
  INumericsProvider::Words billion, hundreds, million, quadrillion, quintillion, separator, singles,
      teens, tenths, thousands, trillion;
};

namespace {

// The hundreds are the cardinal unit followed by `hundred` ("one hundredth"); the scale words take
// `suffix`.
NumericsWordTable MakeTable(INumericsProvider::Words singles, INumericsProvider::Words teens,
                            INumericsProvider::Words tenths, std::u16string_view hundred,
                            std::u16string_view suffix) {
  NumericsWordTable table;
  static constexpr std::u16string_view kCardinalSingles[] = {
      u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine"};
  // Digit and "hundred" form one entry, so 300 reads entry 2. The digit stays cardinal in the
  // ordinal table too, which gives "three hundredth".
  for (const std::u16string_view single : kCardinalSingles)
    table.hundreds.push_back(std::u16string(single) + u" " + std::u16string(hundred));
  table.singles = std::move(singles);
  table.teens = std::move(teens);
  table.tenths = std::move(tenths);
  table.separator = {u" ", u"-"};
  const std::u16string s(suffix);
  table.thousands = {u"thousand" + s};
  table.million = {u"million" + s};
  table.billion = {u"billion" + s};
  table.trillion = {u"trillion" + s};
  table.quadrillion = {u"quadrillion" + s};
  table.quintillion = {u"quintillion" + s};
  return table;
}

const NumericsWordTable& CardinalTable() {
  // Built on first use and alive until the program ends, so the references kept by providers stay
  // valid. "zero" sits last so that a digit n is found at n - 1.
  static const NumericsWordTable kTable = MakeTable(
      {u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine", u"zero"},
      {u"ten", u"eleven", u"twelve", u"thirteen", u"fourteen", u"fifteen", u"sixteen", u"seventeen",
       u"eighteen", u"nineteen"},
      {u"twenty", u"thirty", u"forty", u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"},
      u"hundred", u"");
  return kTable;
}

const NumericsWordTable& OrdinalTable() {
  // The lists match the cardinal ones position by position, so an item given the other provider
  // turns from "one" into "first" with its index unchanged.
  static const NumericsWordTable kTable =
      MakeTable({u"first", u"second", u"third", u"fourth", u"fifth", u"sixth", u"seventh",
                 u"eighth", u"ninth", u"zeroth"},
                {u"tenth", u"eleventh", u"twelfth", u"thirteenth", u"fourteenth", u"fifteenth",
                 u"sixteenth", u"seventeenth", u"eighteenth", u"nineteenth"},
                {u"twentieth", u"thirtieth", u"fortieth", u"fiftieth", u"sixtieth", u"seventieth",
                 u"eightieth", u"ninetieth"},
                u"hundredth", u"th");
  return kTable;
}

// An int64_t ends a little above 9 quintillion, so no larger scale is needed.
constexpr int64_t kThousand = 1000;
constexpr int64_t kMillion = 1000000;
constexpr int64_t kBillion = 1000000000;
constexpr int64_t kTrillion = 1000000000000;
constexpr int64_t kQuadrillion = 1000000000000000;
constexpr int64_t kQuintillion = 1000000000000000000;

}  // namespace

const INumericsProvider::Words& WordTableNumericsProvider::GetBillion() const {
  return table_.billion;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetHundreds() const {
  return table_.hundreds;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetMillion() const {
  return table_.million;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetQuadrillion() const {
  return table_.quadrillion;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetQuintillion() const {
  return table_.quintillion;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetSeparator() const {
  return table_.separator;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetSingles() const {
  return table_.singles;
}
// A multiplier and a plain unit read the same words in these tables.
const INumericsProvider::Words& WordTableNumericsProvider::GetSinglesNumeral() const {
  return table_.singles;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetTeens() const { return table_.teens; }
const INumericsProvider::Words& WordTableNumericsProvider::GetTenths() const {
  return table_.tenths;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetThousands() const {
  return table_.thousands;
}
const INumericsProvider::Words& WordTableNumericsProvider::GetTrillion() const {
  return table_.trillion;
}

CardinalEnglishNumericsProvider::CardinalEnglishNumericsProvider()
    : WordTableNumericsProvider(CardinalTable()) {}

OrdinalEnglishNumericsProvider::OrdinalEnglishNumericsProvider()
    : WordTableNumericsProvider(OrdinalTable()) {}

// The item's constructor has already shifted the number to a list index, which is not checked
// here. The view points into the word list, not into a copy.
std::u16string_view DigitInfo::ConvertToString() const {
  return GetDigits()[static_cast<size_t>(number_)];
}

// A provider holds just a reference to its table, so making one per item copies no words.
std::shared_ptr<const INumericsProvider> DescriptiveNumberConverterBase::GetProvider() const {
  return std::make_shared<CardinalEnglishNumericsProvider>();
}

std::u16string DescriptiveNumberConverterBase::ConvertNumberCore(int64_t value) const {
  DigitInfoList list;
  GenerateDigitsInfo(list, value);
  return ConvertDigitsInfoToString(list);
}

void DescriptiveNumberConverterBase::GenerateDigitsInfo(DigitInfoList& list, int64_t value) const {
  GenerateDigitsInfoCore(list, value);
  // The test is made here, not in the core, because a rest of 0 after a scale word, as in 1000,
  // must add no word. It relies on the list coming in empty.
  if (list.items.empty()) GenerateZeroDigitInfo(list);
}

// Going from the largest scale down keeps the multipliers under 1000 (at most 9 for quintillion),
// so the nested call for a multiplier goes straight to the hundreds. 2000345 gives "two million"
// and leaves 345, which skips the thousands and adds "three hundred" and "forty-five".
void DescriptiveNumberConverterBase::GenerateDigitsInfoCore(DigitInfoList& list,
                                                            int64_t value) const {
  if (value >= kQuintillion) {
    GenerateQuintillionDigits(list, value / kQuintillion);
    value %= kQuintillion;
  }
  if (value >= kQuadrillion) {
    GenerateQuadrillionDigits(list, value / kQuadrillion);
    value %= kQuadrillion;
  }
  if (value >= kTrillion) {
    GenerateTrillionDigits(list, value / kTrillion);
    value %= kTrillion;
  }
  if (value >= kBillion) {
    GenerateBillionDigits(list, value / kBillion);
    value %= kBillion;
  }
  if (value >= kMillion) {
    GenerateMillionDigits(list, value / kMillion);
    value %= kMillion;
  }
  if (value >= kThousand) {
    GenerateThousandsDigits(list, value / kThousand);
    value %= kThousand;
  }
  const auto rest = static_cast<int32_t>(value);
  if (rest >= 100) GenerateHundredsDigits(list, rest / 100);
  const int32_t r = rest % 100;
  if (r == 0) return;
  // The tens branch passes both digits, such as 45, to be split later; the teens branch passes the
  // units digit, so 10 passes 0 and 13 passes 3.
  if (r >= 20) {
    GenerateTenthsDigits(list, r);
  } else if (r < 10) {
    GenerateSinglesDigits(list, r);
  } else {
    GenerateTeensDigits(list, r % 10);
  }
}

void DescriptiveNumberConverterBase::GenerateScaleDigits(
    DigitInfoList& list, int64_t multiplier, size_t flag,
    std::unique_ptr<DigitInfo> scale_word) const {
  list.flag_thousand[flag] = true;
  GenerateDigitsInfoCore(list, multiplier);
  // The multiplier is at least 1, so there is a word to separate from. The space before the
  // multiplier comes from the method that adds its first word.
  AddSeparator(list);
  list.items.push_back(std::move(scale_word));
  // Needed when the multiplier has no unit word to lower the flag: in 20005 "twenty" leaves it
  // raised, and the later "five" would be taken for a multiplier of thousand.
  list.flag_thousand[flag] = false;
}

void DescriptiveNumberConverterBase::GenerateQuintillionDigits(DigitInfoList& list,
                                                               int64_t value) const {
  GenerateScaleDigits(list, value, 5, std::make_unique<QuintillionDigitInfo>(GetProvider()));
}

void DescriptiveNumberConverterBase::GenerateQuadrillionDigits(DigitInfoList& list,
                                                               int64_t value) const {
  GenerateScaleDigits(list, value, 4, std::make_unique<QuadrillionDigitInfo>(GetProvider()));
}

void DescriptiveNumberConverterBase::GenerateTrillionDigits(DigitInfoList& list,
                                                            int64_t value) const {
  GenerateScaleDigits(list, value, 3, std::make_unique<TrillionDigitInfo>(GetProvider()));
}

void DescriptiveNumberConverterBase::GenerateBillionDigits(DigitInfoList& list,
                                                           int64_t value) const {
  GenerateScaleDigits(list, value, 2, std::make_unique<BillionDigitInfo>(GetProvider()));
}

void DescriptiveNumberConverterBase::GenerateMillionDigits(DigitInfoList& list,
                                                           int64_t value) const {
  GenerateScaleDigits(list, value, 1, std::make_unique<MillionDigitInfo>(GetProvider()));
}

void DescriptiveNumberConverterBase::GenerateThousandsDigits(DigitInfoList& list,
                                                             int64_t value) const {
  // Flag 0 is the one GenerateSinglesDigits reads, so the unit of 5000 becomes a SingleNumeral
  // item while that of 5000000 is a Single.
  GenerateScaleDigits(list, value, 0, std::make_unique<ThousandsDigitInfo>(GetProvider()));
}

void DescriptiveNumberConverterBase::GenerateHundredsDigits(DigitInfoList& list,
                                                            int32_t value) const {
  AddSeparator(list);
  list.items.push_back(std::make_unique<HundredsDigitInfo>(GetProvider(), value));
}

void DescriptiveNumberConverterBase::GenerateTenthsDigits(DigitInfoList& list,
                                                          int32_t value) const {
  // The tens word has to be the last item when the unit is added, since the hyphen is chosen by
  // looking back at it.
  AddSeparator(list);
  list.items.push_back(std::make_unique<TenthsDigitInfo>(GetProvider(), value / 10));
  GenerateSinglesDigits(list, value % 10);
}

void DescriptiveNumberConverterBase::GenerateTeensDigits(DigitInfoList& list, int32_t value) const {
  AddSeparator(list);
  list.items.push_back(std::make_unique<TeensDigitInfo>(GetProvider(), value));
}

void DescriptiveNumberConverterBase::GenerateSinglesDigits(DigitInfoList& list,
                                                           int32_t value) const {
  // Leaving before the separator is added keeps 40 as "forty", with no trailing hyphen.
  if (value == 0) return;
  if (!list.items.empty()) {
    // A unit after a tens word is joined by a hyphen: "twenty-one".
    const bool after_tenth = list.items.back()->Type() == DigitType::Tenth;
    list.items.push_back(std::make_unique<SeparatorDigitInfo>(GetProvider(), after_tenth ? 1 : 0));
  }
  if (list.flag_thousand[0]) {
    list.items.push_back(std::make_unique<SingleNumeralDigitInfo>(GetProvider(), value));
  } else {
    list.items.push_back(std::make_unique<SingleDigitInfo>(GetProvider(), value));
  }
  list.flag_thousand[0] = false;
}

void DescriptiveNumberConverterBase::GenerateZeroDigitInfo(DigitInfoList& list) const {
  list.items.push_back(std::make_unique<ZeroDigitInfo>(GetProvider()));
}

// Separators go in just before a word, so a finished list ends with a word, which the ordinal form
// relies on.
void DescriptiveNumberConverterBase::AddSeparator(DigitInfoList& list) const {
  if (!list.items.empty())
    list.items.push_back(std::make_unique<SeparatorDigitInfo>(GetProvider(), 0));
}

std::u16string DescriptiveNumberConverterBase::ConvertDigitsInfoToString(
    const DigitInfoList& list) const {
  std::u16string text;
  for (const std::unique_ptr<DigitInfo>& digit : list.items) text += digit->ConvertToString();
  // The words are ASCII.
  if (!text.empty() && text[0] >= u'a' && text[0] <= u'z')
    text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
  return text;
}

void DescriptiveOrdinalEnglishNumberConverter::GenerateDigitsInfo(DigitInfoList& list,
                                                                  int64_t value) const {
  DescriptiveNumberConverterBase::GenerateDigitsInfo(list, value);
  // The base call leaves at least one item, even for 0, so back() is valid. 1021 becomes "One
  // thousand twenty-first" and 1000 "One thousandth".
  list.items.back()->SetProvider(std::make_shared<OrdinalEnglishNumericsProvider>());
}

}  // namespace qw
