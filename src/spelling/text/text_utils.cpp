/*
 * Converts word lists between 8-bit code pages and UTF-16, maps and classifies letter case, and
 * recognises web and e-mail addresses. Loading a list runs from file bytes through ReadText and
 * DecodeText into SetText, which splits the lines; saving runs back through Text and EncodeText.
 * The string and span case functions come down to ToLowerChar and ToUpperChar, so the Turkic
 * exceptions and the one-unit-in, one-unit-out rule live there alone. The free functions keep no
 * state; a SpellCheckerStrings holds just its code page and items.
 */
#include "spelling/text/text_utils.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "base/code_page.h"
#include "base/stream.h"
#include "base/utf.h"

namespace qw {
namespace {

struct CharsetRow {
  std::string_view name;
  uint32_t code_page;
};

constexpr std::array<CharsetRow, 18> kCharsets = {{
    {"UTF-8", 65001},
    {"ISO8859-1", 28591},
    {"ISO8859-2", 28592},
    {"ISO8859-3", 28593},
    {"ISO8859-4", 28594},
    {"ISO8859-5", 28595},
    {"ISO8859-6", 28596},
    {"ISO8859-7", 28597},
    {"ISO8859-8", 28598},
    {"ISO8859-9", 28599},
    {"ISO8859-10", 28600},
    {"ISO8859-13", 28603},
    {"ISO8859-14", 28604},
    {"ISO8859-15", 28605},
    {"KOI8-R", 20866},
    {"KOI8-U", 21866},
    {"microsoft-cp1251", 1251},
    {"ISCII-DEVANAGARI", 57002},
}};

// Languages whose linguistic casing maps i to dotted capital I and dotless i to I.
bool IsTurkic(int32_t language) { return language == 1055 || language == 1068; }

}  // namespace

uint32_t CodePageOfCharsetName(std::string_view name) {
  for (const CharsetRow& row : kCharsets) {
    if (row.name == name) return row.code_page;
  }
  return 0;
}

uint32_t CodePageOfCharsetName(std::u16string_view name) {
  for (const CharsetRow& row : kCharsets) {
    // The size test must come first, since std::equal reads as many units from name as the row
    // name holds. Comparing char with char16_t by value works because the table names are plain
    // ASCII.
    if (row.name.size() == name.size() &&
        std::equal(row.name.begin(), row.name.end(), name.begin()))
      return row.code_page;
  }
  return 0;
}

std::u16string DecodeText(std::span<const uint8_t> bytes, uint32_t code_page) {
  if (bytes.empty()) return {};
  if (code_page == kCodePageLatin1) {  // the first pass of every affix file: worth a fast path
    // Each Latin-1 byte equals the code point of the same number, so widening is the whole
    // conversion: 0xE9 becomes U+00E9.
    return std::u16string(bytes.begin(), bytes.end());
  }
  const int32_t page = code_page == 0 ? SystemAnsiCodePage() : static_cast<int32_t>(code_page);
  DecodedText decoded = DecodeCodePage(page, bytes);
  if (decoded.supported) return std::move(decoded.text);
  return DecodeCodePage(SystemAnsiCodePage(), bytes).text;
}

std::vector<uint8_t> EncodeText(std::u16string_view text, uint32_t code_page) {
  const int32_t page = code_page == 0 ? SystemAnsiCodePage() : static_cast<int32_t>(code_page);
  EncodedBytes encoded = EncodeCodePage(page, text);
  if (encoded.supported) return std::move(encoded.bytes);
  return EncodeCodePage(SystemAnsiCodePage(), text).bytes;
}

std::u16string ReadText(std::span<const uint8_t> bytes, uint32_t code_page) {
  // The mark is removed whatever code page was asked for; otherwise it would be decoded as part of
  // the first word. Exactly these three bytes leave an empty span, which decodes to an empty
  // string.
  if (bytes.size() > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    bytes = bytes.subspan(3);
  }
  return DecodeText(bytes, code_page);
}

std::u16string GetAlphabet(uint32_t code_page, bool keep_case) {
  std::vector<uint8_t> source = {'&', '\'', '-'};
  for (uint8_t c = 'A'; c <= 'Z'; ++c) source.push_back(c);
  for (uint8_t c = 'a'; c <= 'z'; ++c) source.push_back(c);
  for (uint8_t c : {0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x92, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F,
                    0xA1, 0xA2, 0xA3, 0xA5, 0xA6, 0xA8, 0xA9, 0xAB, 0xAC, 0xAE, 0xAF,
                    0xB1, 0xB2, 0xB3, 0xB6, 0xB8, 0xB9, 0xBB, 0xBC, 0xBE, 0xBF})
    source.push_back(c);
  // The counter is an int because a uint8_t wraps from 0xFF to 0 and would never end this loop.
  for (int c = 0xC0; c <= 0xFF; ++c) source.push_back(static_cast<uint8_t>(c));
  // UTF-8 cannot decode the high bytes one by one; its alphabet is that of the ANSI code page.
  std::u16string decoded = DecodeText(source, code_page == kCodePageUtf8 ? 0 : code_page);
  // Upper-casing has to precede the duplicate test below, so that a and A collapse into one
  // letter.
  if (!keep_case) UpperCaseInPlace(decoded);
  std::u16string alphabet;
  for (char16_t c : decoded) {
    if (IsLetterChar(c) && alphabet.find(c) == std::u16string::npos) alphabet.push_back(c);
  }
  return alphabet;
}

bool IsLetterChar(char16_t c) { return u_isalpha(c); }
bool IsUpperChar(char16_t c) { return u_isupper(c); }
bool IsDigitCharacter(char16_t c) { return u_isdigit(c); }
bool IsLetterOrDigit(char16_t c) { return u_isalpha(c) || u_isdigit(c); }

char16_t ToLowerChar(char16_t c, int32_t language) {
  if (IsTurkic(language)) {
    if (c == 0x0130) return u'i';
    if (c == u'I') return 0x0131;
  }
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
  if (IsSurrogate(c)) return c;
  UChar32 mapped = u_tolower(c);
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

char16_t ToUpperChar(char16_t c, int32_t language) {
  if (IsTurkic(language)) {
    if (c == u'i') return 0x0130;
    if (c == 0x0131) return u'I';
  }
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
  if (IsSurrogate(c)) return c;
  UChar32 mapped = u_toupper(c);
  // A mapping beyond 16 bits would not fit one unit, so the character then stays as it is.
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

int CompareIgnoringCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  int result =
      u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                       reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                       U_FOLD_CASE_DEFAULT, &status);
  return U_FAILURE(status) ? a.compare(b) : result;
}

void LowerCaseInPlace(std::span<char16_t> text, int32_t language) {
  for (char16_t& c : text) c = ToLowerChar(c, language);
}
void UpperCaseInPlace(std::span<char16_t> text, int32_t language) {
  for (char16_t& c : text) c = ToUpperChar(c, language);
}
void LowerCaseInPlace(std::u16string& text, int32_t language) {
  LowerCaseInPlace(std::span<char16_t>(text.data(), text.size()), language);
}
void UpperCaseFirstInPlace(std::u16string& text, int32_t language) {
  if (!text.empty()) text[0] = ToUpperChar(text[0], language);
}

void UpperCaseInPlace(std::u16string& text, int32_t language) {
  UpperCaseInPlace(std::span<char16_t>(text.data(), text.size()), language);
}
std::u16string ToLower(std::u16string_view text, int32_t language) {
  std::u16string out(text);
  LowerCaseInPlace(out, language);
  return out;
}
std::u16string ToUpper(std::u16string_view text, int32_t language) {
  std::u16string out(text);
  UpperCaseInPlace(out, language);
  return out;
}

// Counts letters and capitals, skipping digits and punctuation, then decides from both counts and
// whether a capital stands at index 0. McDonald has 2 capitals among 8 letters, the first
// included, so it is MixedCapitalized; iPhone has its capital elsewhere and is Mixed. Text without
// letters is Lower.
CapitalizationType GetCapitalizationType(std::u16string_view text, int32_t language) {
  int32_t letters = 0;
  int32_t upper = 0;
  bool first = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (!u_isalpha(c)) continue;
    // A sharp s that has no distinct upper case does not decide the word's case.
    if (c == 0x00DF && ToUpperChar(c, language) == ToLowerChar(c, language)) continue;
    ++letters;
    if (u_isupper(c)) {
      ++upper;
      if (i == 0) first = true;
    }
  }
  if (letters == 0) return CapitalizationType::Lower;
  // A lone capital at the start, as in A, has both counts at 1 and would pass for Upper; the
  // exception lets it reach Capitalized. In 1A the capital is at index 1, so the result is Upper.
  if (upper == letters && !(letters == 1 && first)) return CapitalizationType::Upper;
  if (upper == 0) return CapitalizationType::Lower;
  if (!first) return CapitalizationType::Mixed;
  if (upper > 1) return CapitalizationType::MixedCapitalized;
  return CapitalizationType::Capitalized;
}

