// RTF numbers of the art borders (\brdrartN). Most number the styles in their order after Inset;
// eleven are placed differently, and both directions use the same table so that a style survives
// writing and reading.
#pragma once

#include <cstdint>

#include "model/core/border_line_style.h"

namespace qw::rtf {

// None for a number outside 1 to 164.
BorderLineStyle ArtBorderStyleFromNumber(int32_t number);
// 0 for a style that is not an art style.
int32_t ArtBorderNumberFromStyle(BorderLineStyle style);

}  // namespace qw::rtf
