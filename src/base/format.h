// Safe text formatting with the engine's message patterns.
//
// Supported directives: %s (text), %d (integer), %x (integer, upper-case hex), %g (floating point,
// locale-independent, up to 15 significant digits), %% (a percent sign), and the index form
// %N:s / %N:d / ... that picks argument N; a plain directive takes the argument after the last one
// used, so "%1:s %s" reads arguments 1 and 2. A directive whose type does not match its argument,
// or that names a missing argument, throws FormatError: patterns are program texts (messages and
// their translations), never text from a document.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include "base/exception.h"

namespace qw {

class FormatError : public Exception {
 public:
  using Exception::Exception;
};

class FormatArg {
 public:
  template <typename T>
  requires std::is_integral_v<T> &&
      (!std::is_same_v<T, bool>)&&(!std::is_same_v<T, char16_t>)FormatArg(T v)
      : value_(static_cast<int64_t>(v)) {}                // NOLINT(google-explicit-constructor)
  FormatArg(double v) : value_(v) {}                      // NOLINT(google-explicit-constructor)
  FormatArg(float v) : value_(static_cast<double>(v)) {}  // NOLINT(google-explicit-constructor)
  FormatArg(std::u16string_view v) : value_(v) {}         // NOLINT(google-explicit-constructor)
  FormatArg(const std::u16string& v) : value_(std::u16string_view(v)) {}  // NOLINT
  FormatArg(const char16_t* v) : value_(std::u16string_view(v)) {}        // NOLINT

  const std::variant<int64_t, double, std::u16string_view>& Value() const { return value_; }

 private:
  std::variant<int64_t, double, std::u16string_view> value_;
};

std::u16string FormatList(std::u16string_view pattern, std::initializer_list<FormatArg> args);

template <typename... Args>
std::u16string Format(std::u16string_view pattern, const Args&... args) {
  return FormatList(pattern, {FormatArg(args)...});
}

}  // namespace qw
