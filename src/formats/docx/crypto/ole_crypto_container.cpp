/*
 * Opens and writes password-protected Office packages held in a compound file. Reading finds the
 * two streams, picks the Standard or Agile scheme from the id in front of the encryption info,
 * parses that info, tries passwords and then decrypts the package. A successful CheckPassword
 * leaves the key in the encryptor, and DecryptCore depends on it, so that order is fixed. Writing
 * uses the Standard scheme: PrepareEncryption makes the salt, key and verifier first, then the
 * info and the package body are produced from them. Input that isn't such a container gives an
 * empty result or false, while a damaged one raises OLECryptoContainerError.
 */
#include "formats/docx/crypto/ole_crypto_container.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/base64.h"
#include "base/byte_reader.h"
#include "base/clock_random.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/internal_api.h"
#include "platform/cfb/compound_file.h"
#include "platform/crypto/password_hash_code_calculator.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

constexpr char16_t kEncryptionInfo[] = u"EncryptionInfo";
constexpr char16_t kEncryptedPackage[] = u"EncryptedPackage";
// The Agile package is decrypted in pieces of this many bytes, each with its own initialization
// vector.
constexpr size_t kAgileSegment = 4096;
// Upper bounds for sizes that come from the file, checked before that many bytes are read.
constexpr uint32_t kMaxStandardHeader = 4096;
constexpr uint32_t kMaxSaltSize = 64;

// The one error for malformed data; being noreturn, it can end functions that must return a value.
[[noreturn]] void InternalError() {
  throw OLECryptoContainerError(Str(StringId::OleCryptoContainerInternalError));
}

// The binary headers, read so that a field that runs short refuses the container.
ByteReader Fields(std::span<const uint8_t> bytes) {
  return ByteReader(bytes, ByteOrder::LittleEndian, &InternalError);
}

// Low byte first, whatever the byte order of the machine: 8 becomes 08 00 00 00.
void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendUtf16(std::vector<uint8_t>& out, std::u16string_view text) {
  for (const char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
}

// Cut to the length, or padded with the byte.
std::vector<uint8_t> Fit(std::vector<uint8_t> bytes, size_t length, uint8_t pad) {
  bytes.resize(length, pad);
  return bytes;
}

// AES works on whole blocks, so the length is rounded up and the gap filled with zeros: 20 bytes
// become 32, while 32 stay 32 and empty input stays empty.
std::vector<uint8_t> PadToBlocks(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  out.resize(
      (out.size() + AesCipher::kBlockSize - 1) / AesCipher::kBlockSize * AesCipher::kBlockSize, 0);
  return out;
}

std::vector<uint8_t> RandomNonZeroBytes(size_t count) {
  // Salts and verifiers take bytes from 1 to 255 only.
  std::vector<uint8_t> out;
  // Zero bytes are thrown away, so one chunk may yield fewer than 32 usable bytes; the loop draws
  // again until the count is reached.
  while (out.size() < count) {
    uint8_t chunk[32];
    CurrentSecureRandom().Fill(chunk);
    for (const uint8_t b : chunk) {
      if (b != 0 && out.size() < count) out.push_back(b);
    }
  }
  return out;
}

// Hashes the two parts as if they were joined, without building the joined buffer. Initialize
// comes first because callers use one hash object for several digests.
std::vector<uint8_t> HashOf(HashAlgorithm& hash, std::span<const uint8_t> first,
                            std::span<const uint8_t> second = {}) {
  hash.Initialize();
  hash.Update(first);
  hash.Update(second);
  return hash.Final();
}

std::vector<uint8_t> LittleEndian32(uint32_t value) {
  std::vector<uint8_t> out;
  AppendU32(out, value);
  return out;
}

// Data-space streams: a length-prefixed UTF-16LE string padded to 4 bytes.
void AppendDataSpaceString(std::vector<uint8_t>& out, std::u16string_view text) {
  // The prefix counts the bytes of the text without the padding. A text of 25 characters is
  // written as 50, then its 50 bytes, then 2 zero bytes: 56 in all.
  AppendU32(out, static_cast<uint32_t>(text.size() * 2));
  AppendUtf16(out, text);
  // UTF-16 text has an even number of bytes, so the remainder is 0 or 2 and two zero bytes are
  // always enough.
  if ((text.size() * 2) % 4 == 2) {
    out.push_back(0);
    out.push_back(0);
  }
}

void AppendVersion(std::vector<uint8_t>& out) {
  // Reader, updater and writer versions 1.0, each as two 16-bit numbers.
  for (int i = 0; i < 3; ++i) AppendU32(out, 1);
}

}  // namespace

