/*
 * Turns CSS declarations into formatting on a CssProperties object. A private list pairs each
 * known property name with a handler; it is packed once into a shared keyword table, and a handler
 * found there receives the value already split at commas. Handlers read keywords, colours or
 * lengths from those pieces and write the result to one or more groups: character, paragraph,
 * cell, row, table, image or borders. Absolute lengths end as rounded model units, while relative
 * ones keep their own number and leave the unit in RelativeProperties. The state shared between
 * calls is the keyword and colour tables, built on first use, and a replaceable installed-font
 * check guarded by a mutex.
 */
#include "formats/html/css/css_property_table.h"

#include <cmath>
#include <mutex>

#include "base/rounding.h"
#include "base/utf.h"
#include "formats/html/css/attribute_values.h"
#include "formats/html/css/css_length.h"
#include "model/core/number_parser.h"
#include "model/core/unit_converters.h"
#include "platform/fonts/font_catalog.h"

namespace qw {

namespace {

using Values = std::vector<std::u16string>;

// Folds ASCII letters only, so the result does not depend on the locale and other characters pass
// through unchanged. Keyword comparisons against lower-case literals and the colour table's keys
// rely on this.
std::u16string ToLower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = AsciiLower(c);
  return lower;
}

// The upper-case twin, used where the literals are in capitals and for the name handed to the
// installed-font check.
std::u16string ToUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) c = AsciiUpper(c);
  return upper;
}

