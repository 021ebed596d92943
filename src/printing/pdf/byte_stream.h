// The seekable byte stream the PDF writer targets.
//
// A save first assembles the whole file in memory: the signature step reads the finished file back
// and patches two placeholders in place, and a file on disk is only replaced once everything
// succeeded (SaveBytesToFile writes a temporary file beside the target and renames it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace qw::pdf {

class ByteStream {
 public:
  virtual ~ByteStream() = default;

  virtual void Write(std::span<const uint8_t> bytes) = 0;
  // Reads up to bytes.size() bytes at the position; answers the count read.
  virtual size_t Read(std::span<uint8_t> bytes) = 0;
  virtual int64_t Position() const = 0;
  virtual void Seek(int64_t position) = 0;
  virtual int64_t Size() const = 0;

  void Write(std::string_view bytes) {
    Write(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
};

// A growable in-memory stream; writing past the end extends it.
class MemoryStream final : public ByteStream {
 public:
  void Write(std::span<const uint8_t> bytes) override;
  using ByteStream::Write;
  size_t Read(std::span<uint8_t> bytes) override;
  int64_t Position() const override { return static_cast<int64_t>(position_); }
  void Seek(int64_t position) override;
  int64_t Size() const override { return static_cast<int64_t>(data_.size()); }

  const std::vector<uint8_t>& Data() const { return data_; }
  std::vector<uint8_t>& Data() { return data_; }
  void Clear();

 private:
  std::vector<uint8_t> data_;
  size_t position_ = 0;
};

// Writes the bytes to a temporary file in the target's folder and renames it over the target, so a
// failure leaves any existing file untouched. Throws std::runtime_error with the reason.
void SaveBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace qw::pdf
