// The codes a file format stores for the model's enumerated values, as one constant table per
// enumeration: the reader looks a code up and the writer a value, so that the two directions are
// written once. A value may have two codes (an older spelling read the same way): the writer gives
// the first one listed. Each table also names what an unknown code reads as and what a value with
// no code of its own is written as.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace qw {

template <typename Value, typename Code = uint8_t>
struct CodedValue {
  Code code;
  Value value;
};

template <typename Value, size_t N, typename Code = uint8_t>
class CodeTable {
 public:
  constexpr CodeTable(const std::array<CodedValue<Value, Code>, N>& cases, Value unknown,
                      Code unlisted)
      : cases_(cases), unknown_(unknown), unlisted_(unlisted) {}

  // The value of the first case with `code`; the unknown code's value for a code no case has.
  constexpr Value ValueOf(std::type_identity_t<Code> code) const {
    for (const auto& coded : cases_)
      if (coded.code == code) return coded.value;
    return unknown_;
  }

  // The code of the first case with `value`; the unlisted value's code for a value no case has.
  constexpr Code CodeOf(Value value) const {
    for (const auto& coded : cases_)
      if (coded.value == value) return coded.code;
    return unlisted_;
  }

 private:
  std::array<CodedValue<Value, Code>, N> cases_;
  Value unknown_;
  Code unlisted_;
};

// `MakeCodeTable<Enum>({{0, Enum::A}, {1, Enum::B}}, Enum::A, 0)`: the count taken from the
// list; any other code reads as A, and a value not listed is written as 0.
template <typename Value, typename Code = uint8_t, size_t N>
constexpr CodeTable<Value, N, Code> MakeCodeTable(const CodedValue<Value, Code> (&cases)[N],
                                                  Value unknown,
                                                  std::type_identity_t<Code> unlisted) {
  std::array<CodedValue<Value, Code>, N> array{};
  for (size_t i = 0; i < N; ++i) array[i] = cases[i];
  return CodeTable<Value, N, Code>(array, unknown, unlisted);
}

}  // namespace qw
