// The errors every field result formatter raises: the general switch, the numeric and date-time
// pictures and the formula calculator report bad switches and pictures through these, so the
// field update shows one set of messages whichever switch failed.
#pragma once

#include <string_view>

namespace qw {

class FieldFormatter {
 public:
  // Each raises ArgumentException with the engine's message.
  [[noreturn]] static void ThrowIncorrectNumericFieldFormatError();
  [[noreturn]] static void ThrowMissingOperatorError();
  [[noreturn]] static void ThrowSyntaxError(std::u16string_view incorrect_format);
  [[noreturn]] static void ThrowSyntaxError(char16_t incorrect_char);
  [[noreturn]] static void ThrowUnexpectedEndOfFormulaError();
  [[noreturn]] static void ThrowUnknownSwitchArgumentError();
  [[noreturn]] static void ThrowUnmatchedQuotesError();
  [[noreturn]] static void ThrowZeroDivideError();
};

}  // namespace qw