// The base class refuses to encrypt; a scheme that can write has to override all three of these.
void OLECryptoContainerEncryptor::PrepareEncryption(const SecretText&) { InternalError(); }
std::vector<uint8_t> OLECryptoContainerEncryptor::WriteEncryptionInfo() const { InternalError(); }
std::vector<uint8_t> OLECryptoContainerEncryptor::EncryptCore(std::span<const uint8_t>) const {
  InternalError();
}

// --- Standard ---

OLECryptoContainerEncryptorStandard::OLECryptoContainerEncryptorStandard()
    : csp_name_(u"Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)") {}

// The span starts after the 4-byte id that Decrypt has already used to choose this class.
void OLECryptoContainerEncryptorStandard::ReadEncryptionInfo(std::span<const uint8_t> info) {
  ByteReader r = Fields(info);
  r.Skip(4);  // the flags, which the header repeats
  const uint32_t header_size = r.U32();
  // The fixed fields fill the first 32 bytes of the header and the provider name takes the rest,
  // so a smaller size cannot be valid.
  if (header_size < 32 || header_size > kMaxStandardHeader) InternalError();
  // The header gets a reader with its own bounds, so reading the name stops at the header's end
  // instead of running into the salt.
  ByteReader header = r.SubReader(header_size);
  flags_ = header.U32At(0);
  cipher_algorithm_ = header.U32At(8);
  hash_algorithm_ = header.U32At(12);
  key_size_ = header.U32At(16);
  // A size of 0 stands for 40 bits, which the check further down then refuses as it isn't an AES
  // key size.
  if (key_size_ == 0) key_size_ = 40;
  cipher_provider_ = header.U32At(20);
  // Drops the default name set by the constructor before the file's own is read. The terminator,
  // spaces and other control characters at the end are then trimmed off.
  csp_name_.clear();
  header.Seek(32);
  while (header.Has(2)) csp_name_.push_back(static_cast<char16_t>(header.U16()));
  while (!csp_name_.empty() && csp_name_.back() <= u' ') csp_name_.pop_back();
  // Only AES with SHA-1 is Standard encryption as Office packages use it.
  if ((cipher_algorithm_ != 0x660E && cipher_algorithm_ != 0x660F && cipher_algorithm_ != 0x6610) ||
      (hash_algorithm_ != 0x8004 && hash_algorithm_ != 0) ||
      (key_size_ != 128 && key_size_ != 192 && key_size_ != 256)) {
    InternalError();
  }
  const uint32_t salt_size = r.U32();
  // An empty salt is refused too, not only one above the limit.
  if (salt_size == 0 || salt_size > kMaxSaltSize) InternalError();
  // The salt, the verifier and the hash size are all there before any of them is kept.
  if (!r.Has(size_t{salt_size} + 16 + 4)) InternalError();
  salt_ = r.ReadVector(salt_size);
  encrypted_verifier_ = r.ReadVector(16);
  verifier_hash_size_ = r.U32();
  const size_t hash_length = cipher_provider_ == 1 ? 20 : 32;
  // The hash cannot be longer than the encrypted bytes that hold it.
  if (verifier_hash_size_ > hash_length) InternalError();
  encrypted_verifier_hash_ = r.ReadVector(hash_length);
}

