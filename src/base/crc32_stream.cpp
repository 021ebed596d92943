/*
 * Bytes enter the running CRC-32 only after the inner stream has delivered or taken them, so a
 * call that throws leaves the checksum unchanged.
 */
#include "base/crc32_stream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace qw {

uint32_t Crc32CheckSum::Update(uint32_t check_sum, std::span<const uint8_t> bytes) {
  // zlib takes and gives complemented values; ours run uncomplemented.
  uLong crc = ~check_sum;
  while (!bytes.empty()) {
    // zlib's length is a uInt, which can be narrower than size_t, so longer spans go in pieces.
    const size_t chunk = std::min<size_t>(bytes.size(), std::numeric_limits<uInt>::max());
    crc = crc32(crc, bytes.data(), static_cast<uInt>(chunk));
    bytes = bytes.subspan(chunk);
  }
  return ~static_cast<uint32_t>(crc);
}

size_t CheckSumStream::Read(std::span<uint8_t> buffer) {
  const size_t read = stream_->Read(buffer);
  read_check_sum_ = Crc32CheckSum::Update(read_check_sum_, buffer.first(read));
  return read;
}

void CheckSumStream::Write(std::span<const uint8_t> data) {
  stream_->Write(data);
  write_check_sum_ = Crc32CheckSum::Update(write_check_sum_, data);
}

}  // namespace qw
