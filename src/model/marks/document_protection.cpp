// Enforcing, checking and lifting document protection.
#include "model/marks/document_protection.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/clock_random.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/marks_document.h"
#include "platform/crypto/password_hash_code_calculator.h"

namespace qw {

namespace {

constexpr int32_t kProtectionSpinCount = 100000;
constexpr size_t kProtectionSaltLength = 16;
// A spin count comes from the file; a larger one would hash for hours. Other programs never
// write more than this, so a file that does is treated as a wrong password.
constexpr int32_t kMaxSpinCount = 10'000'000;

// Salt bytes are never 0: files of other programs store the salt where a 0 would end it.
std::vector<uint8_t> NewProtectionSalt() {
  std::vector<uint8_t> salt(kProtectionSaltLength);
  std::array<uint8_t, kProtectionSaltLength * 2> random;
  size_t filled = 0;
  while (filled < salt.size()) {
    CurrentSecureRandom().Fill(random);
    for (uint8_t byte : random) {
      if (byte != 0 && filled < salt.size()) salt[filled++] = byte;
    }
  }
  return salt;
}

}  // namespace

DocumentProtection::DocumentProtection(CustomDocumentModel& document_model,
                                       const IMarksDocument& document)
    : document_model_(document_model), document_(document) {
  CreateProtectionProperties();
}

DocumentProtection::~DocumentProtection() = default;

void DocumentProtection::CreateProtectionProperties() {
  properties_ = std::make_unique<DocumentProtectionProperties>(document_model_);
  // Protection governs the whole document: every change of it re-checks all of it.
  properties_->OnObtainAffectedRange().Add(
      [](UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs& args) {
        args.start = 0;
        args.end = std::numeric_limits<int32_t>::max();
      });
}

bool DocumentProtection::IsDocumentProtectionEnabled() const {
  return properties_->EnforceProtection() &&
         properties_->ProtectionType() == DocumentProtectionType::ReadOnly;
}

void DocumentProtection::EnforceDocumentProtection(std::u16string_view password) {
  DocumentProtectionProperties& properties = *properties_;
  document_model_.BeginUpdate();
  properties.SetEnforceProtection(true);
  properties.SetProtectionType(DocumentProtectionType::ReadOnly);
  if (password.empty()) {
    properties.SetHashAlgorithmType(HashAlgorithmType::None);
    properties.SetHashIterationCount(0);
    properties.SetPasswordPrefix({});
    properties.SetPasswordHash({});
    properties.SetWord2003PasswordHash({});
    properties.SetOpenOfficePasswordHash({});
  } else {
    properties.SetHashAlgorithmType(HashAlgorithmType::SHA1);
    properties.SetHashIterationCount(kProtectionSpinCount);
    properties.SetPasswordPrefix(NewProtectionSalt());
    properties.SetPasswordHash(PasswordHashCodeCalculator::CalculateRichEditPasswordHash(
        password, properties.PasswordPrefix(), properties.HashIterationCount(),
        properties.HashAlgorithmType()));
    properties.SetWord2003PasswordHash(
        PasswordHashCodeCalculator::CalculateLegacyPasswordHash(password));
    properties.SetOpenOfficePasswordHash(
        PasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(password));
  }
  document_model_.EndUpdate();
}

bool DocumentProtection::RemoveDocumentProtection(std::u16string_view password) {
  if (!CheckDocumentProtectionPassword(password)) return false;
  ForceRemoveDocumentProtection();
  return true;
}

void DocumentProtection::ForceRemoveDocumentProtection() {
  document_model_.BeginUpdate();
  properties_->SetEnforceProtection(false);
  document_model_.EndUpdate();
}

// Each stored hash is checked against the same hash of the password: the iterated hash of Office
// Open XML, the unsalted hash of OpenOffice documents, the 4-byte key of Word 97-2003 documents.
bool DocumentProtection::CheckDocumentProtectionPassword(std::u16string_view password) const {
  const DocumentProtectionInfo& info = properties_->Info();
  auto open_xml_check = [&] {
    const int32_t spins = info.hash_iteration_count;
    if (!info.password_hash.empty() && (spins < 0 || spins > kMaxSpinCount)) return false;
    return CheckPasswordHash(
        PasswordHashCodeCalculator::CalculateRichEditPasswordHash(
            password, info.password_prefix, info.hash_iteration_count, info.hash_algorithm_type),
        info.password_hash);
  };
  auto rtf_check = [&] {
    // The salted hash is the stronger one: the legacy key decides only when it is all there is.
    if (!info.password_hash.empty() || info.word2003_password_hash.empty()) return open_xml_check();
    return CheckPasswordHash(PasswordHashCodeCalculator::CalculateLegacyPasswordHash(password),
                             info.word2003_password_hash);
  };
  switch (document_.DocumentFormat()) {
    case RichEditDocumentFormat::Rtf:
      return rtf_check();
    case RichEditDocumentFormat::OpenXml:
      return open_xml_check();
    default:
      break;
  }
  if (info.open_office_password_hash.empty()) return rtf_check();
  return CheckPasswordHash(PasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(password),
                           info.open_office_password_hash);
}

bool DocumentProtection::CheckPasswordHash(std::span<const uint8_t> hash,
                                           std::span<const uint8_t> expected) const {
  if (expected.empty()) return true;
  return std::ranges::equal(hash, expected);
}

}  // namespace qw
