/*
 * Writes overwrite the bytes at the current position and lengthen the buffer only when they run
 * past its end.
 */
#include "base/byte_writer.h"

#include <algorithm>

namespace qw {

void ByteWriter::WriteBytes(std::span<const uint8_t> bytes) {
  if (data_.size() < position_ + bytes.size()) data_.resize(position_ + bytes.size());
  std::copy(bytes.begin(), bytes.end(), data_.begin() + static_cast<ptrdiff_t>(position_));
  position_ += bytes.size();
}

void ByteWriter::WriteLe(uint64_t value, size_t width) {
  uint8_t bytes[8];
  // Lowest byte first: 0x1234 with width 2 becomes 34 12. The width must not exceed 8.
  for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  WriteBytes(std::span<const uint8_t>(bytes, width));
}

}  // namespace qw
