// How an all-caps run shows its characters.
#pragma once

#include <string>
#include <string_view>

namespace qw {

class Culture;

// Upper-cases `text` one code point at a time with the culture's rules, so that every character
// keeps its offset: layout measures and hit-tests the shown text by the offsets of the stored
// one. A code point whose upper case has another length (German sharp s becomes "SS") and a lone
// surrogate at either end of a cut range stay as they are.
std::u16string ToAllCapsText(std::u16string_view text, const Culture& culture);

}  // namespace qw
