// Text that must not outlive its use (passwords): wiped when replaced or destroyed.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace qw {

// Overwrites memory so that the compiler cannot drop the stores.
void WipeMemory(void* data, size_t size) noexcept;

class SecretText {
 public:
  SecretText() = default;
  SecretText(std::u16string_view text) : text_(text) {}  // NOLINT(google-explicit-constructor)
  SecretText(const SecretText& other) : text_(other.text_) {}
  SecretText& operator=(const SecretText& other);
  ~SecretText() { Wipe(); }

  std::u16string_view View() const { return text_; }
  bool Empty() const { return text_.empty(); }
  bool operator==(const SecretText& other) const { return text_ == other.text_; }

 private:
  void Wipe() noexcept;
  std::u16string text_;
};

// A byte buffer that wipes itself (padded passwords, keys).
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {
    other.bytes_.clear();
  }
  ~SecretBytes() { WipeMemory(bytes_.data(), bytes_.size()); }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace qw
