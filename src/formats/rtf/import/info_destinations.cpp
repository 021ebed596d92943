#include "formats/rtf/import/info_destinations.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/exception.h"
#include "base/finally.h"
#include "formats/rtf/import/importer.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/document_protection.h"

namespace qw::rtf {
namespace {

// Digits and letters as the reader's hexadecimal digits: '0'-'9', then 'a'-'z' (either case) as
// 10 to 35; anything else 0.
int32_t DigitValue(char16_t ch) {
  if (ch >= u'0' && ch <= u'9') return ch - u'0';
  if (ch >= u'a' && ch <= u'z') return ch - u'a' + 10;
  if (ch >= u'A' && ch <= u'Z') return ch - u'A' + 10;
  return 0;
}

// Records shorter than their fields say are no valid file.
void Require(const std::vector<uint8_t>& bytes, size_t size) {
  if (bytes.size() < size) Importer::ThrowInvalidRtfFile();
}

}  // namespace

const KeywordTranslatorTable& InfoDestination::InfoKeywordTable() {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add(
        "password", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<LegacyPasswordHashDestination>(i));
        });
    t.Add(
        "passwordhash", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<PasswordHashDestination>(i));
        });
    return t;
  }();
  return kTable;
}

void HexContentDestination::ProcessCharCore(char16_t ch) {
  if (ch == u' ') return;
  const int32_t digit = DigitValue(ch);
  if (first_position_) {
    value_ = digit * 16;
  } else {
    value_ += digit;
    ProcessBinChar(static_cast<uint8_t>(value_ & 0xFF));
    value_ = 0;
  }
  first_position_ = !first_position_;
}

void HexContentDestination::ProcessTextCore(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2 + 1);
  for (const char16_t ch : text) {
    if (ch == u' ') continue;
    const int32_t digit = DigitValue(ch);
    if (first_position_) {
      value_ = digit * 16;
    } else {
      bytes.push_back(static_cast<uint8_t>((value_ + digit) & 0xFF));
      value_ = 0;
    }
    first_position_ = !first_position_;
  }
  if (!bytes.empty()) ProcessBinBlock(bytes);
}

void HexContentDestination::ProcessBinBlock(std::span<const uint8_t> bytes) {
  for (const uint8_t byte : bytes) ProcessBinChar(byte);
}

std::unique_ptr<DestinationBase> HexStreamDestination::CreateClone() {
  std::unique_ptr<HexStreamDestination> clone = CreateInstance();
  clone->bytes_ = bytes_;
  return clone;
}

void HexStreamDestination::ProcessBinBlock(std::span<const uint8_t> bytes) {
  // One call for the run: the bytes are the destination's content, as ProcessBinChar's are.
  ProcessBinChar(bytes.front());
  bytes_.insert(bytes_.end(), bytes.begin() + 1, bytes.end());
}

std::unique_ptr<HexStreamDestination> LegacyPasswordHashDestination::CreateInstance() {
  return std::make_unique<LegacyPasswordHashDestination>(GetImporter());
}

void LegacyPasswordHashDestination::AfterPopRtfState() {
  const std::vector<uint8_t>& bytes = Bytes();
  Require(bytes, 4);
  DocumentProtectionProperties& protection = GetImporter().Protection().ProtectionProperties();
  protection.BeginInit();
  protection.SetWord2003PasswordHash({bytes[3], bytes[2], bytes[1], bytes[0]});
  protection.EndInit();
}

std::unique_ptr<HexStreamDestination> PasswordHashDestination::CreateInstance() {
  return std::make_unique<PasswordHashDestination>(GetImporter());
}

void PasswordHashDestination::AfterPopRtfState() {
  const std::vector<uint8_t>& bytes = Bytes();
  Require(bytes, 40);
  DocumentProtectionProperties& protection = GetImporter().Protection().ProtectionProperties();
  protection.BeginInit();
  Finally end_init([&protection] { protection.EndInit(); });
  const uint8_t algorithm = bytes[12];
  // An algorithm number the model does not know reads as none.
  protection.SetHashAlgorithmType(algorithm <= static_cast<uint8_t>(HashAlgorithmType::SHA512)
                                      ? static_cast<HashAlgorithmType>(algorithm)
                                      : HashAlgorithmType::None);
  ByteReader record(bytes);
  protection.SetHashIterationCount(record.I32At(16));
  const int32_t hash_length = record.I32At(20);
  const int32_t salt_length = record.I32At(24);
  // A length out of range ends the import as a damaged file does, naming the length.
  if (hash_length < 0 || hash_length > kMaxLength)
    throw RichEditArgumentException(u"PasswordHashLength");
  if (salt_length < 0 || salt_length > kMaxLength)
    throw RichEditArgumentException(u"PasswordPrefixLength");
  const size_t hash_end = 40 + static_cast<size_t>(hash_length);
  Require(bytes, hash_end + static_cast<size_t>(salt_length));
  if (hash_length > 0)
    protection.SetPasswordHash({bytes.begin() + 40, bytes.begin() + static_cast<long>(hash_end)});
  if (salt_length > 0)
    protection.SetPasswordPrefix({bytes.begin() + static_cast<long>(hash_end),
                                  bytes.begin() + static_cast<long>(hash_end) + salt_length});
}

}  // namespace qw::rtf