// Derives the AES key from the password and the current salt_, then stores it as cipher_key_. The
// salt and key size must therefore be set first. It makes no judgement on the password: a wrong
// one simply gives another key, which CheckPassword detects.
void OLECryptoContainerEncryptorStandard::GenerateKey(const SecretText& password) {
  const std::unique_ptr<HashAlgorithm> sha1 = HashAlgorithm::Create(HashAlgorithmType::SHA1);
  std::vector<uint8_t> hash = PasswordHashCodeCalculator::CalculatePasswordHash(
      password.View(), {.salt = salt_, .spin_count = 50000, .iterator_first = true}, *sha1);
  const std::vector<uint8_t> final_hash = HashOf(*sha1, hash, LittleEndian32(0));
  WipeMemory(hash.data(), hash.size());
  // The CryptoAPI's key derivation: SHA-1 of the hash XOR-ed into 64 bytes of 0x36, then 0x5C.
  std::vector<uint8_t> inner(64, 0x36);
  // The SHA-1 digest has 20 bytes, so the loop changes only the first 20 of the 64 in each buffer;
  // the rest keep their fill byte.
  std::vector<uint8_t> outer(64, 0x5C);
  for (size_t i = 0; i < final_hash.size(); ++i) {
    inner[i] ^= final_hash[i];
    outer[i] ^= final_hash[i];
  }
  std::vector<uint8_t> derived = HashOf(*sha1, inner);
  const std::vector<uint8_t> second = HashOf(*sha1, outer);
  // One digest of 20 bytes is too short for a 192-bit or 256-bit key, so both are joined to 40
  // bytes and cut to 16, 24 or 32.
  derived.insert(derived.end(), second.begin(), second.end());
  derived.resize(key_size_ / 8);
  cipher_key_ = std::make_unique<AesCipher>(derived, CipherChaining::Ecb);
  WipeMemory(derived.data(), derived.size());
  WipeMemory(inner.data(), inner.size());
  WipeMemory(outer.data(), outer.size());
}

// Decrypts the stored verifier with the candidate key, hashes it and compares the result with the
// decrypted stored hash. The key of the last password tried remains in cipher_key_, so DecryptCore
// may follow only when this returned true.
bool OLECryptoContainerEncryptorStandard::CheckPassword(const SecretText& password) {
  GenerateKey(password);
  std::vector<uint8_t> verifier = cipher_key_->Decrypt({}, encrypted_verifier_);
  verifier.resize(16);
  const std::unique_ptr<HashAlgorithm> sha1 = HashAlgorithm::Create(HashAlgorithmType::SHA1);
  const std::vector<uint8_t> computed = sha1->ComputeHash(verifier);
  const std::vector<uint8_t> stored =
      cipher_key_->Decrypt({}, PadToBlocks(encrypted_verifier_hash_));
  // Guards the comparison below, which reads as many stored bytes as the digest has. Bytes after
  // the digest are padding and are not compared.
  if (stored.size() < computed.size()) return false;
  return std::equal(computed.begin(), computed.end(), stored.begin());
}

std::vector<uint8_t> OLECryptoContainerEncryptorStandard::DecryptCore(std::span<const uint8_t> data,
                                                                      uint64_t plain_size) {
  // Block chaining isn't used in this scheme, hence the empty initialization vector here and in
  // the other calls.
  std::vector<uint8_t> plain = cipher_key_->Decrypt({}, PadToBlocks(data));
  // Cuts off the padding of the last block; Decrypt has already checked that plain_size is not
  // above the size of the data.
  plain.resize(plain_size);
  return plain;
}

void OLECryptoContainerEncryptorStandard::PrepareEncryption(const SecretText& password) {
  // The salt must be new before GenerateKey runs, as the key is computed from it and the same salt
  // is written to the file.
  salt_ = RandomNonZeroBytes(16);
  GenerateKey(password);
  const std::vector<uint8_t> verifier = RandomNonZeroBytes(AesCipher::kBlockSize);
  encrypted_verifier_ = cipher_key_->Encrypt({}, verifier);
  encrypted_verifier_.resize(16);
  const std::unique_ptr<HashAlgorithm> sha1 = HashAlgorithm::Create(HashAlgorithmType::SHA1);
  std::vector<uint8_t> verifier_hash = sha1->ComputeHash(verifier);
  // Taken before the hash is padded: the file records the 20 bytes of the digest, while 32 bytes,
  // two full blocks, are encrypted.
  verifier_hash_size_ = static_cast<uint32_t>(verifier_hash.size());
  verifier_hash.resize(32, 0);
  encrypted_verifier_hash_ = cipher_key_->Encrypt({}, verifier_hash);
}

