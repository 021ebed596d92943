/*
 * Serves reads from a borrowed span through a cursor that may stand beyond the end, while writes
 * and negative positions throw.
 */
#include "base/byte_span_stream.h"

#include <algorithm>
#include <cstring>

namespace qw {

size_t ByteSpanStream::Read(std::span<uint8_t> buffer) {
  // SetPosition has no upper limit, so this test keeps the subtraction below from going negative.
  if (position_ >= Size()) return 0;
  const size_t count = std::min(buffer.size(), static_cast<size_t>(Size() - position_));
  std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += static_cast<int64_t>(count);
  return count;
}

void ByteSpanStream::Write(std::span<const uint8_t> /*data*/) {
  throw StreamException("The stream is read-only");
}

void ByteSpanStream::SetPosition(int64_t position) {
  if (position < 0) throw StreamException("Stream position cannot be negative");
  position_ = position;
}

}  // namespace qw
