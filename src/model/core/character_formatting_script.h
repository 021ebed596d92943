// Where characters sit against the base line; the formatting records hold it and the font
// cache keeps a derived font for each kind.
#pragma once
#include <cstdint>

namespace qw {

enum class CharacterFormattingScript : uint8_t { Normal, Subscript, Superscript };

}  // namespace qw
