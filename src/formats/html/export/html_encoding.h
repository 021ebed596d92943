// Escaping of HTML text and attribute values, URL percent-encoding, the CSS texts of colours and
// sizes, and the case-insensitive property bag the writer's elements keep their attributes in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qw::html {

// Units a size is given in when it is turned into CSS text.
enum class GraphicUnit : uint8_t { World, Display, Pixel, Point, Inch, Document, Millimeter };

// Element content: `"`, `&`, `<`, `>` become named references and U+00A0..U+00FF numeric ones.
// Characters an XML document cannot hold (C0 controls other than tab, line feed and carriage
// return) are dropped and an unpaired surrogate becomes U+FFFD, since document text reaches here.
std::u16string EncodeHtmlText(std::u16string_view text);
void EncodeHtmlText(std::u16string_view text, std::u16string& out);
// A value between double quotes: `"`, `&` and `<` become references; the same characters as
// above are dropped or replaced.
std::u16string EncodeHtmlAttributeValue(std::u16string_view value);
void EncodeHtmlAttributeValue(std::u16string_view value, std::u16string& out);
// Named and numeric references replaced by their characters. A number beyond U+FFFF gives its
// character as a surrogate pair; a surrogate, 0 or a number beyond U+10FFFF gives U+FFFD.
std::u16string DecodeHtmlText(std::u16string_view text);
// The character of an entity name (compared with case), or 0 for a name that is none.
char32_t LookupHtmlEntity(std::u16string_view name);

char16_t HexDigitLower(int32_t value);
// Bytes below 0x20 and from 0x7F on become "%" and two lower-case hexadecimal digits.
std::string PercentEncodeBytes(std::string_view bytes);
// The text's UTF-8 bytes through PercentEncodeBytes, read back as ASCII.
std::u16string PercentEncodeNonAscii(std::u16string_view text);
std::u16string EscapeUrlSpaces(std::u16string_view text);
// The part before the first "?" percent-encoded (spaces as "%20", "%" kept); the query unchanged.
std::u16string EncodeUrlPath(std::u16string_view url);
bool IsUncLikePath(std::u16string_view text);
bool IsUrlSafeChar(char16_t ch);

// 32-bit ARGB composited over white as "#RRGGBB"; 0x00FFFFFF is "transparent".
std::u16string ColorToCss(uint32_t argb);
std::u16string FontSizeToCss(float size, GraphicUnit unit);
std::u16string LayoutSizeToCssPixels(float size, GraphicUnit unit);
// A number in the invariant general format with at most 15 significant digits ("%g"-like, no
// trailing zeros, decimal point).
std::u16string FormatCssNumber(double value);

// Keys compared without regard to ASCII case, listed in that order. An entry may hold no value
// (an attribute written as its bare name); SetItem with an empty text removes the key.
class StateBag {
 public:
  std::u16string GetItem(std::u16string_view key) const;
  void SetItem(std::u16string_view key, std::u16string_view value);
  // Stores the entry as given, also without a value or with an empty text.
  void Put(std::u16string_view key, std::optional<std::u16string> value);
  // The entry of the key; null when the bag has none.
  const std::optional<std::u16string>* Find(std::u16string_view key) const;
  void Remove(std::u16string_view key);
  bool Contains(std::u16string_view key) const;
  size_t Count() const { return items_.size(); }
  std::vector<std::u16string> Keys() const;
  void Clear() { items_.clear(); }

 private:
  struct LessIgnoringCase {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const;
  };
  std::map<std::u16string, std::optional<std::u16string>, LessIgnoringCase> items_;
};

}  // namespace qw::html
