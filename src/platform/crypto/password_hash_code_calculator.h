// The password hashes a protected document stores instead of its password: the iterated hash of
// the Office Open XML document protection (salt, spin count, algorithm), the legacy 4-byte key of
// Word 97-2003 and the OpenOffice hash. The encrypted package uses the same iterated hash.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/crypto/hash_algorithm.h"

namespace qw {

class PasswordHashCodeCalculator {
 public:
  PasswordHashCodeCalculator() = delete;

  // Null for None; raises "Unsupported hash algorithm (Code: n)." for types without a digest.
  [[nodiscard]] static std::unique_ptr<HashAlgorithm> GetHashAlgorithm(HashAlgorithmType type);

  // One byte per character of the first 15: the low byte, or the high byte when the low one is 0.
  [[nodiscard]] static std::vector<uint8_t> CalculatePasswordBytes(std::u16string_view password);
  // The two halves of the legacy key of 1 to 15 password bytes.
  [[nodiscard]] static uint16_t CalculateKeyHighWord(std::span<const uint8_t> bytes);
  [[nodiscard]] static uint16_t CalculateKeyLowWord(std::span<const uint8_t> bytes);
  // The legacy key as 4 bytes (high word first, each big-endian); empty for an empty password.
  [[nodiscard]] static std::vector<uint8_t> CalculateLegacyPasswordHash(
      std::u16string_view password);
  // SHA-1 of the password's UTF-16LE bytes, unsalted.
  [[nodiscard]] static std::vector<uint8_t> CalculateOpenOfficePasswordHash(
      std::u16string_view password);

  struct IteratedHashOptions {
    std::span<const uint8_t> salt;
    int32_t spin_count = 0;
    // The iteration number goes before the previous hash (the encrypted package) rather than
    // after it (document protection).
    bool iterator_first = false;
  };
  // H(salt + password), then spin-count times H(previous with the 32-bit little-endian
  // iteration number); `hash` is reset before each step.
  [[nodiscard]] static std::vector<uint8_t> CalculatePasswordHash(
      std::span<const uint8_t> password_bytes, const IteratedHashOptions& options,
      HashAlgorithm& hash);
  // The same over the password's UTF-16LE bytes.
  [[nodiscard]] static std::vector<uint8_t> CalculatePasswordHash(
      std::u16string_view password, const IteratedHashOptions& options, HashAlgorithm& hash);

  // The document-protection hash: with None the legacy key (4 zero bytes for an empty password);
  // otherwise the iterated hash, iteration number after, of the legacy key written as 8
  // upper-case hexadecimal digits.
  [[nodiscard]] static std::vector<uint8_t> CalculateRichEditPasswordHash(
      std::u16string_view password, std::span<const uint8_t> salt, int32_t spin_count,
      HashAlgorithmType type);
};

}  // namespace qw