std::vector<uint8_t> OLECryptoContainerEncryptorStandard::WriteEncryptionInfo() const {
  std::vector<uint8_t> out;
  AppendU32(out, flags_);
  // Eight 32-bit fields make 32 bytes, and the terminator of the name adds 2. The default name of
  // 65 characters gives 65 * 2 + 34 = 164. ReadEncryptionInfo relies on this size to find the
  // salt.
  AppendU32(out, static_cast<uint32_t>(csp_name_.size() * 2 + 34));
  AppendU32(out, flags_);
  AppendU32(out, 0);
  AppendU32(out, cipher_algorithm_);
  AppendU32(out, hash_algorithm_);
  AppendU32(out, key_size_);
  AppendU32(out, cipher_provider_);
  AppendU32(out, 0);
  AppendU32(out, 0);
  AppendUtf16(out, csp_name_);
  // The two zero bytes are the UTF-16 terminator already counted in the header size.
  out.push_back(0);
  out.push_back(0);
  AppendU32(out, static_cast<uint32_t>(salt_.size()));
  out.insert(out.end(), salt_.begin(), salt_.end());
  out.insert(out.end(), encrypted_verifier_.begin(), encrypted_verifier_.end());
  AppendU32(out, verifier_hash_size_);
  out.insert(out.end(), encrypted_verifier_hash_.begin(), encrypted_verifier_hash_.end());
  return out;
}

std::vector<uint8_t> OLECryptoContainerEncryptorStandard::EncryptCore(
    std::span<const uint8_t> plain) const {
  // The output is padded to whole blocks, so the true length is lost here; Encrypt stores it in
  // front of the body.
  return cipher_key_->Encrypt({}, PadToBlocks(plain));
}

// --- Agile ---

namespace {

// Each constant is hashed after the password hash to get a separate key for one encrypted value:
// the verifier input, the verifier hash and the package key. Exchanging them would make the right
// password fail.
constexpr uint8_t kVerifierInputBlock[] = {0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79};
constexpr uint8_t kVerifierValueBlock[] = {0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E};
constexpr uint8_t kEncryptedKeyBlock[] = {0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6};
constexpr std::string_view kPasswordKeyEncryptor =
    "http://schemas.microsoft.com/office/2006/keyEncryptor/password";

// A missing attribute reads as 0, which is left to the callers' checks. A minus sign counts as a
// non-digit and is refused.
int32_t IntAttribute(const XmlReader& reader, std::string_view name) {
  const std::optional<std::string> text = reader.GetAttribute(name);
  if (!text) return 0;
  int64_t value = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') InternalError();
    value = value * 10 + (c - '0');
    // Tested after every digit, so the 64-bit sum cannot overflow however long the text is:
    // 2147483648 is refused at its last digit.
    if (value > 0x7FFFFFFF) InternalError();
  }
  return static_cast<int32_t>(value);
}

// Unlike the numbers, these values have no default: a missing attribute or bad Base64 refuses the
// container.
std::vector<uint8_t> Base64Attribute(const XmlReader& reader, std::string_view name) {
  const std::optional<std::string> text = reader.GetAttribute(name);
  if (!text) InternalError();
  std::optional<std::vector<uint8_t>> bytes = DecodeBase64(*text);
  if (!bytes) InternalError();
  return std::move(*bytes);
}

