// A bounded reader of binary data: a cursor over a byte span that every binary format of the
// program reads through (compound files, BMP, metafiles, TrueType, encryption headers, DOC).
//
// Contract: no call reads outside the span, whatever the offsets and counts (they come from the
// data, so any value up to SIZE_MAX is expected; the range checks never add an offset to a count).
// A read that does not fit returns 0 (an empty span, an empty vector, a failed child) and sets a
// sticky error that stays until the reader is gone; the cursor does not move. Each read is checked
// on its own, so a reader reads a run of fields and asks Ok() once before using any of them.
//
// A format that refuses the whole input at its first short field gives the reader a handler that
// throws; it is called at every failure before the read returns, so the caller never sees the 0.
//
// Reads are in the reader's byte order (little-endian unless stated), sequential ones at the
// cursor and those named ...At at an offset from the start without moving the cursor. A child
// reader (SubReader) reads a range of the data with offsets of its own, in the same byte order,
// with the same handler.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace qw {

enum class ByteOrder : uint8_t { LittleEndian, BigEndian };

class ByteReader {
 public:
  // Called at every failed read; a handler that throws makes the reader refuse short data.
  using FailureHandler = void (*)();

  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> bytes, ByteOrder order = ByteOrder::LittleEndian,
                      FailureHandler on_failure = nullptr)
      : bytes_(bytes), order_(order), on_failure_(on_failure) {}

  // --- state ---------------------------------------------------------------------------------
  [[nodiscard]] bool Ok() const { return !failed_; }
  [[nodiscard]] bool Failed() const { return failed_; }
  // Marks the data as bad for a reason of the format's own (a count beyond its budget, a wrong
  // signature), with the same reaction as a short read.
  void Fail();

  size_t Size() const { return bytes_.size(); }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }
  // Whether `count` bytes follow the cursor, and whether [offset, offset + count) lies in the
  // data; neither fails the reader.
  bool Has(size_t count) const { return count <= Remaining(); }
  bool Contains(size_t offset, size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  ByteOrder Order() const { return order_; }
  void SetOrder(ByteOrder order) { order_ = order; }
  std::span<const uint8_t> Data() const { return bytes_; }
  std::span<const uint8_t> Rest() const { return bytes_.subspan(position_); }

  // --- moving the cursor -----------------------------------------------------------------------
  // Both fail past the end (the end itself is a valid position) and leave the cursor where it was.
  bool Seek(size_t position);
  bool Skip(size_t count);

  // --- numbers at the cursor -------------------------------------------------------------------
  uint8_t U8() { return Read<uint8_t>(); }
  int8_t I8() { return Read<int8_t>(); }
  uint16_t U16() { return Read<uint16_t>(); }
  int16_t I16() { return Read<int16_t>(); }
  uint32_t U32() { return Read<uint32_t>(); }
  int32_t I32() { return Read<int32_t>(); }
  uint64_t U64() { return Read<uint64_t>(); }
  int64_t I64() { return Read<int64_t>(); }
  float F32() { return Read<float>(); }
  double F64() { return Read<double>(); }

  // --- numbers at an offset from the start -----------------------------------------------------
  uint8_t U8At(size_t offset) { return ReadAt<uint8_t>(offset); }
  int8_t I8At(size_t offset) { return ReadAt<int8_t>(offset); }
  uint16_t U16At(size_t offset) { return ReadAt<uint16_t>(offset); }
  int16_t I16At(size_t offset) { return ReadAt<int16_t>(offset); }
  uint32_t U32At(size_t offset) { return ReadAt<uint32_t>(offset); }
  int32_t I32At(size_t offset) { return ReadAt<int32_t>(offset); }
  uint64_t U64At(size_t offset) { return ReadAt<uint64_t>(offset); }
  int64_t I64At(size_t offset) { return ReadAt<int64_t>(offset); }
  float F32At(size_t offset) { return ReadAt<float>(offset); }
  double F64At(size_t offset) { return ReadAt<double>(offset); }

  template <typename T>
  T Read() {
    if (!Check(position_, sizeof(T))) return T{};
    const T value = Decode<T>(position_);
    position_ += sizeof(T);
    return value;
  }
  template <typename T>
  T ReadAt(size_t offset) {
    return Check(offset, sizeof(T)) ? Decode<T>(offset) : T{};
  }

  // --- bytes -----------------------------------------------------------------------------------
  // A view of the next `count` bytes (of `count` bytes at `offset`); empty when they are not all
  // there.
  std::span<const uint8_t> Bytes(size_t count);
  std::span<const uint8_t> BytesAt(size_t offset, size_t count);
  // Fills `out` from the cursor; zeroes it and fails when the data is shorter.
  bool ReadInto(std::span<uint8_t> out);
  // A copy of the next `count` bytes, empty when they are not all there. The size is checked
  // against the data before anything is allocated.
  std::vector<uint8_t> ReadVector(size_t count);

  // --- child readers ---------------------------------------------------------------------------
  // A reader over the next `count` bytes, which the cursor then passes.
  ByteReader SubReader(size_t count);
  // A reader over [offset, offset + length) of the data. Out of bounds, this reader fails and the
  // child is empty and failed.
  ByteReader SubReaderAt(size_t offset, size_t length);

 private:
  // Whether [offset, offset + count) is in the data; fails the reader when not.
  bool Check(size_t offset, size_t count);
  ByteReader Child(std::span<const uint8_t> bytes) const {
    return ByteReader(bytes, order_, on_failure_);
  }
  // An empty, failed reader: what a child out of bounds is.
  ByteReader FailedChild() const;
  // The number at `offset`, which Check has found in the data.
  template <typename T>
  T Decode(size_t offset) const {
    static_assert(std::is_arithmetic_v<T>);
    using Bits = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t,
                           std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    Bits bits = 0;
    const uint8_t* p = bytes_.data() + offset;
    for (size_t i = 0; i < sizeof(T); ++i) {
      const size_t shift = order_ == ByteOrder::LittleEndian ? i : sizeof(T) - 1 - i;
      bits = static_cast<Bits>(bits | static_cast<Bits>(Bits{p[i]} << (8 * shift)));
    }
    return std::bit_cast<T>(bits);
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  ByteOrder order_ = ByteOrder::LittleEndian;
  FailureHandler on_failure_ = nullptr;
  bool failed_ = false;
};

}  // namespace qw
