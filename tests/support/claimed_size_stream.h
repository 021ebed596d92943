// A stream that claims more bytes than it has and counts what is asked of it, for tests of the
// readers' input budget: a reader must refuse by the claimed size before it reads a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/stream.h"

namespace qw::testing_support {

class ClaimedSizeStream final : public Stream {
 public:
  explicit ClaimedSizeStream(int64_t size) : size_(size) {}
  size_t Read(std::span<uint8_t> buffer) override {
    reads_ += buffer.size();
    return 0;
  }
  void Write(std::span<const uint8_t>) override {}
  int64_t Position() const override { return 0; }
  void SetPosition(int64_t) override {}
  int64_t Size() const override { return size_; }
  size_t BytesRead() const { return reads_; }

 private:
  int64_t size_;
  size_t reads_ = 0;
};

}  // namespace qw::testing_support
