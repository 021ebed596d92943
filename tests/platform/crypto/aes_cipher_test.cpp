/*
 * Runs the AES cipher on published samples in both directions, for several key lengths and
 * chaining modes, and checks that wrong sizes raise an exception. Keys, vectors and data are
 * written as hexadecimal text and converted by the Hex helper.
 */
#include "platform/crypto/aes_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exception.h"

namespace qw {
namespace {

// Takes two digits at a time; a single digit left at the end is dropped.
std::vector<uint8_t> Hex(std::string_view hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Known answers of NIST SP 800-38A (first block of each mode; CFB8 over its 18-byte sample).
TEST(AesCipher, KnownAnswers) {
  struct Case {
    const char* name;
    const char* key;
    CipherChaining chaining;
    const char* iv;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"ECB-128", "2b7e151628aed2a6abf7158809cf4f3c", CipherChaining::Ecb, "",
       "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
      {"ECB-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       CipherChaining::Ecb, "", "6bc1bee22e409f96e93d7e117393172a",
       "f3eed1bdb5d2a03c064b5a7e3db181f8"},
      {"CBC-192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", CipherChaining::Cbc,
       "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172a",
       "4f021db243bc633d7178183a9fa071e8"},
      {"CFB8-128", "2b7e151628aed2a6abf7158809cf4f3c", CipherChaining::Cfb,
       "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d",
       "3b79424c9c0dd436bace9e0ed4586a4f32b9"},
  };
  for (const Case& c : cases) {
    // One cipher object serves both directions, so encrypting must not leave state behind that
    // changes the decryption.
    const AesCipher cipher(Hex(c.key), c.chaining);
    EXPECT_EQ(cipher.Encrypt(Hex(c.iv), Hex(c.plain)), Hex(c.cipher)) << c.name;
    EXPECT_EQ(cipher.Decrypt(Hex(c.iv), Hex(c.cipher)), Hex(c.plain)) << c.name;
  }
}

TEST(AesCipher, RefusesBadSizes) {
  // Four bytes are no AES key: the lengths are 16, 24 and 32.
  EXPECT_THROW(AesCipher(Hex("00112233"), CipherChaining::Ecb), Exception);
  const AesCipher cipher(Hex("2b7e151628aed2a6abf7158809cf4f3c"), CipherChaining::Cbc);
  // CBC works on whole 16-byte blocks, so two bytes are refused.
  EXPECT_THROW((void)cipher.Decrypt(Hex("000102030405060708090a0b0c0d0e0f"), Hex("0011")),
               Exception);
  // Here the data is one full block, so the two-byte vector is what causes the refusal.
  EXPECT_THROW((void)cipher.Decrypt(Hex("0001"), Hex("6bc1bee22e409f96e93d7e117393172a")),
               Exception);
}

}  // namespace
}  // namespace qw
