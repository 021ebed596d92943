// Text helpers shared by the spell checker's parts: word lists in 8-bit text files, the character
// sets of Hunspell affix files, default alphabets, capitalization of words, one-character case
// mapping and the web and e-mail address tests.
//
// Case mapping is length-preserving (one UTF-16 unit in, one out), the way the checker's word
// buffers expect: "ß" stays "ß" in upper case. The language only matters where linguistic casing
// differs from the default (Turkish and Azeri dotted and dotless i).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"

namespace qw {

// The item at `index` of a list that callers index, which the list cannot vouch for: an index
// outside it raises ListIndexError.
template <typename Items>
auto& CheckedItem(Items& items, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) ThrowListIndexError(index);
  return items[static_cast<size_t>(index)];
}

enum class CapitalizationType : uint8_t { Lower, Capitalized, Upper, MixedCapitalized, Mixed };

// Language identifiers are Windows LCIDs; this one stands for the user's default locale.
inline constexpr int32_t kUserDefaultLanguage = 1024;

inline constexpr uint32_t kCodePageUtf8 = 65001;
inline constexpr uint32_t kCodePageLatin1 = 28591;

// Code page of a character-set name as written after SET in an affix file (exact, case-sensitive
// match); 0 (the system ANSI code page) when the name is not known.
uint32_t CodePageOfCharsetName(std::string_view name);
uint32_t CodePageOfCharsetName(std::u16string_view name);

// Decodes bytes of a code page (0: the system ANSI code page); malformed bytes become U+FFFD.
// A code page without a converter decodes as the system ANSI code page.
std::u16string DecodeText(std::span<const uint8_t> bytes, uint32_t code_page);
// Encodes text in a code page; characters the code page lacks become its substitution byte.
std::vector<uint8_t> EncodeText(std::u16string_view text, uint32_t code_page);

// Text of a stream's bytes: a leading UTF-8 byte-order mark is dropped (when more than two bytes
// are given), the rest is decoded with the code page.
std::u16string ReadText(std::span<const uint8_t> bytes, uint32_t code_page);

// The letters of a code page's default alphabet, in upper case unless keep_case is set, each once.
std::u16string GetAlphabet(uint32_t code_page, bool keep_case);

CapitalizationType GetCapitalizationType(std::u16string_view text,
                                         int32_t language = kUserDefaultLanguage);

char16_t ToLowerChar(char16_t c, int32_t language = kUserDefaultLanguage);
char16_t ToUpperChar(char16_t c, int32_t language = kUserDefaultLanguage);
void LowerCaseInPlace(std::u16string& text, int32_t language = kUserDefaultLanguage);
void UpperCaseInPlace(std::u16string& text, int32_t language = kUserDefaultLanguage);
void UpperCaseFirstInPlace(std::u16string& text, int32_t language = kUserDefaultLanguage);
// Same as above on a raw range, for fixed word buffers.
void LowerCaseInPlace(std::span<char16_t> text, int32_t language = kUserDefaultLanguage);
void UpperCaseInPlace(std::span<char16_t> text, int32_t language = kUserDefaultLanguage);
std::u16string ToLower(std::u16string_view text, int32_t language = kUserDefaultLanguage);
std::u16string ToUpper(std::u16string_view text, int32_t language = kUserDefaultLanguage);
// Negative, zero or positive as `a` sorts before, with or after `b` under full case folding; an
// ordinal comparison when the folding fails.
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);

bool IsLetterChar(char16_t c);
bool IsUpperChar(char16_t c);
bool IsDigitCharacter(char16_t c);
bool IsLetterOrDigit(char16_t c);

// All characters lower case, then the first the upper case of the word's first character.
std::u16string Capitalize(std::u16string_view word);
// The source word in the case pattern of `pattern`: capitalized, upper or lower case.
std::u16string CopyCase(std::u16string_view pattern, std::u16string_view source);

// 1-based position of the first occurrence of c, 0 when absent.
int32_t CharPosition(char16_t c, std::u16string_view text);
int32_t CharCount(char16_t c, std::u16string_view text);
// A non-empty `prefix` begins `text`; a non-empty `suffix` ends `text`.
bool StartsWithText(std::u16string_view prefix, std::u16string_view text);
bool EndsWithText(std::u16string_view suffix, std::u16string_view text);

bool IsWebAddress(std::u16string_view text);
bool IsEmailAddress(std::u16string_view text);

// A list of word texts read from and written to 8-bit text files in a code page.
class SpellCheckerStrings {
 public:
  explicit SpellCheckerStrings(uint32_t code_page = 0) : code_page_(code_page) {}

  uint32_t CodePage() const { return code_page_; }
  void SetCodePage(uint32_t code_page) { code_page_ = code_page; }

  // An empty word adds nothing and returns false.
  bool Add(std::u16string_view word);
  void Clear() { items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // An index outside the list raises ListIndexError.
  std::u16string_view GetItem(int32_t index) const { return CheckedItem(items_, index); }
  int32_t GetLength(int32_t index) const {
    return static_cast<int32_t>(CheckedItem(items_, index).size());
  }

  // Every item followed by CR LF, the last one included.
  std::u16string Text() const;
  // One item per line (CR, LF or CR LF ends a line); empty lines become empty items.
  void SetText(std::u16string_view text);

  void LoadFromBytes(std::span<const uint8_t> bytes);
  std::vector<uint8_t> SaveToBytes() const;
  // The list read from a file in the code page; nothing when the file cannot be read.
  [[nodiscard]] static std::optional<SpellCheckerStrings> LoadFromFile(const std::string& path,
                                                                       uint32_t code_page = 0);
  // Writes a temporary file beside the target and renames it over the target only when complete,
  // so a failed save leaves the old file intact; false on failure.
  [[nodiscard]] bool SaveToFile(const std::string& path) const;

 private:
  uint32_t code_page_;
  std::vector<std::u16string> items_;
};

}  // namespace qw
