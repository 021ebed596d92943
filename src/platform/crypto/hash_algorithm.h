// Message digests for the password hashes of protected and encrypted documents.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct nettle_hash;

namespace qw {

// The algorithm numbers of a protected document (its cryptAlgorithmSid): the ordinals are stored
// in files unchanged, so members and order stay as they are.
enum class HashAlgorithmType : uint8_t {
  None,
  MD2,
  MD4,
  MD5,
  SHA1,
  MAC,
  Ripemd,
  Ripemd160,
  Reserved1,
  HMAC,
  Reserved2,
  Reserved3,
  SHA256,
  SHA384,
  SHA512
};

// One digest algorithm, hashing one message at a time: Update adds bytes, Final answers the
// digest and starts the next message.
class HashAlgorithm {
 public:
  // Null for None; raises "Unsupported hash algorithm (Code: n)." for a type without a digest.
  [[nodiscard]] static std::unique_ptr<HashAlgorithm> Create(HashAlgorithmType type);
  // Over one of nettle's digests; Create is the way in for everyone else.
  explicit HashAlgorithm(const nettle_hash& hash);
  ~HashAlgorithm();
  HashAlgorithm(const HashAlgorithm&) = delete;
  HashAlgorithm& operator=(const HashAlgorithm&) = delete;

  size_t DigestSize() const;
  void Initialize();
  void Update(std::span<const uint8_t> bytes);
  [[nodiscard]] std::vector<uint8_t> Final();
  // The digest of one whole message.
  [[nodiscard]] std::vector<uint8_t> ComputeHash(std::span<const uint8_t> bytes);

 private:
  const nettle_hash& hash_;
  std::unique_ptr<std::max_align_t[]> context_;
};

}  // namespace qw
