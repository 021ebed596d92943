/*
 * Derives the keys of the PDF standard security handler, encrypts object data with RC4 and writes
 * the encryption dictionary. CreateEncryptHelper picks the 40-bit or 128-bit helper, and
 * Initialize then runs the shared sequence, calling the helper's own version of each calculation.
 * The steps feed each other: file identifier, permission flags and owner key go into the file key,
 * which in turn yields the user key. EncryptBuffer afterwards mixes the file key with an object
 * number, so each numbered object gets its own RC4 key.
 */
#include "printing/pdf/encryption.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>

#include <algorithm>

#include "base/clock_random.h"
#include "printing/pdf/pdf_text.h"

namespace qw::pdf {

const std::array<uint8_t, 32> kPDFPasswordPadding = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

namespace {

using Digest = std::array<uint8_t, 16>;

class Md5 {
 public:
  Md5() { md5_init(&ctx_); }
  // The context holds state derived from passwords and keys, so it is wiped. In a chained call on
  // a temporary this happens at the end of the full expression.
  ~Md5() { WipeMemory(&ctx_, sizeof(ctx_)); }
  Md5& Update(std::span<const uint8_t> bytes) {
    md5_update(&ctx_, bytes.size(), bytes.data());
    return *this;
  }
  Digest Finish() {
    Digest d{};
    md5_digest(&ctx_, d.size(), d.data());
    return d;
  }

 private:
  md5_ctx ctx_{};
};

Digest Md5Of(std::span<const uint8_t> bytes) { return Md5().Update(bytes).Finish(); }

// Works in place and starts from a fresh cipher state on each call. RC4 only XORs a key stream
// onto the data, so the same call with the same key also decrypts.
void Rc4(std::span<const uint8_t> key, std::span<uint8_t> data) {
  arcfour_ctx ctx{};
  arcfour_set_key(&ctx, key.size(), key.data());
  arcfour_crypt(&ctx, data.size(), data.data(), data.data());
  WipeMemory(&ctx, sizeof(ctx));
}

std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Permission bits shared by both revisions.
int32_t BasicPermissionBits(DocumentActions allow) {
  int32_t flags = 0;
  if (allow.Contains(DocumentAction::Print)) flags += 4;
  if (allow.Contains(DocumentAction::ContentEdit)) flags += 8;
  if (allow.Contains(DocumentAction::ContentCopy)) flags += 16;
  if (allow.Contains(DocumentAction::Comment)) flags += 32;
  return flags;
}

}  // namespace

// Gives exactly 32 bytes. A 5-byte password is followed by the first 27 bytes of the padding, an
// empty one yields the whole padding, and bytes after the 32nd are ignored, so longer passwords
// that share their first 32 bytes are equivalent.
std::array<uint8_t, 32> PDFPadPassword(std::string_view password_bytes) {
  std::array<uint8_t, 32> padded{};
  const size_t n = std::min<size_t>(password_bytes.size(), 32);
  std::copy_n(password_bytes.begin(), n, padded.begin());
  std::copy_n(kPDFPasswordPadding.begin(), 32 - n, padded.begin() + static_cast<ptrdiff_t>(n));
  return padded;
}

// Throws rather than substituting characters: a password changed silently could not be typed again
// by the user.
SecretBytes EncodePassword(const SecretText& password, const CodePageEncoder& encoder) {
  std::optional<std::string> bytes = encoder.EncodeExact(password.View());
  if (!bytes) {
    throw Exception("The password contains characters that code page " +
                    std::to_string(encoder.CodePage()) +
                    " cannot hold; choose a password made of other characters");
  }
  SecretBytes result(std::move(*bytes));
  return result;
}

EncryptCustomHelper::~EncryptCustomHelper() { WipeMemory(file_key_.data(), file_key_.size()); }

std::unique_ptr<EncryptCustomInfo> EncryptCustomHelper::CreateInfo() {
  return std::make_unique<EncryptCustomInfo>(*this);
}

void EncryptCustomHelper::Initialize(const pdf::SecurityOptions& options,
                                     const CodePageEncoder& encoder) {
  // The info object is made even when encryption is off, but the early return below then skips the
  // passwords, so an unencodable one does not cause a throw.
  info_ = CreateInfo();
  enabled_ = options.Enabled();
  if (!enabled_) return;
  const SecretBytes user = EncodePassword(options.UserPassword(), encoder);
  // With no owner password set, the user password takes its place.
  const SecretBytes owner = EncodePassword(
      options.OwnerPassword().Empty() ? options.UserPassword() : options.OwnerPassword(), encoder);
  CalculateFileID();
  encryption_flags_ = CalculateEncryptionFlags(options.AllowActions());
  // CalculateKey reads owner_key_, encryption_flags_ and file_key_ through CalculateKeyDigest, and
  // CalculateUserKey needs the finished key. Moving any of these calls up would silently use
  // values not yet set, giving a file that its password does not open.
  owner_key_ = CalculateOwnerKey(user.Bytes(), owner.Bytes());
  CalculateKey(user.Bytes());
  user_key_ = CalculateUserKey();
}

// Hashes a new GUID, so the identifier differs from one helper to the next. file_key_ keeps the 16
// raw bytes for the key digest, and file_id_ the same bytes as 32 lower-case hex digits.
void EncryptCustomHelper::CalculateFileID() {
  const std::string guid = NewGuidText(true);
  file_key_ = Md5Of(AsBytes(guid));
  file_id_ = PDFBytesToHex(file_key_);
  std::transform(file_id_.begin(), file_id_.end(), file_id_.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c); });
}

