/*
 * Turns UTF-16 document text into text fit for HTML and URLs, reads character references back, and
 * writes colours and sizes as CSS. Escaping of content and of attribute values shares one loop,
 * Encode, which a flag steers; the overloads that return a string only wrap the ones that append.
 * URL encoding goes through UTF-8 bytes and returns to UTF-16 as ASCII. StateBag keeps its entries
 * in a map whose comparer ignores ASCII case, so lookup, replacement and listing order all rest on
 * that one comparison.
 */
#include "formats/html/export/html_encoding.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/utf.h"
#include "formats/html/import/character_references.h"

namespace qw::html {

namespace {

// C0 controls an XML document cannot hold (tab, line feed and carriage return it can).
constexpr bool IsXmlForbiddenControl(char16_t c) {
  return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

void AppendAscii(std::u16string& out, std::string_view ascii) {
  // Going through unsigned char keeps a byte from 0x80 up from being sign-extended into 0xFFxx
  // where char is signed.
  for (char c : ascii) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

void AppendDecimalReference(std::u16string& out, uint32_t code) {
  // A 32-bit number has at most ten digits, so to_chars cannot run out of room and its error code
  // needs no check.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, code);
  out += u"&#";
  AppendAscii(out, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
  out.push_back(u';');
}

// Copies text[i] (and its low surrogate) unless XML cannot hold it; returns the units consumed.
size_t AppendSafeChar(std::u16string_view text, size_t i, std::u16string& out) {
  char16_t c = text[i];
  if (IsXmlForbiddenControl(c)) return 1;
  // The pair is consumed as a whole; taken one unit at a time, its low half would look unpaired on
  // the next round and become U+FFFD.
  if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    out.push_back(c);
    out.push_back(text[i + 1]);
    return 2;
  }
  if (IsSurrogate(c)) {
    out.push_back(u'\uFFFD');
    return 1;
  }
  out.push_back(c);
  return 1;
}

// Element content escapes also ">" and U+00A0..U+00FF; an attribute value only `"`, `&`, `<`.
void Encode(std::u16string_view text, bool content, std::u16string& out) {
  // The step differs by branch, but each branch moves i on by at least one unit, which ends the
  // loop.
  for (size_t i = 0; i < text.size();) {
    char16_t c = text[i];
    switch (c) {
      case u'"':
        out += u"&quot;";
        ++i;
        continue;
      case u'&':
        out += u"&amp;";
        ++i;
        continue;
      case u'<':
        out += u"&lt;";
        ++i;
        continue;
      default:
        break;
    }
    // These two cases hold for content only: U+00E9 becomes "&#233;" there, while in an attribute
    // value it is copied as it is.
    if (content && c == u'>') {
      out += u"&gt;";
      ++i;
    } else if (content && c >= 0xA0 && c <= 0xFF) {
      AppendDecimalReference(out, c);
      ++i;
    } else {
      i += AppendSafeChar(text, i, out);
    }
  }
}

}  // namespace

void EncodeHtmlText(std::u16string_view text, std::u16string& out) { Encode(text, true, out); }

std::u16string EncodeHtmlText(std::u16string_view text) {
  std::u16string out;
  // Five spare units are what one "&quot;" needs beyond the quote it replaces.
  out.reserve(text.size() + 5);
  EncodeHtmlText(text, out);
  return out;
}

void EncodeHtmlAttributeValue(std::u16string_view value, std::u16string& out) {
  Encode(value, false, out);
}

std::u16string EncodeHtmlAttributeValue(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size() + 5);
  EncodeHtmlAttributeValue(value, out);
  return out;
}

char32_t LookupHtmlEntity(std::u16string_view name) {
  if (name.empty() || name[0] == u'#') return 0;
  return GetSpecialSymbol(name, false);
}

namespace {

// The number of a numeric reference ("65", "x42"); false when it is not one or overflows.
bool ParseReferenceNumber(std::u16string_view digits, uint64_t& value) {
  int base = 10;
  if (!digits.empty() && (digits[0] == u'x' || digits[0] == u'X')) {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return false;
  value = 0;
  for (char16_t c : digits) {
    int digit = base == 16 ? HexDigit(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
    if (digit < 0) return false;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checking after each digit keeps the value within 32 bits before the next multiplication, so
    // a long run of digits cannot wrap the 64-bit number. "x42" gives 4 * 16 + 2 = 66. On failure
    // the output may hold a partial number.
    if (value > 0xFFFFFFFFull) return false;
  }
  return true;
}

}  // namespace

std::u16string DecodeHtmlText(std::u16string_view text) {
  if (text.find(u'&') == std::u16string_view::npos) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c != u'&') {
      out.push_back(c);
      ++i;
      continue;
    }
    // The search stops at the next ampersand too: in "a & b &lt;" the first one is plain text and
    // the second opens its own reference.
    size_t k = text.find_first_of(u";&", i + 1);
    if (k == std::u16string_view::npos || text[k] == u'&') {
      out.push_back(c);
      ++i;
      continue;
    }
    std::u16string_view entity = text.substr(i + 1, k - i - 1);
    // A lone "#" is not taken as a number; it fails the name lookup, so "&#;" stays as written.
    if (entity.size() > 1 && entity[0] == u'#') {
      uint64_t number = 0;
      if (!ParseReferenceNumber(entity.substr(1), number)) {
        // As the reader of this text always did: the ampersand stays, the "#" goes.
        out.push_back(u'&');
        // Only two characters are skipped, and the rest runs through the loop as plain text:
        // "&#1z;" gives "&1z;".
        i += 2;
        continue;
      }
      char32_t cp = static_cast<char32_t>(number);
      // The parser accepts any 32-bit number, so the range is settled here, before
      // AppendCodePoint.
      if (number == 0 || number > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
      AppendCodePoint(out, cp);
      i = k + 1;
      continue;
    }
    char32_t cp = LookupHtmlEntity(entity);
    if (cp != 0) {
      AppendCodePoint(out, cp);
    } else {
      // An unknown name is written back whole, with its ampersand and semicolon.
      out.push_back(u'&');
      out.append(entity);
      out.push_back(u';');
    }
    // Decoding goes on behind the reference, so a character just produced is not read again as the
    // start of another one.
    i = k + 1;
  }
  return out;
}

// The value must lie in 0..15; 10 gives "a".
char16_t HexDigitLower(int32_t value) {
  return static_cast<char16_t>(value < 10 ? u'0' + value : u'a' + (value - 10));
}

std::string PercentEncodeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    // Space and "%" pass through: spaces are left to EscapeUrlSpaces, and escapes already in a URL
    // are not escaped twice. U+00E9, in UTF-8 the bytes C3 A9, becomes "%c3%a9".
    if (b < 0x20 || b >= 0x7F) {
      out.push_back('%');
      out.push_back(static_cast<char>(HexDigitLower(b >> 4)));
      out.push_back(static_cast<char>(HexDigitLower(b & 0xF)));
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

std::u16string PercentEncodeNonAscii(std::u16string_view text) {
  return AsciiToUtf16(PercentEncodeBytes(Utf16ToUtf8(text)));
}

std::u16string EscapeUrlSpaces(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u' ')
      out += u"%20";
    else
      out.push_back(c);
  }
  return out;
}

std::u16string EncodeUrlPath(std::u16string_view url) {
  size_t query = url.find(u'?');
  // Without a "?" the position is npos and substr takes the whole text. "a b?c d" gives "a%20b?c
  // d".
  std::u16string out = EscapeUrlSpaces(PercentEncodeNonAscii(url.substr(0, query)));
  if (query != std::u16string_view::npos) out.append(url.substr(query));
  return out;
}

bool IsUncLikePath(std::u16string_view text) {
  auto slash = [](char16_t c) { return c == u'\\' || c == u'/'; };
  // Either slash counts, also mixed, but two slashes with nothing behind them are no path.
  return text.size() > 2 && slash(text[0]) && slash(text[1]);
}

bool IsUrlSafeChar(char16_t ch) {
  if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9'))
    return true;
  return std::u16string_view(u"!'()*-._").find(ch) != std::u16string_view::npos;
}

std::u16string ColorToCss(uint32_t argb) {
  // This value is tested before compositing, which would turn it into plain white.
  if (argb == 0x00FFFFFFu) return u"transparent";
  uint32_t a = argb >> 24;
  uint32_t r = (argb >> 16) & 0xFF;
  uint32_t g = (argb >> 8) & 0xFF;
  uint32_t b = argb & 0xFF;
  if (a != 255) {
    double alpha = a / 255.0;
    auto over_white = [alpha](uint32_t component) {
      // Black with alpha 128 gives 255 * (1 - 128/255) = 127 for each component, so "#7F7F7F".
      return static_cast<uint32_t>(std::nearbyint(component * alpha + 255.0 * (1.0 - alpha)));
    };
    r = over_white(r);
    g = over_white(g);
    b = over_white(b);
  }
  uint32_t rgb = (r << 16) | (g << 8) | b;
  if (rgb == 0 && a != 255) rgb = 0xFFFFFF;
  // Holds "#", six digits and the terminating null; the components stay within 255, so there are
  // never more digits.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06X", rgb);
  return AsciiToUtf16(buffer);
}

std::u16string FormatCssNumber(double value) {
  char buffer[32];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, static_cast<size_t>(result.ptr - buffer));
  // Negative zero is printed with its sign, which CSS text does not need.
  if (text == "-0") text = "0";
  return AsciiToUtf16(text);
}

namespace {

std::u16string_view CssUnitName(GraphicUnit unit) {
  switch (unit) {
    case GraphicUnit::Inch:
      return u"in";
    case GraphicUnit::Millimeter:
      return u"mm";
    case GraphicUnit::Pixel:
      return u"px";
    default:
      return u"pt";
  }
}

double UnitsPerInch(GraphicUnit unit) {
  switch (unit) {
    case GraphicUnit::Pixel:
    case GraphicUnit::Display:
      return 96.0;
    case GraphicUnit::Inch:
      return 1.0;
    case GraphicUnit::Document:
      return 300.0;
    case GraphicUnit::Millimeter:
      return 25.4;
    default:
      return 72.0;
  }
}

std::u16string IntegerText(double value) {
  char buffer[32];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(std::nearbyint(value)));
  return AsciiToUtf16(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

}  // namespace

std::u16string FontSizeToCss(float size, GraphicUnit unit) {
  std::u16string_view unit_name = CssUnitName(unit);
  // NaN and infinity have no integer to be cast to in IntegerText, so they count as 0.
  if (!std::isfinite(size)) size = 0;
  if (unit_name == u"px") return IntegerText(size) + u"px";
  // Rounds to tenths, halves away from zero: 10.46 becomes 104.6, plus 0.5 and truncated 105, so
  // 10.5.
  float scaled = size / 0.1f;
  float rounded = std::trunc(scaled + (scaled < 0 ? -0.5f : 0.5f)) * 0.1f;
  return FormatCssNumber(static_cast<double>(rounded)) + std::u16string(unit_name);
}

std::u16string LayoutSizeToCssPixels(float size, GraphicUnit unit) {
  if (!std::isfinite(size)) size = 0;
  // Goes through inches at 96 pixels each: 12 points are 12 * 96 / 72 = 16 pixels.
  return IntegerText(static_cast<double>(size) * 96.0 / UnitsPerInch(unit)) + u"px";
}

bool StateBag::LessIgnoringCase::operator()(std::u16string_view a, std::u16string_view b) const {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t ca = AsciiLower(a[i]);
    char16_t cb = AsciiLower(b[i]);
    if (ca != cb) return ca < cb;
  }
  // With one key a prefix of the other, the shorter comes first. Keys that differ only in case
  // compare equal, so the map holds one entry for them.
  return a.size() < b.size();
}

std::u16string StateBag::GetItem(std::u16string_view key) const {
  auto it = items_.find(key);
  // A missing key and an entry without a value both read as empty text; Find tells them apart.
  return it == items_.end() || !it->second ? std::u16string() : *it->second;
}

void StateBag::SetItem(std::u16string_view key, std::u16string_view value) {
  // Removing first lets the new spelling of the key replace the old one, whereas Put keeps the
  // spelling stored first.
  Remove(key);
  if (!value.empty()) items_.emplace(std::u16string(key), std::u16string(value));
}

void StateBag::Put(std::u16string_view key, std::optional<std::u16string> value) {
  auto it = items_.find(key);
  if (it != items_.end())
    it->second = std::move(value);
  else
    items_.emplace(std::u16string(key), std::move(value));
}

const std::optional<std::u16string>* StateBag::Find(std::u16string_view key) const {
  auto it = items_.find(key);
  // The pointer stays good while other entries come and go, until this entry is removed or the bag
  // cleared.
  return it == items_.end() ? nullptr : &it->second;
}

void StateBag::Remove(std::u16string_view key) {
  auto it = items_.find(key);
  if (it != items_.end()) items_.erase(it);
}

bool StateBag::Contains(std::u16string_view key) const { return items_.find(key) != items_.end(); }

// The keys are copies, so a caller may change the bag while going through them.
std::vector<std::u16string> StateBag::Keys() const {
  std::vector<std::u16string> keys;
  keys.reserve(items_.size());
  for (const auto& [key, value] : items_) keys.push_back(key);
  return keys;
}

}  // namespace qw::html
