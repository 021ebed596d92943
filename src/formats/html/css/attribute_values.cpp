/*
 * Turns attribute and property texts into model colours, alignments, widths and border settings,
 * and splits media lists. Text that cannot be read gives nothing, a zero colour or a Nil width,
 * and the importers for a single border check that result before they call a setter, so bad text
 * leaves the earlier setting in place. The shorthand importers split their text with
 * SplitShorthand and hand the parts to ApplyFourSides, which picks a part for each side and passes
 * it to the reader for one border. No state is kept between calls.
 */
#include "formats/html/css/attribute_values.h"

#include <algorithm>

#include "base/rounding.h"
#include "base/utf.h"
#include "formats/html/css/css_length.h"
#include "model/core/number_parser.h"
#include "model/core/unit_converters.h"

namespace qw::html {

namespace {

// Covers the space and U+0009 to U+000D: tab, line feed, vertical tab, form feed and carriage
// return. A no-break space does not count.
bool IsAsciiWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// A style word without an entry, such as "groove", is reported as not found by
// FindBorderLineStyle.
struct BorderStyleEntry {
  std::u16string_view value;
  BorderLineStyle style;
};

// The border-style words in the order they are looked up.
constexpr BorderStyleEntry kBorderStyles[] = {
    {u"none", BorderLineStyle::Nil},      {u"dotted", BorderLineStyle::Dotted},
    {u"dashed", BorderLineStyle::Dashed}, {u"double", BorderLineStyle::Double},
    {u"inset", BorderLineStyle::Inset},   {u"outset", BorderLineStyle::Outset},
    {u"solid", BorderLineStyle::Single},
};

// Applies the parts of a four-sided shorthand: top, right, bottom, left.
template <typename Apply>
void ApplyFourSides(const std::vector<std::u16string>& parts, HtmlBordersProperties& borders,
                    Apply&& apply) {
  // The pointers borrow from parts, which the callers keep alive until the calls below have
  // returned, so no text is copied.
  const std::u16string* sides[4] = {};  // top, right, bottom, left
  switch (parts.size()) {
    case 1:
      sides[0] = sides[1] = sides[2] = sides[3] = &parts[0];
      break;
    case 2:
      // Two parts pair opposite sides: "1px 3px" gives top and bottom 1px, right and left 3px.
      sides[0] = sides[2] = &parts[0];
      sides[1] = sides[3] = &parts[1];
      break;
    case 3:
      // With three parts the left side has none of its own and shares that of the right.
      sides[0] = &parts[0];
      sides[1] = sides[3] = &parts[1];
      sides[2] = &parts[2];
      break;
    case 4:
      for (size_t i = 0; i < 4; ++i) sides[i] = &parts[i];
      break;
    default:
      // Five or more parts leave the borders as they were.
      return;
  }
  apply(*sides[0], borders.TopBorder());
  apply(*sides[1], borders.RightBorder());
  apply(*sides[2], borders.BottomBorder());
  apply(*sides[3], borders.LeftBorder());
}

}  // namespace

// ---- colours ----

std::optional<uint8_t> GetColor(std::u16string_view color_name, size_t start_index) {
  // Past the end there is no pair, which lets GetColorByRgb reject a text too short to reach its
  // blue part.
  if (start_index >= color_name.size()) return std::nullopt;
  // At the end of the text substr may yield a single character, and trimming may leave one too, so
  // "f " reads as 15 and not as 240.
  std::u16string_view pair = color_name.substr(start_index, 2);
  while (!pair.empty() && IsAsciiWhiteSpace(pair.front())) pair.remove_prefix(1);
  while (!pair.empty() && IsAsciiWhiteSpace(pair.back())) pair.remove_suffix(1);
  if (pair.empty()) return std::nullopt;
  int value = 0;
  for (const char16_t c : pair) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  // At most two digits get here, so the value is 255 at the highest and the cast loses nothing.
  return static_cast<uint8_t>(value);
}

// A colour that was read has the alpha byte 255, so it is never 0 and 0 can stand for failure:
// "000000" gives 0xFF000000, "ff8000" gives 0xFFFF8000.
AlphaColor GetColorByRgb(std::u16string_view color_name) {
  const std::optional<uint8_t> red = GetColor(color_name, 0);
  const std::optional<uint8_t> green = GetColor(color_name, 2);
  const std::optional<uint8_t> blue = GetColor(color_name, 4);
  if (!red || !green || !blue) return 0;
  return 0xFF000000u | (AlphaColor{*red} << 16) | (AlphaColor{*green} << 8) | *blue;
}

// Expects the text that follows "rgb(". A number counts once a comma or a closing parenthesis ends
// it, so "255, 0, 16)" gives 0xFFFF0010.
AlphaColor ParseRGB(std::u16string_view value) {
  std::vector<int32_t> numbers;
  std::u16string pending;
  for (const char16_t c : value) {
    if (IsAsciiWhiteSpace(c)) continue;
    if (c == u',' || c == u')') {
      // Percentages and other texts are not integers and are dropped.
      if (const std::optional<int32_t> number = TryParseInteger(pending))
        numbers.push_back(*number);
      pending.clear();
      // A fourth number settles the failure at once, which also keeps the list from growing with
      // the input.
      if (numbers.size() > 3) return 0;
    } else if (pending.size() < 16) {
      // Characters past the sixteenth are dropped to bound the buffer; an int32_t takes eleven at
      // most, sign included.
      pending += c;
    }
  }
  if (numbers.size() != 3) return 0;
  // Keeps the low eight bits instead of clamping: 300 becomes 44 and -1 becomes 255.
  const auto low_byte = [](int32_t v) { return static_cast<AlphaColor>(v) & 0xFFu; };
  return 0xFF000000u | (low_byte(numbers[0]) << 16) | (low_byte(numbers[1]) << 8) |
         low_byte(numbers[2]);
}

AlphaColor GetColorByName(std::u16string_view value) {
  // Only names: the model's parser also reads numbers, which are not names.
  if (value.empty() || value.front() == u'#' || StartsWithIgnoringAsciiCase(value, u"rgb("))
    return 0;
  if (std::any_of(value.begin(), value.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
    return 0;
  return ParseColorValue(value);
}

AlphaColor GetColorValue(std::u16string_view value) {
  if (!value.empty() && value.front() == u'#') {
    const std::u16string_view digits = value.substr(1);
    if (digits.size() == 6) return GetColorByRgb(digits);
    if (digits.size() == 3) {
      // Each digit is doubled, so "#f80" is read as "ff8800".
      const std::u16string doubled{digits[0], digits[0], digits[1],
                                   digits[1], digits[2], digits[2]};
      return GetColorByRgb(doubled);
    }
    // The leading # makes GetColorByName return 0, so a # text of another length is no colour.
    return GetColorByName(value);
  }
  if (value.size() == 6) {
    // A six-letter name such as "orange" gets here too; it is not hexadecimal, yields 0 and goes
    // on to the name lookup.
    if (const AlphaColor color = GetColorByRgb(value)) return color;
  }
  if (StartsWithIgnoringAsciiCase(value, u"rgb(")) {
    if (const AlphaColor color = ParseRGB(value.substr(4))) return color;
  }
  return GetColorByName(value);
}

// Hands the text on without the checks of GetColorByName, so numbers reach the model's parser as
// well.
AlphaColor ImportColor(std::u16string_view value) { return ParseColorValue(value); }

// ---- alignments ----

std::optional<ParagraphAlignment> ReadParagraphAlignment(std::u16string_view value) {
  if (EqualsIgnoringAsciiCase(value, u"left")) return ParagraphAlignment::Left;
  if (EqualsIgnoringAsciiCase(value, u"right")) return ParagraphAlignment::Right;
  if (EqualsIgnoringAsciiCase(value, u"center")) return ParagraphAlignment::Center;
  if (EqualsIgnoringAsciiCase(value, u"justify")) return ParagraphAlignment::Justify;
  return std::nullopt;
}

// "top", an empty text and unknown words give Top alike, so the caller cannot tell them apart.
VerticalAlignment ReadVerticalAlignment(std::u16string_view value) {
  if (EqualsIgnoringAsciiCase(value, u"middle")) return VerticalAlignment::Center;
  if (EqualsIgnoringAsciiCase(value, u"bottom")) return VerticalAlignment::Bottom;
  return VerticalAlignment::Top;
}

// "justify" maps to Distribute for a table row. An unknown word gives nothing, which leaves the
// choice to the caller.
std::optional<RichEditTableRowAlignment> ImportAlignment(std::u16string_view value) {
  if (EqualsIgnoringAsciiCase(value, u"left")) return RichEditTableRowAlignment::Left;
  if (EqualsIgnoringAsciiCase(value, u"right")) return RichEditTableRowAlignment::Right;
  if (EqualsIgnoringAsciiCase(value, u"center")) return RichEditTableRowAlignment::Center;
  if (EqualsIgnoringAsciiCase(value, u"justify")) return RichEditTableRowAlignment::Distribute;
  return std::nullopt;
}

// ---- widths ----

WidthUnitInfo ConvertPixelsValueToWidthUnitInfo(const DocumentModelUnitConverter& units,
                                                std::u16string_view value) {
  std::u16string text(value);
  // A bare integer gets its unit before parsing: "12" becomes "12px". A text that is not an
  // integer is parsed as written.
  if (TryParseInteger(text)) text += u"px";
  const LengthValueParser parser(text, units.ScreenDpi());
  WidthUnitInfo result;
  // The result returned here still has the type Nil, which ImportBorderWidth takes as no width.
  if (!parser.Success() || !parser.IsValidNumber()) return result;
  if (parser.IsRelativeUnit()) {
    result.type = WidthUnitType::FiftiethsOfPercent;
    // Fifty units make one percent, so 40 becomes 2000; a negative value ends at 0.
    result.value =
        std::max(0, RoundHalfEvenToInt32(static_cast<double>(parser.PointsValue()) * 50));
  } else {
    result.type = WidthUnitType::ModelUnits;
    result.value =
        std::max(0, RoundHalfEvenToInt32(units.PointsToModelUnitsF(parser.PointsValue())));
  }
  return result;
}

WidthUnitInfo ImportBorderWidthCore(const DocumentModelUnitConverter& units,
                                    std::u16string_view value) {
  // These comparisons heed case, so "Thin" goes to the length parser like other text.
  if (value == u"thin") return ConvertPixelsValueToWidthUnitInfo(units, u"2px");
  if (value == u"medium") return ConvertPixelsValueToWidthUnitInfo(units, u"4px");
  if (value == u"thick") return ConvertPixelsValueToWidthUnitInfo(units, u"6px");
  return ConvertPixelsValueToWidthUnitInfo(units, value);
}

// ---- borders ----

std::optional<BorderLineStyle> FindBorderLineStyle(std::u16string_view value) {
  if (value.empty()) return std::nullopt;
  for (const BorderStyleEntry& entry : kBorderStyles)
    if (EqualsIgnoringAsciiCase(value, entry.value)) return entry.style;
  return std::nullopt;
}

void ImportBorderLineStyle(std::u16string_view value, HtmlBorderProperty& border) {
  if (const std::optional<BorderLineStyle> style = FindBorderLineStyle(value))
    border.SetLineStyle(*style);
}

void ImportBorderWidth(const DocumentModelUnitConverter& units, std::u16string_view value,
                       HtmlBorderProperty& border) {
  const WidthUnitInfo width = ImportBorderWidthCore(units, value);
  // The type tells a length from other text. A width of 0 whose type is not Nil is still set.
  if (width.type != WidthUnitType::Nil) border.SetWidth(width.value);
}

void ImportBorderColor(std::u16string_view value, HtmlBorderProperty& border) {
  // 0 stands for no colour, so an unreadable word leaves the border's colour alone.
  if (const AlphaColor color = ImportColor(value)) border.SetColor(color);
}

std::u16string CollapseSpacePairs(std::u16string_view value) {
  std::u16string single;
  single.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    single += value[i];
    // Skips the second space of a pair and goes on after it, so a run of three spaces becomes two,
    // and so does a run of four.
    if (value[i] == u' ' && i + 1 < value.size() && value[i + 1] == u' ') ++i;
  }
  return single;
}

std::vector<std::u16string> SplitShorthand(std::u16string_view value) {
  const std::u16string single = CollapseSpacePairs(value);
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (true) {
    const size_t space = single.find(u' ', start);
    // Without a further space the count exceeds what remains, and substr stops at the end. An
    // empty value gives one empty part, and three spaces in a row leave an empty part between two
    // words.
    parts.push_back(single.substr(start, space - start));
    if (space == std::u16string::npos) break;
    start = space + 1;
  }
  return parts;
}

void ImportBordersLineStyles(std::u16string_view value, HtmlBordersProperties& borders) {
  if (value.empty()) return;
  // "solid dotted" sets top and bottom to Single, right and left to Dotted. A part that names no
  // style skips just the sides it stands for.
  ApplyFourSides(SplitShorthand(value), borders,
                 [](const std::u16string& part, HtmlBorderProperty& border) {
                   ImportBorderLineStyle(part, border);
                 });
}

void ImportBordersColors(std::u16string_view value, HtmlBordersProperties& borders) {
  if (value.empty()) return;
  const std::vector<std::u16string> parts = SplitShorthand(value);
  if (parts.size() == 1) {
    // One part: the whole value, spaces and all.
    const AlphaColor color = ImportColor(value);
    // The colour is parsed once for the four sides; an unreadable one leaves them unchanged.
    if (!color) return;
    for (HtmlBorderProperty* border : {&borders.TopBorder(), &borders.RightBorder(),
                                       &borders.BottomBorder(), &borders.LeftBorder()})
      border->SetColor(color);
    return;
  }
  ApplyFourSides(parts, borders, [](const std::u16string& part, HtmlBorderProperty& border) {
    ImportBorderColor(part, border);
  });
}

void ImportBordersWidths(const DocumentModelUnitConverter& units, std::u16string_view value,
                         HtmlBordersProperties& borders) {
  if (value.empty()) return;
  // A part that is not a length skips its own sides while the others are still set: "1px x 3px"
  // sets top and bottom.
  ApplyFourSides(SplitShorthand(value), borders,
                 [&units](const std::u16string& part, HtmlBorderProperty& border) {
                   ImportBorderWidth(units, part, border);
                 });
}

// ---- media ----

std::vector<std::u16string> ParseMediaAttribute(std::u16string_view value) {
  std::vector<std::u16string> media;
  std::u16string piece;
  // A moved-from string has no guaranteed content, so clear is what makes the next piece start
  // empty. Empty pieces, as in "print,,tv", are dropped.
  const auto finish = [&] {
    if (!piece.empty()) media.push_back(std::move(piece));
    piece.clear();
  };
  for (const char16_t c : value) {
    if (c == u',') {
      finish();
    } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
      // Spaces, digits and punctuation are left out without ending the piece: "screen and (color)"
      // gives "screenandcolor".
      piece += c;
    }
  }
  // The last piece has no comma after it to finish it.
  finish();
  return media;
}

}  // namespace qw::html