std::array<uint8_t, 16> EncryptCustomHelper::CalculateKeyDigest(std::string_view user) const {
  std::array<uint8_t, 32> padded = PDFPadPassword(user);
  // The cast to unsigned gives the two's complement bits of the negative flags, which are hashed
  // low byte first. For -44 the bytes are D4 FF FF FF.
  const auto p = static_cast<uint32_t>(encryption_flags_);
  const uint8_t flags[4] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                            static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 24)};
  Digest d = Md5().Update(padded).Update(owner_key_).Update(flags).Update(file_key_).Finish();
  WipeMemory(padded.data(), padded.size());
  return d;
}

// Encrypts the buffer in place and leaves it untouched when encryption is off. The object must
// have its final number by now, because a reader derives the same key from that number.
void EncryptCustomHelper::EncryptBuffer(std::span<uint8_t> buffer, int32_t object_index) const {
  if (!enabled_ || buffer.empty()) return;
  const std::span<const uint8_t> key = Key();
  const auto n = static_cast<uint32_t>(object_index);
  // Three bytes of the object number, low byte first, then two zero bytes for generation 0. Object
  // 300 gives 2C 01 00 00 00.
  const uint8_t suffix[5] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                             static_cast<uint8_t>(n >> 16), 0, 0};
  Digest object_key = Md5().Update(key).Update(suffix).Finish();
  Rc4(std::span<const uint8_t>(object_key.data(), ObjectKeyLength()), buffer);
  WipeMemory(object_key.data(), object_key.size());
}

void EncryptCustomHelper::PopulateExportList(ObjectList& list) {
  if (enabled_) info_->PopulateExportList(list);
}

int32_t Encrypt40Helper::CalculateEncryptionFlags(DocumentActions allow) const {
  // -64 has the low six bits clear and all higher ones set, so adding permission values only fills
  // in clear bits. Print and copy give -64 + 4 + 16 = -44.
  return -64 + BasicPermissionBits(allow);
}

std::array<uint8_t, 32> Encrypt40Helper::CalculateOwnerKey(std::string_view user,
                                                           std::string_view owner) const {
  std::array<uint8_t, 32> padded_owner = PDFPadPassword(owner);
  Digest rc4_key = Md5Of(padded_owner);
  std::array<uint8_t, 32> result = PDFPadPassword(user);
  // Just the first 5 bytes of the digest, 40 bits, serve as the key.
  Rc4(std::span<const uint8_t>(rc4_key.data(), 5), result);
  WipeMemory(padded_owner.data(), padded_owner.size());
  WipeMemory(rc4_key.data(), rc4_key.size());
  return result;
}

void Encrypt40Helper::CalculateKey(std::string_view user) {
  Digest d = CalculateKeyDigest(user);
  std::copy_n(d.begin(), key_.size(), key_.begin());
  WipeMemory(d.data(), d.size());
}

std::array<uint8_t, 32> Encrypt40Helper::CalculateUserKey() const {
  std::array<uint8_t, 32> result = kPDFPasswordPadding;
  Rc4(key_, result);
  return result;
}