std::u16string Capitalize(std::u16string_view word) {
  std::u16string out = ToLower(word);
  // Maps the original first character, not the lowered one: U+0130 lowers to i, whose default
  // upper case is a plain I, so the dotted capital would be lost.
  if (!out.empty()) out[0] = ToUpperChar(word[0]);
  return out;
}

std::u16string CopyCase(std::u16string_view pattern, std::u16string_view source) {
  switch (GetCapitalizationType(pattern)) {
    case CapitalizationType::Capitalized:
      return Capitalize(source);
    case CapitalizationType::Upper:
      return ToUpper(source);
    // Lower, Mixed and MixedCapitalized patterns end here, so McDonald as pattern gives a
    // lower-case word.
    default:
      return ToLower(source);
  }
}

int32_t CharPosition(char16_t c, std::u16string_view text) {
  size_t pos = text.find(c);
  return pos == std::u16string_view::npos ? 0 : static_cast<int32_t>(pos + 1);
}

int32_t CharCount(char16_t c, std::u16string_view text) {
  return static_cast<int32_t>(std::count(text.begin(), text.end(), c));
}

bool StartsWithText(std::u16string_view prefix, std::u16string_view text) {
  return !prefix.empty() && text.starts_with(prefix);
}

bool EndsWithText(std::u16string_view suffix, std::u16string_view text) {
  return !suffix.empty() && text.ends_with(suffix);
}

