// The argument errors of the formatting values: "'%s' is not a valid value for '%s'" with the
// refused value's text and the argument's name. Raised before anything changes.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qw {

class FormattingValueError : public std::invalid_argument {
 public:
  FormattingValueError(std::u16string message);
  const std::u16string& Message() const noexcept { return message_; }

 private:
  std::u16string message_;
};

[[noreturn]] void ThrowInvalidValue(std::u16string_view value_text, std::u16string_view name);
[[noreturn]] void ThrowInvalidIntegerValue(int64_t value, std::u16string_view name);
[[noreturn]] void ThrowInvalidFloatValue(double value, std::u16string_view name);

}  // namespace qw
