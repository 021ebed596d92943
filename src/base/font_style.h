// The styles of a font (bold, italic, underline, strikeout), as formatting records and fonts
// carry them: one set for the model, the layout and the PDF writer.
#pragma once

#include <cstdint>

#include "base/enum_set.h"

namespace qw {

enum class FontStyle : uint8_t { Bold, Italic, Underline, Strikeout };
using FontStyles = EnumSet<FontStyle, 8>;

}  // namespace qw