bool IsWebAddress(std::u16string_view text) {
  if (text.size() <= 2) return false;
  static constexpr std::u16string_view kPrefixes[] = {u"http://",   u"https://", u"ftp://",
                                                      u"www.",      u"file://",  u"\\\\",
                                                      u"gopher://", u"nntp://",  u"news://"};
  std::u16string lower = ToLower(text);
  for (std::u16string_view prefix : kPrefixes) {
    if (std::u16string_view(lower).starts_with(prefix)) return true;
  }
  return false;
}

// After blanks and control characters are trimmed from both ends, the scan accepts letters,
// digits, dot, hyphen, underscore and one at sign, and stops at anything else. It must reach the
// end: a@b@c stops at index 3 of 5 and fails. The last character must be a letter or digit, so
// a@b. fails as well.
bool IsEmailAddress(std::u16string_view text) {
  if (text.find(u'@') == std::u16string_view::npos) return false;
  auto is_blank = [](char16_t c) { return c <= u' '; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  bool seen_at = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsLetterOrDigit(c) || c == u'.' || c == u'-' || c == u'_') continue;
    if (c == u'@' && !seen_at) {
      seen_at = true;
      continue;
    }
    break;
  }
  return i == text.size() && !text.empty() && IsLetterOrDigit(text.back());
}

bool SpellCheckerStrings::Add(std::u16string_view word) {
  if (word.empty()) return false;
  items_.emplace_back(word);
  return true;
}

std::u16string SpellCheckerStrings::Text() const {
  std::u16string text;
  for (const std::u16string& item : items_) {
    text += item;
    text += u"\r\n";
  }
  return text;
}

// Replaces the current items. A line break ends an item rather than separating two, so a final CR
// LF adds no empty item and the output of Text reads back with the same count, provided no item
// itself holds a line break.
void SpellCheckerStrings::SetText(std::u16string_view text) {
  items_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) {
      items_.emplace_back(text.substr(start));
      break;
    }
    items_.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // CR LF counts as one break; without this extra step the LF would yield an empty item of its
    // own.
    if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
  }
}

void SpellCheckerStrings::LoadFromBytes(std::span<const uint8_t> bytes) {
  SetText(ReadText(bytes, code_page_));
}

std::vector<uint8_t> SpellCheckerStrings::SaveToBytes() const {
  return EncodeText(Text(), code_page_);
}

std::optional<SpellCheckerStrings> SpellCheckerStrings::LoadFromFile(const std::string& path,
                                                                     uint32_t code_page) {
  // Binary mode keeps the bytes as stored, so no line-end translation happens before decoding.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  SpellCheckerStrings strings(code_page);
  strings.LoadFromBytes(bytes);
  return strings;
}

bool SpellCheckerStrings::SaveToFile(const std::string& path) const {
  // The whole list is encoded before the save starts. Only a StreamException turns into false;
  // other exceptions reach the caller.
  std::vector<uint8_t> bytes = SaveToBytes();
  try {
    SaveFileAtomically(path, [&](Stream& stream) { stream.Write(bytes); });
  } catch (const StreamException&) {
    return false;
  }
  return true;
}

}  // namespace qw
