// An optional value whose empty state reads as the type's zero value. In the editing interfaces an
// empty value means "the selection holds different values".
#pragma once

#include <utility>

namespace qw {

template <typename T>
class Nullable {
 public:
  constexpr Nullable() = default;
  constexpr Nullable(T value) : value_(std::move(value)), has_value_(true) {}  // NOLINT

  constexpr bool HasValue() const { return has_value_; }
  constexpr bool IsNull() const { return !has_value_; }
  // The value, or T{} when empty.
  constexpr const T& Value() const { return value_; }
  constexpr const T& ValueOr(const T& fallback) const { return has_value_ ? value_ : fallback; }

  constexpr void SetValue(T value) {
    value_ = std::move(value);
    has_value_ = true;
  }
  constexpr void Reset() {
    value_ = T{};
    has_value_ = false;
  }

  // Not constexpr: clang refuses a constexpr default over a value type whose == is not.
  friend bool operator==(const Nullable&, const Nullable&) = default;

 private:
  T value_{};
  bool has_value_ = false;
};

}  // namespace qw
