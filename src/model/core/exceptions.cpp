/*
 * Turns a rejected size into text for the general argument error, which throws.
 */
#include "model/core/exceptions.h"

#include "base/format.h"

namespace qw {

void ThrowArgumentExceptionForSizeValue(std::u16string_view argument_name, Size value) {
  ThrowArgumentException(argument_name, Format(u"(cx: %d, cy: %d)", value.cx, value.cy));
}

}  // namespace qw