// Serves both the package's keyData and the password's encryptedKey, which carry the same
// attributes. Everything is checked here, so later code can size keys, vectors and hashes from the
// result.
OLECryptoContainerEncryptorAgile::KeyParameters ReadKeyParameters(const XmlReader& reader) {
  OLECryptoContainerEncryptorAgile::KeyParameters p;
  p.salt = Base64Attribute(reader, "saltValue");
  p.block_size = IntAttribute(reader, "blockSize");
  p.key_bits = IntAttribute(reader, "keyBits");
  p.hash_size = IntAttribute(reader, "hashSize");
  const std::string chaining = reader.GetAttribute("cipherChaining").value_or("ChainingModeCBC");
  if (chaining == "ChainingModeCBC") {
    p.chaining = CipherChaining::Cbc;
  } else if (chaining == "ChainingModeCFB") {
    p.chaining = CipherChaining::Cfb;
  } else {
    InternalError();
  }
  const std::string cipher = reader.GetAttribute("cipherAlgorithm").value_or("AES");
  if (cipher != "AES" || (p.key_bits != 128 && p.key_bits != 192 && p.key_bits != 256) ||
      p.block_size != 16) {
    InternalError();
  }
  const std::string hash = reader.GetAttribute("hashAlgorithm").value_or("SHA1");
  struct HashName {
    const char* name;
    HashAlgorithmType type;
    int32_t bits;
  };
  static constexpr HashName kHashes[] = {{"SHA1", HashAlgorithmType::SHA1, 160},
                                         {"SHA256", HashAlgorithmType::SHA256, 256},
                                         {"SHA384", HashAlgorithmType::SHA384, 384},
                                         {"SHA512", HashAlgorithmType::SHA512, 512}};
  const auto* found = std::find_if(std::begin(kHashes), std::end(kHashes), [&](const HashName& h) {
    // Name and size must agree: SHA512 needs a hashSize of 64 because 64 * 8 is 512, and SHA1
    // needs 20. An unknown name and a wrong size fail in the same way.
    return hash == h.name && p.hash_size * 8 == h.bits;
  });
  if (found == std::end(kHashes)) InternalError();
  p.hash = found->type;
  if (p.salt.empty() || p.salt.size() > kMaxSaltSize) InternalError();
  return p;
}

}  // namespace

void OLECryptoContainerEncryptorAgile::ReadEncryptionInfo(std::span<const uint8_t> info) {
  // A reserved 32-bit value (0x40) precedes the XML descriptor.
  if (info.size() < 4) InternalError();
  XmlReader reader(info.subspan(4));
  bool has_key_data = false;
  bool has_key_encryptor = false;
  while (reader.Read()) {
    if (reader.NodeType() != XmlNodeType::Element) continue;
    // Only the first keyData element counts; later ones are skipped without being parsed.
    if (reader.LocalName() == "keyData" && !has_key_data) {
      key_data_ = ReadKeyParameters(reader);
      has_key_data = true;
    } else if (reader.LocalName() == "encryptedKey" &&
               reader.NamespaceUri() == kPasswordKeyEncryptor && !has_key_encryptor) {
      // The namespace is part of the test because encryptedKey elements for other kinds of key may
      // stand beside the password's. They are passed over.
      key_encryptor_ = ReadKeyParameters(reader);
      spin_count_ = IntAttribute(reader, "spinCount");
      encrypted_verifier_hash_input_ = Base64Attribute(reader, "encryptedVerifierHashInput");
      encrypted_verifier_hash_value_ = Base64Attribute(reader, "encryptedVerifierHashValue");
      encrypted_key_ = Base64Attribute(reader, "encryptedKeyValue");
      has_key_encryptor = true;
    }
  }
  if (!has_key_data || !has_key_encryptor) InternalError();
  // The count is the number of hash rounds run for each password tried, so the limit bounds the
  // time a file can demand.
  if (spin_count_ > OLECryptoContainer::kMaxSpinCount) InternalError();
}

