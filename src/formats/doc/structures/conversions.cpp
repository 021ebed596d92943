/*
 * Translates between the codes and packed structures of the binary document format and the model's
 * enums, colours and borders. Simple enums go through constant code tables with a fallback for
 * each direction, so an unknown code still gives a usable value; numbering formats, border styles
 * and document protection have rules of their own. Colours are either full red, green and blue
 * bytes with an automatic marker or an index into a small palette, and the shading and border
 * descriptors exist in a form for each. The descriptors decode from bytes, encode back, and turn
 * their content into a fill colour or a model border.
 */
#include "formats/doc/structures/conversions.h"

#include <algorithm>
#include <iterator>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/rounding.h"
#include "formats/core/code_table.h"
#include "formats/doc/structures/office_art.h"
#include "model/core/api_enums.h"
#include "model/core/border_line_style.h"
#include "model/core/unit_converters.h"
#include "model/core/utils_types.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/list_level_info.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/unit_infos.h"
#include "model/number_formats/numbering_format.h"

namespace qw::doc {
namespace {

// White with an alpha of 0, which counts as automatic just as 0 does; opaque white, 0xFFFFFFFF, is
// a real colour.
constexpr AlphaColor kAutomaticWhite = 0x00FFFFFF;
constexpr uint8_t kNoNumbering = 255;

bool IsAutomatic(AlphaColor color) { return color == 0 || color == kAutomaticWhite; }

// Packs alpha, red, green and blue from the top byte down: 0x12, 0x34, 0x56 become 0xFF123456.
AlphaColor OpaqueColor(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

// The colour of an index byte; the indexes past the table leave `fallback`.
AlphaColor IndexedColor(size_t index, AlphaColor fallback) {
  return index < kDocColorCount ? DocColors()[index] : fallback;
}

// The numbering format codes by the model's value.
const std::array<uint8_t, kNumberingFormatCount>& NumberingFormatCodes() {
  // Built once, on the first call, and indexed by the model's value. A format missing from the
  // pairs keeps the code 0 from the zeroed array, so it is written like Decimal.
  static const std::array<uint8_t, kNumberingFormatCount> kCodes = [] {
    using F = NumberingFormat;
    std::array<uint8_t, kNumberingFormatCount> codes{};
    // Codes have to stay unique, since DocToNumberingFormat searches the finished array for a code
    // and takes the first hit. Code 40 has no pair.
    const std::pair<F, uint8_t> pairs[] = {
        {F::Decimal, 0},
        {F::UpperRoman, 1},
        {F::LowerRoman, 2},
        {F::UpperLetter, 3},
        {F::LowerLetter, 4},
        {F::Ordinal, 5},
        {F::CardinalText, 6},
        {F::OrdinalText, 7},
        {F::Hex, 8},
        {F::Chicago, 9},
        {F::IdeographDigital, 10},
        {F::JapaneseCounting, 11},
        {F::AIUEOHiragana, 12},
        {F::Iroha, 13},
        {F::DecimalFullWidth, 14},
        {F::DecimalHalfWidth, 15},
        {F::JapaneseLegal, 16},
        {F::JapaneseDigitalTenThousand, 17},
        {F::DecimalEnclosedCircle, 18},
        {F::DecimalFullWidth2, 19},
        {F::AIUEOFullWidthHiragana, 20},
        {F::IrohaFullWidth, 21},
        {F::DecimalZero, 22},
        {F::Bullet, 23},
        {F::Ganada, 24},
        {F::Chosung, 25},
        {F::DecimalEnclosedFullstop, 26},
        {F::DecimalEnclosedParentheses, 27},
        {F::DecimalEnclosedCircleChinese, 28},
        {F::IdeographEnclosedCircle, 29},
        {F::IdeographTraditional, 30},
        {F::IdeographZodiac, 31},
        {F::IdeographZodiacTraditional, 32},
        {F::TaiwaneseCounting, 33},
        {F::IdeographLegalTraditional, 34},
        {F::TaiwaneseCountingThousand, 35},
        {F::TaiwaneseDigital, 36},
        {F::ChineseCounting, 37},
        {F::ChineseLegalSimplified, 38},
        {F::ChineseCountingThousand, 39},
        {F::KoreanDigital, 41},
        {F::KoreanCounting, 42},
        {F::KoreanLegal, 43},
        {F::KoreanDigital2, 44},
        {F::Hebrew1, 45},
        {F::ArabicAlpha, 46},
        {F::Hebrew2, 47},
        {F::ArabicAbjad, 48},
        {F::HindiVowels, 49},
        {F::HindiConsonants, 50},
        {F::HindiNumbers, 51},
        {F::HindiDescriptive, 52},
        {F::ThaiLetters, 53},
        {F::ThaiNumbers, 54},
        {F::ThaiDescriptive, 55},
        {F::VietnameseDescriptive, 56},
        {F::NumberInDash, 57},
        {F::RussianLower, 58},
        {F::RussianUpper, 59},
        {F::None, kNoNumbering},
    };
    // The enum value is used as an index, so every format listed above has to lie below
    // kNumberingFormatCount.
    for (const auto& [format, code] : pairs) codes[static_cast<size_t>(format)] = code;
    return codes;
  }();
  return kCodes;
}

// Twips from eighths of a point.
int32_t EighthsOfPointToTwips(uint8_t width) { return width * 5 / 2; }

}  // namespace

// The place of a colour in this list is the index stored in the file, so the order is part of the
// format. Entry 0 is the automatic colour, not black; black is entry 1.
const std::array<AlphaColor, kDocColorCount>& DocColors() {
  static constexpr std::array<AlphaColor, kDocColorCount> kColors = {
      0x00000000, 0xFF000000, 0xFF0000FF, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF,
      0xFFFF0000, 0xFFFFFF00, 0xFFFFFFFF, 0xFF000080, 0xFF008080, 0xFF008000,
      0xFF800080, 0xFF800000, 0xFF808000, 0xFF808080, 0xFFC0C0C0};
  return kColors;
}

// Looks for an exact match, alpha included, and does not pick the nearest colour: 0xFF0000FF gives
// 2, while 0x000000FF gives -1.
int32_t FindDocColorIndex(AlphaColor color) {
  const auto& colors = DocColors();
  const auto* found = std::find(colors.begin(), colors.end(), color);
  return found == colors.end() ? -1 : static_cast<int32_t>(found - colors.begin());
}

// A toggle of 1 sets the property whatever the style says, 0x80 takes over the style's value and
// 0x81 inverts it. 0 and the values not listed switch it off.
bool ApplyDocToggleProperty(bool style_value, uint8_t toggle) {
  switch (toggle) {
    case 1:
      return true;
    case 0x80:
      return style_value;
    case 0x81:
      return !style_value;
    default:
      return false;
  }
}

// Merges two toggles into one value, so the order of the tests decides. An explicit 1 wins, with
// double ahead of single; next, 0x80 in either toggle takes the style's strikeout; 0x81 is looked
// at last.
StrikeoutType CalculateDocStrikeoutType(uint8_t strike, uint8_t double_strike,
                                        StrikeoutType style_strikeout) {
  if (double_strike == 1) return StrikeoutType::Double;
  if (strike == 1) return StrikeoutType::Single;
  if (strike == 0x80 || double_strike == 0x80) return style_strikeout;
  // Inverting adds a line just where the style has none. With a style of Single or Double, a
  // strike of 0x81 falls through to None, which is the inverse of being struck out.
  const bool style_has_none = style_strikeout == StrikeoutType::None;
  if (double_strike == 0x81 && style_has_none) return StrikeoutType::Double;
  if (strike == 0x81 && style_has_none) return StrikeoutType::Single;
  return StrikeoutType::None;
}

namespace {

using FloatingHorizontal = RichEditShapeRelativeHorizontalPosition;
using FloatingVertical = RichEditShapeRelativeVerticalPosition;

// In these tables the pairs are followed by the value for an unknown code and then by the code for
// a value without a pair. Here code 9 reads as Justify, while an alignment not listed is written
// as 0, Left.
constexpr auto kParagraphAlignments =
    MakeCodeTable<ParagraphAlignment>({{0, ParagraphAlignment::Left},
                                       {1, ParagraphAlignment::Center},
                                       {2, ParagraphAlignment::Right},
                                       {3, ParagraphAlignment::Justify}},
                                      ParagraphAlignment::Justify, 0);

constexpr auto kListNumberAlignments =
    MakeCodeTable<ListNumberAlignment>({{0, ListNumberAlignment::Left},
                                        {1, ListNumberAlignment::Center},
                                        {2, ListNumberAlignment::Right}},
                                       ListNumberAlignment::Left, 0);

// An unknown code is Both, which has no code of its own and is written as Top.
constexpr auto kCellVerticalAlignments = MakeCodeTable<VerticalAlignment>(
    {{0, VerticalAlignment::Top}, {1, VerticalAlignment::Center}, {2, VerticalAlignment::Bottom}},
    VerticalAlignment::Both, 0);

// Code 19 is an older spelling of model units.
constexpr auto kWidthUnitTypes =
    MakeCodeTable<WidthUnitType>({{1, WidthUnitType::Auto},
                                  {2, WidthUnitType::FiftiethsOfPercent},
                                  {3, WidthUnitType::ModelUnits},
                                  {19, WidthUnitType::ModelUnits}},
                                 WidthUnitType::Nil, 0);

// A horizontal merge's codes 2 and 3 both continue it; a vertical merge restarts on either and is
// written with 3.
constexpr auto kHorizontalMerging = MakeCodeTable<MergingState>(
    {{1, MergingState::Restart}, {2, MergingState::Continue}, {3, MergingState::Continue}},
    MergingState::None, 0);
// Kept apart from the horizontal table because the codes differ in meaning: 1 continues a vertical
// merge but restarts a horizontal one.
constexpr auto kVerticalMerging = MakeCodeTable<MergingState>(
    {{1, MergingState::Continue}, {3, MergingState::Restart}, {2, MergingState::Restart}},
    MergingState::None, 0);

// Read only: the writer stores the direction as a flag of its own.
constexpr auto kTextDirections =
    MakeCodeTable<TextDirection>({{1, TextDirection::TopToBottomRightToLeftRotated},
                                  {3, TextDirection::LeftToRightTopToBottomRotated},
                                  {4, TextDirection::LeftToRightTopToBottomRotated},
                                  {5, TextDirection::LeftToRightTopToBottomRotated}},
                                 TextDirection::LeftToRightTopToBottom, 0);

// The two fallbacks differ: an unknown code reads as BottomOfPage, whose code is 1, while a
// position without a pair is written as 0, EndOfSection.
constexpr auto kFootNotePositions =
    MakeCodeTable<FootNotePosition>({{0, FootNotePosition::EndOfSection},
                                     {1, FootNotePosition::BottomOfPage},
                                     {2, FootNotePosition::BelowText},
                                     {3, FootNotePosition::EndOfDocument}},
                                    FootNotePosition::BottomOfPage, 0);

constexpr auto kNumberingRestartTypes =
    MakeCodeTable<RichEditLineNumberingRestart>({{0, RichEditLineNumberingRestart::Continuous},
                                                 {1, RichEditLineNumberingRestart::NewSection},
                                                 {2, RichEditLineNumberingRestart::NewPage}},
                                                RichEditLineNumberingRestart::Continuous, 0);

// Character has no code here, unlike in the shape table below, so it is written as 0 and comes
// back as Margin.
constexpr auto kFloatingHorizontalPositions =
    MakeCodeTable<FloatingHorizontal>({{0, FloatingHorizontal::Margin},
                                       {1, FloatingHorizontal::Page},
                                       {2, FloatingHorizontal::Column}},
                                      FloatingHorizontal::Margin, 0);

// Shapes name the anchor by MsoPosRelH instead of a byte code. Text stands for the model's Column
// and is the fallback both ways.
constexpr auto kShapeHorizontalPositions = MakeCodeTable<FloatingHorizontal, MsoPosRelH>(
    {{MsoPosRelH::Margin, FloatingHorizontal::Margin},
     {MsoPosRelH::Page, FloatingHorizontal::Page},
     {MsoPosRelH::Char, FloatingHorizontal::Character},
     {MsoPosRelH::Text, FloatingHorizontal::Column}},
    FloatingHorizontal::Column, MsoPosRelH::Text);

// The same Text anchor means Paragraph in the vertical direction, where it is again the fallback
// both ways.
constexpr auto kShapeVerticalPositions =
    MakeCodeTable<FloatingVertical, MsoPosRelV>({{MsoPosRelV::Margin, FloatingVertical::Margin},
                                                 {MsoPosRelV::Page, FloatingVertical::Page},
                                                 {MsoPosRelV::Line, FloatingVertical::Line},
                                                 {MsoPosRelV::Text, FloatingVertical::Paragraph}},
                                                FloatingVertical::Paragraph, MsoPosRelV::Text);

// Line can be stored for a shape but has no code here; it is written as 0 and read back as Margin.
constexpr auto kFloatingVerticalPositions = MakeCodeTable<FloatingVertical>(
    {{0, FloatingVertical::Margin}, {1, FloatingVertical::Page}, {2, FloatingVertical::Paragraph}},
    FloatingVertical::Margin, 0);

// Code 3 stands for a wrap in front of or behind the text, which has no value of its own.
constexpr auto kFloatingObjectTextWrapTypes = MakeCodeTable<DrawingObjectTextWrapType>(
    {{1, DrawingObjectTextWrapType::TopAndBottom},
     {2, DrawingObjectTextWrapType::Square},
     {3, static_cast<DrawingObjectTextWrapType>(kWrapInFrontOrBehind)},
     {4, DrawingObjectTextWrapType::Tight},
     {5, DrawingObjectTextWrapType::Through}},
    DrawingObjectTextWrapType::None, 0);

constexpr auto kFloatingObjectTextWrapSides =
    MakeCodeTable<DrawingObjectTextWrapSide>({{0, DrawingObjectTextWrapSide::Both},
                                              {1, DrawingObjectTextWrapSide::Left},
                                              {2, DrawingObjectTextWrapSide::Right},
                                              {3, DrawingObjectTextWrapSide::Largest}},
                                             DrawingObjectTextWrapSide::Both, 0);

// A permission range's codes; 0 for a protection that ranges do not know.
constexpr auto kRangeProtectionTypes = MakeCodeTable<DocumentProtectionType, uint16_t>(
    {{1, DocumentProtectionType::None}, {4, DocumentProtectionType::ReadOnly}},
    DocumentProtectionType::None, 0);

}  // namespace

ParagraphAlignment DocToParagraphAlignment(uint8_t value) {
  return kParagraphAlignments.ValueOf(value);
}
uint8_t ParagraphAlignmentToDoc(ParagraphAlignment value) {
  return kParagraphAlignments.CodeOf(value);
}

ListNumberAlignment DocToListNumberAlignment(uint8_t value) {
  return kListNumberAlignments.ValueOf(value);
}
uint8_t ListNumberAlignmentToDoc(ListNumberAlignment value) {
  return kListNumberAlignments.CodeOf(value);
}

VerticalAlignment DocToCellVerticalAlignment(uint8_t value) {
  return kCellVerticalAlignments.ValueOf(value);
}
uint8_t CellVerticalAlignmentToDoc(VerticalAlignment value) {
  return kCellVerticalAlignments.CodeOf(value);
}

// Inverts NumberingFormatCodes by a linear search, where the position of the hit is the model's
// value.
NumberingFormat DocToNumberingFormat(uint8_t value) {
  if (value == kNoNumbering) return NumberingFormat::None;
  // Code 0 is Decimal's; the codes that name no format (40, 60 to 254) read as Decimal too.
  if (value == 0) return NumberingFormat::Decimal;
  // The search must not see code 0: every format without a pair holds 0 in the array as well, so
  // the first hit could be one of those instead of Decimal.
  const auto& codes = NumberingFormatCodes();
  const auto* found = std::find(codes.begin(), codes.end(), value);
  return found == codes.end() ? NumberingFormat::Decimal
                              : static_cast<NumberingFormat>(found - codes.begin());
}

// A value outside the enum's range is written as 0 and so reads back as Decimal. A negative one
// turns into a huge index through the cast and takes the same path.
uint8_t NumberingFormatToDoc(NumberingFormat value) {
  const auto index = static_cast<size_t>(value);
  return index < kNumberingFormatCount ? NumberingFormatCodes()[index] : 0;
}

WidthUnitType DocToWidthUnitType(uint8_t value) { return kWidthUnitTypes.ValueOf(value); }
uint8_t WidthUnitTypeToDoc(WidthUnitType value) { return kWidthUnitTypes.CodeOf(value); }

MergingState DocToHorizontalMerging(uint8_t value) { return kHorizontalMerging.ValueOf(value); }
MergingState DocToVerticalMerging(uint8_t value) { return kVerticalMerging.ValueOf(value); }
uint8_t VerticalMergingToDoc(MergingState value) { return kVerticalMerging.CodeOf(value); }

// Codes 3, 4 and 5 give the same direction, so the code that was read cannot be recovered from the
// result.
TextDirection DocToTextDirection(uint8_t value) { return kTextDirections.ValueOf(value); }

FootNotePosition DocToFootNotePosition(uint8_t value) { return kFootNotePositions.ValueOf(value); }
uint8_t FootNotePositionToDoc(FootNotePosition value) { return kFootNotePositions.CodeOf(value); }

// A second encoding of the position, not interchangeable with FootNotePositionToDoc: EndOfDocument
// is 3 there, but here it becomes 0 together with EndOfSection.
uint8_t FootNotePositionToDocFlags(FootNotePosition value) {
  if (value == FootNotePosition::BottomOfPage) return 1;
  if (value == FootNotePosition::BelowText) return 2;
  return 0;
}

RichEditLineNumberingRestart DocToNumberingRestartType(uint8_t value) {
  return kNumberingRestartTypes.ValueOf(value);
}
uint8_t NumberingRestartTypeToDoc(RichEditLineNumberingRestart value) {
  return kNumberingRestartTypes.CodeOf(value);
}

// Takes the byte codes of floating objects; anchors of shapes go through
// DocToShapeHorizontalPositionType. Code 2 is Column here but Paragraph in the vertical
// counterpart.
FloatingHorizontal DocToFloatingObjectHorizontalPositionType(uint8_t value) {
  return kFloatingHorizontalPositions.ValueOf(value);
}
uint8_t FloatingObjectHorizontalPositionTypeToDoc(FloatingHorizontal value) {
  return kFloatingHorizontalPositions.CodeOf(value);
}

FloatingVertical DocToFloatingObjectVerticalPositionType(uint8_t value) {
  return kFloatingVerticalPositions.ValueOf(value);
}
uint8_t FloatingObjectVerticalPositionTypeToDoc(FloatingVertical value) {
  return kFloatingVerticalPositions.CodeOf(value);
}

FloatingHorizontal DocToShapeHorizontalPositionType(MsoPosRelH value) {
  return kShapeHorizontalPositions.ValueOf(value);
}
MsoPosRelH ShapeHorizontalPositionTypeToDoc(FloatingHorizontal value) {
  return kShapeHorizontalPositions.CodeOf(value);
}

FloatingVertical DocToShapeVerticalPositionType(MsoPosRelV value) {
  return kShapeVerticalPositions.ValueOf(value);
}
MsoPosRelV ShapeVerticalPositionTypeToDoc(FloatingVertical value) {
  return kShapeVerticalPositions.CodeOf(value);
}

// Code 3 returns kWrapInFrontOrBehind cast to the enum, so a caller that switches over the named
// wrap types has to handle that value separately.
DrawingObjectTextWrapType DocToFloatingObjectTextWrapType(uint8_t value) {
  return kFloatingObjectTextWrapTypes.ValueOf(value);
}
uint8_t FloatingObjectTextWrapTypeToDoc(DrawingObjectTextWrapType value) {
  return kFloatingObjectTextWrapTypes.CodeOf(value);
}

DrawingObjectTextWrapSide DocToFloatingObjectTextWrapSide(uint8_t value) {
  return kFloatingObjectTextWrapSides.ValueOf(value);
}
uint8_t FloatingObjectTextWrapSideToDoc(DrawingObjectTextWrapSide value) {
  return kFloatingObjectTextWrapSides.CodeOf(value);
}

// A document's protection uses other codes than a permission range: read-only is 3 here and 4 in
// DocToRangeProtectionType. Passing a code to the wrong function gives None.
DocumentProtectionType DocToDocumentProtectionType(uint16_t value) {
  return value == 3 ? DocumentProtectionType::ReadOnly : DocumentProtectionType::None;
}

// Any protection other than ReadOnly is written as 7, which reads back as None.
uint16_t DocumentProtectionTypeToDoc(DocumentProtectionType value) {
  return value == DocumentProtectionType::ReadOnly ? 3 : 7;
}

DocumentProtectionType DocToRangeProtectionType(uint16_t value) {
  return kRangeProtectionTypes.ValueOf(value);
}
uint16_t RangeProtectionTypeToDoc(DocumentProtectionType value) {
  return kRangeProtectionTypes.CodeOf(value);
}

// Types that match none of the tests, such as 1, 2, 4, 5 and those above 21, become a single line,
// so an unfamiliar border still shows.
BorderLineStyle DocToBorderLineStyle(uint8_t value) {
  if (value == 0) return BorderLineStyle::None;
  if (value == 3) return BorderLineStyle::Double;
  // Types 6 (dotted) to 21 (double wave) are the model's styles one below them.
  if (value >= 6 && value <= 21) return static_cast<BorderLineStyle>(value - 1);
  return BorderLineStyle::Single;
}

// The inverse of DocToBorderLineStyle for None, Single, Double and the shifted styles from Dotted
// to DoubleWave.
uint8_t BorderLineStyleToDoc(BorderLineStyle value) {
  switch (value) {
    case BorderLineStyle::None:
      return 0;
    case BorderLineStyle::Single:
      return 1;
    // The file has no thick line of its own: type 0 is no border, so a thick border saved as 0
    // would vanish; as a single line (type 2 reads back as one) the border stays.
    case BorderLineStyle::Thick:
      return 2;
    case BorderLineStyle::Double:
      return 3;
    default:
      break;
  }
  // These styles lie one below their file types, so a style with the value 5 is written as 6. A
  // style outside the run is written as 0, no border.
  const auto ordinal = static_cast<uint8_t>(value);
  if (ordinal >= static_cast<uint8_t>(BorderLineStyle::Dotted) &&
      ordinal <= static_cast<uint8_t>(BorderLineStyle::DoubleWave))
    return static_cast<uint8_t>(ordinal + 1);
  return 0;
}

// Red, green, blue and a marker that is 0xFF for an automatic colour and 0 otherwise. Alpha itself
// is not stored: 0x80FF0000 becomes FF 00 00 00 and reads back as opaque red.
std::array<uint8_t, 4> ColorBytes(AlphaColor color) {
  return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
          static_cast<uint8_t>(color), static_cast<uint8_t>(IsAutomatic(color) ? 0xFF : 0)};
}

// The fourth byte alone decides: at 0xFF the colour bytes are ignored and the default reference is
// returned.
ColorReference ColorReference::FromByteArray(std::span<const uint8_t> bytes, size_t start) {
  if (ByteAt(bytes, start + 3) == 0xFF) return ColorReference();
  return ColorReference(
      OpaqueColor(ByteAt(bytes, start), ByteAt(bytes, start + 1), ByteAt(bytes, start + 2)));
}

// Unlike ColorReference, this takes the colour as unset just when all four bytes are 0xFF. The
// bytes 00 00 00 FF are therefore opaque black here, but a default reference there.
TableBorderColorReference TableBorderColorReference::FromByteArray(std::span<const uint8_t> bytes,
                                                                   size_t start) {
  TableBorderColorReference reference;
  bool all_set = true;
  for (size_t i = 0; i < 4; ++i) all_set = all_set && ByteAt(bytes, start + i) == 0xFF;
  if (!all_set)
    reference.color_ =
        OpaqueColor(ByteAt(bytes, start), ByteAt(bytes, start + 1), ByteAt(bytes, start + 2));
  return reference;
}

namespace {

// The foreground's share of a pattern code in thousandths: 0 clear, 1 solid, 2-13 the first
// percentages, 35-61 the finer ones; -1 for the hatches (14-25) and the codes not known.
int32_t PatternShade(int32_t code) {
  // The code is the index: code 5 gives 200, a fifth of the foreground.
  static constexpr int16_t kFirst[] = {0,   1000, 50,  100, 200, 250, 300,
                                       400, 500,  600, 700, 750, 800, 900};
  static constexpr int16_t kFine[] = {25,  75,  125, 150, 175, 225, 275, 325, 350,
                                      375, 425, 450, 475, 525, 550, 575, 625, 650,
                                      675, 725, 775, 825, 850, 875, 925, 950, 975};
  if (code >= 0 && code < static_cast<int32_t>(std::size(kFirst))) return kFirst[code];
  // The finer shades start at code 35, so code 37 is entry 2 and gives 125, or 12.5 percent.
  constexpr int32_t kFineStart = 35;
  if (code >= kFineStart && code < kFineStart + static_cast<int32_t>(std::size(kFine)))
    return kFine[code - kFineStart];
  return -1;
}

}  // namespace

// Reduces a pattern with two colours to one flat colour. The result 0 means no fill.
AlphaColor ShadingDescriptorBase::FillColor() const {
  constexpr int16_t kNil = -1;
  if (shading_pattern_ == kNil) return 0;
  const int32_t shade = PatternShade(shading_pattern_);
  // Clear patterns and those without a known share, the hatches among them, show the background
  // alone. This also keeps -1 from reaching the unsigned arithmetic below.
  if (shade <= 0) return IsAutomatic(background_color_) ? 0 : background_color_;
  // Once the two colours are mixed, automatic needs a concrete value: black for the foreground,
  // white for the background.
  const AlphaColor fore = IsAutomatic(fore_color_) ? 0xFF000000u : fore_color_;
  const AlphaColor back = IsAutomatic(background_color_) ? 0xFFFFFFFFu : background_color_;
  auto channel = [&](int shift) {
    const uint32_t f = (fore >> shift) & 0xFF;
    const uint32_t b = (back >> shift) & 0xFF;
    const auto share = static_cast<uint32_t>(shade);
    // A weighted mean in thousandths, where the 500 rounds to the nearest value. Automatic colours
    // at 25 percent give (0 * 250 + 255 * 750 + 500) / 1000 = 191 per channel, so 0xFFBFBFBF. The
    // share is at most 1000, so the subtraction cannot wrap.
    return (f * share + b * (1000 - share) + 500) / 1000;
  };
  return OpaqueColor(static_cast<uint8_t>(channel(16)), static_cast<uint8_t>(channel(8)),
                     static_cast<uint8_t>(channel(0)));
}

// Ten bytes: foreground, background and a little-endian pattern. The cast to a signed 16-bit value
// turns 0xFFFF into -1, the pattern that FillColor takes as no shading.
ShadingDescriptor ShadingDescriptor::FromByteArray(std::span<const uint8_t> bytes, size_t start) {
  ShadingDescriptor descriptor;
  descriptor.SetForeColor(ColorReference::FromByteArray(bytes, start).Color());
  descriptor.SetBackgroundColor(ColorReference::FromByteArray(bytes, start + 4).Color());
  descriptor.SetShadingPattern(
      static_cast<int16_t>(ByteAt(bytes, start + 8) | ByteAt(bytes, start + 9) << 8));
  return descriptor;
}

// Has to keep the field order that FromByteArray expects; a pattern of -1 goes out as 0xFFFF.
void ShadingDescriptor::Write(ByteWriter& writer) const {
  writer.WriteBytes(ColorBytes(ForeColor()));
  writer.WriteBytes(ColorBytes(BackgroundColor()));
  writer.WriteUInt16Le(static_cast<uint16_t>(ShadingPattern()));
}

// One word holds it all: foreground index in bits 0 to 4, background index in bits 5 to 9, pattern
// above. 0x0D01 is foreground 1 (black), background 8 (white) and pattern 3, a 10 percent shade.
ShadingDescriptor80 ShadingDescriptor80::FromByteArray(std::span<const uint8_t> bytes,
                                                       size_t start) {
  const auto word = static_cast<uint16_t>(ByteAt(bytes, start) | ByteAt(bytes, start + 1) << 8);
  ShadingDescriptor80 descriptor;
  // All bits set: no shading at all.
  if (word == 0xFFFF) {
    descriptor.SetShadingPattern(-1);
    return descriptor;
  }
  // Five bits can name more indexes than the palette has; those past its end become 0, automatic.
  descriptor.SetForeColor(IndexedColor(word & 0x1F, 0));
  descriptor.SetBackgroundColor(IndexedColor((word >> 5) & 0x1F, 0));
  descriptor.SetShadingPattern(static_cast<int16_t>(word >> 10));
  return descriptor;
}

// Packs the word that FromByteArray takes apart. The pattern has six bits, so it has to lie
// between 0 and 63, apart from -1, which stands for no shading.
uint16_t ShadingDescriptor80::ToWord() const {
  if (ShadingPattern() == -1) return 0xFFFF;
  const auto index = [](AlphaColor color) {
    // A colour that is not in the palette is written as index 0 and so turns automatic. This also
    // covers kAutomaticWhite, which the palette does not hold.
    const int32_t found = FindDocColorIndex(color);
    return static_cast<uint32_t>(found < 0 ? 0 : found);
  };
  return static_cast<uint16_t>(index(ForeColor()) + 32 * index(BackgroundColor()) +
                               1024 * static_cast<uint32_t>(ShadingPattern()));
}

void ShadingDescriptor80::Write(ByteWriter& writer) const { writer.WriteUInt16Le(ToWord()); }

// Four bytes: width, style, colour index and distance. Two patterns come first because they are
// not field values: all 0xFF gives the default descriptor, and all 0 marks the border as not used.
BorderDescriptor97 BorderDescriptor97::FromByteArray(std::span<const uint8_t> bytes, size_t start) {
  BorderDescriptor97 descriptor;
  const std::array<uint8_t, 4> b = {ByteAt(bytes, start), ByteAt(bytes, start + 1),
                                    ByteAt(bytes, start + 2), ByteAt(bytes, start + 3)};
  if (std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == 0xFF; })) return descriptor;
  if (std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == 0; })) {
    descriptor.not_use_border = true;
    return descriptor;
  }
  // Widths below 2 eighths of a point are raised to 2, so a border stored with width 0 or 1 still
  // has a visible line.
  descriptor.width = std::max<uint8_t>(b[0], 2);
  descriptor.style = b[1];
  descriptor.border_color = IndexedColor(b[2], descriptor.border_color);
  // The distance is in the low five bits; the three bits above it are dropped.
  descriptor.distance = b[3] & 0x1F;
  return descriptor;
}

