// Password-encrypted Office packages: a compound file with the streams "EncryptionInfo" and
// "EncryptedPackage" (and the data-space storages) around the encrypted ZIP package. Agile (4.4)
// and Standard (4.2) encryption are read; Standard encryption is written.
//
// Everything in the container is outside data: header and salt sizes, spin counts and the plain
// size are checked before they are used. Passwords are held as SecretText and keys in wiped
// buffers; neither is ever logged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/secret_text.h"
#include "platform/crypto/aes_cipher.h"
#include "platform/crypto/hash_algorithm.h"

namespace qw {
class Stream;
}

namespace qw::docx {

// Asks for a password: true with the password set, false when the user declines.
using PasswordQuery = std::function<bool(SecretText& password)>;

// One encryption method: reads its part of "EncryptionInfo", checks a password, and decrypts (or
// encrypts) the package stream.
class OLECryptoContainerEncryptor {
 public:
  virtual ~OLECryptoContainerEncryptor() = default;
  virtual uint32_t ID() const = 0;
  // The bytes of "EncryptionInfo" after the 4-byte version.
  virtual void ReadEncryptionInfo(std::span<const uint8_t> info) = 0;
  [[nodiscard]] virtual bool CheckPassword(const SecretText& password) = 0;
  // The plain bytes of "EncryptedPackage"'s data after its 8-byte size, cut to the plain size.
  [[nodiscard]] virtual std::vector<uint8_t> DecryptCore(std::span<const uint8_t> data,
                                                         uint64_t plain_size) = 0;
  virtual void PrepareEncryption(const SecretText& password);
  virtual std::vector<uint8_t> WriteEncryptionInfo() const;
  virtual std::vector<uint8_t> EncryptCore(std::span<const uint8_t> plain) const;
};

// Standard (4.2): AES in ECB with a SHA-1 key derived as the CryptoAPI derives keys.
class OLECryptoContainerEncryptorStandard final : public OLECryptoContainerEncryptor {
 public:
  static constexpr uint32_t kID = 0x00020004;
  OLECryptoContainerEncryptorStandard();
  uint32_t ID() const override { return kID; }
  void ReadEncryptionInfo(std::span<const uint8_t> info) override;
  [[nodiscard]] bool CheckPassword(const SecretText& password) override;
  std::vector<uint8_t> DecryptCore(std::span<const uint8_t> data, uint64_t plain_size) override;
  void PrepareEncryption(const SecretText& password) override;
  std::vector<uint8_t> WriteEncryptionInfo() const override;
  std::vector<uint8_t> EncryptCore(std::span<const uint8_t> plain) const override;

 private:
  void GenerateKey(const SecretText& password);

  std::u16string csp_name_;
  uint32_t flags_ = 0x24;
  uint32_t cipher_algorithm_ = 0x660E;
  uint32_t hash_algorithm_ = 0x8004;
  uint32_t key_size_ = 128;
  uint32_t cipher_provider_ = 24;
  std::vector<uint8_t> salt_;
  std::vector<uint8_t> encrypted_verifier_;
  uint32_t verifier_hash_size_ = 20;
  std::vector<uint8_t> encrypted_verifier_hash_;
  std::unique_ptr<AesCipher> cipher_key_;
};

// Agile (4.4): an XML descriptor; a password-derived key decrypts the data key, and the package
// is decrypted in 4096-byte segments, each with its own IV.
class OLECryptoContainerEncryptorAgile final : public OLECryptoContainerEncryptor {
 public:
  static constexpr uint32_t kID = 0x00040004;
  uint32_t ID() const override { return kID; }
  void ReadEncryptionInfo(std::span<const uint8_t> info) override;
  [[nodiscard]] bool CheckPassword(const SecretText& password) override;
  std::vector<uint8_t> DecryptCore(std::span<const uint8_t> data, uint64_t plain_size) override;

  struct KeyParameters {
    std::vector<uint8_t> salt;
    int32_t block_size = 0;
    int32_t key_bits = 0;
    int32_t hash_size = 0;
    CipherChaining chaining = CipherChaining::Cbc;
    HashAlgorithmType hash = HashAlgorithmType::SHA1;
  };

 private:
  KeyParameters key_data_;
  KeyParameters key_encryptor_;
  int32_t spin_count_ = 0;
  std::vector<uint8_t> encrypted_verifier_hash_input_;
  std::vector<uint8_t> encrypted_verifier_hash_value_;
  std::vector<uint8_t> encrypted_key_;
  std::vector<uint8_t> crypto_key_;
};

class OLECryptoContainer {
 public:
  OLECryptoContainer() = delete;
  // The largest spin count a file may ask for: more is refused as damage, not run for hours.
  static constexpr int32_t kMaxSpinCount = 10'000'000;

  // True for a compound file holding both "EncryptionInfo" and "EncryptedPackage"; the stream's
  // position is kept.
  static bool IsOurStream(Stream& stream);
  // The plain package of an encrypted one, or none when the stream is not one. The password is
  // tried first (when not empty); each failure asks `get_password` while `attempt_count` lasts.
  // A wrong password with no attempts left raises OLECryptoContainerError; a declined query (or
  // none to ask) raises OperationAborted. On success `password` holds the one that worked.
  [[nodiscard]] static std::optional<std::vector<uint8_t>> Decrypt(
      Stream& source, SecretText& password, const PasswordQuery& get_password,
      int32_t attempt_count);
  // A compound file with the package encrypted by Standard encryption and the data spaces.
  static std::vector<uint8_t> Encrypt(std::span<const uint8_t> package, const SecretText& password);
  // Creates the encryptor of a version, or raises "Unsupported encryptor (Code: %d).".
  static std::unique_ptr<OLECryptoContainerEncryptor> GetByID(uint32_t id);
};

}  // namespace qw::docx
