/*
 * Checks the digests and the password hashes built on top of them. The tests follow the layers:
 * single digests first, then the four-byte legacy hash, then the salted and repeated hash, and
 * last the document protection hash, which feeds the text of the legacy hash into the repeated
 * one. Expected values are either known digests or are put together by hand from the lower layer,
 * so a failure in a low layer also shows up in those above it.
 */
#include "platform/crypto/password_hash_code_calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/message_of.h"

namespace qw {
namespace {

using Bytes = std::vector<uint8_t>;
using Calculator = PasswordHashCodeCalculator;

// Writes two lower-case digits per byte, high half first, to match the digest strings in the
// cases.
std::string Hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

// Splits each unit by value, low byte first, so the result does not depend on the byte order of
// the machine.
Bytes Utf16Le(std::u16string_view text) {
  Bytes bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

TEST(HashAlgorithm, EachTypeIsItsDigest) {
  const Bytes abc = {'a', 'b', 'c'};
  struct Case {
    HashAlgorithmType type;
    const char* digest;
  };
  const Case cases[] = {
      {HashAlgorithmType::MD2, "da853b0d3f88d99b30283a69e6ded6bb"},
      {HashAlgorithmType::MD4, "a448017aaf21d8525fc10ae87aa6729d"},
      {HashAlgorithmType::MD5, "900150983cd24fb0d6963f7d28e17f72"},
      {HashAlgorithmType::SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {HashAlgorithmType::SHA256,
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {HashAlgorithmType::SHA384,
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca1"
       "34c825a7"},
      {HashAlgorithmType::SHA512,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c2"
       "3a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
  };
  for (const Case& c : cases) {
    auto hash = Calculator::GetHashAlgorithm(c.type);
    // Stops here on null, because the next lines call through the pointer.
    ASSERT_NE(hash, nullptr);
    EXPECT_EQ(Hex(hash->ComputeHash(abc)), c.digest) << static_cast<int>(c.type);
    // A second message starts afresh.
    EXPECT_EQ(Hex(hash->ComputeHash(abc)), c.digest) << static_cast<int>(c.type);
  }
}

// None is answered with null, while the unsupported types throw. The code in the message is the
// numeric value of the type.
TEST(HashAlgorithm, NoneHasNoDigestAndTheRestAreRefusedWithTheirCode) {
  EXPECT_EQ(Calculator::GetHashAlgorithm(HashAlgorithmType::None), nullptr);
  const std::pair<HashAlgorithmType, std::u16string_view> cases[] = {
      {HashAlgorithmType::MAC, u"Unsupported hash algorithm (Code: 5)."},
      {HashAlgorithmType::Ripemd, u"Unsupported hash algorithm (Code: 6)."},
      {HashAlgorithmType::Ripemd160, u"Unsupported hash algorithm (Code: 7)."},
      {HashAlgorithmType::Reserved1, u"Unsupported hash algorithm (Code: 8)."},
      {HashAlgorithmType::HMAC, u"Unsupported hash algorithm (Code: 9)."},
      {HashAlgorithmType::Reserved2, u"Unsupported hash algorithm (Code: 10)."},
      {HashAlgorithmType::Reserved3, u"Unsupported hash algorithm (Code: 11)."},
  };
  for (const auto& [type, message] : cases) {
    // A plain copy for the lambda to capture; before C++20 a structured binding could not be
    // captured.
    const HashAlgorithmType refused = type;
    EXPECT_EQ(testing_support::MessageOf<Exception>(
                  [refused] { (void)Calculator::GetHashAlgorithm(refused); }),
              message);
  }
}

TEST(PasswordHashCodeCalculator, PasswordBytesTakeTheLowByteOrTheHighOne) {
  // A character gives its low byte unless that is zero, and then its high byte. So U+0100 gives
  // 0x01, while U+0141 gives 0x41 and loses its high byte.
  EXPECT_EQ(Calculator::CalculatePasswordBytes(u"aB\u0100\u0141"), (Bytes{'a', 'B', 0x01, 0x41}));
  // Seventeen letters go in and 15 bytes come out: the rest of a long password is ignored.
  EXPECT_EQ(Calculator::CalculatePasswordBytes(u"abcdefghijklmnopq").size(), 15u);
  EXPECT_TRUE(Calculator::CalculatePasswordBytes(u"").empty());
}

TEST(PasswordHashCodeCalculator, LegacyHashOfAOneLetterPasswordFollowsTheTables) {
  // n = 1: high word = InitialCode[0] xor the last matrix row's entries for the set bits of 'a'
  // (0x61: bits 0, 5, 6); low word = rotl(rotl(0) ^ 0x61) ^ 1 ^ 0xCE4B.
  const uint16_t high = 0xE1F0 ^ 0x1021 ^ 0x2462 ^ 0x48C4;
  // In numbers, 0x61 << 1 is 0xC2, xor 1 gives 0xC3, and xor 0xCE4B gives 0xCE88. The high word
  // above comes to 0x9D77.
  const uint16_t low = ((0x61 << 1) ^ 1) ^ 0xCE4B;
  EXPECT_EQ(Calculator::CalculateKeyHighWord(Bytes{'a'}), high);
  EXPECT_EQ(Calculator::CalculateKeyLowWord(Bytes{'a'}), low);
  // The high word comes first and each word has its high byte first, so the password "a" gives 9D
  // 77 CE 88.
  EXPECT_EQ(Calculator::CalculateLegacyPasswordHash(u"a"),
            (Bytes{static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high & 0xFF),
                   static_cast<uint8_t>(low >> 8), static_cast<uint8_t>(low & 0xFF)}));
}

TEST(PasswordHashCodeCalculator, LegacyHashEdges) {
  // An empty password gives an empty result, not four zero bytes.
  EXPECT_TRUE(Calculator::CalculateLegacyPasswordHash(u"").empty());
  // The two passwords agree in their first 15 characters, so their hashes are equal.
  EXPECT_EQ(Calculator::CalculateLegacyPasswordHash(u"0123456789abcdefXYZ"),
            Calculator::CalculateLegacyPasswordHash(u"0123456789abcde"));
  // Both second characters reduce to the byte 0x01, so different passwords share a hash here.
  EXPECT_EQ(Calculator::CalculateLegacyPasswordHash(u"x\u0100"),
            Calculator::CalculateLegacyPasswordHash(u"x\u0001"));
  EXPECT_NE(Calculator::CalculateLegacyPasswordHash(u"ab"),
            Calculator::CalculateLegacyPasswordHash(u"ba"));
}

TEST(PasswordHashCodeCalculator, IteratedHashPutsTheIterationBeforeOrAfter) {
  const Bytes salt = {1, 2, 3};
  auto sha1 = HashAlgorithm::Create(HashAlgorithmType::SHA1);
  Bytes first = salt;
  // The salt comes before the password, and the password goes in as UTF-16 with the low byte
  // first.
  first.insert(first.end(), {'p', 0, 'w', 0});
  const Bytes h0 = sha1->ComputeHash(first);

  // With a spin count of 0 the first digest is returned as it is.
  EXPECT_EQ(Calculator::CalculatePasswordHash(u"pw", {.salt = salt, .spin_count = 0}, *sha1), h0);

  Bytes after = h0;
  // The counter is four bytes long and starts at 0, so a spin count of 2 uses the values 0 and 1.
  after.insert(after.end(), {0, 0, 0, 0});
  Bytes h1_after = sha1->ComputeHash(after);
  after = h1_after;
  // The value 1 shows the byte order of the counter, which zero cannot do: the low byte comes
  // first.
  after.insert(after.end(), {1, 0, 0, 0});
  EXPECT_EQ(Calculator::CalculatePasswordHash(u"pw", {.salt = salt, .spin_count = 2}, *sha1),
            sha1->ComputeHash(after));

  // With iterator_first the counter stands before the previous digest. One round is enough to tell
  // the two orders apart.
  Bytes before = {0, 0, 0, 0};
  before.insert(before.end(), h0.begin(), h0.end());
  EXPECT_EQ(Calculator::CalculatePasswordHash(
                u"pw", {.salt = salt, .spin_count = 1, .iterator_first = true}, *sha1),
            sha1->ComputeHash(before));
}

TEST(PasswordHashCodeCalculator, DocumentProtectionHashDigestsTheLegacyKeyText) {
  const Bytes salt = {9, 8, 7, 6};
  const Bytes legacy = Calculator::CalculateLegacyPasswordHash(u"secret");
  // The 4 bytes read as a little-endian integer, written as 8 upper-case hexadecimal digits.
  std::u16string key_text;
  // Walks from the last byte to the first, which puts the highest byte of the little-endian number
  // in front. Bytes 9D 77 CE 88 would become the text 88CE779D. The test i-- > 0 compares before
  // it decrements, so the unsigned index ends the loop correctly at zero.
  for (size_t i = legacy.size(); i-- > 0;) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    key_text += kDigits[legacy[i] >> 4];
    key_text += kDigits[legacy[i] & 0xF];
  }
  auto sha512 = HashAlgorithm::Create(HashAlgorithmType::SHA512);
  EXPECT_EQ(
      Calculator::CalculateRichEditPasswordHash(u"secret", salt, 3, HashAlgorithmType::SHA512),
      Calculator::CalculatePasswordHash(key_text, {.salt = salt, .spin_count = 3}, *sha512));
  // Guards against hashing the password itself, which would skip the legacy step.
  EXPECT_NE(
      Calculator::CalculateRichEditPasswordHash(u"secret", salt, 3, HashAlgorithmType::SHA512),
      Calculator::CalculatePasswordHash(u"secret", {.salt = salt, .spin_count = 3}, *sha512));
}

TEST(PasswordHashCodeCalculator, DocumentProtectionHashWithoutAlgorithmIsTheLegacyKey) {
  // Without an algorithm the spin count of 100 has no effect and the legacy bytes come back
  // unchanged.
  EXPECT_EQ(Calculator::CalculateRichEditPasswordHash(u"secret", {}, 100, HashAlgorithmType::None),
            Calculator::CalculateLegacyPasswordHash(u"secret"));
  // An empty password gives four zero bytes here, unlike CalculateLegacyPasswordHash, which
  // returns nothing for it. Callers of this method get four bytes in both cases.
  EXPECT_EQ(Calculator::CalculateRichEditPasswordHash(u"", {}, 100, HashAlgorithmType::None),
            (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(testing_support::MessageOf<Exception>([] {
              (void)Calculator::CalculateRichEditPasswordHash(u"x", {}, 1, HashAlgorithmType::MAC);
            }),
            u"Unsupported hash algorithm (Code: 5).");
}

TEST(PasswordHashCodeCalculator, OpenOfficeHashIsUnsaltedSha1OfUtf16) {
  auto sha1 = HashAlgorithm::Create(HashAlgorithmType::SHA1);
  // The letter U+00E4 goes in as the two bytes E4 00, so a hash over UTF-8 or single bytes would
  // not match. No salt and no repetition are involved.
  EXPECT_EQ(Calculator::CalculateOpenOfficePasswordHash(u"p\u00e4ss"),
            sha1->ComputeHash(Utf16Le(u"p\u00e4ss")));
  EXPECT_EQ(Calculator::CalculateOpenOfficePasswordHash(u"p\u00e4ss").size(), 20u);
}

}  // namespace
}  // namespace qw