BorderDescriptor97 BorderDescriptor97::FromStream(ByteReader& reader) {
  const std::span<const uint8_t> bytes = reader.Bytes(kSize);
  return FromByteArray(bytes, 0);
}

// Writes the same two special patterns that FromByteArray tests for, so an unused border and an
// empty one stay distinct. A colour outside the palette gets the index 0xFF.
std::array<uint8_t, 4> BorderDescriptor97::GetBytes() const {
  if (not_use_border) return {0, 0, 0, 0};
  if (style == 0 && width == 0) return {0xFF, 0xFF, 0xFF, 0xFF};
  const int32_t index = FindDocColorIndex(border_color);
  return {width, style, static_cast<uint8_t>(index < 0 ? 0xFF : index),
          static_cast<uint8_t>(distance)};
}

void BorderDescriptor97::Write(ByteWriter& writer) const { writer.WriteBytes(GetBytes()); }

// An unused border leaves the target as it was, so whatever the caller has put there stays in
// force. The distance is not passed on.
void BorderDescriptor97::ApplyProperties(BorderInfo& border,
                                         const IDocumentModelUnitConverter& converter) const {
  if (not_use_border) return;
  border.color = border_color;
  border.style = DocToBorderLineStyle(style);
  // An eighth of a point is 2.5 twips, and the integer division drops the half: width 4 gives 10
  // twips, width 3 gives 7.
  border.width = converter.TwipsToModelUnits(EighthsOfPointToTwips(width));
}

