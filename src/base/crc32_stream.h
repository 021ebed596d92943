// A stream wrapper that passes every read and write through to an inner stream and keeps the
// CRC-32 (the one of ZIP and PNG) of what was read and of what was written. Pictures are known by
// the CRC-32 of their data; readers compute it while they write decoded bytes.
#pragma once
#include <cstdint>
#include <span>

#include "base/stream.h"

namespace qw {

// The standard CRC-32 (zlib's): running values start at 0xFFFFFFFF and are complemented at the
// end. Update continues a running (not complemented) value.
struct Crc32CheckSum {
  static constexpr uint32_t kInitialValue = 0xFFFFFFFF;
  static uint32_t Update(uint32_t check_sum, std::span<const uint8_t> bytes);
  static uint32_t Calculate(std::span<const uint8_t> bytes) {
    return ~Update(kInitialValue, bytes);
  }
};

class CheckSumStream : public Stream {
 public:
  // The inner stream is not owned and must outlive the wrapper.
  explicit CheckSumStream(qw::Stream& stream) : stream_(&stream) {}

  qw::Stream& Stream() const { return *stream_; }
  void ResetCheckSum() {
    read_check_sum_ = Crc32CheckSum::kInitialValue;
    write_check_sum_ = Crc32CheckSum::kInitialValue;
  }
  // The CRC-32 of everything read (written) since creation or the last reset; reading them
  // changes nothing, so a stream can report its checksum while it goes on.
  uint32_t ReadCheckSum() const { return ~read_check_sum_; }
  uint32_t WriteCheckSum() const { return ~write_check_sum_; }

  size_t Read(std::span<uint8_t> buffer) override;
  // The inner stream takes every byte or throws; the checksum covers what it took.
  void Write(std::span<const uint8_t> data) override;
  using qw::Stream::Write;
  void WriteByte(uint8_t value) { Write(std::span<const uint8_t>(&value, 1)); }
  // Position and size belong to the inner stream; the checksums are not touched.
  int64_t Position() const override { return stream_->Position(); }
  void SetPosition(int64_t position) override { stream_->SetPosition(position); }
  int64_t Size() const override { return stream_->Size(); }

 private:
  qw::Stream* stream_;  // not owned
  uint32_t read_check_sum_ = Crc32CheckSum::kInitialValue;
  uint32_t write_check_sum_ = Crc32CheckSum::kInitialValue;
};

class Crc32Stream final : public CheckSumStream {
 public:
  using CheckSumStream::CheckSumStream;
};

}  // namespace qw
