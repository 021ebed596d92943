// Hashing of value records. HashCombine folds one value's hash into a running seed with a full
// 64-bit avalanche, so records that differ in any single field, even in one low bit of a colour
// or in a field that sits beside another, land in different buckets. XOR-only combinations let
// fields cancel each other out and turn hash look-ups into linear scans.
#pragma once
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace qw {

// The murmur3 64-bit finaliser: every input bit affects every output bit.
constexpr uint64_t HashMix64(uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  return x;
}

// The seed after `value` is folded in; order-sensitive, so swapped fields hash differently.
constexpr size_t HashCombine(size_t seed, size_t value) noexcept {
  return static_cast<size_t>(HashMix64(static_cast<uint64_t>(seed) + 0x9E3779B97F4A7C15ull +
                                       static_cast<uint64_t>(value)));
}

template <typename T>
concept HasHashMember = requires(const T& value) {
  { value.Hash() } -> std::convertible_to<size_t>;
};

// The hash of one field: records through their Hash(), enums by value, floating point by bit
// pattern with both zeros alike (they compare equal), everything else through std::hash.
template <typename T>
size_t HashValue(const T& value) {
  if constexpr (HasHashMember<T>) {
    return value.Hash();
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<size_t>(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    return value == 0.0f ? 0 : std::bit_cast<uint32_t>(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return value == 0.0 ? 0 : static_cast<size_t>(std::bit_cast<uint64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<size_t>(value);
  } else {
    return std::hash<T>{}(value);
  }
}

// The hash of a record's fields, in the order given.
template <typename... Ts>
size_t HashFields(const Ts&... fields) {
  size_t seed = 0;
  ((seed = HashCombine(seed, HashValue(fields))), ...);
  return seed;
}

// The ELF hash of a text's UTF-16 code units: the font cache keys fonts by it, and the HTML writer
// names generated style classes by it.
constexpr uint32_t ElfHash(std::u16string_view text) noexcept {
  uint32_t h = 0;
  for (char16_t unit : text) {
    h = (h << 4) + unit;
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

// A std::hash-style function object for any record with a Hash() member.
struct RecordHash {
  template <HasHashMember T>
  size_t operator()(const T& record) const {
    return record.Hash();
  }
};

}  // namespace qw
