/*
 * Encrypts and decrypts byte buffers with AES through nettle's cipher tables. The constructor
 * picks the table by key length and expands the key for both directions; Encrypt and Decrypt then
 * go through Run, which checks the input and hands it to the nettle routine for the chosen
 * chaining. A call keeps no chaining state in the object, so each message starts from the IV it is
 * given.
 */
#include "platform/crypto/aes_cipher.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/cfb.h>
#include <nettle/nettle-meta.h>

#include "base/exception.h"
#include "base/secret_text.h"

namespace qw {

namespace {

const nettle_cipher& CipherFor(size_t key_size) {
  switch (key_size) {
    case 16:
      return nettle_aes128;
    case 24:
      return nettle_aes192;
    case 32:
      return nettle_aes256;
    default:
      throw Exception(u"The cipher key has an unsupported length.");
  }
}

}  // namespace

// An unsupported key length throws before a key schedule is allocated. Both schedules are made
// because either direction may be called later.
AesCipher::AesCipher(std::span<const uint8_t> key, CipherChaining chaining)
    : chaining_(chaining), key_size_(key.size()) {
  const nettle_cipher& cipher = CipherFor(key.size());
  encrypt_context_.resize(cipher.context_size);
  decrypt_context_.resize(cipher.context_size);
  cipher.set_encrypt_key(encrypt_context_.data(), key.data());
  cipher.set_decrypt_key(decrypt_context_.data(), key.data());
}

// The expanded keys reveal the key, so they are overwritten before the vectors free their memory.
AesCipher::~AesCipher() {
  WipeMemory(encrypt_context_.data(), encrypt_context_.size());
  WipeMemory(decrypt_context_.data(), decrypt_context_.size());
}

std::vector<uint8_t> AesCipher::Encrypt(std::span<const uint8_t> iv,
                                        std::span<const uint8_t> data) const {
  return Run(iv, data, true);
}

std::vector<uint8_t> AesCipher::Decrypt(std::span<const uint8_t> iv,
                                        std::span<const uint8_t> data) const {
  return Run(iv, data, false);
}

std::vector<uint8_t> AesCipher::Run(std::span<const uint8_t> iv, std::span<const uint8_t> data,
                                    bool encrypt) const {
  const nettle_cipher& cipher = CipherFor(key_size_);
  if (chaining_ != CipherChaining::Cfb && data.size() % kBlockSize != 0) {
    throw Exception(u"The cipher data is no whole number of blocks.");
  }
  if (chaining_ != CipherChaining::Ecb && iv.size() != kBlockSize) {
    throw Exception(u"The cipher's initialisation vector has the wrong length.");
  }
  std::vector<uint8_t> out(data.size());
  // Comes after the checks, so a wrong IV length in CBC or CFB raises even for empty data.
  if (data.empty()) return out;
  // CFB runs the block cipher forwards in both directions.
  void* context = const_cast<uint8_t*>(
      (encrypt || chaining_ == CipherChaining::Cfb ? encrypt_context_ : decrypt_context_).data());
  // Nettle advances the vector as it works, so it gets a local copy and the caller's IV stays
  // unchanged.
  uint8_t vector[kBlockSize] = {};
  if (chaining_ != CipherChaining::Ecb) std::copy(iv.begin(), iv.end(), vector);
  switch (chaining_) {
    case CipherChaining::Ecb:
      (encrypt ? cipher.encrypt : cipher.decrypt)(context, data.size(), out.data(), data.data());
      break;
    case CipherChaining::Cbc:
      if (encrypt) {
        cbc_encrypt(context, cipher.encrypt, kBlockSize, vector, data.size(), out.data(),
                    data.data());
      } else {
        cbc_decrypt(context, cipher.decrypt, kBlockSize, vector, data.size(), out.data(),
                    data.data());
      }
      break;
    case CipherChaining::Cfb:
      if (encrypt) {
        cfb8_encrypt(context, cipher.encrypt, kBlockSize, vector, data.size(), out.data(),
                     data.data());
      } else {
        // Feedback is by single bytes, so data of any length passes without padding;
        // cipher.encrypt is given here too because decryption regenerates the same key stream.
        cfb8_decrypt(context, cipher.encrypt, kBlockSize, vector, data.size(), out.data(),
                     data.data());
      }
      break;
  }
  return out;
}

}  // namespace qw