// The pieces between spaces, empty ones dropped.
std::vector<std::u16string> SplitAtSpaces(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  // The bound is <= so that a text ending in a space, or an empty one, finishes through the npos
  // branch: end becomes the size, nothing is added and start moves past it. For " a  b" the empty
  // runs at 0 and 3 are dropped and the result is "a", "b".
  while (start <= text.size()) {
    size_t end = text.find(u' ', start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

float Dpi(const CssProperties& properties) { return properties.UnitConverter().ScreenDpi(); }

// The conversion is done in float and rounded once at the end, so that no fraction is lost before
// the final integer.
int32_t PointsToRoundedModelUnits(const CssProperties& properties, float points) {
  return RoundHalfEvenToInt32(properties.UnitConverter().PointsToModelUnitsF(points));
}

// ---- the installed fonts ----

std::mutex& FontCheckMutex() {
  // A function-local static is constructed on first use, so the mutex is ready even when another
  // file's static initialiser asks about a font.
  static std::mutex mutex;
  return mutex;
}

// Hands out a reference to the one shared check, so callers must hold FontCheckMutex while they
// read or replace it. Until SetInstalledFontCheck swaps in another, it asks the system font
// catalogue.
CssInstalledFontCheck& InstalledFontCheck() {
  static CssInstalledFontCheck check = [](std::u16string_view upper_name) {
    return FontCatalog::System().IsInstalled(upper_name);
  };
  return check;
}

// Expects the name already in upper case; ImportFontFamily converts it before calling.
bool IsFontInstalled(std::u16string_view upper_name) {
  CssInstalledFontCheck check;
  {
    // The check is copied under the lock and run after it is released. A slow check then does not
    // hold up other threads, and a check that itself calls SetInstalledFontCheck does not deadlock
    // on this non-recursive mutex.
    const std::lock_guard<std::mutex> lock(FontCheckMutex());
    check = InstalledFontCheck();
  }
  // An unset check counts as "not installed" and is not called, since calling an empty one would
  // fail.
  return check && check(upper_name);
}

// ---- keyword handlers ----

void ImportDisplay(CssProperties& properties, const Values& values) {
  // Only "none" has an effect. Other display values leave the hidden flag as it was.
  if (!values[0].empty() && EqualsIgnoringAsciiCase(values[0], u"none"))
    properties.CssCharacterProperties().SetHidden(true);
}

void ImportFloat(CssProperties& properties, const Values& values) {
  const std::u16string& value = values[0];
  // One float value feeds two places: a table takes it as its alignment if ImportAlignment
  // recognises it, while the image float below is set from the three exact keywords. At this point
  // it is not known which of the two the element will turn out to be, so both are filled.
  if (const std::optional<RichEditTableRowAlignment> alignment = html::ImportAlignment(value))
    properties.TableProperties().SetTableAlignment(*alignment);
  if (value == u"left") properties.ImageProperties().SetCssFloat(HtmlCssFloat::Left);
  if (value == u"right") properties.ImageProperties().SetCssFloat(HtmlCssFloat::Right);
  if (value == u"none") properties.ImageProperties().SetCssFloat(HtmlCssFloat::None);
}

void ImportListStyleType(CssProperties& properties, const Values& values) {
  struct Entry {
    std::u16string_view keyword;
    NumberingFormat format;
    std::u16string_view bullet_font;
  };
  // The keywords are in capitals because the value is upper-cased before the search. The three
  // bullet rows share one numbering format, and only the font tells a disc from a circle or a
  // square. The two letter formats each have two keywords, latin and alpha, as in CSS.
  static constexpr Entry kTypes[] = {
      {u"DISC", NumberingFormat::Bullet, u"Symbol"},
      {u"CIRCLE", NumberingFormat::Bullet, u"Courier New"},
      {u"SQUARE", NumberingFormat::Bullet, u"Wingdings"},
      {u"DECIMAL", NumberingFormat::Decimal, u""},
      {u"DECIMAL-LEADING-ZERO", NumberingFormat::DecimalZero, u""},
      {u"UPPER-LATIN", NumberingFormat::UpperLetter, u""},
      {u"UPPER-ALPHA", NumberingFormat::UpperLetter, u""},
      {u"LOWER-LATIN", NumberingFormat::LowerLetter, u""},
      {u"LOWER-ALPHA", NumberingFormat::LowerLetter, u""},
      {u"UPPER-ROMAN", NumberingFormat::UpperRoman, u""},
      {u"LOWER-ROMAN", NumberingFormat::LowerRoman, u""},
      {u"HEBREW", NumberingFormat::Hebrew1, u""},
      {u"HIRAGANA", NumberingFormat::AIUEOHiragana, u""},
      {u"KATAKANA", NumberingFormat::AIUEOFullWidthHiragana, u""},
      {u"HIRAGANA-IROHA", NumberingFormat::Iroha, u""},
      {u"KATAKANA-IROHA", NumberingFormat::IrohaFullWidth, u""},
  };
  const std::u16string keyword = ToUpper(values[0]);
  // The first matching row is applied and ends the search. An unknown keyword runs off the end and
  // leaves the list level untouched.
  for (const Entry& entry : kTypes) {
    if (keyword != entry.keyword) continue;
    properties.ListLevelProperties().SetFormat(entry.format);
    // Numbered formats name no bullet font, so they leave the font already on the level alone.
    if (!entry.bullet_font.empty())
      properties.ListLevelProperties().SetBulletFontName(std::u16string(entry.bullet_font));
    return;
  }
}

void ImportTextAlign(CssProperties& properties, const Values& values) {
  const std::u16string keyword = ToUpper(values[0]);
  // Stays empty for a keyword that is none of the four, so that an unknown value does not
  // overwrite an alignment set earlier.
  std::optional<ParagraphAlignment> alignment;
  if (keyword == u"LEFT") alignment = ParagraphAlignment::Left;
  if (keyword == u"RIGHT") alignment = ParagraphAlignment::Right;
  if (keyword == u"CENTER") alignment = ParagraphAlignment::Center;
  if (keyword == u"JUSTIFY") alignment = ParagraphAlignment::Justify;
  if (alignment) properties.CssParagraphProperties().SetAlignment(*alignment);
}

void ImportTextDecoration(CssProperties& properties, const Values& values) {
  CssCharacterFormatting& character = properties.CssCharacterProperties();
  // Words are applied from left to right and add up: "underline line-through" sets both lines.
  // "none" clears both, including what an earlier word of the same value set, and unknown words
  // are skipped.
  for (const std::u16string& piece : SplitAtSpaces(values[0])) {
    const std::u16string keyword = ToUpper(piece);
    if (keyword == u"LINE-THROUGH") {
      character.SetFontStrikeoutType(StrikeoutType::Single);
    } else if (keyword == u"UNDERLINE") {
      character.SetFontUnderlineType(UnderlineType::Single);
    } else if (keyword == u"NONE") {
      character.SetFontStrikeoutType(StrikeoutType::None);
      character.SetFontUnderlineType(UnderlineType::None);
    }
  }
}

void ImportTextTransform(CssProperties& properties, const Values& values) {
  // Only "uppercase" is carried over; other transforms leave the all-caps flag as it was.
  if (values.size() == 1 && EqualsIgnoringAsciiCase(values[0], u"uppercase"))
    properties.CssCharacterProperties().SetAllCaps(true);
}

void ImportVerticalAlign(CssProperties& properties, const Values& values) {
  // A value that was split at a comma is no vertical alignment and is dropped whole.
  if (values.size() != 1) return;
  const VerticalAlignment alignment = html::ReadVerticalAlignment(values[0]);
  // The same declaration can stand on a cell or on a row, so both groups receive the alignment.
  properties.CellProperties().SetVerticalAlignment(alignment);
  properties.RowProperties().SetVerticalAlignment(alignment);
}

// A handler that keeps the value as it was written, the pieces a comma split joined again.
auto KeepWhole(std::u16string_view name) {
  // The name is copied into the closure as a string, so the handler owns its key and does not
  // depend on the caller's view staying alive.
  return [key = std::u16string(name)](CssProperties& properties, const Values& values) {
    std::u16string whole;
    // Puts back the commas that the split removed, between the pieces and not before the first:
    // {"a", "b"} becomes "a,b". A later declaration of the same name replaces the stored text.
    for (size_t i = 0; i < values.size(); ++i) whole += (i == 0 ? u"" : u",") + values[i];
    properties.RawProperties()[key] = whole;
  };
}

void ImportWhiteSpace(CssProperties& properties, const Values& values) {
  // As with vertical alignment, a value in several comma pieces is ignored. "nowrap" and "normal"
  // are opposites on one cell flag, and other values leave it alone.
  if (values.size() != 1) return;
  if (values[0] == u"nowrap") properties.CellProperties().SetNoWrap(true);
  if (values[0] == u"normal") properties.CellProperties().SetNoWrap(false);
}

// ---- colours ----

// A value that is no colour we know ("inherit", "rgba(...)", "hsl(...)", a percentage) sets
// nothing: the empty colour would show the text black, not in the colour around it.
void ImportColorProperty(CssProperties& properties, const Values& values) {
  // Zero stands for "no colour" in what GetCssColor returns, so a colour whose four bytes are all
  // zero cannot be told apart from an unreadable value and is not set either.
  const AlphaColor color = CssParser::GetCssColor(values[0]);
  if (color != 0) properties.CssCharacterProperties().SetForeColor(color);
}

void ImportBackgroundColor(CssProperties& properties, const Values& values) {
  const AlphaColor color = CssParser::GetCssColor(values[0]);
  if (color == 0) return;
  // Text, cell and table each hold their own background, and the handler does not know which of
  // them the declaration belongs to, so it fills all three.
  properties.CssCharacterProperties().SetBackColor(color);
  properties.CellProperties().SetBackgroundColor(color);
  properties.TableProperties().SetBackgroundColor(color);
}

void ImportBackground(CssProperties& properties, const Values& values) {
  // The shorthand mixes a colour with images, positions and repeat words. Each word is tried as a
  // colour and those that are none are passed over, so "red no-repeat" takes red. If several words
  // are colours, the last one stays.
  for (const std::u16string& piece : SplitAtSpaces(values[0])) {
    const AlphaColor color = CssParser::GetCssColor(piece);
    if (!color) continue;
    properties.CssCharacterProperties().SetBackColor(color);
    properties.CssParagraphProperties().SetBackColor(color);
    properties.CellProperties().SetBackgroundColor(color);
    properties.TableProperties().SetBackgroundColor(color);
  }
}

// ---- margins, paddings, sizes ----

void ImportMarginTop(CssProperties& properties, const Values& values) {
  CssParagraphFormatting& paragraph = properties.CssParagraphProperties();
  // Starting from the present spacing matters because ImportLength leaves the value alone when the
  // text is empty or no valid number. The write below then puts the same amount back instead of
  // zero.
  float value = static_cast<float>(paragraph.Info().spacing_before);
  // ImportLength returns the relative unit, or an empty text for an absolute length, and changes
  // value through its reference. It must therefore run before the rounding below. With a relative
  // unit the value is a count of that unit and not model units.
  properties.RelativeProperties().SetUnitRelativeSpacingBefore(
      CssParser::ImportLength(values[0], value, properties.UnitConverter()));
  const int32_t rounded = RoundHalfEvenToInt32(value);
  // Paragraph spacing may not be negative here, so "-5pt" ends as 0.
  paragraph.SetSpacingBefore(rounded > 0 ? rounded : 0);
}

void ImportMarginBottom(CssProperties& properties, const Values& values) {
  CssParagraphFormatting& paragraph = properties.CssParagraphProperties();
  // Works as ImportMarginTop does: preset with the current spacing, let ImportLength replace it,
  // then round and clamp at zero.
  float value = static_cast<float>(paragraph.Info().spacing_after);
  properties.RelativeProperties().SetUnitRelativeSpacingAfter(
      CssParser::ImportLength(values[0], value, properties.UnitConverter()));
  const int32_t rounded = RoundHalfEvenToInt32(value);
  paragraph.SetSpacingAfter(rounded > 0 ? rounded : 0);
}

void ImportMarginLeft(CssProperties& properties, const Values& values) {
  CssParagraphFormatting& paragraph = properties.CssParagraphProperties();
  float value = static_cast<float>(paragraph.Info().left_indent);
  properties.RelativeProperties().SetUnitRelativeLeftIndent(
      CssParser::ImportLength(values[0], value, properties.UnitConverter()));
  const int32_t rounded = RoundHalfEvenToInt32(value);
  // Unlike the spacing above and below, a negative indent is kept, so the text can start to the
  // left of its normal edge.
  paragraph.SetLeftIndent(rounded);
  // On a table the left margin is its indent. The same rounded number is used so that paragraph
  // and table agree.
  properties.TableProperties().SetIndent({WidthUnitType::ModelUnits, rounded});
}

void ImportMarginRight(CssProperties& properties, const Values& values) {
  CssParagraphFormatting& paragraph = properties.CssParagraphProperties();
  float value = static_cast<float>(paragraph.Info().right_indent);
  properties.RelativeProperties().SetUnitRelativeRightIndent(
      CssParser::ImportLength(values[0], value, properties.UnitConverter()));
  // Negative values are kept, as for the left indent, but there is no table setting to fill on
  // this side.
  paragraph.SetRightIndent(RoundHalfEvenToInt32(value));
}

// Shared by the four padding properties and, through ImportPaddings, by the shorthand. The side
// chooses which cell margin is written.
void ImportPadding(CssProperties& properties, const Values& values, CssCellProperties::Side side) {
  if (values[0].empty()) return;
  const LengthValueParser parser(values[0], Dpi(properties));
  // Padding has no relative form to store and may not be negative, so such values leave the margin
  // as it was. Zero passes, which lets a page remove the default margin.
  if (!parser.IsValidNumber() || parser.PointsValue() < 0 || parser.IsRelativeUnit()) return;
  properties.CellProperties().SetCellMargin(
      side,
      {WidthUnitType::ModelUnits, PointsToRoundedModelUnits(properties, parser.PointsValue())});
}

// The four sides of a one-to-four-word shorthand, as top, right, bottom, left; nothing for any
// other count.
bool FourSides(const std::u16string& value, std::u16string sides[4]) {
  const std::vector<std::u16string> pieces = SplitAtSpaces(value);
  // A missing side is taken from the one opposite, as CSS defines it. For "1pt 2pt 3pt" the top is
  // 1pt, right and left are 2pt and the bottom is 3pt. An empty text gives no pieces and falls to
  // the default, in which case the sides are not filled and must not be used.
  switch (pieces.size()) {
    case 1:
      sides[0] = sides[1] = sides[2] = sides[3] = pieces[0];
      return true;
    case 2:
      sides[0] = sides[2] = pieces[0];
      sides[1] = sides[3] = pieces[1];
      return true;
    case 3:
      sides[0] = pieces[0];
      sides[1] = sides[3] = pieces[1];
      sides[2] = pieces[2];
      return true;
    case 4:
      for (size_t i = 0; i < 4; ++i) sides[i] = pieces[i];
      return true;
    default:
      return false;
  }
}

void ImportMarginShorthand(CssProperties& properties, const Values& values) {
  std::u16string sides[4];
  // ImportMargins takes bottom, top, left, right, while the array holds top, right, bottom, left;
  // hence the indices 2, 0, 3, 1. With the wrong count of words no margin changes.
  if (FourSides(values[0], sides))
    CssParser::ImportMargins(properties, sides[2], sides[0], sides[3], sides[1]);
}

void ImportPaddingShorthand(CssProperties& properties, const Values& values) {
  std::u16string sides[4];
  // The same reordering as for margins: ImportPaddings also expects bottom, top, left, right.
  if (FourSides(values[0], sides))
    CssParser::ImportPaddings(properties, sides[2], sides[0], sides[3], sides[1]);
}

void ImportWidth(CssProperties& properties, const Values& values) {
  std::u16string_view text = values[0];
  // Cuts off a trailing "!important": from "50pt !important" the parser receives "50pt ". A mark
  // at position 0 is left in, so the parser, and not the empty check, judges such a text.
  const size_t mark = text.rfind(u'!');
  if (mark != std::u16string_view::npos && mark != 0) text = text.substr(0, mark);
  if (text.empty()) return;
  const LengthValueParser parser(text, Dpi(properties));
  // Written as !(x > 0) rather than x <= 0 so that a NaN is turned away as well. A width of zero
  // is ignored, unlike a height of zero.
  if (!parser.IsValidNumber() || !(parser.PointsValue() > 0)) return;
  // A relative width cannot be turned into model units here, because it depends on the
  // surroundings. Its number and unit are stored and the cell, table and image widths are left
  // untouched.
  if (parser.IsRelativeUnit()) {
    properties.RelativeProperties().relative_width = parser.Value();
    properties.RelativeProperties().SetUnitRelativeWidth(parser.UnitText());
    return;
  }
  const WidthUnitInfo width{WidthUnitType::ModelUnits,
                            PointsToRoundedModelUnits(properties, parser.PointsValue())};
  // The one absolute width is given to each kind of object that the element could become.
  properties.CellProperties().SetPreferredWidth(width);
  properties.TableProperties().SetWidth(width);
  properties.ImageProperties().SetWidth(width);
}

void ImportHeight(CssProperties& properties, const Values& values) {
  if (values[0].empty()) return;
  const LengthValueParser parser(values[0], Dpi(properties));
  // Zero is let through here, whereas ImportWidth demands more than zero.
  if (!parser.IsValidNumber() || parser.PointsValue() < 0) return;
  if (parser.IsRelativeUnit()) {
    properties.RelativeProperties().relative_height = parser.Value();
    properties.RelativeProperties().SetUnitRelativeHeight(parser.UnitText());
    return;
  }
  const int32_t height = PointsToRoundedModelUnits(properties, parser.PointsValue());
  if (height < 0) return;
  // For a row the height is only a lower limit, so taller content can still stretch it. The image
  // below takes the number as its height.
  properties.RowProperties().SetHeight({height, HeightUnitType::Minimum});
  properties.ImageProperties().SetHeight({WidthUnitType::ModelUnits, height});
}

void ImportTextIndent(CssProperties& properties, const Values& values) {
  if (values[0].empty()) return;
  const LengthValueParser parser(values[0], Dpi(properties));
  if (!parser.IsValidNumber()) return;
  // The sign goes into the indent type and only the magnitude comes back. "-18pt" sets Hanging and
  // returns 18, which the absolute branch then converts. It runs for relative units too, so their
  // sign is not lost.
  const float magnitude = CssParser::ImportFirstLineIndentType(properties, parser.PointsValue());
  if (parser.IsRelativeUnit()) {
    properties.RelativeProperties().SetUnitRelativeFirstLineIndent(parser.RelativeUnit());
    // The number stays in its own unit and is only rounded, without a points conversion, since the
    // unit is stored beside it.
    properties.CssParagraphProperties().SetFirstLineIndent(RoundHalfEvenToInt32(magnitude));
  } else {
    properties.CssParagraphProperties().SetFirstLineIndent(
        PointsToRoundedModelUnits(properties, magnitude));
  }
}

// ---- borders ----

using BorderSideOf = HtmlBorderProperty& (*)(HtmlBordersProperties&);

// Each instantiation is an ordinary function with the handler's signature, so it can go straight
// into the table. The whole-side property and its -color, -style and -width forms share one
// handler, since ImportBorderSide tries each word as width, style and colour anyway.
template <BorderSideOf Side>
void ImportBorderSideProperty(CssProperties& properties, const Values& values) {
  CssParser::ImportBorderSide(properties.UnitConverter(), values,
                              Side(properties.BordersProperties()));
}

HtmlBorderProperty& TopOf(HtmlBordersProperties& borders) { return borders.TopBorder(); }
HtmlBorderProperty& RightOf(HtmlBordersProperties& borders) { return borders.RightBorder(); }
HtmlBorderProperty& BottomOf(HtmlBordersProperties& borders) { return borders.BottomBorder(); }
HtmlBorderProperty& LeftOf(HtmlBordersProperties& borders) { return borders.LeftBorder(); }

void ImportBorder(CssProperties& properties, const Values& values) {
  HtmlBordersProperties& borders = properties.BordersProperties();
  // The value is parsed once, into the top border, and then copied. The copies must come after
  // this call, or the other sides would receive the top border as it was before.
  CssParser::ImportBorderSide(properties.UnitConverter(), values, borders.TopBorder());
  borders.LeftBorder().CopyFrom(borders.TopBorder());
  borders.RightBorder().CopyFrom(borders.TopBorder());
  borders.BottomBorder().CopyFrom(borders.TopBorder());
}

void ImportBorderCollapse(CssProperties& properties, const Values& values) {
  // Lower-cased so that the keywords match in any ASCII case. A value that is neither of the two
  // leaves the table's setting alone.
  const std::u16string value = ToLower(values[0]);
  if (value == u"collapse")
    properties.TableProperties().SetBorderCollapse(BorderCollapse::Collapse);
  if (value == u"separate")
    properties.TableProperties().SetBorderCollapse(BorderCollapse::Separate);
}

// ---- the table ----

struct Entry {
  std::u16string_view name;
  CssPropertiesTranslateHandler handler;
};

// For properties that are known but have no effect. Listing them with this handler, rather than
// leaving them out, keeps their names in PropertyNames and in the keyword table.
void Ignore(CssProperties&, const Values&) {}

// Builds the whole list anew on each call, so callers may move the handlers out and keep the
// result. Many handlers read values[0] without a check, so whoever runs one must pass at least one
// piece, even if it is empty. Names are in lower case. A new property needs just one row here to
// reach both the keyword table and PropertyNames.
std::vector<Entry> Entries() {
  using P = CssProperties;
  // Adapts a routine that wants a single text to the handler signature by passing the first piece.
  // The routines' success results are dropped, since a handler returns nothing; they matter only
  // to the font shorthand.
  const auto first = [](auto routine) {
    return [routine](P& properties, const Values& values) { routine(properties, values[0]); };
  };
  return {
      {u"font-size",
       [](P& p, const Values& v) {
         if (!v[0].empty()) CssParser::ImportFontSize(p, v[0]);
       }},
      {u"background", ImportBackground},
      {u"background-attachment", Ignore},
      {u"background-color", ImportBackgroundColor},
      {u"background-image", Ignore},
      {u"background-position", Ignore},
      {u"background-repeat", Ignore},
      {u"before", Ignore},
      {u"border", ImportBorder},
      {u"border-bottom", ImportBorderSideProperty<BottomOf>},
      {u"border-bottom-color", ImportBorderSideProperty<BottomOf>},
      {u"border-bottom-style", ImportBorderSideProperty<BottomOf>},
      {u"border-bottom-width", ImportBorderSideProperty<BottomOf>},
      {u"border-collapse", ImportBorderCollapse},
      {u"border-color",
       [](P& p, const Values& v) { html::ImportBordersColors(v[0], p.BordersProperties()); }},
      {u"border-left", ImportBorderSideProperty<LeftOf>},
      {u"border-left-color", ImportBorderSideProperty<LeftOf>},
      {u"border-left-style", ImportBorderSideProperty<LeftOf>},
      {u"border-left-width", ImportBorderSideProperty<LeftOf>},
      {u"border-right", ImportBorderSideProperty<RightOf>},
      {u"border-right-color", ImportBorderSideProperty<RightOf>},
      {u"border-right-style", ImportBorderSideProperty<RightOf>},
      {u"border-right-width", ImportBorderSideProperty<RightOf>},
      {u"border-spacing", Ignore},
      {u"border-style",
       [](P& p, const Values& v) { html::ImportBordersLineStyles(v[0], p.BordersProperties()); }},
      {u"border-top", ImportBorderSideProperty<TopOf>},
      {u"border-top-color", ImportBorderSideProperty<TopOf>},
      {u"border-top-style", ImportBorderSideProperty<TopOf>},
      {u"border-top-width", ImportBorderSideProperty<TopOf>},
      {u"border-width",
       [](P& p, const Values& v) {
         html::ImportBordersWidths(p.UnitConverter(), v[0], p.BordersProperties());
       }},
      {u"bottom", Ignore},
      {u"caption-side", Ignore},
      {u"clear", Ignore},
      {u"clip", Ignore},
      {u"color", ImportColorProperty},
      {u"content", Ignore},
      {u"counter-increment", Ignore},
      {u"counter-reset", Ignore},
      {u"cursor", Ignore},
      {u"direction", Ignore},
      {u"display", ImportDisplay},
      {u"empty-cells", Ignore},
      {u"first-child", Ignore},
      {u"float", ImportFloat},
      {u"focus", Ignore},
      {u"font", first([](P& p, const std::u16string& v) { CssParser::ImportFont(p, v); })},
      {u"font-family",
       [](P& p, const Values& v) {
         // ImportFontFamily sets the name first and then reports whether the font is installed, so
         // the loop stops at the first installed family. With none installed, the last family in
         // the list stays set.
         for (const std::u16string& family : v)
           if (CssParser::ImportFontFamily(p, family)) break;
       }},
      {u"font-style",
       first([](P& p, const std::u16string& v) { (void)CssParser::ImportFontStyle(p, v); })},
      {u"font-variant",
       first([](P&, const std::u16string& v) { (void)CssParser::IsFontVariant(v); })},
      {u"font-weight",
       first([](P& p, const std::u16string& v) { (void)CssParser::ImportFontWeight(p, v); })},
      {u"height", ImportHeight},
      {u"hover", Ignore},
      {u"left", Ignore},
      {u"letter-spacing", Ignore},
      {u"line-height", [](P& p, const Values& v) { CssParser::ImportLineHeight(p, v); }},
      {u"link", Ignore},
      {u"list-style", Ignore},
      {u"list-style-image", Ignore},
      {u"list-style-position", Ignore},
      {u"list-style-type", ImportListStyleType},
      {u"margin", ImportMarginShorthand},
      {u"margin-bottom", ImportMarginBottom},
      {u"margin-left", ImportMarginLeft},
      {u"margin-right", ImportMarginRight},
      {u"margin-top", ImportMarginTop},
      {u"max-height", Ignore},
      {u"max-width", Ignore},
      {u"min-height", Ignore},
      {u"min-width", Ignore},
      {u"mso-margin-top-alt",
       [](P& p, const Values& v) {
         // Only "auto" is taken from this property; measured values leave the spacing to the
         // ordinary margin handlers.
         if (EqualsIgnoringAsciiCase(v[0], u"auto"))
           p.CssParagraphProperties().SetBeforeAutoSpacing(true);
       }},
      {u"mso-margin-bottom-alt",
       [](P& p, const Values& v) {
         if (EqualsIgnoringAsciiCase(v[0], u"auto"))
           p.CssParagraphProperties().SetAfterAutoSpacing(true);
       }},
      {u"mso-pagination",
       [](P& p, const Values& v) {
         // The keyword may stand in any comma piece, so all are looked at. The same paragraph flag
         // is also set by "page-break-inside: avoid".
         for (const std::u16string& item : v)
           if (EqualsIgnoringAsciiCase(item, u"lines-together"))
             p.CssParagraphProperties().SetKeepLinesTogether(true);
       }},
      {u"opacity", Ignore},
      {u"outline", Ignore},
      {u"outline-color", Ignore},
      {u"outline-style", Ignore},
      {u"outline-width", Ignore},
      {u"overflow", Ignore},
      {u"padding", ImportPaddingShorthand},
      {u"padding-bottom",
       [](P& p, const Values& v) { ImportPadding(p, v, CssCellProperties::Side::Bottom); }},
      {u"padding-left",
       [](P& p, const Values& v) { ImportPadding(p, v, CssCellProperties::Side::Left); }},
      {u"padding-right",
       [](P& p, const Values& v) { ImportPadding(p, v, CssCellProperties::Side::Right); }},
      {u"padding-top",
       [](P& p, const Values& v) { ImportPadding(p, v, CssCellProperties::Side::Top); }},
      {u"page-break-after",
       [](P& p, const Values& v) {
         // Avoiding a break after the paragraph means holding it together with the one that
         // follows. Other values do not clear the flag.
         if (EqualsIgnoringAsciiCase(v[0], u"avoid"))
           p.CssParagraphProperties().SetKeepWithNext(true);
       }},
      {u"page-break-before",
       [](P& p, const Values& v) {
         if (EqualsIgnoringAsciiCase(v[0], u"always"))
           p.CssParagraphProperties().SetPageBreakBefore(true);
       }},
      {u"page-break-inside",
       [](P& p, const Values& v) {
         if (EqualsIgnoringAsciiCase(v[0], u"avoid"))
           p.CssParagraphProperties().SetKeepLinesTogether(true);
       }},
      {u"position", Ignore},
      {u"quotes", Ignore},
      {u"right", Ignore},
      {u"table-layout", Ignore},
      {u"text-align", ImportTextAlign},
      {u"text-decoration", ImportTextDecoration},
      {u"text-indent", ImportTextIndent},
      {u"text-transform", ImportTextTransform},
      {u"top", Ignore},
      {u"unicode-bidi", Ignore},
      {u"vertical-align", ImportVerticalAlign},
      {u"visibility", Ignore},
      {u"visited", Ignore},
      {u"white-space", ImportWhiteSpace},
      {u"width", ImportWidth},
      {u"word-spacing", Ignore},
      {u"mso-spacerun", [](P& p, const Values& v) { p.RawProperties()[u"mso-spacerun"] = v[0]; }},
      {u"mso-tab-count", [](P& p, const Values& v) { p.RawProperties()[u"mso-tab-count"] = v[0]; }},
      // How our page says a number that no list-style-type shows: kept whole for the list item
      // and the label's span.
      {u"--list-level-text", KeepWhole(u"--list-level-text")},
      {u"--list-level-format", KeepWhole(u"--list-level-format")},
      {u"--list-label", KeepWhole(u"--list-label")},
  };
}

// Each spelling is handed to ParseColorValue as written here and stored under its lower-case form.
// Both "gray" and "grey" variants are listed because the lookup needs the exact word. The order
// has no meaning, as the names go into a hash table.
constexpr std::u16string_view kColorNames[] = {u"AliceBlue",
                                               u"AntiqueWhite",
                                               u"Aqua",
                                               u"Aquamarine",
                                               u"Azure",
                                               u"Beige",
                                               u"Bisque",
                                               u"Black",
                                               u"BlanchedAlmond",
                                               u"Blue",
                                               u"BlueViolet",
                                               u"Brown",
                                               u"BurlyWood",
                                               u"CadetBlue",
                                               u"Chartreuse",
                                               u"Chocolate",
                                               u"Coral",
                                               u"CornflowerBlue",
                                               u"Cornsilk",
                                               u"Crimson",
                                               u"Cyan",
                                               u"DarkBlue",
                                               u"DarkCyan",
                                               u"DarkGoldenRod",
                                               u"DarkGray",
                                               u"DarkGrey",
                                               u"DarkGreen",
                                               u"DarkKhaki",
                                               u"DarkMagenta",
                                               u"DarkOliveGreen",
                                               u"DarkOrange",
                                               u"DarkOrchid",
                                               u"DarkRed",
                                               u"DarkSalmon",
                                               u"DarkSeaGreen",
                                               u"DarkSlateBlue",
                                               u"DarkSlateGray",
                                               u"DarkSlateGrey",
                                               u"DarkTurquoise",
                                               u"DarkViolet",
                                               u"DeepPink",
                                               u"DeepSkyBlue",
                                               u"DimGray",
                                               u"DimGrey",
                                               u"DodgerBlue",
                                               u"Firebrick",
                                               u"FloralWhite",
                                               u"ForestGreen",
                                               u"Fuchsia",
                                               u"Gainsboro",
                                               u"GhostWhite",
                                               u"Gold",
                                               u"GoldenRod",
                                               u"Gray",
                                               u"Grey",
                                               u"Green",
                                               u"GreenYellow",
                                               u"HoneyDew",
                                               u"HotPink",
                                               u"IndianRed",
                                               u"Indigo",
                                               u"Ivory",
                                               u"Khaki",
                                               u"Lavender",
                                               u"LavenderBlush",
                                               u"LawnGreen",
                                               u"LemonChiffon",
                                               u"LightBlue",
                                               u"LightCoral",
                                               u"LightCyan",
                                               u"LightGoldenRodYellow",
                                               u"LightGray",
                                               u"LightGrey",
                                               u"LightGreen",
                                               u"LightPink",
                                               u"LightSalmon",
                                               u"LightSeaGreen",
                                               u"LightSkyBlue",
                                               u"LightSlateGray",
                                               u"LightSlateGrey",
                                               u"LightSteelBlue",
                                               u"LightYellow",
                                               u"Lime",
                                               u"LimeGreen",
                                               u"Linen",
                                               u"Magenta",
                                               u"Maroon",
                                               u"MediumAquaMarine",
                                               u"MediumBlue",
                                               u"MediumOrchid",
                                               u"MediumPurple",
                                               u"MediumSeaGreen",
                                               u"MediumSlateBlue",
                                               u"MediumSpringGreen",
                                               u"MediumTurquoise",
                                               u"MediumVioletRed",
                                               u"MidnightBlue",
                                               u"MintCream",
                                               u"MistyRose",
                                               u"Moccasin",
                                               u"NavajoWhite",
                                               u"Navy",
                                               u"OldLace",
                                               u"Olive",
                                               u"OliveDrab",
                                               u"Orange",
                                               u"OrangeRed",
                                               u"Orchid",
                                               u"PaleGoldenRod",
                                               u"PaleGreen",
                                               u"PaleTurquoise",
                                               u"PaleVioletRed",
                                               u"PapayaWhip",
                                               u"PeachPuff",
                                               u"Peru",
                                               u"Pink",
                                               u"Plum",
                                               u"PowderBlue",
                                               u"Purple",
                                               u"RebeccaPurple",
                                               u"Red",
                                               u"RosyBrown",
                                               u"RoyalBlue",
                                               u"SaddleBrown",
                                               u"Salmon",
                                               u"SandyBrown",
                                               u"SeaGreen",
                                               u"SeaShell",
                                               u"Sienna",
                                               u"Silver",
                                               u"SkyBlue",
                                               u"SlateBlue",
                                               u"SlateGray",
                                               u"SlateGrey",
                                               u"Snow",
                                               u"SpringGreen",
                                               u"SteelBlue",
                                               u"Tan",
                                               u"Teal",
                                               u"Thistle",
                                               u"Tomato",
                                               u"Turquoise",
                                               u"Violet",
                                               u"Wheat",
                                               u"White",
                                               u"WhiteSmoke",
                                               u"Yellow",
                                               u"YellowGreen"};

}  // namespace

// The names come from the same list as the handlers, so the two cannot drift apart.
const std::vector<std::u16string_view>& CssParser::PropertyNames() {
  static const std::vector<std::u16string_view> kNames = [] {
    std::vector<std::u16string_view> result;
    // The views stay valid after the temporary list is gone, because they point at string literals
    // and not into the entries.
    for (const Entry& entry : Entries()) result.push_back(entry.name);
    return result;
  }();
  return kNames;
}

// Returns a separate table by value on each call, so a caller can add to or change its copy
// without touching the shared one.
CssKeywordTranslatorTable CssParser::CreateCssKeywordTable() {
  CssKeywordTranslatorTable table;
  // The loop keeps the temporary list alive until it ends, and nobody else sees it, so moving the
  // handlers out of it is allowed.
  for (Entry& entry : Entries()) table.Add(entry.name, std::move(entry.handler));
  return table;
}

// The table is built on the first call, and the language guarantees that concurrent first calls
// build it only once. It is const and shared from then on.
const CssKeywordTranslatorTable& CssParser::GlobalKeywordTable() {
  static const CssKeywordTranslatorTable kTable = CreateCssKeywordTable();
  return kTable;
}

std::unordered_map<std::u16string, AlphaColor> CssParser::CreateCssColorTable() {
  std::unordered_map<std::u16string, AlphaColor> table;
  // Reserving room for all the names at once avoids rehashing while the table fills.
  table.reserve(std::size(kColorNames));
  for (const std::u16string_view name : kColorNames) table[ToLower(name)] = ParseColorValue(name);
  // This table has always given DarkSeaGreen a blue of 8B (CSS says 8F); documents styled
  // against it keep their look.
  table[u"darkseagreen"] = 0xFF8FBC8Bu;
  // The line above must stay after the loop: the loop writes every listed name, DarkSeaGreen among
  // them, and would overwrite the fixed value if it came later. Its key is in lower case like the
  // others, or the lookup would not find it.
  return table;
}

// Looks for a named colour first and leaves everything else, such as hex forms, to
// ParseColorValue. Callers in this code treat a result of 0 as "no colour".
AlphaColor CssParser::GetCssColor(std::u16string_view text) {
  // Built on the first call by way of ParseColorValue. That function must therefore not lead back
  // to GetCssColor, since entering a static's initialiser again while it runs is undefined.
  static const std::unordered_map<std::u16string, AlphaColor> kColors = CreateCssColorTable();
  // The longest listed name, LightGoldenRodYellow, has 20 characters, so a text above 32 cannot be
  // a name and the lower-case copy and the lookup are saved.
  if (text.size() <= 32) {
    const auto found = kColors.find(ToLower(text));
    if (found != kColors.end()) return found->second;
  }
  return ParseColorValue(text);
}

// Puts in another check and hands back the old one, so that a caller can restore it afterwards.
// Passing an empty check makes each font count as not installed.
CssInstalledFontCheck CssParser::SetInstalledFontCheck(CssInstalledFontCheck check) {
  const std::lock_guard<std::mutex> lock(FontCheckMutex());
  // The shared check is left moved-from until the next line fills it again. Both steps sit under
  // one lock, so no other thread can copy it in between.
  CssInstalledFontCheck previous = std::move(InstalledFontCheck());
  InstalledFontCheck() = std::move(check);
  return previous;
}

// ---- fonts ----

bool CssParser::ImportFontSize(CssProperties& properties, std::u16string_view text) {
  struct Keyword {
    std::u16string_view name;
    // Twice the size in points, so that half points fit in an integer: medium is 27, that is 13.5
    // points.
    int32_t double_size;
  };
  // The seven HTML sizes; "larger" and "smaller" step from the middle one, whatever the
  // surrounding size.
  static constexpr Keyword kKeywords[] = {
      {u"xx-small", 15}, {u"x-small", 20},  {u"small", 24},  {u"medium", 27},  {u"large", 36},
      {u"x-large", 48},  {u"xx-large", 72}, {u"larger", 27}, {u"smaller", 20},
  };
  CssCharacterFormatting& character = properties.CssCharacterProperties();
  const std::u16string lower = ToLower(text);
  for (const Keyword& keyword : kKeywords) {
    if (lower == keyword.name) {
      character.SetDoubleFontSize(keyword.double_size);
      return true;
    }
  }
  // Accepted as valid sizes without changing anything, so the font shorthand can go on to the
  // family.
  if (lower == u"inherit" || lower == u"initial") return true;
  const LengthValueParser parser(text, Dpi(properties));
  // False means "this word is no size", which makes ImportFont stop at it.
  if (!parser.Success() || !parser.IsValidNumber()) return false;
  // Zero and negative sizes are accepted as words but set nothing, so the previous size stays.
  if (parser.PointsValue() > 0) {
    properties.RelativeProperties().SetUnitRelativeFontSize(parser.RelativeUnit());
    character.SetDoubleFontSize(
        std::max(1, RoundHalfEvenToInt32(2.0 * static_cast<double>(parser.PointsValue()))));
  }
  return true;
}

// The result tells ImportFont whether the word was a style at all, not whether anything changed.
// "inherit" and "initial" are treated like "normal" and switch italic off.
bool CssParser::ImportFontStyle(CssProperties& properties, std::u16string_view text) {
  const std::u16string lower = ToLower(text);
  if (lower == u"inherit" || lower == u"initial" || lower == u"normal") {
    properties.CssCharacterProperties().SetFontItalic(false);
    return true;
  }
  if (lower == u"italic" || lower == u"oblique") {
    properties.CssCharacterProperties().SetFontItalic(true);
    return true;
  }
  return false;
}

// Only recognises the word and sets nothing. The font shorthand needs it so that "small-caps" is
// consumed and the next word is matched against the weight.
bool CssParser::IsFontVariant(std::u16string_view text) {
  const std::u16string lower = ToLower(text);
  return lower == u"normal" || lower == u"small-caps" || lower == u"initial" || lower == u"inherit";
}

bool CssParser::ImportFontWeight(CssProperties& properties, std::u16string_view text) {
  CssCharacterFormatting& character = properties.CssCharacterProperties();
  if (const std::optional<int32_t> weight = TryParseInteger(text)) {
    // The text model knows only bold or not bold, so the numeric scale is cut between 500 and 600.
    // Another whole number, such as 450, leaves bold as it was but still returns true, which makes
    // the shorthand count it as the weight.
    switch (*weight) {
      case 100:
      case 200:
      case 300:
      case 400:
      case 500:
        character.SetFontBold(false);
        break;
      case 600:
      case 700:
      case 800:
      case 900:
        character.SetFontBold(true);
        break;
      default:
        break;
    }
    return true;
  }
  const std::u16string lower = ToLower(text);
  // There is no lighter step than not bold, so "lighter" simply switches bold off, and "bolder"
  // below switches it on, whatever the surrounding weight is.
  if (lower == u"initial" || lower == u"inherit" || lower == u"lighter" || lower == u"normal") {
    character.SetFontBold(false);
    return true;
  }
  if (lower == u"bold" || lower == u"bolder") {
    character.SetFontBold(true);
    return true;
  }
  return false;
}

bool CssParser::ImportFontFamily(CssProperties& properties, std::u16string_view text) {
  // Removes spaces and both kinds of quotes from the ends, in any mix, so " 'Courier New' "
  // becomes Courier New with its inner space kept.
  const auto strip = [](char16_t c) { return c == u' ' || c == u'\'' || c == u'"'; };
  while (!text.empty() && strip(text.front())) text.remove_prefix(1);
  while (!text.empty() && strip(text.back())) text.remove_suffix(1);
  std::u16string name(text);
  const std::u16string lower = ToLower(name);
  // The generic CSS families are replaced by concrete fonts, because the character formatting
  // stores an actual font name. Other names keep the case in which they were written.
  if (lower == u"serif") name = u"Times New Roman";
  if (lower == u"sans-serif") name = u"Arial";
  if (lower == u"cursive") name = u"Comic Sans MS";
  if (lower == u"fantasy") name = u"Algerian";
  if (lower == u"monospace") name = u"Courier New";
  // The name is set before the check and stays even if the font is missing; the return value only
  // tells a caller with further families whether to go on to the next.
  properties.CssCharacterProperties().SetFontName(name);
  return IsFontInstalled(ToUpper(name));
}

void CssParser::ImportLineHeight(CssProperties& properties,
                                 const std::vector<std::u16string>& values) {
  if (values.empty()) return;
  const LengthValueParser parser(values[0], Dpi(properties));
  // Zero, negative and NaN heights are ignored, so the spacing set before remains.
  if (!parser.IsValidNumber() || !(parser.PointsValue() > 0)) return;
  CssParagraphFormatting& paragraph = properties.CssParagraphProperties();
  // A bare number is a multiple of the line: "1.5" gives 1.5. A percentage says the same a
  // hundredfold, so "150%" is divided by 100 and also gives 1.5.
  if (parser.UnitText().empty()) {
    paragraph.SetMultipleLineSpacing(parser.PointsValue());
  } else if (parser.UnitText() == u"%") {
    paragraph.SetMultipleLineSpacing(parser.PointsValue() / 100);
  } else {
    // A length becomes a minimum, so taller content is not cut off.
    paragraph.SetLineSpacingType(ParagraphLineSpacing::AtLeast);
    const std::u16string& unit = parser.RelativeUnit();
    if (unit == u"em" || unit == u"rem" || unit == u"ex") {
      properties.RelativeProperties().SetUnitRelativeLineSpacing(unit);
      // The amount stays a count of the font-relative unit stored above; only lengths in the other
      // branch are converted to model units.
      paragraph.SetLineSpacing(parser.PointsValue());
    } else {
      paragraph.SetLineSpacing(
          properties.UnitConverter().PointsToModelUnitsF(parser.PointsValue()));
    }
  }
}

// Tests one word of the font shorthand against one part: 0 style, 1 variant, 2 weight, 3 size with
// optional line height, 4 family. The numbers are the order in which ImportFont tries them, so the
// two must change together. True means that the word was used up.
bool CssParser::ImportFontPart(CssProperties& properties, int32_t part, std::u16string_view word) {
  switch (part) {
    case 0:
      return ImportFontStyle(properties, word);
    case 1:
      return IsFontVariant(word);
    case 2:
      return ImportFontWeight(properties, word);
    case 3: {
      // For "12pt/150%" the pieces are "12pt" and "150%": the second sets the line height and the
      // text before the slash is the size. Without a slash this is npos, and substr then yields
      // the whole word.
      const size_t slash = word.find(u'/');
      std::vector<std::u16string> pieces;
      for (size_t start = 0; start <= word.size();) {
        size_t end = word.find(u'/', start);
        if (end == std::u16string_view::npos) end = word.size();
        if (end > start) pieces.emplace_back(word.substr(start, end - start));
        start = end + 1;
      }
      if (pieces.size() >= 2) ImportLineHeight(properties, {pieces[1]});
      return ImportFontSize(properties, word.substr(0, slash));
    }
    case 4:
      (void)ImportFontFamily(properties, word);
      // A font that is not installed is still a family, so the result of the check is ignored
      // here.
      return true;
    default:
      return false;
  }
}

// Walks the words and matches each to the first part, from next on, that accepts it. Parts may be
// skipped but not gone back to. In "bold 12pt Arial", "bold" is neither style nor variant but a
// weight, so next becomes 3; "12pt" is the size, so next becomes 4; the rest is the family.
void CssParser::ImportFont(CssProperties& properties, std::u16string_view text) {
  size_t pos = 0;
  int32_t next = 0;
  while (pos < text.size() && next <= 4) {
    size_t end = text.size();
    // Once only the family is left, the word runs to the end of the text, so a name with spaces
    // such as Times New Roman stays in one piece.
    if (next < 4) {
      const size_t space = text.find(u' ', pos);
      if (space != std::u16string_view::npos) end = space;
    }
    const std::u16string_view word = text.substr(pos, end - pos);
    // Two spaces in a row give an empty word, which is stepped over without using up a part.
    if (!word.empty()) {
      for (int32_t part = next; part <= 4; ++part) {
        if (ImportFontPart(properties, part, word)) {
          next = part + 1;
          break;
        }
        // A word that is no size (or family) ends the shorthand; what was set stays.
        if (part >= 3) return;
      }
    }
    // Steps over the space. After the last word this lies past the end of the text and ends the
    // loop.
    pos = end + 1;
  }
}

// ---- lengths, boxes and borders ----

std::u16string CssParser::ImportLength(std::u16string_view text, float& value,
                                       const DocumentModelUnitConverter& units) {
  if (text.empty()) return {};
  const LengthValueParser parser(text, units.ScreenDpi());
  if (!parser.IsValidNumber()) return {};
  if (parser.IsRelativeUnit()) {
    value = parser.PointsValue();
    return parser.RelativeUnit();
  }
  value = units.PointsToModelUnitsF(parser.PointsValue());
  return {};
}

// Mind the parameter order: bottom, top, left, right, and not the CSS order. Each side goes
// through the handler of its single property, so clamping and the table indent work the same as
// for separate declarations. An empty side keeps its current amount.
void CssParser::ImportMargins(CssProperties& properties, std::u16string_view bottom,
                              std::u16string_view top, std::u16string_view left,
                              std::u16string_view right) {
  ImportMarginBottom(properties, {std::u16string(bottom)});
  ImportMarginTop(properties, {std::u16string(top)});
  ImportMarginLeft(properties, {std::u16string(left)});
  ImportMarginRight(properties, {std::u16string(right)});
}

// Takes the sides in the same order as ImportMargins. A side that is empty, negative or relative
// is skipped by ImportPadding, and the others are still set.
void CssParser::ImportPaddings(CssProperties& properties, std::u16string_view bottom,
                               std::u16string_view top, std::u16string_view left,
                               std::u16string_view right) {
  ImportPadding(properties, {std::u16string(bottom)}, CssCellProperties::Side::Bottom);
  ImportPadding(properties, {std::u16string(top)}, CssCellProperties::Side::Top);
  ImportPadding(properties, {std::u16string(left)}, CssCellProperties::Side::Left);
  ImportPadding(properties, {std::u16string(right)}, CssCellProperties::Side::Right);
}

// Splits a signed indent into a type and a magnitude: -18 sets Hanging and returns 18, while 18
// and 0 set Indented and come back unchanged. Callers must store the returned number and not the
// signed one, or a hanging indent would be counted as negative.
float CssParser::ImportFirstLineIndentType(CssProperties& properties, float amount) {
  if (amount < 0) {
    properties.CssParagraphProperties().SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
    return -amount;
  }
  properties.CssParagraphProperties().SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
  return amount;
}

void CssParser::ImportBorderSide(const DocumentModelUnitConverter& units,
                                 const std::vector<std::u16string>& values,
                                 HtmlBorderProperty& border) {
  if (values.empty()) return;
  // Works on a copy of the first piece, because the colour function is cut out of the text below.
  std::u16string text = html::CollapseSpacePairs(values[0]);
  const size_t rgb = text.find(u"rgb");
  // A colour function may contain spaces, which the word loop would cut apart, so it is read and
  // removed first. In "1px solid rgb(1, 2, 3)" it starts at 10 and ends before 22, and "1px solid
  // " remains. Without a closing parenthesis, everything from "rgb" to the end is taken.
  if (rgb != std::u16string::npos) {
    const size_t close = text.find(u')', rgb);
    const size_t end = close == std::u16string::npos ? text.size() : close + 1;
    html::ImportBorderColor(std::u16string_view(text).substr(rgb, end - rgb), border);
    text.erase(rgb, end - rgb);
    // The value was nothing but a colour, so there are no words left for the width and style
    // readers.
    if (text.empty()) return;
  }
  size_t start = 0;
  while (true) {
    const size_t space = text.find(u' ', start);
    const std::u16string_view piece = std::u16string_view(text).substr(
        start, space == std::u16string::npos ? std::u16string::npos : space - start);
    // Words may come in any order, so each is offered to all three readers, and this relies on a
    // reader leaving the border alone when the word is not its own. They must also cope with an
    // empty word, such as the one after the trailing space that the removed colour leaves.
    html::ImportBorderWidth(units, piece, border);
    html::ImportBorderLineStyle(piece, border);
    html::ImportBorderColor(piece, border);
    // Tested after the readers have run, so that the last word, which has no space behind it, is
    // still handled.
    if (space == std::u16string::npos) break;
    start = space + 1;
  }
}

}  // namespace qw
