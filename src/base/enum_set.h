// A set over an enumeration, as a fixed bit mask. Members are the enumeration's ordinals, which
// must be below Capacity (checked in debug builds by the constructor's assertion).
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace qw {

template <typename E, size_t Capacity = 64>
requires std::is_enum_v<E>
class EnumSet {
  static constexpr size_t kWords = (Capacity + 63) / 64;

 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> members) {
    for (E e : members) Include(e);
  }

  // The set of every ordinal from `first` to `last`, both included.
  static constexpr EnumSet Range(E first, E last) {
    EnumSet s;
    for (size_t i = Ordinal(first); i <= Ordinal(last); ++i) s.Include(static_cast<E>(i));
    return s;
  }

  constexpr bool Contains(E e) const {
    size_t i = Ordinal(e);
    return (words_[i / 64] >> (i % 64)) & 1;
  }
  constexpr EnumSet& Include(E e) {
    size_t i = Ordinal(e);
    words_[i / 64] |= uint64_t{1} << (i % 64);
    return *this;
  }
  constexpr EnumSet& Exclude(E e) {
    size_t i = Ordinal(e);
    words_[i / 64] &= ~(uint64_t{1} << (i % 64));
    return *this;
  }
  constexpr bool Empty() const {
    for (uint64_t w : words_)
      if (w) return false;
    return true;
  }
  constexpr size_t Count() const {
    size_t n = 0;
    for (uint64_t w : words_) n += std::popcount(w);
    return n;
  }
  constexpr bool ContainsAny(const EnumSet& other) const { return !(*this & other).Empty(); }
  constexpr bool ContainsAll(const EnumSet& other) const { return (*this & other) == other; }

  constexpr EnumSet& operator|=(const EnumSet& o) {
    for (size_t i = 0; i < kWords; ++i) words_[i] |= o.words_[i];
    return *this;
  }
  constexpr EnumSet& operator&=(const EnumSet& o) {
    for (size_t i = 0; i < kWords; ++i) words_[i] &= o.words_[i];
    return *this;
  }
  constexpr EnumSet& operator-=(const EnumSet& o) {
    for (size_t i = 0; i < kWords; ++i) words_[i] &= ~o.words_[i];
    return *this;
  }
  friend constexpr EnumSet operator|(EnumSet a, const EnumSet& b) { return a |= b; }
  friend constexpr EnumSet operator&(EnumSet a, const EnumSet& b) { return a &= b; }
  friend constexpr EnumSet operator-(EnumSet a, const EnumSet& b) { return a -= b; }
  friend constexpr bool operator==(const EnumSet&, const EnumSet&) = default;

  // Calls f(E) for every member in ordinal order.
  template <typename F>
  constexpr void ForEach(F&& f) const {
    for (size_t w = 0; w < kWords; ++w)
      for (uint64_t bits = words_[w]; bits; bits &= bits - 1)
        f(static_cast<E>(w * 64 + std::countr_zero(bits)));
  }

 private:
  static constexpr size_t Ordinal(E e) {
    auto i = static_cast<size_t>(static_cast<std::underlying_type_t<E>>(e));
    assert(i < Capacity);
    return i;
  }

  std::array<uint64_t, kWords> words_{};
};

}  // namespace qw
