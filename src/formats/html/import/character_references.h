// Named and numeric character references of HTML text and attribute values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qw::html {

// The code point a reference name stands for (after "&", without ";"; numeric names start after
// the "#"); 0 when it stands for none. Names are compared exactly. A number up to 255 is a
// windows-1252 byte (128 is the euro sign); above, a code point, U+FFFD for a surrogate or a
// value beyond U+10FFFF.
char32_t GetSpecialSymbol(std::u16string_view name, bool is_numeric);
// Every recognised reference replaced by its character, once: "&amp;lt;" gives "&lt;". What
// follows a "&" and is no reference stays as written; soft hyphens are removed.
std::u16string ReplaceSpecialSymbols(std::u16string_view text);
// How many names the table of named references holds.
int32_t SpecialSymbolTableSize();
// Every name of that table with its code point (in no particular order): the writer escapes the
// characters the reader knows by name.
void ForEachSpecialSymbol(const std::function<void(std::u16string_view, char32_t)>& visit);

}  // namespace qw::html
