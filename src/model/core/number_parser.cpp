/*
 * Turns text from documents into integers, colours and lengths with units. The integer readers
 * share one conversion, and hexadecimal colours go through it too, two digits at a time. A length
 * is first split into number text and unit text, then its unit is looked up in a small table, and
 * last a unit object is built, whose constructor checks the range and drops the fraction for some
 * units. The plain parsers report failure by their result, while unknown units and values out of
 * range throw. The functions share only constant tables, so calls need no particular order.
 */
#include "model/core/number_parser.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "base/exception.h"
#include "base/float_text.h"
#include "base/rounding.h"
#include "base/utf.h"

namespace qw {
namespace {

// Tab, line feed, vertical tab, form feed, carriage return and the space. Wider Unicode blanks
// such as U+00A0 do not count, so a number next to one fails to parse.
constexpr bool IsWhite(char16_t c) { return (c >= 9 && c <= 13) || c == 32; }

// The integer conversion shared by every parser: optional sign, then decimal digits, or "$" or
// "0x" and hexadecimal digits. Decimal values must fit the signed type; hexadecimal ones may use
// the full unsigned range (their bit pattern is the value).
template <typename T>
[[nodiscard]] std::optional<T> ParseIntegerText(std::u16string_view text) {
  using U = std::make_unsigned_t<T>;
  size_t i = 0;
  bool negative = false;
  // At most one sign is taken, and it stands before any hexadecimal prefix: "-$10" gives -16,
  // while "$-10" and "--5" fail at the digit loop.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  bool hex = false;
  if (i < text.size() && text[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' &&
             (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Catches text with no digits left: nothing at all, a lone sign, or a prefix such as "$" or
  // "0x". Without it these would read as 0. A plain "0" does not get here empty, because the "0x"
  // test needs a second character.
  if (i == text.size()) return std::nullopt;
  const U base = hex ? 16 : 10;
  // The negative side reaches one further than the positive one: for 32 bits the limit is
  // 2147483647, or 2147483648 after a minus. Hexadecimal text may reach 4294967295.
  const U limit = hex ? std::numeric_limits<U>::max()
                      : static_cast<U>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
  U magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit =
        hex ? HexDigit(text[i]) : (text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0' : -1);
    if (digit < 0) return std::nullopt;
    // Tests before multiplying, since an unsigned product would wrap silently. With limit
    // 2147483647 and 214748364 read so far, a next digit 7 gives (2147483647-7)/10 = 214748364 and
    // passes; a digit 8 gives 214748363 and fails. The subtraction cannot go below zero, because a
    // digit is at most 15.
    if (magnitude > (limit - static_cast<U>(digit)) / base) return std::nullopt;
    magnitude = magnitude * base + static_cast<U>(digit);
  }
  // Two's complement through the unsigned type: well defined for every value, including the
  // most negative one.
  return static_cast<T>(negative ? U{0} - magnitude : magnitude);
}

// Trims first and converts after, because the shared conversion accepts no blanks. Styles other
// than the two white-space ones and the hexadecimal one are not looked at.
template <typename T>
[[nodiscard]] std::optional<T> ParseWithStyles(std::u16string_view text, NumberStyles styles) {
  if (styles.Contains(NumberStyle::AllowLeadingWhite))
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  if (styles.Contains(NumberStyle::AllowTrailingWhite))
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  // In hexadecimal mode a "$" is put in front to force base 16. As signs and prefixes are
  // recognised only before the "$", text such as "-5" or "0x5" then fails, and empty text becomes
  // a lone "$", which fails as well.
  if (!styles.Contains(NumberStyle::AllowHexSpecifier)) return ParseIntegerText<T>(text);
  std::u16string prefixed = u"$";
  prefixed += text;
  return ParseIntegerText<T>(std::u16string_view(prefixed));
}

// One hex pair of a colour. " 0" converts to 0 but is not "00", and the colour then fails: that
// is how stored documents have always been read.
[[nodiscard]] std::optional<uint32_t> ReadHexPair(std::u16string_view pair) {
  // Blanks are allowed on both sides, so a pair like " 5" counts as 5; only a zero has to be
  // written with both digits.
  const NumberStyles styles{NumberStyle::AllowLeadingWhite, NumberStyle::AllowTrailingWhite,
                            NumberStyle::AllowHexSpecifier};
  const std::optional<int32_t> v = TryParseIntegerWithStyles(pair, styles);
  if (!v || (*v == 0 && pair != u"00")) return std::nullopt;
  return static_cast<uint32_t>(*v) & 0xFF;
}

// Reads the pairs in order (most significant first); 0 when any pair fails.
AlphaColor ReadHexColor(std::u16string_view digits, bool opaque) {
  // The starting 0xFF is pushed up eight bits by each pair, so after three pairs it sits in the
  // alpha byte: "ff8000" goes 0xFFFF, 0xFFFF80, 0xFFFF8000. With four pairs the first one is the
  // alpha, so the start must be 0. Callers pass six digits with opaque set and eight without.
  uint32_t color = opaque ? 0xFF : 0;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    const std::optional<uint32_t> component = ReadHexPair(digits.substr(i, 2));
    if (!component) return 0;
    color = (color << 8) | *component;
  }
  return color;
}

// The colour is stored without alpha; the lookup adds it.
struct NamedColor {
  const char16_t* name;
  uint32_t rgb;
};

// The web colour names (CSS Color Module level 4).
constexpr NamedColor kWebColors[] = {
    {u"aliceblue", 0xF0F8FF},
    {u"antiquewhite", 0xFAEBD7},
    {u"aqua", 0x00FFFF},
    {u"aquamarine", 0x7FFFD4},
    {u"azure", 0xF0FFFF},
    {u"beige", 0xF5F5DC},
    {u"bisque", 0xFFE4C4},
    {u"black", 0x000000},
    {u"blanchedalmond", 0xFFEBCD},
    {u"blue", 0x0000FF},
    {u"blueviolet", 0x8A2BE2},
    {u"brown", 0xA52A2A},
    {u"burlywood", 0xDEB887},
    {u"cadetblue", 0x5F9EA0},
    {u"chartreuse", 0x7FFF00},
    {u"chocolate", 0xD2691E},
    {u"coral", 0xFF7F50},
    {u"cornflowerblue", 0x6495ED},
    {u"cornsilk", 0xFFF8DC},
    {u"crimson", 0xDC143C},
    {u"cyan", 0x00FFFF},
    {u"darkblue", 0x00008B},
    {u"darkcyan", 0x008B8B},
    {u"darkgoldenrod", 0xB8860B},
    {u"darkgray", 0xA9A9A9},
    {u"darkgreen", 0x006400},
    {u"darkgrey", 0xA9A9A9},
    {u"darkkhaki", 0xBDB76B},
    {u"darkmagenta", 0x8B008B},
    {u"darkolivegreen", 0x556B2F},
    {u"darkorange", 0xFF8C00},
    {u"darkorchid", 0x9932CC},
    {u"darkred", 0x8B0000},
    {u"darksalmon", 0xE9967A},
    {u"darkseagreen", 0x8FBC8F},
    {u"darkslateblue", 0x483D8B},
    {u"darkslategray", 0x2F4F4F},
    {u"darkslategrey", 0x2F4F4F},
    {u"darkturquoise", 0x00CED1},
    {u"darkviolet", 0x9400D3},
    {u"deeppink", 0xFF1493},
    {u"deepskyblue", 0x00BFFF},
    {u"dimgray", 0x696969},
    {u"dimgrey", 0x696969},
    {u"dodgerblue", 0x1E90FF},
    {u"firebrick", 0xB22222},
    {u"floralwhite", 0xFFFAF0},
    {u"forestgreen", 0x228B22},
    {u"fuchsia", 0xFF00FF},
    {u"gainsboro", 0xDCDCDC},
    {u"ghostwhite", 0xF8F8FF},
    {u"gold", 0xFFD700},
    {u"goldenrod", 0xDAA520},
    {u"gray", 0x808080},
    {u"green", 0x008000},
    {u"greenyellow", 0xADFF2F},
    {u"grey", 0x808080},
    {u"honeydew", 0xF0FFF0},
    {u"hotpink", 0xFF69B4},
    {u"indianred", 0xCD5C5C},
    {u"indigo", 0x4B0082},
    {u"ivory", 0xFFFFF0},
    {u"khaki", 0xF0E68C},
    {u"lavender", 0xE6E6FA},
    {u"lavenderblush", 0xFFF0F5},
    {u"lawngreen", 0x7CFC00},
    {u"lemonchiffon", 0xFFFACD},
    {u"lightblue", 0xADD8E6},
    {u"lightcoral", 0xF08080},
    {u"lightcyan", 0xE0FFFF},
    {u"lightgoldenrodyellow", 0xFAFAD2},
    {u"lightgray", 0xD3D3D3},
    {u"lightgreen", 0x90EE90},
    {u"lightgrey", 0xD3D3D3},
    {u"lightpink", 0xFFB6C1},
    {u"lightsalmon", 0xFFA07A},
    {u"lightseagreen", 0x20B2AA},
    {u"lightskyblue", 0x87CEFA},
    {u"lightslategray", 0x778899},
    {u"lightslategrey", 0x778899},
    {u"lightsteelblue", 0xB0C4DE},
    {u"lightyellow", 0xFFFFE0},
    {u"lime", 0x00FF00},
    {u"limegreen", 0x32CD32},
    {u"linen", 0xFAF0E6},
    {u"magenta", 0xFF00FF},
    {u"maroon", 0x800000},
    {u"mediumaquamarine", 0x66CDAA},
    {u"mediumblue", 0x0000CD},
    {u"mediumorchid", 0xBA55D3},
    {u"mediumpurple", 0x9370DB},
    {u"mediumseagreen", 0x3CB371},
    {u"mediumslateblue", 0x7B68EE},
    {u"mediumspringgreen", 0x00FA9A},
    {u"mediumturquoise", 0x48D1CC},
    {u"mediumvioletred", 0xC71585},
    {u"midnightblue", 0x191970},
    {u"mintcream", 0xF5FFFA},
    {u"mistyrose", 0xFFE4E1},
    {u"moccasin", 0xFFE4B5},
    {u"navajowhite", 0xFFDEAD},
    {u"navy", 0x000080},
    {u"oldlace", 0xFDF5E6},
    {u"olive", 0x808000},
    {u"olivedrab", 0x6B8E23},
    {u"orange", 0xFFA500},
    {u"orangered", 0xFF4500},
    {u"orchid", 0xDA70D6},
    {u"palegoldenrod", 0xEEE8AA},
    {u"palegreen", 0x98FB98},
    {u"paleturquoise", 0xAFEEEE},
    {u"palevioletred", 0xDB7093},
    {u"papayawhip", 0xFFEFD5},
    {u"peachpuff", 0xFFDAB9},
    {u"peru", 0xCD853F},
    {u"pink", 0xFFC0CB},
    {u"plum", 0xDDA0DD},
    {u"powderblue", 0xB0E0E6},
    {u"purple", 0x800080},
    {u"rebeccapurple", 0x663399},
    {u"red", 0xFF0000},
    {u"rosybrown", 0xBC8F8F},
    {u"royalblue", 0x4169E1},
    {u"saddlebrown", 0x8B4513},
    {u"salmon", 0xFA8072},
    {u"sandybrown", 0xF4A460},
    {u"seagreen", 0x2E8B57},
    {u"seashell", 0xFFF5EE},
    {u"sienna", 0xA0522D},
    {u"silver", 0xC0C0C0},
    {u"skyblue", 0x87CEEB},
    {u"slateblue", 0x6A5ACD},
    {u"slategray", 0x708090},
    {u"slategrey", 0x708090},
    {u"snow", 0xFFFAFA},
    {u"springgreen", 0x00FF7F},
    {u"steelblue", 0x4682B4},
    {u"tan", 0xD2B48C},
    {u"teal", 0x008080},
    {u"thistle", 0xD8BFD8},
    {u"tomato", 0xFF6347},
    {u"turquoise", 0x40E0D0},
    {u"violet", 0xEE82EE},
    {u"wheat", 0xF5DEB3},
    {u"white", 0xFFFFFF},
    {u"whitesmoke", 0xF5F5F5},
    {u"yellow", 0xFFFF00},
    {u"yellowgreen", 0x9ACD32},
};

// The added alpha keeps a found colour apart from the failure result: "black" gives 0xFF000000,
// not 0. The names are compared one by one, so the table's order does not matter for correctness.
AlphaColor LookUpColorName(std::u16string_view name) {
  for (const NamedColor& color : kWebColors)
    if (EqualsIgnoringAsciiCase(name, color.name)) return 0xFF000000u | color.rgb;
  return 0;
}

// Takes what follows "rgb(". White space is dropped wherever it stands, and each comma or closing
// parenthesis ends a number. "10, 20, 30)" gives 0xFF0A141E.
AlphaColor ParseRgbFunction(std::u16string_view args) {
  int32_t components[3] = {};
  int count = 0;
  std::u16string number;
  for (char16_t c : args) {
    if (c == u',' || c == u')') {
      // A piece that does not parse as an integer is not counted, so "50%" leaves the count short
      // and the colour fails.
      if (const std::optional<int32_t> v = TryParseInteger(number)) {
        // Counting goes on past three so that a fourth number makes the final test fail, while
        // this check keeps the write inside the array.
        if (count < 3) components[count] = *v;
        ++count;
      }
      number.clear();
    } else if (!IsWhite(c)) {
      number.push_back(c);
    }
  }
  // A last number with no comma or parenthesis after it was never counted, so "1,2,3" ends with a
  // count of 2 and gives 0.
  if (count != 3) return 0;
  // Components keep their low eight bits instead of being clamped: 300 becomes 44 and -1 becomes
  // 255. The full alpha makes any successful result nonzero, which the caller relies on.
  return 0xFF000000u | (static_cast<uint32_t>(components[0] & 0xFF) << 16) |
         (static_cast<uint32_t>(components[1] & 0xFF) << 8) |
         static_cast<uint32_t>(components[2] & 0xFF);
}

}  // namespace

std::optional<int32_t> TryParseInteger(std::u16string_view text) {
  return ParseIntegerText<int32_t>(text);
}
std::optional<int64_t> TryParseInt64(std::u16string_view text) {
  return ParseIntegerText<int64_t>(text);
}
std::optional<int32_t> TryParseIntegerWithStyles(std::u16string_view text, NumberStyles styles) {
  return ParseWithStyles<int32_t>(text, styles);
}
std::optional<int64_t> TryParseInt64WithStyles(std::u16string_view text, NumberStyles styles) {
  return ParseWithStyles<int64_t>(text, styles);
}
std::optional<double> TryParseDouble(std::u16string_view text, NumberStyles) {
  return TryParseFloat(text);
}
// File text: the culture's decimal separator must not change what a document reads as.
std::optional<float> TryParseSingle(std::u16string_view text, NumberStyles) {
  return TryParseSingleFloat(text);
}

// Tries the forms from the most specific to the least: "#" forms, six bare hexadecimal digits,
// "rgb(" and last the names. Since 0 means failure, a later form is tried only when the earlier
// one gave 0.
AlphaColor ParseColorValue(std::u16string_view text) {
  if (!text.empty() && text.front() == u'#') {
    const std::u16string_view digits = text.substr(1);
    std::u16string doubled;
    switch (digits.size()) {
      case 3:
      case 4:
        // Each short digit stands for a pair of the same digit: "#f80" becomes "ff8800". With four
        // digits the first is the alpha, so "#8f00" reads as 0x88FF0000.
        for (char16_t c : digits) doubled.append(2, c);
        return ReadHexColor(doubled, digits.size() == 3);
      case 6:
        return ReadHexColor(digits, true);
      case 8:
        return ReadHexColor(digits, false);
      default:
        // The table's names have no "#", so any other digit count ends as 0.
        return LookUpColorName(text);
    }
  }
  // Six-letter names such as "orange" come through here too. Their first bad pair gives 0 and they
  // go on to the name lookup. A valid value cannot be mistaken for failure, as even "000000" gets
  // full alpha.
  if (text.size() == 6)
    if (AlphaColor color = ReadHexColor(text, true); color != 0) return color;
  // The length test also protects substr(4), which throws when the text is shorter than four
  // characters.
  if (text.size() >= 4 && EqualsIgnoringAsciiCase(text.substr(0, 4), u"rgb("))
    if (AlphaColor color = ParseRgbFunction(text.substr(4)); color != 0) return color;
  return LookUpColorName(text);
}

// Numbers compare exactly, with no tolerance. The validity flag keeps a parsed 0 without a unit
// different from the empty value.
bool operator==(const ValueInfo& a, const ValueInfo& b) {
  return EqualsIgnoringAsciiCase(a.unit, b.unit) && a.value == b.value &&
         a.is_valid_number == b.is_valid_number;
}

// Searches from the end, so a digit or full stop inside the unit part would move the split. In
// "12.5pt" the last match is the 5 at index 3, giving "12.5" and "pt". Blanks are kept: "12 pt"
// gives the unit " pt", which the unit lookup does not know.
StringValueParser::SplitResult StringValueParser::SplitUnit(std::u16string_view text) {
  const size_t last = text.find_last_of(u"0123456789.");
  if (last == std::u16string_view::npos) return {u"", std::u16string(text)};
  return {std::u16string(text.substr(0, last + 1)), std::u16string(text.substr(last + 1))};
}

ValueInfo StringValueParser::ParseValueInfo(std::u16string_view text) {
  if (text.empty()) return {};
  SplitResult split = SplitUnit(text);
  const std::optional<double> value = TryParseDouble(split.value, {});
  // The number text is dropped here and only the unit survives, so "a1px" ends as an invalid
  // number with unit "px".
  if (!value) return ValueInfo(std::move(split.unit));
  return ValueInfo(static_cast<float>(*value), std::move(split.unit));
}

namespace {

struct UnitName {
  const char16_t* name;
  UnitType type;
};

// The order matters: VML accepts only the leading entries, so a unit VML must not accept belongs
// after "cm".
constexpr UnitName kCssUnits[] = {
    {u"px", UnitType::Pixel},  {u"pt", UnitType::Point},      {u"pc", UnitType::Pica},
    {u"in", UnitType::Inch},   {u"mm", UnitType::Millimeter}, {u"cm", UnitType::Centimeter},
    {u"%", UnitType::Percent}, {u"em", UnitType::Em},         {u"ex", UnitType::Ex}};

// The code of `unit` among the first `count` entries of the table; throws for anything else.
UnitType LookUpUnit(std::u16string_view unit, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (EqualsIgnoringAsciiCase(unit, kCssUnits[i].name)) return kCssUnits[i].type;
  ThrowArgumentException(u"UnitType", unit);
}

constexpr size_t kVmlUnitCount = 6;  // px to cm
// The Single bounds of the 32-bit range (2147483648 is what -2^31's magnitude widens to).
constexpr float kMinInt32F = -2147483648.0f;
constexpr float kMaxInt32F = 2147483648.0f;

// Used both when a value is built and when it is written, so the two agree on which units have no
// fraction.
bool KeepsIntegerPart(UnitType type) {
  return type == UnitType::Pixel || type == UnitType::VmlDefault;
}

}  // namespace

// Truncation goes toward zero: 12.9 pixels become 12 and -12.9 become -12. SetValue does not
// repeat this, so a pixel value set later can hold a fraction.
UnitBase::UnitBase(float value, UnitType type)
    : value_(KeepsIntegerPart(type) ? std::trunc(value) : value), type_(type) {}

UnitBase::UnitBase(float value, UnitType type, float min_value, float max_value)
    : UnitBase(value, type) {
  // Checks the value as passed in, not the truncated one: 32767.5 pixels against a maximum of
  // 32767 throws, although 32767 would be stored. The negated form also rejects NaN, for which
  // both comparisons are false.
  if (!(value >= min_value && value <= max_value)) ThrowInternalException();
}

// The argument's type picks the range: Unit(5000) lands here and throws, while Unit(5000.0f) uses
// the overload below and is accepted.
Unit::Unit(int32_t value) : Unit(static_cast<float>(value), UnitType::Pixel, -32768, 2047) {}
Unit::Unit(float value) : Unit(value, UnitType::Pixel, -32768, 32767) {}
// Copies the object the parser built; the temporary is freed at the end of the expression. The
// parser uses the constructors taking a value and a type, so the two do not call each other
// endlessly.
Unit::Unit(std::u16string_view text) : Unit(*StringUnitValueParser::GetUnit(text)) {}

RotationUnit::RotationUnit(std::u16string_view text)
    : RotationUnit(*StringUnitValueParser::GetRotationUnitType(text, kMinInt32F, kMaxInt32F)) {}

// This overload checks the range, unlike the two-argument constructors of the other unit classes.
VmlUnit::VmlUnit(float value, UnitType type) : VmlUnit(value, type, kMinInt32F, kMaxInt32F) {}
VmlUnit::VmlUnit(std::u16string_view text)
    : VmlUnit(*StringUnitValueParser::GetVmlUnitType(text, kMinInt32F, kMaxInt32F)) {}

std::u16string_view VmlUnit::GetSuffix() const {
  // By the unit's ordinal, from none up to centimetres; the other units have no suffix.
  static constexpr std::u16string_view kSuffixes[] = {u"",   u"px", u"pt", u"pc",
                                                      u"in", u"mm", u"cm"};
  // Relies on the enumerator values 1 to 6 for pixel to centimetre; renumbering them would pick
  // wrong suffixes. The VML default is 12, past the table, and gets an empty suffix.
  const auto index = static_cast<size_t>(Type());
  return index < std::size(kSuffixes) ? kSuffixes[index] : std::u16string_view(u"");
}

std::u16string VmlUnit::ToString() const {
  std::u16string text;
  // Truncates again because SetValue may have stored a fraction.
  if (KeepsIntegerPart(Type())) {
    text = AsciiToUtf16(std::to_string(Trunc(Value())));
  } else {
    // The general form with 15 significant digits of the value widened to double, as other
    // writers of these files print it, so 0.1 reads "0.100000001490116".
    text = FloatToText(static_cast<double>(Value()));
  }
  text += GetSuffix();
  return text;
}

std::unique_ptr<Unit> StringUnitValueParser::GetUnit(std::u16string_view text, float min_value,
                                                     float max_value) {
  const ValueInfo info = StringValueParser::ParseValueInfo(text);
  // Comes before the unit lookup, so words such as "auto" give 0 pixels instead of throwing for an
  // unknown unit. This zero is not checked against the given range.
  if (!info.is_valid_number) return std::make_unique<Unit>(0.0f, UnitType::Pixel);
  const UnitType type =
      info.unit.empty() ? UnitType::Pixel : LookUpUnit(info.unit, std::size(kCssUnits));
  return std::make_unique<Unit>(info.value, type, min_value, max_value);
}

// The value is kept as written, with no scaling: "65536fd" stores 65536 and only the type tells
// that it is fixed-point.
std::unique_ptr<RotationUnit> StringUnitValueParser::GetRotationUnitType(std::u16string_view text,
                                                                         float min_value,
                                                                         float max_value) {
  const ValueInfo info = StringValueParser::ParseValueInfo(text);
  if (!info.is_valid_number) return std::make_unique<RotationUnit>(0.0f, UnitType::RotationDefault);
  UnitType type = UnitType::RotationDefault;
  if (!info.unit.empty()) {
    if (!EqualsIgnoringAsciiCase(info.unit, u"fd")) ThrowArgumentException(u"UnitType", info.unit);
    type = UnitType::FixedPointDegrees;
  }
  return std::make_unique<RotationUnit>(info.value, type, min_value, max_value);
}

std::unique_ptr<VmlUnit> StringUnitValueParser::GetVmlUnitType(std::u16string_view text,
                                                               float min_value, float max_value) {
  const ValueInfo info = StringValueParser::ParseValueInfo(text);
  if (!info.is_valid_number) return std::make_unique<VmlUnit>(0.0f, UnitType::VmlDefault);
  // Only the first six table entries are offered, so "50%" or "2em", fine for CSS lengths, throws
  // here. A bare number takes the VML default, not pixels, and is therefore written back without a
  // suffix.
  const UnitType type =
      info.unit.empty() ? UnitType::VmlDefault : LookUpUnit(info.unit, kVmlUnitCount);
  return std::make_unique<VmlUnit>(info.value, type, min_value, max_value);
}

}  // namespace qw