// Checks the password against the verifier pair and, on a match, unwraps the package key into
// crypto_key_. DecryptCore needs that key, so this must have returned true before it is called.
bool OLECryptoContainerEncryptorAgile::CheckPassword(const SecretText& password) {
  const std::unique_ptr<HashAlgorithm> hash = HashAlgorithm::Create(key_encryptor_.hash);
  std::vector<uint8_t> password_hash = PasswordHashCodeCalculator::CalculatePasswordHash(
      password.View(),
      {.salt = key_encryptor_.salt, .spin_count = spin_count_, .iterator_first = true}, *hash);
  // The salt itself is the vector, brought to the block size of 16: a longer one is cut, a shorter
  // one is filled with 0x36.
  const std::vector<uint8_t> iv =
      Fit(key_encryptor_.salt, static_cast<size_t>(key_encryptor_.block_size), 0x36);
  auto decrypt = [&](std::span<const uint8_t> block, std::span<const uint8_t> value) {
    // The digest rarely has the length of the key. For a 256-bit key, SHA-1's 20 bytes are filled
    // up with 12 bytes of 0x36, while SHA-512's 64 bytes are cut to 32.
    std::vector<uint8_t> key = Fit(HashOf(*hash, password_hash, block),
                                   static_cast<size_t>(key_encryptor_.key_bits / 8), 0x36);
    const AesCipher cipher(key, key_encryptor_.chaining);
    WipeMemory(key.data(), key.size());
    return cipher.Decrypt(iv, PadToBlocks(value));
  };
  std::vector<uint8_t> input = decrypt(kVerifierInputBlock, encrypted_verifier_hash_input_);
  // The verifier input is as long as the salt, but decryption returns whole blocks; leftover
  // padding would change the hash.
  input.resize(std::min(input.size(), key_encryptor_.salt.size()));
  const std::vector<uint8_t> computed = HashOf(*hash, input);
  const std::vector<uint8_t> stored =
      Fit(decrypt(kVerifierValueBlock, encrypted_verifier_hash_value_),
          static_cast<size_t>(key_encryptor_.hash_size), 0);
  bool right = computed == stored;
  if (right) {
    crypto_key_ = decrypt(kEncryptedKeyBlock, encrypted_key_);
    // A package key shorter than keyData asks for is treated like a wrong password. A longer one
    // is block padding and is cut to size.
    if (crypto_key_.size() < static_cast<size_t>(key_data_.key_bits / 8)) {
      right = false;
    } else {
      crypto_key_.resize(static_cast<size_t>(key_data_.key_bits / 8));
    }
  }
  // The lambda above refers to this hash, so it can be wiped only after the last decrypt call.
  WipeMemory(password_hash.data(), password_hash.size());
  return right;
}

// Decrypts segment by segment, as the vector of each comes from the keyData salt and the segment's
// number. For 10000 bytes the offsets are 0, 4096 and 8192, the last segment having 1808 bytes.
std::vector<uint8_t> OLECryptoContainerEncryptorAgile::DecryptCore(std::span<const uint8_t> data,
                                                                   uint64_t plain_size) {
  const std::unique_ptr<HashAlgorithm> hash = HashAlgorithm::Create(key_data_.hash);
  const AesCipher cipher(crypto_key_, key_data_.chaining);
  std::vector<uint8_t> out;
  out.reserve(plain_size);
  uint32_t segment = 0;
  for (size_t offset = 0; offset < data.size() && out.size() < plain_size;
       offset += kAgileSegment, ++segment) {
    const std::span<const uint8_t> part =
        data.subspan(offset, std::min(kAgileSegment, data.size() - offset));
    const std::vector<uint8_t> iv = Fit(HashOf(*hash, key_data_.salt, LittleEndian32(segment)),
                                        static_cast<size_t>(key_data_.block_size), 0x36);
    const std::vector<uint8_t> plain = cipher.Decrypt(iv, PadToBlocks(part));
    // Only as many bytes as the segment had are taken over, so padding added to a short last
    // segment doesn't reach the output.
    out.insert(out.end(), plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(part.size()));
  }
  out.resize(plain_size);
  // The key is gone after this, so CheckPassword has to run again before another call.
  WipeMemory(crypto_key_.data(), crypto_key_.size());
  return out;
}

// --- Container ---

std::unique_ptr<OLECryptoContainerEncryptor> OLECryptoContainer::GetByID(uint32_t id) {
  if (id == OLECryptoContainerEncryptorAgile::kID) {
    return std::make_unique<OLECryptoContainerEncryptorAgile>();
  }
  if (id == OLECryptoContainerEncryptorStandard::kID) {
    return std::make_unique<OLECryptoContainerEncryptorStandard>();
  }
  throw OLECryptoContainerError(
      Format(Str(StringId::OleCryptoContainerUnsupportedEncryptor), static_cast<int32_t>(id)));
}

