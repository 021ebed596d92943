// A value of one of the kinds that field results, document variables and mail-merge data carry,
// with the helpers that read it as text or number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "base/exception.h"

namespace qw {

class Culture;

// A date and time as days since 1899-12-30, the day fraction being the time of day.
struct DateTimeValue {
  double days = 0;
  friend bool operator==(const DateTimeValue&, const DateTimeValue&) = default;
};

// An object held through one of its interfaces.
using InterfaceValue = std::shared_ptr<void>;

using Value = std::variant<std::monostate, bool, int32_t, int64_t, double, DateTimeValue, char16_t,
                           std::u16string, InterfaceValue>;

// Raised when text does not convert to a number.
class ConvertError : public Exception {
 public:
  using Exception::Exception;
};
// Raised when a value of one kind cannot be read as another.
class InvalidCast : public Exception {
 public:
  using Exception::Exception;
};

bool ValueIsFloat(const Value& value);  // double or date-time
bool ValueIsDateTime(const Value& value);
bool ValueIsInterface(const Value& value);
bool ValueIsString(const Value& value);  // a character or a string

// Integers and floats as they are, date-times as their day count; text with the culture's
// decimal separator (ConvertError for text that is not a number). Anything else raises
// InvalidCast with "Invalid class typecast".
double ValueToDouble(const Value& value, const Culture& culture);

}  // namespace qw
