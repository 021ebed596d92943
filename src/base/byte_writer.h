// The writing twin of ByteReader: little-endian numbers and byte runs into a growing buffer.
// Seeking past the end and writing there fills the gap with zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qw {

class ByteWriter {
 public:
  const std::vector<uint8_t>& Data() const { return data_; }
  std::vector<uint8_t> TakeData() { return std::move(data_); }
  size_t Size() const { return data_.size(); }
  size_t Position() const { return position_; }
  void Seek(size_t position) { position_ = position; }

  void WriteUInt8(uint8_t value) { WriteLe(value, 1); }
  void WriteUInt16Le(uint16_t value) { WriteLe(value, 2); }
  void WriteUInt32Le(uint32_t value) { WriteLe(value, 4); }
  void WriteBytes(std::span<const uint8_t> bytes);

 private:
  void WriteLe(uint64_t value, size_t width);

  std::vector<uint8_t> data_;
  size_t position_ = 0;
};

}  // namespace qw