int32_t Encrypt128Helper::CalculateEncryptionFlags(DocumentActions allow) const {
  // -3904 is 0xFFFFF0C0, which leaves the places of 1024 and 2048 clear as well, so that the two
  // additions below cannot carry. With all six actions allowed the result is -772.
  int32_t flags = -3904 + BasicPermissionBits(allow);
  if (allow.Contains(DocumentAction::DocumentAssemble)) flags += 1024;
  if (allow.Contains(DocumentAction::PrintHighResolution)) flags += 2048;
  return flags;
}

std::array<uint8_t, 32> Encrypt128Helper::CalculateOwnerKey(std::string_view user,
                                                            std::string_view owner) const {
  std::array<uint8_t, 32> padded_owner = PDFPadPassword(owner);
  Digest rc4_key = Md5Of(padded_owner);
  // Together with the line above this makes 51 MD5 rounds, which slows down guessing. Readers
  // repeat the same count, so it cannot be changed.
  for (int i = 0; i < 50; ++i) rc4_key = Md5Of(rc4_key);
  std::array<uint8_t, 32> result = PDFPadPassword(user);
  Rc4(rc4_key, result);
  // Nineteen more RC4 passes follow the one with the plain key, each with every key byte XORed
  // with the pass number. The counts and their order are part of the format.
  for (uint8_t i = 1; i <= 19; ++i) {
    Digest step = rc4_key;
    for (uint8_t& b : step) b ^= i;
    Rc4(step, result);
    WipeMemory(step.data(), step.size());
  }
  WipeMemory(padded_owner.data(), padded_owner.size());
  WipeMemory(rc4_key.data(), rc4_key.size());
  return result;
}

void Encrypt128Helper::CalculateKey(std::string_view user) {
  Digest d = CalculateKeyDigest(user);
  for (int i = 0; i < 50; ++i) d = Md5Of(d);
  key_ = d;
  WipeMemory(d.data(), d.size());
}

std::array<uint8_t, 32> Encrypt128Helper::CalculateUserKey() const {
  Digest d = Md5().Update(kPDFPasswordPadding).Update(FileKey()).Finish();
  // Starting at 0 makes the first pass use the unchanged key, so this loop covers all 20 passes
  // that the owner key splits into one call and a loop.
  for (uint8_t i = 0; i <= 19; ++i) {
    Digest step = key_;
    for (uint8_t& b : step) b ^= i;
    Rc4(step, d);
    WipeMemory(step.data(), step.size());
  }
  std::array<uint8_t, 32> result{};
  std::copy(d.begin(), d.end(), result.begin());
  // The second half is arbitrary; readers compare only the first 16 bytes.
  std::array<uint8_t, 16> filler{};
  // % 200 + 32 maps the random bytes to the range 32 to 231.
  CurrentSecureRandom().Fill(filler);
  for (size_t i = 0; i < filler.size(); ++i)
    result[16 + i] = static_cast<uint8_t>(filler[i] % 200 + 32);
  return result;
}

std::unique_ptr<EncryptCustomHelper> CreateEncryptHelper(const pdf::SecurityOptions& options,
                                                         const CodePageEncoder& encoder) {
  std::unique_ptr<EncryptCustomHelper> helper;
  if (options.KeyLength() == EncryptKeyLength::Bits40) {
    helper = std::make_unique<Encrypt40Helper>();
  } else {
    helper = std::make_unique<Encrypt128Helper>();
  }
  // Initialize is a separate step after construction because it calls functions of the derived
  // helper, which a base class constructor could not reach.
  helper->Initialize(options, encoder);
  return helper;
}

void EncryptCustomInfo::WriteParams(Writer& writer) {
  const EncryptCustomHelper& h = helper_;
  writer.WriteString("/Filter /Standard");
  writer.WriteString("/O <" + PDFBytesToHex(h.OwnerKey()) + ">");
  writer.WriteString("/U <" + PDFBytesToHex(h.UserKey()) + ">");
  writer.WriteString("/P " + std::to_string(h.EncryptionFlags()));
  writer.WriteString("/V " + std::to_string(h.Version()));
  writer.WriteString("/R " + std::to_string(h.Revision()));
  // The key length is written for revision 3 only; without the entry, readers assume 40 bits.
  if (h.Revision() == 3) writer.WriteString("/Length 128");
}

}  // namespace qw::pdf
