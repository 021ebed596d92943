// A read-only stream over bytes that someone else owns.
#pragma once

#include <cstdint>
#include <span>

#include "base/stream.h"

namespace qw {

// Reads bytes the caller keeps alive for as long as the stream is used: a file read once into
// memory is read by several readers without a copy for each. Writing throws.
class ByteSpanStream final : public Stream {
 public:
  explicit ByteSpanStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Read(std::span<uint8_t> buffer) override;
  void Write(std::span<const uint8_t> data) override;
  using Stream::Write;
  int64_t Position() const override { return position_; }
  void SetPosition(int64_t position) override;
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::span<const uint8_t> bytes_;
  int64_t position_ = 0;
};

}  // namespace qw
