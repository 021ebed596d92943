// The errors every field result formatter raises: the general switch, the numeric and date-time
// pictures and the formula calculator report bad switches and pictures through these, so the
// field update shows one set of messages whichever switch failed.
#pragma once

#include <string>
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
  [[noreturn]] static void ThrowFormulaNestedTooDeeplyError();
  [[noreturn]] static void ThrowUnknownSwitchArgumentError();
  [[noreturn]] static void ThrowUnmatchedQuotesError();
  [[noreturn]] static void ThrowZeroDivideError();
};

// A picture switch over one kind of value (a date-time, a number).
template <typename T>
class SpecificFieldFormatter : public FieldFormatter {
 public:
  virtual ~SpecificFieldFormatter() = default;

  // Without a switch the default form; with a switch but an empty picture, empty text.
  std::u16string Format(T value, std::u16string_view format, bool has_format) const {
    if (!has_format) return FormatByDefault(value, format);
    if (format.empty()) return {};
    return FormatCore(value, format);
  }
  virtual std::u16string FormatByDefault(T value, std::u16string_view format) const = 0;
  virtual std::u16string FormatCore(T value, std::u16string_view format) const = 0;
};

}  // namespace qw
