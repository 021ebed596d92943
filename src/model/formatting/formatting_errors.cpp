/*
 * Builds the error text and throws it; the integer and float variants turn their number into text
 * first and end in ThrowInvalidValue.
 */
#include "model/formatting/formatting_errors.h"

#include "base/format.h"
#include "base/utf.h"

namespace qw {

// The base is initialised before message_, so the conversion reads the text before it is moved
// away.
FormattingValueError::FormattingValueError(std::u16string message)
    : std::invalid_argument(Utf16ToUtf8(message)), message_(std::move(message)) {}

void ThrowInvalidValue(std::u16string_view value_text, std::u16string_view name) {
  throw FormattingValueError(Format(u"'%s' is not a valid value for '%s'", value_text, name));
}

void ThrowInvalidIntegerValue(int64_t value, std::u16string_view name) {
  ThrowInvalidValue(Format(u"%d", value), name);
}

void ThrowInvalidFloatValue(double value, std::u16string_view name) {
  ThrowInvalidValue(Format(u"%g", value), name);
}

}  // namespace qw