// Eight bytes: four of colour, then width, style and a space byte; the last byte is not read.
BorderDescriptor BorderDescriptor::FromByteArray(std::span<const uint8_t> bytes, size_t start) {
  BorderDescriptor descriptor;
  descriptor.color_reference = ColorReference::FromByteArray(bytes, start);
  auto all_set = [&](size_t from) {
    for (size_t i = from; i < from + 4; ++i)
      if (ByteAt(bytes, start + i) != 0xFF) return false;
    return true;
  };
  // Four 0xFF bytes in either half mean that no border is described. Width, style and space then
  // keep their defaults, but a colour read from the first half remains.
  if (all_set(0) || all_set(4)) return descriptor;
  descriptor.width = ByteAt(bytes, start + 4);
  descriptor.style = ByteAt(bytes, start + 5);
  const uint8_t space = ByteAt(bytes, start + 6);
  // The space byte shares its bits: 0 to 4 are the offset, 0x20 is the shadow and 0x40 the frame.
  // 0x24 is an offset of 4 with a shadow and no frame.
  descriptor.offset = space & 0x1F;
  descriptor.shadow = (space & 0x20) != 0;
  descriptor.frame = (space & 0x40) != 0;
  return descriptor;
}

// The counterpart of ApplyProperties, from the model to the file's units and codes. A style that
// BorderLineStyleToDoc cannot express becomes type 0.
BorderDescriptor BorderDescriptor::ConvertFromBorderInfo(
    const BorderInfo& border, const IDocumentModelUnitConverter& converter) {
  BorderDescriptor descriptor;
  descriptor.SetColor(border.color);
  descriptor.frame = border.frame;
  descriptor.offset = static_cast<uint8_t>(border.offset);
  descriptor.shadow = border.shadow;
  descriptor.style = BorderLineStyleToDoc(border.style);
  // Twips back to eighths of a point, without the fraction: 10 twips give 4, and so do 11. The
  // width has one byte, so it can reach 255 eighths, just under 32 points.
  descriptor.width = static_cast<uint8_t>(Trunc(converter.ModelUnitsToTwips(border.width) / 2.5));
  return descriptor;
}