namespace {

// The whole stream when it is a compound file (longer than 1024 bytes, with the signature).
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadCompoundFile(Stream& stream) {
  // The stream may start in the middle of a larger one: size and signature are judged from the
  // current position, which is put back so that the caller can try other formats.
  const int64_t position = stream.Position();
  if (stream.Size() - position <= 1024) return std::nullopt;
  uint8_t signature[8] = {};
  stream.Read(signature);
  stream.SetPosition(position);
  if (!CompoundFileReader::HasSignature(signature)) return std::nullopt;
  std::vector<uint8_t> bytes = stream.ReadToEnd();
  stream.SetPosition(position);
  return bytes;
}

}  // namespace

bool OLECryptoContainer::IsOurStream(Stream& stream) {
  const int64_t position = stream.Position();
  try {
    const std::optional<std::vector<uint8_t>> bytes = ReadCompoundFile(stream);
    stream.SetPosition(position);
    if (!bytes) return false;
    const CompoundFileReader reader(*bytes);
    return reader.FindChild(0, kEncryptionInfo) && reader.FindChild(0, kEncryptedPackage);
  } catch (const Exception&) {
    // An exception may leave the stream anywhere, so the position is restored here too. A broken
    // compound file is just not ours.
    stream.SetPosition(position);
    return false;
  }
}

std::optional<std::vector<uint8_t>> OLECryptoContainer::Decrypt(Stream& source,
                                                                SecretText& password,
                                                                const PasswordQuery& get_password,
                                                                int32_t attempt_count) {
  const std::optional<std::vector<uint8_t>> bytes = ReadCompoundFile(source);
  // Up to the point where both streams are found, a mismatch returns nullopt, meaning the source
  // is not an encrypted package. From there on, damage is an error.
  if (!bytes) return std::nullopt;
  std::optional<CompoundFileReader> reader;
  try {
    reader.emplace(*bytes);
  } catch (const CompoundFileException&) {
    return std::nullopt;
  }
  const std::optional<uint32_t> info_entry = reader->FindChild(0, kEncryptionInfo);
  const std::optional<uint32_t> package_entry = reader->FindChild(0, kEncryptedPackage);
  if (!info_entry || !package_entry) return std::nullopt;
  std::vector<uint8_t> info;
  try {
    info = reader->ReadStream(*info_entry);
  } catch (const CompoundFileException&) {
    InternalError();
  }
  // Reading the id refuses a stream shorter than 4 bytes, which also makes the subspan on the next
  // line valid.
  const std::unique_ptr<OLECryptoContainerEncryptor> encryptor = GetByID(Fields(info).U32At(0));
  encryptor->ReadEncryptionInfo(std::span(info).subspan(4));

  // An empty password is never tested. The attempt count limits the queries, not the checks: with
  // 2, a wrong password passed in is followed by two queries, and the third failed check throws.
  while (password.Empty() || !encryptor->CheckPassword(password)) {
    if (attempt_count <= 0) {
      // No password at all is not a wrong one: the user is told the document needs one.
      throw OLECryptoContainerError(Str(password.Empty()
                                            ? StringId::OleCryptoContainerPasswordRequired
                                            : StringId::OleCryptoContainerInvalidPassword));
    }
    if (!get_password || !get_password(password)) {
      throw OperationAborted(std::u16string(u"Password query declined"));
    }
    --attempt_count;
  }

  std::vector<uint8_t> package;
  try {
    package = reader->ReadStream(*package_entry);
  } catch (const CompoundFileException&) {
    InternalError();
  }
  // The first 8 bytes hold the plain size. Without this test the subtraction below would wrap
  // round for a shorter stream.
  if (package.size() < 8) InternalError();
  const uint64_t plain_size = Fields(package).U64At(0);
  // The plain package is never larger than its encrypted form: checked before anything is sized.
  if (plain_size > package.size() - 8) InternalError();
  return encryptor->DecryptCore(std::span(package).subspan(8), plain_size);
}

