// AES with 128-, 192- or 256-bit keys in ECB, CBC and CFB (8-bit feedback, as the CryptoAPI's CFB
// mode and encrypted Office packages use it), over nettle. Data is a whole number of 16-byte
// blocks for ECB and CBC; callers pad.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qw {

enum class CipherChaining : uint8_t { Ecb, Cbc, Cfb };

class AesCipher {
 public:
  static constexpr size_t kBlockSize = 16;
  // Raises Exception for a key that is not 16, 24 or 32 bytes.
  AesCipher(std::span<const uint8_t> key, CipherChaining chaining);
  ~AesCipher();
  AesCipher(const AesCipher&) = delete;
  AesCipher& operator=(const AesCipher&) = delete;

  // The IV (one block) is ignored for ECB. Raises Exception for a length that is no whole
  // number of blocks in ECB or CBC, or an IV that is not one block.
  [[nodiscard]] std::vector<uint8_t> Encrypt(std::span<const uint8_t> iv,
                                             std::span<const uint8_t> data) const;
  [[nodiscard]] std::vector<uint8_t> Decrypt(std::span<const uint8_t> iv,
                                             std::span<const uint8_t> data) const;

 private:
  std::vector<uint8_t> Run(std::span<const uint8_t> iv, std::span<const uint8_t> data,
                           bool encrypt) const;
  CipherChaining chaining_;
  size_t key_size_;
  std::vector<uint8_t> encrypt_context_;
  std::vector<uint8_t> decrypt_context_;
};

}  // namespace qw
