/*
 * Computes message digests through nettle's hash tables. Create maps a type to its table, and the
 * object pairs that table with a context that Initialize, Update and Final work on; ComputeHash
 * runs the three in order for a single buffer.
 */
#include "platform/crypto/hash_algorithm.h"

#include <nettle/nettle-meta.h>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"

namespace qw {

namespace {

const nettle_hash* NettleHashOf(HashAlgorithmType type) {
  switch (type) {
    case HashAlgorithmType::MD2:
      return &nettle_md2;
    case HashAlgorithmType::MD4:
      return &nettle_md4;
    case HashAlgorithmType::MD5:
      return &nettle_md5;
    case HashAlgorithmType::SHA1:
      return &nettle_sha1;
    case HashAlgorithmType::SHA256:
      return &nettle_sha256;
    case HashAlgorithmType::SHA384:
      return &nettle_sha384;
    case HashAlgorithmType::SHA512:
      return &nettle_sha512;
    default:
      return nullptr;
  }
}

}  // namespace

// None gives a null pointer, not an exception, so callers must check the result; another type
// without a table throws.
std::unique_ptr<HashAlgorithm> HashAlgorithm::Create(HashAlgorithmType type) {
  if (type == HashAlgorithmType::None) return nullptr;
  const nettle_hash* hash = NettleHashOf(type);
  if (!hash) {
    throw Exception(Format(Str(StringId::UnsupportedHashAlgorithm), static_cast<int>(type)));
  }
  return std::make_unique<HashAlgorithm>(*hash);
}

// Allocating in units of max_align_t gives the context suitable alignment. The size is rounded up:
// with 16-byte units, a 100-byte context takes (100 + 15) / 16 = 7.
HashAlgorithm::HashAlgorithm(const nettle_hash& hash)
    : hash_(hash),
      context_(std::make_unique<std::max_align_t[]>(
          (hash.context_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t))) {
  Initialize();
}

HashAlgorithm::~HashAlgorithm() = default;

size_t HashAlgorithm::DigestSize() const { return hash_.digest_size; }

void HashAlgorithm::Initialize() { hash_.init(context_.get()); }

void HashAlgorithm::Update(std::span<const uint8_t> bytes) {
  hash_.update(context_.get(), bytes.size(), bytes.data());
}

std::vector<uint8_t> HashAlgorithm::Final() {
  std::vector<uint8_t> digest(DigestSize());
  // Nettle's digest also resets the context for the next message.
  hash_.digest(context_.get(), digest.size(), digest.data());
  return digest;
}

// Starts afresh, so bytes from earlier Update calls without a Final are dropped.
std::vector<uint8_t> HashAlgorithm::ComputeHash(std::span<const uint8_t> bytes) {
  Initialize();
  Update(bytes);
  return Final();
}

}  // namespace qw