std::vector<uint8_t> OLECryptoContainer::Encrypt(std::span<const uint8_t> package,
                                                 const SecretText& password) {
  OLECryptoContainerEncryptorStandard encryptor;
  // Must come first: both the encryption info and the package body are built from the key material
  // it creates.
  encryptor.PrepareEncryption(password);
  CompoundFileWriter writer;
  const std::vector<uint8_t> rest = encryptor.WriteEncryptionInfo();
  std::vector<uint8_t> info;
  // Sized up front: GCC 12 at -O3 otherwise takes the insert after four bytes for an overflow.
  info.reserve(4 + rest.size());
  // The id goes in front because GetByID chooses the scheme from these 4 bytes when the file is
  // opened again.
  AppendU32(info, encryptor.ID());
  info.insert(info.end(), rest.begin(), rest.end());
  writer.AddStream(kEncryptionInfo, std::move(info));

  const std::vector<uint8_t> body = encryptor.EncryptCore(package);
  std::vector<uint8_t> encrypted;
  encrypted.reserve(8 + body.size());
  const uint64_t size = package.size();
  // The 64-bit size, low half first, as Decrypt reads it back. A package of 100 bytes gives a body
  // of 112 and a stream of 120.
  AppendU32(encrypted, static_cast<uint32_t>(size));
  AppendU32(encrypted, static_cast<uint32_t>(size >> 32));
  encrypted.insert(encrypted.end(), body.begin(), body.end());
  writer.AddStream(kEncryptedPackage, std::move(encrypted));

  // The literal is split because a hex escape takes in all hex digits that follow, and the D of
  // DataSpaces is one.
  const std::u16string data_spaces =
      u"\x0006"
      u"DataSpaces";
  std::vector<uint8_t> version;
  AppendDataSpaceString(version, u"Microsoft.Container.DataSpaces");
  AppendVersion(version);
  writer.AddStream(data_spaces + u"/Version", std::move(version));

  std::vector<uint8_t> map;
  AppendU32(map, 8);
  AppendU32(map, 1);
  std::vector<uint8_t> entry;
  AppendU32(entry, 1);
  AppendU32(entry, 0);
  AppendDataSpaceString(entry, u"EncryptedPackage");
  AppendDataSpaceString(entry, u"StrongEncryptionDataSpace");
  // The length counts its own 4 bytes too. The entry has 8 bytes of numbers, 36 for the first
  // string and 56 for the padded second one, so 104 is written.
  AppendU32(map, static_cast<uint32_t>(entry.size() + 4));
  map.insert(map.end(), entry.begin(), entry.end());
  writer.AddStream(data_spaces + u"/DataSpaceMap", std::move(map));

  std::vector<uint8_t> definition;
  AppendU32(definition, 8);
  AppendU32(definition, 1);
  // The names link the streams: the map names the data space, whose definition names this
  // transform, which in turn is the storage holding the Primary stream below. They must be changed
  // together.
  AppendDataSpaceString(definition, u"StrongEncryptionTransform");
  writer.AddStream(data_spaces + u"/DataSpaceInfo/StrongEncryptionDataSpace",
                   std::move(definition));

  std::vector<uint8_t> transform_id;
  AppendU32(transform_id, 1);
  AppendDataSpaceString(transform_id, u"{FF9A3F03-56EF-4613-BDD5-5A41C1D07246}");
  std::vector<uint8_t> primary;
  // As in the map, the length includes itself: 4 bytes, then a string of 4 + 76, make 84, so 88 is
  // written.
  AppendU32(primary, static_cast<uint32_t>(transform_id.size() + 4));
  primary.insert(primary.end(), transform_id.begin(), transform_id.end());
  AppendDataSpaceString(primary, u"Microsoft.Container.EncryptionTransform");
  AppendVersion(primary);
  AppendU32(primary, 0);  // encryption name: empty
  AppendU32(primary, 0);  // block size
  AppendU32(primary, 0);  // cipher mode
  AppendU32(primary, 4);
  writer.AddStream(data_spaces + u"/TransformInfo/StrongEncryptionTransform/\x0006Primary",
                   std::move(primary));
  return writer.Save();
}

}  // namespace qw::docx