std::array<uint8_t, 8> BorderDescriptor::GetBytes() const {
  const std::array<uint8_t, 4> color = color_reference.GetBytes();
  // No border is type and width 0 with no space; four 0xFF bytes would read as a space of 31
  // points with shadow and frame set, and other readers lay the text out that far inside.
  if (style == 0 && width == 0) return {color[0], color[1], color[2], color[3], 0, 0, 0, 0};
  // The inverse of the bit split in FromByteArray. The offset has the low five bits, 0 to 31, and
  // the flags are added above it: offset 4 with a shadow gives 0x24.
  const auto space = static_cast<uint8_t>(offset + (shadow ? 0x20 : 0) + (frame ? 0x40 : 0));
  return {color[0], color[1], color[2], color[3], width, style, space, 0};
}

void BorderDescriptor::Write(ByteWriter& writer) const { writer.WriteBytes(GetBytes()); }

// Overwrites all six properties without a condition, as this form has no flag for an unused
// border; a descriptor of type 0 sets the style to None.
void BorderDescriptor::ApplyProperties(BorderInfo& border,
                                       const IDocumentModelUnitConverter& converter) const {
  border.color = Color();
  border.frame = frame;
  border.offset = offset;
  border.shadow = shadow;
  border.style = DocToBorderLineStyle(style);
  border.width = converter.TwipsToModelUnits(EighthsOfPointToTwips(width));
}

}  // namespace qw::doc
