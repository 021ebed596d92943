/*
 * Raises the formatters' errors as ArgumentException, with the text taken from the message table
 * by its id. Messages without an argument go through one local helper; the syntax errors put the
 * offending text into theirs.
 */
#include "model/fields/field_formatter.h"

#include <string>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"

namespace qw {
namespace {

[[noreturn]] void Raise(StringId id) { throw ArgumentException(Str(id)); }

}  // namespace

void FieldFormatter::ThrowIncorrectNumericFieldFormatError() {
  Raise(StringId::RichEditExceptionIncorrectNumericFieldFormat);
}

void FieldFormatter::ThrowMissingOperatorError() {
  Raise(StringId::RichEditExceptionMissingOperator);
}

void FieldFormatter::ThrowSyntaxError(std::u16string_view incorrect_format) {
  throw ArgumentException(
      Format(Str(StringId::RichEditExceptionSyntaxErrorInFieldPattern), incorrect_format));
}

void FieldFormatter::ThrowSyntaxError(char16_t incorrect_char) {
  // The view covers the parameter itself, one character without a terminator. The parameter lives
  // until this call unwinds, and the other overload builds its message before that.
  ThrowSyntaxError(std::u16string_view(&incorrect_char, 1));
}

void FieldFormatter::ThrowUnexpectedEndOfFormulaError() {
  Raise(StringId::RichEditExceptionUnexpectedEndOfFormula);
}

void FieldFormatter::ThrowFormulaNestedTooDeeplyError() {
  Raise(StringId::RichEditExceptionFormulaNestedTooDeeply);
}

void FieldFormatter::ThrowUnknownSwitchArgumentError() {
  Raise(StringId::RichEditExceptionUnknownSwitchArgument);
}

void FieldFormatter::ThrowUnmatchedQuotesError() {
  Raise(StringId::RichEditExceptionUnmatchedQuotesInFieldPattern);
}

void FieldFormatter::ThrowZeroDivideError() { Raise(StringId::RichEditExceptionZeroDivide); }

}  // namespace qw
