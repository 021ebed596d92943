#include "platform/crypto/password_hash_code_calculator.h"

#include <algorithm>
#include <array>

namespace qw {

namespace {

constexpr size_t kMaxPasswordLength = 15;

// The legacy key's tables, from the Office document cryptography standard.
constexpr std::array<uint16_t, kMaxPasswordLength> kInitialCodeArray = {
    0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
    0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};

constexpr std::array<std::array<uint16_t, 7>, kMaxPasswordLength> kEncryptionMatrix = {{
    {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09},
    {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
    {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0},
    {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
    {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5},
    {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
    {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9},
    {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
    {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC},
    {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
    {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168},
    {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
    {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD},
    {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
    {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4},
}};

// Bit 14 moves to bit 0; the value stays within 15 bits.
uint16_t RotateLeft15(uint16_t value) {
  return static_cast<uint16_t>(((value >> 14) & 1) | ((value << 1) & 0x7FFF));
}

std::vector<uint8_t> Utf16LeBytes(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

void AppendLittleEndian(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The legacy key as the 32-bit little-endian integer of its 4 bytes; 0 for an empty password.
uint32_t LegacyKeyValue(std::u16string_view password) {
  const std::vector<uint8_t> hash =
      PasswordHashCodeCalculator::CalculateLegacyPasswordHash(password);
  uint32_t value = 0;
  for (size_t i = 0; i < hash.size(); ++i) value |= static_cast<uint32_t>(hash[i]) << (8 * i);
  return value;
}

std::u16string UpperHex8(uint32_t value) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text(8, u'0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

}  // namespace

std::unique_ptr<HashAlgorithm> PasswordHashCodeCalculator::GetHashAlgorithm(
    HashAlgorithmType type) {
  return HashAlgorithm::Create(type);
}

std::vector<uint8_t> PasswordHashCodeCalculator::CalculatePasswordBytes(
    std::u16string_view password) {
  const size_t length = std::min(password.size(), kMaxPasswordLength);
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) {
    const char16_t c = password[i];
    const auto low = static_cast<uint8_t>(c & 0xFF);
    bytes[i] = low != 0 ? low : static_cast<uint8_t>(c >> 8);
  }
  return bytes;
}

uint16_t PasswordHashCodeCalculator::CalculateKeyHighWord(std::span<const uint8_t> bytes) {
  const size_t n = std::min(bytes.size(), kMaxPasswordLength);
  if (n == 0) return 0;
  uint16_t high = kInitialCodeArray[n - 1];
  for (size_t i = 0; i < n; ++i) {
    const std::array<uint16_t, 7>& row = kEncryptionMatrix[kMaxPasswordLength - n + i];
    for (size_t bit = 0; bit < row.size(); ++bit) {
      if (bytes[i] & (1u << bit)) high ^= row[bit];
    }
  }
  return high;
}

uint16_t PasswordHashCodeCalculator::CalculateKeyLowWord(std::span<const uint8_t> bytes) {
  const size_t n = std::min(bytes.size(), kMaxPasswordLength);
  uint16_t low = 0;
  for (size_t i = n; i-- > 0;) low = RotateLeft15(low) ^ bytes[i];
  low = RotateLeft15(low) ^ static_cast<uint16_t>(n);
  return low ^ 0xCE4B;
}

std::vector<uint8_t> PasswordHashCodeCalculator::CalculateLegacyPasswordHash(
    std::u16string_view password) {
  if (password.empty()) return {};
  const std::vector<uint8_t> bytes = CalculatePasswordBytes(password);
  const uint16_t high = CalculateKeyHighWord(bytes);
  const uint16_t low = CalculateKeyLowWord(bytes);
  return {static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high & 0xFF),
          static_cast<uint8_t>(low >> 8), static_cast<uint8_t>(low & 0xFF)};
}

std::vector<uint8_t> PasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(
    std::u16string_view password) {
  return HashAlgorithm::Create(HashAlgorithmType::SHA1)->ComputeHash(Utf16LeBytes(password));
}

std::vector<uint8_t> PasswordHashCodeCalculator::CalculatePasswordHash(
    std::span<const uint8_t> password_bytes, const IteratedHashOptions& options,
    HashAlgorithm& hash) {
  hash.Initialize();
  hash.Update(options.salt);
  hash.Update(password_bytes);
  std::vector<uint8_t> result = hash.Final();
  std::vector<uint8_t> block;
  for (int32_t i = 0; i < options.spin_count; ++i) {
    block.clear();
    if (options.iterator_first) AppendLittleEndian(block, static_cast<uint32_t>(i));
    block.insert(block.end(), result.begin(), result.end());
    if (!options.iterator_first) AppendLittleEndian(block, static_cast<uint32_t>(i));
    result = hash.ComputeHash(block);
  }
  return result;
}

std::vector<uint8_t> PasswordHashCodeCalculator::CalculatePasswordHash(
    std::u16string_view password, const IteratedHashOptions& options, HashAlgorithm& hash) {
  return CalculatePasswordHash(Utf16LeBytes(password), options, hash);
}

std::vector<uint8_t> PasswordHashCodeCalculator::CalculateRichEditPasswordHash(
    std::u16string_view password, std::span<const uint8_t> salt, int32_t spin_count,
    HashAlgorithmType type) {
  std::unique_ptr<HashAlgorithm> hash = GetHashAlgorithm(type);
  if (!hash) {
    std::vector<uint8_t> legacy = CalculateLegacyPasswordHash(password);
    if (legacy.empty()) legacy.assign(4, 0);
    return legacy;
  }
  return CalculatePasswordHash(UpperHex8(LegacyKeyValue(password)),
                               {.salt = salt, .spin_count = spin_count}, *hash);
}

}  // namespace qw
